#pragma once
// The control that holds a dialog's focus, whether or not its window is the active one (the
// dialogs run under a test hook are never shown).
#include <QWidget>

#include "platform/ui/dialog.h"

inline UINT FocusedId(CDialog& dialog)
{
    auto* window = static_cast<QWidget*>(dialog.GetSafeHwnd());
    QWidget* focus = window ? window->focusWidget() : nullptr;
    CWnd* control = focus ? CWnd::FromHandle(focus) : nullptr;
    return control ? control->GetDlgCtrlID() : 0;
}
