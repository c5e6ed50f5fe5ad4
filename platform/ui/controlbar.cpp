/*
 * Implements the bars a frame keeps along its edges, and a tool bar built on QToolBar. The tool
 * bar's state is one list of command ids, with 0 for a separator; Rebuild turns it into the bar's
 * actions in the same order, so an index into the list is also an index into the actions. A
 * triggered action goes to the bar's owner as WM_COMMAND, and OnUpdateCmdUI brings enabled and
 * checked states back from the frame. The window has to be created before buttons are loaded,
 * since Rebuild does nothing without a QToolBar.
 */
#include "platform/ui/controlbar.h"

#include <QAction>
#include <algorithm>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/base/resourcedata.h"
#include "platform/base/stringtable.h"
#include "platform/ui/cwnd_p.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/frame.h"
#include "platform/ui/iconresource.h"
#include "platform/ui/paintseam.h"
#include "platform/ui/resourcetext.h"

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
// Upper bound on a bar's entries, separators included, for both parsed resources and lists passed
// to SetButtons.
constexpr int kMaxToolBarButtons = 256;
constexpr int kToolBarHeight = 28;
constexpr int kToolBarIconSize = 20;

// A button's picture, put on the button the first time the bar paints it.
class ResourceIconEngine : public QIconEngine {
public:
    explicit ResourceIconEngine(UINT id) : m_id(id) {}
    // A copy made after the first drawing shares the finished icon; one made earlier draws its own
    // when first needed.
    QIconEngine* clone() const override { return new ResourceIconEngine(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Rendered().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Rendered().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Rendered().actualSize(size, mode, state);
    }

private:
    // The plain icon made from the picture does what it always did for the disabled and
    // selected looks; only the moment of drawing moves.
    const QIcon& Rendered()
    {
        // The flag is set before the attempt, so a picture that fails to load is tried once and
        // the icon then stays empty, instead of the load being repeated at each paint.
        if (!m_rendered) {
            m_rendered = true;
            QImage picture;
            if (IconImage(m_id, kToolBarIconSize, kToolBarIconSize, picture)) m_icon = QIcon(QPixmap::fromImage(picture));
        }
        return m_icon;
    }

    UINT m_id;
    bool m_rendered = false;
    QIcon m_icon;
};
}

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // Covers a bar deleted without DestroyWindow, which would otherwise leave the frame holding a
    // pointer to a dead object.
    if (m_frame) m_frame->RemoveControlBar(this);
}

BOOL CControlBar::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                           const RECT& rect, CWnd* parent, UINT id)
{
    // The bar-alignment bits are the bar's own; the window keeps the window bits.
    m_dwStyle |= style & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    const DWORD windowStyle = style & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The frame is told of the bar only once the window exists. With a parent that is not a
    // CFrameWnd, m_frame stays null and no frame is told.
    if (!CWnd::CreateEx(exStyle, className, windowName, windowStyle, rect, parent, id)) return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        m_frame = frame;
        frame->AddControlBar(this);
    }
    return TRUE;
}

BOOL CControlBar::DestroyWindow()
{
    if (m_frame) {
        m_frame->RemoveControlBar(this);
        // Cleared so that the destructor does not remove the bar a second time.
        m_frame = nullptr;
    }
    return CWnd::DestroyWindow();
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    RECT r{};
    GetClientRect(&r);
    return CSize(r.right, r.bottom);
}

// Shrinks the caller's rectangle in place. With the default borders and CBRS_BORDER_TOP, (0, 0,
// 400, 30) becomes left 6, top 3, right 400, bottom 29. The horizontal argument has no effect
// here.
void CControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const
{
    rect.left += m_cxLeftBorder;
    rect.right -= m_cxRightBorder;
    rect.top += m_cyTopBorder;
    rect.bottom -= m_cyBottomBorder;
    // A drawn border edge takes two pixels.
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 2;
}

void CControlBar::OnPaint()
{
    CWndPrivate* d = Private();
    // The background goes down first, since DoPaint draws over it.
    if (d->painter) d->painter->fillRect(d->paintRect, WidgetOf(this)->palette().window());
    RunWithPaintDC(*this, [this](CDC* dc) { DoPaint(dc); });
}

// ---------------------------------------------------------------------------

CToolBar::CToolBar() { m_cyTopBorder = m_cyBottomBorder = 2; }
CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateNativeWindow(DWORD, DWORD, CWnd* parent)
{
    auto* bar = new QToolBar(WidgetOf(parent));
    bar->setMovable(false);
    // Bars start with text buttons; Rebuild switches the whole bar to icons as soon as one button
    // has a picture.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bind(this, bar, true);
    return TRUE;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, nullptr, nullptr, style | WS_CHILD, RECT{}, parent, id);
}

// Expects a lone "toolbar" line, then "separator" or "button <id>" lines up to "end"; lines after
// "end" are not looked at. For example toolbar, button 100, separator, button 101, end gives {100,
// 0, 101}. Ids start at 1, which keeps 0 free to mean a separator. Text that runs out before "end"
// is refused.
BOOL ParseToolBarResource(std::string_view text, std::vector<UINT>& buttons)
{
    using namespace resource_text;
    std::vector<Line> lines;
    std::string error;
    buttons.clear();
    if (!Tokenize(text, lines, error)) return FALSE;
    bool inside = false;
    for (const Line& line : lines) {
        const std::string& word = line.tokens[0].text;
        if (!inside) {
            if (word != "toolbar" || line.tokens.size() != 1) return FALSE;
            inside = true;
            continue;
        }
        if (word == "end") return TRUE;
        if (static_cast<int>(buttons.size()) >= kMaxToolBarButtons) return FALSE;
        long id = 0;
        if (word == "separator" && line.tokens.size() == 1) buttons.push_back(0);
        else if (word == "button" && line.tokens.size() == 2 && ParseInt(line.tokens[1].text, 1, 0xFFFF, id)) buttons.push_back(static_cast<UINT>(id));
        else {
            buttons.clear();
            return FALSE;
        }
    }
    buttons.clear();
    return FALSE;
}

BOOL ReadToolBarResource(UINT resourceId, std::vector<UINT>& buttons)
{
    const std::string_view data = FindResourceData("menus/toolbar" + std::to_string(resourceId) + ".txt");
    return !data.empty() && ParseToolBarResource(data, buttons);
}

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    // Read into a local list, so a missing or malformed resource leaves the present buttons as
    // they were.
    std::vector<UINT> buttons;
    if (!ReadToolBarResource(resourceId, buttons)) return FALSE;
    m_buttons = std::move(buttons);
    Rebuild();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // A null list is accepted with a count of 0, which empties the bar.
    if (count < 0 || count > kMaxToolBarButtons || (count > 0 && ids == nullptr)) return FALSE;
    // The same buttons again (the first drawing's opening loads the bar the frame has just
    // loaded): the bar keeps its buttons, each back in the state a new one starts in, instead of
    // making every button and its tool button anew.
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    // The action count is compared too, because m_buttons may have been filled before the window
    // existed, and then the equal list has no actions behind it yet.
    if (bar != nullptr && std::equal(ids, ids + count, m_buttons.begin(), m_buttons.end())
        && bar->actions().size() == static_cast<qsizetype>(m_buttons.size())) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) continue;
            action->setEnabled(true);
            action->setChecked(false);
            action->setCheckable(false);
        }
        return TRUE;
    }
    m_buttons.assign(ids, ids + count);
    Rebuild();
    return TRUE;
}

// Answers 0 both for a separator and for an index out of range.
UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)] : 0;
}

// Gives the first match, or -1. Id 0 is never found, although separators are stored as 0: in {100,
// 0, 101}, 101 gives 2 and 0 gives -1.
int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<std::size_t>(i)] == id && id != 0) return i;
    }
    return -1;
}

BOOL CToolBar::DeleteButton(int index)
{
    if (index < 0 || index >= GetCount()) return FALSE;
    m_buttons.erase(m_buttons.begin() + index);
    // Later buttons move down one index, and the remaining ones are made anew, so their states
    // last set by OnUpdateCmdUI are lost until it runs again.
    Rebuild();
    return TRUE;
}

void CToolBar::Rebuild()
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr) return;
    bar->clear();
    std::vector<UINT> pictures;
    for (UINT id : m_buttons)
        if (id != 0 && HasIconResource(id)) pictures.push_back(id);
    // Drawn on a worker while the frame is still being built, instead of one by one in its first
    // paint; the bar is built more than once while the program starts.
    PrepareIconImages(pictures, kToolBarIconSize, kToolBarIconSize);
    for (UINT id : m_buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // A command string is "prompt\ntool tip": the button shows the tool tip.
        CString text = LoadStringOrMissing(id);
        // "Open a file\nOpen" has its line feed at 11, giving the prompt "Open a file" and the tip
        // "Open". Without a line feed the whole text serves as both.
        const int lf = text.Find('\n');
        const CString tip = lf >= 0 ? text.Mid(lf + 1) : text;
        const CString prompt = lf >= 0 ? text.Left(lf) : text;
        QAction* action = bar->addAction(QString::fromUtf8(tip.c_str()));
        // OnUpdateCmdUI reads the command id back from here.
        action->setData(id);
        action->setToolTip(QString::fromUtf8(tip.c_str()));
        action->setStatusTip(QString::fromUtf8(prompt.c_str()));
        // The button's picture is icons/<command>.svg (or .png), drawn at the bar's icon size.
        if (HasIconResource(id)) {
            action->setIcon(QIcon(new ResourceIconEngine(id)));
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // The handlers hold a guarded pointer to the widget and look up the CToolBar at the moment
        // of the event, so one that arrives after the bar has gone does nothing.
        const QPointer<QWidget> window(bar);
        QObject::connect(action, &QAction::triggered, [window, id] {
            auto* self = LiveWndOf<CToolBar>(window);
            if (CWnd* owner = self ? self->GetOwner() : nullptr) owner->SendMessage(WM_COMMAND, id, 0);
        });
        QObject::connect(action, &QAction::hovered, [window, id] {
            auto* self = LiveWndOf<CToolBar>(window);
            if (auto* frame = self ? dynamic_cast<CFrameWnd*>(self->GetOwner()) : nullptr)
                frame->OnSetMessageString(id, CString());
        });
    }
}

BOOL CToolBar::IsButtonEnabled(int index) const
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr || index < 0 || index >= bar->actions().size()) return FALSE;
    return bar->actions().at(index)->isEnabled() ? TRUE : FALSE;
}

BOOL CToolBar::IsButtonChecked(int index) const
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr || index < 0 || index >= bar->actions().size()) return FALSE;
    return bar->actions().at(index)->isChecked() ? TRUE : FALSE;
}

// Triggers the action itself, so the command takes the same path as a user's click. Disabled
// buttons and separators are ignored.
void CToolBar::ClickButton(int index)
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr || index < 0 || index >= bar->actions().size()) return;
    QAction* action = bar->actions().at(index);
    if (action->isEnabled() && !action->isSeparator()) action->trigger();
}

void CToolBar::HoverButton(int index)
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr || index < 0 || index >= bar->actions().size()) return;
    QAction* action = bar->actions().at(index);
    // A disabled button still shows its prompt.
    if (!action->isSeparator()) action->hover();
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    QWidget* w = WidgetOf(this);
    // The fixed height is a minimum: a size hint of 24 gives 28, one of 36 gives 36.
    const int height = w ? std::max(kToolBarHeight, w->sizeHint().height()) : kToolBarHeight;
    return CSize(w ? w->width() : 0, height);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    auto* bar = dynamic_cast<QToolBar*>(WidgetOf(this));
    if (bar == nullptr || target == nullptr) return;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        const CommandState state = target->UpdateCommandUI(action->data().toUInt());
        action->setEnabled(state.enabled);
        // An action becomes checkable the first time its command reports a check and stays so,
        // which lets a later state of 0 show as unchecked. This has to come before setChecked, as
        // Qt shows a check only on a checkable action.
        action->setCheckable(state.check != 0 || action->isCheckable());
        action->setChecked(state.check != 0);
    }
}
