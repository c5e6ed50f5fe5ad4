/*
 * Builds dialogs from text templates, runs them modally or leaves them open, and carries values
 * between their controls and the program's variables. BuildFromTemplate parses the rows and has a
 * DialogBuilder make a CWnd and a toolkit widget for each item; OnInitDialog then fills the
 * controls, and OK, Cancel, Escape and the close box come back as WM_COMMAND to OnCommand and end
 * in EndDialog. The exchange functions run inside DoDataExchange in both directions, sharing a
 * CDataExchange that remembers the last control, so a check has to follow the exchange of the
 * value it checks. A failed check throws, and UpdateData turns that into FALSE, which keeps the
 * dialog open. A memory reserve spans building and running, and a shortage is thrown only after
 * the widgets are gone.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/base/exceptions.h"
#include "platform/base/memoryreserve.h"
#include "platform/base/messageservice.h"
#include "platform/base/numbertext.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls_p.h"
#include "platform/ui/modalfocus_p.h"
#include "platform/ui/radiogroupkeys_p.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/winapp.h"

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// A dialog's rectangle moved inside the screen's work area; one larger than the area keeps its
// title bar and top-left controls on the screen.
QRect InsideArea(QRect placed, const QRect& area)
{
    // The order decides what an oversized dialog shows: bottom and right are corrected first, top
    // and left last, so the latter win. In an area of rows 0 to 999, a dialog 1200 high at top 100
    // ends at 1299; moving its bottom to 999 puts its top at -200, and the third test brings it
    // back to 0.
    if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
    if (placed.right() > area.right()) placed.moveRight(area.right());
    if (placed.top() < area.top()) placed.moveTop(area.top());
    if (placed.left() < area.left()) placed.moveLeft(area.left());
    return placed;
}

// A dialog that changes its size while it runs (a page of another size) grows from where it
// stands: what would pass the work area's edge moves in.
class CKeepInsideWorkArea : public QObject {
public:
    using QObject::QObject;
    // Installed by ModalRun for the time the dialog runs. Moving the window raises no further
    // resize, so the correction does not feed itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = event->type() == QEvent::Resize ? qobject_cast<QWidget*>(watched) : nullptr;
        // A dialog still hidden is left alone, as ModalRun places it just before showing it.
        const QScreen* screen = widget && widget->isVisible() ? widget->screen() : nullptr;
        if (screen != nullptr) {
            const QRect frame = widget->frameGeometry();
            const QRect inside = InsideArea(frame, screen->availableGeometry());
            // The frame is what has to fit, title bar included, so the shift is worked out on the
            // frame and applied to the position. A frame whose right edge is at 1950 in an area
            // ending at 1919 moves 31 pixels to the left.
            if (inside.topLeft() != frame.topLeft()) widget->move(widget->pos() + (inside.topLeft() - frame.topLeft()));
        }
        // False lets the resize go on to the dialog, which still has to lay itself out.
        return false;
    }
};

// Default sizes of controls, in characters and text lines.
constexpr int kEditWidthChars = 12;
constexpr int kComboWidthChars = 14;
constexpr int kListWidthChars = 18;
constexpr int kListHeightLines = 6;
constexpr int kSliderWidthChars = 16;
constexpr int kOwnerWidthChars = 8;
constexpr int kOwnerHeightLines = 2;
constexpr int kMultilineHeightLines = 4;
constexpr int kDoubleDigits = 15;   // the framework's precision for doubles in edits

// The hook in force, or nullptr. Hooks form a stack through m_previous, with the innermost one
// here.
CModalDialogHook* g_modalHook = nullptr;

// The toolkit window of a CDialog. It decides nothing itself: closing, moving and activation are
// handed to the CWnd looked up at that moment, and where none is bound the toolkit's own accept
// and reject apply.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}

    void reject() override
    {
        // Escape and the close box go through the dialog's Cancel.
        if (CWnd* wnd = WndOf(this)) wnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
        else QDialog::reject();
    }
    void accept() override
    {
        // OnOK may refuse because a field does not validate, so the box must not close here.
        // EndDialog closes it through done, which does not come back through accept or reject.
        if (CWnd* wnd = WndOf(this)) wnd->SendMessage(WM_COMMAND, IDOK, 0);
        else QDialog::accept();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Refused before the handler runs, otherwise the toolkit would hide the window whatever
        // OnClose decides.
        event->ignore();
        if (CWnd* wnd = WndOf(this)) wnd->OnClose();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QDialog::moveEvent(event);
        // The event's position leaves out the window frame, so OnMove gets the corner of the
        // client area.
        if (CWnd* wnd = WndOf(this)) wnd->OnMove(event->pos().x(), event->pos().y());
    }
    void changeEvent(QEvent* event) override
    {
        QDialog::changeEvent(event);
        // Change events also report fonts, titles and enabling; only a change of activation
        // concerns the handler.
        if (event->type() != QEvent::ActivationChange) return;
        if (CWnd* wnd = WndOf(this)) {
            // The window on the other side of the change is not known here, hence nullptr.
            wnd->OnActivate(isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, nullptr, isMinimized() ? TRUE : FALSE);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QDialog::mouseMoveEvent(event);
        if (CWnd* wnd = WndOf(this)) {
            const QPoint p = event->position().toPoint();
            // No button or key state is passed on: the flags are 0 even while a button is held.
            wnd->OnMouseMove(0, CPoint(p.x(), p.y()));
        }
    }
};

int CharWidth(QWidget* w) { return QFontMetrics(w->font()).averageCharWidth(); }
int LineHeight(QWidget* w) { return QFontMetrics(w->font()).lineSpacing(); }

// Translates the template's style bits into the window styles that code asking GetStyle expects.
// Hiding has no part in it; Build does that on the widget.
DWORD WindowStyleOf(const DialogItem& item)
{
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (item.style & DCS_DISABLED) style |= WS_DISABLED;
    if (item.style & DCS_GROUP) style |= WS_GROUP;
    switch (item.kind) {
    case DialogControlKind::Push: style |= (item.style & DCS_DEFAULT) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; break;
    case DialogControlKind::Check: style |= BS_AUTOCHECKBOX; break;
    case DialogControlKind::Radio: style |= BS_AUTORADIOBUTTON; break;
    case DialogControlKind::Group: style |= BS_GROUPBOX; break;
    case DialogControlKind::Owner: style |= BS_OWNERDRAW; break;
    case DialogControlKind::Edit: if (item.style & DCS_READONLY) style |= ES_READONLY; break;
    case DialogControlKind::Combo: style |= (item.style & DCS_DROPDOWN) ? CBS_DROPDOWN : CBS_DROPDOWNLIST; if (item.style & DCS_SORT) style |= CBS_SORT; break;
    case DialogControlKind::List: if (item.style & DCS_SORT) style |= LBS_SORT; if (item.style & DCS_OWNERDRAW) style |= LBS_OWNERDRAWFIXED; break;
    default: break;
    }
    return style;
}

} // namespace

// Builds one dialog's controls from the template rows.
class DialogBuilder {
public:
    // Keeps references to the dialog's own lists and fills them as it goes, so it must not outlive
    // the dialog. One builder makes the whole dialog, button row included, because the radio and
    // edit bookkeeping runs on from item to item.
    DialogBuilder(CDialog& dialog, std::vector<std::unique_ptr<CWnd>>& controls, std::vector<std::vector<UINT>>& groups)
        : m_dialog(dialog), m_controls(controls), m_groups(groups)
    {
    }

    // Works in two passes: the first finds the widest row by adding up spans, the second builds
    // and places the items. With one row of three single items and another holding just a group
    // box, columns is 3 and the box stretches over all three. Group boxes and pages come back here
    // with a grid of their own.
    void BuildRows(const std::vector<DialogRow>& rows, QWidget* parent, QGridLayout* grid)
    {
        int r = 0;
        int columns = 1;
        for (const DialogRow& row : rows) {
            int c = 0;
            for (const DialogItem& item : row.items) c += item.span;
            columns = std::max(columns, c);
        }
        for (const DialogRow& row : rows) {
            int c = 0;
            for (const DialogItem& item : row.items) {
                // Short of memory: what is built so far is enough to take down.
                if (CMemoryReserve::IsActiveShort()) return;
                QWidget* w = Build(item, parent);
                // A group box alone in its row spans the container.
                const int span = (item.kind == DialogControlKind::Group && row.items.size() == 1) ? columns : item.span;
                grid->addWidget(w, r, c, 1, span);
                c += span;
            }
            ++r;
        }
    }

    QWidget* Build(const DialogItem& item, QWidget* parent)
    {
        // The window object is chosen by kind, and the default covers push buttons, check boxes,
        // radios, owner-drawn buttons and groups. It exists before its widget because CreateWidget
        // binds the two.
        std::unique_ptr<CWnd> wnd;
        switch (item.kind) {
        case DialogControlKind::Static: wnd = std::make_unique<CStatic>(); break;
        case DialogControlKind::Edit: wnd = std::make_unique<CEdit>(); break;
        case DialogControlKind::Combo: wnd = std::make_unique<CComboBox>(); break;
        case DialogControlKind::List: wnd = std::make_unique<CListBox>(); break;
        case DialogControlKind::Slider: wnd = std::make_unique<CSliderCtrl>(); break;
        case DialogControlKind::Spin: wnd = std::make_unique<CSpinButtonCtrl>(); break;
        default: wnd = std::make_unique<CButton>(); break;
        }
        QWidget* w = CreateWidget(item, parent, *wnd);
        CWnd* raw = wnd.get();
        // The object itself does not move when the list takes it over or grows, so raw and
        // m_lastEdit stay valid. A group's contents were added during CreateWidget, so they stand
        // before the group in the list.
        m_controls.push_back(std::move(wnd));
        // The id is in place before the text, since a change of an edit's text is reported to the
        // dialog by control id.
        raw->SetDlgCtrlID(item.id);
        raw->ModifyStyle(0, WindowStyleOf(item));
        // A group with rows is left out: a box got its title in CreateWidget, and a paged one
        // shows its pages' titles on the tabs.
        if (item.kind != DialogControlKind::Group || item.rows.empty()) {
            raw->SetWindowText(item.text.c_str());
        }
        w->setEnabled(!(item.style & DCS_DISABLED));
        if (item.style & DCS_HIDDEN) {
            // A hidden control keeps its place, as it does in a dialog template; a hidden group
            // gives its room up, so that no blank band stands where it would be.
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(item.kind != DialogControlKind::Group);
            w->setSizePolicy(policy);
            w->setHidden(true);
        }
        // Radio groups: a radio starts a group after any other control or with "group"; a
        // picture beside a radio stands for it and keeps its group going.
        if (item.kind == DialogControlKind::Radio) {
            // The first radio always opens a group, as m_lastWasRadio starts false, so back()
            // below has something to return. Radios 10 and 11, an edit, then radio 13 give the
            // groups {10, 11} and {13}.
            if (!m_lastWasRadio || (item.style & DCS_GROUP)) m_groups.emplace_back();
            m_groups.back().push_back(item.id);
            m_lastWasRadio = true;
        } else if (item.kind != DialogControlKind::Owner) {
            m_lastWasRadio = false;
        }
        // The buddy is the last edit built before the spin button in template order, even from an
        // earlier row. Without one the spin button stays on its own.
        if (item.kind == DialogControlKind::Spin && (item.style & DCS_AUTOBUDDY) && m_lastEdit) {
            static_cast<CSpinButtonCtrl*>(raw)->SetBuddy(m_lastEdit);
        }
        if (item.kind == DialogControlKind::Edit) m_lastEdit = raw;
        return w;
    }

private:
    // Makes the widget, connects its signals to notifications for the dialog, and binds it to wnd
    // at the end. For a group it also builds everything inside, so the contents are bound before
    // the group is.
    QWidget* CreateWidget(const DialogItem& item, QWidget* parent, CWnd& wnd)
    {
        QWidget* w = nullptr;
        switch (item.kind) {
        case DialogControlKind::Static: {
            auto* label = new QLabel(parent);
            // A long text (a description, a message) wraps within the dialog's width.
            label->setWordWrap((item.style & DCS_MULTILINE) != 0);
            // A wrapping text given a height keeps it whatever it holds, so the buttons below do
            // not move under the pointer as the text changes.
            if ((item.style & DCS_MULTILINE) != 0 && item.height > 0) {
                // Heights in a template count text lines: 3 lines at a spacing of 16 pixels make
                // 48.
                label->setFixedHeight(LineHeight(label) * item.height);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            w = label;
            break;
        }
        case DialogControlKind::Edit:
            if (item.style & DCS_MULTILINE) {
                auto* edit = new QPlainTextEdit(parent);
                edit->setReadOnly((item.style & DCS_READONLY) != 0);
                // With no height given, 4 lines at 16 pixels and the 8 added make 72 pixels.
                edit->setFixedHeight(LineHeight(edit) * (item.height ? item.height : kMultilineHeightLines) + 8);
                QObject::connect(edit, &QPlainTextEdit::textChanged, [edit] { NotifyParent(edit, EN_CHANGE); });
                w = edit;
            } else {
                auto* edit = new QLineEdit(parent);
                edit->setReadOnly((item.style & DCS_READONLY) != 0);
                if (item.style & DCS_PASSWORD) edit->setEchoMode(QLineEdit::Password);
                if (item.style & DCS_NUMBER) {
                    // Typing is held to digits, so "12" goes in while "-5" and "1.5" do not. An
                    // empty field is still possible and is refused later by ParseLong.
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                }
                // textChanged also fires for text set by code, unlike the textEdited used for
                // combo boxes below, which reports the user's typing only.
                QObject::connect(edit, &QLineEdit::textChanged, [edit] { NotifyParent(edit, EN_CHANGE); });
                // Leaving the field is told to the dialog, which may take the value at once.
                QObject::connect(qApp, &QApplication::focusChanged, edit, [edit](QWidget* old, QWidget*) {
                    // Only while the dialog is up: a dialog being taken down hears nothing.
                    if (old == edit && edit->isVisible() && edit->window()->isVisible()) NotifyParent(edit, EN_KILLFOCUS);
                });
                w = edit;
            }
            // The default of 12 characters at an average of 7 pixels gives 94 pixels with the 10
            // added.
            w->setMinimumWidth(CharWidth(w) * (item.width ? item.width : kEditWidthChars) + 10);
            break;
        case DialogControlKind::Push:
        case DialogControlKind::Check:
        case DialogControlKind::Radio:
        case DialogControlKind::Owner: {
            QAbstractButton* button = nullptr;
            if (item.kind == DialogControlKind::Push) {
                auto* push = new QPushButton(parent);
                push->setDefault((item.style & DCS_DEFAULT) != 0);
                // Left on, the toolkit would make whichever push button has the focus the one
                // Return presses, in place of the template's default.
                push->setAutoDefault(false);
                button = push;
            } else if (item.kind == DialogControlKind::Check) {
                button = new QCheckBox(parent);
            } else if (item.kind == DialogControlKind::Radio) {
                auto* radio = new QRadioButton(parent);
                // The toolkit would treat all radios with the same parent as one group, while a
                // template can put several groups into one container. CheckInGroup clears the
                // others instead.
                radio->setAutoExclusive(false);
                radio->installEventFilter(new CRadioGroupKeys(m_dialog, item.id, radio));
                button = radio;
            }
            // Empty for the owner-drawn kind alone, which gets its own widget in the other branch.
            if (button) {
                w = button;
                const bool radio = item.kind == DialogControlKind::Radio;
                const UINT id = item.id;
                CDialog* dialog = &m_dialog;
                QObject::connect(button, &QAbstractButton::clicked, [dialog, button, radio, id] {
                    // The controls' objects go with their dialog's; a button left without one
                    // belongs to a dialog object that is gone, though its window is not yet.
                    if (WndOf(button) == nullptr) return;
                    // The group is settled before the dialog is told, so a handler that reads the
                    // radios finds the new choice.
                    if (radio) CheckInGroup(*dialog, button, id);
                    NotifyParent(button, BN_CLICKED);
                });
            } else {
                auto* owner = new OwnerDrawButton(parent);
                owner->setMinimumSize(CharWidth(owner) * (item.width ? item.width : kOwnerWidthChars),
                                      LineHeight(owner) * (item.height ? item.height : kOwnerHeightLines));
                w = owner;
            }
            // A width of 0 leaves these buttons at the size their text asks for. Owner-drawn ones
            // have already applied theirs.
            if (item.width && item.kind != DialogControlKind::Owner) w->setMinimumWidth(CharWidth(w) * item.width);
            break;
        }
        case DialogControlKind::Group: {
            if (item.style & DCS_PAGES) {
                w = BuildPages(item, parent);
                wnd.Private()->transparentParent = true;
                break;
            }
            auto* box = new QGroupBox(parent);
            box->setTitle(QString::fromUtf8(item.text.c_str()));
            auto* grid = new QGridLayout(box);
            w = box;
            wnd.Private()->transparentParent = true;
            // The rows go into the box's own grid, but their window objects land in the same flat
            // list as the rest, so they are found by id whatever box they sit in.
            BuildRows(item.rows, box, grid);
            break;
        }
        case DialogControlKind::Combo: {
            auto* combo = (item.style & DCS_OWNERDRAW) ? new OwnerDrawCombo(parent) : new QComboBox(parent);
            combo->setEditable((item.style & DCS_DROPDOWN) != 0);
            combo->setProperty("ostrelaSorted", (item.style & DCS_SORT) != 0);
            combo->setMaxVisibleItems(17);
            combo->setMinimumWidth(CharWidth(combo) * (item.width ? item.width : kComboWidthChars) + 24);
            // activated reports a choice made by the user, the current entry chosen again
            // included, and stays silent when code changes the selection.
            QObject::connect(combo, &QComboBox::activated, [combo] { NotifyParent(combo, CBN_SELCHANGE); });
            // There is an edit part only after setEditable(true), so this test has to follow that
            // call.
            if (combo->lineEdit()) {
                TakeTypedTextAsTyped(combo);
                QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [combo] { NotifyParent(combo, CBN_EDITCHANGE); });
            }
            w = combo;
            break;
        }
        case DialogControlKind::List: {
            auto* list = new QListWidget(parent);
            list->setProperty("ostrelaSorted", (item.style & DCS_SORT) != 0);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            if (item.style & DCS_OWNERDRAW) list->setItemDelegate(new OwnerDrawDelegate(list));
            list->setMinimumWidth(CharWidth(list) * (item.width ? item.width : kListWidthChars));
            list->setFixedHeight(LineHeight(list) * (item.height ? item.height : kListHeightLines) + 6);
            // Unlike the combo box's signal, this one also fires when code changes the selection.
            QObject::connect(list, &QListWidget::itemSelectionChanged, [list] { NotifyParent(list, LBN_SELCHANGE); });
            QObject::connect(list, &QListWidget::itemDoubleClicked, [list] { NotifyParent(list, LBN_DBLCLK); });
            w = list;
            break;
        }
        case DialogControlKind::Slider: {
            auto* slider = new QSlider((item.style & DCS_VERTICAL) ? Qt::Vertical : Qt::Horizontal, parent);
            slider->setMinimumWidth(CharWidth(slider) * (item.width ? item.width : kSliderWidthChars));
            // Sent for any change of value, whether by dragging or by code.
            QObject::connect(slider, &QSlider::valueChanged, [slider] { NotifyParent(slider, NM_SLIDER_CHANGED); });
            w = slider;
            break;
        }
        case DialogControlKind::Spin:
            w = new SpinWidget(parent);
            break;
        }
        if (item.kind == DialogControlKind::Edit || item.kind == DialogControlKind::Combo ||
            item.kind == DialogControlKind::List || item.kind == DialogControlKind::Slider) {
            // Done after the switch, when the inner windows of a control exist, such as the edit
            // part of a combo box.
            ForwardControlInput(w);
        }
        // The window object owns the widget from here on, so emptying m_controls deletes the
        // widgets too. That is why the controls must go before the dialog window that contains
        // them.
        Bind(&wnd, w, true);
        return w;
    }

    // Each group the item holds becomes a page under a tab named by the group's text; its rows
    // are laid out as a group's are. Anything else the item holds has no page and is left out.
    QWidget* BuildPages(const DialogItem& item, QWidget* parent)
    {
        // A page's group gets no window object of its own and its id is not registered; the
        // controls in its rows are, like any others.
        auto* tabs = new QTabWidget(parent);
        for (const DialogRow& row : item.rows) {
            for (const DialogItem& page : row.items) {
                if (page.kind != DialogControlKind::Group) continue;
                auto* content = new QWidget(tabs);
                auto* grid = new QGridLayout(content);
                BuildRows(page.rows, content, grid);
                // A page shorter than the tallest keeps its rows at the top.
                grid->setRowStretch(grid->rowCount(), 1);
                tabs->addTab(content, QString::fromUtf8(page.text.c_str()));
            }
        }
        return tabs;
    }

    // An automatic radio button: clicking checks it and clears the rest of its group.
    static void CheckInGroup(CDialog& dialog, QAbstractButton* clicked, UINT id)
    {
        // With the toolkit's exclusivity off, a click on a radio already checked unchecks it.
        // Setting it again keeps one radio of the group on.
        clicked->setChecked(true);
        for (UINT other : dialog.RadioGroupOf(id)) {
            if (other == id) continue;
            if (auto* b = dynamic_cast<CButton*>(dialog.GetDlgItem(other))) b->SetCheck(BST_UNCHECKED);
        }
    }

    CDialog& m_dialog;
    std::vector<std::unique_ptr<CWnd>>& m_controls;
    std::vector<std::vector<UINT>>& m_groups;
    // These two carry over from one Build call to the next, through rows, boxes, pages and the
    // button row. m_lastEdit does not own the edit; the dialog's control list does.
    bool m_lastWasRadio = false;
    CWnd* m_lastEdit = nullptr;
};

// ---------------------------------------------------------------------------

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_nIDTemplate(templateId) {}

CDialog::~CDialog()
{
    // The controls' objects go before the dialog's window, which holds their windows.
    m_controls.clear();
}

// The styles are not looked at, as each dialog gets the same kind of window. The dialog object
// owns it.
BOOL CDialog::CreateNativeWindow(DWORD, DWORD, CWnd* parent)
{
    auto* w = new DialogWidget(WidgetOf(parent));
    w->setMouseTracking(true);   // the dialog's help prompt follows the pointer
    Bind(this, w, true);
    return TRUE;
}

// Makes a dialog from template text instead of a resource. The text is parsed here to check it and
// to learn its id, then kept and parsed again when the window is built. A text that fails to parse
// changes nothing, and a null parent leaves the one given before.
BOOL CDialog::InitModalIndirect(std::string_view templateText, CWnd* parent)
{
    DialogTemplate t;
    if (!ParseDialogTemplate(templateText, t)) return FALSE;
    m_indirectText = std::string(templateText);
    m_nIDTemplate = t.id;
    if (parent) m_pParentWnd = parent;
    return TRUE;
}

BOOL CDialog::BuildFromTemplate(UINT templateId, CWnd* parent)
{
    DialogTemplate t;
    // Text given to InitModalIndirect takes precedence over the id. Parsing comes before any
    // window is made, so a bad template leaves nothing to take down.
    if (!m_indirectText.empty()) {
        if (!ParseDialogTemplate(m_indirectText, t)) return FALSE;
    } else if (!LoadDialogTemplate(templateId, t)) {
        return FALSE;
    }
    // A dialog whose window already exists is not built a second time; the call fails and the
    // existing window and its template id stay as they are.
    if (IsWindow()) return FALSE;
    m_nIDTemplate = templateId;
    if (!CWnd::CreateEx(0, "DIALOG", t.caption.c_str(), WS_POPUP | WS_CAPTION, RECT{}, parent, 0)) return FALSE;
    QWidget* w = WidgetOf(this);
    auto* outer = new QVBoxLayout(w);
    // The window follows the size its contents need and the user cannot resize it. Showing or
    // hiding controls therefore changes its size, which is what CKeepInsideWorkArea looks out for.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout();
    outer->addLayout(grid);
    DialogBuilder builder(*this, m_controls, m_radioGroups);
    builder.BuildRows(t.rows, w, grid);
    if (!t.buttons.empty()) {
        auto* row = new QHBoxLayout();
        // The stretch takes the spare width on the left, which pushes the buttons to the right
        // edge.
        row->addStretch(1);
        for (const DialogItem& item : t.buttons) {
            // A shortage does not make the build fail: TRUE is still returned, and ModalRun and
            // Create test for it before they start the dialog.
            if (CMemoryReserve::IsActiveShort()) break;
            row->addWidget(builder.Build(item, w));
        }
        outer->addLayout(row);
    }
    // The dialog has its size before OnInitDialog, which may place it by that size.
    outer->activate();
    w->adjustSize();
    return TRUE;
}

int CDialog::DoModal()
{
    // Built, answered and taken down inside a reserve: a shortage on the way is told once the
    // widgets are gone, never by unwinding through them.
    CMemoryReserve reserve;
    int result = kDialogCreateFailed;
    try {
        result = ModalRun();
    } catch (...) {
        // An exception skips the clean-up at the end of ModalRun, so it is done here. A leftover
        // m_inExec would make a later EndDialog call done on a dialog that is not running.
        m_modal = false;
        m_inExec = false;
        DestroyTemplateWindow();
        throw;
    }
    reserve.ThrowIfShort();
    return result;
}

// One modal run: build, initialise, get an answer, take down. The answer comes from the hook if
// one is active, otherwise from the user in exec. A template that cannot be built gives
// kDialogCreateFailed, which is not an answer.
int CDialog::ModalRun()
{
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (!BuildFromTemplate(m_nIDTemplate, parent)) return kDialogCreateFailed;
    // Set before OnInitDialog, which may call EndDialog. In that case m_ended is true, the dialog
    // is never shown and its result is returned as it stands.
    m_modal = true;
    m_ended = false;
    m_result = IDCANCEL;
    // A dialog built short of memory is taken down unshown; DoModal then tells the shortage.
    if (!CMemoryReserve::IsActiveShort()) {
        if (!OnInitDialog()) {
            // The dialog set the focus itself.
        }
        GreyHelpWithoutText();
    }
    if (!m_ended && !CMemoryReserve::IsActiveShort()) {
        if (CModalDialogHook::Active()) {
            const int answer = CModalDialogHook::Answer(*this);
            // The hook may have ended the dialog itself, by calling OnOK for example; its return
            // value then no longer counts. Otherwise IDOK goes through OnOK and is validated as a
            // click would be, while a value other than IDOK or IDCANCEL ends the dialog directly.
            if (!m_ended) {
                if (answer == IDOK) OnOK();
                else if (answer == IDCANCEL) OnCancel();
                else EndDialog(answer);
            }
            // A validation that refused the hook's OK leaves the dialog open: it is cancelled.
            if (!m_ended) EndDialog(IDCANCEL);
        } else {
            auto* qdialog = static_cast<QDialog*>(WidgetOf(this));
            // Controls that OnInitDialog hid or showed change the size: the dialog is placed by
            // the size it will show with, not the one it was built with.
            QPoint centre = qdialog->geometry().center();
            // A dialog that OnInitDialog did not place opens over the middle of its owner.
            if (!qdialog->testAttribute(Qt::WA_Moved)) {
                const QWidget* owner = parent ? WidgetOf(parent) : nullptr;
                if (owner && owner->window()->isVisible())
                    centre = owner->window()->frameGeometry().center();
                else if (const QScreen* screen = qdialog->screen())
                    centre = screen->availableGeometry().center();
            }
            // Layout first, then size, then centring, since the centre is only right for the final
            // size. A dialog of 400 by 300 over an owner centred at (800, 500) starts near (600,
            // 350), before InsideArea corrects it.
            if (QLayout* layout = qdialog->layout()) layout->activate();
            qdialog->adjustSize();
            QRect placed = qdialog->geometry();
            placed.moveCenter(centre);
            if (const QScreen* screen = qdialog->screen()) placed = InsideArea(placed, screen->availableGeometry());
            qdialog->move(placed.topLeft());
            CKeepInsideWorkArea keepInside;
            qdialog->installEventFilter(&keepInside);
            const ui_detail::CModalKeyboardReturn keys;
            // Tells EndDialog that there is a loop to leave. It is true just around exec.
            m_inExec = true;
            // The box takes the keyboard even when the window that had it has just gone (a tool
            // dialog closed to make way for it): Escape and Return work before any click.
            QTimer::singleShot(0, qdialog, [qdialog] { qdialog->activateWindow(); });
            qdialog->exec();
            m_inExec = false;
            qdialog->removeEventFilter(&keepInside);
            // exec can also return without EndDialog, when the window is hidden from elsewhere;
            // that counts as Cancel.
            if (!m_ended) m_result = IDCANCEL;
        }
    }
    const int result = m_result;
    m_modal = false;
    DestroyTemplateWindow();
    return result;
}

// Takes the window down but leaves the dialog object, its variables and m_result usable, so the
// same object can be run again. It does no harm when no window was built.
void CDialog::DestroyTemplateWindow()
{
    // Controls first, while the window that contains their widgets still exists. The radio groups
    // are emptied too, because the builder appends to them and a second run would otherwise find
    // the old ones as well.
    m_controls.clear();
    m_radioGroups.clear();
    if (QWidget* w = WidgetOf(this)) {
        // Both sides of the link are cut before the delete, so events raised while the widget goes
        // down find no dialog and the dialog does not hold on to a deleted window.
        Private()->widget = nullptr;
        w->setProperty("ostrelaWnd", QVariant());
        delete w;
    }
}

// The modeless counterpart of DoModal: it returns with the dialog on the screen, so the object has
// to live on as long as the window does. FALSE means that the template could not be built or that
// a window was already up.
BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (parent) m_pParentWnd = parent;
    CMemoryReserve reserve;
    try {
        if (!BuildFromTemplate(templateId, m_pParentWnd ? m_pParentWnd : AfxGetMainWnd())) return FALSE;
        m_modal = false;
        m_ended = false;
        if (!reserve.IsShort()) {
            OnInitDialog();
            GreyHelpWithoutText();
            ShowWindow(SW_SHOW);
        }
        // After a shortage this throws into the handler below, which removes the unshown window
        // before the caller hears of it.
        reserve.ThrowIfShort();
    } catch (...) {
        DestroyTemplateWindow();
        throw;
    }
    return TRUE;
}

// Result and flag are recorded first, so the call also works where no loop is running. During exec
// it leaves the loop; in a modal dialog still in OnInitDialog or answered by a hook, the flag
// alone is enough; a modeless dialog is hidden, not destroyed, and its controls can still be read.
void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    auto* qdialog = dynamic_cast<QDialog*>(WidgetOf(this));
    if (qdialog == nullptr) return;
    if (m_inExec) qdialog->done(result);
    else if (!m_modal) qdialog->hide();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The dialog stays open on a failed check; Fail has already put the focus on the field at
    // fault.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Sent as a command rather than calling OnCancel, so a handler the program has for IDCANCEL gets
// to run for the close box too.
void CDialog::OnClose() { SendMessage(WM_COMMAND, IDCANCEL, 0); }

// FALSE moves the variables into the controls, TRUE reads them back and checks them. The exchange
// stops at the first failure, so variables handled before it already have their new values when
// this returns FALSE. Exceptions of other kinds pass through to the caller.
BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    // The program's own handlers come first, so they can replace the built-in OK, Cancel and help.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // A bare id sent as wParam, as reject and OnClose do, has a zero high word, which reads as a
    // click.
    if (code == BN_CLICKED) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        if (IsHelpButton(id)) {
            OnHelp();
            return TRUE;
        }
    }
    return FALSE;
}

CString CDialog::HelpText() const
{
    // A prompt string holds the status-bar text, then after a line break the tool tip.
    CString text;
    if (m_nIDHelp == 0 || !LoadResourceString(m_nIDHelp, text))
        return CString();
    const int cut = text.Find('\n');
    return cut >= 0 ? text.Left(cut) : text;
}

void CDialog::OnHelp()
{
    // No text means no box: the button does nothing then, and GreyHelpWithoutText normally shows
    // it greyed.
    const CString text = HelpText();
    if (text.IsEmpty())
        return;
    CString caption;
    GetWindowText(caption);
    MessageRequest request;
    request.text = text;
    request.caption = caption.IsEmpty() ? MessageCaption() : caption;
    request.type = MB_OK | MB_ICONINFORMATION;
    request.helpContext = m_nIDHelp;
    ShowMessage(request);
}

// Run after OnInitDialog, so a help id set there is taken into account. A button with a command
// handler of its own stays enabled, as it does something without the prompt text.
void CDialog::GreyHelpWithoutText()
{
    if (!HelpText().IsEmpty())
        return;
    for (UINT id : {static_cast<UINT>(ID_HELP), static_cast<UINT>(kHelpButtonId)})
        if (CWnd* button = GetDlgItem(id); button && !HasCommandHandler(id))
            button->EnableWindow(FALSE);
}

void CDialog::CheckDlgButton(UINT id, UINT check)
{
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(static_cast<int>(check));
}

UINT CDialog::IsDlgButtonChecked(UINT id) const
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
    // A missing control, or one that is not a button, reads as unchecked.
    return b ? static_cast<UINT>(b->GetCheck()) : 0;
}

void CDialog::CheckRadioButton(UINT first, UINT last, UINT check)
{
    // Goes by the range of ids and not by the template's radio groups; ids in it without a button
    // are skipped. With last at the greatest UINT and first above 0, ++id wraps to 0 and the
    // second test ends the loop.
    for (UINT id = first; id <= last && id >= first; ++id) {
        if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(id == check ? BST_CHECKED : BST_UNCHECKED);
    }
}

UINT CDialog::GetCheckedRadioButton(UINT first, UINT last) const
{
    for (UINT id = first; id <= last && id >= first; ++id) {
        if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id)); b && b->GetCheck() == BST_CHECKED) return id;
    }
    // 0 stands for none checked, so the range should not contain a button with id 0.
    return 0;
}

UINT CDialog::GetDlgItemInt(UINT id, BOOL* translated, BOOL isSigned) const
{
    const CString text = GetDlgItemText(id);
    char* end = nullptr;
    errno = 0;
    const long value = StrToLong(text.c_str(), &end);
    // Fails on text without a number, on one out of range, and on a negative one when unsigned is
    // asked for. Text after the number is accepted: "12 mm" gives 12, which ParseLong below would
    // refuse. As a failure also returns 0, translated is what tells it from a typed 0.
    const bool ok = end != text.c_str() && errno == 0 && (isSigned || value >= 0);
    if (translated) *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

void CDialog::SetDlgItemInt(UINT id, UINT value, BOOL isSigned)
{
    CString text;
    // The same bits read two ways: 4294967295 is written as "-1" when signed and in full
    // otherwise.
    if (isSigned) text.Format("%d", static_cast<int>(value));
    else text.Format("%u", value);
    SetDlgItemText(id, text.c_str());
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control == nullptr) return;
    // A control on a page not shown brings its page forward first, so that it can take the focus.
    if (QWidget* w = WidgetOf(control)) {
        // Climbs from the control to the window. Where the parent is a tab widget's stack, p is
        // the page itself; the climb goes on after that, so tabs within tabs are all brought
        // forward.
        for (QWidget* p = w; p != nullptr && p->parentWidget() != nullptr; p = p->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (stack == nullptr) continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(p);
        }
    }
    control->SetFocus();
    // The text is selected so that typing replaces it, which suits a field that has just been
    // refused.
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control))) edit->selectAll();
}

void CDialog::NextDlgCtrl() const
{
    if (QWidget* f = QApplication::focusWidget()) f->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::SetDefID(UINT id)
{
    for (const auto& c : m_controls) {
        // Sets or clears each push button in turn, so the previous default is dropped. An id that
        // matches none leaves the dialog without a default button.
        if (auto* push = qobject_cast<QPushButton*>(WidgetOf(c.get()))) push->setDefault(c->GetDlgCtrlID() == id);
    }
}

// The result is a copy in template order, which DDX_Radio counts by. An id that is in no group
// gives an empty list.
std::vector<UINT> CDialog::RadioGroupOf(UINT id) const
{
    for (const auto& group : m_radioGroups) {
        if (std::find(group.begin(), group.end(), id) != group.end()) return group;
    }
    return {};
}

std::vector<CWnd*> CDialog::Controls() const
{
    std::vector<CWnd*> out;
    for (const auto& c : m_controls) {
        QWidget* w = WidgetOf(c.get());
        // A control taken over by SubclassDlgItem is listed as the object that receives its
        // messages now, in place of the one the builder made.
        CWnd* current = w ? WndOf(w) : nullptr;
        out.push_back(current ? current : c.get());
    }
    return out;
}

// ---------------------------------------------------------------------------
// Data exchange

CWnd* CDataExchange::PrepareCtrl(UINT id)
{
    // Kept for Fail, which moves the focus there, and for DDV_MaxChars, which limits that control.
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd->GetDlgItem(id);
}

// Never returns. The user should have been told the reason beforehand, as this shows nothing. The
// focus moves only when saving, since filling the controls is not the user's mistake.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) m_pDlgWnd->GotoDlgCtrl(control);
    }
    throw CUserException();
}

namespace {

// A framework prompt with its placeholders filled in; the id stays with the message.
void ShowPrompt(UINT id, const CString& text)
{
    MessageRequest request;
    request.stringId = id;
    request.text = text;
    request.caption = MessageCaption();
    request.type = MB_OK | MB_ICONEXCLAMATION;
    request.helpContext = id;
    ShowMessage(request);
}

void ReportAndFail(CDataExchange* pDX, UINT prompt)
{
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    // Does not return, so the callers below go on to store a value only when it passed.
    pDX->Fail();
}

// Accepts a text only if all of it is one number, apart from spaces around it: " 42 " gives 42,
// while "42x" and an empty text fail. On failure value is left as it was.
bool ParseLong(const CString& text, long& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    // A successful conversion does not reset errno, so an old error would otherwise be taken for
    // this one's.
    errno = 0;
    const long v = StrToLong(t.c_str(), &end);
    if (errno != 0 || end == t.c_str() || *end != '\0') return false;
    value = v;
    return true;
}

} // namespace

void DDX_Text(CDataExchange* pDX, UINT id, CString& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    // An id that the dialog does not have is passed over, and the variable keeps its value. The
    // other exchange functions that look up a control do likewise.
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) value = control->GetWindowText();
    else control->SetWindowText(value.c_str());
}

void DDX_Text(CDataExchange* pDX, UINT id, long& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        if (!ParseLong(control->GetWindowText(), value)) ReportAndFail(pDX, AFX_IDP_PARSE_INT);
    } else {
        CString text;
        text.Format("%ld", value);
        control->SetWindowText(text.c_str());
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, int& value)
{
    // Parsing and messages are shared with the long version. Starting from the current value keeps
    // it unchanged when the control is missing.
    long v = value;
    DDX_Text(pDX, id, v);
    if (pDX->m_bSaveAndValidate) {
        // Where long has 64 bits, 3000000000 parses but does not fit an int, so it is refused here
        // before the cast could change it.
        if (v < INT32_MIN || v > INT32_MAX) ReportAndFail(pDX, AFX_IDP_PARSE_INT);
        value = static_cast<int>(v);
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, UINT& value)
{
    long v = static_cast<long>(value);
    DDX_Text(pDX, id, v);
    if (pDX->m_bSaveAndValidate) {
        // Accepts 0 to 4294967295 and refuses -1 and 4294967296. The comparison relies on a long
        // wider than 32 bits, since UINT32_MAX does not fit a narrower one.
        if (v < 0 || v > static_cast<long>(UINT32_MAX)) ReportAndFail(pDX, AFX_IDP_PARSE_INT);
        value = static_cast<UINT>(v);
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, double& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        CString t = control->GetWindowText();
        t.Trim();
        char* end = nullptr;
        const double v = StrToDouble(t.c_str(), &end);
        // The finite test also turns away "inf", "nan" and numbers too large for a double, such as
        // 1e999.
        if (t.IsEmpty() || end == t.c_str() || *end != '\0' || !std::isfinite(v)) ReportAndFail(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        CString text;
        // 15 digits show 0.1 as "0.1"; 17 would show 0.10000000000000001.
        text.Format("%.*g", kDoubleDigits, value);
        control->SetWindowText(text.c_str());
    }
}

void DDX_Check(CDataExchange* pDX, UINT id, int& value)
{
    auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(id));
    if (button == nullptr) return;
    if (pDX->m_bSaveAndValidate) value = button->GetCheck();
    else button->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, UINT id, int& value)
{
    // Called for what it records; the buttons themselves are looked up one by one below.
    pDX->PrepareCtrl(id);
    const std::vector<UINT> group = pDX->m_pDlgWnd->RadioGroupOf(id);
    // The id must be the first radio of its group; with any other nothing is exchanged. For the
    // group {10, 11, 12}, a checked 11 saves as 1, and loading 1 checks 11 and clears 10 and 12.
    if (group.empty() || group.front() != id) return;
    // Stays -1 when no radio is checked, and loading -1 in turn clears the whole group.
    if (pDX->m_bSaveAndValidate) value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        auto* b = dynamic_cast<CButton*>(pDX->m_pDlgWnd->GetDlgItem(group[i]));
        if (b == nullptr) continue;
        if (pDX->m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED) value = static_cast<int>(i);
        } else {
            b->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBString(CDataExchange* pDX, UINT id, CString& value)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (combo == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        // An editable combo box gives its text, which need not be one of its entries. A drop list
        // gives the selected entry, or an empty text when there is none.
        if (combo->IsEditable()) value = combo->GetWindowText();
        else {
            const int sel = combo->GetCurSel();
            if (sel == CB_ERR) value.Empty();
            else combo->GetLBText(sel, value);
        }
        return;
    }
    // Text that matches no entry is put into the edit part; a drop list has nowhere to show it and
    // nothing more is done.
    if (combo->SelectString(-1, value.c_str()) == CB_ERR && combo->IsEditable()) combo->SetWindowText(value.c_str());
}

void DDX_CBStringExact(CDataExchange* pDX, UINT id, CString& value)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (combo == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        // Saving is the same as for DDX_CBString; the two differ in how an entry is looked up when
        // the control is filled.
        DDX_CBString(pDX, id, value);
        return;
    }
    const int index = combo->FindStringExact(-1, value.c_str());
    if (index != CB_ERR) combo->SetCurSel(index);
    else if (combo->IsEditable()) combo->SetWindowText(value.c_str());
}

void DDX_CBIndex(CDataExchange* pDX, UINT id, int& index)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (combo == nullptr) return;
    // With nothing selected the saved index is CB_ERR, so code that uses it to reach into a table
    // must test for that first.
    if (pDX->m_bSaveAndValidate) index = combo->GetCurSel();
    else combo->SetCurSel(index);
}

void DDX_LBIndex(CDataExchange* pDX, UINT id, int& index)
{
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (list == nullptr) return;
    if (pDX->m_bSaveAndValidate) index = list->GetCurSel();
    else list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, UINT id, CString& value)
{
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (list == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = list->GetCurSel();
        if (sel == LB_ERR) value.Empty();
        else list->GetText(sel, value);
    } else if (list->SelectString(-1, value.c_str()) == LB_ERR) {
        // A text not in the list clears the selection, so an earlier choice does not pass for the
        // variable's value.
        list->SetCurSel(-1);
    }
}

void DDX_Slider(CDataExchange* pDX, UINT id, int& value)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(pDX->PrepareCtrl(id));
    if (slider == nullptr) return;
    if (pDX->m_bSaveAndValidate) value = slider->GetPos();
    else slider->SetPos(value);
}

void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control)
{
    // Attaches just once, normally in the first exchange from OnInitDialog; later exchanges find
    // the window in place and skip it. Exchanges that come after it in DoDataExchange already
    // reach the attached object.
    if (!control.IsWindow()) control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    // Both limits are allowed values, and the check applies only when saving. The variable has
    // already been written by then, so after a failure it holds the refused value.
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    CString lo, hi;
    lo.Format("%d", minimum);
    hi.Format("%d", maximum);
    ShowPrompt(AFX_IDP_PARSE_INT_RANGE, FormatPlaceholders(LoadStringOrMissing(AFX_IDP_PARSE_INT_RANGE), {lo, hi}));
    pDX->Fail();
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    CString lo, hi;
    lo.Format("%u", minimum);
    hi.Format("%u", maximum);
    ShowPrompt(AFX_IDP_PARSE_INT_RANGE, FormatPlaceholders(LoadStringOrMissing(AFX_IDP_PARSE_INT_RANGE), {lo, hi}));
    pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum)
{
    // A value that is not a number fails both comparisons and is refused as out of range.
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    CString lo, hi;
    lo.Format("%.*g", kDoubleDigits, minimum);
    hi.Format("%.*g", kDoubleDigits, maximum);
    ShowPrompt(AFX_IDP_PARSE_REAL_RANGE, FormatPlaceholders(LoadStringOrMissing(AFX_IDP_PARSE_REAL_RANGE), {lo, hi}));
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars)
{
    // The edit refuses longer input once limited, so the saved text always fits.
    if (pDX->m_bSaveAndValidate) return;
    // Acts on the control of the exchange just before it, so it must follow that field's DDX_Text.
    // The limit is set while the controls are being filled.
    if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))) edit->LimitText(maxChars);
}

// ---------------------------------------------------------------------------

CModalDialogHook::CModalDialogHook(ModalDialogHook hook) : m_hook(std::move(hook)), m_previous(g_modalHook)
{
    // From here on modal dialogs are answered by this hook instead of being shown. An outer hook
    // is set aside until this one is destroyed, so hooks must end in the reverse order of their
    // making.
    g_modalHook = this;
}

CModalDialogHook::~CModalDialogHook() { g_modalHook = m_previous; }

bool CModalDialogHook::Active() { return g_modalHook != nullptr; }

int CModalDialogHook::Answer(CDialog& dialog)
{
    CModalDialogHook* hook = g_modalHook;
    if (hook == nullptr) return IDCANCEL;
    // Counted before the callback runs, so dialogs opened from within it are counted after the one
    // that opened them. A hook made without a function still counts, and answers Cancel.
    ++hook->m_calls;
    // Dialogs the answered dialog opens in turn come to the same hook.
    return hook->m_hook ? hook->m_hook(dialog) : IDCANCEL;
}
