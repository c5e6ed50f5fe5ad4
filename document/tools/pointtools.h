#pragma once
// The point tools: a single point or a construction point at each click or at the crossing of
// two shapes nearest it, and rows of construction points that a located object makes itself, at
// angle steps round an arc or circle, at distances along it or dividing it into equal parts.
// Each point and each row is one undo step; the tools repeat until cancelled.
#include "document/core/tool.h"
#include "document/tools/lineids.h"

class CDPoint;
class CKVDialog;
class CShape;
class CToolContext;

enum class PointRowKind : int { kAround, kAlong, kDividing };

class CPointTools final : public CTool {
public:
    void OnDrawSinglePoint(CToolContext& ctx);
    void OnDrawConstructionPoint(CToolContext& ctx);
    void OnPointsAroundArc(CToolContext& ctx) { PointRow(ctx, PointRowKind::kAround); }
    void OnPointsAlongObject(CToolContext& ctx) { PointRow(ctx, PointRowKind::kAlong); }
    void OnPointsDividingObject(CToolContext& ctx) { PointRow(ctx, PointRowKind::kDividing); }
    // A construction point where two shapes cross within the pick aperture of the click.
    void OnPointAtIntersection(CToolContext& ctx);

    // The settings dialogs of the point rows and the tool variables.
    static void ExchangePoints(CToolContext& ctx, int settingsId, CKVDialog& dlg, bool apply);

private:
    // Style 0 a single point, 1 a construction point.
    static void DrawPoint(CToolContext& ctx, int style);
    static void PointRow(CToolContext& ctx, PointRowKind kind);
    // The start step (prompt, and the dialog as the display options want it) and the end on
    // Cancel; true when the event is the click of step 1 that the tool then takes. The rubber
    // kind says whether the locks may move the click.
    static bool StartOrTakeClick(CToolContext& ctx, bool starting, int prompt, int rubberKind = kRubberStartPoint);
    // The shape under the click that the row tool takes, or null.
    static CShape* LocateFor(CToolContext& ctx, PointRowKind kind);
    // A point of the style at the place joins the drawing as its own undo step; the tool goes
    // back to its start step.
    static void AcceptPoint(CToolContext& ctx, const CDPoint& at, int style);
};
