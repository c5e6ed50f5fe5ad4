// The pad's answers to the shape operations that locate, snap, select and set attributes: the
// geometry is the cached outline's, the one node and handle is the centre.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "board/pad.h"
#include "foundation/dpointlist.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"

namespace {

// The locate mode flag of pads.
constexpr int kLocateModePads = 16;
// The attach kind of a pad's centre.
constexpr int kAttachPadCentre = 9;
// A handle code of the centre.
constexpr int kPadCentreHandle = 10;
// Absolute slack in board units for the locate box, the extent test and the match with the centre.
constexpr double kSamePointTolerance = 1e-6;

bool IsCopperLayer(int layer)
{
    return layer == kLayerSolderSide || layer == kLayerComponentSide || layer == kLayerBothSides;
}

} // namespace

// ---- kind and state ----------------------------------------------------------------------------

BOOL CPad::IsFilled() const { return m_outline ? m_outline->IsFilled() : FALSE; }

// A null point is allowed: the answer is TRUE either way, as a pad always has its centre.
BOOL CPad::GetReferencePoint(CDPoint* point) const
{
    if (point)
        *point = m_centre;
    return TRUE;
}

BOOL CPad::GetExtent(CDRect* extent) const
{
    if (!extent)
        return FALSE;
    // Emptied first, so a pad without an outline hands back an empty rectangle. GetStoredExtent
    // differs: it leaves the caller's rectangle untouched in that case.
    extent->SetEmpty();
    return m_outline ? m_outline->GetExtent(extent) : FALSE;
}

BOOL CPad::GetStoredExtent(CDRect* extent) const
{
    if (!extent || !m_outline)
        return FALSE;
    return m_outline->GetStoredExtent(extent);
}

// Values are compared exactly, with no tolerance, and the outlines come last, after the cheap
// tests. The hole diameter counts only when both pads are drilled, so two undrilled pads may hold
// different diameters and still match.
BOOL CPad::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (!shape)
        return FALSE;
    if (shape == this)
        return TRUE;
    const auto* other = dynamic_cast<const CPad*>(shape);
    if (!other || other->m_kind != m_kind || other->m_angle != m_angle || other->m_drilled != m_drilled)
        return FALSE;
    if (m_drilled && other->m_holeDiameter != m_holeDiameter)
        return FALSE;
    if (other->m_sizeX != m_sizeX || other->m_sizeY != m_sizeY)
        return FALSE;
    if (!m_outline)
        return TRUE;
    return other->m_outline && other->m_outline->IsSameAs(m_outline.get(), allowReversed);
}

BOOL CPad::IsPointInHole(const CDPoint& point)
{
    return m_drilled && std::fabs(point.x - m_centre.x) < m_holeDiameter &&
           std::fabs(point.y - m_centre.y) < m_holeDiameter;
}

// The diameter is kept; clearing the drilled flag alone is enough to stop the drill points, the
// mill path and the drawn hole, which all test it first.
void CPad::RemoveHole()
{
    if (!m_drilled)
        return;
    m_drilled = 0;
    Recalc();
}

// ---- attributes ----------------------------------------------------------------------------------

BOOL CPad::SetLayer(int layerId, CLayerRules* layers)
{
    // Tested before anything is written, so a refused layer leaves both pad and outline as they
    // were.
    if (!IsLayerAllowed(layerId, TRUE, layers))
        return FALSE;
    m_layer = layerId;
    // The outline must follow the pad's layer, since it is the outline that gets drawn. Its answer
    // counts only when no layer rules are given; with rules, the result is that of
    // ApplyLayerStyle.
    const BOOL outlineAnswer = m_outline ? m_outline->SetLayer(layerId, nullptr) : FALSE;
    return layers ? ApplyLayerStyle(layers) : outlineAnswer;
}

// Draw paints the outline and not the pad's own pen, so a pen set on the pad alone would not show.
// SetBrush keeps the two in step in the same way.
void CPad::SetPen(const CShapePen& pen)
{
    m_pen.CopyFrom(pen);
    if (m_outline)
        m_outline->SetPen(pen);
}

void CPad::SetBrush(const CShapeBrush& brush)
{
    m_brush.CopyFrom(brush);
    if (m_outline)
        m_outline->SetBrush(brush);
}

// There are two routes. A pad change replaces the pad by the template and ends with FALSE;
// anything else goes on to the base class and the outline with the flags a pad ignores cleared.
// They are cleared on a copy, so the caller's request keeps them for the next shape.
BOOL CPad::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    if (!request)
        return FALSE;
    // Pads keep their copper colours; of the drawing attributes only a copper layer applies.
    CAttributeRequest forPads(*request);
    if (forPads.m_applyLayer && !IsCopperLayer(forPads.m_layer))
        forPads.m_applyLayer = 0;
    forPads.m_applyPen = forPads.m_applyPenColour = forPads.m_applyFill = forPads.m_applyFillColour = 0;
    forPads.m_applyTrackWidth = 0;
    if (request->m_applyPad) {
        // A pad change takes the chosen pad whole, pen and brush included, where it stands and
        // on its own layer; it does not count as an attribute change.
        request->m_padsVisited = 1;
        const auto* pad = dynamic_cast<const CPad*>(request->m_padTemplate);
        // The kind indexes m_padKinds, so its range is tested first. With 4 entries, kinds 0 to 3
        // are looked up; a kind of -1 or 4 counts as not ticked.
        const bool ticked = m_kind >= 0 && m_kind < static_cast<int>(request->m_padKinds.size()) &&
                            request->m_padKinds[static_cast<size_t>(m_kind)];
        if (pad && pad != this && ticked) {
            // CopyAll brings the template's centre and layer along, so the pad's own are saved
            // here and put back before Recalc.
            const CDPoint centre = m_centre;
            const int layer = m_layer;
            CopyAll(*pad);
            m_centre = centre;
            m_layer = layer;
            if (m_outline) {
                m_outline->SetPen(m_pen);
                m_outline->SetBrush(m_brush);
            }
            if (layers)
                ApplyLayerStyle(layers);
            Recalc();
        } else if (!m_outline) {
            Recalc();
        }
        return FALSE;
    }
    // Both calls are made before the answers are joined; writing them in one && expression would
    // skip the outline whenever the base class answers FALSE.
    const BOOL own = CShape::ApplyAttributes(&forPads, layers);
    const BOOL outline = m_outline ? m_outline->ApplyAttributes(&forPads, layers) : FALSE;
    return own && outline;
}

// A pad's attributes are its layer and the pad itself: its copper colours are not a drawing
// line or fill to offer.
BOOL CPad::GetAttributes(CAttributeRequest* request) const
{
    if (!request)
        return FALSE;
    request->m_layer = m_layer;
    // The request shares ownership of a separate pad, so what it has read remains valid after this
    // pad is gone.
    auto copy = std::make_shared<CPad>();
    copy->CopyFrom(*this);
    request->m_padRead = std::move(copy);
    return TRUE;
}

BOOL CPad::ToSinglePoint(CSinglePoint* point) const
{
    if (!point)
        return FALSE;
    const CSinglePoint centre(m_centre, m_pen, CShapeBrush(), m_layer, kPointGeometric);
    point->CopyFrom(centre);
    point->Recalc();
    return TRUE;
}

void CPad::MoveTo(const CDPoint& point)
{
    m_centre = point;
    Recalc();
}

// A pad already on a copper layer, both sides included, stays put and answers FALSE. A pad on
// another layer is sent to the solder side.
BOOL CPad::MoveOffCopperLayers()
{
    if (IsCopperLayer(m_layer))
        return FALSE;
    SetLayer(kLayerSolderSide, nullptr);
    return TRUE;
}

// ---- hit tests, locating, snapping ---------------------------------------------------------------

int CPad::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int aperture = ctx->Settings() ? ctx->Settings()->pickAperture : CDrawSettings{}.pickAperture;
    // Half the aperture, turned from pixels into world units: an aperture of 10 at 0.2 units per
    // pixel reaches 10 * 0.2 * 0.5 = 1.0. The absolute value keeps the reach positive when the
    // axis is mirrored.
    const double reach = aperture * std::fabs(ctx->PixelWorldX()) * 0.5;
    if (m_centre.Distance(point) > reach)
        return -1;
    if (handle)
        *handle = m_centre;
    return kPadCentreHandle;
}

int CPad::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter) || !m_outline)
        return 0;
    return m_outline->TouchesBox(box, filter);
}

// Without an outline the distance is the largest double, so the pad loses to any real distance it
// is compared with.
double CPad::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    return m_outline ? m_outline->DistanceTo(point, ctx, toPenEdge) : DBL_MAX;
}

BOOL CPad::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params) || !m_outline)
        return FALSE;
    return m_outline->NearestPoint(point, nearest, best, params);
}

BOOL CPad::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params) || !m_outline)
        return FALSE;
    return m_outline->NearestPointForLocate(point, nearest, best, params);
}

BOOL CPad::AcceptsLocate(CLocate* locate) { return locate && locate->Mode(kLocateModePads); }
BOOL CPad::AcceptsSnap(CLocate* locate) { return AcceptsLocate(locate); }

// TRUE also guarantees an outline. The locate methods below use m_outline without a test of their
// own once this has passed, so the check must stay here.
BOOL CPad::MeetsLocateBox(CLocate* locate) const
{
    return locate && m_outline && m_displayExtent.IntersectsTol(locate->m_box, kSamePointTolerance);
}

void CPad::RecordLocated(CLocate* locate)
{
    // The outline answered for the pad: the pad, not its private outline, is what was found.
    locate->m_shape = this;
    // Only an empty entry or the private outline is replaced; another shape already recorded as
    // the whole is kept.
    if (locate->m_whole == m_outline.get() || !locate->m_whole)
        locate->m_whole = this;
}

// The pads mode is asked for only when snapping. The outline is then called with snapping off, and
// inside is zeroed first so that an early FALSE never leaves an old value in it.
BOOL CPad::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate || (snapping && !AcceptsSnap(locate)) || !MeetsLocateBox(locate))
        return FALSE;
    if (!m_outline->LocateCandidate(locate, FALSE, inside))
        return FALSE;
    RecordLocated(locate);
    return TRUE;
}

BOOL CPad::LocateByDistance(CLocate* locate)
{
    if (!AcceptsLocate(locate) || !MeetsLocateBox(locate))
        return FALSE;
    // The outline is asked with every mode its segments need; the pads flag has been tested.
    const double d = m_outline->DistanceTo(locate->m_pick, &locate->m_filter, 1);
    // A tie goes to the later shape: a distance of 0.4 against a best of 0.4 is taken. Written as
    // a negation, the test also turns away a distance that is not a number.
    if (!(d <= locate->m_best))
        return FALSE;
    // Clearing comes first so that it cannot wipe the new find, and the box shrinks last, when
    // m_best already holds the new distance.
    locate->ClearLocated();
    locate->m_best = d;
    locate->m_shape = this;
    locate->m_whole = this;
    locate->ShrinkSearchBox();
    return TRUE;
}

BOOL CPad::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    if (!AcceptsLocate(locate) || !MeetsLocateBox(locate))
        return FALSE;
    if (!m_outline->LocateAndSnap(locate, params))
        return FALSE;
    RecordLocated(locate);
    return TRUE;
}

BOOL CPad::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    if (!AcceptsLocate(locate) || !MeetsLocateBox(locate))
        return FALSE;
    if (!m_outline->LocateAndSnapNoAngle(locate, params))
        return FALSE;
    RecordLocated(locate);
    return TRUE;
}

// Neither the pads mode nor the search box is tested here; the outline decides alone. Unlike
// RecordLocated, this replaces whatever was recorded as the whole.
BOOL CPad::LocateAsWhole(CLocate* locate)
{
    if (!locate || !m_outline || !m_outline->LocateAsWhole(locate))
        return FALSE;
    locate->ClearLocated();
    locate->m_shape = this;
    locate->m_whole = this;
    return TRUE;
}

int CPad::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    if (!m_outline || !m_storedExtent.ContainsTol(point, kSamePointTolerance))
        return FALSE;
    // The outline gets no locate record, or it could enter itself as the find; the pad is recorded
    // below instead. The extent test above spares this call for points clearly outside.
    const int answer = m_outline->ContainsPoint(point, filter, nullptr);
    if (answer && locate) {
        locate->ClearLocated();
        locate->m_shape = this;
        locate->m_whole = this;
    }
    return answer;
}

// Matches the centre only, not the copper: each axis may differ by up to 1e-6, so an offset of
// 5e-7 on both still counts. No filter is applied.
BOOL CPad::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    (void)ctx;
    return std::fabs(point.x - m_centre.x) <= kSamePointTolerance &&
           std::fabs(point.y - m_centre.y) <= kSamePointTolerance;
}

BOOL CPad::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params) || !attach->m_pads)
        return FALSE;
    // The earlier result is cleared only after the centre has been accepted, so a rejected offer
    // leaves the best attachment so far in place.
    if (!OfferAttachPoint(attach, m_centre, kAttachPadCentre, &attach->m_params))
        return FALSE;
    attach->ClearResult();
    attach->RecordOffer(this);
    attach->m_displayShape = this;
    attach->NarrowSearchBox();
    return TRUE;
}

BOOL CPad::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                       CDPointList* nodes, CDPointList* selectedNodes)
{
    int notAll = 0;
    // The pad as a whole and its centre node are tested separately. Both calls run before the
    // answers are joined, as each fills lists of its own.
    const BOOL whole = SelectIfInBox(box, request, &notAll, selection, deselection);
    const BOOL node = SelectEndPointInBox(m_centre, box, request, &notAll, nodes, selectedNodes);
    return whole || node;
}

// A shape set against itself is for the caller to decide, through selfAnswer; the outline is not
// asked then. Overlaps follows the same rule.
BOOL CPad::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    return m_outline ? m_outline->LiesInside(other, filter, selfAnswer) : FALSE;
}

BOOL CPad::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    return m_outline ? m_outline->Overlaps(other, filter, selfAnswer) : FALSE;
}

// ---- board making --------------------------------------------------------------------------------

int CPad::AppendOutlineSegments(CShapeList* out, CIntersectParams*, int, int abortMode, int* abortFlag)
{
    // In abort mode a flag already raised ends the call and stays raised. In all other cases it is
    // reset to 0, even a raised one when abort mode is off.
    if (abortFlag) {
        if (abortMode && *abortFlag)
            return 0;
        *abortFlag = 0;
    }
    auto* outline = dynamic_cast<CPath*>(m_outline.get());
    if (!out || !outline)
        return 0;
    CShapePen pen;
    pen.SetDefault();
    std::unique_ptr<CPath> copper(new (std::nothrow) CPath(&pen, nullptr, m_layer, kPathDrawing));
    if (!copper)
        return 0;
    for (POSITION pos = outline->Segments().GetHeadPosition(); pos;) {
        const CShape* piece = outline->Segments().GetNextShape(pos);
        auto* copy = piece ? dynamic_cast<CShape*>(piece->Duplicate()) : nullptr;
        // AddSegment takes the copy over only when it succeeds; a refused one still belongs here
        // and must be deleted.
        if (copy && !copper->AddSegment(copy))
            delete copy;
    }
    // The hole is drilled, not isolated: the copper around it is one piece.
    if (m_drilled && m_holeDiameter > 0.0) {
        // The hole is recognised as a circle at the end of the segment list, so this relies on the
        // outline keeping it last. An undrilled pad skips the step, and a circle ending its
        // outline stays as copper.
        CShape* last = copper->Segments().GetLastShape();
        if (last && last->IsKindOf(RUNTIME_CLASS(CCircle)))
            delete copper->Segments().RemoveLastShape();
    }
    copper->Recalc();
    out->AddShape(copper.release());
    return TRUE;
}

int CPad::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                             int abortMode, int* abortFlag)
{
    return m_outline ? m_outline->AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag)
                     : 0;
}
