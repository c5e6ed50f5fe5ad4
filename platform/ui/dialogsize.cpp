// A dialog of pages that keeps one size whatever page it shows.
#include "platform/ui/dialog.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/cwnd_p.h"

using namespace ui_detail;

namespace {

constexpr const char* kKeeperName = "ostrelaLargestSize";
// What a window manager adds round a dialog (its title bar and borders) and a desktop panel the
// screen may not report.
const QSize kTitleAndBorders(16, 88);

// Lays the dialog out for what it shows now, shown on the screen or not: the group boxes
// innermost first, so that each passes its new size to the box or the dialog holding it.
void LayOutNow(QWidget* dialog)
{
    std::vector<std::pair<int, QLayout*>> layouts;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (child->layout() == nullptr) continue;
        int depth = 0;
        for (const QWidget* up = child; up != dialog && up != nullptr; up = up->parentWidget()) ++depth;
        layouts.emplace_back(depth, child->layout());
    }
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : layouts) entry.second->activate();
    if (QLayout* layout = dialog->layout()) layout->activate();
}

// Holds the dialog at the size kept for it.
class CLargestSize : public QObject {
public:
    explicit CLargestSize(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::LayoutRequest) {
            LayOutNow(m_dialog);
            Grow();
        }
        return false;
    }
    // The dialog is never smaller than the largest size tried before it opened, as far as the
    // screen has room for that, and always has room for what it shows now.
    void Grow(bool tried = false)
    {
        const QSize hint = m_dialog->sizeHint();
        if (tried) {
            QSize room = hint;
            if (const QScreen* screen = m_dialog->screen())
                room = room.boundedTo(screen->availableGeometry().size() - kTitleAndBorders);
            m_kept = m_kept.expandedTo(room);
        }
        const QSize size = m_kept.expandedTo(hint);
        if (m_dialog->minimumSize() != size || m_dialog->maximumSize() != size) m_dialog->setFixedSize(size);
    }

private:
    QWidget* m_dialog;
    QSize m_kept;
};

} // namespace

void CDialog::KeepLargestSize()
{
    QWidget* w = WidgetOf(this);
    auto* outer = w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr;
    if (outer == nullptr) return;
    auto* largest = dynamic_cast<CLargestSize*>(w->findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
    if (largest == nullptr) {
        // The layout no longer sets the size: the dialog does, and the room a smaller set leaves
        // goes above the row of buttons, which stays at the bottom.
        outer->setSizeConstraint(QLayout::SetNoConstraint);
        outer->insertStretch(outer->count() > 1 ? outer->count() - 1 : outer->count(), 1);
        largest = new CLargestSize(w);
        largest->setObjectName(QString::fromLatin1(kKeeperName));
        w->installEventFilter(largest);
    }
    LayOutNow(w);
    largest->Grow(true);
}
