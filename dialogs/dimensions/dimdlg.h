#pragma once
// Dimension Settings: every setting of a dimension, for one dimension (its Properties) or for
// the dimension tools. Lengths show in the drawing's length unit; Units... chooses the
// dimension's own units when the units are not the drawing's, Text... its text: typed for a
// dimension measured by hand, styled otherwise.
#include "dialogs/properties/editshapedlg.h"
#include "dimensions/dimsettings.h"

class CDim;

class CDimDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CDimDlg)
public:
    explicit CDimDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The dialog's values from a dimension (the other kind's unit pair from the tool settings).
    void TakeDimension(const CDim& dim, const CDimSettings& toolSettings);
    // A copy of the dimension with the dialog's values; null without memory.
    CDim* MakeEditedCopy(const CDim& dim) const;

    CDimSettings m_settings;
    BOOL m_editing = FALSE;
    int m_measure = 0;       // 0 Auto, 1 Manual
    int m_units = 0;         // 0 Auto, 1 Manual
    int m_arrowType = 0;
    int m_fixed = 0;         // 0 Manual, 1 Fixed
    int m_match = 1;
    CString m_arrowLengthText, m_arrowAngleText, m_gapText, m_fixedText, m_dimScaleText, m_worldScaleText;
    CString m_diameterSymbol;

private:
    void ShowValues();
    void EnableDependents();
    BOOL ReadFields();
    void OnSetDefaults();
    void OnUnitsButton();
    void OnTextButton();
    // The text takes a fill of the line's colour.
    void GiveTextLineColour();
    void FormatScale(double value, CString& text) const;
    bool ParseScale(const CString& text, double& value) const;
};

// Dimension Units: the dimension's own length and angle units, precisions and number display.
class CDimUnitsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDimUnitsDlg)
public:
    explicit CDimUnitsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The application's set of length units: 1 millimetres and inches, 2 adds centimetres,
    // anything else offers every length unit.
    int m_lengthUnitSet = 0;
    CString m_lengthUnit, m_lengthPrecision, m_angleUnit, m_anglePrecision;
    int m_showUnits = 0;
    int m_leadingZero = 1;
    int m_separator = 0;   // 0 Period, 1 Comma
};

// Dimension Text Entry: the text of a dimension measured by hand, or of a leader.
class CDimTextInDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDimTextInDlg)
public:
    explicit CDimTextInDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_text;
};
