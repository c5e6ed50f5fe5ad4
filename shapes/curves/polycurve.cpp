// The poly-curve's data: construction, the node list, copies, the appenders and small answers.
#include "shapes/curves/polycurve.h"

#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/lines/line.h"

// Archives store the class by this name and create it through the default constructor when
// loading, so both must stay. The macro also supplies the runtime class that OutlineNodes tests
// with IsKindOf.
IMPLEMENT_SERIAL(CPolyCurve, CShape, 1)

void ReportCorruptPath() { AfxMessageBox(IDS_PATH_DATA_CORRUPTED, MB_OK | MB_ICONEXCLAMATION); }

// ---- construction ------------------------------------------------------------------------------

CPolyCurve::CPolyCurve()
{
    // A closed poly-curve with a patterned brush gets generated fill geometry from its rebuild.
    m_hasFillGeometry = true;
}

CPolyCurve::CPolyCurve(int layer) : CPolyCurve()
{
    if (layer != kLayerAny)
        m_layer = layer;
}

CPolyCurve::CPolyCurve(const CShapePen& pen, const CShapeBrush& brush, int layer) : CPolyCurve(layer)
{
    m_pen.CopyFrom(pen);
    m_brush.CopyFrom(brush);
}

// This constructor does not delegate to the default one, so the fill-geometry flag comes from
// CopyShapePartFrom. The failure count is not looked at: the copy may hold fewer nodes than its
// source, where CreateCopy answers null.
CPolyCurve::CPolyCurve(const CPolyCurve& other) : CExtentShape()
{
    CopyShapePartFrom(other);
    int failed = 0;
    m_nodes.Copy(&other.m_nodes, FALSE, &failed);
    Recalc();
}

// The nodes belong to this poly-curve and are deleted with it, so nodes handed to another owner
// must first be detached with RemoveAllNodes.
CPolyCurve::~CPolyCurve() { DeleteAllNodes(); }

CPolyCurve* CPolyCurve::NewFromNodes(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush,
                                     int layer)
{
    std::unique_ptr<CPolyCurve> poly(new (std::nothrow) CPolyCurve(pen, brush, layer));
    if (!poly)
        return nullptr;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = nodes.GetNextNode(pos);
        // InsertNodes makes a node of its own from the point and type, so the source list keeps
        // its nodes. A null entry is skipped, but one refused node drops the whole unfinished
        // poly-curve.
        if (node && !poly->InsertNodes(node->GetPoint(), node->type))
            return nullptr;
    }
    poly->Recalc();
    return poly.release();
}

// ---- the node list -----------------------------------------------------------------------------

POSITION CPolyCurve::AddTailNode(CDPointType* node) { return node ? m_nodes.AddTailSafe(node) : nullptr; }

POSITION CPolyCurve::AddHeadNode(CDPointType* node) { return node ? m_nodes.AddHeadSafe(node) : nullptr; }

POSITION CPolyCurve::AddTailNodes(CObList* nodes)
{
    if (!nodes)
        return nullptr;
    POSITION last = nullptr;
    for (POSITION pos = nodes->GetHeadPosition(); pos;) {
        auto* node = static_cast<CDPointType*>(nodes->GetNext(pos));
        if (!node)
            continue;
        last = m_nodes.AddTailSafe(node);
        if (!last)
            return nullptr;
    }
    // With nothing to append, the answer is the present tail, which is null when this list is
    // empty too.
    return last ? last : m_nodes.GetTailPosition();
}

BOOL CPolyCurve::AddHeadNodes(CObList* nodes)
{
    if (!nodes)
        return FALSE;
    // Walking from the tail keeps the order, since each node goes in front of the one before: for
    // A, B, C the calls add C, then B, then A, and the list begins A, B, C.
    for (POSITION pos = nodes->GetTailPosition(); pos;) {
        auto* node = static_cast<CDPointType*>(nodes->GetPrev(pos));
        if (node && !AddHeadNode(node))
            return FALSE;
    }
    return TRUE;
}

int CPolyCurve::InsertNodes(const CDPoint& point, int nodeType) { return m_nodes.AddPoint(point, nodeType) ? 1 : 0; }

void CPolyCurve::DeleteAllNodes() { m_nodes.DeleteAll(); }

void CPolyCurve::RemoveAllNodes() { m_nodes.RemoveAll(); }

BOOL CPolyCurve::GetLastNodePoint(CDPoint* out) const
{
    const CDPointType* node = m_nodes.GetTail();
    if (!node || !out)
        return FALSE;
    *out = node->GetPoint();
    return TRUE;
}

CDPointType* CPolyCurve::GetFirstNode() const
{
    return m_nodes.IsEmpty() ? nullptr : static_cast<CDPointType*>(m_nodes.GetHead());
}

void CPolyCurve::SetFirstNodeMoveTo() { FirstNodeAsMoveTo(); }

CDPointType* CPolyCurve::FirstNodeAsMoveTo()
{
    CDPointType* first = GetFirstNode();
    if (first)
        first->type = kNodeMoveTo;
    return first;
}

// ---- copies ------------------------------------------------------------------------------------

void CPolyCurve::CopyFrom(const CPolyCurve& source, int noFill)
{
    // Copying onto itself stops here, before the node list would be both source and target.
    if (&source == this)
        return;
    CopyLayerPenBrushFrom(source, noFill);
    int failed = 0;
    m_nodes.Copy(&source.m_nodes, TRUE, &failed);
    m_hasFillGeometry = false;
    DeleteFillGeometry();
}

void CPolyCurve::Assign(const CPolyCurve& source, int noFill)
{
    CopyFrom(source, noFill);
    Recalc();
}

CShape* CPolyCurve::CreateCopy(BOOL withoutFill) const
{
    std::unique_ptr<CPolyCurve> copy(new (std::nothrow) CPolyCurve);
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_closed = m_closed;
    int failed = 0;
    copy->m_nodes.Copy(&m_nodes, FALSE, &failed);
    // A copy short of a node would draw another figure, so it is given up. The closed flag was
    // copied by hand above because no Recalc runs here to work it out.
    if (failed)
        return nullptr;
    return copy.release();
}

// ---- appenders ---------------------------------------------------------------------------------

BOOL CPolyCurve::OutlineNodes(CShape* shape, CObList* out, int* result) const
{
    *result = 0;
    if (!shape)
        return FALSE;
    auto add = [out](const CDPoint& p, int type) {
        // An outline with a node left out would draw another figure: running short of memory
        // goes to the caller instead.
        std::unique_ptr<CDPointType> node(new CDPointType(p, type));
        // The list's own exception becomes std::bad_alloc, the type a failing new throws, so
        // callers meet one kind of shortage. The smart pointer still holds the node then and
        // deletes it; it lets go only after the list has taken the node.
        try {
            out->AddTail(node.get());
        } catch (CException&) {
            throw std::bad_alloc();
        }
        node.release();
    };
    if (IsShapeOfClass(shape, kClassLine)) {
        CDPoint start, end;
        shape->GetStartPoint(&start);
        shape->GetEndPoint(&end);
        add(start, kNodeMoveTo);
        add(end, kNodeLineTo);
        *result = 1;
        return TRUE;
    }
    if (IsShapeOfClass(shape, kCurveClassName)) {
        CDPoint p[4];
        int degree = 0;
        // This is asked before anything is added, so a curve without Bezier points leaves the
        // output list untouched.
        if (!BezierPointsOf(shape, p, &degree))
            return FALSE;
        add(p[0], kNodeMoveTo);
        // A cubic gives four nodes from p[0] to p[3]; a quadratic gives three and ends at p[2],
        // leaving p[3] unused.
        if (degree == 3) {
            add(p[1], kNodeCubicControl);
            add(p[2], kNodeCubicControl);
            add(p[3], kNodeCubicEnd);
        } else {
            add(p[1], kNodeQuadControl);
            add(p[2], kNodeQuadEnd);
        }
        *result = 1;
        return TRUE;
    }
    // The two answers part here: the return value says that nodes were listed, while result stays
    // 0 because the shape is no single line or curve. Node types are taken over unchanged, so all
    // sub-paths survive.
    if (shape->IsKindOf(RUNTIME_CLASS(CPolyCurve))) {
        const auto* other = static_cast<const CPolyCurve*>(shape);
        for (POSITION pos = other->m_nodes.GetHeadPosition(); pos;) {
            const CDPointType* node = other->m_nodes.GetNextNode(pos);
            if (node)
                add(node->GetPoint(), node->type);
        }
        return TRUE;
    }
    return FALSE;
}

// The whole outline is gathered in a scratch list before the first node is added, so a poly-curve
// can be appended to itself without the walk running into its own new nodes.
int CPolyCurve::AppendShapeOutline(CShape* shape)
{
    CDPointTypeListD nodes;   // holds each node until this poly-curve has taken it
    int result = 0;
    if (OutlineNodes(shape, &nodes, &result)) {
        while (!nodes.IsEmpty()) {
            // The node joins this list before it leaves the scratch list, so when it is refused
            // the scratch list still holds it. RemoveHead only unlinks the node and does not
            // delete it.
            if (!AddTailNode(static_cast<CDPointType*>(nodes.CObList::GetHead())))
                throw std::bad_alloc();
            nodes.RemoveHead();
        }
    }
    return result;
}

int CPolyCurve::AppendShapeNodes(CShape* shape)
{
    CDPointTypeListD nodes;
    int result = 0;
    if (OutlineNodes(shape, &nodes, &result)) {
        while (!nodes.IsEmpty()) {
            // Taking from the tail and adding at the head keeps the outline's order: a line's
            // line-to goes in first, then its move-to lands in front of it.
            if (!AddHeadNode(nodes.GetTail()))
                throw std::bad_alloc();
            nodes.RemoveTail();
        }
    }
    return result;
}

void CPolyCurve::AppendShape(CShape* shape) { AppendShapeOutline(shape); }

// ---- small answers -----------------------------------------------------------------------------

BOOL CPolyCurve::IsFilled() const
{
    // The closed flag comes from the last rebuild, so after a change to the nodes this answer is
    // current only once Recalc has run. An open outline is never filled, whatever its brush.
    return m_closed && m_brush.IsComplexFill();
}

// Null entries are passed over, so the first real node answers. The point may be null when the
// caller only wants to know whether there is such a node.
BOOL CPolyCurve::GetStartPoint(CDPoint* point) const
{
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (node) {
            if (point)
                *point = node->GetPoint();
            return TRUE;
        }
    }
    return FALSE;
}

// This is the last real node of the whole list, so with several sub-paths the start and end points
// belong to different outlines.
BOOL CPolyCurve::GetEndPoint(CDPoint* point) const
{
    for (POSITION pos = m_nodes.GetTailPosition(); pos;) {
        const auto* node = static_cast<const CDPointType*>(m_nodes.CObList::GetPrev(pos));
        if (node) {
            if (point)
                *point = node->GetPoint();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPolyCurve::GetReferencePoint(CDPoint* point) const { return GetEndPoint(point); }

BOOL CPolyCurve::GetDegeneratePoint(CDPoint* point) const
{
    // The flag is a result of the rebuild as well; without it the caller's point is left
    // unchanged.
    if (!m_degenerate)
        return FALSE;
    return GetStartPoint(point);
}

// The degenerate flag is not tested here: any poly-curve with a node gives its start point, and
// the caller decides when that will do. The target is changed only after both checks have passed,
// and its Recalc comes last, once the position is set.
BOOL CPolyCurve::ToSinglePoint(CSinglePoint* point) const
{
    CDPoint p;
    if (!point || !GetStartPoint(&p))
        return FALSE;
    point->SetPenAndBrush(m_pen, CShapeBrush());
    point->SetLayer(m_layer, nullptr);
    point->SetPoint(p);
    point->Recalc();
    return TRUE;
}

void CPolyCurve::ReleaseAttached()
{
    m_hasFillGeometry = false;
    DeleteFillGeometry();
}
