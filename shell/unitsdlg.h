#pragma once
// Units: the drawing's length and angle units with their precisions, the angle orientation,
// the number display and the decimal separator. The dialog holds texts and flags only; its
// caller copies them from the document's unit set and back after OK.
#include "shell/kvdialog.h"

class CComboBox;

enum KVUnitsDlgId : UINT {
    kUnitsTemplateFull = 4165,        // every control
    kUnitsTemplateNoPadHole = 20106,  // the pad-hole check box hidden
    kUnitsTemplateNoOrientation = 20220,
    kUnitsLengthUnit = 20110,
    kUnitsLengthPrecision = 20111,
    kUnitsAngleUnit = 20112,
    kUnitsAnglePrecision = 20113,
    kUnitsShowUnits = 20117,
    kUnitsLeadingZero = 20118,
    kUnitsPeriod = 20119,
    kUnitsComma = 20120,
    kUnitsOrientation = 20121,
    kUnitsSetDefaults = 20219,
    kUnitsPadHoleMm = 20247,
    kUnitsCommand = 33030,            // "Set the drawing units": the dialog's help context
};

enum KVDecimalSeparator : int {
    kSeparatorNone = -1,
    kSeparatorPeriod = 0,
    kSeparatorComma = 1,
};

class CUnitsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CUnitsDlg)
public:
    explicit CUnitsDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSetDefaults();

    static void AddStringId(CComboBox& list, UINT stringId);
    static void AddFractionPrecisions(CComboBox& list);

    // The caller's side: the members from a unit set, and the members into it after OK.
    void LoadFrom(const CUnits& units);
    void ApplyTo(CUnits& units) const;

    CString LengthUnit;
    CString LengthPrecision;
    CString AngleUnit;
    CString AnglePrecision;
    int ShowUnits = 0;
    int ShowLeadingZero = 0;
    int DecimalSeparator = kSeparatorNone;
    CString Orientation;
    int PadHoleAlwaysMm = 0;

private:
    void FillLists();
};
