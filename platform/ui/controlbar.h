#pragma once
// Control bars: strips along the frame's top or bottom edge at a fixed height (information
// areas, prompt bars), the icon tool bar, and floating palettes created as WS_POPUP windows
// owned by the frame (they never take the activation from it).
#include <vector>

#include "platform/ui/cwnd.h"

class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id) override;
    BOOL DestroyWindow() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    BOOL IsFloating() const { return (GetStyle() & WS_POPUP) != 0; }

    // The size the frame gives the bar: the height is fixed, the width follows the frame.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // The client rectangle less the bar's borders.
    virtual void CalcInsideRect(CRect& rect, BOOL horizontal) const;
    // Paints the bar; dc covers the client area.
    virtual void DoPaint(CDC* dc) {}
    // Updates the bar's controls from the frame's command states.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}

    void OnPaint() override;

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;

protected:
    DWORD m_dwStyle = 0;
    CFrameWnd* m_frame = nullptr;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);
    // Loads the button list of "menus/toolbar<id>.txt": commands and separators (0).
    BOOL LoadToolBar(UINT resourceId);
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    BOOL DeleteButton(int index);
    // Whether a button shows as enabled / checked (after the last update).
    BOOL IsButtonEnabled(int index) const;
    BOOL IsButtonChecked(int index) const;
    // Presses the button: its command goes to the owning frame.
    void ClickButton(int index);
    // The pointer over the button: its command's prompt goes to the owning frame (fly-by help).
    void HoverButton(int index);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;

private:
    void Rebuild();
    std::vector<UINT> m_buttons;
};

// Parses a tool bar resource text; FALSE on malformed data.
BOOL ParseToolBarResource(std::string_view text, std::vector<UINT>& buttons);
// The button list of a tool bar resource, without building a bar; FALSE when missing or malformed.
BOOL ReadToolBarResource(UINT resourceId, std::vector<UINT>& buttons);
