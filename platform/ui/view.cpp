#include "platform/ui/view.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QScrollBar>
#include <QTimer>

#include "platform/base/messagehold.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/paintseam.h"

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {
// Windows paint through the device-context layer over the paint's painter. The context's clip
// starts as the area being painted, so that the view's clip box names that area and a repaint
// of a few pixels draws only what lies there.
void PainterProvider(QPainter& painter, const QRect& area, const PaintDCUser& use)
{
    std::unique_ptr<CDC> dc = CreatePainterDC(&painter);
    if (!dc) return;
    if (area.isValid()) dc->IntersectClipRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    use(dc.get());
}

PaintDCProvider& Provider()
{
    static PaintDCProvider provider = PainterProvider;
    return provider;
}

// The toolkit's raster painting hands a fill or a line of many runs (a tall trough, a long edge,
// which it draws a run a pixel) to its pool of painting threads and waits for them; a scroll bar's
// paint made a dozen such hand-overs, and waking the threads cost more than the fills. The bar is
// painted in strips across its length instead, each strip set as the paint's clip, inside which
// the style's own clipping stays, so that no call draws enough runs to be handed over and every
// pixel comes out as in one pass.
class StripPaintedScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPaintEngine* engine = nullptr;
        QRegion whole;
        {
            QPainter probe(this);
            engine = probe.paintEngine();
            if (engine) whole = engine->systemClip();
        }
        const QRect box = whole.boundingRect();
        const bool vertical = orientation() == Qt::Vertical;
        const int strip = vertical ? kStripRows : kStripColumns;
        // A bar drawn through a painter that stays open (rendered into another's paint) keeps the
        // clip it was given, so it is painted in one pass.
        const int first = vertical ? box.top() : box.left();
        const int length = vertical ? box.height() : box.width();
        if (engine == nullptr || engine->isActive() || engine->type() != QPaintEngine::Raster ||
            devicePixelRatio() != 1 || whole.isEmpty() || length <= strip) {
            QScrollBar::paintEvent(event);
            return;
        }
        for (int at = first; at < first + length; at += strip) {
            const QRect band = vertical ? QRect(box.left(), at, box.width(), strip) : QRect(at, box.top(), strip, box.height());
            engine->setSystemClip(whole & band);
            QScrollBar::paintEvent(event);
        }
        engine->setSystemClip(whole);
    }

private:
    // Below the toolkit's hand-over count for a strip's fills and edges: a rectangle's outline
    // across a strip is two runs a row, or a run a pixel along its two long sides.
    static constexpr int kStripRows = 47;
    static constexpr int kStripColumns = 40;
};

// A scrolling window: the viewport's events arrive here in viewport coordinates.
class ScrollViewWidget : public QAbstractScrollArea {
public:
    explicit ScrollViewWidget(QWidget* parent) : QAbstractScrollArea(parent)
    {
        viewport()->setMouseTracking(true);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // The view paints every pixel itself.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setVerticalScrollBar(new StripPaintedScrollBar(Qt::Vertical, this));
        setHorizontalScrollBar(new StripPaintedScrollBar(Qt::Horizontal, this));
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, [this](int) { Scrolled(); });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, [this](int) { Scrolled(); });
        // The bars report the pointer passing over them, as a frame does.
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            bar->setMouseTracking(true);
            bar->installEventFilter(this);
        }
    }
    QPoint lastPosition;

protected:
    void paintEvent(QPaintEvent* event) override { DispatchPaint(this, event); }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        if (auto* view = dynamic_cast<CScrollView*>(WndOf(this))) {
            view->UpdateBars();
            view->OnSize(0, viewport()->width(), viewport()->height());
        }
    }
    void mousePressEvent(QMouseEvent* e) override { DispatchMouse(this, e, false, false); }
    void mouseReleaseEvent(QMouseEvent* e) override { DispatchMouse(this, e, true, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { DispatchMouse(this, e, false, true); }
    void mouseMoveEvent(QMouseEvent* e) override { DispatchMouseMove(this, e); }
    void keyPressEvent(QKeyEvent* e) override { if (!DispatchKey(this, e, false)) QAbstractScrollArea::keyPressEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { if (!DispatchKey(this, e, true)) QAbstractScrollArea::keyReleaseEvent(e); }
    void scrollContentsBy(int, int) override {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (bar != nullptr && event->type() == QEvent::MouseMove) {
            if (auto* view = dynamic_cast<CScrollView*>(WndOf(this))) {
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                view->OnNcMouseMove(bar->orientation() == Qt::Horizontal ? HTHSCROLL : HTVSCROLL, POINT{at.x(), at.y()});
            }
        }
        return QAbstractScrollArea::eventFilter(watched, event);
    }

private:
    void Scrolled()
    {
        const QPoint now(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QPoint before = lastPosition;
        lastPosition = now;
        if (auto* view = dynamic_cast<CScrollView*>(WndOf(this)); view && now != before) {
            view->OnScroll(POINT{before.x(), before.y()}, POINT{now.x(), now.y()});
        }
    }
};
}

PaintDCProvider SetPaintDCProvider(PaintDCProvider provider)
{
    PaintDCProvider previous = std::move(Provider());
    Provider() = std::move(provider);
    return previous;
}

namespace {
// What a paint met (a curve approximated at the iteration limit) is told after the paint, from
// the event loop: a box inside the paint would end the paint under the painter still drawing.
void TellAfterThePaint(std::vector<MessageRequest> messages)
{
    if (messages.empty() || QCoreApplication::instance() == nullptr) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [messages = std::move(messages)] {
        for (const MessageRequest& m : messages) ShowMessage(m);
    });
}
}  // namespace

bool RunWithPaintDC(CWnd& wnd, const PaintDCUser& use)
{
    CWndPrivate* d = wnd.Private();
    if (!Provider() || d->painter == nullptr) return false;
    {
        CMessageHold hold;
        Provider()(*d->painter, d->paintRect, use);
    }
    if (!MessagesHeld()) TellAfterThePaint(TakeHeldMessages());
    return true;
}

// ---------------------------------------------------------------------------

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CView::CreateView(CWnd* parent, UINT id, CCreateContext* context)
{
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{}, parent, id)) return FALSE;
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return TRUE;
}

void CView::OnPaint()
{
    // The view paints every pixel itself, so a paint left out keeps the picture shown before.
    if (m_pDocument && m_pDocument->ViewPaintsHeld()) {
        m_paintOwed = true;
        return;
    }
    CWndPrivate* d = Private();
    if (!RunWithPaintDC(*this, [this](CDC* dc) {
            OnPrepareDC(dc);
            OnDraw(dc);
        })) {
        if (d->painter) d->painter->fillRect(d->paintRect, Qt::white);
    }
}

void CView::PaintOwed()
{
    if (!m_paintOwed) return;
    m_paintOwed = false;
    Invalidate(FALSE);
}

BOOL CView::DestroyWindow()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
        frame->SetActiveView(nullptr, FALSE);
    }
    return CWnd::DestroyWindow();
}

void CView::PostNcDestroy()
{
    // Views built by a frame belong to their window.
    delete this;
}

// ---------------------------------------------------------------------------

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

BOOL CScrollView::CreateNativeWindow(DWORD, DWORD, CWnd* parent)
{
    auto* w = new ScrollViewWidget(WidgetOf(parent));
    Bind(this, w, true);
    return TRUE;
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line)
{
    m_mapMode = mapMode;
    m_total = SIZE{std::max<LONG>(0, total.cx), std::max<LONG>(0, total.cy)};
    // The framework's defaults: a page is a tenth of the total, a line a tenth of a page.
    m_page = page.cx > 0 || page.cy > 0 ? page : SIZE{m_total.cx / 10, m_total.cy / 10};
    m_line = line.cx > 0 || line.cy > 0 ? line : SIZE{m_page.cx / 10, m_page.cy / 10};
    UpdateBars();
}

void CScrollView::UpdateBars()
{
    auto* area = dynamic_cast<QAbstractScrollArea*>(WidgetOf(this));
    if (area == nullptr) return;
    const QSize client = area->viewport()->size();
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    h->setRange(0, std::max(0, static_cast<int>(m_total.cx) - client.width()));
    v->setRange(0, std::max(0, static_cast<int>(m_total.cy) - client.height()));
    h->setPageStep(std::max(1, static_cast<int>(m_page.cx)));
    v->setPageStep(std::max(1, static_cast<int>(m_page.cy)));
    h->setSingleStep(std::max(1, static_cast<int>(m_line.cx)));
    v->setSingleStep(std::max(1, static_cast<int>(m_line.cy)));
}

CPoint CScrollView::GetScrollPosition() const
{
    auto* area = dynamic_cast<QAbstractScrollArea*>(WidgetOf(this));
    if (area == nullptr) return CPoint();
    return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(POINT position)
{
    auto* area = dynamic_cast<QAbstractScrollArea*>(WidgetOf(this));
    if (area == nullptr) return;
    area->horizontalScrollBar()->setValue(position.x);
    area->verticalScrollBar()->setValue(position.y);
}

void CScrollView::ScrollByLine(int dx, int dy)
{
    const CPoint pos = GetScrollPosition();
    ScrollToPosition(POINT{pos.x + dx * std::max<LONG>(1, m_line.cx), pos.y + dy * std::max<LONG>(1, m_line.cy)});
}

void CScrollView::DPtoLP(POINT* point) const
{
    const CPoint pos = GetScrollPosition();
    point->x += pos.x;
    point->y += pos.y;
}

void CScrollView::LPtoDP(POINT* point) const
{
    const CPoint pos = GetScrollPosition();
    point->x -= pos.x;
    point->y -= pos.y;
}

void CScrollView::OnPrepareDC(CDC* dc)
{
    CView::OnPrepareDC(dc);
    // Text mode: logical point = client point + scroll position.
    if (dc) {
        const CPoint pos = GetScrollPosition();
        dc->SetViewportOrg(-pos.x, -pos.y);
    }
}
