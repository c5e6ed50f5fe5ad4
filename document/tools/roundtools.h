#pragma once
// The arc and circle tools: by centre and point, by two or three points, semicircles and
// circles on a diameter, and arcs and circles touching one, two or three objects. The values
// left blank in the Arc or Circle Settings are located with the mouse, the others are taken as
// typed; the family remembers which are which for the life of the document.
#include <array>

#include "dialogs/tools/tooldlgstate.h"
#include "document/core/docids.h"
#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CArc;
class CArcDlg;
class CCircle;
class CCircleDlg;
class CShape;
class CSinglePoint;
class CToolContext;

class CRoundTools final : public CTool {
public:
    void OnDrawArcAngleCentrePoint(CToolContext& ctx);
    // relocates: radius and start are located again after an arc that fixed them.
    void OnDrawArcCentreStartEnd(CToolContext& ctx, bool relocates);
    void OnDrawArcTwoPointsCentre(CToolContext& ctx);
    void OnDrawArcTwoPointsRadius(CToolContext& ctx);
    void OnDrawArcThreePoints(CToolContext& ctx);
    void OnDrawCircleCentrePoint(CToolContext& ctx);
    void OnDrawCircleCentreRadius(CToolContext& ctx);
    void OnDrawCircleTwoPointsCentre(CToolContext& ctx);
    void OnDrawCircleTwoPointsRadius(CToolContext& ctx);
    void OnDrawCircleThreePoints(CToolContext& ctx);
    void OnDrawSemicircle(CToolContext& ctx);
    void OnDrawCircleOnDiameter(CToolContext& ctx);
    void DrawTangentThreeObjects(CToolContext& ctx, bool arc);
    void DrawTangentOneObject(CToolContext& ctx, bool showDialog, bool arc);
    void DrawTangentTwoObjects(CToolContext& ctx, bool showDialog, bool arc);
    void DrawTangentObjectPoint(CToolContext& ctx, bool showDialog, bool arc);
    void DrawTangentTwoLines(CToolContext& ctx, bool arc);

    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    void ExchangeArc(CToolContext& ctx, CArcDlg& dlg, bool apply);
    void ExchangeCircle(CToolContext& ctx, CCircleDlg& dlg, bool apply);

    // Which fields of the dialogs are located with the mouse, and which the tool takes as typed.
    CArcDlgState& ArcDlgState() { return m_arcDlgState; }
    CCircleDlgState& CircleDlgState() { return m_circleDlgState; }

private:
    void DrawArcByCentre(CToolContext& ctx, bool showDialog, bool relocates);
    void DrawByTwoPoints(CToolContext& ctx, bool showDialog, bool arc);
    void DrawByThreePoints(CToolContext& ctx, bool arc);
    void DrawCircleByCentre(CToolContext& ctx, bool showDialog);
    void DrawOnDiameter(CToolContext& ctx, bool arc);

    CArc* NewAttributeArc(CToolContext& ctx) const;
    CCircle* NewAttributeCircle(CToolContext& ctx) const;
    CCircle* NewConstructionCircle(CToolContext& ctx, bool arc) const;
    CCircle* NewCentreCircle(CToolContext& ctx, bool sized) const;
    bool PickContactObject(CToolContext& ctx);
    void SetPoint(CToolContext& ctx, int index, const CDPoint& point);
    void BuildArcByCentre(CToolContext& ctx);
    void ArcByCentreSecondClick(CToolContext& ctx);
    void BuildByTwoPoints(CToolContext& ctx, bool arc);
    void BuildCircleByCentre(CToolContext& ctx);
    void BuildOnDiameter(CToolContext& ctx, bool arc);
    void BuildTangentThreeObjects(CToolContext& ctx, bool arc);
    void BuildTangentOneObject(CToolContext& ctx, bool arc);
    void TouchedPair(CToolContext& ctx, CSinglePoint* point, CShape*& first, CShape*& second) const;
    void ShowTouchingConstruction(CToolContext& ctx, bool arc, CSinglePoint* point);
    void BuildTangentTwoObjects(CToolContext& ctx, bool arc, CSinglePoint* point);
    void PlaceTouchingCentre(CToolContext& ctx, bool arc, CSinglePoint* point);
    void BuildTangentTwoLines(CToolContext& ctx, bool arc);

    CArcDlgState m_arcDlgState;
    CCircleDlgState m_circleDlgState;
    // The located points of the running tool; the views' rubber bands start from them too.
    std::array<CDPoint, 3> m_points{};
    // Centre, Start, End: whether the point located first is the centre (1) or the start (0).
    int m_arcCentreFlag = 1;
    // The radius of the placed construction circle while the included angle is located.
    double m_touchRadius = 0.0;
};
