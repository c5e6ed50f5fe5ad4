// The base answers of the operations that belong to the shape kinds: a bare shape has no
// geometry, so it offers, finds and changes nothing.
#include "shapes/core/shape.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "foundation/typecodes.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

namespace {
// An offset of a point by less than this is the point itself.
constexpr double kPointOffsetRadiusMin = 1e-6;
}  // namespace

// Writes neither points nor counts, so whatever the caller put in the counters is what it reads
// back. DrawPolygonFill sets its point count to 0 before the counting pass and gives up when it is
// still 0; a caller that leaves its counters unset would read garbage.
void CShape::StepAlongOutline(BOOL, CDPoint*, CDPoint*, POINT*, int*, int*, int*, CDrawParams*, BOOL, CDPoint*) {}
// The pointer is ignored, neither kept nor deleted, so the shape passed in still belongs to the
// caller. TakeMask is the exception among these defaults.
void CShape::AppendShape(CShape*) {}
void CShape::DuplicateMember(CShape*) {}
void CShape::EditMember(CShape*) {}
BOOL CShape::CollectTrueTypeFontNames(CStringList*) { return FALSE; }
BOOL CShape::CollectVectorFontNames(CStringList*) { return FALSE; }
void CShape::CollectForBoard(CShapeList*, int) {}
BOOL CShape::AttachNearest(CAttach*) { return FALSE; }
BOOL CShape::AttachCentre(CAttach*) { return FALSE; }
BOOL CShape::AttachCentreIfNotExcluded(CAttach*, CIntersectParams*) { return FALSE; }
BOOL CShape::AttachEndPoints(CAttach*, CIntersectParams*) { return FALSE; }
BOOL CShape::SelectByBox(const CDRect&, CControlsParams*, CShapeList*, CShapeList*, CDPointList*, CDPointList*) { return FALSE; }
int CShape::PrepareSmoothJoin(CShape*, CControlsParams*, int) { return 0; }
int CShape::SetEndTangentFrom(CShape*, CControlsParams*, int) { return 0; }
int CShape::SetStartTangentFrom(CShape*, CControlsParams*) { return 0; }
BOOL CShape::NormaliseSegments() { return FALSE; }
int CShape::Absorb(CShape*) { return 0; }
BOOL CShape::IsFontMissing() const { return FALSE; }
BOOL CShape::UsesVectorFont() const { return FALSE; }
BOOL CShape::IsSpecialGroup() const { return FALSE; }
BOOL CShape::HasUniformMembers() const { return FALSE; }
BOOL CShape::UsesImage(int) const { return FALSE; }
BOOL CShape::IsPadShape() const { return FALSE; }
BOOL CShape::IsTrackPath() const { return FALSE; }
BOOL CShape::IsAreaPath() const { return FALSE; }
BOOL CShape::IsDimension() const { return FALSE; }
// A fixed answer that does not look at m_brush. The drawing stages ask HasFill() when they need to
// know whether there is a body to paint.
BOOL CShape::IsFilled() const { return FALSE; }
BOOL CShape::IsCopperCharacter() const { return FALSE; }
int CShape::GetMemberCount() const { return 0; }
int CShape::FindMember(const CObject*) const { return 0; }
// No list at all, which is not the same as an empty one: test the pointer before walking the
// members. PathSegments answers in the same way.
CShapeList* CShape::GroupMembers() { return nullptr; }
CShape* CShape::GroupMask() const { return nullptr; }
// Ownership of the mask passes in with the call. A bare shape has nowhere to keep it, so it is
// deleted here to avoid a leak, and the caller must not use the pointer afterwards. An override
// has to keep or delete it as well; a null mask does no harm.
void CShape::TakeMask(CShape* mask) { delete mask; }
void CShape::SetMaskSense(int) {}
void CShape::FlattenMask(CTransformParams*) {}
CShape* CShape::CopyWithoutMask() const { return nullptr; }
CShapeList* CShape::PathSegments() { return nullptr; }
// The only default here that is negative. As a truth value -1 counts as yes, so compare the result
// with a kind and do not test it as a flag.
int CShape::PathKind() const { return -1; }
CShape* CShape::GetClipTarget() const { return nullptr; }
// The target is dropped, not stored: GetClipTarget still gives null after this call.
void CShape::SetClipTarget(CShape*) {}
int CShape::SplitAtOwnCrossings(int, int*) { return 0; }
int CShape::MarkAnglesAround(CToolRequest*, CShapeList*, CIntersectParams*, int*, int) { return 0; }
int CShape::DeletePart(const CDPoint&, CShapeList*, CShapeList*, CIntersectParams*, BOOL) { return 0; }
// Finds no crossing, but unlike most defaults with out parameters it does write them, so that
// counters left from an earlier call are not taken for hits of this one.
BOOL CShape::ExtendToShape(CShapeList*, CShapeList*, CIntersectParams*, int* hitsAtStart, int* hitsAtEnd)
{
    // Either counter may be null when the caller does not want it.
    if (hitsAtStart)
        *hitsAtStart = 0;
    if (hitsAtEnd)
        *hitsAtEnd = 0;
    return FALSE;
}
BOOL CShape::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                               int* hitsAtEnd)
{
    // The qualified name calls the base body above without virtual dispatch. A kind that overrides
    // only ExtendToShape therefore still gets FALSE and zeroed counters here; it must override
    // this method too if it can extend both ends.
    return CShape::ExtendToShape(shapes, results, params, hitsAtStart, hitsAtEnd);
}
int CShape::ClipPieces(CShape*, int, CShapeList*, CIntersectParams*, CTransformParams*) { return 0; }
BOOL CShape::CutsItselfByOutline() const { return FALSE; }
int CShape::MakeBoardCopy(CShapeList*, CLayerRules*, int) { return 0; }
BOOL CShape::ReduceToLine() { return FALSE; }
int CShape::SpareQuery(int) { return 0; }
CShape* CShape::ExtractOutline(int, int, int*) { return nullptr; }
COSBitmap* CShape::RenderToBitmap(int, int) { return nullptr; }
void CShape::FinishEdit() {}
BOOL CShape::IsNodeInList(CDPointList*, CIntersectParams*) { return FALSE; }
BOOL CShape::IsOtherNodeInList(CDPointList*, CIntersectParams*) { return FALSE; }
void CShape::AddDrillPoints(const CShapePen&, double, const CODeviceSetup*, int, CShapeList*) {}
void CShape::AddHoleOutlines(CShapeList*, COLORREF) {}
void CShape::AddHoleMillPath(const CShapePen&, const CODeviceSetup*, int, CShapeList*) {}
void CShape::AddHoleCircles(const CShapePen&, const CODeviceSetup*, int, CShapeList*) {}
int CShape::MoveControlPoint(CControlsParams*, int) { return 0; }
int CShape::InsertNodes(const CDPoint&, int) { return 0; }
// The CShape** is left as it was, so a caller should set its pointer to null beforehand or read it
// only after a non-zero result.
int CShape::MakeJoinCurve(CShape*, CControlsParams*, CShape**) { return 0; }
CShape* CShape::MakeReplacement(int, CTransformParams*) { return nullptr; }
CShape* CShape::ConvertToPolyCurve(CTransformParams*) { return nullptr; }
CShape* CShape::MakePieceBetween(const CDPoint&, int, double, const CDPoint&, int, double) { return nullptr; }
int CShape::TestEndsAgainst(CControlsParams*) { return 0; }
// Returns a new shape that the caller owns, or null. Null has two meanings: with kResultNoMemory
// in code the shape could not be made, while for a shape that does not stand for a point code is
// not written at all and keeps the caller's value.
CShape* CShape::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams*, ShapeResult* code)
{
    // Kinds with an outline of their own answer for themselves; what stands for a single point
    // offsets as that point: everything at the distance from it is the circle round it.
    CDPoint at;
    // The flag alone is not enough. The base GetDegeneratePoint says FALSE, so a kind gets an
    // offset here only if it also overrides that method to supply the point.
    if (!m_degenerate || !GetDegeneratePoint(&at))
        return nullptr;
    // Success is noted in advance and replaced only if the allocation below fails. The code
    // pointer is optional.
    if (code)
        *code = kResultDone;
    // Half the pen is added to the signed distance, before the sign is dropped. With a pen 0.5
    // wide, a distance of 2 becomes 2.25 and -2 becomes -1.75, which gives a radius of 1.75. An
    // invisible or zero-width pen adds nothing.
    if (addHalfPen && m_pen.m_style != kPenStyleNone && m_pen.m_width > 0.0)
        distance += m_pen.m_width / 2.0;
    // A point has no inner or outer side, and a radius cannot be negative, so without the pen
    // allowance -3 and 3 give the same circle.
    distance = std::fabs(distance);
    // The result takes the shape's pen but not its brush, so a fill is not carried over to the
    // offset.
    const CShapeBrush none;
    std::unique_ptr<CShape> result;
    // Tested after the pen allowance: a distance of 0 with half of a 0.2 wide pen still makes a
    // circle of radius 0.1. Exactly 1e-6 is a circle, 5e-7 is a point.
    if (distance >= kPointOffsetRadiusMin) {
        result.reset(NewShapeByTypeCode(kTypeCodeCircle));
        if (result) {
            result->SetPenAndBrush(m_pen, none);
            result->SetCentre(at);
            // The radius is given through a point on the circle, level with the centre: for a
            // centre of (10, 5) and a distance of 2 the start point is (12, 5).
            result->SetStartPoint(CDPoint(at.x + distance, at.y));
        }
    } else {
        // The degenerate shape may be of another kind, such as one shrunk to a point, and then the
        // cast gives null and style 0 is used. A real single point hands on its own style.
        const auto* point = dynamic_cast<const CSinglePoint*>(this);
        // The nothrow form gives null instead of an exception, so a failure here reaches the same
        // test as a failed circle.
        result.reset(new (std::nothrow) CSinglePoint(at, m_pen, none, m_layer, point ? point->Style() : 0));
    }
    // One test serves both branches, and it must stay ahead of the calls on result below.
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // The circle has not been given a layer until now; the point already got the same one from its
    // constructor.
    result->SetLayer(m_layer, nullptr);
    // Recalculated last, once centre, radius, pen and layer are all in place.
    result->Recalc();
    // Until this release the unique_ptr frees the shape if a step above throws.
    return result.release();
}
int CShape::TouchesBox(const CDRect&, CIntersectParams*) { return 0; }
// Says no without writing its out parameters, as do the getters that follow. Test the result
// before reading them.
BOOL CShape::CurvatureAt(const CDPoint&, double, double, int, double*, double*, BOOL) { return FALSE; }
BOOL CShape::GetSignedSweep(double*) const { return FALSE; }
BOOL CShape::GetCentre(CDPoint*) const { return FALSE; }
int CShape::GetEndJoin(const CDPoint&, int, CDPoint*, CShape*) { return 0; }
int CShape::GetStartJoin(const CDPoint&, int, CDPoint*, CShape*) { return 0; }
BOOL CShape::GetSignedCurvature(double*) const { return FALSE; }
int CShape::DivideAngleWith(CShape*, const CDPoint&, const CDPoint&, CFreeLine**) { return 0; }
BOOL CShape::GetEndPoint(CDPoint*) const { return FALSE; }
int CShape::GetIntersectionPoints(CDPoint*) const { return 0; }
CShape* CShape::GetFirstMember() const { return nullptr; }
BOOL CShape::GetReferencePoint(CDPoint*) const { return FALSE; }
BOOL CShape::MakeLineAtAngle(double, CFreeLine*) { return FALSE; }
BOOL CShape::MakeTangentAtAngle(double, CFreeLine*, CDPoint*, CIntersectParams*) { return FALSE; }
BOOL CShape::GetSweepDegrees(double*) const { return FALSE; }
BOOL CShape::GetMidPoint(CDPoint*) const { return FALSE; }
BOOL CShape::GetTangentPointFrom(const CDPoint&, const CDPoint&, CDPoint*, CIntersectParams*) { return FALSE; }
BOOL CShape::IsWithinDiameter(const CDPoint&) const { return FALSE; }
BOOL CShape::PointAtDistance(double, CDPoint*, double*, CIntersectParams*) { return FALSE; }
BOOL CShape::GetRadius(double*) const { return FALSE; }
// While this says FALSE, a degenerate shape gets no offset from MakeOffset, and
// DrawPolylineAndPath returns without drawing it.
BOOL CShape::GetDegeneratePoint(CDPoint*) const { return FALSE; }
int CShape::GetEndPointAndAngle(CDPoint*, double*, CIntersectParams*) { return 0; }
int CShape::GetStartPointAndAngle(CDPoint*, double*, CIntersectParams*) { return 0; }
BOOL CShape::GetStartPoint(CDPoint*) const { return FALSE; }
BOOL CShape::HasMarker() const { return FALSE; }
BOOL CShape::IsClipPath() const { return FALSE; }
BOOL CShape::HasMembers() const { return FALSE; }
BOOL CShape::NearestPoint(const CDPoint&, CDPoint*, double*, CIntersectParams*) { return FALSE; }
BOOL CShape::NearestPointForLocate(const CDPoint&, CDPoint*, double*, CIntersectParams*) { return FALSE; }
void CShape::IntersectionList(CShape*, double, CIntersectListD*, CShapeList*, CIntersectParams*) {}
int CShape::IntersectSelf(CDPointTypeListD*, CIntersectParams*) { return 0; }
BOOL CShape::TestNodeSelection(int, CControlsParams*) { return FALSE; }
BOOL CShape::MakeComponent() { return FALSE; }
BOOL CShape::CanUngroup() const { return FALSE; }
BOOL CShape::IsPlainGroup() const { return FALSE; }
BOOL CShape::CanUnmask() const { return FALSE; }
BOOL CShape::CanMakePath() const { return FALSE; }
BOOL CShape::HasOpenClipPath() const { return FALSE; }
// This answer affects drawing: DrawForDrag leaves out a dragged shape that is not closed, and
// DrawTileGeometry refuses to lay tiles in it.
BOOL CShape::IsClosed() const { return FALSE; }

// The flag is not stored, so IsClosed still says FALSE after a call with TRUE.
void CShape::SetClosedFlag(BOOL) {}
BOOL CShape::CanConvertToPath() const { return FALSE; }
BOOL CShape::CanConvertToTrack() const { return FALSE; }
BOOL CShape::CanConvertToPad() const { return FALSE; }
BOOL CShape::CanConvertFromBoard() const { return FALSE; }
BOOL CShape::CanConvertToSingleLine() const { return FALSE; }
BOOL CShape::CanConvertToDoubleLine() const { return FALSE; }
BOOL CShape::ContainsAngle(const CDPoint&, int) { return FALSE; }
BOOL CShape::IsAtPoint(const CDPoint&, CIntersectParams*) { return FALSE; }
BOOL CShape::IsStartAtPoint(const CDPoint&, CIntersectParams*) { return FALSE; }
BOOL CShape::IsPointInHole(const CDPoint&) { return FALSE; }
BOOL CShape::IsEmpty() const { return FALSE; }
BOOL CShape::Simplify() { return FALSE; }
BOOL CShape::IsOpenArcOrCircle() const { return FALSE; }
// A constant that does not consult m_degenerate: FALSE from here does not show that the shape is
// degenerate.
BOOL CShape::IsNotDegenerate() const { return FALSE; }
BOOL CShape::AcceptsLocate(CLocate*) { return FALSE; }
void CShape::RemoveHole() {}
void CShape::ApplyPadDefinitions(CPadDefinitions*) {}
void CShape::MoveTo(const CDPoint&) {}
BOOL CShape::FitThroughPoints(const CDPoint&, CShape*, double, double) { return FALSE; }
BOOL CShape::ConstructFromPoints(const CDPoint&, CShape*, double) { return FALSE; }
void CShape::RepositionTo(const CDPoint&) {}
int CShape::ApplyPenToMembers(const CShapePen&) { return 0; }
BOOL CShape::TestPointOnOutline(const CDPoint&, int) { return FALSE; }
int CShape::CombineWith(CShape*, CIntersectParams*, int) { return 0; }
void CShape::RebuildOutline() {}
BOOL CShape::SetTransparency(BOOL) { return FALSE; }
BOOL CShape::SetHideWhite(BOOL) { return FALSE; }
BOOL CShape::SetColourMode(int) { return FALSE; }
BOOL CShape::SetInverted(BOOL) { return FALSE; }
BOOL CShape::TransformViaCircle(CShape*, CShape*, CShape*, const CDPoint&) { return FALSE; }
// FALSE means that nothing was moved. MakeOffset ignores this result and that of SetStartPoint,
// relying on the circle kind to accept both.
BOOL CShape::SetCentre(const CDPoint&) { return FALSE; }
int CShape::SetFromCentreAndAngle(const CDPoint&, double) { return 0; }
int CShape::MoveCentre(const CDPoint&) { return 0; }
BOOL CShape::SetEndPoint(const CDPoint&) { return FALSE; }
BOOL CShape::IsNotAtStart(const CDPoint&) { return FALSE; }
int CShape::ScaleAlong(const CDPoint&, double) { return 0; }
int CShape::AdjustGeometry(CLineFigure*) { return 0; }
BOOL CShape::CopyGeometryFrom(CShape*) { return FALSE; }
BOOL CShape::SetStartPoint(const CDPoint&) { return FALSE; }
int CShape::SetStartPointAndSweep(const CDPoint&, double, double) { return 0; }
int CShape::SetStartAndSweep(const CDPoint&, double) { return 0; }
void CShape::ReleaseAttached() {}
BOOL CShape::FromTwoPoints(const CDPoint&, const CDPoint&, const CDPoint&) { return FALSE; }
int CShape::FromPointsAndValue(const CDPoint&, const CDPoint&, double, CIntersectParams*) { return 0; }
int CShape::SplitAtIntersections(CShapeList*, CIntersectParams*) { return 0; }
int CShape::SplitMembersAtIntersections(CShapeList*, CIntersectParams*) { return 0; }
void CShape::RebuildJoins() {}
void CShape::ReverseDirection(int) {}
void CShape::RemovePointMembers() {}
int CShape::ApplyUnits(const CUnits&) { return 0; }
void CShape::UpdateImage(COSBitmap*, COSBitmap*) {}
void CShape::UpdatePadStyle(CPadDefinitions*) {}
void CShape::ApplyPenRebuild(const CShapePen&) {}
BOOL CShape::RecalcFillGeometry() { return FALSE; }
// Called just before pattern tiles are drawn, whether they come from the kept fill geometry or are
// laid out for one draw. An override can count on running ahead of the first tile.
void CShape::PreparePatternFill(CDrawParams*) {}
