/*
 * Puts MFC-style control classes on top of Qt widgets: a call on a CWnd-derived control becomes a
 * call on the widget bound to it, and user input goes back to the parent window as WM_COMMAND. The
 * creation overrides build a widget, bind it and connect its signals; NotifyParent then finds the
 * CWnd through that binding. Item texts, selections, ranges and item data live in the widgets, so
 * calls made without a suitable widget do nothing or return an error or neutral value. Owner-drawn
 * buttons and items all paint through PaintOwnerDrawn, which ends in the control's DrawItem.
 */
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include "platform/ui/controls_p.h"
#include "platform/ui/paintseam.h"

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {
// Holds a label's caption as it was set, ampersands included, because the text given to the QLabel
// has them stripped.
constexpr const char* kRawTextProperty = "ostrelaText";
// One role serves combo boxes and list boxes alike, so OwnerDrawDelegate can read the item data of
// either. It lies one above Qt::UserRole, which QComboBox takes as the default role of its own
// item data.
constexpr int kItemDataRole = Qt::UserRole + 1;

// Labels show "&Length:" as "Length:"; "&&" is a literal ampersand.
QString StripMnemonic(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // A pair gives one '&' and skips its second half; a single one is dropped, even at the
            // end of the text. "&&&X" becomes "&X": the first two give '&', the third is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

bool StartsWithNoCase(const QString& item, const QString& prefix)
{
    return item.startsWith(prefix, Qt::CaseInsensitive);
}
}

namespace ui_detail {

// Picks the setter by the widget's Qt type. A combo box that is not editable ignores the text,
// since its face shows the selected item. A null widget matches no branch and nothing happens.
void SetWidgetText(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // The raw caption is kept next to the stripped one so that GetWidgetText gives back
        // "&Length:" although the label shows "Length:".
        label->setProperty(kRawTextProperty, text);
        label->setText(StripMnemonic(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) combo->setEditText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (w) {
        w->setProperty(kRawTextProperty, text);
        w->setWindowTitle(text);
        // Setting a window title does not by itself repaint the client area, so a widget that
        // draws its own caption needs the explicit update.
        w->update();
    }
}

QString GetWidgetText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label whose text did not come through SetWidgetText has no raw caption, and its
        // visible text is returned instead.
        const QVariant raw = label->property(kRawTextProperty);
        return raw.isValid() ? raw.toString() : label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    return w ? w->windowTitle() : QString();
}

// Sends the parent WM_COMMAND with the control's id in the low word and the notification code in
// the high word; the LPARAM carries the QWidget pointer. A widget without a CWnd, or a CWnd
// without a parent, sends nothing. The message is sent and not posted, so the parent's handler has
// run by the time this returns.
void NotifyParent(QWidget* control, UINT code)
{
    CWnd* wnd = WndOf(control);
    if (wnd == nullptr) return;
    if (CWnd* parent = wnd->GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(wnd->GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(control));
    }
}

void TakeTypedTextAsTyped(QComboBox* combo)
{
    // An editable QComboBox completes typed text from its items by default, and Enter adds the
    // text to the list. Both are turned off here, so typing neither changes what was typed nor
    // adds items. The box must be editable already, because Qt attaches a completer to the line
    // edit.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
}

// Common path of all owner drawing: lends the painter and rectangle to the control's private data,
// then calls DrawItem with a DC and a filled DRAWITEMSTRUCT. The caller keeps ownership of the
// painter, which must be active for the whole call. The action is ODA_DRAWENTIRE each time, so
// DrawItem has to draw the complete item and not just a change of focus or selection.
void PaintOwnerDrawn(CWnd& control, QPainter& painter, const QRect& rect, UINT type, UINT item, UINT state,
                     std::uintptr_t data)
{
    CWndPrivate* d = control.Private();
    // The former values are put back after the call, so a paint that runs inside another paint of
    // the same control does not leave the outer one with the wrong painter or rectangle.
    QPainter* saved = d->painter;
    const QRect savedRect = d->paintRect;
    d->painter = &painter;
    d->paintRect = rect;
    RunWithPaintDC(control, [&](CDC* dc) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = type;
        dis.CtlID = control.GetDlgCtrlID();
        dis.itemID = item;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.dc = dc;
        dis.rcItem = ToRect(rect);
        dis.itemData = data;
        control.DrawItem(&dis);
    });
    d->painter = saved;
    d->paintRect = savedRect;
}

} // namespace ui_detail

// ---------------------------------------------------------------------------

SpinWidget::SpinWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // With auto-repeat a held arrow emits clicked again and again, so each repeat runs a full Step
    // with its own notification.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(18, 11);
        // The arrows take no focus, so clicking them leaves the caret in the edit the user was
        // typing in.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, [this] { Step(1); });
    connect(down, &QToolButton::clicked, [this] { Step(-1); });
}

// Moves pos by delta, turned round for a reversed range and held inside the limits. With lower 10,
// upper 0 and pos 4, the up arrow gives 4 + 1 * -1 = 3.
void SpinWidget::Step(int delta)
{
    // std::clamp requires its low bound not to exceed the high one, so a reversed range is put in
    // order first.
    const int lo = std::min(lower, upper);
    const int hi = std::max(lower, upper);
    // A range given high-to-low turns the arrows round, as the platform's control does.
    const int direction = lower <= upper ? 1 : -1;
    const int next = std::clamp(pos + delta * direction, lo, hi);
    // At the end of the range nothing moves, so the buddy is not rewritten and the parent hears
    // nothing: with range 0 to 100 and pos 100, Step(1) stops here.
    if (next == pos) return;
    pos = next;
    // The buddy is updated before the parent is told, so a handler of NM_SPIN_CHANGED that reads
    // the buddy finds the new number. If the buddy is an edit made by CEdit, its own EN_CHANGE
    // goes out first.
    ShowInBuddy();
    NotifyParent(this, NM_SPIN_CHANGED);
}

void SpinWidget::ShowInBuddy()
{
    if (buddy) SetWidgetText(buddy, QString::number(pos));
}

OwnerDrawButton::OwnerDrawButton(QWidget* parent) : CWndWidget(parent)
{
    // Tab reaches the button but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void OwnerDrawButton::paintEvent(QPaintEvent*)
{
    CWnd* wnd = WndOf(this);
    if (wnd == nullptr) return;
    QPainter painter(this);
    UINT state = 0;
    if (m_pressed) state |= ODS_SELECTED;
    if (!isEnabled()) state |= ODS_DISABLED;
    if (hasFocus()) state |= ODS_FOCUS;
    PaintOwnerDrawn(*wnd, painter, rect(), ODT_BUTTON, 0, state, 0);
}

void OwnerDrawButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    CWndWidget::mousePressEvent(event);
}

// A click counts only if the left button went down on this widget and comes up inside it; dragging
// off before release cancels it. The decision is made before m_pressed is cleared, since it
// depends on that flag.
void OwnerDrawButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    // The base handler may run code that destroys this button. The guard turns null in that case,
    // and the notification is skipped instead of using a dead widget.
    QPointer<OwnerDrawButton> guard(this);
    CWndWidget::mouseReleaseEvent(event);
    if (click && guard) NotifyParent(this, BN_CLICKED);
}

// The combo box is the delegate's parent: it owns the delegate, and the delegate finds its control
// through parent().
OwnerDrawCombo::OwnerDrawCombo(QWidget* parent) : QComboBox(parent) { setItemDelegate(new OwnerDrawDelegate(this)); }

// The base class draws the frame, the arrow and the standard text first, then DrawItem paints over
// the text field alone. With no current item there is nothing to hand to DrawItem, and the base
// drawing stands.
void OwnerDrawCombo::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    CWnd* wnd = WndOf(this);
    if (wnd == nullptr || currentIndex() < 0) return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Created only after the base paintEvent has returned, because Qt allows one active painter on
    // a widget at a time.
    QPainter painter(this);
    // An item that was given no data yields an invalid QVariant, which converts to 0.
    const std::uintptr_t data = itemData(currentIndex(), kItemDataRole).value<qulonglong>();
    PaintOwnerDrawn(*wnd, painter, face, ODT_COMBOBOX, static_cast<UINT>(currentIndex()), 0, data);
}

// Draws one item of a list box or of a combo box's drop-down list, whichever the delegate's parent
// is. If the parent is neither, or has no CWnd bound to it, the standard item drawing is used.
void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* list = qobject_cast<QListWidget*>(parent());
    auto* combo = qobject_cast<QComboBox*>(parent());
    CWnd* wnd = list ? WndOf(list) : combo ? WndOf(combo) : nullptr;
    if (wnd == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    const std::uintptr_t data = index.data(kItemDataRole).value<qulonglong>();
    // The view uses the same painter for the items that follow, so pens, fonts or clipping changed
    // by DrawItem must not outlast this item.
    painter->save();
    PaintOwnerDrawn(*wnd, *painter, option.rect, combo ? ODT_COMBOBOX : ODT_LISTBOX, static_cast<UINT>(index.row()),
                    state, data);
    painter->restore();
}

// ---------------------------------------------------------------------------
// Buttons

BOOL CButton::CreateNativeWindow(DWORD, DWORD style, CWnd* parent)
{
    QWidget* p = WidgetOf(parent);
    QWidget* w = nullptr;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: w = new QCheckBox(p); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(p);
        // Qt would otherwise treat all radio buttons with the same parent as a single group, and a
        // choice in one group of a dialog would clear the choice in another.
        radio->setAutoExclusive(false);
        w = radio;
        break;
    }
    case BS_GROUPBOX: w = new QGroupBox(p); break;
    case BS_OWNERDRAW: w = new OwnerDrawButton(p); break;
    default: {
        auto* push = new QPushButton(p);
        push->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        w = push;
        break;
    }
    }
    Bind(this, w, true);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // The lambda holds the widget and not this object. NotifyParent looks up the CWnd when the
        // click comes, so a control taken over by another CWnd after creation still reports under
        // the right one. The clicked signal is not emitted by setChecked, so SetCheck does not
        // notify the parent.
        QObject::connect(button, &QAbstractButton::clicked, [button] { NotifyParent(button, BN_CLICKED); });
    }
    return TRUE;
}

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::CreateEx(0, "BUTTON", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
    SetWindowText(text);
    return TRUE;
}

// Reads the state from the widget. Without a QAbstractButton, as with a group box, the answer is
// BST_UNCHECKED. The partial state is tested first because isChecked alone gives only two answers.
int CButton::GetCheck() const
{
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(this));
    if (button == nullptr) return BST_UNCHECKED;
    if (auto* box = qobject_cast<QCheckBox*>(button); box && box->checkState() == Qt::PartiallyChecked) return BST_INDETERMINATE;
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(this));
    if (button == nullptr) return;
    // Only a check box can show the third state. Tristate mode stays on afterwards, so the user's
    // later clicks can reach that state too. Any other button given BST_INDETERMINATE falls
    // through to the last line and ends up unchecked.
    if (auto* box = qobject_cast<QCheckBox*>(button); box && check == BST_INDETERMINATE) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    button->setChecked(check == BST_CHECKED);
}

UINT CButton::GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }

// ---------------------------------------------------------------------------
// Edits

BOOL CEdit::CreateNativeWindow(DWORD, DWORD style, CWnd* parent)
{
    auto* edit = new QLineEdit(WidgetOf(parent));
    edit->setReadOnly((style & ES_READONLY) != 0);
    ForwardControlInput(edit);
    Bind(this, edit, true);
    // textChanged fires for changes made by the program as well as by typing, so setting a
    // different text sends EN_CHANGE. A parent that sets this edit's text from its EN_CHANGE
    // handler is called again from inside that handler.
    QObject::connect(edit, &QLineEdit::textChanged, [edit] { NotifyParent(edit, EN_CHANGE); });
    return TRUE;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "EDIT", nullptr, style | WS_CHILD, rect, parent, id);
}

// Selects from start to end and leaves the caret at end. A negative start only drops the
// selection; a negative or too large end means the end of the text. With "hello", (0, -1) selects
// all five characters and (2, 99) selects "llo".
void CEdit::SetSel(int start, int end, BOOL)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(WidgetOf(this))) {
        // A multi-line edit counts its positions as the one-line edit does, a line break as one.
        QTextCursor cursor = plain->textCursor();
        const int length = static_cast<int>(plain->toPlainText().size());
        if (start < 0) {
            cursor.clearSelection();
        } else {
            if (end < 0 || end > length) end = length;
            // The first setPosition moves anchor and caret together; the second, with KeepAnchor,
            // moves the caret alone and so spans the selection.
            cursor.setPosition(std::min(start, length));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this));
    if (edit == nullptr) return;
    const int length = static_cast<int>(edit->text().size());
    if (start < 0) {
        edit->deselect();
        return;
    }
    if (end < 0 || end > length) end = length;
    // QLineEdit takes a start and a length, not two positions. For "hello" and (2, 99), end has
    // become 5 and the length is 5 - 2 = 3. An end before start gives a negative length, which Qt
    // selects backwards.
    edit->setSelection(std::min(start, length), end - std::min(start, length));
}

// Gives the selection with start not above end, whichever way it was made. With nothing selected
// both are the caret position, and without an edit widget both are 0.
void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(WidgetOf(this))) {
        const QTextCursor cursor = plain->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this));
    if (edit == nullptr) return;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    } else {
        start = end = edit->cursorPosition();
    }
}

void CEdit::ReplaceSel(const char* text, BOOL)
{
    // insert replaces the selection, or inserts at the caret if there is none. A null text counts
    // as empty and so just deletes the selection. The change sends EN_CHANGE like typing does.
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this))) edit->insert(QString::fromUtf8(text ? text : ""));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this));
    if (edit == nullptr) return FALSE;
    edit->setReadOnly(readOnly != FALSE);
    return TRUE;
}

void CEdit::LimitText(int maxChars)
{
    // Zero or less restores 32767, the default maximum of QLineEdit. Text already longer than the
    // new limit is cut to it.
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this))) edit->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void CEdit::SetCueBanner(const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(this))) edit->setPlaceholderText(QString::fromUtf8(text ? text : ""));
}

CString CEdit::GetCueBanner() const
{
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(const_cast<CEdit*>(this)));
    return edit ? CString(edit->placeholderText().toUtf8().toStdString()) : CString();
}

// ---------------------------------------------------------------------------
// Combo boxes

namespace {
// Null when the window has no widget or its widget is not a combo box, so callers test the result
// before use.
QComboBox* Combo(const CWnd* wnd) { return qobject_cast<QComboBox*>(WidgetOf(wnd)); }
}

BOOL CComboBox::CreateNativeWindow(DWORD, DWORD style, CWnd* parent)
{
    auto* combo = new QComboBox(WidgetOf(parent));
    // The two low bits are compared as a whole: CBS_DROPDOWNLIST contains the bit of CBS_DROPDOWN,
    // and a plain bit test would make that list editable too.
    combo->setEditable((style & 0x3) == CBS_DROPDOWN);
    // The sort style is kept as a property of the widget, where AddString reads it. InsertString
    // does not look at it and puts the item where it is told.
    combo->setProperty("ostrelaSorted", (style & CBS_SORT) != 0);
    combo->setMaxVisibleItems(17);
    ForwardControlInput(combo);
    Bind(this, combo, true);
    // Only the user's choices notify, as the platform's control does.
    QObject::connect(combo, &QComboBox::activated, [combo] { NotifyParent(combo, CBN_SELCHANGE); });
    // Only an editable box has a line edit. textEdited reports typing but not setEditText, so
    // filling the box from the program sends no CBN_EDITCHANGE.
    if (combo->lineEdit()) {
        TakeTypedTextAsTyped(combo);
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [combo] { NotifyParent(combo, CBN_EDITCHANGE); });
    }
    return TRUE;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "COMBOBOX", nullptr, style | WS_CHILD, rect, parent, id);
}

// Appends the text, or in a sorted box finds its place without regard to case, and returns the
// index used. Equal texts keep their order of arrival: adding "beta" to "alpha", "Beta", "gamma"
// passes the first two and inserts at 2. The order holds only if the items present are already
// sorted.
int CComboBox::AddString(const char* text)
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr) return CB_ERR;
    const QString s = QString::fromUtf8(text ? text : "");
    int index = combo->count();
    if (combo->property("ostrelaSorted").toBool()) {
        index = 0;
        while (index < combo->count() && QString::compare(combo->itemText(index), s, Qt::CaseInsensitive) <= 0) ++index;
    }
    const QSignalBlocker block(combo);
    // What the user typed is saved before the insertion and put back after it, because changing
    // the current index rewrites the line edit.
    const QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, s);
    // Qt makes the first item put into an empty box current. That is undone, so filling a box
    // selects nothing until SetCurSel or the user does.
    if (combo->count() == 1) combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(edit);
    return index;
}

int CComboBox::InsertString(int index, const char* text)
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || index > combo->count()) return CB_ERR;
    if (index < 0) index = combo->count();
    const QSignalBlocker block(combo);
    const int current = combo->currentIndex();
    combo->insertItem(index, QString::fromUtf8(text ? text : ""));
    // A box without a selection stays without one, even when this was its first item.
    if (current < 0) combo->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index)
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || index < 0 || index >= combo->count()) return CB_ERR;
    combo->removeItem(index);
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo(this)) {
        combo->clear();
        // Typed text need not belong to an item, so removing the items is not enough to empty the
        // line edit.
        if (combo->isEditable()) combo->setEditText(QString());
    }
}

int CComboBox::GetCount() const
{
    QComboBox* combo = Combo(this);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetFittingWidth() const
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr) return 0;
    // The style's own measure of the box around its widest item, whatever policy the box keeps.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    int text = 0;
    const QFontMetrics metrics = combo->fontMetrics();
    for (int i = 0; i < combo->count(); ++i) text = std::max(text, metrics.horizontalAdvance(combo->itemText(i)));
    const QSize content(text, metrics.height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
}

int CComboBox::GetCurSel() const
{
    QComboBox* combo = Combo(this);
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

// An index out of range, -1 included, clears the selection and the typed text and returns CB_ERR;
// for -1 that value is no sign of failure. No CBN_SELCHANGE follows, since activated is emitted
// only for the user's choices.
int CComboBox::SetCurSel(int index)
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr) return CB_ERR;
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        // The caller's string is emptied on failure, so text from an earlier call cannot be taken
        // for this item's.
        text.Empty();
        return CB_ERR;
    }
    text = CString(combo->itemText(index).toStdString());
    return text.GetLength();
}

int CComboBox::GetLBTextLen(int index) const
{
    CString text;
    return GetLBText(index, text);
}

int CComboBox::FindString(int start, const char* text) const
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || combo->count() == 0) return CB_ERR;
    const QString prefix = QString::fromUtf8(text ? text : "");
    const int n = combo->count();
    // The search starts after start and wraps round; -1 searches from the top.
    const int first = start < 0 || start >= n ? 0 : start + 1;
    // All n items are visited once, the start item last. With four items and start 2 the order is
    // 3, 0, 1, 2; with start 3, first is 4 and the remainder brings it to 0. An empty prefix
    // matches the first item visited.
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (StartsWithNoCase(combo->itemText(i), prefix)) return i;
    }
    return CB_ERR;
}

// Searches in the same order as FindString but compares the whole text, still without regard to
// case: "Oak" finds "oak" but not "oakwood".
int CComboBox::FindStringExact(int start, const char* text) const
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || combo->count() == 0) return CB_ERR;
    const QString s = QString::fromUtf8(text ? text : "");
    const int n = combo->count();
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (QString::compare(combo->itemText(i), s, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int start, const char* text)
{
    const int index = FindString(start, text);
    if (index != CB_ERR) SetCurSel(index);
    return index;
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || index < 0 || index >= combo->count()) return CB_ERR;
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

// An item without data gives 0. A bad index gives CB_ERR cast to an unsigned type, that is all
// bits set, which cannot be told from an item that stores that very value.
std::uintptr_t CComboBox::GetItemData(int index) const
{
    QComboBox* combo = Combo(this);
    if (combo == nullptr || index < 0 || index >= combo->count()) return static_cast<std::uintptr_t>(CB_ERR);
    return static_cast<std::uintptr_t>(combo->itemData(index, kItemDataRole).value<qulonglong>());
}

BOOL CComboBox::IsEditable() const
{
    QComboBox* combo = Combo(this);
    return combo && combo->isEditable() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// List boxes

namespace {
QListWidget* List(const CWnd* wnd) { return qobject_cast<QListWidget*>(WidgetOf(wnd)); }
}

// Sorted insertion works as in CComboBox::AddString, with equal texts placed after those already
// present. The list's signals are blocked during the insertion, so filling it does not look like a
// user's choice.
int CListBox::AddString(const char* text)
{
    QListWidget* list = List(this);
    if (list == nullptr) return LB_ERR;
    const QString s = QString::fromUtf8(text ? text : "");
    int index = list->count();
    if (list->property("ostrelaSorted").toBool()) {
        index = 0;
        while (index < list->count() && QString::compare(list->item(index)->text(), s, Qt::CaseInsensitive) <= 0) ++index;
    }
    const QSignalBlocker block(list);
    list->insertItem(index, s);
    return index;
}

int CListBox::InsertString(int index, const char* text)
{
    QListWidget* list = List(this);
    if (list == nullptr || index > list->count()) return LB_ERR;
    if (index < 0) index = list->count();
    const QSignalBlocker block(list);
    list->insertItem(index, QString::fromUtf8(text ? text : ""));
    return index;
}

int CListBox::DeleteString(int index)
{
    QListWidget* list = List(this);
    if (list == nullptr || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker block(list);
    // takeItem removes the item from the list and passes its ownership to the caller, so it has to
    // be deleted here.
    delete list->takeItem(index);
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = List(this)) {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int CListBox::GetCount() const
{
    QListWidget* list = List(this);
    return list ? list->count() : LB_ERR;
}

// Reads the selection and not Qt's current row, which are separate things: a row can be current
// without being selected.
int CListBox::GetCurSel() const
{
    QListWidget* list = List(this);
    if (list == nullptr) return LB_ERR;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

// Clears the selection for any index out of range, but the result tells the cases apart: -1 is a
// request to clear and returns 0, any other bad index returns LB_ERR.
int CListBox::SetCurSel(int index)
{
    QListWidget* list = List(this);
    if (list == nullptr) return LB_ERR;
    const QSignalBlocker block(list);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    list->setCurrentRow(index);
    // Selected explicitly because GetCurSel goes by the selection, and making a row current does
    // not select it in every selection mode.
    list->item(index)->setSelected(true);
    return index;
}

int CListBox::GetText(int index, CString& text) const
{
    QListWidget* list = List(this);
    if (list == nullptr || index < 0 || index >= list->count()) {
        text.Empty();
        return LB_ERR;
    }
    text = CString(list->item(index)->text().toStdString());
    return text.GetLength();
}

// Same wrapping search as in the combo box. In "oak", "Ash", "ASPEN", looking for "as" from 1
// finds 2; from 2 it wraps to the top, passes "oak" and finds 1.
int CListBox::FindString(int start, const char* text) const
{
    QListWidget* list = List(this);
    if (list == nullptr || list->count() == 0) return LB_ERR;
    const QString prefix = QString::fromUtf8(text ? text : "");
    const int n = list->count();
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (StartsWithNoCase(list->item(i)->text(), prefix)) return i;
    }
    return LB_ERR;
}

int CListBox::FindStringExact(int start, const char* text) const
{
    QListWidget* list = List(this);
    if (list == nullptr || list->count() == 0) return LB_ERR;
    const QString s = QString::fromUtf8(text ? text : "");
    const int n = list->count();
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (QString::compare(list->item(i)->text(), s, Qt::CaseInsensitive) == 0) return i;
    }
    return LB_ERR;
}

int CListBox::SelectString(int start, const char* text)
{
    const int index = FindString(start, text);
    if (index != LB_ERR) SetCurSel(index);
    return index;
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    QListWidget* list = List(this);
    if (list == nullptr || index < 0 || index >= list->count()) return LB_ERR;
    list->item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    QListWidget* list = List(this);
    if (list == nullptr || index < 0 || index >= list->count()) return static_cast<std::uintptr_t>(LB_ERR);
    return static_cast<std::uintptr_t>(list->item(index)->data(kItemDataRole).value<qulonglong>());
}

// The index is ignored: the one height goes to every item now in the list, and is also stored as a
// property of the widget. Heights of 0 or above 255 are refused and change nothing.
int CListBox::SetItemHeight(int, UINT height)
{
    QListWidget* list = List(this);
    if (list == nullptr || height == 0 || height > 255) return LB_ERR;
    list->setUniformItemSizes(true);
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(0, static_cast<int>(height)));
    list->setProperty("ostrelaItemHeight", height);
    return 0;
}

int CListBox::GetTopIndex() const
{
    QListWidget* list = List(this);
    if (list == nullptr) return LB_ERR;
    // itemAt takes viewport coordinates, so the item just inside the top left corner is the first
    // visible one, however far the list is scrolled. An empty corner gives 0.
    QListWidgetItem* top = list->itemAt(QPoint(1, 1));
    return top ? list->row(top) : 0;
}

int CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    outside = TRUE;
    QListWidget* list = List(this);
    if (list == nullptr || list->count() == 0) return LB_ERR;
    // The point is relative to the list widget, while itemAt and visualItemRect work in its
    // viewport, which a frame shifts; without the mapping, points near an item's edge would hit
    // its neighbour.
    const QPoint at = list->viewport()->mapFrom(list, QPoint(point.x, point.y));
    if (QListWidgetItem* item = list->itemAt(at)) {
        outside = FALSE;
        return list->row(item);
    }
    // Below the last line the nearest is the last; above the first, the first.
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    return at.y() > last.bottom() ? list->count() - 1 : 0;
}

int CListBox::SetTopIndex(int index)
{
    QListWidget* list = List(this);
    if (list == nullptr || index < 0 || index >= list->count()) return LB_ERR;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

// ---------------------------------------------------------------------------
// Sliders and spin buttons

namespace {
QSlider* Slider(const CWnd* wnd) { return qobject_cast<QSlider*>(WidgetOf(wnd)); }
// dynamic_cast works on SpinWidget whether or not it declares Q_OBJECT, which qobject_cast would
// need.
SpinWidget* Spin(const CWnd* wnd) { return dynamic_cast<SpinWidget*>(WidgetOf(wnd)); }
}

// Qt pulls the value into the new range. Signals are blocked so that this is not reported as a
// movement by the user; the slider still repaints, as that does not depend on its signals.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    if (QSlider* s = Slider(this)) {
        const QSignalBlocker block(s);
        s->setRange(minimum, maximum);
    }
}
int CSliderCtrl::GetRangeMin() const { QSlider* s = Slider(this); return s ? s->minimum() : 0; }
int CSliderCtrl::GetRangeMax() const { QSlider* s = Slider(this); return s ? s->maximum() : 0; }
void CSliderCtrl::SetPos(int pos)
{
    if (QSlider* s = Slider(this)) {
        const QSignalBlocker block(s);
        // setValue limits pos to the present range, so the range must be set first. On a new
        // QSlider, whose range is 0 to 99, setting 150 leaves 99, and widening the range
        // afterwards does not bring 150 back.
        s->setValue(pos);
    }
}
int CSliderCtrl::GetPos() const { QSlider* s = Slider(this); return s ? s->value() : 0; }
void CSliderCtrl::SetTicFreq(int frequency)
{
    if (QSlider* s = Slider(this)) {
        s->setTickInterval(frequency);
        s->setTickPosition(frequency > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
    }
}
int CSliderCtrl::SetPageSize(int size)
{
    QSlider* s = Slider(this);
    if (s == nullptr) return 0;
    const int old = s->pageStep();
    s->setPageStep(size);
    return old;
}
int CSliderCtrl::SetLineSize(int size)
{
    QSlider* s = Slider(this);
    if (s == nullptr) return 0;
    const int old = s->singleStep();
    s->setSingleStep(size);
    return old;
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    if (SpinWidget* s = Spin(this)) {
        s->lower = lower;
        s->upper = upper;
        // pos is brought inside the new limits at once, with the limits put in order first since
        // lower may be the larger. The parent is not notified.
        s->pos = std::clamp(s->pos, std::min(lower, upper), std::max(lower, upper));
    }
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    SpinWidget* s = Spin(this);
    lower = s ? s->lower : 0;
    upper = s ? s->upper : 0;
}
// Limits pos to the range, shows it in the buddy and returns the former stored position. Unlike a
// step it sends no NM_SPIN_CHANGED.
int CSpinButtonCtrl::SetPos(int pos)
{
    SpinWidget* s = Spin(this);
    if (s == nullptr) return 0;
    const int old = s->pos;
    s->pos = std::clamp(pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
    s->ShowInBuddy();
    return old;
}
int CSpinButtonCtrl::GetPos() const
{
    SpinWidget* s = Spin(this);
    if (s == nullptr) return 0;
    // With a buddy, the position is what the buddy's text says, as the platform reads it.
    if (s->buddy) {
        bool ok = false;
        const int v = GetWidgetText(s->buddy).trimmed().toInt(&ok);
        // The typed number is limited to the range but the buddy's text is left alone: with range
        // 0 to 100, "250" reads as 100. Text that is no whole number, such as "12 mm" or an empty
        // edit, falls back to the stored pos.
        if (ok) return std::clamp(v, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
    }
    return s->pos;
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    SpinWidget* s = Spin(this);
    if (s == nullptr) return nullptr;
    CWnd* old = WndOf(s->buddy);
    // Only the link changes here; the new buddy gets its number at the next SetPos or step that
    // moves the position.
    s->buddy = WidgetOf(buddy);
    return old;
}
CWnd* CSpinButtonCtrl::GetBuddy() const
{
    SpinWidget* s = Spin(this);
    return s ? WndOf(s->buddy) : nullptr;
}
void CSpinButtonCtrl::Step(int delta)
{
    if (SpinWidget* s = Spin(this)) {
        // Takes over a number typed into the buddy before stepping. With pos 5, "20" typed and
        // range 0 to 100, Step(1) gives 21 and not 6.
        s->pos = GetPos();
        s->Step(delta);
    }
}
