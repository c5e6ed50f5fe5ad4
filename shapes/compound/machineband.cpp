#include "shapes/compound/machineband.h"

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// A pen no wider than the device's own draws the shape as it is.
constexpr double kDevicePenMargin = 1e-6;
// The output words that tell a driver it is drawing the band of a pen wider than its own: the
// first three set, the sixth clear.
constexpr int kBandOutputWordsSet[] = {0, 1, 2};
constexpr int kBandOutputWordClear = 5;

} // namespace

BOOL DrawWiderThanDevicePen(CShape& shape, CDrawParams* ctx)
{
    CKVFileType* driver = ctx && ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    const CShapePen& pen = shape.GetPen();
    if (!driver || !pen.IsPlain())
        return FALSE;
    double deviceWidth = 0.0;
    double unused = 0.0;
    if (!driver->GetToolWidth(ctx, deviceWidth, unused) || !(pen.m_width - kDevicePenMargin > deviceWidth))
        return FALSE;
    CDblLine band(shape.GetLayer());
    if (!band.CreateFromShape(&shape, TRUE, &ctx->m_tolerances, ctx, nullptr))
        return FALSE;
    CShapeBrush brush = band.GetBrush();
    driver->AdjustBrush(brush);
    band.SetBrush(brush);
    band.Recalc();
    // Without a band the shape still reaches the device in its own pen.
    if (!band.GetOutline() || band.GetOutline()->IsEmpty())
        return FALSE;
    CDrawParams bandCtx(*ctx);
    for (int word : kBandOutputWordsSet)
        bandCtx.m_outputWords[word] = 1;
    bandCtx.m_outputWords[kBandOutputWordClear] = 0;
    // The band's fill is the pen's own body: drawn with its edge in whatever walk draws the pen.
    bandCtx.m_drawMode = kDrawNormal;
    band.DrawFill(&bandCtx, nullptr);
    ctx->CopyState(bandCtx);
    return TRUE;
}

BOOL BuildStrokeOutlineInPath(CShape& shape, const CShape& source, double halfWidth)
{
    CPath* path = AsPath(&shape);
    if (!path)
        return FALSE;
    if (const auto* line = dynamic_cast<const CLine*>(&source))
        return path->SetToLineStroke(*line, halfWidth);
    if (const auto* arc = dynamic_cast<const CArc*>(&source))
        return path->SetToArcStroke(*arc, halfWidth);
    if (const auto* circle = dynamic_cast<const CCircle*>(&source))
        return path->SetToCircleStroke(*circle, halfWidth);
    if (const auto* point = dynamic_cast<const CSinglePoint*>(&source))
        return path->SetToPointStroke(*point, halfWidth);
    return FALSE;
}
