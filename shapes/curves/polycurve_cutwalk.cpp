#include "shapes/curves/polycurve_cutwalk.h"

#include <new>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace pcedit {

NodeVec ReadNodes(const CPolyCurve& curve)
{
    NodeVec nodes;
    nodes.reserve(static_cast<size_t>(curve.GetNodeCount()));
    const CDPointTypeListD& list = curve.Nodes();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (const CDPointType* node = list.GetNextNode(pos))
            nodes.push_back(*node);
    }
    return nodes;
}

namespace {

CDPoint Midpoint(const CDPoint& a, const CDPoint& b) { return CDPoint((a.x + b.x) * 0.5, (a.y + b.y) * 0.5); }

}  // namespace

Walk WalkNodes(const NodeVec& nodes, bool degenerate)
{
    Walk walk;
    const int n = static_cast<int>(nodes.size());
    if (n == 0)
        return walk;
    if (nodes[0].type != kNodeMoveTo) {
        walk.corrupt = true;
        return walk;
    }
    if (degenerate) {
        Segment s;
        s.kind = kSegmentPoint;
        s.count = 1;
        s.p[0] = nodes[0].GetPoint();
        s.startNode = s.firstNode = s.endNode = 0;
        s.nextNode = 1;
        walk.segments.push_back(s);
        return walk;
    }
    CDPoint last;
    int lastNode = -1;
    bool lastImplied = false;
    for (int i = 0; i < n;) {
        const CDPointType& node = nodes[i];
        Segment s;
        s.p[0] = last;
        s.startNode = lastNode;
        s.impliedStart = lastImplied;
        s.firstNode = i;
        switch (node.type) {
        case kNodeMoveTo:
            last = node.GetPoint();
            lastNode = i;
            lastImplied = false;
            ++i;
            continue;
        case kNodeLineTo:
            s.kind = kSegmentLine;
            s.count = 2;
            s.p[1] = node.GetPoint();
            s.endNode = i;
            s.nextNode = i + 1;
            break;
        case kNodeCubicControl:
            if (i + 2 >= n || nodes[i + 1].type != kNodeCubicControl || nodes[i + 2].type != kNodeCubicEnd) {
                walk.corrupt = true;
                return walk;
            }
            s.kind = kSegmentCubic;
            s.count = 4;
            s.p[1] = node.GetPoint();
            s.p[2] = nodes[i + 1].GetPoint();
            s.p[3] = nodes[i + 2].GetPoint();
            s.endNode = i + 2;
            s.nextNode = i + 3;
            break;
        case kNodeQuadControl:
            if (i + 1 >= n) {
                walk.corrupt = true;
                return walk;
            }
            s.kind = kSegmentQuadratic;
            s.count = 3;
            s.p[1] = node.GetPoint();
            if (nodes[i + 1].type == kNodeQuadControl) {
                s.p[2] = Midpoint(node.GetPoint(), nodes[i + 1].GetPoint());
                s.endNode = i;
                s.impliedEnd = true;
                s.nextNode = i + 1;
            } else if (nodes[i + 1].type == kNodeQuadEnd) {
                s.p[2] = nodes[i + 1].GetPoint();
                s.endNode = i + 1;
                s.nextNode = i + 2;
            } else {
                walk.corrupt = true;
                return walk;
            }
            break;
        default:
            // Stray ends and unknown types belong to no piece.
            ++i;
            continue;
        }
        last = s.End();
        lastNode = s.endNode;
        lastImplied = s.impliedEnd;
        i = s.nextNode;
        walk.segments.push_back(s);
    }
    return walk;
}

Walk WalkOf(const CPolyCurve& curve)
{
    Walk walk = WalkNodes(ReadNodes(curve), curve.IsDegenerate() != FALSE);
    if (walk.corrupt)
        ReportCorruptPath();
    return walk;
}

std::unique_ptr<CShape> SegmentShape(const Segment& segment, const CShapePen& pen, int layer, const CShapeBrush* brush)
{
    const CShapeBrush empty;
    const CShapeBrush& fill = brush ? *brush : empty;
    switch (segment.kind) {
    case kSegmentPoint:
        return std::unique_ptr<CShape>(new (std::nothrow) CSinglePoint(segment.p[0], pen, fill, layer, 0));
    case kSegmentLine:
        return std::unique_ptr<CShape>(new (std::nothrow) CLine(segment.p[0], segment.p[1], &pen, &fill, layer));
    case kSegmentCubic:
    case kSegmentQuadratic: {
        const int degree = segment.kind == kSegmentCubic ? kCurveCubic : kCurveQuadratic;
        std::unique_ptr<CCurve> curve(new (std::nothrow) CCurve(kCurveBezier, degree, pen, fill, layer));
        if (!curve)
            return nullptr;
        for (int i = 0; i < segment.count; ++i)
            curve->SetControlPoint(i, segment.p[i]);
        curve->Recalc();
        return curve;
    }
    default:
        return nullptr;
    }
}

BOOL OutlineNodesOf(CShape* shape, NodeVec* out)
{
    if (!shape || !out)
        return FALSE;
    if (auto* poly = dynamic_cast<CPolyCurve*>(shape)) {
        NodeVec nodes = ReadNodes(*poly);
        out->insert(out->end(), nodes.begin(), nodes.end());
        return !nodes.empty();
    }
    if (auto* line = dynamic_cast<CLine*>(shape)) {
        out->emplace_back(line->Start(), kNodeMoveTo);
        out->emplace_back(line->End(), kNodeLineTo);
        return TRUE;
    }
    CPolyCurve scratch;
    scratch.AppendShapeOutline(shape);
    NodeVec nodes = ReadNodes(scratch);
    out->insert(out->end(), nodes.begin(), nodes.end());
    return !nodes.empty();
}

void AppendRange(NodeVec* out, const NodeVec& nodes, int first, int last)
{
    if (first < 0)
        first = 0;
    for (int i = first; i <= last && i < static_cast<int>(nodes.size()); ++i)
        out->push_back(nodes[static_cast<size_t>(i)]);
}

void AppendSegmentNodes(NodeVec* out, const Segment& segment, const NodeVec&)
{
    out->emplace_back(segment.Start(), kNodeMoveTo);
    switch (segment.kind) {
    case kSegmentLine:
        out->emplace_back(segment.p[1], kNodeLineTo);
        break;
    case kSegmentCubic:
        out->emplace_back(segment.p[1], kNodeCubicControl);
        out->emplace_back(segment.p[2], kNodeCubicControl);
        out->emplace_back(segment.p[3], kNodeCubicEnd);
        break;
    case kSegmentQuadratic:
        out->emplace_back(segment.p[1], kNodeQuadControl);
        out->emplace_back(segment.p[2], kNodeQuadEnd);
        break;
    default:
        break;
    }
}

namespace {

// Every node made first, so that a shortage of memory changes nothing.
bool MakeNodeObjects(const NodeVec& nodes, std::vector<std::unique_ptr<CDPointType>>* made)
{
    made->reserve(nodes.size());
    for (const CDPointType& node : nodes) {
        std::unique_ptr<CDPointType> copy(new (std::nothrow) CDPointType(node));
        if (!copy)
            return false;
        made->push_back(std::move(copy));
    }
    return true;
}

bool MoveNodesInto(CPolyCurve& curve, std::vector<std::unique_ptr<CDPointType>>& made)
{
    for (auto& node : made) {
        if (!curve.AddTailNode(node.get()))
            return false;
        node.release();
    }
    return true;
}

}  // namespace

std::unique_ptr<CPolyCurve> MakePolyCurve(const CShapePen& pen, const CShapeBrush* brush, int layer,
                                          const NodeVec& nodes)
{
    const CShapeBrush empty;
    std::unique_ptr<CPolyCurve> curve(new (std::nothrow) CPolyCurve(pen, brush ? *brush : empty, layer));
    if (!curve)
        return nullptr;
    std::vector<std::unique_ptr<CDPointType>> made;
    if (!MakeNodeObjects(nodes, &made) || !MoveNodesInto(*curve, made))
        return nullptr;
    curve->Recalc();
    return curve;
}

BOOL ReplaceNodes(CPolyCurve& curve, const NodeVec& nodes)
{
    std::vector<std::unique_ptr<CDPointType>> made;
    if (!MakeNodeObjects(nodes, &made))
        return FALSE;
    curve.DeleteAllNodes();
    const bool ok = MoveNodesInto(curve, made);
    curve.Recalc();
    return ok ? TRUE : FALSE;
}

BYTE PhaseAtEnd(const CPolyCurve& curve, const Walk& walk)
{
    const CShapePen& pen = curve.GetPen();
    if (!pen.IsPatterned())
        return 0;
    BYTE phase = pen.m_phase;
    for (const Segment& segment : walk.segments) {
        std::unique_ptr<CShape> shape = SegmentShape(segment, pen, curve.GetLayer());
        if (!shape)
            break;
        shape->SetPenFlag(phase);
        phase = static_cast<BYTE>(shape->TestEndPoint(0));
    }
    return phase;
}

double OutlineLength(const CPolyCurve& curve, const Walk& walk)
{
    double length = 0.0;
    for (const Segment& segment : walk.segments) {
        if (std::unique_ptr<CShape> shape = SegmentShape(segment, curve.GetPen(), curve.GetLayer()))
            length += shape->GetLength();
    }
    return length;
}

}  // namespace pcedit
