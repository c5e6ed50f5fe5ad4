/*
 * Keeps a help prompt id from creation and shows that prompt in the main frame when the pointer
 * moves over the box.
 */
#include "shell/kvcombobox.h"

IMPLEMENT_DYNAMIC(CKVComboBox, CComboBox)

BOOL CKVComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int helpPromptId)
{
    HelpPromptId = helpPromptId;
    return CComboBox::Create(style, rect, parent, id);
}

void CKVComboBox::OnMouseMove(UINT flags, CPoint point)
{
    CComboBox::OnMouseMove(flags, point);
    ShowControlPrompt(HelpPromptId);
}
