/*
 * Turns an arrow key pressed on a radio button into a click on a neighbour in its group. The
 * dialog is asked for the group at each key press, so no list is kept here.
 */
#include "platform/ui/radiogroupkeys_p.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialog.h"

using namespace ui_detail;

// The button, as parent, deletes this filter; the dialog is only referenced and must outlive its
// use.
CRadioGroupKeys::CRadioGroupKeys(CDialog& dialog, UINT id, QAbstractButton* button)
    : QObject(button), m_dialog(dialog), m_id(id)
{
}

bool CRadioGroupKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || WndOf(watched) == nullptr) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift and keypad modifiers are let through, so those arrows still move.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    default: return false;
    }
    const std::vector<UINT> group = m_dialog.RadioGroupOf(m_id);
    const auto at = std::find(group.begin(), group.end(), m_id);
    if (at == group.end()) return false;
    const int count = static_cast<int>(group.size());
    const int from = static_cast<int>(at - group.begin());
    for (int i = 1; i < count; ++i) {
        // Adding count keeps the index from going negative: of three buttons, up from 0 gives -1,
        // then 2.
        const UINT next = group[static_cast<std::size_t>(((from + step * i) % count + count) % count)];
        auto* button = qobject_cast<QAbstractButton*>(WidgetOf(m_dialog.GetDlgItem(next)));
        if (button == nullptr || !button->isEnabled() || !button->isVisibleTo(button->window())) continue;
        button->setFocus(Qt::TabFocusReason);
        button->click();
        return true;
    }
    // Also reached when the others are all disabled, hidden or missing.
    return true;   // a group of one keeps the key: the focus stays where the user is
}
