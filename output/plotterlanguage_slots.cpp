// The writer as a drawing context's output target: the file-type slots through which shapes
// ask whether they belong to the walk and hand over their lines and points.
#include <algorithm>
#include <memory>

#include "output/odevice.h"
#include "output/plotterlanguage.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

CWriterPassContext CPlotterLanguage::PassContextFor(const CDrawParams& ctx) const
{
    CWriterPassContext pass;
    pass.m_dScale = ctx.m_scale;
    pass.m_bPenPass = ctx.IsPerPen();
    pass.m_nPassPen = ctx.CurrentPen();
    pass.m_bSingleColour = m_bSingleColour;
    pass.m_singleColour = m_singleColour;
    pass.m_colourList = m_colourList;
    return pass;
}

int CPlotterLanguage::IsShapeIncluded(CShape* shape, CDrawParams* ctx)
{
    if (!shape || !ctx)
        return 0;
    return IsOutlineExcluded(shape->GetPen(), PassContextFor(*ctx));
}

int CPlotterLanguage::SelectToolForShape(CShape* shape, CDrawParams* ctx)
{
    if (!shape || !ctx)
        return 0;
    CDRect extent;
    shape->GetExtent(&extent);
    const ShapeOutput decision = SelectToolFor(shape->GetPen(), shape->GetBrush(), extent, PassContextFor(*ctx));
    if (decision == ShapeOutput::Whole)
        return 0;
    if (decision == ShapeOutput::Skip)
        return 1;
    // Only one part belongs to this walk: a copy without the other part is drawn, and asked
    // again, so that the shape itself is never altered during output.
    std::unique_ptr<CShape> copy(static_cast<CShape*>(shape->Duplicate()));
    if (!copy)
        return 1;
    if (decision == ShapeOutput::OutlineOnly)
        copy->SetBrushRecalc(m_emptyBrush);
    else
        copy->SetPen(m_emptyPen);
    CDrawParams sub(*ctx);
    copy->DrawWithAttributes(&sub);
    ctx->CopyState(sub);
    return 1;
}

int CPlotterLanguage::OutputLine(CLine* line, CDrawParams* ctx)
{
    if (!line || !ctx)
        return 0;
    return OutputLineSegment(line->Start(), line->End(), ctx->m_map);
}

int CPlotterLanguage::OutputPoint(CSinglePoint* point, CDrawParams* ctx)
{
    if (!point || !ctx)
        return 0;
    return OutputSinglePointAt(point->Point(), ctx->m_map);
}

int CPlotterLanguage::GetToolWidth(CDrawParams* ctx, double& width, double& second)
{
    return GetToolSize(ctx ? ctx->m_scale : 1.0, width, second);
}

int CPlotterLanguage::AdjustPenAndBrush(const CDRect& extent, CDrawParams* ctx, CShapePen&, CShapeBrush& brush)
{
    if (brush.IsGraduated() || brush.IsTexture()) {
        brush.SetNone();
        return 1;
    }
    if (!brush.IsSolid())
        return 0;
    // A pen cannot lay down a solid area: the fill becomes hatching drawn with the pen that
    // the smaller side of the shape would choose, at that pen's spacing.
    const double scale = ctx && ctx->m_scale != 0.0 ? ctx->m_scale : 1.0;
    const COLORREF colour = brush.GetFillColour();
    CShapeBrush hatch;
    hatch.SetHatch();
    if (!hatch.IsHatch())
        return 0;
    hatch.SetFillColour(colour);
    if (ctx && ctx->m_fixedHatchAngle) {
        hatch.SetFillAngle(ctx->m_hatchAngle);
        hatch.SetOptionB(ctx->m_hatchOptionB);
        hatch.SetOptionC(ctx->m_hatchOptionC);
        hatch.SetOptionD(ctx->m_hatchOptionD);
    } else {
        double angle = 0.0;
        if (brush.GetFillAngle(&angle))
            hatch.SetFillAngle(angle);
        hatch.SetOptionB(brush.GetOptionB());
        hatch.SetOptionC(brush.GetFillOptionC());
        hatch.SetOptionD(brush.GetFillOptionD());
    }
    const double wanted = std::min(extent.Width(), extent.Height()) / scale;
    double penWidth = 0.0, spacing = 0.0;
    if (m_pDevice && m_pDevice->GetPenSize(wanted, static_cast<int>(colour), penWidth, spacing)) {
        CShapePen hatchPen;
        hatch.GetFillPen(&hatchPen);
        hatchPen.m_width = scale * penWidth;
        hatchPen.m_colour = colour;
        hatch.SetFillPen(hatchPen);
        hatch.SetFillSpacing(scale * spacing);
    }
    hatch.SetFillOrigin(CDPoint(extent.left, extent.bottom));
    brush = hatch;
    return 1;
}
