// The path engine of the compound path, the compound track and the track areas: the user locates
// points, and between two points the engine adds one segment of the current segment kind (line,
// Bezier or arc, each in an open and a closing form), chosen at any time with the Path Segment
// commands. New Sub-Path finishes the sub-path being drawn (closed when its kind says so) and
// starts the next at the following click. The finished path is one CPath of the tool's kind, or
// the simpler shape it reduces to; the Bezier double line types wrap the finished centre path in
// a double line of the tool variables' band.
#include <cmath>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/clipids.h"
#include "document/tools/curvetoolids.h"
#include "document/tools/dbllinetools.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/curveconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/curves/polycurve_smoothrule.h"
#include "shapes/lines/line.h"

namespace {

using namespace curvetools;

// How a finished path closes: never, always, or when its current segment kind is a closing one.
enum class Closing { Never, Always, ByKind };

struct PathType {
    int type;
    int segKind;     // the kind a fresh start sets
    int pathState;   // the kinds the Path Segment commands offer
    Closing closing;
    // The prompts for the start point, the second point and every later one.
    int startPrompt = kPromptStartPoint;
    int secondPrompt = kPromptNextPoint;
    int nextPrompt = kPromptNextOrFinish;
    // The finished outline is handed back to the command that runs the engine (a lasso or an
    // area of the clip and region commands) instead of entering the drawing.
    bool handedBack = false;
    // The finished path is the centre of a double line.
    bool doubleLine = false;
    // A point on the start tangent comes first and one on the end tangent last.
    bool endTangents = false;
};

// Where the end-tangent type keeps its two tangent points among the tool points.
constexpr int kStartTangentPoint = 2;
constexpr int kEndTangentPoint = 3;

constexpr PathType kPathTypes[] = {
    {kPathLinearTrackArea, 1, 0, Closing::Always},
    {kPathCompound, 0, 3, Closing::ByKind},
    {kPathCompoundTrack, 0, 1, Closing::Never},
    {kPathCompoundTrackArea, 1, 2, Closing::ByKind},
    {kPathBezierDoubleLine, kSegBezier, 0, Closing::Never, kPromptStartPoint, kPromptNextPoint, kPromptNextOrFinish,
     false, true},
    {kPathTangentBezierDoubleLine, kSegBezier, 0, Closing::Never, kPromptStartPoint, kPromptNextPoint,
     kPromptNextOrFinish, false, true, true},
    {kPathClosedBezierDoubleLine, kSegBezierClose, 0, Closing::Always, kPromptStartPoint, kPromptNextPoint,
     kPromptNextOrFinish, false, true},
    {cliptools::kPathTypeLasso, 1, 2, Closing::Always, cliptools::kPromptLassoStart, cliptools::kPromptLassoNext,
     cliptools::kPromptLassoNextOrFinish, true},
    {cliptools::kPathTypeArea, 1, 2, Closing::Always, cliptools::kPromptAreaStart, cliptools::kPromptAreaNext,
     cliptools::kPromptAreaNextOrFinish, true},
};

const PathType& TypeOf(int type)
{
    for (const PathType& t : kPathTypes)
        if (t.type == type)
            return t;
    return kPathTypes[1];
}

// The double line types draw their working shapes thin and grey whatever the current pen.
CShapePen GreyConstructionPen()
{
    CShapePen grey;
    grey.Set(kPenStylePlain, 0.0, kDefaultPenPitch, kGreyCursorColour, 0, 0);
    return grey;
}

bool IsClosingKind(int kind) { return kind == kSegLineClose || kind == kSegBezierClose || kind == kSegArcClose; }
bool IsLineKind(int kind) { return kind == kSegLine || kind == kSegLineClose; }
bool IsBezierKind(int kind) { return kind == kSegBezier || kind == kSegBezierClose; }

bool ClosesWhenFinished(const PathType& t, int segKind)
{
    return t.closing == Closing::Always || (t.closing == Closing::ByKind && IsClosingKind(segKind));
}

// A drawing path of lines and Bezier curves alone is a poly-curve: the shape the rest of the
// program edits best. Tracks and track areas stay paths.
CShape* AsPolyCurve(CPath& path)
{
    if (path.GetKind() != kPathDrawing)
        return nullptr;
    pcedit::NodeVec nodes;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        const bool simple = dynamic_cast<CLine*>(s) || (dynamic_cast<CCurve*>(s) && static_cast<CCurve*>(s)->IsBezier());
        if (!simple || !pcedit::OutlineNodesOf(s, &nodes))
            return nullptr;
    }
    return pcedit::MakePolyCurve(path.GetPen(), &path.GetBrush(), path.GetLayer(), nodes).release();
}

// The first Bezier leaves its start away from the start-tangent point and the last one arrives
// at its end heading for the end-tangent point; a tangent point on the end itself, or never
// given, leaves that end as drawn.
void AimEndTangents(CPath& path, const CDPoint& startTangent, const CDPoint& endTangent)
{
    auto* first = dynamic_cast<CCurve*>(path.Segments().GetFirstShape());
    if (first && first->IsBezier() && first->Degree() == kCurveCubic && first->Point(0).NotEquals(startTangent)) {
        const CDPoint p0 = first->Point(0);
        const double w = p0.Distance(startTangent);
        const double l = p0.Distance(first->Point(3)) / 3.0;
        first->SetPoint(1, CDPoint(p0.x + (p0.x - startTangent.x) / w * l, p0.y + (p0.y - startTangent.y) / w * l));
        first->Recalc();
    }
    auto* last = dynamic_cast<CCurve*>(path.Segments().GetLastShape());
    if (last && last->IsBezier() && last->Point(3).NotEquals(endTangent) &&
        last->SetEndTangentFrom(endTangent, kCurveJoinCubicStart))
        last->Recalc();
    path.Recalc();
}

CShape* LastSegmentOf(CShape* shape)
{
    auto* path = dynamic_cast<CPath*>(shape);
    return path ? path->Segments().GetLastShape() : nullptr;
}

// The cubic Bezier that ends at the point, or null.
CCurve* BezierEndingAt(CShape* shape, const CDPoint& point)
{
    auto* curve = dynamic_cast<CCurve*>(shape);
    return curve && curve->IsBezier() && curve->Degree() == kCurveCubic && curve->Point(3).Equals(point) ? curve : nullptr;
}

// The segment that follows a Bezier takes part in its end: a Bezier after it makes the joint
// smooth, a line makes the Bezier arrive along the line.
void ReaimBezierEnd(CShape* previous, CShape* next)
{
    CDPoint p, b;
    if (!next || !next->GetStartPoint(&p) || !next->GetEndPoint(&b))
        return;
    CCurve* curve = BezierEndingAt(previous, p);
    if (!curve || p.Equals(b))
        return;
    CDPoint direction;
    if (auto* following = dynamic_cast<CCurve*>(next); following && following->IsBezier())
        direction = pcedit::SmoothTangent(curve->Point(0), p, b);
    else if (dynamic_cast<CLine*>(next))
        direction = pcedit::UnitOf(b.x - p.x, b.y - p.y);
    else
        return;
    const double third = curve->Point(0).Distance(p) / 3.0;
    curve->SetPoint(2, CDPoint(p.x - third * direction.x, p.y - third * direction.y));
    curve->Recalc();
}

} // namespace

// One segment of the kind from one point to the next. A Bezier leaves in the direction in which
// the segment before arrives, an arc starts tangent to it; the first segment of a sub-path has no
// direction to follow: its Bezier is straight and its arc is drawn as a line.
CShape* COrlaDoc::MakePathSegment(const CDPoint& from, const CDPoint& to, int kind, CShape* previous,
                                  const CShapePen& pen) const
{
    CShapeBrush none = m_noBrush;
    const int layer = CurrentLayer();
    if (IsLineKind(kind) || from.Equals(to))
        return new CLine(from, to, &pen, &none, layer);
    CDPoint end;
    double angle = 0.0;
    const bool follows = previous && previous->GetEndPointAndAngle(&end, &angle, const_cast<CIntersectParams*>(&m_intersect)) &&
                         end.Equals(from);
    if (IsBezierKind(kind)) {
        const double length = from.Distance(to);
        // The angle at a segment's end looks back along it.
        CDPoint first((2.0 * from.x + to.x) / 3.0, (2.0 * from.y + to.y) / 3.0);
        if (const CCurve* before = BezierEndingAt(previous, from)) {
            const CDPoint t = pcedit::SmoothTangent(before->Point(0), from, to);
            first = CDPoint(from.x + length / 3.0 * t.x, from.y + length / 3.0 * t.y);
        } else if (follows) {
            first = CDPoint(from.x - length / 3.0 * std::cos(angle), from.y - length / 3.0 * std::sin(angle));
        }
        const CDPoint points[4] = {from, first, CDPoint((from.x + 2.0 * to.x) / 3.0, (from.y + 2.0 * to.y) / 3.0), to};
        return CCurve::Make(3, points, pen, none, layer);
    }
    // An arc that starts a sub-path has no direction to follow: it leaves square to its chord, a
    // half circle.
    const double back = follows ? previous->GetEndAngleBack()
                                : std::atan2(to.y - from.y, to.x - from.x) + kHalfPi + kPi;
    auto* arc = new CArc(kArcAnticlockwise, &pen, &none, kArcOpen, layer);
    if (arc->FromPointsAndValue(from, to, back, nullptr) && !arc->IsDegenerate())
        return arc;
    delete arc;
    return new CLine(from, to, &pen, &none, layer);
}

BOOL COrlaDoc::FollowPathTool(CDPoint& point)
{
    auto* ghost = dynamic_cast<CPath*>(Ghost(0));
    if (!ghost)
        return FALSE;
    ghost->DeleteSegments();
    CShape* segment = MakePathSegment(m_points[1], point, m_segKind, LastSegmentOf(m_previews[0]), ghost->GetPen());
    const BOOL made = segment && ghost->AddSegment(segment);
    if (!made)
        delete segment;
    ghost->Recalc();
    return made;
}

void COrlaDoc::OnPathSegment(int kind)
{
    if (m_pathState == 0 || kind == m_segKind)
        return;
    if (kind == kSegNewSubPath) {
        m_subPathPending = 1;
        m_subPathRequested = 1;
    } else {
        m_segKind = kind;
        m_subPathRequested = 0;
    }
    ReapplyTool(FALSE, FALSE);
    if (CDocFrameLink* f = Frame())
        f->ShowPathState(m_pathState, m_segKind);
}

void COrlaDoc::StartPathAt(const CDPoint& point, int pathKind, const CShapePen& pen)
{
    auto* ghost = dynamic_cast<CPath*>(Ghost(0));
    if (!ghost) {
        ghost = new CPath(&pen, &m_noBrush, CurrentLayer(), pathKind);
        SetCurveGhost(ghost);
    }
    ghost->DeleteSegments();
    m_points[0] = m_points[1] = point;
    m_editState.radialRequest = IsLineKind(m_segKind) ? 1 : 0;
}

// The sub-path being drawn is closed when the closing rule says so, then handed to the compound
// path of the finished sub-paths (preview 1).
void COrlaDoc::FinishSubPath(int typeCode, const CShapePen& pen)
{
    const PathType& type = TypeOf(typeCode);
    auto* sub = dynamic_cast<CPath*>(m_previews[0]);
    if (!sub)
        return;
    if (ClosesWhenFinished(type, m_segKind) && sub->Segments().HasShapes() && m_points[1].NotEquals(m_points[0])) {
        if (CShape* closing = MakePathSegment(m_points[1], m_points[0], m_segKind, LastSegmentOf(sub), pen)) {
            ReaimBezierEnd(LastSegmentOf(sub), closing);
            if (!sub->AddSegment(closing))
                delete closing;
        }
        m_points[1] = m_points[0];
    }
    sub->Recalc();
    if (m_previewCount < 2 || !m_previews[1]) {
        m_previews[1] = sub;
    } else if (!m_previews[1]->Absorb(sub)) {
        delete sub;
    }
    m_previews[0] = nullptr;
    m_previewCount = 2;
    m_previewMode = 2;
}

void COrlaDoc::OnDrawPath(int typeCode, int pathKind)
{
    const PathType& type = TypeOf(typeCode);
    const CShapePen pen = type.doubleLine ? GreyConstructionPen() : CurveConstructionPen();
    for (;;) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            if (CheckObjectLimit())
                return;
            // A restart after a finished path keeps the user's segment kind.
            if (event != kEventStartStep) {
                m_segKind = type.segKind;
                m_pathState = type.pathState;
            }
            if (CDocFrameLink* f = Frame())
                f->ShowPathState(m_pathState, m_segKind);
            // A lasso of the select command adds to the selection, so it keeps it.
            EndOperation(type.handedBack ? FALSE : TRUE, TRUE, FALSE, TRUE, TRUE);
            if (type.endTangents) {
                NextStep(kPromptStartTangent, kRubberPointOnly);
                m_step = 1;
                return;
            }
            NextStep(type.startPrompt, kRubberPointOnly);
            m_step = 2;
            return;
        case 1:
            // The end-tangent type's point on the start tangent.
            if (event == kEventCancel) {
                m_step = kFinishedStep;
                continue;
            }
            if (event != kEventLeftDown)
                return;
            m_points[kStartTangentPoint] = m_eventPoint;
            NextStepFrom(kStartTangentPoint, type.startPrompt, kRubberPointOnly, FALSE);
            m_step = 2;
            return;
        case 2:
            if (const CurveStep s = TakeToolStartPoint(event, 2); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            SetCurvePreview(new CPath(&pen, &m_noBrush, CurrentLayer(), pathKind));
            m_subPathPending = m_subPathRequested = 0;
            StartPathAt(m_points[0], pathKind, pen);
            NextStepFrom(0, type.secondPrompt, kRubberPathSegment, FALSE);
            return;
        case 3:
            if (event == kEventLeftDown) {
                if (m_eventPoint.Equals(m_points[1]) || (!m_subPathPending && !m_editState.ghostValid)) {
                    BeepCurveTool();
                    return;
                }
                ResetViewsRubberBand();
                if (m_subPathPending) {
                    m_subPathPending = m_subPathRequested = 0;
                    if (!m_previews[0]) {
                        m_previews[0] = new CPath(&pen, &m_noBrush, CurrentLayer(), pathKind);
                        m_previewCount = 2;
                    }
                    StartPathAt(m_eventPoint, pathKind, pen);
                } else {
                    auto* ghost = dynamic_cast<CPath*>(Ghost(0));
                    auto* sub = dynamic_cast<CPath*>(m_previews[0]);
                    CShape* segment = ghost ? ghost->Segments().RemoveFirstShape() : nullptr;
                    if (segment && sub && !segment->IsDegenerate()) {
                        ReaimBezierEnd(LastSegmentOf(sub), segment);
                        if (sub->AddSegment(segment))
                            segment = nullptr;
                    }
                    delete segment;
                    if (sub) {
                        sub->Recalc();
                        m_previewMode = 2;
                        RedrawShape(sub, 0);
                    }
                    m_points[1] = m_eventPoint;
                    m_editState.radialRequest = IsLineKind(m_segKind) ? 1 : 0;
                }
                m_savedStep = 3;
                NextStepFrom(1, type.nextPrompt, kRubberPathSegment, FALSE);
                if (m_step != 0)
                    m_step = 3;
                return;
            }
            if (event == kEventReapply) {
                if (m_subPathRequested && m_previews[0]) {
                    BeginWait(TRUE, kPromptCalculating, 0);
                    FinishSubPath(type.type, pen);
                    if (m_previews[1])
                        DrawShapeInViews(m_previews[1], 1);
                    BeginWait(FALSE, 0, 0);
                    m_editState.radialRequest = 0;
                    m_savedStep = 3;
                    NextStepFrom(1, type.nextPrompt, kRubberPointOnly, FALSE);
                    if (m_step != 0)
                        m_step = 3;
                    return;
                }
                SetPrompt(type.nextPrompt);
                m_editState.radialRequest = IsLineKind(m_segKind) ? 1 : 0;
                return;
            }
            if (event != kEventDoubleClick && event != kEventCancel)
                return;
            if (!m_editState.ghostValid && !m_subPathPending) {
                BeepCurveTool();
                return;
            }
            if (type.endTangents) {
                ResetViewsRubberBand();
                NextStepFrom(1, kPromptEndTangent, kRubberLine, FALSE);
                m_step = 4;
                return;
            }
            FinishPath(type.type);
            if (type.handedBack && m_step == cliptools::kPathHandedBackStep)
                return;
            break;
        case 4:
            // The end-tangent type's point on the end tangent; Cancel finishes without it.
            if (event == kEventLeftDown)
                m_points[kEndTangentPoint] = m_eventPoint;
            else if (event == kEventCancel)
                m_points[kEndTangentPoint] = m_points[1];
            else
                return;
            FinishPath(type.type);
            break;
        case kFinishedStep:
            EndCurveTool();
            return;
        default:
            return;
        }
    }
}

void COrlaDoc::FinishPath(int typeCode)
{
    BeginWait(TRUE, kPromptCalculating, 0);
    ResetViewsRubberBand();
    const CShapePen pen = TypeOf(typeCode).doubleLine ? GreyConstructionPen() : CurveConstructionPen();
    if (m_previews[0])
        FinishSubPath(typeCode, pen);
    ClearGhosts();
    CShape* path = m_previews[1];
    m_previews[1] = nullptr;
    ClearCurvePreviews();
    if (TypeOf(typeCode).handedBack) {
        // The outline as drawn, held as the preview for the command that asked for it.
        BeginWait(FALSE, 0, 0);
        m_subPathPending = m_subPathRequested = 0;
        if (path && !path->IsEmpty()) {
            m_previews[0] = path;
            m_previewCount = 1;
            m_step = cliptools::kPathHandedBackStep;
        } else {
            delete path;
            m_step = 0;
        }
        return;
    }
    if (path && !path->IsEmpty() && TypeOf(typeCode).doubleLine) {
        if (TypeOf(typeCode).endTangents)
            AimEndTangents(static_cast<CPath&>(*path), m_points[kStartTangentPoint], m_points[kEndTangentPoint]);
        auto* line = new CDblLine(&m_drawVar.m_pen, &m_drawVar.m_brush, CurrentLayer());
        line->SetCentrePath(static_cast<CPath*>(path));
        line->SetSettings(CDblLineTools::SettingsOf(m_drawVar));
        line->SetPenAndBrushRecalc(m_drawVar.m_pen, m_drawVar.m_brush);
        AddNewShape(line, 1);
    } else if (path && !path->IsEmpty()) {
        path->SetPenAndBrushRecalc(m_drawVar.m_pen, m_drawVar.m_brush);
        CTransformParams params;
        CShape* simpler = path->MakeReplacement(kLayerAny, &params);
        if (!simpler)
            simpler = AsPolyCurve(static_cast<CPath&>(*path));
        if (simpler) {
            delete path;
            path = simpler;
        }
        AddNewShape(path, 1);
    } else {
        delete path;
    }
    BeginWait(FALSE, 0, 0);
    m_subPathPending = m_subPathRequested = 0;
    m_step = 0;
    SetToolEvent(kEventStartStep);
}

void COrlaDoc::OnDrawCompoundPath() { OnDrawPath(kPathCompound, kPathDrawing); }
void COrlaDoc::OnDrawCompoundTrack() { OnDrawPath(kPathCompoundTrack, kPathTrack); }
void COrlaDoc::OnDrawLinearTrackArea() { OnDrawPath(kPathLinearTrackArea, kPathTrackArea); }
void COrlaDoc::OnDrawCompoundTrackArea() { OnDrawPath(kPathCompoundTrackArea, kPathTrackArea); }
