#pragma once
// The tip strip above a tool box's fly-out: one line naming the tool under the pointer.
#include "platform/gdi/cfont.h"
#include "platform/ui/controlbar.h"

class CKVToolsHelp : public CControlBar {
    DECLARE_DYNAMIC(CKVToolsHelp)
public:
    CKVToolsHelp();
    ~CKVToolsHelp() override;

    // A bordered popup owned by the fly-out.
    BOOL Create(CWnd* owner);
    // Shows the strip above the button at (left, top) wide enough for the widest tip, or at
    // its left when the fly-out opened to the left; hides it when show is FALSE.
    void Place(BOOL show, int buttonLeft, int buttonTop, int flyOutLeft, BOOL openedLeft, int maxTipWidth);
    // Shows the prompt of command (0: blank), only when it changes.
    void ShowText(int command);
    // Width of command's prompt in the strip's font.
    int TipWidth(int command) const;

    int GetShownCommand() const { return m_command; }
    int GetStripHeight() const { return m_height; }
    int GetTextIndent() const;

    void DoPaint(CDC* dc) override;

private:
    void Draw(CDC* dc, int command);

    CFont m_font;
    int m_command = 0;
    // Measured when the strip is first placed or drawn: every box has a strip, few are opened.
    mutable int m_indent = -1;
    int m_height = 0;
};

// The prompt of a command: the text of its string before the first line feed.
CString CommandPrompt(int command);
