#pragma once
// Text Entry: the text itself and its layer, and through Settings... the text settings of
// the characters selected in it (or of the whole text). Runs on a working copy of a text that
// the caller fills and takes back after OK.
#include "dialogs/properties/editshapedlg.h"
#include "dialogs/text/textbuttons.h"
#include "foundation/dpoint.h"
#include "text/text.h"

class CTxtInDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CTxtInDlg)
public:
    explicit CTxtInDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSettings();

    // Blank: empty, or only line breaks and spaces.
    static BOOL IsBlank(const CString& text);

    CText m_text;
    int m_placementKind = kTextLinear;
    CDSize m_dimOffset;
    int m_settingsAllowed = 1;
    int m_blankAllowed = 0;
    int m_lineStyleAllowed = 1;
    int m_lineColourAllowed = 1;
    int m_fillStyleAllowed = 1;
    int m_fillColourAllowed = 1;
    // The text settings template; 0: the edition's.
    int m_settingsTemplate = 0;

private:
    void RememberSelection();

    CString m_string;
    CDPoint m_savedInsertion;
    int m_selStart = 0;
    int m_selEnd = -1;
    CTextDrawButton m_drawButton;
};
