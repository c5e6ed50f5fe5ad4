// The node commands on a Bezier curve in edit: what the curve becomes under Smooth, Add Node,
// Delete Node, To Line, To Arc, Flip, Delete Segment and Adjust. A command that does not reach
// the curve leaves an unchanged copy, so that the shape it belongs to can be put together again.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "foundation/typecodes.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

using namespace pcedit;

namespace {

BOOL IsSelectedNode(const CControlsParams* rec, const CDPoint& point)
{
    return rec->m_nodes && rec->m_nodes->Contains(point);
}

// The neighbour's code at a node: for Smooth Node, align with it or bisect with it; for Delete
// Node, a node shared with a neighbour either way.
constexpr int kSmoothAlign = 1;
constexpr int kSmoothBisect = 2;

bool JoinsNeighbour(int joinState) { return joinState == kNodeJoinedOne || joinState == kNodeJoinedTwo; }

// The half circle over the chord, as a line's To Arc makes it.
CShape* HalfCircleOver(const CDPoint& start, const CDPoint& end, const CShapePen& pen, const CShapeBrush& brush,
                       int layer)
{
    std::unique_ptr<CShape> arc(NewShapeByTypeCode(kTypeCodeArc));
    if (!arc)
        return nullptr;
    CDPoint centre;
    centre.SetMidpoint(start, end);
    arc->SetPenAndBrush(pen, brush);
    arc->SetLayer(layer, nullptr);
    arc->SetCentre(centre);
    arc->SetStartPoint(start);
    arc->SetEndPoint(end);
    arc->Recalc();
    return arc.release();
}

} // namespace

CShape* CCurve::NodeCommandResult(int command, CControlsParams* rec, BOOL selected, int* kept, int* absorbed)
{
    *kept = 0;
    const int n = LastIndex();
    switch (command) {
    case kNodeEditToLine:
        if (!selected)
            break;
        return new (std::nothrow) CLine(First(), Last(), &m_pen, &m_brush, m_layer);
    case kNodeEditToArc:
        if (!selected || First().Equals(Last()))
            break;
        return HalfCircleOver(First(), Last(), m_pen, m_brush, m_layer);
    case kNodeEditDeleteSegment:
        if (!selected)
            break;
        return nullptr;
    case kNodeEditFlip: {
        if (!selected || First().Equals(Last()))
            break;
        // The curve is mirrored in its chord: it bulges to the other side.
        const double dx = Last().x - First().x;
        const double dy = Last().y - First().y;
        const double d2 = dx * dx + dy * dy;
        CDPoint points[kCurveMaxPoints];
        for (int i = 0; i <= n; ++i) {
            const CDPoint& p = m_points[i];
            const double t = ((p.x - First().x) * dx + (p.y - First().y) * dy) / d2;
            const CDPoint foot(First().x + t * dx, First().y + t * dy);
            points[i] = CDPoint(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
        }
        points[0] = First();
        points[n] = Last();
        auto* flipped = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
        if (flipped) {
            flipped->SetPoints(points);
            flipped->Recalc();
        }
        return flipped;
    }
    case kNodeEditAddNode: {
        if (!selected || !IsBezier())
            break;
        // The new node halves the curve; both halves keep its shape exactly.
        BezierPiece first;
        BezierPiece second;
        SplitBezierHalf(Piece(), &first, &second);
        NodeVec nodes;
        std::unique_ptr<CCurve> a(new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer));
        std::unique_ptr<CCurve> b(new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer));
        if (!a || !b)
            return nullptr;
        a->SetPiece(first);
        b->SetPiece(second);
        OutlineNodesOf(a.get(), &nodes);
        OutlineNodesOf(b.get(), &nodes);
        return MakePolyCurve(m_pen, &m_brush, m_layer, nodes).release();
    }
    case kNodeEditSmoothNode: {
        // The handle beside a smooth node is turned, keeping its length: straight on from a
        // neighbour that only gives a direction (align), or half-way between where it points and
        // straight on when the neighbour turns its own handle too (bisect).
        std::unique_ptr<CCurve> smooth;
        auto turn = [&](int index, const CDPoint& node, int joinCode, double neighbour) {
            const CDPoint& handle = m_points[index];
            const double length = std::hypot(handle.x - node.x, handle.y - node.y);
            if (length <= 0.0)
                return;
            double direction = neighbour + kPi;
            if (joinCode == kSmoothBisect)
                direction = neighbour + (AngleDifference(neighbour, node.AngleTo(handle), 0) + kPi) / 2.0;
            if (!smooth)
                smooth.reset(new (std::nothrow) CCurve(*this));
            if (smooth)
                smooth->SetPoint(index, CDPoint(node.x + length * std::cos(direction),
                                                node.y + length * std::sin(direction)));
        };
        auto smoothJoin = [](int joinCode) { return joinCode == kSmoothAlign || joinCode == kSmoothBisect; };
        if (smoothJoin(rec->m_startCode) && IsSelectedNode(rec, First()) && rec->m_startDirection != kDirectionUnset
            && rec->m_startNeighbour)
            turn(1, First(), rec->m_startCode, rec->m_startDirection);
        if (smoothJoin(rec->m_endCode) && IsSelectedNode(rec, Last()) && rec->m_endDirection != kDirectionUnset
            && rec->m_endNeighbour)
            turn(n - 1, Last(), rec->m_endCode, rec->m_endDirection);
        if (!smooth)
            break;
        smooth->Recalc();
        return smooth.release();
    }
    case kNodeEditDeleteNode:
        // A free end goes with the curve. A node between two segments is taken out by merging
        // them: at the start the neighbour before reaches over this curve (its own step makes
        // the merged shape and this curve goes); at the end this curve takes in the next.
        if (IsSelectedNode(rec, First())) {
            if (rec->m_startCode == kNodeFreeEnd && !rec->m_startNeighbour)
                return nullptr;
            if (JoinsNeighbour(rec->m_startCode) && rec->m_startNeighbour) {
                CShape* trial = nullptr;
                if (rec->m_startNeighbour->ExtendTo(this, rec->m_joinPoint, 0, &trial)) {
                    delete trial;
                    *absorbed = 1;
                    return nullptr;
                }
            }
            break;
        }
        if (IsSelectedNode(rec, Last())) {
            if (rec->m_endCode == kNodeFreeEnd && !rec->m_endNeighbour)
                return nullptr;
            if (JoinsNeighbour(rec->m_endCode) && rec->m_endNeighbour) {
                CShape* merged = nullptr;
                rec->m_joinDone = ExtendTo(rec->m_endNeighbour, rec->m_joinPoint, 0, &merged);
                if (rec->m_joinDone && merged)
                    return merged;
                if (rec->m_joinDone)
                    return nullptr;
            }
        }
        break;
    case kNodeEditAdjust:
        if (!selected)
            break;
        return static_cast<CShape*>(rec->m_adjusted ? rec->m_adjusted->Duplicate() : Duplicate());
    default:
        break;
    }
    *kept = 1;
    return static_cast<CShape*>(Duplicate());
}

CShape* CCurve::CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                                CShapeList* editList, int* absorbed, ShapeResult* code)
{
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.CopyForNodeEdit(command, rec, layerId, nodesOut, editList, absorbed, code)
                                     : nullptr;
    }
    const BOOL selected = IsSelectedIn(rec);
    int kept = 0;
    int merged = 0;
    CShape* result = NodeCommandResult(command, rec, selected, &kept, &merged);
    if (absorbed)
        *absorbed = merged;
    if (!result) {
        const bool goes = command == kNodeEditDeleteSegment || command == kNodeEditDeleteNode;
        if (!goes && code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (layerId != kLayerAny)
        result->SetLayer(layerId, nullptr);
    // The answer stays in edit unless it was split: the halves are picked anew.
    if (selected && editList && command != kNodeEditAddNode)
        editList->AddCloneTail(result);
    if (nodesOut) {
        CDPoint p;
        if (result->GetStartPoint(&p) && IsSelectedNode(rec, p))
            nodesOut->AddUnique(p);
        if (result->GetEndPoint(&p) && IsSelectedNode(rec, p))
            nodesOut->AddUnique(p);
    }
    return result;
}
