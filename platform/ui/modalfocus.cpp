#include "platform/ui/modalfocus_p.h"

#include <QApplication>

#include "platform/ui/cwnd_p.h"
#include "platform/ui/frame.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

namespace ui_detail {

CModalKeyboardReturn::CModalKeyboardReturn() : m_focused(QApplication::focusWidget()) {}

CModalKeyboardReturn::~CModalKeyboardReturn()
{
    // The widget that held the keys before takes them back (the view, an entry field, a dialog
    // that opened this one); the frame itself gives them to the drawing.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    const QWidget* main = frame ? WidgetOf(frame) : nullptr;
    if (m_focused && m_focused->isVisible() && m_focused != main) {
        m_focused->activateWindow();
        m_focused->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Another modal window already up (a box raised from the one that closed) keeps the keys.
    if (QApplication::activeModalWidget())
        return;
    FocusActiveView();
}

void FocusActiveView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    QWidget* main = frame ? WidgetOf(frame) : nullptr;
    if (!main || !main->isVisible())
        return;
    main->activateWindow();
    CView* view = frame->GetActiveView();
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame))
        if (CMDIChildWnd* child = mdi->MDIGetActive())
            view = child->GetActiveView();
    QWidget* target = view ? WidgetOf(view) : nullptr;
    if (target && target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
    else
        main->setFocus(Qt::OtherFocusReason);
}

} // namespace ui_detail
