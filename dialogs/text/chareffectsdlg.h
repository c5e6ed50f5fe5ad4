#pragma once
// Character Effects, behind Characters... of the text settings: the angle, slant, script,
// mirroring and shift of the characters. It edits a copy of the character style; a value that
// the text's placement decides for itself (along a path the path sets the angle, slant and the
// shift across the line) shows "N/A" and is left as it was.
#include "dialogs/text/textplacementdlgs.h"
#include "text/char.h"

class CCharEffectsDlg : public CTextSubDlg {
    DECLARE_DYNAMIC(CCharEffectsDlg)
public:
    explicit CCharEffectsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The text kind the settings serve: 0 linear (and board) text, 1 text inside a box, 2 text
    // along a path, 3 enveloped text.
    void SetTextKind(int kind);

    CChar m_style;
    // Set by any edit, script choice or flip while the dialog is up.
    BOOL m_changed = FALSE;

    BOOL m_angleApplies = TRUE;
    BOOL m_slantApplies = TRUE;
    BOOL m_scriptApplies = TRUE;
    BOOL m_flippedApplies = TRUE;
    BOOL m_shiftXApplies = TRUE;
    BOOL m_shiftYApplies = TRUE;
    BOOL m_shiftApplies = TRUE;

private:
    BOOL ReadDirection(UINT controlId, double& value);

    CString m_angleText, m_slantText, m_shiftXText, m_shiftYText;
    int m_flipped = 0;
    BOOL m_loading = FALSE;
};
