#pragma once
// The shape tools: rectangles, triangle, parallelogram, regular polygons, star and ellipses,
// each drawn as one poly-curve. The rectangle, ellipse, polygon and star tools also draw the
// regions of the clip, delete and select commands.
#include <array>
#include <functional>

#include "dialogs/tools/tooldlgstate.h"
#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CPolyCurve;
class CRegPolyDlg;
class CStarDlg;
class CToolContext;
struct CToolStep;

class CShapeTools final : public CTool {
public:
    void OnDrawRectangle(CToolContext& ctx);
    void OnDrawRectangleAnyAngle(CToolContext& ctx);
    void OnDrawTriangle(CToolContext& ctx);
    void OnDrawParallelogram(CToolContext& ctx);
    void OnDrawPolygon(CToolContext& ctx);
    void OnDrawPolygonOnSide(CToolContext& ctx);
    void OnDrawStar(CToolContext& ctx);
    void OnDrawEllipseByCentre(CToolContext& ctx);
    void OnDrawEllipseInParallelogram(CToolContext& ctx);
    void DrawEllipseInBox(CToolContext& ctx);

    // The region tools: the rectangle of the mode (kRectangleDraw, kRectangleClip) is left in
    // preview 0 at step kRectangleDone; the polygon and star with their dialog (showDialog).
    void RunRectangleTool(CToolContext& ctx, int mode, int firstPrompt, int secondPrompt);
    void DrawPolygonByCentre(CToolContext& ctx, int showDialog);
    void DrawStar(CToolContext& ctx, int showDialog);

    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    void ExchangeRegPoly(CToolContext& ctx, CRegPolyDlg& dlg, bool apply);
    static void ExchangeStar(CToolContext& ctx, CStarDlg& dlg, bool apply);

    // Which sizes of the polygon are located with the mouse, and which are taken as typed.
    CRegPolyDlgState& RegPolyDlgState() { return m_regPolyDlgState; }

private:
    void SetPoint(CToolContext& ctx, int index, const CDPoint& point);
    CToolStep FirstPointStep(CToolContext& ctx, std::function<void()> build);
    // A poly-curve with the tool's pen and brush; a region outline while a clip region is drawn.
    CPolyCurve* NewToolPolyCurve(CToolContext& ctx, bool regionOutline) const;
    CPolyCurve* WorkingPolyCurve(CToolContext& ctx) const;
    bool TakeWorkingSide(CToolContext& ctx);
    void TakeRectangleGhost(CToolContext& ctx);
    void ShowRectangleThirdCorner(CToolContext& ctx, bool reapplied);
    void RunThreeCornerTool(CToolContext& ctx, int firstPrompt, int secondPrompt, int thirdPrompt, bool triangle);
    void ShowThirdPointGhost(CToolContext& ctx, int prompt, int rubberKind);
    void ReapplyThirdPoint(CToolContext& ctx, int prompt, bool triangle);
    void TakeThirdCorner(CToolContext& ctx, int event, bool triangle);
    bool CloseWorkingShape(CToolContext& ctx, const CDPoint& point, bool triangle);
    int BuildPolygonAtCentre(CToolContext& ctx, const CDPoint& centre, bool& valid);
    void RunEllipseTool(CToolContext& ctx, int firstPrompt, int secondPrompt, int rubberKind, bool regionOutline);

    CRegPolyDlgState m_regPolyDlgState;
    // The located points of the running tool; the views' rubber bands start from them too.
    std::array<CDPoint, 4> m_points{};
};
