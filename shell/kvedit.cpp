/*
 * Adds to the plain edit a prompt that follows the pointer, a notice to the parent when the focus
 * arrives, and a click sent from code; the two message handlers let CEdit act first.
 */
#include "shell/kvedit.h"


IMPLEMENT_DYNAMIC(CKVEdit, CEdit)

BOOL CKVEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int helpPromptId)
{
    HelpPromptId = helpPromptId;
    return CEdit::Create(style, rect, parent, id);
}

BOOL CKVEdit::ClickAt(POINT screenPoint)
{
    if (!IsWindow())
        return FALSE;
    POINT local = screenPoint;
    ScreenToClient(&local);
    RECT client{};
    GetClientRect(&client);
    // Right and bottom are exclusive: in a client area 100 wide, x = 99 is inside and x = 100 is
    // refused.
    if (local.x < client.left || local.x >= client.right || local.y < client.top || local.y >= client.bottom)
        return FALSE;
    const LPARAM at = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(WM_LBUTTONUP, 0, at);
    return TRUE;
}

void CKVEdit::OnMouseMove(UINT flags, CPoint point)
{
    CEdit::OnMouseMove(flags, point);
    ShowControlPrompt(HelpPromptId);
}

void CKVEdit::OnSetFocus(CWnd* old)
{
    CEdit::OnSetFocus(old);
    if (auto* listener = dynamic_cast<CKVEditFocusListener*>(GetParent()))
        listener->OnEditFocus(*this);
}
