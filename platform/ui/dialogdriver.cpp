/*
 * Acts on a dialog's controls through the Qt widgets behind them. Each action finds the control by
 * id, refuses one that is missing or disabled, and casts it to learn which kind it is before
 * changing it. Combo changes are announced to the parent here by an explicit NotifyParent, while
 * buttons get a real click or mouse events. SaveWindowImage stands apart and renders a window to a
 * file.
 */
#include "platform/ui/dialogdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>

#include "platform/ui/controls_p.h"
#include "platform/ui/dialog.h"

using namespace ui_detail;

namespace {
// Gives null for an id the dialog does not have; qobject_cast passes null through, so callers need
// one check after the cast.
QWidget* Control(CWnd& dialog, UINT id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item ? WidgetOf(item) : nullptr;
}
}

BOOL CDialogDriver::SetText(UINT id, const char* text)
{
    QWidget* w = Control(m_dialog, id);
    if (w == nullptr || !w->isEnabled()) return FALSE;
    // Null text counts as empty, so it clears the field.
    const QString s = QString::fromUtf8(text ? text : "");
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly()) return FALSE;
        edit->setText(s);
        return TRUE;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (plain->isReadOnly()) return FALSE;
        plain->setPlainText(s);
        return TRUE;
    }
    // A combo that only offers its list takes no text and falls through to FALSE.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        combo->setEditText(s);
        NotifyParent(combo, CBN_EDITCHANGE);
        return TRUE;
    }
    return FALSE;
}

BOOL CDialogDriver::Click(UINT id)
{
    QWidget* w = Control(m_dialog, id);
    if (w == nullptr || !w->isEnabled()) return FALSE;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return TRUE;
    }
    // This kind has no click() to call, so it gets a press and a release at its centre: for a
    // widget 80 by 24, both land at (40, 12). The release lists no button as held, as Qt expects
    // once the button is up.
    if (dynamic_cast<OwnerDrawButton*>(w)) {
        const QPointF centre(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        return TRUE;
    }
    return FALSE;
}

BOOL CDialogDriver::SelectItem(UINT id, int index)
{
    QWidget* w = Control(m_dialog, id);
    if (w == nullptr || !w->isEnabled()) return FALSE;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // With three entries only 0 to 2 pass. The check also keeps out -1, which Qt would take as
        // "no selection".
        if (index < 0 || index >= combo->count()) return FALSE;
        combo->setCurrentIndex(index);
        // Sent even when the index was already the current one.
        NotifyParent(combo, CBN_SELCHANGE);
        return TRUE;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index >= list->count()) return FALSE;
        list->setCurrentRow(index);   // the list notifies LBN_SELCHANGE itself
        return TRUE;
    }
    return FALSE;
}

BOOL CDialogDriver::SetSliderPos(UINT id, int pos)
{
    auto* slider = qobject_cast<QSlider*>(Control(m_dialog, id));
    if (slider == nullptr || !slider->isEnabled()) return FALSE;
    // Qt clamps the value to the slider's range, so a position outside it still returns TRUE.
    slider->setValue(pos);
    return TRUE;
}

BOOL CDialogDriver::Spin(UINT id, int delta)
{
    // Step belongs to the control class and not to a Qt widget, so the cast is made on the CWnd
    // itself.
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(m_dialog.GetDlgItem(id));
    if (spin == nullptr || !spin->IsWindowEnabled()) return FALSE;
    spin->Step(delta);
    return TRUE;
}

CString CDialogDriver::Text(UINT id) const { return m_dialog.GetDlgItemText(id); }

BOOL CDialogDriver::IsChecked(UINT id) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(m_dialog, id));
    return button && button->isChecked() ? TRUE : FALSE;
}

BOOL CDialogDriver::IsEnabled(UINT id) const
{
    QWidget* w = Control(m_dialog, id);
    return w && w->isEnabled() ? TRUE : FALSE;
}

BOOL CDialogDriver::IsVisible(UINT id) const
{
    QWidget* w = Control(m_dialog, id);
    // Visible to the user: not hidden itself, whether or not its dialog is on screen yet.
    return w && !w->isHidden() ? TRUE : FALSE;
}

BOOL CDialogDriver::Exists(UINT id) const { return m_dialog.GetDlgItem(id) != nullptr; }

BOOL SaveWindowImage(CWnd& wnd, const char* path)
{
    QWidget* w = WidgetOf(&wnd);
    if (w == nullptr || path == nullptr) return FALSE;
    // Applies any pending layout first, so that the picture does not show stale positions.
    if (QLayout* layout = w->layout()) layout->activate();
    // A window not yet shown takes the size its contents ask for; one on screen keeps its own.
    if (!w->isVisible()) w->adjustSize();
    const QPixmap pixmap = w->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}
