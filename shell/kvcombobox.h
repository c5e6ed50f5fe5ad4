#pragma once
// The program's combo box: its help prompt follows the pointer and its context help goes by
// its control id.
#include "platform/ui/controls.h"
#include "shell/kvcontrolhelp.h"
#include "shell/kvdialog.h"

class CKVComboBox : public CComboBox {
    DECLARE_DYNAMIC(CKVComboBox)
public:
    using CComboBox::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int helpPromptId);

    UINT OnHelpHitTest() const { return ControlHelpId(GetDlgCtrlID()); }
    void OnMouseMove(UINT flags, CPoint point) override;

    int HelpPromptId = IDS_EMPTY_PROMPT;
};
