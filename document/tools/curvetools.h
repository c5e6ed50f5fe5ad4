#pragma once
// The curve tools and the path engine.
//
// The Bezier curve tools draw a smooth curve through points located one by one: closed, open
// with free ends, or open with its tangent directions fixed at both ends. The working curve
// (ghost 0) holds the last fixed piece and the rubber piece to the cursor; each click moves the
// fixed piece over into the growing curve (preview 0), and the finish adds that curve to the
// drawing.
//
// The path engine draws the compound path, the compound track, the track areas, the Bezier
// double lines and the outlines of the lasso and area regions: between two located points it
// adds one segment of the current segment kind (line, Bezier or arc, each in an open and a
// closing form), chosen at any time with the Path Segment commands. New Sub-Path finishes the
// sub-path being drawn and starts the next at the following click.
#include <array>
#include <functional>

#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CPath;
class CShape;
class CShapePen;
class CToolContext;

class CCurveTools final : public CTool {
public:
    void OnDrawBezierClosed(CToolContext& ctx) { OnDrawBezier(ctx, true); }
    void OnDrawBezierOpen(CToolContext& ctx) { OnDrawBezier(ctx, false); }
    void OnDrawBezier(CToolContext& ctx, bool closed);
    void OnDrawBezierTangents(CToolContext& ctx);

    // The path engine: the path type (curvetools::kPath..., cliptools::kPathType...) and the
    // kind of the path it makes (kPathDrawing ...).
    void OnDrawPath(CToolContext& ctx, int typeCode, int pathKind);
    void OnDrawCompoundPath(CToolContext& ctx);
    void OnDrawCompoundTrack(CToolContext& ctx);
    void OnDrawLinearTrackArea(CToolContext& ctx);
    void OnDrawCompoundTrackArea(CToolContext& ctx);
    // A Path Segment command: the segment kind (curvetools::kSeg...) for the next segments.
    void OnPathSegment(CToolContext& ctx, int kind);

    bool FollowRubberBand(CToolContext& ctx, int rubberKind, CDPoint& point, bool& valid) override;
    void Reset() override;

private:
    // What the tool's event loop does after a shared step: return, run the (new) step at once,
    // or go on with the step's own work.
    enum class Next { Return, Again, Go };
    void RunSteps(CToolContext& ctx, const std::function<Next()>& step);
    Next GatePoint(CToolContext& ctx, bool cancelEnds);
    Next TakePoint(CToolContext& ctx, int index, bool cancelEnds, bool apartFromStart);
    Next TakeStartPoint(CToolContext& ctx);
    Next TakeTangentPoint(CToolContext& ctx, int index, int startPrompt);
    Next TakeNextPoint(CToolContext& ctx, int step, const CShapePen& pen);
    bool TakeCurvePoint(CToolContext& ctx);
    void FinishBezier(CToolContext& ctx, bool closed, const CShapePen& pen);

    bool FollowPath(CToolContext& ctx, const CDPoint& point);
    void StartPathAt(CToolContext& ctx, const CDPoint& point, int pathKind, const CShapePen& pen);
    static CShape* CheckDrawnClipPath(CToolContext& ctx, CPath* clip);
    void CommitSegment(CToolContext& ctx);
    void FinishSubPath(CToolContext& ctx, int typeCode);
    void FinishPath(CToolContext& ctx, int typeCode);

    // The located point at index, also the tool point the views' rubber bands start from.
    void SetPoint(CToolContext& ctx, int index, const CDPoint& point);

    // The located points: the start of the curve or sub-path (for the tangent curve, the point
    // on its start tangent) and the last point; the end-tangent path type keeps its points on
    // the start and end tangents at 2 and 3.
    std::array<CDPoint, 4> m_points{};
    // New Sub-Path was chosen: the next click starts the next sub-path (pending); the running
    // sub-path is still to be finished (requested).
    bool m_subPathPending = false;
    bool m_subPathRequested = false;
};
