#pragma once
// Drives a dialog by control id as a user would, with no window system needed: typing into
// edits, clicking buttons, choosing list items. Notifications fire as they would for the user.
#include "platform/base/cstring.h"
#include "platform/ui/uitypes.h"

class CWnd;

class CDialogDriver {
public:
    explicit CDialogDriver(CWnd& dialog) : m_dialog(dialog) {}

    // FALSE when the control is missing or cannot take the action (disabled, wrong kind).
    BOOL SetText(UINT id, const char* text);
    BOOL Click(UINT id);
    BOOL SelectItem(UINT id, int index);    // combo and list boxes; CBN_SELCHANGE / LBN_SELCHANGE
    BOOL SetSliderPos(UINT id, int pos);    // as a drag: NM_SLIDER_CHANGED
    BOOL Spin(UINT id, int delta);          // arrow clicks: NM_SPIN_CHANGED
    BOOL PressOK() { return Click(IDOK); }
    BOOL PressCancel() { return Click(IDCANCEL); }

    CString Text(UINT id) const;
    BOOL IsChecked(UINT id) const;
    BOOL IsEnabled(UINT id) const;
    BOOL IsVisible(UINT id) const;
    BOOL Exists(UINT id) const;

private:
    CWnd& m_dialog;
};

// Writes a picture of the window (as shown, or as it would be shown) to a PNG file.
BOOL SaveWindowImage(CWnd& wnd, const char* path);
