#pragma once
// The pad's property dialog: its kind, layer, position, named or custom size, hole and
// orientation, on a working copy of the pad. The sizes of a named size come from the drawing's
// pad definitions; "Custom" lets the user type them.
#include <array>

#include "board/pad.h"
#include "dialogs/properties/editshapedlg.h"

class CShapeList;

inline constexpr int kPadFilterChoices = 7;

class CEditPadDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditPadDlg)
public:
    CEditPadDlg(UINT templateId, const CShapeList* sizes, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // On screen as the pad tool's settings, Cancel goes back to what OK last took.
    void SaveValues() override;
    void RestoreValues() override;

    // The dialogs list the kinds in this order.
    static int SelectionToPadKind(int selection, int current);
    static int PadKindToSelection(int kind);

    CPad m_pad;   // the working pad
    int m_maxPrecision = 0;
    // Which selected pads the change command reaches, in the order of the remembered choice:
    // all, circular, square, round rectangular, rectangular, ellipse, edge connectors.
    std::array<int, kPadFilterChoices> m_padFilter{1, 0, 0, 0, 0, 0, 0};
    // The place of a pad kind's box in the choice above.
    static int FilterIndexOfKind(int kind);

    // Reads every field into the working pad; FALSE (message shown, focus in the field) at the
    // first value that cannot be taken.
    BOOL ReadFields();

private:
    void FillTypeCombo();
    void FillSizeCombo(BOOL typeChanged);
    // all: the position too, which a change of kind or size leaves as typed.
    void ShowValues(BOOL all = TRUE);
    void RefreshDependents();
    // The chosen name becomes the pad's, falling back to a size its kind has; the sizes follow.
    void TakeSizeName(const CString& chosen);
    BOOL HasDefinition(const CString& name) const;
    void OnTypeChanged();
    void OnSizeChanged();
    void OnDrilled();
    void OnMaxPrecision();
    void OnAllPads();
    void EnableFilterBoxes();
    void Show(UINT id, BOOL shown);
    void FormatValue(double mm, CString& text) const;

    const CShapeList* m_sizes;
    BOOL m_orientationUsed = TRUE;
    BOOL m_positionShown = TRUE;
    BOOL m_filterActive = FALSE;
    CString m_sizeXText, m_sizeYText, m_holeText, m_xText, m_yText, m_angleText;
    int m_drilledCheck = 0;
    int m_typeSel = -1;
    int m_sizeSel = -1;

    // What SaveValues kept: the choices, the texts and the working pad they describe.
    struct Saved {
        int typeSel = -1;
        int sizeSel = -1;
        int drilledCheck = 0;
        CString sizeXText, sizeYText, holeText;
    } m_saved;
    CPad m_savedPad;
};
