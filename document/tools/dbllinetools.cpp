/*
 * Draws a double line from located points and carries its settings between the tool variables and
 * the dialog. The working line lives in ghost 0, its centre path made of the pieces fixed so far
 * and one rubber piece at the end. The first click creates that ghost, each later click fixes the
 * rubber piece and appends a new one, and the finish removes the rubber piece and moves the line
 * from the ghosts into the drawing. The handlers are static, so only the context's ghost, step and
 * tool point carry a line from one event to the next.
 */
#include "document/tools/dbllinetools.h"

#include "dialogs/properties/dbllinedlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

enum DblLineToolStep : int {
    kDblStepStart = 0,
    kDblStepFirstPoint = 1,
    kDblStepNextPoint = 2,
};

// The working double line is drawn thin and grey whatever the current pen: it shows where the
// band will lie, not how it will look.
constexpr COLORREF kConstructionGrey = RGB(0x80, 0x80, 0x80);

CShapePen ConstructionPen()
{
    CShapePen pen;
    pen.SetPlainColour(kConstructionGrey);
    return pen;
}

// The working double line's rubber segment: the last piece of its centre path, from the last
// located point to the cursor.
BOOL AddRubberSegment(CDblLine& line, const CDPoint& from, int layer)
{
    const CShapePen pen = ConstructionPen();
    auto* segment = new CLine(from, from, &pen, nullptr, layer);
    // The path owns the segment only after a successful AddSegment; until then it has to be
    // deleted here.
    if (!line.GetCentrePath()->AddSegment(segment)) {
        delete segment;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void CDblLineTools::OnDrawDoubleLine(CToolContext& ctx, bool closed)
{
    CPointTool(ctx, {
                        StartStep(ctx, kDblStepStart,
                                  {.dialog = 1,
                                   .reappliesHere = true,
                                   .show = [&ctx] { ctx.NextStep(kPromptLocateStart, kRubberStartPoint); }}),
                        {kDblStepFirstPoint, false, false, [&ctx](int) { FirstPoint(ctx); }},
                        {kDblStepNextPoint, false, false, [&ctx, closed](int) { NextPoint(ctx, closed); }},
                    })
        .Run();
}

void CDblLineTools::FirstPoint(CToolContext& ctx)
{
    switch (ctx.Event()) {
    case kEventLeftDown:
        break;
    case kEventCancel:
        // Cancel before any point ends the tool, while Cancel in NextPoint finishes the line being
        // drawn.
        ctx.SetStep(kFinishedStep);
        return;
    default:
        return;
    }
    const CDPoint point = ctx.Point();
    ctx.SetToolPoint(0, point);
    ctx.ClearGhosts();
    const CShapePen pen = ConstructionPen();
    const CShapeBrush noBrush;
    auto* line = new CDblLine(&pen, &noBrush, ctx.CurrentLayer());
    line->SetSettings(CDblLineTools::SettingsOf(ctx.Variables()));
    // Until SetGhost the line belongs to this method, so a failure has to delete it before going
    // back to the start.
    if (!line->MakeEmptyCentrePath() || !AddRubberSegment(*line, point, ctx.CurrentLayer())) {
        delete line;
        ctx.SetStep(kDblStepStart);
        return;
    }
    line->Recalc();
    ctx.SetGhost(0, line);
    ctx.NextStepFrom(point, kPromptLocateNext, kRubberLine);
}

void CDblLineTools::NextPoint(CToolContext& ctx, bool closed)
{
    auto* line = dynamic_cast<CDblLine*>(ctx.Ghost(0));
    if (!line || !line->GetCentrePath()) {
        ctx.SetStep(kDblStepStart);
        return;
    }
    switch (ctx.Event()) {
    case kEventLeftDown: {
        const CDPoint point = ctx.Point();
        CShape* rubber = line->GetCentrePath()->Segments().GetLastShape();
        CDPoint start;
        if (!rubber || !rubber->GetStartPoint(&start))
            return;
        // A second click on the last point would add a piece without length.
        if (start.Equals(point)) {
            ctx.Beep();
            return;
        }
        // The rubber piece becomes a fixed one by getting its final end, and a new piece without
        // length follows it. After clicks at (0,0) and (10,0) the path holds (0,0)-(10,0) and
        // (10,0)-(10,0).
        rubber->SetEndPointRecalc(point);
        AddRubberSegment(*line, point, ctx.CurrentLayer());
        line->Recalc();
        ctx.SetToolPoint(0, point);
        // Stepping back first makes NextStepFrom lead to kDblStepNextPoint again, as it does after
        // the first click.
        ctx.SetStep(kDblStepFirstPoint);
        ctx.NextStepFrom(point, kPromptLocateNext, kRubberLine);
        return;
    }
    case kEventDoubleClick:
    case kEventCancel:
        Finish(ctx, closed);
        return;
    default:
        return;
    }
}

void CDblLineTools::Finish(CToolContext& ctx, bool closed)
{
    auto* line = dynamic_cast<CDblLine*>(ctx.Ghost(0));
    ctx.SetStep(kDblStepStart);
    if (!line)
        return;
    CPath* centre = line->GetCentrePath();
    // The rubber segment is not part of the path.
    centre->DeleteLastSegment();
    // With a single located point the rubber piece was the entire path, so nothing is added to the
    // drawing.
    if (centre->IsEmpty()) {
        ctx.ClearGhosts();
        return;
    }
    const CDrawVar& v = ctx.Variables();
    if (closed) {
        // Points (0,0), (10,0), (10,5) get a closing piece (10,5)-(0,0); a path that already ends
        // on its start gets none.
        CDPoint first, last;
        centre->GetStartPoint(&first);
        centre->GetEndPoint(&last);
        if (!first.Equals(last))
            centre->AddSegment(new CLine(last, first, &v.m_pen, nullptr, ctx.CurrentLayer()));
    }
    // The ghost becomes the drawing's shape.
    ctx.TakeGhost(0);
    // Slot 0 has to be released before this call, because line is still used below.
    ctx.ClearGhosts();
    line->SetPenAndBrush(v.m_pen, v.m_brush);
    // The settings are read again, so the finished line follows the variables as they are now, not
    // as they were at the first click.
    line->SetSettings(CDblLineTools::SettingsOf(v));
    line->Recalc();
    ctx.AddShape(line);
}

CDblLineSettings CDblLineTools::SettingsOf(const CDrawVar& v)
{
    CDblLineSettings s;
    s.placement = v.m_dblPlacement;
    s.width = v.m_dblWidth;
    s.corner = v.m_dblCorner;
    s.startCap = v.m_dblStartCap;
    s.startCapWidth = v.m_dblStartCapWidth;
    s.startCapHeight = v.m_dblStartCapHeight;
    s.endCap = v.m_dblEndCap;
    s.endCapWidth = v.m_dblEndCapWidth;
    s.endCapHeight = v.m_dblEndCapHeight;
    return s;
}

void CDblLineTools::ExchangeDblLine(CToolContext& ctx, CDblLineDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (apply) {
        // These assignments mirror SettingsOf; a setting added to one has to be added to the
        // other, or the dialog loses it.
        const CDblLineSettings s = dlg.m_dblLine.GetSettings();
        v.m_dblPlacement = s.placement;
        v.m_dblWidth = s.width;
        v.m_dblCorner = s.corner;
        v.m_dblStartCap = s.startCap;
        v.m_dblStartCapWidth = s.startCapWidth;
        v.m_dblStartCapHeight = s.startCapHeight;
        v.m_dblEndCap = s.endCap;
        v.m_dblEndCapWidth = s.endCapWidth;
        v.m_dblEndCapHeight = s.endCapHeight;
        return;
    }
    dlg.m_dblLine.SetSettings(CDblLineTools::SettingsOf(v));
    // The tool's settings are the band's only: pen, fill and layer are the drawing's current ones.
    dlg.HideAttributeGroups();
    dlg.Units = &ctx.Units();
}
