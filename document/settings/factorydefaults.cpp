/*
 * Keeps the run's setup options, sheet list and scale list as function-local statics filled on
 * first use; a reset refills the same objects, so references already handed out stay valid.
 */
#include "document/settings/factorydefaults.h"

#include "document/settings/scale.h"
#include "document/settings/shpresetlist.h"

void CSetupOptions::SetFactory()
{
    *this = CSetupOptions{};
    // The defaults assigned above leave this width at 0.
    fineLineWidth = kFactoryFineLineWidth;
}

CSetupOptions& SetupOptions()
{
    static CSetupOptions options = [] {
        CSetupOptions o;
        o.SetFactory();
        return o;
    }();
    return options;
}

CShPresetListD& StandardSheets()
{
    static CShPresetListD sheets;
    static const bool built = sheets.SetStandard();
    (void)built;
    return sheets;
}

CScaleListD& StandardScales()
{
    static CScaleListD scales;
    static const bool built = (scales.SetStandard(), true);
    (void)built;
    return scales;
}

void ResetProgramSettings()
{
    StandardSheets().SetStandard();
    StandardScales().SetStandard();
    SetupOptions().SetFactory();
}
