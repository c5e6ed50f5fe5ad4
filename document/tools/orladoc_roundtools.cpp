// The arc and circle tools: by centre and point, by two or three points, semicircles and
// circles on a diameter, and arcs and circles touching one, two or three objects. Each handler
// is re-entered once per mouse event with its progress in m_step; the values left blank in the
// Arc or Circle Settings are located with the mouse, the others are taken as typed. The
// touching geometry is the shapes' own; the tools collect the picks and points and hand the
// results to the drawing.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "shell/kvdialog.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/pointtool.h"
#include "document/tools/roundids.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// Drives the arc and circle tools as tables of steps: a handler builds a CPointTool from a start
// step, click steps and mostly an accept step, and runs it for the current event. Because the
// table is rebuilt per call, progress lives in the document: located points in m_points, picked
// objects in the redraw list, preview shapes in the ghost slots of m_editState. The Build methods
// look at which settings are free, replace the ghosts and either accept at once or choose the
// prompt and rubber mode for the next step. Points and the saved step are stored before a Build
// method runs, so that an applied dialog can build again from them.
double Radians(double degrees) { return degrees * kAnglePi / 180.0; }

bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// Everything an arc or circle can touch: points, lines, construction lines, circles and arcs.
bool IsContactObject(const CShape& s)
{
    return s.IsKindOf(RUNTIME_CLASS(CLine)) || s.IsKindOf(RUNTIME_CLASS(CFreeLine)) ||
           s.IsKindOf(RUNTIME_CLASS(CSinglePoint)) || s.IsKindOf(RUNTIME_CLASS(CCircle)) ||
           s.IsKindOf(RUNTIME_CLASS(CArc));
}

// Narrower than IsContactObject because BuildTangentTwoLines casts its picks to CLine and projects
// their end points.
bool IsLineObject(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)) != 0; }

// The slot is overwritten without deleting what it held, so the old ghosts have to be cleared
// beforehand. The count becomes index + 1 whatever was there: slots are filled upwards, and
// filling slot 1 and then slot 0 leaves a count of 1.
void SetGhost(CEditState& e, int index, CShape* shape)
{
    e.ghosts[static_cast<size_t>(index)] = shape;
    e.ghostCount = index + 1;
    e.chosenGhost = 0;
}

// A construction may give more shapes than there are ghost slots; the rest are dropped.
constexpr int kConstructionResults = 4 * kMaxTouchingCentres;
using ConstructionResults = std::array<CShape*, kConstructionResults>;

// Takes over the first count results: each shape ends up in a ghost slot or is deleted, so the
// caller must not use the array entries afterwards. Nulls are closed up. For example, results A,
// null, B with a count of 3 give ghosts A and B and a ghostCount of 2.
void TakeResultsAsGhosts(COrlaDoc& doc, ConstructionResults& results, int count)
{
    CEditState& e = doc.m_editState;
    // Keeps the loop inside the array whatever count a construction reports.
    count = std::clamp(count, 0, kConstructionResults);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CShape* shape = results[static_cast<size_t>(i)];
        if (shape == nullptr)
            continue;
        if (kept < kMaxGhosts) {
            shape->SetLayer(doc.CurrentLayer(), nullptr);
            e.ghosts[static_cast<size_t>(kept++)] = shape;
        } else {
            delete shape;
        }
    }
    e.ghostCount = kept;
    // With nothing kept there is no slot to choose, and index 0 would point at a ghost that is not
    // there.
    e.chosenGhost = kept > 0 ? 0 : kNoGhost;
}

void Beep(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->Beep();
}

// The picked object of the redraw list (0 first).
CShape* Picked(const COrlaDoc& doc, int index)
{
    // The count, not the slot's content, decides whether an entry is current. Null is an expected
    // answer: the reapply steps use it to find out whether the object has been picked yet. There
    // is no lower bound check, so the index must not be negative.
    return index < doc.m_redrawCount ? doc.m_redrawShapes[static_cast<size_t>(index)] : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared pieces

CArc* COrlaDoc::NewAttributeArc() const
{
    // Only attributes are passed, no points, so the geometry is left to the caller or to the
    // mouse. The new arc belongs to the caller, which puts it in a ghost slot or deletes it.
    return new CArc(m_drawVar.m_arcClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush, m_drawVar.m_arcKind,
                    CurrentLayer());
}

CCircle* COrlaDoc::NewAttributeCircle() const
{
    return new CCircle(m_drawVar.m_circleClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush, CurrentLayer());
}

// The circle a touching construction shows while its centre is located: a plain outline for
// arcs, the circle to be drawn for circles.
CCircle* COrlaDoc::NewConstructionCircle(BOOL arc) const
{
    // Even the plain outline takes the arc's direction from the settings, so the construction
    // circle turns the same way as the arc that follows from it.
    if (arc)
        return new CCircle(m_drawVar.m_arcClockwise, &m_plainPen, &m_noBrush, CurrentLayer());
    return NewAttributeCircle();
}

// The open dialog shows the fields' new in-use flags. The flags are the tool's own now, so the
// state is not reset for the tool as a settings refresh would.
void COrlaDoc::RefreshRoundDialog()
{
    // The settings dialog pointer is shared by the tools, so the command id is compared as well:
    // flags of the arc and circle fields are written only while one of those two dialogs is the
    // open one. The null test has to come before IsWindow.
    if (m_dialogOpen && g_pToolSettingsDlg != nullptr && g_pToolSettingsDlg->IsWindow() &&
        (g_nToolSettingsCmd == kSettingsArc || g_nToolSettingsCmd == kSettingsCircle)) {
        g_pToolSettingsDlg->WriteNotApplicable();
        g_pToolSettingsDlg->SaveValues();
    }
}

// A pick that succeeds has already been appended to the redraw list, so Picked(0), Picked(1) and
// Picked(2) follow the order of the clicks. As PickObject refuses an object already in the list,
// the objects of one construction are different ones.
BOOL COrlaDoc::PickContactObject() { return PickObject(m_eventPoint, IsContactObject); }

// The start step every arc and circle tool shares: the object limit, the end of the previous
// operation and the option dialog; then the tool's own part.
namespace {

CToolStep RoundStart(COrlaDoc& doc, int dialog, bool saved, std::function<void()> reset, std::function<void()> show)
{
    // The dialog argument carries either a showDialog flag, 0, or kNoToolDialog. Only the two
    // tools that start from a centre pass saved as true, since they can show a ready shape on the
    // cursor before the first click.
    return StartStep(ContextOf(doc), 0,
                     {.dialog = dialog, .reappliesHere = saved, .reset = std::move(reset), .show = std::move(show)});
}

// A step answered by event: a click, a reapplied dialog, a cancel.
CToolStep EventStep(int step, std::function<void()> click, std::function<void()> reapply, std::function<void()> cancel)
{
    // Actions may be left empty, and calling an empty std::function would throw, hence the test
    // before each call. Events other than these three are ignored.
    return {step, false, false, [click = std::move(click), reapply = std::move(reapply),
                                 cancel = std::move(cancel)](int event) {
                switch (event) {
                case kEventLeftDown:
                    if (click)
                        click();
                    break;
                case kEventReapply:
                    if (reapply)
                        reapply();
                    break;
                case kEventCancel:
                    if (cancel)
                        cancel();
                    break;
                default:
                    break;
                }
            }};
}


// The first click of a tool that wants two: the point (on the object, when there is one to
// pick) and the prompt for the second. A cancel ends the tool.
CToolStep FirstClickStep(COrlaDoc& doc, int prompt, int rubber, std::function<bool()> pick = {})
{
    // The reapply action is empty because nothing is built yet after one click; the typed values
    // are read later, when the shapes are built.
    return EventStep(
        1,
        [&doc, prompt, rubber, pick = std::move(pick)] {
            // A failed pick leaves before the point and the step change, so the tool stays here
            // and the user can click again. PickObject has already beeped.
            if (pick && !pick())
                return;
            doc.m_points[0] = doc.m_eventPoint;
            doc.NextStepFrom(0, prompt, rubber, FALSE);
        },
        {}, [&doc] { doc.m_step = kFinishedStep; });
}

// The click the shapes are built from (after the pick, when there is one): its point is kept and
// the tool comes back here when a settings dialog is applied, which builds again.
CToolStep BuildingClickStep(COrlaDoc& doc, int step, std::function<void()> build, std::function<void()> cancel,
                            std::function<bool()> pick = {})
{
    // The same build function serves the click and the reapplied dialog. It must therefore work
    // from the stored points and the current settings alone, without relying on the event point.
    return EventStep(
        step,
        [&doc, step, build, pick = std::move(pick)] {
            if (pick && !pick())
                return;
            // Step numbers start at 1 and slots at 0: the click of step 1 goes to m_points[0]. A
            // step of 0 would index outside the array.
            doc.m_points[static_cast<size_t>(step - 1)] = doc.m_eventPoint;
            // Saved before build runs, because build may move the tool on or finish it, and the
            // step to come back to is the one of this click.
            doc.m_savedStep = doc.m_step;
            doc.m_restoreStep = 1;
            build();
        },
        build, std::move(cancel));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Arcs by centre: Angle, Centre, Point and Centre, Start, End

void COrlaDoc::OnDrawArcAngleCentrePoint() { DrawArcByCentre(TRUE); }

void COrlaDoc::OnDrawArcCentreStartEnd() { DrawArcByCentre(FALSE); }

// Step 1 takes the centre, or the start when all values were typed. Step 2 either completes the
// arc or only fixes its start, and step 3 accepts the located end. While the saved step is 1, an
// applied dialog goes through BuildArcByCentre; once ArcByCentreSecondClick has stored the start
// and saved step 2, it goes through the reapply action of step 2 instead.
void COrlaDoc::DrawArcByCentre(BOOL showDialog)
{
    // A cancel in step 1 ends the tool, while a cancel in step 2 sets the step back to 0, so the
    // tool begins again with the centre.
    const auto finished = [this] { m_step = kFinishedStep; };
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, true,
                              [this] {
                                  // The menu form locates radius and start again after an arc
                                  // that fixed them.
                                  if (m_curTool == kToolArcCentreStartEnd) {
                                      m_arcDlgState.m_radius.applies = 1;
                                      m_arcDlgState.m_start.applies = 1;
                                      RefreshRoundDialog();
                                  }
                              },
                              [this] {
                                  const CFreeField& r = m_arcDlgState.m_radius;
                                  const CFreeField& s = m_arcDlgState.m_start;
                                  const CFreeField& i = m_arcDlgState.m_included;
                                  if (r.isFree || s.isFree || i.isFree) {
                                      // Records what the first click means: 1 for the centre, 0
                                      // for the start of a fully given arc. BuildArcByCentre
                                      // passes it to the CArc constructor, so both ways out of
                                      // this start must set it, or the value of an earlier run
                                      // would decide.
                                      m_arcCentreFlag = 1;
                                      NextStep(kPromptLocateCentre, kRubberStartPoint);
                                      return;
                                  }
                                  // Everything given: the arc hangs on the cursor by its start.
                                  m_points[0] = m_lastPoint;
                                  ClearGhosts();
                                  // The FALSE says that the point is the start of the arc and not
                                  // its centre, matching the flag set to 0 below.
                                  SetGhost(m_editState, 0,
                                           new CArc(m_points[0], FALSE, m_drawVar.m_arcRadius, m_drawVar.m_arcStart,
                                                    m_drawVar.m_arcIncluded, m_drawVar.m_arcClockwise,
                                                    &m_drawVar.m_pen, &m_drawVar.m_brush, m_drawVar.m_arcKind,
                                                    CurrentLayer()));
                                  m_arcCentreFlag = 0;
                                  NextStepFrom(0, kPromptLocateStart, kRubberFixedLine, FALSE);
                              }),
                   BuildingClickStep(*this, 1, [this] { BuildArcByCentre(); }, finished),
                   EventStep(
                       2, [this] { ArcByCentreSecondClick(); },
                       [this] {
                           // Here m_points[0] is the centre and m_points[1] the start already
                           // located, so only the included angle can still change the result. If
                           // it is free, the arc restarts with no sweep and the end is located
                           // again; if it has been typed meanwhile, the arc is complete and is
                           // accepted without another click.
                           ClearGhosts();
                           if (m_arcDlgState.m_included.isFree) {
                               SetGhost(m_editState, 0,
                                        new CArc(m_points[0], m_points[1], m_points[1], m_drawVar.m_arcClockwise,
                                                 &m_drawVar.m_pen, &m_drawVar.m_brush, m_drawVar.m_arcKind,
                                                 CurrentLayer()));
                               m_editState.d1 = m_points[0].Distance(m_points[1]);
                               NextStepMarked(0, kPromptSetIncludedAngle, kRubberFixedLength);
                           } else {
                               SetGhost(m_editState, 0,
                                        new CArc(m_points[0], m_points[1], m_drawVar.m_arcIncluded,
                                                 m_drawVar.m_arcClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush,
                                                 m_drawVar.m_arcKind, CurrentLayer()));
                               AcceptGhost(0);
                           }
                       },
                       [this] { m_step = 0; }),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

// Covers the eight combinations of typed and free radius, start and included angle. The tests run
// from the most complete to the least, so a later branch may rely on the earlier ones having
// failed: the branch for radius alone knows that start and angle are free. The typed values reach
// the rubber mode through d1 and d2, whose meaning changes with the mode: d1 is the radius in some
// branches and the included angle in others.
void COrlaDoc::BuildArcByCentre()
{
    ClearGhosts();
    CEditState& e = m_editState;
    const CDPoint p0 = m_points[0];
    const int layer = CurrentLayer();
    const CDrawVar& v = m_drawVar;
    const bool r = !m_arcDlgState.m_radius.isFree;
    const bool s = !m_arcDlgState.m_start.isFree;
    const bool i = !m_arcDlgState.m_included.isFree;
    // All three points coincide at the centre, so the arc has no size until the mouse supplies its
    // start.
    auto centredArc = [&] {
        CArc* arc = NewAttributeArc();
        arc->SetCentre(p0);
        arc->SetStartPoint(p0);
        arc->SetEndPoint(p0);
        return arc;
    };
    // A line of no length whose end follows the mouse. It stands in ghost 0 where only the start
    // can be located next, and ArcByCentreSecondClick reads that start back from its end point.
    auto radiusGuide = [&] { return new CLine(p0, p0, &m_plainPen, &m_noBrush, layer); };
    // CFreeLine is given its angle in radians while the settings hold degrees, so a start of 90
    // becomes about 1.571 here. The CArc constructors below are given the degrees unchanged.
    auto startGuide = [&] { return new CFreeLine(p0, Radians(v.m_arcStart), layer); };
    // Nothing is left to locate, so the click that gave the point also accepts the arc.
    if (r && s && i) {
        SetGhost(e, 0,
                 new CArc(p0, m_arcCentreFlag ? TRUE : FALSE, v.m_arcRadius, v.m_arcStart, v.m_arcIncluded,
                          v.m_arcClockwise, &v.m_pen, &v.m_brush, v.m_arcKind, layer));
        AcceptGhost(0);
    } else if (r && s) {
        // The start follows from centre, radius and angle: a centre at (10, 20), a radius of 5 and
        // a start of 90 degrees give (10, 25). It is passed as start and end alike, so the arc
        // opens from there as the end is located.
        const CDPoint p1(p0.x + v.m_arcRadius * std::cos(Radians(v.m_arcStart)),
                         p0.y + v.m_arcRadius * std::sin(Radians(v.m_arcStart)));
        SetGhost(e, 0, new CArc(p0, p1, p1, v.m_arcClockwise, &v.m_pen, &v.m_brush, v.m_arcKind, layer));
        e.d1 = v.m_arcRadius;
        // The flags have to change before RefreshRoundDialog, which writes them to the open
        // dialog. From here on the radius and start are fixed in the ghost and only the end is
        // being located.
        m_arcDlgState.m_radius.applies = 0;
        m_arcDlgState.m_start.applies = 0;
        RefreshRoundDialog();
        NextStepMarked(0, kPromptLocateEnd, kRubberFixedLength);
    } else if (r && i) {
        SetGhost(e, 0, centredArc());
        // This mode needs both values: d1 holds the radius at which the start moves round the
        // centre, d2 the sweep in degrees from there. BuildCircleByCentre uses the same mode with
        // d2 at 0.
        e.d1 = v.m_arcRadius;
        e.d2 = v.m_arcIncluded;
        m_arcDlgState.m_radius.applies = 0;
        RefreshRoundDialog();
        NextStepMarked(0, kPromptLocateStart, kRubberStartAtRadius);
    } else if (r) {
        SetGhost(e, 0, radiusGuide());
        e.d1 = v.m_arcRadius;
        m_arcDlgState.m_radius.applies = 0;
        RefreshRoundDialog();
        NextStepMarked(0, kPromptLocateStart, kRubberFixedLength);
    } else if (s && i) {
        // The arc has to be ghost 0, as that is the one the second click accepts. The line through
        // the centre at the typed angle is only the guide for the start and goes to slot 1.
        SetGhost(e, 0, centredArc());
        SetGhost(e, 1, startGuide());
        e.chosenGhost = 0;
        e.d1 = v.m_arcIncluded;
        NextStepMarked(0, kPromptLocateStart, kRubberStartOnGuideAndSweep);
    } else if (s) {
        // The same arrangement with the radius guide in slot 0: the second click takes the start
        // from its end point, which lies on the line at the typed angle.
        SetGhost(e, 0, radiusGuide());
        SetGhost(e, 1, startGuide());
        e.chosenGhost = 0;
        NextStepMarked(0, kPromptLocateStart, kRubberAlongFreeLine);
    } else if (i) {
        SetGhost(e, 0, centredArc());
        e.d1 = v.m_arcIncluded;
        NextStepFrom(0, kPromptLocateStart, kRubberStartAndSweep, FALSE);
    } else {
        // Nothing was typed, so the start is located freely and fixes both the radius and the
        // start angle.
        SetGhost(e, 0, radiusGuide());
        NextStepFrom(0, kPromptLocateStart, kRubberLine, FALSE);
    }
}

// Finishes the arc or turns the located start into an arc whose end comes next. Which of the two
// depends on the ghost that BuildArcByCentre left, so the conditions here must stay in step with
// its branches.
void COrlaDoc::ArcByCentreSecondClick()
{
    const bool r = !m_arcDlgState.m_radius.isFree;
    const bool s = !m_arcDlgState.m_start.isFree;
    const bool i = !m_arcDlgState.m_included.isFree;
    // With a typed angle, or with radius and start both typed, ghost 0 is already the arc. In the
    // remaining cases it is the radius guide line, which must not be accepted as a shape.
    if (i || (r && s)) {
        AcceptGhost(0);
        return;
    }
    CShape* guide = Ghost(0);
    if (!m_editState.mayChooseGhost || guide == nullptr) {
        AcceptGhost(0);   // beeps
        return;
    }
    // The start just located: the radius follows from it and the end is located next.
    CDPoint p1;
    // The start is taken from the guide and not from the event point, because a typed radius or
    // start angle holds the guide's end away from the cursor.
    guide->GetEndPoint(&p1);
    // A start on the centre would give a radius of 0. The step is left unchanged, so another click
    // can follow.
    if (SamePoint(p1, m_points[0])) {
        Beep(*this);
        return;
    }
    m_points[1] = p1;
    ClearGhosts();
    SetGhost(m_editState, 0,
             new CArc(m_points[0], p1, p1, m_drawVar.m_arcClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush,
                      m_drawVar.m_arcKind, CurrentLayer()));
    // The rubber mode holds the end at this distance from the centre: a centre at (2, 3) and a
    // start at (5, 7) give 5.
    m_editState.d1 = m_points[0].Distance(p1);
    m_arcDlgState.m_radius.applies = 0;
    m_arcDlgState.m_start.applies = 0;
    RefreshRoundDialog();
    // From now on an applied dialog comes back to step 2 and not step 1. That is possible only
    // because m_points[1] has been stored above; the reapply action builds from both points.
    m_savedStep = m_step;
    m_restoreStep = 1;
    NextStepMarked(0, kPromptLocateEnd, kRubberFixedLength);
}

// ---------------------------------------------------------------------------------------------
// Two points, locating the centre or of a given radius

void COrlaDoc::OnDrawArcTwoPointsCentre() { DrawByTwoPoints(FALSE, TRUE); }
void COrlaDoc::OnDrawArcTwoPointsRadius() { DrawByTwoPoints(TRUE, TRUE); }
void COrlaDoc::OnDrawCircleTwoPointsCentre() { DrawByTwoPoints(FALSE, FALSE); }
void COrlaDoc::OnDrawCircleTwoPointsRadius() { DrawByTwoPoints(TRUE, FALSE); }

// The menu forms differ only in whether the settings are shown. What happens after the second
// point depends on the radius field being free, which BuildByTwoPoints reads, so the form that
// locates the centre also honours a typed radius.
void COrlaDoc::DrawByTwoPoints(BOOL showDialog, BOOL arc)
{
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, false, {},
                              [this] { NextStep(kPromptLocateFirstPoint, kRubberStartPoint); }),
                   FirstClickStep(*this, kPromptLocateSecondPoint, kRubberFromFirstPoint),
                   EventStep(
                       2,
                       [this, arc] {
                           // Two equal points define no bisector, so the click is refused before
                           // m_points[1] or the saved step change.
                           if (SamePoint(m_eventPoint, m_points[0])) {
                               Beep(*this);
                               return;
                           }
                           m_points[1] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           BuildByTwoPoints(arc);
                       },
                       [this, arc] { BuildByTwoPoints(arc); }, [this] { m_step = 0; }),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

// Runs after the second point and again after an applied dialog. With a free radius it leaves one
// ghost for the mouse to shape; with a typed one it computes the possible shapes and offers them
// as ghosts to choose from.
void COrlaDoc::BuildByTwoPoints(BOOL arc)
{
    ClearGhosts();
    CEditState& e = m_editState;
    const CDPoint p0 = m_points[0];
    const CDPoint p1 = m_points[1];
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (radiusFree) {
        // The centre slides on the perpendicular bisector of the two points.
        if (arc) {
            CArc* shape = NewAttributeArc();
            shape->SetEndPoints(p0, p1);
            SetGhost(e, 0, shape);
        } else {
            CCircle* shape = NewAttributeCircle();
            shape->SetStartPoint(p0);
            SetGhost(e, 0, shape);
        }
        NextStepMarked(1, kPromptLocateCentre, kRubberCentreOnBisector);
        // Set after NextStepMarked, so the first point is the reference whatever that call leaves
        // there.
        m_refPoint = p0;
        return;
    }
    const int layer = CurrentLayer();
    // Passing through a point is treated as touching it, so the located points go into the general
    // construction as point objects. For points at (0, 0) and (6, 0) and a radius of 5, the
    // possible centres are (3, 4) and (3, -4); a radius of 2 reaches no centre, as the points are
    // more than 4 apart.
    CSinglePoint first(p0, layer, 0);
    CSinglePoint second(p1, layer, 0);
    CCircle sized(layer);
    sized.SetCentreAndRadius(p0, arc ? m_drawVar.m_arcRadius : m_drawVar.m_circleRadius);
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    // The argument after arc changes meaning with it: the minor arc choice for arcs, the direction
    // for circles. The kind has a meaning for arcs only, so circles pass 0.
    sized.TangentialConstruction(&first, &second, arc, arc ? m_drawVar.m_arcMinor : m_drawVar.m_circleClockwise,
                                 m_drawVar.m_pen, m_drawVar.m_brush, arc ? m_drawVar.m_arcKind : 0, results.data(),
                                 &count, &message);
    TakeResultsAsGhosts(*this, results, count);
    // Called even when no shape was found, so that the message of the construction is passed on
    // with an empty set of ghosts.
    FinishWithGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message, 0);
}

// ---------------------------------------------------------------------------------------------
// Three points

void COrlaDoc::OnDrawArcThreePoints() { DrawByThreePoints(TRUE); }
void COrlaDoc::OnDrawCircleThreePoints() { DrawByThreePoints(FALSE); }

void COrlaDoc::DrawByThreePoints(BOOL arc)
{
    // Shared by the second click and the reapplied dialog. The ghost gets no points here; it is
    // shaped from the two stored points and the cursor, and a rebuild only renews its attributes.
    const auto build = [this, arc] {
        ClearGhosts();
        // The cast gives both branches a common type: CArc and CCircle pointers do not convert to
        // each other, so the conditional would not compile without it.
        SetGhost(m_editState, 0, arc ? static_cast<CShape*>(NewAttributeArc()) : NewAttributeCircle());
        NextStepMarked(1, kPromptLocateThirdPoint, kRubberThroughThreePoints);
    };
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, arc ? 0 : kNoToolDialog, false, {},
                              [this] { NextStep(kPromptLocateFirstPoint, kRubberStartPoint); }),
                   FirstClickStep(*this, kPromptLocateSecondPoint, kRubberFromFirstPoint),
                   EventStep(
                       2,
                       [this, build] {
                           // Only the second point can be checked here; the third is still to come
                           // in the accept step.
                           if (SamePoint(m_eventPoint, m_points[0])) {
                               Beep(*this);
                               return;
                           }
                           m_points[1] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           build();
                       },
                       build, [this] { m_step = 0; }),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Circles by centre: Centre, Point and Centre, Radius

void COrlaDoc::OnDrawCircleCentrePoint() { DrawCircleByCentre(FALSE); }
void COrlaDoc::OnDrawCircleCentreRadius() { DrawCircleByCentre(TRUE); }

// A typed radius is enough to show a circle on the cursor, even with the start still free. After
// the centre click BuildCircleByCentre clears that preview and builds again according to both
// fields, so the preview itself is not what gets accepted.
void COrlaDoc::DrawCircleByCentre(BOOL showDialog)
{
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, true, {},
                              [this] {
                                  if (m_circleDlgState.m_radius.isFree) {
                                      NextStep(kPromptLocateCentre, kRubberStartPoint);
                                      return;
                                  }
                                  // A circle of the given radius hangs on the cursor by its centre.
                                  m_eventPoint = m_lastPoint;
                                  // Must be stored before NewCentreCircle runs, which takes its
                                  // centre from m_points[0].
                                  m_points[0] = m_lastPoint;
                                  ClearGhosts();
                                  SetGhost(m_editState, 0, NewCentreCircle(TRUE));
                                  NextStepFrom(0, kPromptLocateCentre, kRubberKindMoveGhost, FALSE);
                              }),
                   BuildingClickStep(*this, 1, [this] { BuildCircleByCentre(); }, [this] { m_step = kFinishedStep; }),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

// A circle about m_points[0]: of the given radius and start angle (sized), or a point circle
// whose radius point the mouse sets. A clip region being drawn takes a plain black outline.
CCircle* COrlaDoc::NewCentreCircle(BOOL sized) const
{
    CShapePen pen;
    CShapeBrush brush;
    if (m_buildPath) {
        pen.SetDefault();
        pen.m_colour = 0;
        brush.SetNone();
    } else {
        pen.CopyFrom(m_drawVar.m_pen);
        brush.CopyFrom(m_drawVar.m_brush);
    }
    const CDPoint& p0 = m_points[0];
    // This form uses the stored start angle even when its field is free. That is enough for the
    // preview on the cursor; BuildCircleByCentre asks for this form only when radius and start are
    // both typed.
    if (sized)
        return new CCircle(p0, m_drawVar.m_circleRadius, m_drawVar.m_circleStart, m_drawVar.m_circleClockwise, &pen,
                           &brush, CurrentLayer());
    // The centre is passed as the radius point too, so the circle has no size until the mouse
    // moves that point.
    return new CCircle(p0, p0, m_drawVar.m_circleClockwise, &pen, &brush, CurrentLayer());
}

// The counterpart of BuildArcByCentre without the included angle, which leaves four cases. It
// shares the arc's rubber modes and sets the sweep they expect to 0, so the start point alone is
// located.
void COrlaDoc::BuildCircleByCentre()
{
    ClearGhosts();
    CEditState& e = m_editState;
    const bool r = !m_circleDlgState.m_radius.isFree;
    const bool s = !m_circleDlgState.m_start.isFree;
    if (r && s) {
        SetGhost(e, 0, NewCentreCircle(TRUE));
        AcceptGhost(0);
    } else if (r) {
        SetGhost(e, 0, NewCentreCircle(FALSE));
        e.d1 = m_drawVar.m_circleRadius;
        // No sweep: BuildArcByCentre passes the included angle here for the same mode, and a value
        // left over from an arc must not be used for a circle.
        e.d2 = 0.0;
        NextStepMarked(0, kPromptLocateStart, kRubberStartAtRadius);
    } else if (s) {
        SetGhost(e, 0, NewCentreCircle(FALSE));
        SetGhost(e, 1, new CFreeLine(m_points[0], Radians(m_drawVar.m_circleStart), CurrentLayer()));
        e.chosenGhost = 0;
        // In this mode the sweep is in d1, not in d2 as in the branch above.
        e.d1 = 0.0;
        NextStepMarked(0, kPromptLocateStart, kRubberStartOnGuideAndSweep);
    } else {
        SetGhost(e, 0, NewCentreCircle(FALSE));
        NextStepFrom(0, kPromptLocatePointOnCircle, kRubberLine, FALSE);
    }
}

// ---------------------------------------------------------------------------------------------
// Semicircle and the circle on a diameter

void COrlaDoc::OnDrawSemicircle()
{
    // The semicircle is an arc of half a turn; the arc tools keep that sweep afterwards.
    m_drawVar.m_arcIncluded = 180.0;
    // The handler is entered again for the following events, so the 180 is written before each
    // pass of the tool and replaces a sweep that was set in the meantime.
    DrawOnDiameter(TRUE);
}

void COrlaDoc::OnDrawCircleOnDiameter() { DrawOnDiameter(FALSE); }

// The first click is one end of the diameter and not the centre. When radius and start are both
// typed, that click already completes the shape; otherwise the opposite end is located in step 2.
void COrlaDoc::DrawOnDiameter(BOOL arc)
{
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, 0, false, {},
                              [this, arc] {
                                  NextStep(arc ? static_cast<int>(kPromptLocateStart) : static_cast<int>(kPromptLocatePointOnCircle),
                                           kRubberStartPoint);
                              }),
                   BuildingClickStep(*this, 1, [this, arc] { BuildOnDiameter(arc); }, [this] { m_step = kFinishedStep; }),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

// Like the other Build methods it works from the typed and free fields, but the radius and start
// come from the arc or the circle settings depending on arc. The angle is converted to radians
// once, for the centre computation and for the guide line.
void COrlaDoc::BuildOnDiameter(BOOL arc)
{
    ClearGhosts();
    CEditState& e = m_editState;
    const CDPoint p0 = m_points[0];
    const bool r = arc ? !m_arcDlgState.m_radius.isFree : !m_circleDlgState.m_radius.isFree;
    const bool s = arc ? !m_arcDlgState.m_start.isFree : !m_circleDlgState.m_start.isFree;
    const double radius = arc ? m_drawVar.m_arcRadius : m_drawVar.m_circleRadius;
    const double a = Radians(arc ? m_drawVar.m_arcStart : m_drawVar.m_circleStart);
    const int layer = CurrentLayer();
    if (r && s) {
        // The start angle is the direction of the start from the centre for the semicircle,
        // and of the centre from the located point for the circle.
        CShape* shape = nullptr;
        if (arc) {
            // The centre lies back from the start, against the start angle. With the click at (10,
            // 0), a radius of 5 and an angle of 0, the semicircle is centred at (5, 0), while the
            // circle below is centred at (15, 0).
            const CDPoint centre(p0.x - radius * std::cos(a), p0.y - radius * std::sin(a));
            shape = new CArc(centre, p0, 180.0, m_drawVar.m_arcClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush,
                             m_drawVar.m_arcKind, layer);
        } else {
            const CDPoint centre(p0.x + radius * std::cos(a), p0.y + radius * std::sin(a));
            shape = new CCircle(centre, p0, m_drawVar.m_circleClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush, layer);
        }
        SetGhost(e, 0, shape);
        AddNewShape(shape, 1);
        // The shape has been added without an accept step, so the step is set back to 0 here for
        // the next one.
        m_step = 0;
        return;
    }
    CShape* shape = arc ? static_cast<CShape*>(NewAttributeArc()) : NewAttributeCircle();
    shape->SetStartPoint(p0);
    // All points start at the click, which gives a shape of no size. The arc needs its end point
    // set as well; the circle is defined by centre and start.
    if (auto* half = dynamic_cast<CArc*>(shape)) {
        half->SetCentre(p0);
        half->SetEndPoint(p0);
    } else {
        shape->SetCentre(p0);
    }
    SetGhost(e, 0, shape);
    if (r) {
        e.d1 = radius;
        NextStepMarked(0, kPromptLocateOpposite, kRubberHalfCircleOfRadius);
    } else if (s) {
        // The typed angle is the direction of the diameter, so the opposite end is located along a
        // line through the click. The shape stays in slot 0 and the line goes to slot 1; the angle
        // is already in radians.
        SetGhost(e, 1, new CFreeLine(p0, a, layer));
        e.chosenGhost = 0;
        NextStepMarked(0, kPromptLocateOpposite, kRubberKindAlongGhostNotAtStart);
    } else {
        NextStepFrom(0, kPromptLocateOpposite, kRubberKindGhostNotAtStart, FALSE);
    }
}

// ---------------------------------------------------------------------------------------------
// Touching three objects

void COrlaDoc::DrawTangentThreeObjects(BOOL arc)
{
    // Three picks in a row, after which the shape is added directly, so the table has no accept
    // step. The steps have no reapply action either: until the third click there is nothing built
    // that could be renewed. The place of each pick is kept, as the fit needs the points as well
    // as the objects.
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, arc ? 0 : kNoToolDialog, false, {},
                              [this] { NextStep(kPromptLocateFirstContactPoint, kRubberStartPoint); }),
                   FirstClickStep(*this, kPromptLocateSecondContactPoint, kRubberStartPoint, [this] { return PickContactObject(); }),
                   EventStep(
                       2,
                       [this] {
                           if (!PickContactObject())
                               return;
                           m_points[1] = m_eventPoint;
                           NextStepFrom(1, kPromptLocateThirdContact, kRubberStartPoint, FALSE);
                       },
                       {}, [this] { m_step = 0; }),
                   EventStep(
                       3,
                       [this, arc] {
                           if (!PickContactObject())
                               return;
                           m_points[2] = m_eventPoint;
                           // Stored before the build, which does not set a reference point itself.
                           m_refPoint = m_eventPoint;
                           BuildTangentThreeObjects(arc);
                       },
                       {}, [this] { m_step = 0; }),
               })
        .Run();
}

void COrlaDoc::BuildTangentThreeObjects(BOOL arc)
{
    // Paired with the call that ends the wait at the bottom. An early return between the two would
    // leave the wait state on, so failures are carried in result instead.
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ClearGhosts();
    // The search steps its radius by the pick aperture in drawing units.
    const double unitsPerPixel = m_eventDrawParams ? std::fabs(m_eventDrawParams->PixelWorldX()) : 1.0;
    const CDrawSettings* settings = m_eventDrawParams ? m_eventDrawParams->Settings() : nullptr;
    const int aperture = settings ? settings->pickAperture : kDefaultPickAperture;
    // An aperture of 8 pixels at 0.5 units per pixel gives 4 units. Without draw parameters one
    // unit per pixel and the default aperture are assumed, as in PickObject.
    const double tolerance = std::fabs(aperture * unitsPerPixel);

    CShape* objects[3] = {Picked(*this, 0), Picked(*this, 1), Picked(*this, 2)};
    // A local copy, since the array goes in with the clicked positions and is read after the fit
    // as the touching points. The clicks in m_points stay as they were.
    CDPoint points[3] = {m_points[0], m_points[1], m_points[2]};
    CCircle fitted(m_drawVar.m_circleClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush, CurrentLayer());
    int message = 0;
    const BOOL made = fitted.FitThreeObjects(objects, points, tolerance, &message);
    CShape* result = nullptr;
    if (made) {
        if (arc) {
            // The arc runs from the first touch through the second to the third.
            CArc* shape = NewAttributeArc();
            // The fit may succeed and the arc still fail. The unused arc is then deleted and
            // result stays null, so both failures end in the same branch below.
            if (shape->SetThroughThreePoints(points[0], points[1], points[2]))
                result = shape;
            else
                delete shape;
        } else {
            // The fitted circle is a local that ends with this method, so the drawing gets a copy
            // of its own.
            result = CCircle::CopyOf(fitted);
        }
    }
    if (result != nullptr) {
        SetGhost(m_editState, 0, result);
        AddNewShape(result, 1);
    } else {
        Beep(*this);
        // A failure without a message number, such as an arc that could not be set through the
        // three points, is reported by the beep alone.
        if (message != 0)
            if (CDocFrameLink* f = Frame())
                f->MessageBoxId(message, 0);
        // The attempt is over and the step returns to 0. PickObject refuses objects still in the
        // list, so old picks must not stand in the way of the next attempt.
        FlushRedrawList();
    }
    BeginWait(FALSE, 0, 0);
    m_step = 0;
}

// ---------------------------------------------------------------------------------------------
// Touching one object

void COrlaDoc::DrawTangentOneObject(BOOL showDialog, BOOL arc)
{
    // Step 1 picks the object and step 2 places the centre. For circles and for arcs with a typed
    // angle that placement is final. An arc with a free angle is first shown as a construction
    // circle and needs one more click for its end, which is what step 3 accepts.
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, false,
                              [this, arc] {
                                  // Step 2 clears this flag once the construction circle is
                                  // placed, so a new arc has to set it again.
                                  if (arc) {
                                      m_arcDlgState.m_radius.applies = 1;
                                      RefreshRoundDialog();
                                  }
                              },
                              [this] { NextStep(kPromptLocateObject, kRubberStartPoint); }),
                   EventStep(
                       1,
                       [this, arc] {
                           if (!PickContactObject())
                               return;
                           m_points[0] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           BuildTangentOneObject(arc);
                       },
                       [this, arc] {
                           // The dialog can be applied when no object is in the list, and then
                           // there is nothing to build against.
                           if (Picked(*this, 0) != nullptr)
                               BuildTangentOneObject(arc);
                       },
                       [this] { m_step = kFinishedStep; }),
                   EventStep(
                       2,
                       [this, arc] {
                           CShape* g0 = Ghost(0);
                           // Only the construction circle of an arc with a free angle takes this
                           // way. In the other cases ghost 0 is the shape itself, and AcceptGhost
                           // also deals with a ghost that may not be chosen.
                           if (arc && m_arcDlgState.m_included.isFree && m_editState.mayChooseGhost && g0 != nullptr) {
                               // The construction circle placed: its start and centre stay, and the
                               // included angle is located next.
                               g0->GetStartPoint(&m_points[0]);
                               g0->GetCentre(&m_points[1]);
                               double radius = 0.0;
                               g0->GetRadius(&radius);
                               // Start, centre and radius must be read before this call, since g0
                               // is one of the ghosts being cleared.
                               ClearGhosts();
                               SetGhost(m_editState, 0,
                                        new CArc(m_points[1], m_points[0], 0.0, m_drawVar.m_arcClockwise,
                                                 &m_drawVar.m_pen, &m_drawVar.m_brush, m_drawVar.m_arcKind,
                                                 CurrentLayer()));
                               m_editState.d1 = radius;
                               m_arcDlgState.m_radius.applies = 0;
                               RefreshRoundDialog();
                               // Step 2 is now the step to come back to, so an applied dialog
                               // changes the placed arc and no longer rebuilds the construction
                               // from the object.
                               m_savedStep = m_step;
                               m_restoreStep = 1;
                               NextStepMarked(1, kPromptSetIncludedAngle, kRubberFixedLength);
                               return;
                           }
                           AcceptGhost(0);
                       },
                       [this] {
                           // Carried over ClearGhosts in a local and put back afterwards, so the
                           // end is located at the same radius whatever the clearing does to the
                           // edit state.
                           const double radius = m_editState.d1;
                           ClearGhosts();
                           SetGhost(m_editState, 0,
                                    new CArc(m_points[1], m_points[0], m_drawVar.m_arcIncluded,
                                             m_drawVar.m_arcClockwise, &m_drawVar.m_pen, &m_drawVar.m_brush,
                                             m_drawVar.m_arcKind, CurrentLayer()));
                           m_editState.d1 = radius;
                           // While the angle is free the end is still to be located; once it has
                           // been typed, the arc just built is complete.
                           if (m_arcDlgState.m_included.isFree)
                               NextStepMarked(0, kPromptSetIncludedAngle, kRubberFixedLength);
                           else
                               AcceptGhost(0);
                       },
                       [this] { m_step = 0; }),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

// Chooses the ghost by shape and angle and the rubber mode by radius. A free radius lets the
// circle grow as the centre moves, with a copy of the object to touch; a typed one holds the size
// and moves the shape along the object.
void COrlaDoc::BuildTangentOneObject(BOOL arc)
{
    ClearGhosts();
    CEditState& e = m_editState;
    bool radiusFree = false;
    if (arc) {
        // The default sweep belongs to the construction circle. A typed included angle replaces it
        // a few lines below, together with the real arc in place of the circle.
        e.d2 = kConstructionSweep;
        if (m_arcDlgState.m_included.isFree) {
            SetGhost(e, 0, NewConstructionCircle(TRUE));
            e.ghostHighlight = 1;
        } else {
            SetGhost(e, 0, NewAttributeArc());
            e.d2 = m_drawVar.m_arcIncluded;
        }
        // Set even when the field is free; the choice between the two rubber modes below is what
        // tells whether the radius is fixed.
        e.d1 = m_drawVar.m_arcRadius;
        radiusFree = m_arcDlgState.m_radius.isFree != 0;
    } else {
        SetGhost(e, 0, NewAttributeCircle());
        e.d1 = m_drawVar.m_circleRadius;
        radiusFree = m_circleDlgState.m_radius.isFree != 0;
    }
    if (radiusFree) {
        CShape* object = Picked(*this, 0);
        // The object of the drawing itself must not become a ghost, since ghosts are cleared and
        // replaced; a duplicate goes to slot 1. When no copy can be made, the circle remains the
        // only ghost.
        CShape* copy = object ? object->DuplicateAsSimplePieces() : nullptr;
        if (copy != nullptr) {
            SetGhost(e, 1, copy);
            e.chosenGhost = 0;
        }
        NextStepMarked(0, kPromptLocateCentre, kRubberCentreTouching);
    } else {
        NextStepMarked(0, kPromptLocateCentre, kRubberRadiusTouching);
    }
}

// ---------------------------------------------------------------------------------------------
// Touching two objects, and touching an object through a point

void COrlaDoc::DrawTangentTwoObjects(BOOL showDialog, BOOL arc)
{
    // Step 3 goes to PlaceTouchingCentre and not to a plain accept step, because its click has two
    // meanings: with a typed radius it chooses one of the computed shapes, with a free one it only
    // gives an approximate centre from which the shape is computed.
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, false, {},
                              [this] { NextStep(kPromptLocateFirstObject, kRubberStartPoint); }),
                   FirstClickStep(*this, kPromptLocateSecondObject, kRubberStartPoint, [this] { return PickContactObject(); }),
                   EventStep(
                       2,
                       [this, arc] {
                           if (!PickContactObject())
                               return;
                           m_points[1] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           BuildTangentTwoObjects(arc, nullptr);
                       },
                       [this, arc] {
                           // Index 1 is the second pick, so a rebuild needs both objects in the
                           // list.
                           if (Picked(*this, 1) != nullptr)
                               BuildTangentTwoObjects(arc, nullptr);
                       },
                       [this] { m_step = 0; }),
                   EventStep(
                       3, [this, arc] { PlaceTouchingCentre(arc, nullptr); }, {}, [this] { m_step = 0; }),
               })
        .Run();
}

void COrlaDoc::DrawTangentObjectPoint(BOOL showDialog, BOOL arc)
{
    // A local that lives for one event only. The steps may hold it by reference because Run
    // returns before it goes out of scope, but its position is lost between events, so every step
    // that uses it sets it again from m_points[1].
    CSinglePoint through(CurrentLayer(), 0);
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, showDialog, false, {},
                              [this] { NextStep(kPromptLocateObject, kRubberStartPoint); }),
                   EventStep(
                       1,
                       [this] {
                           if (!PickContactObject())
                               return;
                           // The place of this pick is not stored; the object in the redraw list
                           // is enough here.
                           NextStepFrom(0, kPromptLocatePoint, kRubberStartPoint, FALSE);
                       },
                       {}, [this] { m_step = kFinishedStep; }),
                   EventStep(
                       2,
                       [this, arc, &through] {
                           // The point goes to slot 1, where ShowTouchingConstruction looks for
                           // it, and slot 0 stays unused by this tool.
                           m_points[1] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           through.SetPoint(m_points[1]);
                           BuildTangentTwoObjects(arc, &through);
                       },
                       [this, arc, &through] {
                           // One object is enough here, unlike in the tool for two objects: the
                           // other partner is the point.
                           if (Picked(*this, 0) == nullptr)
                               return;
                           through.SetPoint(m_points[1]);
                           BuildTangentTwoObjects(arc, &through);
                       },
                       [this] { m_step = 0; }),
                   EventStep(
                       3,
                       [this, arc, &through] {
                           through.SetPoint(m_points[1]);
                           PlaceTouchingCentre(arc, &through);
                       },
                       {}, [this] { m_step = 0; }),
               })
        .Run();
}

// The two touched objects: the picked ones, or the point first and the picked object.
void COrlaDoc::TouchedPair(CSinglePoint* point, CShape*& first, CShape*& second) const
{
    // The point is not in the redraw list, so with a point the only picked object is at index 0
    // and becomes the second of the pair. Either result can be null when the pick is missing.
    first = point != nullptr ? static_cast<CShape*>(point) : Picked(*this, 0);
    second = point != nullptr ? Picked(*this, 0) : Picked(*this, 1);
}

// The construction shown while the centre is located freely: a circle about the cursor that
// touches the first object, or passes through the point.
void COrlaDoc::ShowTouchingConstruction(BOOL arc, CSinglePoint* point)
{
    // Fills the slots without clearing them, so its callers call ClearGhosts first. It also moves
    // the tool to its next step, which matters when it is used to show the construction again.
    CEditState& e = m_editState;
    CCircle* circle = NewConstructionCircle(arc);
    SetGhost(e, 0, circle);
    e.ghostHighlight = 1;
    if (point != nullptr) {
        // Centre and start are both put on the point, so the circle has no size at first and grows
        // as the centre moves away while its start stays on the point.
        circle->SetGeometry(m_points[1], m_points[1], circle->Direction());
        e.d1 = kConstructionSweep;
        NextStepMarked(1, kPromptLocateCentreApprox, kRubberCentreThroughStart);
        return;
    }
    CShape* object = Picked(*this, 0);
    if (CShape* copy = object ? object->DuplicateAsSimplePieces() : nullptr) {
        SetGhost(e, 1, copy);
        e.chosenGhost = 0;
    }
    // The sweep goes into d2 for this mode but into d1 for the one through a point above; the two
    // must not be exchanged.
    e.d2 = kConstructionSweep;
    NextStepMarked(0, kPromptLocateCentreApprox, kRubberCentreTouching);
}

// With a null point the pair is the two picked objects, otherwise the point and the one picked
// object. A typed radius gives the final candidates at once; a free one shows only a construction,
// and PlaceTouchingCentre computes the shape after the next click.
void COrlaDoc::BuildTangentTwoObjects(BOOL arc, CSinglePoint* point)
{
    ClearGhosts();
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (radiusFree) {
        ShowTouchingConstruction(arc, point);
        return;
    }
    CShape* first = nullptr;
    CShape* second = nullptr;
    TouchedPair(point, first, second);
    CCircle sized(CurrentLayer());
    // Only the radius matters to the construction, so the centre is a default point.
    sized.SetCentreAndRadius(CDPoint(), arc ? m_drawVar.m_arcRadius : m_drawVar.m_circleRadius);
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    sized.TangentialConstruction(first, second, arc, arc ? m_drawVar.m_arcMinor : m_drawVar.m_circleClockwise,
                                 m_drawVar.m_pen, m_drawVar.m_brush, arc ? m_drawVar.m_arcKind : 0, results.data(),
                                 &count, &message);
    TakeResultsAsGhosts(*this, results, count);
    FinishWithGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message, 0);
}

void COrlaDoc::PlaceTouchingCentre(BOOL arc, CSinglePoint* point)
{
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    // BuildTangentTwoObjects has already put the finished candidates into the ghost slots, so the
    // click only accepts one of them.
    if (!radiusFree) {
        AcceptGhost(0);   // the choose step of the typed radius
        return;
    }
    CShape* g0 = Ghost(0);
    if (!m_editState.mayChooseGhost || g0 == nullptr) {
        Beep(*this);
        return;
    }
    m_points[2] = m_eventPoint;
    // The radius shown at the moment of the click becomes the size to search with; the clicked
    // centre is only the place near which a solution is wanted.
    double radius = 0.0;
    g0->GetRadius(&radius);
    CShape* first = nullptr;
    CShape* second = nullptr;
    TouchedPair(point, first, second);
    CCircle sized(CurrentLayer());
    sized.SetCentreAndRadius(CDPoint(), radius);
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    sized.TangentialConstructionNearest(first, second, m_points[2], arc,
                                        arc ? m_drawVar.m_arcMinor : m_drawVar.m_circleClockwise, m_drawVar.m_pen,
                                        m_drawVar.m_brush, arc ? m_drawVar.m_arcKind : 0, results.data(), &count,
                                        &message);
    if (count > 0) {
        ClearGhosts();
        // The picked objects may leave the list only now, after the construction has used them. On
        // failure they stay, because the construction shown again needs them.
        FlushRedrawList();
        // One shape is kept, the first. TakeResultsAsGhosts frees only what lies within the count
        // it is given, so the others are deleted by the loop below: with a count of 3, entry 0
        // becomes the ghost and entries 1 and 2 are deleted.
        TakeResultsAsGhosts(*this, results, std::min(count, 1));
        for (int i = 1; i < count; ++i)
            delete results[static_cast<size_t>(i)];
        FinishWithGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message, 0);
        return;
    }
    // No circle of that size touches both near there: the construction comes back.
    Beep(*this);
    ClearGhosts();
    // ShowTouchingConstruction moves the tool on by a step, so one is taken off first and the next
    // click arrives at this step again.
    --m_step;
    ShowTouchingConstruction(arc, point);
}

// ---------------------------------------------------------------------------------------------
// Touching two lines

namespace {

// Signed distances along a line of unit direction, with from not greater than to; ProjectOnto
// orders them whichever way the segment was drawn.
struct SegmentOnLine {
    double from = 0.0;
    double to = 0.0;
};

// The stretch of the bisector that the line's end points project onto, as parameters along
// the bisector's direction from its foot point.
SegmentOnLine ProjectOnto(const CLine& line, const CDPoint& origin, const CDPoint& direction)
{
    // A dot product with the direction, which must have length 1 for the result to be a distance.
    // With origin (0, 0) and direction (1, 0), a line from (6, -3) to (2, 1) gives 2 to 6.
    const auto along = [&](const CDPoint& p) { return (p.x - origin.x) * direction.x + (p.y - origin.y) * direction.y; };
    const double a = along(line.Start());
    const double b = along(line.End());
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

void COrlaDoc::DrawTangentTwoLines(BOOL arc)
{
    // Used for both picks in place of PickContactObject, so that circles, arcs and points are
    // passed over during the search and a line further away within the aperture can still be
    // found.
    const auto pickLine = [this] { return PickObject(m_eventPoint, IsLineObject); };
    CPointTool(ContextOf(*this),
               {
                   RoundStart(*this, 0, false, {}, [this] { NextStep(kPromptLocateFirstLine, kRubberStartPoint); }),
                   FirstClickStep(*this, kPromptLocateSecondLine, kRubberStartPoint, pickLine),
                   EventStep(
                       2,
                       [this, arc, pickLine] {
                           if (!pickLine())
                               return;
                           m_points[1] = m_eventPoint;
                           m_savedStep = m_step;
                           m_restoreStep = 1;
                           BuildTangentTwoLines(arc);
                       },
                       [this, arc] {
                           // Applying the dialog after only one pick builds nothing; the second
                           // click will use the new values.
                           if (Picked(*this, 1) != nullptr)
                               BuildTangentTwoLines(arc);
                       },
                       [this] { m_step = 0; }),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

// With a typed radius the shapes that touch both lines are computed and offered as ghosts. With a
// free one a guide segment is built along the bisector and the centre is located on it, the radius
// following from its place.
void COrlaDoc::BuildTangentTwoLines(BOOL arc)
{
    ClearGhosts();
    auto* first = dynamic_cast<CLine*>(Picked(*this, 0));
    auto* second = dynamic_cast<CLine*>(Picked(*this, 1));
    // The picks were filtered to lines, so the casts fail only when a pick is missing. The tool
    // then stays at its step with no ghosts.
    if (first == nullptr || second == nullptr)
        return;
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (!radiusFree) {
        CCircle sized(CurrentLayer());
        sized.SetCentreAndRadius(CDPoint(), arc ? m_drawVar.m_arcRadius : m_drawVar.m_circleRadius);
        ConstructionResults results{};
        int count = 0;
        int message = 0;
        // The places of the two clicks go in with the lines, as they also do for the bisector
        // below: crossing lines leave several angles to draw in, and the clicks tell which one is
        // meant.
        sized.TangentialConstructionFromPoints(first, second, m_points[0], m_points[1], arc,
                                               arc ? m_drawVar.m_arcMinor : m_drawVar.m_circleClockwise,
                                               m_drawVar.m_pen, m_drawVar.m_brush, arc ? m_drawVar.m_arcKind : 0,
                                               results.data(), &count, &message);
        TakeResultsAsGhosts(*this, results, count);
        FinishWithGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message, 0);
        return;
    }
    // The centres that touch both lines lie on the bisector of their supporting lines, on the
    // side of the picks, where the feet on both lines fall within the segments.
    CDPoint guideStart;
    CDPoint guideEnd;
    bool overlap = false;
    std::vector<CFreeLine*> bisectors;
    // A division into two parts needs one dividing line, so only the first result is used. The
    // lines returned are owned here and deleted further down.
    first->SupportingLine().DivideBetween(second->SupportingLine(), 2, m_points[0], m_points[1], CurrentLayer(),
                                          bisectors);
    if (!bisectors.empty() && bisectors.front() != nullptr) {
        const CFreeLine& b = *bisectors.front();
        const double norm = std::hypot(b.a, b.b);
        if (norm > 0.0) {
            // For a line a x + b y + c = 0 the vector (a, b) is the normal, so (-b, a) divided by
            // its length is the unit direction. The origin is the foot of the perpendicular from
            // (0, 0): a = 0, b = 2, c = -6 is the line y = 3 and gives direction (-1, 0) and
            // origin (0, 3).
            const CDPoint direction(-b.b / norm, b.a / norm);
            const CDPoint origin(-b.a * b.c / (norm * norm), -b.b * b.c / (norm * norm));
            const SegmentOnLine sa = ProjectOnto(*first, origin, direction);
            const SegmentOnLine sb = ProjectOnto(*second, origin, direction);
            // The common stretch runs from the larger start to the smaller end. Stretches 2 to 8
            // and 5 to 12 share 5 to 8; for 0 to 3 and 4 to 9 the result is 4 to 3, whose negative
            // length fails the test below.
            const double from = std::max(sa.from, sb.from);
            const double to = std::min(sa.to, sb.to);
            if (to - from > kPointTolerance) {
                overlap = true;
                guideStart = CDPoint(origin.x + from * direction.x, origin.y + from * direction.y);
                guideEnd = CDPoint(origin.x + to * direction.x, origin.y + to * direction.y);
            }
        }
    }
    // Only after the guide's end points have been computed, since b refers to the first of these
    // lines.
    for (CFreeLine* line : bisectors)
        delete line;
    // The picked lines stay in the redraw list: the centre follows the cursor between them.
    if (!overlap) {
        // Without a guide the construction cannot go on, so the picks are given up as well and the
        // message is shown with no ghost to choose.
        FlushRedrawList();
        FinishWithGhosts(0, 0, IDS_NOT_POSSIBLE, 0);
        return;
    }
    CEditState& e = m_editState;
    SetGhost(e, 1, new CLine(guideStart, guideEnd, &m_drawVar.m_pen, &m_noBrush, CurrentLayer()));
    SetGhost(e, 0, arc ? static_cast<CShape*>(NewAttributeArc()) : NewAttributeCircle());
    // Slot 0 was filled after slot 1, and SetGhost set the count to 1 for it. Without this line
    // the guide would not be counted among the ghosts.
    e.ghostCount = 2;
    e.chosenGhost = 0;
    NextStepMarked(1, kPromptLocateCentre, kRubberCentreOnGuide);
}
