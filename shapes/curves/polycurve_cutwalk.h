#pragma once
// The editing operations' view of a poly-curve: the node list copied into a vector and read as
// the same segments the segment walk hands out, each with the indices of the nodes it is made
// of. Cutting, trimming, merging and node editing rebuild node lists from those indices and
// only write the finished list back (or into a new poly-curve), so a failure half way leaves
// the source as it was.
#include <memory>
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/dpointtype.h"
#include "shapes/curves/polycurve.h"

class CIntersectParams;
class CShapeBrush;
class CShapeList;
class CShapePen;

namespace pcedit {

using NodeVec = std::vector<CDPointType>;

struct Segment {
    int kind = kSegmentLine;  // kSegmentPoint, kSegmentLine, kSegmentCubic, kSegmentQuadratic
    int count = 2;            // points used in p: 1, 2, 4 or 3
    CDPoint p[4];
    // The node that holds the start point; for a quadratic piece that starts on the implied
    // midpoint of two controls, the control before it (impliedStart set).
    int startNode = -1;
    bool impliedStart = false;
    // The first node after the start (the walk's current position).
    int firstNode = -1;
    // The node that holds the end point; for a quadratic piece that ends on an implied midpoint,
    // its own control (impliedEnd set).
    int endNode = -1;
    bool impliedEnd = false;
    // Where the next step starts (the node count at the end of the list).
    int nextNode = 0;

    const CDPoint& Start() const { return p[0]; }
    const CDPoint& End() const { return p[count - 1]; }
    bool IsBezier() const { return kind == kSegmentCubic || kind == kSegmentQuadratic; }
};

struct Walk {
    std::vector<Segment> segments;
    bool corrupt = false;
};

NodeVec ReadNodes(const CPolyCurve& curve);
// The segments of a node list as the segment walk gives them; a degenerate list gives one point
// segment at its first node. Stops at corrupt data (nothing shown).
Walk WalkNodes(const NodeVec& nodes, bool degenerate);
// The walk of the poly-curve's own nodes; corrupt data is reported once (18024).
Walk WalkOf(const CPolyCurve& curve);

// The segment as a shape of its own (a CSinglePoint, CLine or CCurve) with the pen, the brush
// (empty when none is given) and the layer; null when it cannot be made.
std::unique_ptr<CShape> SegmentShape(const Segment& segment, const CShapePen& pen, int layer,
                                     const CShapeBrush* brush = nullptr);
// The nodes a line, a Bezier curve or a poly-curve gives as an outline (each line or curve with
// its own move-to); FALSE for any other shape.
BOOL OutlineNodesOf(CShape* shape, NodeVec* out);
// The nodes between two indices (both included) appended to out.
void AppendRange(NodeVec* out, const NodeVec& nodes, int first, int last);
// The nodes of the segment itself, starting with a move-to on its start.
void AppendSegmentNodes(NodeVec* out, const Segment& segment, const NodeVec& nodes);

// A new poly-curve with the pen, the brush (empty for null) and the layer holding the nodes,
// recalculated; null when memory runs out.
std::unique_ptr<CPolyCurve> MakePolyCurve(const CShapePen& pen, const CShapeBrush* brush, int layer,
                                          const NodeVec& nodes);
// Replaces the poly-curve's nodes, all or nothing, and recalculates unless told not to (the
// caller then recalculates it); FALSE (and nothing changed) when the new nodes cannot be made.
BOOL ReplaceNodes(CPolyCurve& curve, const NodeVec& nodes, bool recalc = true);

// The dash phase at the end of a run of segments starting with the pen's phase.
BYTE PhaseAtEnd(const CPolyCurve& curve, const Walk& walk);
// The length of the outline: the sum of the segments' lengths.
double OutlineLength(const CPolyCurve& curve, const Walk& walk);

// Where other shapes cross a segment, by parameter along it (0 at its start, 1 at its end);
// crossings on the segment's ends are only counted, and coinciding outlines are no crossings.
struct Crossing {
    double t = 0.0;
    CDPoint point;
};
std::vector<Crossing> SegmentCrossings(const Segment& segment, CShape* shape, CShapeList* cutters,
                                       CIntersectParams* params, int* startHits, int* endHits);
// The parameter of a point on the segment (the nearest point of the segment to it).
double ParameterOf(const Segment& segment, const CDPoint& point);
// The segment between two parameters, as a segment of the same kind.
Segment SegmentBetween(const Segment& segment, double t0, double t1);

// The segment's own cuts, as the line's and the curve's trims and Delete Part make them: the
// kept pieces are added to pieces; TRUE when a piece was added.
BOOL TrimSegmentStart(const Segment& segment, CShape* shape, CShapeList* cutters, CShapeList* pieces,
                      CIntersectParams* params, int* startHits, int* endHits);
BOOL TrimSegmentEnd(const Segment& segment, CShape* shape, CShapeList* cutters, CShapeList* pieces,
                    CIntersectParams* params, int* startHits, int* endHits);
BOOL DeleteSegmentPart(const Segment& segment, CShape* shape, const CDPoint& pick, CShapeList* cutters,
                       CShapeList* pieces, CIntersectParams* params);

inline bool SamePoint(const CDPoint& a, const CDPoint& b) { return a.Equals(b) != FALSE; }

}  // namespace pcedit
