// The shape tools: rectangles, triangles, parallelograms, regular polygons, stars and ellipses,
// each drawn as one poly-curve. Most of them hang a poly-curve ghost on the cursor that the
// snapping rebuilds for every mouse move (the rubber-band kinds below), and a click accepts it.
// The triangle, parallelogram and rectangle at any angle lay their first side down with the
// line engine and keep it in the working poly-curve (the single preview) until the third point
// closes it.
#include <cmath>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/pointtool.h"
#include "document/tools/shapetoolids.h"
#include "foundation/geomconst.h"
#include "shapes/core/freeline.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

// Puts a shape in a ghost slot and makes that slot the last one in use. Several ghosts must
// therefore be set in rising order: after slots 0 and 1 the count is 2, but setting slot 0 again
// would bring it back to 1. The old pointer in the slot is overwritten without being deleted, so
// the ghosts have to be cleared first.
void SetGhost(CEditState& e, int index, CShape* shape)
{
    e.ghosts[static_cast<size_t>(index)] = shape;
    e.ghostCount = index + 1;
    // Ghost 0 becomes the chosen one whichever slot was filled, so a guide line put in slot 1 does
    // not take the choice away from the figure in slot 0.
    e.chosenGhost = 0;
}

// Gives null when the ghost is of another type, such as the line of FirstEndStep, so callers test
// the result before they shape it.
CPolyCurve* PolyGhost(const COrlaDoc& doc, int index) { return dynamic_cast<CPolyCurve*>(doc.Ghost(index)); }

void Beep(COrlaDoc& doc)
{
    // A document without a frame stays silent; the callers carry on in the same way.
    if (CDocFrameLink* f = doc.Frame())
        f->Beep();
}

// A figure drawn while a clip-to-region command collects its region is only an outline.
bool DrawsRegion(const COrlaDoc& doc) { return doc.m_buildPath != 0; }

// The first end of a figure laid out from a side: the click is kept and a line from it follows
// the cursor to the second end, which the prompt asks for.
CToolStep FirstEndStep(COrlaDoc& doc, int prompt)
{
    // The document is captured by reference, but the prompt by value, because the handlers run
    // after this function has returned and its parameter is gone.
    return TakeStep(ContextOf(doc), 1,
                    {.take =
                         [&doc] {
                             doc.m_points[0] = doc.m_eventPoint;
                             return true;
                         },
                     .build =
                         [&doc, prompt] {
                             doc.ClearGhosts();
                             // Both ends lie on the clicked point, so the line has no length until
                             // the rubber band moves its end. ClearGhosts comes first because
                             // SetGhost only overwrites the slot.
                             SetGhost(doc.m_editState, 0,
                                      new CLine(doc.m_points[0], doc.m_points[0], &doc.m_drawVar.m_pen, &doc.m_noBrush,
                                                doc.CurrentLayer()));
                             doc.NextStepFrom(0, prompt, kRubberKindGhostEnd, FALSE);
                         }});
}

} // namespace

// Makes an empty poly-curve with the current pen and brush, which the caller hangs up as a ghost.
// With regionOutline set, and a region being collected, it gets the plain pen and no brush
// instead; either condition alone changes nothing.
CPolyCurve* COrlaDoc::NewToolPolyCurve(BOOL regionOutline)
{
    if (regionOutline && DrawsRegion(*this)) {
        // The pen is copied before its colour is changed, so the document's own plain pen keeps
        // its colour.
        CShapePen plain = m_plainPen;
        plain.m_colour = 0;
        return new CPolyCurve(plain, m_noBrush, CurrentLayer());
    }
    return new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
}

CPolyCurve* COrlaDoc::WorkingPolyCurve() const
{
    // The first side counts as present only when it is the single preview. With no preview, with
    // several, or with a shape of another type the result is null, and the tools take that as
    // having no side to close.
    return m_previewCount == 1 ? dynamic_cast<CPolyCurve*>(m_previews[0]) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rubber bands

BOOL COrlaDoc::ConstrainShapeRubberBand(CDPoint& point)
{
    // Handles the kinds in which settings restrict where the cursor may go. It rebuilds ghost 0
    // and moves the caller's point onto the place that was really used. TRUE means that the kind
    // belongs here, not that a figure could be built; ghostValid tells that.
    CEditState& e = m_editState;
    CPolyCurve* g0 = PolyGhost(*this, 0);
    CDPoint nearest;
    switch (e.rubberKind) {
    case kRubberTriangleOnGuide:
    case kRubberParallelogramOnGuide:
        // Slot 1 holds the guide line and slot 0 the figure. The corner is the point of the guide
        // nearest to the cursor, and the caller's point moves there only if the figure closes
        // through it.
        if (g0 && NearestOn(Ghost(1), point, &nearest)) {
            e.ghostValid = CloseGhostThrough(*g0, nearest, e.rubberKind == kRubberTriangleOnGuide) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        break;
    case kRubberTriangleAtLength:
    case kRubberParallelogramAtLength: {
        const CDPoint& p1 = m_points[1];
        CDPoint at;
        // The direction comes from the cursor and the distance from d1, which ReapplyThirdPoint
        // fills with the given length. With P1 at (10, 0), d1 = 5 and the cursor at (10, 20), the
        // corner lands on (10, 5).
        if (g0 && p1.PointTowards(point, e.d1, at)) {
            e.ghostValid = CloseGhostThrough(*g0, at, e.rubberKind == kRubberTriangleAtLength) ? 1 : 0;
            if (e.ghostValid)
                point = at;
        }
        break;
    }
    case kRubberPolygonVertexOnGuide:
        // The start angle is fixed by the guide through the centre, so the cursor decides only how
        // far out the vertex lies, and with it the size of the polygon.
        if (g0 && NearestOn(Ghost(1), point, &nearest)) {
            const CDrawVar& v = m_drawVar;
            e.ghostValid = g0->SetPolygonByVertex(m_points[0], nearest, v.m_polySides, v.m_polyClockwise) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        break;
    case kRubberPolygonTurnBySide:
    case kRubberPolygonTurnByRadius:
    case kRubberPolygonTurnAroundCircle: {
        if (!g0)
            break;
        // The size is given and the centre P0 is fixed, so the cursor supplies just the start
        // angle, in degrees from P0. It stands in for m_polyStart, which the kinds in
        // FollowShapeRubberBand use.
        const double start = m_points[0].AngleToDegrees(point);
        const CDrawVar& v = m_drawVar;
        int ok = 0;
        if (e.rubberKind == kRubberPolygonTurnBySide)
            ok = g0->SetPolygonBySide(m_points[0], v.m_polySides, start, v.m_polySide, v.m_polyClockwise);
        else if (e.rubberKind == kRubberPolygonTurnByRadius)
            ok = g0->SetPolygonByRadius(m_points[0], v.m_polySides, start, v.m_polyOuter, v.m_polyClockwise, TRUE);
        else
            ok = g0->SetPolygonAroundCircle(m_points[0], v.m_polySides, start, v.m_polyInner, v.m_polyClockwise, TRUE);
        e.ghostValid = ok ? 1 : 0;
        // The point moves to the start vertex of the polygon just built, since the cursor gave
        // only a direction and may lie well inside or outside the figure.
        if (ok)
            g0->GetStartPoint(&point);
        break;
    }
    default:
        return FALSE;
    }
    // Reached by every kind handled above, also when no figure could be built, so attaching is off
    // for as long as one of these kinds is active.
    e.attachAllowed = 0;
    return TRUE;
}

BOOL COrlaDoc::FollowShapeRubberBand(CDPoint& point)
{
    // Handles the kinds that take the point as it comes: ghost 0 is reshaped through it and the
    // point itself is not reassigned. Without a poly-curve in slot 0 the answer is FALSE before
    // the kind is even looked at.
    CEditState& e = m_editState;
    CPolyCurve* g0 = PolyGhost(*this, 0);
    if (!g0)
        return FALSE;
    const CDrawVar& v = m_drawVar;
    int ok = 0;
    switch (e.rubberKind) {
    case kRubberEllipseBox:
        ok = g0->SetEllipseEightArcs(m_points[0], point);
        break;
    case kRubberEllipseCentre:
        // The opposite corner of the box is the cursor mirrored in the centre P0. With the centre
        // at (10, 10) and the cursor at (14, 13) it is (6, 7), so the box runs from 6 to 14 and
        // from 7 to 13. P1 is overwritten at every move.
        m_points[1] = CDPoint(2.0 * m_points[0].x - point.x, 2.0 * m_points[0].y - point.y);
        ok = g0->SetEllipseEightArcs(m_points[1], point);
        break;
    case kRubberEllipseInParallelogram:
        // P0 and P1 are the ends of the first side, kept from the two clicks, and the cursor gives
        // the third corner.
        ok = g0->SetEllipseInParallelogram(m_points[0], m_points[1], point);
        break;
    case kRubberTriangleCorner:
    case kRubberParallelogramCorner:
        ok = CloseGhostThrough(*g0, point, e.rubberKind == kRubberTriangleCorner);
        break;
    case kRubberRectangle:
        ok = g0->SetRectFromCorners(m_points[0], point);
        break;
    case kRubberPolygonBySide:
        // In this kind and the next two the cursor is the centre, and both size and start angle
        // come from the settings. The polygon keeps its shape and is just carried along.
        ok = g0->SetPolygonBySide(point, v.m_polySides, v.m_polyStart, v.m_polySide, v.m_polyClockwise);
        break;
    case kRubberPolygonAroundCircle:
        ok = g0->SetPolygonAroundCircle(point, v.m_polySides, v.m_polyStart, v.m_polyInner, v.m_polyClockwise, TRUE);
        break;
    case kRubberPolygonByRadius:
        ok = g0->SetPolygonByRadius(point, v.m_polySides, v.m_polyStart, v.m_polyOuter, v.m_polyClockwise, TRUE);
        break;
    case kRubberPolygonVertex:
        // Here the centre is P0 and the cursor is a vertex, so one move sets the size and the
        // direction together.
        ok = g0->SetPolygonByVertex(m_points[0], point, v.m_polySides, v.m_polyClockwise);
        break;
    case kRubberStar:
        // The ratio is kept as a percentage and passed as a fraction: 40 becomes 0.4.
        ok = g0->SetStarByCorner(m_points[0], point, v.m_starPoints, v.m_starRatio / 100.0, 0);
        break;
    default:
        return FALSE;
    }
    e.ghostValid = ok ? 1 : 0;
    return TRUE;
}

// The ghost of a triangle or parallelogram tool: the first side from P0 to P1 closed through the
// point.
BOOL COrlaDoc::CloseGhostThrough(CPolyCurve& ghost, const CDPoint& point, BOOL triangle)
{
    // The ghost still holds the figure closed at the previous move, so it is first reduced to the
    // bare side. Closing has to start from a single line each time.
    ghost.SetLine(m_points[0], m_points[1]);
    // The new point is joined to P1. For the side (0, 0) to (10, 0) and the point (12, 5), a
    // triangle has these three corners, while a parallelogram gets (2, 5) as its fourth.
    return triangle ? ghost.CompleteTriangle(point) : ghost.CompleteParallelogram(point);
}

// ---------------------------------------------------------------------------------------------
// Rectangle, Horizontal

void COrlaDoc::OnDrawRectangle()
{
    // The tool handles its present step and returns. Until TakeRectangleGhost has set
    // kRectangleDone there is no finished rectangle in m_previews[0], so nothing below may run
    // before that.
    RunRectangleTool(kRectangleDraw, kPromptRectangleFirst, kPromptRectangleSecond);
    if (m_step != kRectangleDone)
        return;
    CShape* rectangle = m_previews[0];
    AddNewShape(rectangle, 1);
    LeaveTool();
}

// Runs the two-corner rectangle for several commands. It leaves the result as the single preview
// and m_step at kRectangleDone, and adds nothing to the drawing itself; that is up to the command
// that called it.
void COrlaDoc::RunRectangleTool(int mode, int firstPrompt, int secondPrompt)
{
    const auto build = [this, mode, secondPrompt] {
        ClearGhosts();
        // A rectangle to be drawn shows its real pen and brush. In the other modes it only marks
        // out a box, so it gets the plain pen and no filling.
        CPolyCurve* ghost = mode == kRectangleDraw ? new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer())
                                                   : new CPolyCurve(m_plainPen, m_noBrush, CurrentLayer());
        SetGhost(m_editState, 0, ghost);
        NextStepFrom(0, secondPrompt, kRubberRectangle, FALSE);
    };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.checksLimit = false,
                              .dialog = 0,
                              .show = [this, firstPrompt] { NextStep(firstPrompt, kRubberStartPoint); }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = [] { return true; }}),
                   {2, false, false,
                    [this, mode](int event) {
                        if (event == kEventCancel) {
                            m_step = 0;
                            return;
                        }
                        // A settings change is treated like a click here and accepts the ghost as
                        // it stands.
                        if (event != kEventLeftDown && event != kEventReapply)
                            return;
                        // Without an acceptable ghost the step is left unchanged, so the user can
                        // go on moving and click again. The count also guards slot 0, which
                        // TakeRectangleGhost uses without a test.
                        if (!m_editState.mayChooseGhost || m_editState.ghostCount < 1) {
                            Beep(*this);
                            return;
                        }
                        TakeRectangleGhost(mode);
                    }},
               })
        .Run();
}

// Turns ghost 0 into the single preview, replacing whatever previews there were. It needs a shape
// in slot 0, which the caller has checked.
void COrlaDoc::TakeRectangleGhost(int mode)
{
    CEditState& e = m_editState;
    CShape* ghost = e.ghosts[0];
    // The slot is emptied and the count set to zero before ClearGhosts, so that the clearing
    // cannot reach the shape that is about to become the preview.
    e.ghosts[0] = nullptr;
    e.ghostCount = 0;
    ClearGhosts();
    for (int i = m_previewCount - 1; i >= 0; --i) {
        delete m_previews[static_cast<size_t>(i)];
        m_previews[static_cast<size_t>(i)] = nullptr;
    }
    // A drawn rectangle, a clip box or a delete box: the command that runs the tool takes it.
    (void)mode;
    ghost->Recalc();
    m_previews[0] = ghost;
    m_previewCount = 1;
    // This is the signal the calling command waits for; it is set last, when the preview is in
    // place.
    m_step = kRectangleDone;
}

// ---------------------------------------------------------------------------------------------
// Triangle, parallelogram and rectangle at any angle

void COrlaDoc::BeginFirstSide()
{
    CEditState& e = m_editState;
    // The chosen index may lie outside the slots in use, so it is checked against both limits
    // before it is used.
    const bool chosen = e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount;
    const CShape* ghost = chosen ? e.ghosts[static_cast<size_t>(e.chosenGhost)] : nullptr;
    CDPoint a, b;
    if (!ghost || !ghost->GetStartPoint(&a) || !ghost->GetEndPoint(&b))
        return;
    for (int i = m_previewCount - 1; i >= 0; --i) {
        delete m_previews[static_cast<size_t>(i)];
        m_previews[static_cast<size_t>(i)] = nullptr;
    }
    // The side is built as a new poly-curve and not taken over from the ghost, so it outlives the
    // clearing of the ghosts before the third point.
    auto* working = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    working->SetLine(a, b);
    m_previews[0] = working;
    m_previewCount = 1;
}

// The working poly-curve closed through the point enters the drawing; FALSE (and a beep) when
// it cannot close there.
BOOL COrlaDoc::CloseWorkingShape(const CDPoint& point, BOOL triangle)
{
    CPolyCurve* working = WorkingPolyCurve();
    // A missing first side returns FALSE without a beep; the beep below is for a point through
    // which the figure will not close.
    if (!working)
        return FALSE;
    // This closes the working poly-curve itself, not a copy, and the same object then enters the
    // drawing.
    const int closed = triangle ? working->CompleteTriangle(point) : working->CompleteParallelogram(point);
    if (!closed) {
        Beep(*this);
        return FALSE;
    }
    // The working curve got its pen and brush when the first side was laid down. They are set
    // again so that the finished figure has the settings in force at the last click.
    working->SetPenAndBrush(m_drawVar.m_pen, m_drawVar.m_brush);
    AddNewShape(working, 1);
    return TRUE;
}

// Prepares the third point: it loads P0 and P1 from the first side and hangs up a ghost for the
// rubber band. The restore flag is down while this goes on and is raised again once the step is
// complete.
void COrlaDoc::ShowThirdPointGhost(int prompt, int rubberKind)
{
    m_restoreStep = 0;
    RefreshToolDialog();
    ClearGhosts();
    FlushRedrawList();
    CPolyCurve* working = WorkingPolyCurve();
    // With no first side there is nothing to close, so the tool goes back to its start.
    if (!working) {
        m_step = 0;
        return;
    }
    working->GetStartPoint(&m_points[0]);
    working->GetEndPoint(&m_points[1]);
    // The ghost is a second curve over the same side. It is reshaped at every move, while the
    // working curve remains a bare side until the click closes it.
    auto* ghost = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    ghost->SetLine(m_points[0], m_points[1]);
    SetGhost(m_editState, 0, ghost);
    NextStepFrom(1, prompt, rubberKind, FALSE);
    // The step is saved after NextStepFrom, so what is remembered is the step that waits for the
    // third point.
    m_savedStep = m_step;
    m_restoreStep = 1;
}

// A settings change at the third point: the Line Settings' length and angle of the third side.
void COrlaDoc::ReapplyThirdPoint(int prompt, BOOL triangle)
{
    ClearGhosts();
    FlushRedrawList();
    const bool lengthFree = IsLineLengthFree();
    const bool angleFree = IsLineAngleFree();
    const double length = m_drawVar.m_lineLength;
    const double angle = DegreesToRadians(m_drawVar.m_lineAngle);
    if (!lengthFree && !angleFree) {
        // The third corner lies at the given length and angle from P1, not from P0. With P1 at
        // (10, 0), length 5 and angle 90 degrees it is (10, 5).
        const CDPoint p2(m_points[1].x + length * std::cos(angle), m_points[1].y + length * std::sin(angle));
        if (CloseWorkingShape(p2, triangle)) {
            RefreshToolDialog();
            m_step = 0;
        } else {
            // Step 3 is the one that runs ShowThirdPointGhost, so after a refusal the third point
            // is asked for again from there.
            m_step = 3;
        }
        return;
    }
    auto* ghost = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    ghost->SetLine(m_points[0], m_points[1]);
    SetGhost(m_editState, 0, ghost);
    // The event may arrive in step 4 or 5. Going back to 3 lets the calls below move on from the
    // same step as on the first showing.
    m_step = 3;
    if (lengthFree && angleFree) {
        NextStepFrom(1, prompt, triangle ? kRubberTriangleCorner : kRubberParallelogramCorner, FALSE);
    } else if (lengthFree) {
        // Only the angle is given, so a line through P1 at that angle becomes ghost 1, where
        // ConstrainShapeRubberBand looks for the guide.
        SetGhost(m_editState, 1, new CFreeLine(m_points[1], angle, CurrentLayer()));
        m_editState.chosenGhost = 0;
        NextStepMarked(1, prompt, triangle ? kRubberTriangleOnGuide : kRubberParallelogramOnGuide);
    } else {
        // Only the length is given; the two kinds below read it from d1 at every move.
        m_editState.d1 = length;
        NextStepMarked(1, prompt, triangle ? kRubberTriangleAtLength : kRubberParallelogramAtLength);
    }
}

// Runs the triangle and the parallelogram, which differ in their prompts and in how the third
// point closes them. The line engine handles the first side, step 3 shows the ghost, and steps 4
// and 5 share one handler for the third point.
void COrlaDoc::RunThreeCornerTool(int firstPrompt, int secondPrompt, int thirdPrompt, BOOL triangle)
{
    const CShapePen& pen = m_drawVar.m_pen;
    const auto third = [this, thirdPrompt, triangle](int event) {
        switch (event) {
        case kEventLeftDown:
            if (!m_editState.mayChooseGhost) {
                Beep(*this);
                return;
            }
            // If the figure will not close, CloseWorkingShape has already beeped and the step
            // stays as it is, waiting for another point.
            if (CloseWorkingShape(m_eventPoint, triangle)) {
                RefreshToolDialog();
                m_step = 0;
            }
            return;
        case kEventReapply:
            ReapplyThirdPoint(thirdPrompt, triangle);
            return;
        case kEventCancel:
            RefreshToolDialog();
            m_step = 0;
            return;
        default:
            return;
        }
    };
    // Several handlers capture this function's locals and parameters by reference. The tool
    // therefore has to run before the function returns, as it does here, and must not be stored
    // for later.
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), kLineStepStart,
                             {.dialog = 0, .reappliesHere = true, .show = [&] { LineStart(pen, firstPrompt); }}),
                   {kLineStepFirstPoint, false, false,
                    [&](int) { LineFirstPoint(pen, kChainFirstSide, secondPrompt); }},
                   {kLineStepSecondPoint, false, false, [&](int) { LineSecondPoint(pen, kChainFirstSide); }},
                   {3, true, false,
                    [&](int) {
                        ShowThirdPointGhost(thirdPrompt,
                                            triangle ? kRubberTriangleCorner : kRubberParallelogramCorner);
                    }},
                   {4, false, false, third},
                   {5, false, false, third},
               })
        .Run();
}

void COrlaDoc::OnDrawTriangle()
{
    RunThreeCornerTool(kPromptTriangleFirst, kPromptTriangleSecond, kPromptTriangleThird, TRUE);
}

void COrlaDoc::OnDrawParallelogram()
{
    RunThreeCornerTool(kPromptParallelogramFirst, kPromptParallelogramSecond, kPromptParallelogramThird, FALSE);
}

// The two sides of a rectangle at any angle: a width from the mouse slides the third corner
// along the normal at the second corner; a given width offers the rectangle on either side.
void COrlaDoc::ShowRectangleThirdCorner(BOOL reapplied)
{
    CPolyCurve* working = WorkingPolyCurve();
    if (!working) {
        m_step = 0;
        return;
    }
    working->GetStartPoint(&m_points[0]);
    working->GetEndPoint(&m_points[1]);
    // The direction of the first side in radians; the normals below are this angle plus or minus a
    // quarter turn.
    const double d = m_points[0].AngleTo(m_points[1]);
    const bool widthFree = IsLineLengthFree();
    if (!reapplied || widthFree) {
        auto* ghost = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
        ghost->SetLine(m_points[0], m_points[1]);
        SetGhost(m_editState, 0, ghost);
        // The guide is square to the first side at P1. A parallelogram whose third corner lies on
        // it is a rectangle, so the parallelogram kind serves here unchanged.
        SetGhost(m_editState, 1, new CFreeLine(m_points[1], d + kHalfPi, CurrentLayer()));
        m_editState.chosenGhost = 0;
        m_lineContext = kLineContextEnd;
        if (reapplied)
            NextStepMarked(0, kPromptRectangleThird, kRubberParallelogramOnGuide);
        else
            NextStepFrom(1, kPromptRectangleThird, kRubberParallelogramOnGuide, FALSE);
        return;
    }
    const double width = m_drawVar.m_lineLength;
    // The two possible third corners, one on each side of the first side. For the side (0, 0) to
    // (10, 0) and width 4, P2 is (10, 4) and P3 is (10, -4).
    m_points[2] = CDPoint(m_points[1].x + width * std::cos(d + kHalfPi), m_points[1].y + width * std::sin(d + kHalfPi));
    m_points[3] = CDPoint(m_points[1].x + width * std::cos(d - kHalfPi), m_points[1].y + width * std::sin(d - kHalfPi));
    auto* left = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    auto* right = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    left->SetLine(m_points[0], m_points[1]);
    right->SetLine(m_points[0], m_points[1]);
    SetGhost(m_editState, 0, left);
    SetGhost(m_editState, 1, right);
    // The two figures are mirror images about the first side, and the result for the left one
    // decides whether the pair is offered.
    const int leftCloses = left->CompleteParallelogram(m_points[2]);
    right->CompleteParallelogram(m_points[3]);
    if (!leftCloses) {
        Beep(*this);
        m_step = 3;
        return;
    }
    m_step = 4;
    FinishWithGhosts(kPromptRectangleThird, kRubberNearestOfTwo, 0, 3);
}

void COrlaDoc::OnDrawRectangleAnyAngle()
{
    const CShapePen& pen = m_drawVar.m_pen;
    const auto third = [this](int event) {
        switch (event) {
        case kEventLeftDown:
            if (!m_editState.mayChooseGhost) {
                Beep(*this);
                return;
            }
            // The third point was held to the normal at P1, so closing as a parallelogram gives
            // the right angles.
            if (CloseWorkingShape(m_eventPoint, FALSE)) {
                RefreshToolDialog();
                m_step = 0;
            }
            return;
        case kEventReapply:
            // A settings change counts in step 4; in step 5, which shares this handler, it is
            // ignored.
            if (m_step == 4) {
                ClearGhosts();
                FlushRedrawList();
                ShowRectangleThirdCorner(TRUE);
            }
            return;
        case kEventCancel:
            RefreshToolDialog();
            m_step = 0;
            return;
        default:
            return;
        }
    };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), kLineStepStart,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show =
                                  [&] {
                                      LineStart(pen, kPromptRectangleFirstCorner);
                                      // The first side takes its direction from the mouse.
                                      m_lineDlgState.m_angle.Set(1, 1, 1);
                                  }}),
                   {kLineStepFirstPoint, false, false,
                    [&](int) { LineFirstPoint(pen, kChainFirstSide, kPromptRectangleAdjacentCorner); }},
                   {kLineStepSecondPoint, false, false, [&](int) { LineSecondPoint(pen, kChainFirstSide); }},
                   {3, true, false,
                    [this](int) {
                        m_restoreStep = 0;
                        // The dialog state is remembered before the angle field is altered, and
                        // the altered field is set before the refresh, so that the dialog shows
                        // it.
                        RememberDialogState();
                        // The second side is square to the first: only its length is asked.
                        m_lineDlgState.m_angle.Set(0, 1, 1);
                        RefreshToolDialog();
                        ClearGhosts();
                        ShowRectangleThirdCorner(FALSE);
                        m_savedStep = m_step;
                        m_restoreStep = 1;
                    }},
                   {4, false, false, third},
                   {5, false, false, third},
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Regular polygons and the star

namespace {

// Which size of the polygon the user gave; the sizes are exclusive, and with more than one the
// first in this order counts.
enum class PolygonSize { None, Side, Inner, Outer };

// A size counts as given when its field is not free. If the inner and outer sizes are both filled
// in and the side is free, the result is Inner.
PolygonSize GivenPolygonSize(const CRegPolyDlgState& s)
{
    if (!s.m_side.isFree)
        return PolygonSize::Side;
    if (!s.m_inner.isFree)
        return PolygonSize::Inner;
    if (!s.m_outer.isFree)
        return PolygonSize::Outer;
    return PolygonSize::None;
}

} // namespace

void COrlaDoc::OnDrawPolygon() { DrawPolygonByCentre(1); }

// The polygon of the given size centred on the point, as ghost 0; the rubber-band kind that hangs
// it on the cursor.
int COrlaDoc::BuildPolygonAtCentre(const CDPoint& centre)
{
    const CDrawVar& v = m_drawVar;
    auto* ghost = NewToolPolyCurve(TRUE);
    SetGhost(m_editState, 0, ghost);
    switch (GivenPolygonSize(m_regPolyDlgState)) {
    case PolygonSize::Side:
        m_editState.ghostValid = ghost->SetPolygonBySide(centre, v.m_polySides, v.m_polyStart, v.m_polySide,
                                                          v.m_polyClockwise);
        return kRubberPolygonBySide;
    case PolygonSize::Inner:
        m_editState.ghostValid = ghost->SetPolygonAroundCircle(centre, v.m_polySides, v.m_polyStart, v.m_polyInner,
                                                                v.m_polyClockwise, TRUE);
        return kRubberPolygonAroundCircle;
    case PolygonSize::Outer:
        m_editState.ghostValid = ghost->SetPolygonByRadius(centre, v.m_polySides, v.m_polyStart, v.m_polyOuter,
                                                            v.m_polyClockwise, TRUE);
        return kRubberPolygonByRadius;
    case PolygonSize::None:
        break;
    }
    return kRubberNone;
}

// The dialog may give the start angle, a size, both or neither, and each combination leaves
// something different for the mouse. The fields are read anew at each use, so a change between the
// clicks takes effect.
void COrlaDoc::DrawPolygonByCentre(int showDialog)
{
    const auto startGiven = [this] { return !m_regPolyDlgState.m_start.isFree; };
    const auto build = [this, startGiven] {
        ClearGhosts();
        const CDPoint p0 = m_points[0];
        const PolygonSize size = GivenPolygonSize(m_regPolyDlgState);
        // Everything but the centre is known, so the first click finishes the polygon. The accept
        // step and the permission to choose are set by hand before AcceptGhost, and the permission
        // follows from whether the polygon could be built.
        if (startGiven() && size != PolygonSize::None) {
            BuildPolygonAtCentre(p0);
            m_editState.mayChooseGhost = m_editState.ghostValid;
            m_step = 2;
            AcceptGhost(0);
            return;
        }
        SetGhost(m_editState, 0, NewToolPolyCurve(TRUE));
        if (startGiven()) {
            // The start angle is given but no size: the first vertex slides along a line through
            // the centre at that angle, which is stored in degrees and converted here.
            SetGhost(m_editState, 1, new CFreeLine(p0, DegreesToRadians(m_drawVar.m_polyStart), CurrentLayer()));
            m_editState.chosenGhost = 0;
            NextStepMarked(0, kPromptLocateStart, kRubberPolygonVertexOnGuide);
            return;
        }
        // The start angle is free. A given size leaves the mouse to turn the polygon; without one
        // it sets both size and direction.
        switch (size) {
        case PolygonSize::Side: NextStepMarked(0, kPromptLocateStart, kRubberPolygonTurnBySide); break;
        case PolygonSize::Inner: NextStepMarked(0, kPromptLocateStart, kRubberPolygonTurnAroundCircle); break;
        case PolygonSize::Outer: NextStepMarked(0, kPromptLocateStart, kRubberPolygonTurnByRadius); break;
        case PolygonSize::None: NextStepFrom(0, kPromptLocateStart, kRubberPolygonVertex, FALSE); break;
        }
    };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = showDialog,
                              .reappliesHere = true,
                              .show =
                                  [this, startGiven] {
                                      const PolygonSize size = GivenPolygonSize(m_regPolyDlgState);
                                      // With angle and size known, the polygon itself can hang on
                                      // the cursor while the centre is being asked for. It is
                                      // first built at the last point, as there is no click yet to
                                      // centre it on.
                                      if (startGiven() && size != PolygonSize::None) {
                                          ClearGhosts();
                                          m_eventPoint = m_points[0] = m_lastPoint;
                                          const int kind = BuildPolygonAtCentre(m_points[0]);
                                          NextStepFrom(0, kPromptLocateCentre, kind, FALSE);
                                          return;
                                      }
                                      NextStep(kPromptLocateCentre, kRubberStartPoint);
                                  }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = [] { return true; }}),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

// A side does not say on which side of it the polygon lies, so both are built and the nearer one
// to the cursor is offered.
void COrlaDoc::OnDrawPolygonOnSide()
{
    const auto build = [this] {
        ClearGhosts();
        auto* first = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
        auto* second = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
        SetGhost(m_editState, 0, first);
        SetGhost(m_editState, 1, second);
        m_editState.chosenGhost = 0;
        // The numbers 1 and 2 ask for the two different polygons. Each call also fills in a point,
        // P2 for ghost 0 and P3 for ghost 1, the same places ShowRectangleThirdCorner uses for the
        // same rubber-band kind.
        first->SetPolygonOnSide(m_points[0], m_points[1], m_drawVar.m_polySides, 1, &m_points[2]);
        second->SetPolygonOnSide(m_points[0], m_points[1], m_drawVar.m_polySides, 2, &m_points[3]);
        FinishWithGhosts(kPromptLocateCentre, kRubberNearestOfTwo, 0, 0);
    };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .show = [this] { NextStep(kPromptSideFirstEnd, kRubberStartPoint); }}),
                   FirstEndStep(*this, kPromptSideSecondEnd),
                   TakeStep(ContextOf(*this), 2,
                            {.take =
                                 [this] {
                                     // Two equal ends give a side without length or direction. The
                                     // click is refused before P1 is changed, and the step goes on
                                     // waiting for a second end.
                                     if (m_eventPoint.Equals(m_points[0])) {
                                         Beep(*this);
                                         return false;
                                     }
                                     m_points[1] = m_eventPoint;
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = [] { return true; },
                             .cancelStep = 0}),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

void COrlaDoc::OnDrawStar() { DrawStar(1); }

// The first click fixes the centre, and the ghost stays empty until the rubber band draws a star
// with a corner at the cursor. The number of points and the ratio are read from the settings at
// every move.
void COrlaDoc::DrawStar(int showDialog)
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.checksLimit = false,
                              .dialog = showDialog,
                              .reappliesHere = true,
                              .show = [this] { NextStep(kPromptStarCentre, kRubberStartPoint); }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build =
                                 [this] {
                                     ClearGhosts();
                                     SetGhost(m_editState, 0, NewToolPolyCurve(TRUE));
                                     NextStepMarked(0, kPromptStarStart, kRubberStar);
                                 },
                             .canRebuild = [] { return true; }}),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Ellipses

void COrlaDoc::RunEllipseTool(int firstPrompt, int secondPrompt, int rubberKind, BOOL regionOutline)
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = kNoToolDialog,
                              .show = [this, firstPrompt] { NextStep(firstPrompt, kRubberStartPoint); }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     return true;
                                 },
                             .build =
                                 [this, secondPrompt, rubberKind, regionOutline] {
                                     ClearGhosts();
                                     SetGhost(m_editState, 0, NewToolPolyCurve(regionOutline));
                                     NextStepFrom(0, secondPrompt, rubberKind, FALSE);
                                 }}),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

void COrlaDoc::OnDrawEllipseByCentre()
{
    // FALSE keeps the current pen and brush even while a region is being collected.
    RunEllipseTool(kPromptLocateCentre, kPromptEllipseBoxCorner, kRubberEllipseCentre, FALSE);
}

void COrlaDoc::DrawEllipseInBox()
{
    // TRUE lets this ellipse serve as a region outline, in which case NewToolPolyCurve gives it
    // the plain pen and no brush.
    RunEllipseTool(kPromptEllipseBoxCorner, kPromptEllipseBoxOpposite, kRubberEllipseBox, TRUE);
}

// Takes three clicks: the two ends of one side, then a third corner, from which the rubber band
// fits the ellipse at every move.
void COrlaDoc::OnDrawEllipseInParallelogram()
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = kNoToolDialog,
                              .show = [this] { NextStep(kPromptEllipseParallelogramFirst, kRubberStartPoint); }}),
                   FirstEndStep(*this, kPromptEllipseParallelogramSecond),
                   {2, false, false,
                    [this](int event) {
                        if (event == kEventCancel) {
                            m_step = 0;
                            return;
                        }
                        if (event != kEventLeftDown)
                            return;
                        // A second end on top of the first would leave no side to build the
                        // parallelogram on, so the click is refused and the line ghost stays on
                        // the cursor.
                        if (m_eventPoint.Equals(m_points[0])) {
                            Beep(*this);
                            return;
                        }
                        m_points[1] = m_eventPoint;
                        ClearGhosts();
                        // The line that showed the side is replaced by an empty poly-curve,
                        // because FollowShapeRubberBand does nothing unless slot 0 holds one.
                        SetGhost(m_editState, 0, new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer()));
                        NextStepFrom(0, kPromptEllipseParallelogramThird, kRubberEllipseInParallelogram, FALSE);
                    }},
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}
