#pragma once
// The boundary tools: Boundary Fill and Clip Path by Boundary find the closed region around a
// click with the boundary tracer, then the regions of any islands clicked inside it, and make a
// filled path or a clip path of them. A hatch fill may have its origin located last.
#include "document/core/tool.h"

class CFlSelDlg;
class CShapeBrush;
class CToolContext;

class CBoundaryTools final : public CTool {
public:
    void OnBoundaryFill(CToolContext& ctx);
    void OnClipPathFromBoundary(CToolContext& ctx);
    static void ExchangeBoundaryFill(CToolContext& ctx, CFlSelDlg& dlg, bool apply);

private:
    // Traces the region at the click and asks the question about islands; true when the tool
    // now waits for a click (an island, or the hatch origin).
    static bool TraceFillRegion(CToolContext& ctx, int question, bool originMayBeAsked);
    // The routine option needs a current fill and there is none: told, and the fill style
    // command offered; true when the tool cannot go on now.
    static bool FillLacking(CToolContext& ctx);
    // The fill the new boundary fill takes, whose hatch origin the tool may locate.
    static CShapeBrush& FillBrush(CToolContext& ctx);
    static void AskForHatchOrigin(CToolContext& ctx);
    static void FinishFill(CToolContext& ctx);
    static void FinishClipPath(CToolContext& ctx);
};
