// The draw walks of shape lists: the drawing's layer passes, fill geometry, selection drawing
// and handles all go through them.
#include <array>
#include <new>
#include <unordered_set>

#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/keptselection.h"
#include "shapes/core/layervisibility.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {
// How many members ahead of the culling test a member's extent is fetched.
constexpr size_t kCullPrefetchDistance = 16;
// Below this many entries the nodes are walked directly: a copy would not pay for itself.
constexpr int kDrawOrderMinimumCount = 256;
// Up to this many shapes an exclusion list is searched as it is.
constexpr int kExcludeListedMaximum = 32;
// A shape in view is read from its start (its class and layer) to its end (its geometry), and
// a simple shape spans a few cache lines. Those of a shape a few places ahead are fetched once
// its extent, fetched earlier, shows it in view: a zoomed paint fetches no more than before.
constexpr size_t kDrawPrefetchDistance = 4;
// The answers kept between asking a shape ahead and reaching it: more than the distance.
constexpr size_t kMeetsRing = 8;
static_assert(kMeetsRing > kDrawPrefetchDistance);
constexpr size_t kPrefetchedShapeBytes = 256;
constexpr size_t kCacheLineBytes = 64;
// How many members a draw walk draws between two polls of the input queue.
constexpr unsigned kPollEvery = 32;

void PrefetchShape(const CShape* shape)
{
    const char* bytes = reinterpret_cast<const char*>(shape);
    for (size_t at = 0; at < kPrefetchedShapeBytes; at += kCacheLineBytes)
        __builtin_prefetch(bytes + at);
}
}  // namespace

const std::vector<CShape*>* CShapeList::DrawOrder() const
{
    if (GetCount() < kDrawOrderMinimumCount)
        return nullptr;
    if (m_drawOrder && m_drawOrder->valid && m_drawOrder->stamp == ChangeCount())
        return &m_drawOrder->shapes;
    // A walk nested in a member's drawing must not rebuild the copy under the feet of the walk
    // that reads it: it follows the nodes instead.
    if (m_drawOrder && m_drawOrder->inUse)
        return nullptr;
    try {
        if (!m_drawOrder)
            m_drawOrder = std::make_unique<CDrawOrder>();
        m_drawOrder->valid = false;
        m_drawOrder->shapes.clear();
        m_drawOrder->shapes.reserve(static_cast<size_t>(GetCount()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::vector<CShape*>& order = m_drawOrder->shapes;
    for (const CNode* node = m_pNodeHead; node; node = node->pNext) {
        if (node->data)
            order.push_back(static_cast<CShape*>(node->data));
    }
    m_drawOrder->stamp = ChangeCount();
    m_drawOrder->valid = true;
    return &order;
}

template <typename DrawOne>
BOOL CShapeList::WalkForDraw(CDrawParams* ctx, const CShapeList* exclude, bool cull, CShapesInView* inView,
                             DrawOne&& drawOne) const
{
    if (!ctx || ctx->IsAborted())
        return TRUE;
    if (exclude && !exclude->HasShapes())
        exclude = nullptr;
    const CKeptSelectionScope keptSelection(ctx);
    const CLayerVisibilityScope layerVisibility(ctx, GetCount());
    // A large exclusion (a whole drawing selected) is looked up in a set: one walk, not one
    // walk of it per member.
    std::unordered_set<const CShape*> excluded;
    const bool excludeBySet = exclude && exclude->GetCount() > kExcludeListedMaximum;
    if (excludeBySet) {
        try {
            excluded.reserve(static_cast<size_t>(exclude->GetCount()));
            for (POSITION pos = exclude->GetHeadPosition(); pos;)
                excluded.insert(exclude->GetNextShape(pos));
        } catch (const std::bad_alloc&) {
            return TRUE;
        }
    }
    auto isExcluded = [&](const CShape* shape) {
        return exclude && (excludeBySet ? excluded.contains(shape) : exclude->ContainsShape(shape) != FALSE);
    };
    // The input queue is polled after the first member and then once every few: a key press
    // ends the walk all the same, a few short shapes later, and a large drawing no longer asks
    // the queue once per shape. An abort a member raises itself is still seen before the next.
    unsigned sincePoll = kPollEvery - 1;
    // Kept in each loop: a call of its own for every shape of every pass cost more than the
    // tests it makes.
    auto visit = [&](CShape* shape) __attribute__((always_inline)) {
        if (ctx->m_abortFlag && ctx->IsAborted())
            return false;
        if (ctx->m_outputMode == kOutputFileType && ctx->IsAborted())
            return false;
        if (!isExcluded(shape))
            drawOne(shape);
        if (++sincePoll == kPollEvery) {
            sincePoll = 0;
            PostDrawPoll(ctx);
        }
        return true;
    };
    if (!cull) {
        for (POSITION pos = GetHeadPosition(); pos;) {
            CShape* shape = GetNextShape(pos);
            if (shape && !visit(shape))
                break;
        }
        return ctx->IsAborted();
    }
    if (inView && inView->gathered) {
        for (CShape* shape : inView->shapes) {
            if (!visit(shape))
                break;
        }
        return ctx->IsAborted();
    }
    bool gather = inView != nullptr;
    if (gather)
        inView->shapes.clear();
    bool stopped = false;
    // A zoomed paint passes over almost every member, so each member's extent is read inline:
    // no call and no allocation for a member out of view. The members met are drawn without
    // that test made again.
    auto consider = [&](CShape* shape, bool meets) __attribute__((always_inline)) {
        if (!meets)
            return true;
        if (gather) {
            try {
                inView->shapes.push_back(shape);
            } catch (const std::bad_alloc&) {
                // The later passes then walk the whole list again, as they would without it.
                gather = false;
            }
        }
        if (visit(shape))
            return true;
        stopped = true;
        return false;
    };
    if (const std::vector<CShape*>* order = DrawOrder()) {
        struct InUse {
            int& users;
            explicit InUse(int& u) : users(u) { ++users; }
            ~InUse() { --users; }
        } inUse(m_drawOrder->inUse);
        // The shapes lie far apart in memory: those a little ahead are fetched meanwhile. Whether
        // a shape meets the view is asked once, a few places ahead, and kept until it is reached.
        const size_t n = order->size();
        CShape* const* shapes = order->data();
        std::array<bool, kMeetsRing> meets{};
        for (size_t i = 0; i < n && i < kDrawPrefetchDistance; ++i)
            meets[i % kMeetsRing] = ctx->MeetsUpdateRect(shapes[i]->DisplayExtent());
        for (size_t i = 0; i < n; ++i) {
            if (i + kCullPrefetchDistance < n) {
                // A line's ends, from which its extent is worked out, lie in its second line.
                const char* ahead = reinterpret_cast<const char*>(shapes[i + kCullPrefetchDistance]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + kCacheLineBytes);
            }
            if (i + kDrawPrefetchDistance < n) {
                bool& ahead = meets[(i + kDrawPrefetchDistance) % kMeetsRing];
                ahead = ctx->MeetsUpdateRect(shapes[i + kDrawPrefetchDistance]->DisplayExtent());
                if (ahead)
                    PrefetchShape(shapes[i + kDrawPrefetchDistance]);
            }
            if (!consider(shapes[i], meets[i % kMeetsRing]))
                break;
        }
    } else {
        for (POSITION pos = GetHeadPosition(); pos;) {
            CShape* shape = GetNextShape(pos);
            if (shape && !consider(shape, ctx->MeetsUpdateRect(shape->DisplayExtent())))
                break;
        }
    }
    if (gather)
        inView->gathered = !stopped;
    else if (inView)
        inView->shapes.clear();
    return ctx->IsAborted();
}

BOOL CShapeList::Draw(CDrawParams* ctx) const { return DrawExcept(ctx, nullptr); }

BOOL CShapeList::DrawExcept(CDrawParams* ctx, const CShapeList* exclude, CShapesInView* inView) const
{
    // Every member reaching the call meets the update rectangle: the walk has culled by extent.
    return WalkForDraw(ctx, exclude, true, inView, [ctx](CShape* s) { s->DrawInView(ctx); });
}

BOOL CShapeList::DrawWithAttributes(CDrawParams* ctx) const
{
    // Fill geometry lies inside its shape, which has passed the culling already.
    return WalkForDraw(ctx, nullptr, false, nullptr, [ctx](CShape* s) { s->DrawWithAttributes(ctx); });
}

BOOL CShapeList::DrawIfClipPath(CDrawParams* ctx) const
{
    return WalkForDraw(ctx, nullptr, false, nullptr, [ctx](CShape* s) { s->DrawIfClipPath(ctx); });
}

BOOL CShapeList::DrawIfMarked(CDrawParams* ctx) const
{
    return WalkForDraw(ctx, nullptr, false, nullptr, [ctx](CShape* s) { s->DrawIfMarked(ctx); });
}

BOOL CShapeList::DrawBoardDetails(CDrawParams* ctx, int mode, const CShapeList* exclude,
                                  CShapesInView* inView) const
{
    // Board details lie inside their shape, so shapes out of view have none to show.
    return WalkForDraw(ctx, exclude, true, inView, [ctx, mode](CShape* s) { s->DrawBoardDetails(ctx, mode); });
}

bool CShapeList::HasBoardDetails() const
{
    if (m_boardDetailsKnown && m_boardDetailsStamp == ChangeCount())
        return m_hasBoardDetails;
    bool any = false;
    for (const CNode* node = m_pNodeHead; node && !any; node = node->pNext)
        any = node->data && static_cast<const CShape*>(node->data)->HasBoardDetails();
    m_hasBoardDetails = any;
    m_boardDetailsStamp = ChangeCount();
    m_boardDetailsKnown = true;
    return any;
}

BOOL CShapeList::DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged) const
{
    return WalkForDraw(ctx, nullptr, false, nullptr,
                       [ctx, dragged](CShape* s) { s->DrawForDragIfClipPath(ctx, dragged); });
}

BOOL CShapeList::DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged) const
{
    return WalkForDraw(ctx, nullptr, false, nullptr,
                       [ctx, dragged](CShape* s) { s->DrawForDragIfMarked(ctx, dragged); });
}

BOOL CShapeList::DrawForDrag(CDrawParams* ctx, CShapeList* dragged) const
{
    if (!ctx)
        return TRUE;
    // A drag picture must be finished: XOR drawing left half done would not be wiped by the
    // next pass. The poll only records an abort for the caller.
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* shape = GetNextShape(pos)) {
            shape->DrawForDrag(ctx, dragged);
            PollAbort(ctx->m_abortMode, &ctx->m_abortFlag);
        }
    }
    return ctx->IsAborted();
}

void CShapeList::DrawHandles(CDrawParams* ctx, CDPointList* selected) const
{
    if (!ctx)
        return;
    int stop = 0;
    for (POSITION pos = GetHeadPosition(); pos && !stop;) {
        if (CShape* shape = GetNextShape(pos)) {
            shape->DrawHandles(ctx, selected);
            PollAbort(ctx->m_abortMode, &stop);
        }
    }
}

void CShapeList::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* shape = GetNextShape(pos))
            shape->DrawHandlesInList(ctx, points, drawn);
    }
}

void CShapeList::DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes,
                                 CDPointList* points) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* shape = GetNextShape(pos))
            shape->DispatchHandles(ctx, request, shapes, points);
    }
}

void CShapeList::DrawSelectionHandles(CDrawParams* ctx, CControlsParams* request) const
{
    CShapeList* selection = request ? request->m_selection : nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CShape* shape = GetNextShape(pos);
        if (!shape)
            continue;
        if (selection && selection->ContainsShape(shape))
            shape->DispatchHandles(ctx, request, selection, request->m_selectedPoints);
        else
            shape->DrawHandles(ctx, nullptr);
    }
}

namespace {

// Walks the members and the selection in step; both are in drawing order, so one pass over
// each finds every selected member without searching.
template <typename Selected, typename Other>
BOOL WalkSelectionAware(const CShapeList& list, CDrawParams* ctx, CControlsParams* request, Selected&& selected,
                        Other&& other)
{
    if (!ctx)
        return TRUE;
    CShapeList* selection = request ? request->m_selection : nullptr;
    POSITION next = selection ? selection->GetHeadPosition() : nullptr;
    CShape* nextSelected = selection ? selection->GetNextShape(next) : nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* shape = list.GetNextShape(pos);
        if (!shape)
            continue;
        if (shape == nextSelected) {
            selected(shape, selection);
            nextSelected = selection->GetNextShape(next);
        } else {
            other(shape);
        }
        PollAbort(ctx->m_abortMode, &ctx->m_abortFlag);
    }
    return ctx->IsAborted();
}

}  // namespace

BOOL CShapeList::DrawSelectionAware(CDrawParams* ctx, CControlsParams* request) const
{
    return WalkSelectionAware(
        *this, ctx, request, [ctx](CShape* s, CShapeList* dragged) { s->DrawForDrag(ctx, dragged); },
        [ctx](CShape* s) { s->Draw(ctx); });
}

BOOL CShapeList::DrawClipPathsSelectionAware(CDrawParams* ctx, CControlsParams* request) const
{
    return WalkSelectionAware(
        *this, ctx, request, [ctx](CShape* s, CShapeList* dragged) { s->DrawForDragIfClipPath(ctx, dragged); },
        [ctx](CShape* s) { s->DrawIfClipPath(ctx); });
}

BOOL CShapeList::DrawMarkedSelectionAware(CDrawParams* ctx, CControlsParams* request) const
{
    return WalkSelectionAware(
        *this, ctx, request, [ctx](CShape* s, CShapeList* dragged) { s->DrawForDragIfMarked(ctx, dragged); },
        [ctx](CShape* s) { s->DrawIfMarked(ctx); });
}
