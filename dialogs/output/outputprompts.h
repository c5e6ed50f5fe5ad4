#pragma once
// The prompts of an output run: fit another pen, cutter or tool, set a pen pressure, set up the
// next tile, a port that does not take data, and the user's abort. The four change prompts
// answer alike: Continue and Skip both close with IDOK and are told apart by the skip flag;
// Abort closes with IDCANCEL.
#include "dialogs/output/outputdlgids.h"
#include "platform/ui/bitmapbutton.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CMillerTool;
class CPlotterSetup;

class CChangePrompt : public CKVDialog {
    DECLARE_DYNAMIC(CChangePrompt)
public:
    CChangePrompt(UINT templateId, UINT helpPrompt, CWnd* parent);
    // Puts the "IMPORTANT" picture on the banner button.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSkip();

    int m_skip = 0;
    CString m_fitLine;
    CString m_setLine;

protected:
    // Shows the colour swatch, or hides it.
    void ShowSwatch(BOOL shown, COLORREF colour);
    CString Number(int value) const;
    // "for colour", with the US spelling under the US option.
    static CString ForColour();

private:
    CClrButton m_swatch;
    BOOL m_swatchAttached = FALSE;
    // The banner: a picture button that only draws attention; clicking it answers nothing.
    CBitmapButton m_important;
};

class CPenChangeDlg : public CChangePrompt {
    DECLARE_DYNAMIC(CPenChangeDlg)
public:
    explicit CPenChangeDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    int m_pen = 0;
    COLORREF m_colour = 0;
    const CPlotterSetup* m_pSetup = nullptr;
    // The current pass of the plotter set-up (pens, cutting, score, cut lines).
    int m_pass = kPromptPassPens;
    BOOL m_penMode = FALSE;
};

class CPenPresChangeDlg : public CChangePrompt {
    DECLARE_DYNAMIC(CPenPresChangeDlg)
public:
    explicit CPenPresChangeDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    int m_pen = 0;
    COLORREF m_colour = 0;
    const CPlotterSetup* m_pSetup = nullptr;
    int m_pass = kPromptPassPens;
};

class CToolChangeDlg : public CChangePrompt {
    DECLARE_DYNAMIC(CToolChangeDlg)
public:
    explicit CToolChangeDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    const CMillerTool* m_pTool = nullptr;
    COLORREF m_colour = 0;
};

class CTileChangeDlg : public CChangePrompt {
    DECLARE_DYNAMIC(CTileChangeDlg)
public:
    explicit CTileChangeDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    int m_tile = 1;
};

class COutputTimeOutDlg : public CKVDialog {
    DECLARE_DYNAMIC(COutputTimeOutDlg)
public:
    explicit COutputTimeOutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_portName;
    CString m_deviceName;
    // The port's device went away, rather than stopped taking data.
    BOOL m_bPortLost = FALSE;
    // The question's text when the port was lost (0 for the one in a pass), and the pass it names.
    UINT m_nLostMessage = 0;
    int m_nPass = 0;
    CString m_message;
};

class COutputAbortDlg : public CKVDialog {
    DECLARE_DYNAMIC(COutputAbortDlg)
public:
    explicit COutputAbortDlg(CWnd* parent = nullptr);
    // Escape does not close it: the user is to read it and press OK.
    void OnCancel() override {}
};
