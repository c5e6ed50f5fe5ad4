#include "shapes/core/machinestroke.h"

#include <memory>

#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// A pen no wider than the tool is the tool's own line.
constexpr double kToolMargin = 1e-6;
// The path kind of a plain drawing path.
constexpr int kPlainPathKind = 0;

} // namespace

BOOL ToolNarrowerThanPen(const CShape& shape, CDrawParams* ctx, double* toolWidth, double* spacing)
{
    CKVFileType* target = ctx && ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    if (!target || ctx->m_path || !toolWidth || !spacing)
        return FALSE;
    double width = 0.0, step = 0.0;
    if (!target->GetToolWidth(ctx, width, step) || !(width > kToolMargin))
        return FALSE;
    if (!(shape.GetPen().m_width - kToolMargin > width))
        return FALSE;
    *toolWidth = width;
    *spacing = step;
    return TRUE;
}

BOOL MachineStrokeOutline(CShape& shape, CDrawParams* ctx, CLineType* lineType, double toolWidth, double spacing,
                          double hatchAngle)
{
    CKVFileType* target = ctx ? ctx->m_pFileType : nullptr;
    if (!target)
        return FALSE;
    const CShapePen& pen = shape.GetPen();
    CShapePen tool;
    if (pen.IsPlain() || pen.IsNone()) {
        tool.CopyFrom(pen);
    } else {
        tool.SetDefault();
        tool.m_colour = pen.m_colour;
    }
    tool.m_width = toolWidth;
    CShapeBrush hatch;
    hatch.SetHatch();
    hatch.SetFillPen(tool);
    hatch.SetFillAngle(hatchAngle);
    hatch.SetFillSpacing(spacing);
    hatch.SetOptionA(0);
    hatch.SetOptionB(ctx->m_hatchOptionB);
    hatch.SetOptionC(ctx->m_hatchOptionC);
    hatch.SetOptionD(ctx->m_hatchOptionD);
    hatch.SetFillOrigin(CDPoint(0.0, 0.0));
    target->AdjustBrush(hatch);
    // The outline's segments are built without a fill: only the path hatches its inside.
    CShapeBrush none;
    none.SetNone();
    CShapeList pieces;
    std::unique_ptr<CShape> path(MakePathOfPieces(kPlainPathKind, &tool, &none, shape.GetLayer(), pieces));
    if (!path || !BuildStrokeOutline(*path, shape, (pen.m_width - toolWidth) / 2.0))
        return FALSE;
    path->SetBrush(hatch);
    // The hatch is the stroke's own body, not a fill of the shape: it goes with the outline in
    // whatever walk draws the pen. A walk of outlines would otherwise leave the inside uncut, and
    // the walk of fills never reaches a shape without a fill.
    struct ModeBack {
        CDrawParams* ctx;
        const int kept;
        ~ModeBack() { ctx->m_drawMode = kept; }
    } back{ctx, ctx->m_drawMode};
    ctx->m_drawMode = kDrawNormal;
    path->DrawFill(ctx, lineType);
    return TRUE;
}
