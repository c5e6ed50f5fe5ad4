#pragma once
// Toolkit widgets of the controls that Qt has no exact match for. Private to platform/ui.
#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "platform/ui/cwnd_p.h"

class QToolButton;

// Two arrow buttons: the up-down control, with an optional buddy edit.
class SpinWidget : public QWidget {
public:
    explicit SpinWidget(QWidget* parent);
    int lower = 0;
    int upper = 100;
    int pos = 0;
    QPointer<QWidget> buddy;
    void Step(int delta);
    void ShowInBuddy();
};

// A button the program paints itself; clicks arrive as BN_CLICKED, and the raw mouse
// messages also reach the control's CWnd (for dials and previews that track the pointer).
class OwnerDrawButton : public CWndWidget {
public:
    explicit OwnerDrawButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// Owner-drawn list items: the list's CWnd paints each item through DrawItem.
// A drop-down list whose items the program paints (their values only, no strings): the closed
// box shows the current item the same way.
class OwnerDrawCombo : public QComboBox {
public:
    explicit OwnerDrawCombo(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

namespace ui_detail {
// Text of a control as the platform's window text: label and button captions, edit contents,
// the edit part of a combo box, a group box's title.
void SetWidgetText(QWidget* widget, const QString& text);
QString GetWidgetText(QWidget* widget);
// Sends the control's notification to the window it belongs to.
void NotifyParent(QWidget* control, UINT code);
// An editable combo box keeps the user's text as typed: no completion from its list, and
// Return adds nothing to the list.
void TakeTypedTextAsTyped(QComboBox* combo);
// Runs the item's paint with a device context when the painting layer is connected.
void PaintOwnerDrawn(CWnd& control, QPainter& painter, const QRect& rect, UINT type, UINT item, UINT state,
                     std::uintptr_t data);
}
