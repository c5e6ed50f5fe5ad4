#pragma once
// One list of fields serves both directions between the settings and a set-up dialog's value
// record: the reading fills the record from the settings, the storing writes the record back.
// A record's exchange is written once as a function of the direction:
//
//     void ExchangeGrid(const auto& x, auto& settings, auto& values)
//     {
//         x(settings.m_gridX, values.gridX);
//         ...
//     }
//
// and called with kReadSettings (const settings) or kStoreSettings (const values).

template <bool StoreIntoSettings>
struct CSettingsExchange {
    static constexpr bool kStoring = StoreIntoSettings;

    template <class Setting, class Value>
    void operator()(Setting& setting, Value& value) const
    {
        if constexpr (kStoring)
            setting = value;
        else
            value = setting;
    }

    // The setting is kept this much above the value the dialog shows.
    template <class Setting, class Value>
    void Offset(Setting& setting, Value& value, int offset) const
    {
        if constexpr (kStoring)
            setting = value + offset;
        else
            value = setting - offset;
    }

    // A yes or no the dialog shows the other way round (1 for a setting of 0, else 0).
    template <class Setting, class Value>
    void Inverted(Setting& setting, Value& value) const
    {
        if constexpr (kStoring)
            setting = value ? 0 : 1;
        else
            value = setting ? 0 : 1;
    }
};

inline constexpr CSettingsExchange<false> kReadSettings{};
inline constexpr CSettingsExchange<true> kStoreSettings{};

// A settings dialog runs one list of fields both ways: apply stores the dialog's fields,
// otherwise the dialog is filled. fields(x) names each pair once, as x(setting, dialogField).
void ExchangeFields(bool apply, const auto& fields)
{
    if (apply)
        fields(kStoreSettings);
    else
        fields(kReadSettings);
}

// A tool's settings dialog, filled from the tool variables, also shows lengths in the
// drawing's units.
void ExchangeDialogFields(auto& ctx, auto& dlg, bool apply, const auto& fields)
{
    ExchangeFields(apply, fields);
    if (!apply)
        dlg.Units = &ctx.Units();
}
