// The snapping of every point a tool receives: grid or step lock, radial lock, attach to the
// geometry of the drawing, then the running tool's construction follows the point.
#include <cfloat>
#include <cmath>
#include <vector>

#include "dimensions/dim.h"   // dimension tools: the dimension line follows the point
#include "document/core/orladoc.h"
#include "document/core/roundrubber.h"
#include "document/settings/drawdisplay.h"
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "platform/ui/view.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/locate.h"
#include "shell/commandids.h"
#include "text/kvfont.h"

namespace {
bool IsUnlockedKind(int kind)
{
    return kind == kRubberPlainA || kind == kRubberPlainB || kind == kRubberEllipseBox || kind == kRubberEllipseCentre;
}

// A handle is hit within half its side; the attach box reaches one half-width either way.
constexpr int kHandleSidesPerHalfWidth = 2;

bool Near(double a, double b) { return std::fabs(a - b) <= kPointTolerance; }

enum AttachSearchMode : int { kAttachModeNearest = 0, kAttachModeReference = 2 };
// Perpendiculars and tangents are taken from the reference point, which only a running tool
// has; a tool that asks for a mode of its own keeps it.
int AttachModeFor(const CAttach& a, const CEditState& e)
{
    if (e.attachMode != 0)
        return e.attachMode;
    if ((a.m_perpendicular || a.m_tangent) && e.rubberKind != kRubberNone)
        return kAttachModeReference;
    return kAttachModeNearest;
}

// Every shape near the box offers its points; the topmost shape is asked first, so of two
// equally near points the one on the shape drawn last wins. The search never asks a shape
// by its kind: each answers through its own attach operations.
void FindAttachPoint(CDrawing& drawing, CAttach& a, std::vector<CShape*>& candidates)
{
    std::vector<CShape*> near;
    drawing.CollectNear(a.m_box, near);
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        CShape* s = *it;
        if (!s->IsOnEditableLayer(&drawing.m_layers))
            continue;
        if (a.m_centres)
            s->AttachCentre(&a);
        if (s->TouchesBox(a.m_box, &a.m_params))
            candidates.push_back(s);
    }
    // The walk drops shapes as the box narrows; the collected list stays whole.
    std::vector<CShape*> pending = candidates;
    for (size_t i = 0; i < pending.size(); ++i) {
        CShape* s = pending[i];
        if (!s)
            continue;
        if (s->AttachNearest(&a)) {
            // Shapes that miss the smaller box can offer nothing nearer.
            for (size_t j = i + 1; j < pending.size(); ++j)
                if (pending[j] && !pending[j]->TouchesBox(a.m_box, &a.m_params))
                    pending[j] = nullptr;
        }
        if (!a.m_intersection)
            continue;
        for (size_t j = i + 1; j < pending.size(); ++j) {
            CShape* other = pending[j];
            if (!other)
                continue;
            a.OfferCrossings(s, other);
        }
    }
}
}

// In node editing the control points of the shapes the search collected are targets too: each
// shape offers its handle nearest the cursor, within the attach box.
void OfferControlPoints(const std::vector<CShape*>& collected, CAttach& a, const CDrawParams* view,
                        double unitsPerPixel)
{
    CDrawParams params = view ? *view : CDrawParams();
    params.m_map.deviceToWorldX = unitsPerPixel;
    CDrawSettings settings = params.Settings() ? *params.Settings() : CDrawSettings();
    settings.handleSize = kHandleSidesPerHalfWidth * a.m_targetPixels;
    params.SetSettings(&settings);
    for (CShape* s : collected) {
        CDPoint handle;
        if (s && s->HitTestHandles(a.m_cursor, &params, &handle) >= 0 &&
            OfferAttachPoint(&a, handle, kAttachEndPoint, nullptr)) {
            a.ClearResult();
            a.RecordOffer(s);
        }
    }
}


double COrlaDoc::RoundToStep(double value, double step)
{
    return step * std::round(value / step);   // half away from zero
}

BOOL COrlaDoc::PullIntoView(CDPoint& point, const CDRect& viewRect, double stepX, double stepY)
{
    if (viewRect.Contains(point))
        return TRUE;
    for (int pass = 1; pass < kPullIntoViewPasses; ++pass) {
        if (point.x > viewRect.right)
            point.x -= stepX;
        else if (point.x < viewRect.left)
            point.x += stepX;
        if (point.y < viewRect.bottom)
            point.y += stepY;
        else if (point.y > viewRect.top)
            point.y -= stepY;
        if (viewRect.Contains(point))
            return TRUE;
    }
    return FALSE;
}

BOOL COrlaDoc::PullIntoViewSkewed(CDPoint& point, const CDRect& viewRect, double stepX, double stepY) const
{
    // point is in skewed coordinates
    CDPoint plain;
    FromSkewed(point, plain);
    if (viewRect.Contains(plain))
        return TRUE;
    const CDPoint first = plain;
    const CDPoint candidates[4] = {{point.x + stepX, point.y}, {point.x - stepX, point.y},
                                   {point.x, point.y + stepY}, {point.x, point.y - stepY}};
    BOOL found = FALSE;
    for (const CDPoint& c : candidates) {
        CDPoint back;
        FromSkewed(c, back);
        if (viewRect.Contains(back) && std::hypot(back.x - first.x, back.y - first.y) < stepX + stepY) {
            point = c;
            found = TRUE;
        }
    }
    return found;
}

// Rounds the point to the spacing about the origin and keeps it in the view. FALSE when the
// lock cannot act: a spacing that is not positive, or a point that stays outside the view.
BOOL COrlaDoc::ApplyGridLock(CDPoint& point, const CDRect& viewRect, double sx, double sy)
{
    if (!(sx > 0.0) || !(sy > 0.0))
        return FALSE;
    const CDPoint& origin = m_drawSet.m_origin;
    if (m_drawSet.m_gridAngleKind != kGridOrthogonal) {
        CDPoint p, o;
        ToSkewed(point, p);
        ToSkewed(origin, o);
        p.x = o.x + RoundToStep(p.x - o.x, sx);
        p.y = o.y + RoundToStep(p.y - o.y, sy);
        if (!PullIntoViewSkewed(p, viewRect, sx, sy))
            return FALSE;
        FromSkewed(p, point);
        return TRUE;
    }
    point.x = origin.x + RoundToStep(point.x - origin.x, sx);
    point.y = origin.y + RoundToStep(point.y - origin.y, sy);
    return PullIntoView(point, viewRect, sx, sy);
}

void COrlaDoc::ApplyRadialLock(CDPoint& point) const
{
    const double dx = point.x - m_refPoint.x;
    const double dy = point.y - m_refPoint.y;
    double a = std::atan2(dy, dx) * 180.0 / kAnglePi;
    if (a < 0.0)
        a += 360.0;
    for (double exact : {0.0, 90.0, 180.0, 270.0, 360.0})
        if (Near(a, exact))
            a = exact == 360.0 ? 0.0 : exact;
    const double step = std::fabs(m_drawSet.m_radialStep);
    const double sign = m_drawSet.m_radialStep > 0.0 ? 1.0 : -1.0;
    double winner = 0.0;
    double bestDistance = 360.0;
    // A zero step offers the start angle only, so the loop always ends.
    for (int k = 0; k == 0 || k * step < 360.0; ++k) {
        double c = std::fmod(m_drawSet.m_radialStart + k * step * sign, 360.0);
        if (c < 0.0)
            c += 360.0;
        double d = std::fabs(c - a);
        if (d > 180.0)
            d = 360.0 - d;
        if (d < bestDistance) {
            bestDistance = d;
            winner = c;
        }
        if (!(step > 0.0))
            break;
    }
    const double r = winner * kAnglePi / 180.0;
    if (Near(winner, 90.0) || Near(winner, 270.0)) {
        point.x = m_refPoint.x;
    } else if (winner <= 45.0 || (winner >= 135.0 && winner <= 225.0) || winner >= 315.0) {
        point.y = std::tan(r) * (point.x - m_refPoint.x) + m_refPoint.y;
    } else {
        point.x = (point.y - m_refPoint.y) / std::tan(r) + m_refPoint.x;
    }
}

void COrlaDoc::SearchAttach(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams)
{
    CAttach& a = m_drawSet.m_attach;   // the options and the live search in one record
    const double unitsPerPixel = drawParams ? drawParams->PixelWorldX() : 1.0;
    const double half = std::fabs(m_drawSet.m_attach.m_targetPixels * unitsPerPixel);
    a.m_cursor = point;
    a.m_reference = m_refPoint;
    a.m_box = CDRect(point.x - half, point.y + half, point.x + half, point.y - half);
    a.m_params = m_intersect;
    a.m_allowNearest = a.m_nearestPoint;
    a.m_allowPerpendicular = a.m_perpendicular;
    a.m_mode = AttachModeFor(a, m_editState);
    a.m_best = CDPoint();
    a.m_bestDistance = half;
    a.ClearResult();
    a.m_found = 0;
    a.m_offers = 0;
    (void)viewRect;
    const bool showPrompt = m_toolState.curTool != kCmdSelectATool;
    const int prompt = m_toolState.curPrompt;
    if (showPrompt)
        SetPrompt(kStrCalculatingAttach);
    std::vector<CShape*> collected;
    FindAttachPoint(m_drawing, a, collected);
    if (m_editState.nodeEdit && !collected.empty())
        OfferControlPoints(collected, a, drawParams, unitsPerPixel);
    if (!a.m_found)
        if (CDocFrameLink* f = Frame())
            f->Beep();
    if (showPrompt)
        SetPrompt(prompt);
    if (a.m_found) {
        point = a.m_best;
        m_snap.SetAttachPoint(a.m_best);
        m_editState.attachFound = 1;
        if (Display()->m_jumpToAttach)
            for (CView* view : GetViews())
                if (auto* link = dynamic_cast<CDocViewLink*>(view))
                    link->RequestCursorMove();
        if (m_editState.attachAllowed)
            ConstrainToTool(point);
    }
}

void COrlaDoc::SnapPoint(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int attach)
{
    CEditState& e = m_editState;
    const bool radialPermitted = !IsUnlockedKind(e.rubberKind);
    e.attachFound = 0;
    const CDPoint unsnapped = point;
    const bool suspended = e.snapOff || e.editSuspend || e.oneShotSuspend;
    if (!suspended) {
        CDrawSet& s = m_drawSet;
        if (s.m_gridLock) {
            if (!ApplyGridLock(point, viewRect, s.m_gridX, s.m_gridY)) {
                point = unsnapped;
                OnGridLock();
            }
        }
        if (!s.m_gridLock && s.m_stepLock) {
            if (!ApplyGridLock(point, viewRect, s.m_stepX, s.m_stepY)) {
                point = unsnapped;
                OnStepLock();
            }
        }
        const bool samePoint = Near(point.x, m_refPoint.x) && Near(point.y, m_refPoint.y);
        if (radialPermitted && s.m_radialLock && (e.radialRequest || !s.m_radialLinesOnly) && !samePoint)
            ApplyRadialLock(point);
    }
    ConstrainToTool(point);
    if (m_drawSet.m_attach.m_attachOn && attach && e.attachAllowed && !suspended)
        SearchAttach(point, viewRect, drawParams);
    FollowTool(point);
    e.editSuspend = 0;
    e.oneShotSuspend = 0;
}

void COrlaDoc::ConstrainToTool(CDPoint& point)
{
    CEditState& e = m_editState;
    e.attachAllowed = 1;
    e.ghostValid = 1;
    CShape* g0 = Ghost(0);
    CShape* g1 = Ghost(1);
    CDPoint nearest;
    switch (e.rubberKind) {
    case 2:
    case 5:
        e.attachAllowed = 0;
        break;
    case kRubberKindFixedLength:
        if (g0) {
            e.ghostValid = g0->SetEndAtDistanceRecalc(point, e.d1) ? 1 : 0;
            CDPoint ref;
            if (e.ghostValid && g0->GetReferencePoint(&ref))
                point = ref;
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindAlongGhost:
        if (g0 && NearestOn(g1, point, &nearest)) {
            g0->SetEndPointRecalc(nearest);
            point = nearest;
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindAlongGhostNotAtStart:
        if (g0 && NearestOn(g1, point, &nearest)) {
            e.ghostValid = g0->IsNotAtStart(nearest) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindNearestGhostStart:
        if (CShape* g = NearestGhost(point))
            g->GetStartPoint(&point);
        e.attachAllowed = 0;
        break;
    case kRubberKindNearestGhostEnd:
        if (CShape* g = NearestGhost(point)) {
            g->GetEndPoint(&point);
            g->GetStartPoint(&m_refPoint);
            m_drawSet.m_attach.m_reference = m_refPoint;
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindNearestGhostCentre:
        if (CShape* g = NearestGhostByCentre(point)) {
            g->GetCentre(&point);
            g->GetStartPoint(&m_refPoint);
            m_drawSet.m_attach.m_reference = m_refPoint;
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindEndOnNearestGuide:
        // The guides come first and the line whose end slides along them is the last ghost.
        if (e.ghostCount >= 2) {
            CShape* guide = NearestGhostInRange(point, 0, e.ghostCount - 2);
            e.chosenGhost = e.ghostCount - 1;
            CShape* last = Ghost(e.ghostCount - 1);
            if (last && NearestOn(guide, point, &nearest)) {
                last->SetEndPointRecalc(nearest);
                point = nearest;
            }
        }
        e.attachAllowed = 0;
        break;
    case kRubberKindPathSegment:
        // Behind an arc a line segment leaves along the arc's end direction, the guide G1.
        if (e.ghostCount == kPathGhostsWithGuide && (m_toolState.segKind == kPathSegLineOpen ||
                                                     m_toolState.segKind == kPathSegLineClose)) {
            if (NearestOn(g1, point, &nearest))
                point = nearest;
            e.attachAllowed = 0;
        }
        break;
    case kRubberKindNormalFromShape:
    case kRubberKindNormalFixedLength:
    case kRubberKindNormalFixedAngle:
    case kRubberKindTangentFromShape:
    case kRubberKindTangentFixedLength:
    case kRubberKindTangentFixedAngle:
        ConstrainToAttachedShape(point);
        break;
    case 50: {
        const CDPoint& p2 = m_toolState.points[2];
        const CDPoint& p3 = m_toolState.points[3];
        const bool third = std::hypot(p3.x - point.x, p3.y - point.y) < std::hypot(p2.x - point.x, p2.y - point.y);
        point = third ? p3 : p2;
        e.chosenGhost = third ? 1 : 0;
        e.attachAllowed = 0;
        break;
    }
    // dimension tools: the dimension line of the ghost follows the point
    // 75 and 77 keep the point within the measured arc, 76 and 77 have fixed projection lines.
    case 74:
    case 75:
    case 76:
    case 77:
        if (auto* dim = dynamic_cast<CDim*>(g0))
            e.ghostValid = dim->SetDimLinePoint(&point) ? 1 : 0;
        e.attachAllowed = 0;
        break;
    // shape tools: the poly-curve ghosts that follow a guide or a fixed length
    case 46:
    case 47:
    case 48:
    case 49:
    case 56:
    case 57:
    case 58:
    case 59:
        m_snap.ConstrainToShapeTool(point);
        break;
    default:
        // arc and circle tools: their kinds are answered in orladoc_roundrubber.cpp
        if (ConstrainRoundRubber(*this, point))
            break;
        // the constructions of the other kinds belong to the shapes and join with their tools
        break;
    }
}

// The line from the shape its start attached to: the shape builds it through the point, and the
// point moves to its end. Only the free constructions let the end attach in turn.
void COrlaDoc::ConstrainToAttachedShape(CDPoint& point)
{
    CEditState& e = m_editState;
    CShape* g0 = Ghost(0);
    CShape* l1 = m_toolState.redrawCount > 0 ? m_toolState.redrawShapes[0] : nullptr;
    if (!g0 || !l1) {
        e.ghostValid = 0;
        return;
    }
    const double length = m_drawVar.m_lineLength;
    const double angle = m_drawVar.m_lineAngle;
    BOOL valid = FALSE;
    switch (e.rubberKind) {
    case kRubberKindNormalFromShape: valid = l1->MakeLineWithShape(point, g0, FALSE); break;
    case kRubberKindNormalFixedLength: valid = l1->MakeLineAtAngleThrough(length, point, g0, &m_intersect); break;
    case kRubberKindNormalFixedAngle: valid = l1->MakeLineAtAngleToShape(angle, point, g0, &m_intersect); break;
    case kRubberKindTangentFromShape: valid = l1->MakeLineWithShapeTangent(point, m_refPoint, g0, FALSE); break;
    case kRubberKindTangentFixedLength:
        valid = l1->MakeLineAtDistance(length, point, m_refPoint, g0, &m_intersect);
        break;
    case kRubberKindTangentFixedAngle: valid = l1->MakeTangentLineAtAngle(angle, point, 0, g0, &m_intersect); break;
    default: break;
    }
    e.ghostValid = valid ? 1 : 0;
    const bool free = e.rubberKind == kRubberKindNormalFromShape || e.rubberKind == kRubberKindTangentFromShape;
    e.attachAllowed = free ? 1 : 0;
    if (!valid)
        return;
    g0->GetStartPoint(&m_refPoint);
    g0->GetEndPoint(&point);
    if (e.rubberKind == kRubberKindNormalFromShape || e.rubberKind == kRubberKindTangentFromShape)
        m_drawSet.m_attach.m_reference = m_refPoint;
}

void COrlaDoc::FollowTool(CDPoint& point)
{
    CEditState& e = m_editState;
    CShape* g0 = Ghost(0);
    switch (e.rubberKind) {
    case kRubberKindMoveGhost:
        if (g0)
            g0->MoveTo(point);
        break;
    case kRubberKindRepositionGhost:
        if (g0)
            g0->RepositionTo(point);
        break;
    case kRubberKindGhostEnd:
        if (g0) {
            g0->SetEndPointRecalc(point);
            e.ghostValid = g0->IsDegenerate() ? 0 : 1;
        }
        break;
    case kRubberKindGhostNotAtStart:
        if (g0)
            e.ghostValid = g0->IsNotAtStart(point) ? 1 : 0;
        break;
    case kRubberKindToolPoint:
        if (e.handleIndex >= 0 && e.handleIndex < kMaxToolPoints)
            m_toolState.points[static_cast<size_t>(e.handleIndex)] = point;
        break;
    case 63:
    case 67:
        point.x = m_toolState.points[2].x;
        break;
    case 65:
    case 69:
        point.y = m_toolState.points[2].y;
        break;
    // shape tools: the poly-curve ghosts rebuilt through the point
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 84:
        m_snap.FollowShapeTool(point);
        break;
    // curve and path tools: the working curve follows the cursor; node editing: the picked
    // node, where the shapes in edit can take it
    case kRubberKindNodeDrag:
    case 38:
    case 39:
    case 40:
    case 79:
    case 80:
    case 81:
        if (CToolContext* ctx = ToolContext()) {
            bool valid = e.ghostValid != 0;
            if (m_toolBox.FollowRubberBand(*ctx, e.rubberKind, point, valid))
                e.ghostValid = valid ? 1 : 0;
        }
        break;
    default:
        // arc and circle tools
        FollowRoundRubber(*this, point);
        break;
    }
    // A position the construction cannot take is not offered: a click there beeps.
    e.mayChooseGhost = e.ghostValid;
}

CShape* COrlaDoc::Ghost(int index) const
{
    const CEditState& e = m_editState;
    return index >= 0 && index < e.ghostCount ? e.ghosts[static_cast<size_t>(index)] : nullptr;
}

BOOL COrlaDoc::NearestOn(CShape* shape, const CDPoint& point, CDPoint* nearest)
{
    if (!shape)
        return FALSE;
    double best = DBL_MAX;
    return shape->NearestPoint(point, nearest, &best, &m_intersect);
}

void COrlaDoc::OnMouseMoveSnap(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int attach)
{
    if (m_editState.rubberKind == 82)
        m_toolState.points[1] = point;
    SnapPoint(point, viewRect, drawParams, attach);
    // On a font's design sheet a text goes down on the character origin of the frame it is put
    // in, so that the characters placed there stand on the frame's base line.
    if (m_fontDesign.IsShown() && m_toolState.curTool == kCmdDrawText) {
        const CDPoint within = point;
        m_fontDesign.Font().SnapToGlyphOrigin(within, &point);
    }
    CDPoint shown = point, ref = m_refPoint, origin = m_drawSet.m_origin;
    if (m_drawSet.m_coordKind == 1) {
        ToSkewed(point, shown);
        ToSkewed(m_refPoint, ref);
        ToSkewed(m_drawSet.m_origin, origin);
    }
    if (CDocFrameLink* f = Frame())
        f->ShowCoordinates(shown, ref, origin);
    ShowPointInViews(point);
    ShowHelpMessage(m_toolState.curTool);
}

void COrlaDoc::OnGridLock()
{
    CDrawSet& s = m_drawSet;
    s.m_gridLock = !s.m_gridLock;
    if (s.m_gridLock)
        s.m_stepLock = 0;
    else if (Display()->m_forceLock)
        s.m_stepLock = 1;
    RefreshToolPalette();
    SetModifiedFlag(TRUE);
}

void COrlaDoc::OnStepLock()
{
    CDrawSet& s = m_drawSet;
    s.m_stepLock = !s.m_stepLock;
    if (s.m_stepLock)
        s.m_gridLock = 0;
    else if (Display()->m_forceLock)
        s.m_gridLock = 1;
    RefreshToolPalette();
    SetModifiedFlag(TRUE);
}

void COrlaDoc::ToggleAttach()
{
    m_drawSet.m_attach.m_attachOn = !m_drawSet.m_attach.m_attachOn;
    RefreshToolPalette();
}

void COrlaDoc::ToggleRadialLock()
{
    m_drawSet.m_radialLock = !m_drawSet.m_radialLock;
    RefreshToolPalette();
}
