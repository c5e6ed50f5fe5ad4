/*
 * Draws linear, radial and angular dimensions and leaders, and converts their settings between the
 * tool variables, CDimSettings and the dialog. In the first three tools the clicks fill the
 * members with points and copies of picked shapes, a Build method makes a CDim from them as ghost
 * 0, and Accept places it with the last click and hands it to the drawing. The Build methods read
 * just those members and the current tool variables, so they can run again without new clicks.
 * Leaders take another path: the line engine grows them in preview 0, and OnDrawLeader asks for
 * the text at the end.
 */
#include "document/tools/dimensiontools.h"

#include <memory>
#include <new>

#include "dialogs/dimensions/dimdlg.h"
#include "dimensions/dim.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/dimensionids.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "document/tools/tooldialogrun.h"
#include "foundation/promptids.h"
#include "foundation/units.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/lines/line.h"

namespace {

bool IsArcOrCircle(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CArc)) || s.IsKindOf(RUNTIME_CLASS(CCircle)); }

bool IsStraightLine(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)) || s.IsKindOf(RUNTIME_CLASS(CFreeLine)); }

// The infinite line a picked line lies on: a line's own, or the picked infinite line.
const CFreeLine* SupportOf(const CShape& shape)
{
    // The caller gets a pointer it does not own, and null for a shape of neither class.
    if (const auto* line = dynamic_cast<const CLine*>(&shape))
        return &line->SupportingLine();
    return dynamic_cast<const CFreeLine*>(&shape);
}

// One side of the angle: a line as it is; of an infinite line, the piece from the vertex
// towards where it was picked (or along it, when picked at the vertex).
std::unique_ptr<CLine> AngleSide(const CShape& shape, const CDPoint& vertex, const CDPoint& pick)
{
    const CShapePen pen;
    const CShapeBrush brush;
    if (const auto* line = dynamic_cast<const CLine*>(&shape))
        return std::unique_ptr<CLine>(static_cast<CLine*>(line->CreateCopy(FALSE)));
    const auto* free = dynamic_cast<const CFreeLine*>(&shape);
    if (!free)
        return nullptr;
    // The pick may lie beside the line, so its foot is used. With the vertex at (0,0) on a
    // horizontal line, a pick at (8,0.3) gives the side (0,0)-(8,0).
    CDPoint towards = free->FootOfPoint(pick);
    if (towards.Distance(vertex) <= kDimPointTolerance) {
        CDPoint p1, p2;
        free->GetTwoPoints(p1, p2);
        // A side from the vertex to itself would have no direction. Of the two points that define
        // the line, the farther one is taken because the nearer may be the vertex: with (0,0) and
        // (1,0) and the vertex at (0,0), the side runs to (1,0).
        towards = p1.Distance(vertex) > p2.Distance(vertex) ? p1 : p2;
    }
    return std::make_unique<CLine>(vertex, towards, &pen, &brush, shape.GetLayer());
}

// The step that places the dimension line: a marked reference point when the projection lines
// have a fixed length or the point is kept within an arc, else a line from it to the cursor.
void AskForDimLine(CToolContext& ctx, const CDPoint& from, int rubberKind, bool marked)
{
    if (marked)
        ctx.NextStepMarked(from, kPromptDimLine, rubberKind);
    else
        ctx.NextStepFrom(from, kPromptDimLine, rubberKind);
}

CToolStep DimStartStep(CToolContext& ctx, int prompt)
{
    return StartStep(ctx, kDimStepStart,
                     {.dialog = 0, .reappliesHere = true, .show = [&ctx, prompt] {
                          // The prompt is captured by value because this runs after DimStartStep
                          // has returned.
                          ctx.NextStep(prompt, kRubberDimFirst);
                      }});
}

// The text of a dimension measured by hand, or of a leader; false on Cancel.
bool AskForText(CString& text)
{
    CDimTextInDlg dlg;
    dlg.m_text = text;
    // The dialog opens with the caller's text as its proposal, and on Cancel that text stays
    // unchanged.
    if (RunToolDialogModal(dlg) != IDOK)
        return false;
    text = dlg.m_text;
    return true;
}

} // namespace

// Reads the same fields that TakeDimSettings writes. A new setting belongs in both, or it is lost
// on the way through the dialog.
CDimSettings DimSettingsOf(const CDrawVar& v)
{
    CDimSettings s;
    s.arrowType = v.m_dimArrowKind;
    s.arrowLength = v.m_dimArrowLength;
    s.arrowAngle = v.m_dimArrowAngle;
    s.projectionGap = v.m_dimGap;
    s.fixedProjection = v.m_dimProjFixed;
    s.projectionLength = v.m_dimProjLength;
    s.autoMeasure = v.m_dimAutoMeasure;
    s.autoUnits = v.m_dimAutoUnits;
    s.dimScale = v.m_dimScaleDim;
    s.worldScale = v.m_dimScaleWorld;
    s.matchColours = v.m_dimMatchColours;
    s.diameterSymbol = v.m_dimDiaPrefix;
    s.radiusSymbol = v.m_dimRadPrefix;
    s.lengthUnit = v.m_dimLengthUnit;
    s.lengthPrecision = v.m_dimLengthPrec;
    s.angleUnit = v.m_dimAngleUnit;
    s.anglePrecision = v.m_dimAnglePrec;
    s.numberDisplay = v.m_dimNumberDisplay;
    s.textOffset = v.m_dimTextOffset;
    s.text.CopyFrom(v.m_dimText);
    s.pen = v.m_dimPen;
    return s;
}

void TakeDimSettings(CDrawVar& v, const CDimSettings& s)
{
    v.m_dimArrowKind = s.arrowType;
    v.m_dimArrowLength = s.arrowLength;
    v.m_dimArrowAngle = s.arrowAngle;
    v.m_dimGap = s.projectionGap;
    v.m_dimProjFixed = s.fixedProjection;
    v.m_dimProjLength = s.projectionLength;
    v.m_dimAutoMeasure = s.autoMeasure;
    v.m_dimAutoUnits = s.autoUnits;
    v.m_dimScaleDim = s.dimScale;
    v.m_dimScaleWorld = s.worldScale;
    v.m_dimMatchColours = s.matchColours;
    v.m_dimDiaPrefix = s.diameterSymbol;
    v.m_dimRadPrefix = s.radiusSymbol;
    v.m_dimLengthUnit = s.lengthUnit;
    v.m_dimLengthPrec = s.lengthPrecision;
    v.m_dimAngleUnit = s.angleUnit;
    v.m_dimAnglePrec = s.anglePrecision;
    v.m_dimNumberDisplay = s.numberDisplay;
    v.m_dimTextOffset = s.textOffset;
    v.m_dimText.CopyFrom(s.text);
    v.m_dimPen = s.pen;
}

void TakeToolDimSettings(CDim& dim, const CDrawVar& vars)
{
    CDimSettings settings = DimSettingsOf(vars);
    // The tool's text settings carry a string besides their format. It is emptied so that a new
    // dimension takes over the format but not that string.
    settings.text.m_string.Empty();
    dim.ApplyPenRebuild(settings);
}

// The caller owns the leader and has to expect null when memory runs out. It is created without
// points.
CDim* NewLeader(const CDrawVar& vars, const CShapeBrush& brush, int layerId)
{
    auto* leader = new (std::nothrow) CDim(kDimLeader, vars.m_dimPen, brush, layerId);
    if (leader)
        TakeToolDimSettings(*leader, vars);
    return leader;
}

void CDimensionTools::Reset()
{
    // canRebuild in the radial and angular tools tests these copies for null, so after a reset
    // neither can build from an old pick. The points are plain values that the next clicks
    // overwrite.
    m_measured.reset();
    m_secondLine.reset();
}

// ---- the dimension ghost's last click ---------------------------------------------------------

void CDimensionTools::Accept(CToolContext& ctx)
{
    if (ctx.Event() == kEventCancel) {
        // The ghost is not added to the drawing, and the tool waits for a new first click.
        ctx.SetStep(kDimStepStart);
        return;
    }
    if (ctx.Event() != kEventLeftDown)
        return;
    auto* dim = dynamic_cast<CDim*>(ctx.Ghost(0));
    CDPoint position = ctx.Point();
    // A place where the dimension cannot be drawn is not taken.
    if (!dim || !dim->SetDimLinePoint(&position)) {
        // The step is left as it is, so the next click can try another place for the same
        // dimension.
        ctx.Beep();
        return;
    }
    const CDrawVar& v = ctx.Variables();
    // This comes before Recalc and UpdateValueText because the options and units decide how the
    // value is written. They are taken as they stand at this click, not as they were when the
    // ghost was built.
    dim->SetMeasureOptions(v.m_dimAutoMeasure, v.m_dimAutoUnits, ctx.Units());
    if (v.m_dimAutoMeasure) {
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        dim->Recalc();
        // TakeGhost empties the slot before the drawing gets the shape, so a later ClearGhosts
        // cannot reach it.
        ctx.AddShape(ctx.TakeGhost(0));
        ctx.EndWait();
    } else {
        // Without automatic measuring the value is still worked out, but only as the text proposed
        // in the dialog. The user may keep or replace it, and Cancel adds no dimension.
        dim->UpdateValueText();
        CString text = dim->GetText().m_string;
        if (AskForText(text)) {
            // The wait starts after the dialog has closed, so it does not cover the time the user
            // spends typing.
            ctx.BeginWait(IDS_PROMPT_CALCULATING);
            dim->SetText(text);
            ctx.AddShape(ctx.TakeGhost(0));
            ctx.EndWait();
        }
    }
    ctx.SetStep(kDimStepStart);
}

// ---- linear dimensions ------------------------------------------------------------------------

void CDimensionTools::OnDrawLinearDim(CToolContext& ctx, int kind)
{
    // The kind goes no further than the CDim constructor; the clicks, prompts and checks are the
    // same whatever it is.
    CPointTool(ctx,
               {
                   DimStartStep(ctx, kPromptLocateFirstPoint),
                   TakeStep(ctx, kDimStepFirst,
                            {.take =
                                 [this, &ctx] {
                                     m_first = ctx.Point();
                                     ctx.SetToolPoint(0, m_first);
                                     return true;
                                 },
                             .build = [this, &ctx] { ctx.NextStepFrom(m_first, kPromptLocateSecondPoint, kRubberDimToSecond); }}),
                   TakeStep(ctx, kDimStepSecond,
                            {.take =
                                 [this, &ctx] {
                                     // Points this close together give no usable direction or
                                     // length to measure, so the click is refused and the first
                                     // point stays in force.
                                     if (ctx.Point().Distance(m_first) <= kDimPointTolerance) {
                                         ctx.Beep();
                                         return false;
                                     }
                                     m_second = ctx.Point();
                                     ctx.SetToolPoint(1, m_second);
                                     // Both points are stored by now, so BuildLinear can be
                                     // repeated from this step when the settings are reapplied.
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = [this, &ctx, kind] { BuildLinear(ctx, kind); },
                             .canRebuild = [] { return true; },
                             .cancelStep = kDimStepStart}),
                   {kDimStepThird, false, false, [this, &ctx](int) { Accept(ctx); }},
               })
        .Run();
}

void CDimensionTools::BuildLinear(CToolContext& ctx, int kind)
{
    // On a repeated build the ghost made with the earlier settings has to go first.
    ctx.ClearGhosts();
    const CShapeBrush noBrush;
    const CDrawVar& v = ctx.Variables();
    // The second point is passed twice: once as a measured point and once as the place of the
    // dimension line, which has not been located yet.
    auto* dim = new (std::nothrow) CDim(kind, m_first, m_second, m_second, v.m_dimPen, noBrush, ctx.CurrentLayer());
    if (!dim)
        return;
    TakeToolDimSettings(*dim, v);
    ctx.SetGhost(0, dim);
    const bool fixed = v.m_dimProjFixed != 0;
    // The same flag chooses both the rubber kind and the marked form of the step, so the two have
    // to stay in agreement.
    AskForDimLine(ctx, m_second, fixed ? kRubberDimLineFixed : kRubberDimLine, fixed);
}

// ---- radius and diameter ----------------------------------------------------------------------

// The measured shape is kept as a copy, with the point it was picked at.
bool CDimensionTools::TakeMeasured(CToolContext& ctx, const CShape* picked)
{
    if (!picked)
        return false;
    // The copy makes the tool independent of later changes to the drawn shape. Resetting the
    // pointer also frees the copy from an earlier pick.
    m_measured.reset(picked->CreateCopy(FALSE));
    if (!m_measured)
        return false;
    m_pick = ctx.Point();
    return true;
}

void CDimensionTools::OnDrawRadialDim(CToolContext& ctx, int kind)
{
    CPointTool(ctx,
               {
                   DimStartStep(ctx, kPromptLocateArcOrCircle),
                   TakeStep(ctx, kDimStepFirst,
                            {.take =
                                 [this, &ctx] {
                                     // A click that hits no arc or circle gives null, which
                                     // TakeMeasured turns into a refusal. One pick is enough here,
                                     // since it supplies both the shape and the point on it.
                                     if (!TakeMeasured(ctx, ctx.PickPiece(&CLocate::SetCircleArcModes, IsArcOrCircle)))
                                         return false;
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = [this, &ctx, kind] { BuildRadial(ctx, kind); },
                             .canRebuild = [this] { return m_measured != nullptr; }}),
                   {kDimStepSecond, false, false, [this, &ctx](int) { Accept(ctx); }},
               })
        .Run();
}

// Needs m_measured to be set, as it is dereferenced without a test. The take step succeeds only
// with a copy, and canRebuild checks for one before a repeated build.
void CDimensionTools::BuildRadial(CToolContext& ctx, int kind)
{
    ctx.ClearGhosts();
    const CShapeBrush noBrush;
    const CDrawVar& v = ctx.Variables();
    auto* dim = new (std::nothrow) CDim(kind, *m_measured, m_pick, v.m_dimPen, noBrush, ctx.CurrentLayer());
    if (!dim)
        return;
    TakeToolDimSettings(*dim, v);
    ctx.SetGhost(0, dim);
    CDPoint centre;
    m_measured->GetCentre(&centre);
    const bool fixed = v.m_dimProjFixed != 0;
    const bool arc = m_measured->IsKindOf(RUNTIME_CLASS(CArc)) != 0;
    int rubber = fixed ? kRubberDimLineFixed : kRubberDimLine;
    // An arc uses its own kinds, which keep the position within its span, and its centre is marked
    // even when the projection lines are free. A circle with free lines gets kRubberDimLine and a
    // line from the centre; an arc with fixed ones gets kRubberDimLineFixedInArc and the mark.
    if (arc)
        rubber = fixed ? kRubberDimLineFixedInArc : kRubberDimLineInArc;
    AskForDimLine(ctx, centre, rubber, arc || fixed);
}

// ---- the angle between two lines ----------------------------------------------------------------

void CDimensionTools::OnDrawAngularDim(CToolContext& ctx)
{
    // The two picks are kept in separate members because BuildAngular needs both lines together
    // with the points where they were picked.
    CPointTool(ctx,
               {
                   DimStartStep(ctx, kPromptLocateFirstLine),
                   TakeStep(ctx, kDimStepFirst,
                            {.take = [this, &ctx] { return TakeMeasured(ctx, ctx.PickShape(IsStraightLine)); },
                             .build = [this, &ctx] { ctx.NextStepFrom(m_pick, kPromptLocateSecondLine, kRubberDimFirst); }}),
                   TakeStep(ctx, kDimStepSecond,
                            {.take = [this, &ctx] { return TakeSecondLine(ctx); },
                             .build = [this, &ctx] { BuildAngular(ctx); },
                             .canRebuild = [this] { return m_measured != nullptr && m_secondLine != nullptr; },
                             .cancelStep = kDimStepStart}),
                   {kDimStepThird, false, false, [this, &ctx](int) { Accept(ctx); }},
               })
        .Run();
}

bool CDimensionTools::TakeSecondLine(CToolContext& ctx)
{
    const CShape* picked = ctx.PickShape(IsStraightLine);
    if (!picked || !m_measured)
        return false;
    // The crossing is sought on the infinite lines, so the pieces need not meet. (0,0)-(4,0) and
    // (6,2)-(6,5) have their vertex at (6,0), outside both.
    const CFreeLine* first = SupportOf(*m_measured);
    const CFreeLine* second = SupportOf(*picked);
    CDPoint vertex;
    if (!first || !second || !first->CrossingWith(*second, &vertex)) {
        // Parallel lines make no angle: the tool starts again.
        ctx.Beep();
        ctx.SetStep(kDimStepStart);
        return false;
    }
    // Stored only once a crossing is known, so a refused second line does not overwrite the
    // vertex.
    m_vertex = vertex;
    m_secondLine.reset(picked->CreateCopy(FALSE));
    if (!m_secondLine)
        return false;
    m_secondPick = ctx.Point();
    // The rubber band of the next step starts at the vertex, not at either pick.
    ctx.SetToolPoint(0, m_vertex);
    ctx.ReapplyAtThisStep();
    return true;
}

void CDimensionTools::BuildAngular(CToolContext& ctx)
{
    ctx.ClearGhosts();
    // Both sides are temporary and are freed when this method returns, so the constructor may read
    // them but must not keep the pointers.
    const std::unique_ptr<CLine> first = AngleSide(*m_measured, m_vertex, m_pick);
    const std::unique_ptr<CLine> second = AngleSide(*m_secondLine, m_vertex, m_secondPick);
    if (!first || !second)
        return;
    const CShapeBrush noBrush;
    const CDrawVar& v = ctx.Variables();
    // The second pick also serves as the first place of the dimension line, until the cursor moves
    // it.
    auto* dim = new (std::nothrow)
        CDim(kDimAngular, first.get(), second.get(), m_vertex, m_secondPick, v.m_dimPen, noBrush, ctx.CurrentLayer());
    if (!dim)
        return;
    TakeToolDimSettings(*dim, v);
    ctx.SetGhost(0, dim);
    const bool fixed = v.m_dimProjFixed != 0;
    AskForDimLine(ctx, m_vertex, fixed ? kRubberDimLineFixed : kRubberDimLine, fixed);
}

// ---- the leader ---------------------------------------------------------------------------------

void CDimensionTools::OnDrawLeader(CToolContext& ctx)
{
    // Drawn by the line engine; a finished leader asks for its text, then the next one starts.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass handles the current event. If that completes a leader, the second pass
        // lets the engine begin the next one at once instead of at the following event; otherwise
        // the return below ends the loop early.
        if (ctx.Step() >= kLineStepStart && ctx.Step() < kLineStepLeaderDone) {
            ctx.RunLineChain(ctx.Variables().m_dimPen, kChainLeader, kPromptLocateNext);
            const auto* leader = dynamic_cast<const CDim*>(ctx.Preview(0));
            // The step is read again because RunLineChain may have changed it. The test keeps the
            // point limit from overriding an end that the engine has already set.
            const bool running = ctx.Step() >= kLineStepStart && ctx.Step() < kLineStepLeaderDone;
            if (leader && running && leader->PointCount() >= kDimMaxPoints)
                ctx.SetStep(kLineStepLeaderDone);
        }
        if (ctx.Step() != kLineStepLeaderDone)
            return;
        if (auto* leader = dynamic_cast<CDim*>(ctx.Preview(0))) {
            CString text;
            // A leader has no measured value to propose, so the dialog opens with an empty text.
            if (AskForText(text)) {
                leader->SetText(text);
                ctx.AddShape(leader);
            }
        }
        // A cancelled leader goes with the previews when the engine starts again.
        ctx.SetStep(kLineStepStart);
        // Without this the engine would see the event that ended the last leader in the second
        // pass, not a start.
        ctx.SetEvent(kEventStartStep);
    }
}

// ---- the settings dialog ------------------------------------------------------------------------

void CDimensionTools::ExchangeDimSettings(CToolContext& ctx, CDimDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (apply) {
        TakeDimSettings(v, dlg.m_settings);
        // The pen is held twice, in m_settings and in m_pen. This assignment has to follow
        // TakeDimSettings, which also writes the pen, so that the one from m_pen wins.
        v.m_dimPen = dlg.m_pen;
        return;
    }
    // The dialog works on a copy, so the tool variables change only when it is applied.
    dlg.m_settings = DimSettingsOf(v);
    dlg.m_pen = v.m_dimPen;
    // The dialog keeps a pointer, not a copy, so the context's units have to outlive its use of
    // them.
    dlg.Units = &ctx.Units();
}
