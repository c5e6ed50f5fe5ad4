#pragma once
// The description of one output device: name, type, route, operation panel, units, machine
// language and its set-up, what the pens and cutter can do, the registration marks, the
// limits of an engraver, miller or router, and the work area, materials and margins. It edits
// its own copy of the device; the caller takes the copy after IDOK. Only a user device can be
// changed: any other is shown read-only.
#include <array>
#include <span>

#include "output/odevice.h"
#include "output/plotterlanguagesetup.h"
#include "shell/kvdialog.h"

class CODevices;
struct CODevSpecRun;

// The three device types the type box offers.
enum DeviceSpecType : int {
    kSpecTypePlotter = 0,
    kSpecTypeMiller = 1,
    kSpecTypeLink = 2,
    kSpecTypeCount = 3,
};

// A check box or a list choice and the device field it shows.
struct CDeviceCheck {
    UINT id;
    BOOL CODevice::*field;
};
struct CDeviceChoice {
    UINT id;
    int CODevice::*field;
};

class CODevDlg : public CKVDialog {
    DECLARE_DYNAMIC(CODevDlg)
public:
    explicit CODevDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Preset files hold the edited device record.
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void LoadControls();
    // Reads every control into the device. With report the first bad value is reported, the
    // focus goes to it and the answer is FALSE; without it a bad value takes its fallback and
    // the answer is TRUE.
    BOOL StoreControls(BOOL report);

    void OnTypeChanged();
    void OnLanguageChanged();
    void OnUnits();
    void OnRefreshChanged();
    void OnPenCutterChoice();
    void OnCutterOffsetClicked();
    void OnCutFilledClicked();
    void OnStyleChanged();
    void OnSpindleChanged();
    void OnAdvanced();

    // The language a name of the language box stands for, -1 for none; and the reverse
    // (empty for a language the box does not offer).
    static int LanguageOfName(const CString& name);
    static CString NameOfLanguage(int language);
    // Whether a device of the type (a DeviceSpecType) may speak the language; a link speaks any.
    static BOOL IsLanguageOfType(int language, int type);
    // The spindle control a miller of that language gets.
    static int SpindleControlFor(int language);

    CODevice m_device;
    CString m_entryName;   // the name when the dialog opened; empty for a new device
    const CODevices* m_pDevices = nullptr;
    const CODevices* m_pCatalogue = nullptr;

private:
    static constexpr int kCacheKinds = 5;
    static constexpr int kCacheSize = (kLastLanguage + 2) * kCacheKinds;

    CPlotterLanguageSetup& CacheEntry(int language, int kind);
    BOOL& CacheInitialised(int language, int kind);
    int SelectedType() const;
    int ComboIndex(UINT id) const;
    void SetComboIndex(UINT id, int index);
    void SetComboText(UINT id, const CString& text);
    void FillCombo(UINT id, const char* const* items, size_t count);
    // A group of fields shown, or read back (a choice with none selected reads as the first).
    void PutFields(std::span<const CDeviceCheck> checks, std::span<const CDeviceChoice> choices);
    void ReadFields(std::span<const CDeviceCheck> checks, std::span<const CDeviceChoice> choices);
    // The type box and the language box read into kind, pen change and language.
    void MapTypeAndLanguage();
    // The route box and the port or printer of that route read into the device.
    void StoreRoute();
    void ApplyTypeView();
    void ApplyPenCutterEnabling();
    void ApplyMillerView();
    void ApplyStyleView();
    void ApplyReadOnlyView();
    BOOL StoreLayout(BOOL report);
    BOOL StorePenCutter(BOOL report);
    BOOL StoreMiller(BOOL report);
    BOOL IsUserDevice() const;

    std::array<CPlotterLanguageSetup, kCacheSize> m_setups{};
    std::array<BOOL, kCacheSize> m_initialised{};
    BOOL m_bMetric = TRUE;
    int m_nLanguage = 0;
    int m_nStyle = 0;
    // The type the controls show, and the language each type last spoke in this dialog (-1:
    // not shown yet).
    int m_nShownType = -1;
    std::array<int, kSpecTypeCount> m_typeLanguage{-1, -1, -1};
};

// Create New and Properties of the device list: the description dialog on the run's copy.
int RunDeviceSpecification(CODevSpecRun& run, CUnits* units, CWnd* parent);
