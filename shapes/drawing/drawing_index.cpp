// The drawing's spatial index and the searches that use it: attach candidates, locating and
// box selection ask only the shapes near their box, in drawing order, so that their answers
// are those of a walk over every shape.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"
#include "shapes/drawing/spatialindex.h"

namespace {
// A paint asks the index for what is in view when its update rectangle covers at most this
// share of the grid's occupied cells; a larger view walks the list, which reads it in order.
constexpr double kPaintByIndexShare = 0.25;
// A shape put back between neighbours further apart than this in the list (empty slots of
// undo) makes the index rebuild rather than search for them.
constexpr int kNeighbourSearchLimit = 1024;
// The grid is resized when the drawing has grown this much since it was sized.
constexpr size_t kRegrowFactor = 4;
constexpr size_t kRegrowFloor = 1024;
// How many shapes ahead of the one measured a build fetches, and the two cache lines it
// fetches of each (where a shape keeps its class, pen and first coordinates).
constexpr size_t kBuildPrefetchDistance = 16;
constexpr size_t kCacheLineBytes = 64;
}  // namespace

bool CDrawing::IndexRectOf(const CShape* shape, CDRect* rect)
{
    CDRect extent;
    if (!shape || !shape->GetExtent(&extent))
        return false;
    const CDRect& display = shape->DisplayExtent();
    if (extent.IsNull() || display.IsNull())
        return false;
    CDRect r(std::min({extent.left, extent.right, display.left, display.right}),
             std::max({extent.top, extent.bottom, display.top, display.bottom}),
             std::max({extent.left, extent.right, display.left, display.right}),
             std::min({extent.top, extent.bottom, display.top, display.bottom}));
    // An arc's centre can lie far from its extent and is still offered as an attach point.
    CDPoint centre;
    if (shape->GetCentre(&centre)) {
        r.left = std::min(r.left, centre.x);
        r.right = std::max(r.right, centre.x);
        r.bottom = std::min(r.bottom, centre.y);
        r.top = std::max(r.top, centre.y);
    }
    *rect = r;
    return true;
}

void CDrawing::EnableIndex(bool on) { m_useIndex = on; }

void CDrawing::SyncIndex()
{
    if (m_indexValid && m_index && m_indexedNodes == m_shapes.GetCount() &&
        m_index->Size() <= kRegrowFactor * std::max(m_builtSize, kRegrowFloor))
        return;
    if (!m_index)
        m_index = std::make_unique<CSpatialIndex>();
    // A build cut short (no memory) leaves the index to be built again.
    m_indexValid = false;
    // The shapes lie scattered in memory: a second position runs ahead through the list and
    // fetches those a little ahead while one is measured.
    m_index->BeginBuild(static_cast<size_t>(m_shapes.GetCount()));
    POSITION ahead = m_shapes.GetHeadPosition();
    for (size_t i = 0; i < kBuildPrefetchDistance && ahead; ++i)
        m_shapes.GetNextShape(ahead);
    CSpatialIndex::Item item;
    for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        if (ahead) {
            if (const CShape* next = m_shapes.GetNextShape(ahead)) {
                const char* bytes = reinterpret_cast<const char*>(next);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + kCacheLineBytes);
            }
        }
        CShape* s = m_shapes.GetNextShape(pos);
        if (!s)
            continue;
        item.shape = s;
        item.bounded = IndexRectOf(s, &item.rect);
        m_index->AddBuilt(item);
        item.order += 1.0;
    }
    m_index->FinishBuild();
    ++m_indexBuilds;
    m_builtSize = m_index->Size();
    m_indexValid = true;
    m_indexedNodes = m_shapes.GetCount();
}

void CDrawing::IndexShapeAt(POSITION pos)
{
    if (!m_indexValid || !m_index || !pos)
        return;
    // More than one node came or went since the index last looked: something changed the
    // list without saying so.
    if (std::abs(m_shapes.GetCount() - m_indexedNodes) > 1) {
        m_indexValid = false;
        return;
    }
    auto* shape = static_cast<CShape*>(m_shapes.GetAt(pos));
    m_indexedNodes = m_shapes.GetCount();
    if (!shape)
        return;
    // The order key lies between those of the nearest shapes before and after it.
    auto neighbour = [&](bool before, double* order) -> int {
        POSITION p = pos;
        if (before)
            m_shapes.GetPrev(p);
        else
            m_shapes.GetNext(p);
        for (int steps = 0; p; ++steps) {
            if (steps > kNeighbourSearchLimit)
                return -1;
            auto* s = static_cast<CShape*>(before ? m_shapes.GetPrev(p) : m_shapes.GetNext(p));
            if (!s)
                continue;
            return m_index->OrderOf(s, order) ? 1 : -1;
        }
        return 0;
    };
    double prev = 0.0, next = 0.0;
    const int hasPrev = neighbour(true, &prev);
    const int hasNext = neighbour(false, &next);
    if (hasPrev < 0 || hasNext < 0) {
        m_indexValid = false;
        return;
    }
    double order = 0.0;
    if (hasPrev && hasNext) {
        order = prev + (next - prev) * 0.5;
        if (!(prev < order && order < next)) {   // no room left between them
            m_indexValid = false;
            return;
        }
    } else if (hasPrev) {
        order = prev + 1.0;
    } else if (hasNext) {
        order = next - 1.0;
    }
    CSpatialIndex::Item item;
    item.shape = shape;
    item.bounded = IndexRectOf(shape, &item.rect);
    item.order = order;
    m_index->Insert(item);
}

void CDrawing::UnindexShape(const CShape* shape)
{
    if (m_indexValid && m_index && shape)
        m_index->Remove(shape);
}

void CDrawing::CollectNear(const CDRect& box, std::vector<CShape*>& out)
{
    out.clear();
    if (!m_useIndex) {
        out.reserve(static_cast<size_t>(m_shapes.GetCount()));
        for (POSITION pos = m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = m_shapes.GetNextShape(pos))
                out.push_back(s);
        return;
    }
    SyncIndex();
    m_index->Query(box, out);
}

BOOL CDrawing::LocateCandidates(CLocate* locate)
{
    if (!locate)
        return FALSE;
    std::vector<CShape*> near;
    CollectNear(locate->ReachBox(), near);
    BOOL found = FALSE;
    for (CShape* s : near) {
        if (!s->IsOnEditableLayer(&m_layers))
            continue;
        int inside = 0;
        if (s->LocateCandidate(locate, TRUE, &inside)) {
            found = TRUE;
            ++locate->m_resultValues[inside ? 0 : 1];
        }
    }
    return found;
}

BOOL CDrawing::FindAttachIntersection(CAttach* attach, const CShapeList* excluded)
{
    if (!attach)
        return FALSE;
    std::vector<CShape*> near;
    CollectNear(attach->m_box, near);
    std::vector<CShape*> candidates;
    for (CShape* s : near)
        if (s && s->IsOnEditableLayer(&m_layers) && !(excluded && excluded->ContainsShape(s)) &&
            s->TouchesBox(attach->m_box, &attach->m_params))
            candidates.push_back(s);
    BOOL found = FALSE;
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j)
            if (attach->OfferCrossings(candidates[i], candidates[j]))
                found = TRUE;
    return found;
}

void CDrawing::GatherInView(CDrawParams* ctx, CShapesInView* inView)
{
    if (!m_useIndex || m_shapes.GetCount() == 0)
        return;
    std::vector<CShape*>& shapes = inView->shapes;
    try {
        SyncIndex();
        if (!m_index->QueryNarrow(ctx->m_updateRect, kPaintByIndexShare, shapes))
            return;
    } catch (const std::bad_alloc&) {
        shapes.clear();
        return;   // the paint walks the list as without the index
    }
    // The candidates are a superset: the walk's own test keeps exactly the shapes it would draw.
    std::erase_if(shapes, [ctx](const CShape* s) { return !ctx->MeetsUpdateRect(s->DisplayExtent()); });
    inView->gathered = true;
}
