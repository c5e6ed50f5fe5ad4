#pragma once
// Text Settings: the one dialog in which the user chooses how a text looks: an outline
// (TrueType) font or one of the program's own vector fonts, the height and its meaning, the
// alignment, the line and fill of the characters and a drop shadow, and through sub-dialogs
// the spacing and the placement. It edits a working copy of a text; the caller fills the copy
// and takes it back after OK. The template decides which parts the dialog offers.
#include <array>

#include "dialogs/text/textbuttons.h"
#include "fills/shapebrush.h"
#include "foundation/dpoint.h"
#include "foundation/units.h"
#include "shapes/core/propertydialogs.h"
#include "shell/kvbutton.h"
#include "shell/kvfontdialog.h"
#include "text/text.h"

class CLineTypeList;

// The placement kinds the dialog is told: the text kinds, and the text of a dimension.
inline constexpr int kPlacementDimension = 4;

class CTextDlg : public CKVFontDialog {
    DECLARE_DYNAMIC(CTextDlg)
public:
    explicit CTextDlg(int templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // ---- filled by the caller, read back after OK ----
    CText m_text;
    int m_placementKind = kTextLinear;
    CDPoint m_origin;
    CDSize m_dimOffset;
    int m_singleCharacter = 0;
    CLineTypeList* m_lineTypes = nullptr;
    double m_lineWidth = 0.0;
    std::array<CShapeBrush, kRememberedBrushCount> m_brushes{};
    double m_fillValue = 0.0;
    // Line..., line Col..., Fill..., fill Col... as the caller allows them.
    int m_lineStyleAllowed = 1;
    int m_lineColourAllowed = 1;
    int m_fillStyleAllowed = 1;
    int m_fillColourAllowed = 1;
    // Add Characters: the font's codes, the chosen range and the overwrite flag.
    int m_firstCode = 32;
    int m_lastCode = 255;
    int m_fromCode = 32;
    int m_toCode = 255;
    int m_overwrite = 0;
    // Set whenever the user changes what belongs to the character style.
    int m_changed = 0;
    int m_effectsChanged = 0;

    // ---- the option flags: set from the template, narrowed when the dialog opens ----
    int m_lineFillShown = 1;
    int m_fillIndividuallyShown = 1;
    int m_fillIndividuallyEnabled = 1;
    int m_shadowShown = 1;
    int m_shadowDetailsShown = 1;
    int m_shadowEditable = 1;
    int m_effectsShown = 1;
    int m_setDefaultsShown = 1;
    int m_heightEditable = 1;
    int m_alignmentEditable = 1;
    int m_lineFillEnabled = 1;
    int m_rangeShown = 0;
    int m_vectorFontsOffered = 1;
    int m_shadowsOffered = 1;

    int m_fontKind = 0;   // 0 TrueType, 1 vector font
    int m_direction = 0;
    CShowFontButton& Preview() { return m_preview; }

private:
    void LoadValues();
    void ShowFontPart(BOOL keepTrueType, BOOL keepVector);
    void ShowLineAndFillSection();
    void ShowShadowSection();
    void RefreshLineDisplay();
    void RefreshFillDisplay();
    void RequestPreview(BOOL keepTrueType, BOOL keepVector);
    void FillVectorFontList();
    void FillHeightAndAlignmentLists();
    void EnableHeightAndAlignment();
    // FALSE when a value was refused (only when errors are reported).
    BOOL ApplyShadow(BOOL reportErrors);
    CUnits& HeightUnits(int mode);

    void OnFontKind(int kind);
    void OnVectorFontChosen();
    void OnHeightModeChanged();
    void OnLineStyle();
    void OnLineColour();
    void OnLineReset();
    void OnFillColour();
    void OnFillStyle();
    void OnFillReset();
    void OnShadowColour(BOOL fill);
    void OnShadowDirection(int direction);
    void OnFillIndividually();
    void OnCharacters();
    void OnSpacing();
    // The direction icon beside the drop-shadow check shows which way the shadow falls.
    void ShowShadowIcon();
    void CheckShadowDirection();
    void OnPosition();
    void OnSetDefaults();
    void Show(UINT id, BOOL show);
    void Enable(UINT id, BOOL enable);

    // Whether the face list still marks the face the text is drawn in, not one the user chose.
    BOOL IsFaceDrawnInKept(const CListBox& faces) const;

    // The face the list marked at the start for a text whose own face it does not show.
    CString m_faceDrawnIn;
    CString m_heightText;
    CString m_xText;
    CString m_yText;
    int m_shadowCheck = 0;
    int m_fillIndividuallyCheck = 0;
    int m_oldHeightMode = 0;
    BOOL m_loading = FALSE;
    CUnits m_pointUnits;
    CShowFontButton m_preview{TRUE};
    CClrButton m_lineSwatch;
    CClrButton m_fillSwatch;
    CClrButton m_shadowLineSwatch;
    CClrButton m_shadowFillSwatch;
    CKVTransBitmapButton m_shadowIcon;
    CLnStyBut m_linePreview;
    CShowFillButton m_fillPreview;
};
