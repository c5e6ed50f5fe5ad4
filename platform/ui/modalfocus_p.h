#pragma once
// Toolkit side: only platform/ui sources include this.
// The keyboard after a modal window. Without a window manager handing the activation back (and
// with some that do not), the frame is left with no widget taking keys when a modal window
// closes: every modal run gives the keyboard back where it was, or to the active drawing view.
#include <QPointer>
#include <QWidget>

namespace ui_detail {

class CModalKeyboardReturn {
public:
    CModalKeyboardReturn();
    ~CModalKeyboardReturn();
    CModalKeyboardReturn(const CModalKeyboardReturn&) = delete;
    CModalKeyboardReturn& operator=(const CModalKeyboardReturn&) = delete;

private:
    QPointer<QWidget> m_focused;
};

// Gives the keyboard to the active view of the main frame (the frame itself without one).
void FocusActiveView();

} // namespace ui_detail
