#pragma once
// The program's single-line edit: its help prompt follows the pointer, its context help goes
// by its control id, and taking the focus tells the window that holds it (the top area's
// value fields), which can click into it on the user's behalf.
#include "platform/ui/controls.h"
#include "shell/kvcontrolhelp.h"
#include "shell/kvdialog.h"

class CKVEdit;

// A window that wants to hear when one of its edits takes the keyboard focus.
class CKVEditFocusListener {
public:
    virtual void OnEditFocus(CKVEdit& edit) = 0;

protected:
    ~CKVEditFocusListener() = default;
};

class CKVEdit : public CEdit {
    DECLARE_DYNAMIC(CKVEdit)
public:
    using CEdit::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int helpPromptId);

    // A left click at a screen point, delivered to the edit as the user's click would be
    // (placing the caret there); FALSE, and nothing sent, when the point lies outside the
    // edit's client area.
    BOOL ClickAt(POINT screenPoint);
    // The context-help id under the pointer.
    UINT OnHelpHitTest() const { return ControlHelpId(GetDlgCtrlID()); }

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* old) override;

    int HelpPromptId = IDS_EMPTY_PROMPT;
};
