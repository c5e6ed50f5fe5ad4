// The base answers of the shape operations that every kind shares or inherits as they are.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

#include "fills/fillids.h"
#include "fills/fillvar.h"
#include "fills/tilefillvar.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "foundation/dsize.h"
#include "foundation/intersectparams.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/bezierform.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {
bool IsBoardOnlyLayer(int id)
{
    return id == kLayerSolderSide || id == kLayerComponentSide || id == kLayerBothSides || id == kLayerPicture;
}

// kLayerAny leaves the board-only layers out: a shape on copper or on the picture layer is
// collected only when its own layer is asked for by number.
bool MatchesCollectLayer(int shapeLayer, int wanted)
{
    return wanted == kLayerAny ? !IsBoardOnlyLayer(shapeLayer) : shapeLayer == wanted;
}

// The board-only set without kLayerPicture. A picture is therefore skipped by a kLayerAny collect,
// yet MoveOffCopperLayers leaves it where it is.
bool IsCopper(int id) { return id == kLayerSolderSide || id == kLayerComponentSide || id == kLayerBothSides; }
}  // namespace

// ---- collection and attribute queries ------------------------------------------------------------

BOOL CShape::AddColourIfNew(COLORREF colour, std::vector<COLORREF>& colours, int* count, int limit) const
{
    // The valid colours are counted by *count, not by the size of the vector, which may be shorter
    // or hold spare entries. At the limit nothing is added, and the answer is the same FALSE as
    // for a known colour.
    if (*count >= limit)
        return FALSE;
    for (int i = 0; i < *count && i < static_cast<int>(colours.size()); ++i) {
        if (colours[static_cast<std::size_t>(i)] == colour)
            return FALSE;
    }
    // Grows the vector only when slot *count does not exist, so the caller may pass it empty or
    // sized in advance. With 2 colours in a vector of 2, it becomes 3 long, the colour goes to
    // index 2 and the count to 3.
    if (static_cast<int>(colours.size()) <= *count)
        colours.resize(static_cast<std::size_t>(*count) + 1);
    colours[static_cast<std::size_t>(*count)] = colour;
    ++*count;
    return TRUE;
}

// Returns the number of colours new to the list, not the number used: a red pen over a solid red
// fill adds 1. Colours beyond the limit are not counted either.
int CShape::CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const
{
    int added = 0;
    if (!m_pen.IsNone())
        added += AddColourIfNew(m_pen.m_colour, colours, count, limit);
    const int kind = m_brush.GetKind();
    if (kind == kFillSolid || kind == kFillHatch)
        added += AddColourIfNew(m_brush.GetFillColour(), colours, count, limit);
    if (kind == kFillPattern) {
        // A pattern paints in its own colours: the one it names, and those of its drawing.
        COLORREF single = 0;
        if (m_brush.GetFill() && m_brush.GetFill()->GetColourIfAny(&single))
            added += AddColourIfNew(single, colours, count, limit);
        // Either cast gives null for a fill or drawing of another type, and the step is then
        // skipped. The drawing may itself have a pattern fill, so the call can go several levels
        // deep, with the same count and limit throughout.
        const auto* pattern = dynamic_cast<const CPatternFillVar*>(m_brush.GetFill());
        if (const auto* drawing = pattern ? dynamic_cast<const CShape*>(pattern->m_pattern.get()) : nullptr)
            added += drawing->CollectColours(colours, count, limit);
    }
    return added;
}

// The list receives the shape itself. CollectCopiesOnLayer applies the same layer test but adds a
// duplicate.
void CShape::CollectOnLayer(int layerId, CShapeList* list)
{
    if (list && MatchesCollectLayer(m_layer, layerId))
        list->AddShape(this);
}

// A plain shape is its own only member, in line with CountMembers answering 1, so both collects
// give the same result.
void CShape::CollectMembersOnLayer(int layerId, CShapeList* list) { CollectOnLayer(layerId, list); }

// Returns the number of copies added, 0 or 1. The cast is not checked at run time, so Duplicate
// has to give a CShape for each kind.
int CShape::CollectCopiesOnLayer(int layerId, CShapeList* list)
{
    if (!list || !MatchesCollectLayer(m_layer, layerId))
        return 0;
    auto* copy = static_cast<CShape*>(Duplicate());
    if (!copy)
        return 0;
    list->AddShape(copy);
    return 1;
}

// The base finds no intersections, but it still clears both outputs so that the caller does not
// read values left from an earlier call.
void CShape::IntersectWith(CShape*, CIntersectParams*, CShapeList*, int* made, int* message)
{
    if (made)
        *made = 0;
    if (message)
        *message = 0;
}

// The caller's own pointer comes back, so a null code gives a null result. Code 0 stands for no
// control point at the place.
int* CShape::IsControlPointAt(int* code, const CDPoint*, CControlsParams*)
{
    if (code)
        *code = 0;
    return code;
}

int* CShape::IsControlPointAtEnd(int* code, const CDPoint*, CControlsParams*)
{
    if (code)
        *code = 0;
    return code;
}

// The base has nothing to bring into normal form and ignores the partner; all it does is
// recalculate on request. The setters below rely on that when they call Normalise in place of
// Recalc.
void CShape::Normalise(BOOL recalc, CShape*)
{
    if (recalc)
        Recalc();
}

int CShape::GetFillKindCode() const { return m_brush.GetKind(); }

// The flag is only ever cleared here, so after a run over several shapes it is still set only if
// each of them ends at the point. A shape without an end point clears it too.
void CShape::ClearUnlessEndAt(int* allAtPoint, const CDPoint& point)
{
    CDPoint end;
    if (allAtPoint && *allAtPoint && (!GetEndPoint(&end) || end.NotEquals(point)))
        *allAtPoint = 0;
}

void CShape::ClearUnlessStartAt(int* allAtPoint, const CDPoint& point)
{
    CDPoint start;
    if (allAtPoint && *allAtPoint && (!GetStartPoint(&start) || start.NotEquals(point)))
        *allAtPoint = 0;
}

// kNoAngle tells the caller that there is no direction at this end. The forms that take parameters
// forward to the plain ones, so a kind with nothing to add for the parameters needs only the plain
// form.
double CShape::GetEndAngleBack() const { return kNoAngle; }
double CShape::GetEndAngleBackAt(CIntersectParams*) const { return GetEndAngleBack(); }
double CShape::GetStartAngleBack() const { return kNoAngle; }
double CShape::GetEndAngle() const { return kNoAngle; }
double CShape::GetEndAngleAt(CIntersectParams*) const { return GetEndAngle(); }
double CShape::GetStartAngle() const { return kNoAngle; }
double CShape::GetStartAngleAt(CIntersectParams*) const { return GetStartAngle(); }

BOOL CShape::IsOnToolPathLayer() const { return m_layer == kLayerMakeSolderSide || m_layer == kLayerMakeComponentSide; }
BOOL CShape::IsOnLayer(int layerId) const { return m_layer == layerId; }
BOOL CShape::IsDrawingObject() const { return TRUE; }
// The base IsSameAs compares addresses, so a plain shape contains itself and not another shape of
// equal geometry.
BOOL CShape::Contains(CShape* shape) { return shape ? IsSameAs(shape, 0) : FALSE; }

// Gives the shape the colour of its layer. Without rules, or for a layer that has no colour, it
// answers FALSE and changes nothing.
BOOL CShape::ApplyLayerStyle(CLayerRules* layers)
{
    COLORREF colour = 0;
    if (!layers || !layers->GetLayerColour(m_layer, &colour))
        return FALSE;
    CShapePen pen(m_pen);
    CShapeBrush brush(m_brush);
    // On copper the pen and the fill both become plain in the layer's colour, whatever they were.
    // Elsewhere only what is already there is recoloured: a shape with no pen gets none, and an
    // empty brush stays empty.
    if (IsOnCopperLayer()) {
        pen.SetPlainColour(colour);
        brush.SetSolidColour(colour);
    } else {
        if (!pen.IsNone())
            pen.m_colour = colour;
        if (!brush.IsEmpty())
            brush.SetFillColour(colour);
    }
    SetPenAndBrushRecalc(pen, brush);
    return TRUE;
}

// ---- copies and transforms that answer "not supported" ---------------------------------------------

#define OSTRELA_NOT_SUPPORTED(code) \
    do {                            \
        if (code)                   \
            *(code) = kResultNotSupported; \
        return nullptr;             \
    } while (0)

CShape* CShape::CopyForNodeEdit(int, CControlsParams*, int, CDPointList*, CShapeList*, int* absorbed, ShapeResult* code)
{
    // This has to come before the macro, which returns from the method with a null shape.
    if (absorbed)
        *absorbed = 0;
    OSTRELA_NOT_SUPPORTED(code);
}
CShape* CShape::DragHandle(CControlsParams*, int, ShapeResult* code) { OSTRELA_NOT_SUPPORTED(code); }
bool CShape::MakeBezierForm(CTransformParams*, std::unique_ptr<CShape>*) const { return false; }

// Runs the same call, with unchanged arguments, on a Bézier form of the shape. The kind of that
// form needs its own Distort, because an inherited one would land here again. Mould, Shear and
// Stretch work in the same way.
CShape* CShape::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                        ShapeResult* code, CTransformParams* tparams)
{
    return ThroughBezierForm(tparams, layerId, code, [&](CShape& form) {
        return form.Distort(source, corners, params, layerId, code, tparams);
    });
}
CShape* CShape::AdjustWithDialog(CPropertyDialogValues* values, const CDPoint*, ShapeResult* code)
{
    // Missing values and a kind without an adjust dialog both leave run null, so one test covers
    // the two cases.
    const PropertiesDialogRunner run = values ? FindAdjustDialog(GetRuntimeClass()) : nullptr;
    if (!run)
        OSTRELA_NOT_SUPPORTED(code);
    return run(*this, *values, code);
}
CShape* CShape::EditWithDialog(CPropertyDialogValues* values, ShapeResult* code)
{
    // Done is the starting answer. The exits below replace it with not supported, and the dialog's
    // runner gets the same pointer to report its own result.
    if (code)
        *code = kResultDone;
    if (!values)
        OSTRELA_NOT_SUPPORTED(code);
    // A collapsed shape shows the point it became; a point shows its own dialog, style and all.
    if (IsDegenerate() && !IsKindOf(RUNTIME_CLASS(CSinglePoint))) {
        // The dialog works on a local point that ends with this method. The runner must therefore
        // return a shape of its own, not the address of the one it was given.
        CSinglePoint point;
        if (!ToSinglePoint(&point))
            OSTRELA_NOT_SUPPORTED(code);
        const PropertiesDialogRunner run = FindPropertiesDialog(point.GetRuntimeClass());
        if (!run)
            OSTRELA_NOT_SUPPORTED(code);
        return run(point, *values, code);
    }
    // Dialogs are found by runtime class, so a kind without an entry for its class answers not
    // supported.
    const PropertiesDialogRunner run = FindPropertiesDialog(GetRuntimeClass());
    if (!run)
        OSTRELA_NOT_SUPPORTED(code);
    return run(*this, *values, code);
}
// Mirror, MoveCopy, Rotate, AlterSize and MatrixTransform do not fall back on a Bézier form here.
// A kind that does not supply its own version answers null with kResultNotSupported.
CShape* CShape::Mirror(CShape*, CIntersectParams*, int, ShapeResult* code, CTransformParams*)
{
    OSTRELA_NOT_SUPPORTED(code);
}
CShape* CShape::MoveCopy(const CDSize&, CIntersectParams*, int, ShapeResult* code, CTransformParams*)
{
    OSTRELA_NOT_SUPPORTED(code);
}
CShape* CShape::Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                      CTransformParams* tparams)
{
    return ThroughBezierForm(tparams, layerId, code, [&](CShape& form) {
        return form.Mould(source, mould, params, layerId, code, tparams);
    });
}
CShape* CShape::Rotate(const CDPoint&, double, CIntersectParams*, int, ShapeResult* code, CTransformParams*)
{
    OSTRELA_NOT_SUPPORTED(code);
}
CShape* CShape::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    return ThroughBezierForm(params, layerId, code, [&](CShape& form) {
        return form.Shear(axis, degrees, tolerances, layerId, code, params);
    });
}
CShape* CShape::AlterSize(const CDPoint&, double, double, CSizeVar*, CIntersectParams*, int, ShapeResult* code,
                          CTransformParams*)
{
    OSTRELA_NOT_SUPPORTED(code);
}
CShape* CShape::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    return ThroughBezierForm(params, layerId, code, [&](CShape& form) {
        return form.Stretch(axis, factor, tolerances, layerId, code, params);
    });
}
CShape* CShape::MatrixTransform(const CKVXForm*, CIntersectParams*, int, ShapeResult* code, CTransformParams*)
{
    OSTRELA_NOT_SUPPORTED(code);
}

#undef OSTRELA_NOT_SUPPORTED

// These operations answer -1 where a kind does not offer them. A caller that adds up results must
// sort out the -1 first, or it would lower the total.
int CShape::ConvertToPath(CShapeList*, CIntersectParams*, CLayerRules*) { return -1; }
int CShape::ConvertToPad(CShapeList*, CDrawSet*, CLayerRules*, int) { return -1; }
int CShape::ConvertFromBoard(CShapeList*, CDrawSet*, CLayerRules*, int) { return -1; }
int CShape::ConvertToSingleLine(CShapeList*, CIntersectParams*) { return -1; }
int CShape::Explode(CShapeList*, CExplodeSettings*, CTransformParams*) { return -1; }
int CShape::Chamfer(const CShape*, const CShape*, int, CShape* const*, CShapeList*, BOOL, int*, int*) { return -1; }
int CShape::Fillet(const CShape*, const CShape*, int, const CShape*, CShapeList*, BOOL, int*, int*) { return -1; }

// A null result with *failed at 0 means that there is no group to make, as opposed to an attempt
// that went wrong.
CShape* CShape::MakeClipGroup(int, int* failed)
{
    if (failed)
        *failed = 0;
    return nullptr;
}

BOOL CShape::CropToMask(CShape*, CTransformParams*) { return FALSE; }

// Falls back to a refreshed copy of the shape when there is no clip group. The returned pointer
// alone decides, and the status in made is not passed on. The result is still null if the copy
// cannot be created.
CShape* CShape::MakeClipGroupOrCopy(int groupOptions)
{
    int made = 0;
    if (CShape* group = MakeClipGroup(groupOptions, &made))
        return group;
    CShape* copy = CreateCopy(FALSE);
    if (copy)
        copy->RefreshAfterSettings();
    return copy;
}

// Nothing goes into the target, yet the result is kResultDone and not kResultNotSupported, so a
// shape that has nothing to extrude does not look like an error. Revolve answers alike.
void CShape::Extrude(CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code, CTransformParams*)
{
    if (code)
        *code = kResultDone;
}

void CShape::Revolve(double, double, CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code,
                     CTransformParams*)
{
    if (code)
        *code = kResultDone;
}

// Returns 0 pieces and no failure: the shape stays whole.
int CShape::SplitAtNodes(CDPointList*, CShapeList*, int* failed)
{
    if (failed)
        *failed = 0;
    return 0;
}

int CShape::ExtendTo(CShape*, const CDPoint&, int, CShape** merged)
{
    if (merged)
        *merged = nullptr;
    return 0;
}

int CShape::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    // Filter type 0 makes HasNothingToDraw answer FALSE, so the outline includes shapes without a
    // visible pen.
    return AppendPathSegments(out, ctx, sideFlag, 0, 0, abortMode, abortFlag);
}

// A visible pen always keeps the shape. Without one, type 2 drops it in any case, type 1 only if
// it is a closed, filled area, and other types keep it. An open line with no pen thus passes type
// 1 but not type 2.
BOOL CShape::HasNothingToDraw(int type) const
{
    if (!m_pen.IsNone())
        return FALSE;
    return type == 2 || (type == 1 && IsClosed() && HasFill());
}

// Returns the number of segments added: a simple shape is one segment, given as a recalculated
// copy. The out list must be present, while ctx is not used here and abortFlag may be null.
int CShape::AppendPathSegments(CShapeList* out, CIntersectParams*, int, int filterType, int, int abortMode, int* abortFlag)
{
    // With a nonzero abortMode, an abort that is already raised stops the work and stays raised.
    // In mode 0 the flag is cleared below and the work goes ahead.
    if (abortMode != 0 && abortFlag && *abortFlag)
        return 0;
    if (abortFlag)
        *abortFlag = 0;
    if (HasNothingToDraw(filterType))
        return 0;
    CShape* copy = CreateCopy(TRUE);
    if (!copy)
        return 0;
    copy->Recalc();
    // A list that cannot take the copy has not got it: the caller must not count it.
    if (!out->AddTailSafe(copy)) {
        // The copy belongs to this method until the list has taken it, so it is freed here.
        delete copy;
        return 0;
    }
    return 1;
}

// ---- constructions and queries --------------------------------------------------------------------

namespace {
// Shared answer of the base constructions below: no lines and no message. The pointers for the
// lines are not written, so a caller must look at the count before it reads them.
void ClearCountAndMessage(int* count, int* message)
{
    if (count)
        *count = 0;
    if (message)
        *message = 0;
}
}  // namespace

void CShape::NormalBetween(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentBetween(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentBetweenAlt(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentBetweenInner(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentBetweenOuter(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::NormalFromPoint(double, double, const CShapePen&, const CShapeBrush&, CLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::NormalThroughPoint(double, double, const CDPoint&, const CShapePen&, const CShapeBrush&, CLine**,
                                int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentFromPoint(double, double, const CShapePen&, const CShapeBrush&, CLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::TangentThroughPoint(double, double, const CDPoint&, const CShapePen&, const CShapeBrush&, CLine**,
                                 int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::MakeNormalBetween(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&, CLine**,
                               int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::MakeTangentBetween(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&, CLine**,
                                int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::MakeTangentBetweenAlt(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&,
                                   CLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::MakeTangentBetweenInner(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&,
                                     CLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}
void CShape::MakeTangentBetweenOuter(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&,
                                     CLine**, int* count, int* message)
{
    ClearCountAndMessage(count, message);
}

// The base has no boundary to follow. It clears the two shapes and the index, while the point, the
// parameters and the list position are left as the caller passed them.
BOOL CShape::TraceBoundaryPiece(CDPoint*, double*, int*, CDrawing*, CShape** piece, CShape** next, int* pieceIndex,
                                BOOL, double*, double*, CIntersectParams*, BOOL, POSITION*)
{
    if (piece)
        *piece = nullptr;
    if (next)
        *next = nullptr;
    if (pieceIndex)
        *pieceIndex = 0;
    return FALSE;
}

// Null with stop at 1 ends a loop that takes pieces off one by one, and failed at 0 tells it that
// nothing went wrong. SplitLast gives the same answer for the other end.
CShape* CShape::SplitFirst(int* stop, int* failed)
{
    if (stop)
        *stop = 1;
    if (failed)
        *failed = 0;
    return nullptr;
}

CShape* CShape::SplitLast(int* stop, int* failed)
{
    if (stop)
        *stop = 1;
    if (failed)
        *failed = 0;
    return nullptr;
}

// The largest double keeps a kind that cannot measure distance from ever being the closest.
// IsNearerThan compares with less than, so no finite limit accepts it.
double CShape::DistanceTo(const CDPoint&, CIntersectParams*, int) { return DBL_MAX; }

int CShape::CurvatureAtStart(double reference, double* turn, double* curvature)
{
    CDPoint start;
    GetStartPoint(&start);
    // These take the values the caller has no use for, so CurvatureAt is always given somewhere to
    // write.
    double t = 0.0, k = 0.0;
    return CurvatureAt(start, 0.0, reference, 0, turn ? turn : &t, curvature ? curvature : &k, FALSE);
}

// Kinds without their own answer have the same curvature everywhere, so the start serves.
int CShape::CurvatureAtEnd(double reference, double* turn, double* curvature, CIntersectParams*)
{
    CDPoint start;
    GetStartPoint(&start);
    double t = 0.0, k = 0.0;
    return CurvatureAt(start, 0.0, reference, 0, turn ? turn : &t, curvature ? curvature : &k, FALSE);
}

// Gives 0 for a positive sweep, 1 for a negative one and -1 for none. Sweeps within 1e-6 of zero
// count as none: 90 gives 0, -90 gives 1, and 5e-7 gives -1.
int CShape::GetSweepSense(CIntersectParams*) const
{
    double sweep = 0.0;
    if (!GetSignedSweep(&sweep))
        return -1;
    if (sweep > 1e-6)
        return 0;
    if (sweep < -1e-6)
        return 1;
    return -1;
}

void CShape::GetEndPoints(CDPoint*, int* count) const
{
    if (count)
        *count = 0;
}

// With *owned at 0 the caller is holding the shape itself and must not delete it.
CShape* CShape::GetThis(int* owned)
{
    if (owned)
        *owned = 0;
    return this;
}

CShape* CShape::GetCircle(CShape* circle) { return circle; }

// A simple shape is its own first segment, so no new object is made and *owned is 0 here as well.
CShape* CShape::GetFirstSegment(int* owned)
{
    if (owned)
        *owned = 0;
    return this;
}

COSBitmap* CShape::GetBitmapShape(int* found)
{
    if (found)
        *found = 0;
    return nullptr;
}

double CShape::ProjectPoint(const CDPoint&) const { return -1.0; }

void CShape::GetPointsOnCircle(const CDPoint&, CDPoint*, int* count, CIntersectParams*)
{
    if (count)
        *count = 0;
}

void CShape::GetSpecialPoints(const CDPoint&, CDPoint*, int* count) const
{
    if (count)
        *count = 0;
}

double CShape::GetLength() const { return kNoLength; }

// ---- hit testing and shape tests ---------------------------------------------------------------------

int CShape::HitTestHandles(const CDPoint&, CDrawParams*, CDPoint*) { return -1; }

// A plain shape has no members to search, so locating a member and locating the whole shape come
// to the same distance test.
BOOL CShape::LocateMember(CLocate* locate) { return LocateByDistance(locate); }
BOOL CShape::LocateMemberAndSnap(CLocate* locate, int) { return LocateAndSnapNoAngle(locate, nullptr); }
BOOL CShape::LocateAsWhole(CLocate* locate) { return LocateByDistance(locate); }
BOOL CShape::AcceptsSnap(CLocate* locate) { return AcceptsLocate(locate); }


// No points are added. The result is reset so that a value left in the same parameters by an
// earlier test is not taken for this one's.
int CShape::IntersectWithRect(const CDRect&, CDPointTypeListD*, CIntersectParams* params)
{
    if (params)
        params->m_result = 0;
    return 0;
}

int CShape::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    return IntersectShapes(this, other, points, params);
}

// No written pair keeps records of its own yet, so both forms give the same points.
int CShape::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int)
{
    return IntersectShapes(this, other, points, params);
}

BOOL CShape::IsSameAs(const CShape* shape, int) const { return shape == this; }
BOOL CShape::CanJoinNodes(CControlsParams*) { return TRUE; }
BOOL CShape::CanOffsetAtStart(double, CIntersectParams*) { return TRUE; }
BOOL CShape::CanOffsetAtEnd(double, CIntersectParams*) { return TRUE; }
// The base has no separate test for ends: whatever IsAtPoint accepts counts as an end.
BOOL CShape::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) { return IsAtPoint(point, ctx); }

BOOL CShape::IsNearerThan(const CDPoint& point, double limit, CIntersectParams* ctx)
{
    return DistanceTo(point, ctx, 0) < limit;
}

// ContainsPoint answers with a number, and each nonzero value counts as inside. The outside test
// is the exact opposite, so a given answer passes one of the two.
BOOL CShape::TestInside(const CDPoint& point, BOOL wantOutside, CIntersectParams* filter)
{
    const int r = ContainsPoint(point, filter, nullptr);
    return wantOutside ? r == 0 : r != 0;
}

// The outline belongs to both sides: a point within 1e-6 of it passes whichever side is wanted.
// The distance is worked out only when the side test has failed.
BOOL CShape::IsInsideOrOnOutline(const CDPoint& point, BOOL wantOutside, CIntersectParams* filter)
{
    return TestInside(point, wantOutside, filter) || IsNearerThan(point, 1e-6, filter);
}

BOOL CShape::IsOnLayerExact(int layerId) const { return m_layer == layerId; }
BOOL CShape::IsOnCopperLayer() const { return IsCopper(m_layer); }

// Without layer rules each shape is editable. IsLockedIn tests for the rules before it calls, so
// both agree on that case.
BOOL CShape::IsOnEditableLayer(const CLayerRules* layers) const
{
    if (!layers)
        return TRUE;
    if (layers->IsEditable(m_layer))
        return TRUE;
    // A shape on both copper sides has a part on each, so it is enough that one of the two side
    // layers is editable.
    return m_layer == kLayerBothSides &&
           (layers->IsEditable(kLayerSolderSide) || layers->IsEditable(kLayerComponentSide));
}

BOOL CShape::IsOnVisibleLayer(const CLayerRules* layers) const
{
    return !layers || layers->ShowsShapeOn(m_layer);
}

int CShape::CountMembers() const { return 1; }

// At least 1, so that a kind reporting no members still has a cost.
double CShape::HatchLineCost() const { return std::max(1, CountMembers()); }

// ---- setters, pens and layers ---------------------------------------------------------------------------

BOOL CShape::TestEndPoint(int mode)
{
    CDPoint end;
    return GetEndPoint(&end) ? TestPointOnOutline(end, mode) : FALSE;
}

BOOL CShape::HasExtent() const { return !m_degenerate; }

// Recalculates only after the kind has accepted the new centre. If it refuses, the stored geometry
// is not touched. The other setters with Recalc in their names keep to the same order.
BOOL CShape::SetCentreRecalc(const CDPoint& point)
{
    if (!SetCentre(point))
        return FALSE;
    Recalc();
    return TRUE;
}

// The distance is ignored here and the point alone sets the end.
BOOL CShape::SetEndAtDistance(const CDPoint& point, double) { return SetEndPoint(point); }

BOOL CShape::SetEndAtDistanceRecalc(const CDPoint& point, double distance)
{
    if (!SetEndAtDistance(point, distance))
        return FALSE;
    Recalc();
    return TRUE;
}

// Normalise with TRUE also recalculates, so no separate Recalc is needed. The number is not used,
// and the partner is passed on for kinds that fit themselves to it.
BOOL CShape::SetEndPointNormalised(const CDPoint& point, int, CShape* partner)
{
    if (!SetEndPoint(point))
        return FALSE;
    Normalise(TRUE, partner);
    return TRUE;
}

BOOL CShape::SetStartPointNormalised(const CDPoint& point, int, CShape* partner)
{
    if (!SetStartPoint(point))
        return FALSE;
    Normalise(TRUE, partner);
    return TRUE;
}

BOOL CShape::SetEndPointRecalc(const CDPoint& point)
{
    const BOOL ok = SetEndPoint(point);
    if (ok)
        Recalc();
    return ok;
}

BOOL CShape::SetStartPointRecalc(const CDPoint& point)
{
    const BOOL ok = SetStartPoint(point);
    if (ok)
        Recalc();
    return ok;
}

BOOL CShape::SetEndPoints(const CDPoint& start, const CDPoint& end)
{
    // Both ends are tried even if the first is refused, so after a FALSE one of them may already
    // have moved.
    const BOOL a = SetStartPoint(start);
    const BOOL b = SetEndPoint(end);
    return a && b;
}

BOOL CShape::SetEndPointsRecalc(const CDPoint& start, const CDPoint& end)
{
    const BOOL ok = SetEndPoints(start, end);
    if (ok)
        Recalc();
    return ok;
}

// The same steps as SetEndPointNormalised, for callers that do not have the number which that
// method ignores.
BOOL CShape::SetEndPointNormalisedWith(const CDPoint& point, CShape* partner)
{
    const BOOL ok = SetEndPoint(point);
    if (ok)
        Normalise(TRUE, partner);
    return ok;
}

BOOL CShape::SetStartPointNormalisedWith(const CDPoint& point, CShape* partner)
{
    const BOOL ok = SetStartPoint(point);
    if (ok)
        Normalise(TRUE, partner);
    return ok;
}

// Tells whether the shape may go from its present layer to the target, judged by the kinds of the
// two layers and not by their numbers. Without rules any move is allowed.
BOOL CShape::IsLayerAllowed(int target, BOOL swap, const CLayerRules* layers) const
{
    if (!layers)
        return TRUE;
    const int k1 = layers->GetLayerKind(m_layer);
    // A shape whose own layer has no known kind may go anywhere. The reverse does not hold: from a
    // known kind to an unknown one is refused.
    if (k1 == -1)
        return TRUE;
    const int k2 = layers->GetLayerKind(target);
    if (k1 == k2)
        return TRUE;
    // Copper and both-sides layers can be exchanged, in either direction, only when the caller
    // asks for a swap. SetLayer passes FALSE and so refuses this.
    if (swap && ((k1 == kLayerKindBothSides && k2 == kLayerKindCopper) || (k1 == kLayerKindCopper && k2 == kLayerKindBothSides)))
        return TRUE;
    // This goes one way only: a drawing shape may move to a make layer under this setting, but a
    // make shape may not move to a drawing layer by it.
    return layers->MakeLayersAsDrawing() && k1 == kLayerKindDrawing && k2 == kLayerKindMake;
}

BOOL CShape::SetLayer(int layerId, CLayerRules* layers)
{
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    m_layer = layerId;
    // A FALSE from here means that the layer has no colour to give, although the shape is already
    // on it. A caller that needs to know about the move itself has to compare m_layer.
    return layers ? ApplyLayerStyle(layers) : TRUE;
}

void CShape::EnsureLayerExists(CLayerRules* layers)
{
    if (!layers || layers->Contains(m_layer))
        return;
    // The current layer comes first; only if the shape may not go there are the others tried. The
    // layer is set directly, so pen and brush keep their look.
    if (IsLayerAllowed(layers->CurrentId(), FALSE, layers)) {
        m_layer = layers->CurrentId();
        return;
    }
    // Returning true goes on to the next layer and false stops, so the first layer allowed wins.
    // If none is allowed, the shape keeps the layer it had.
    layers->ForEachLayer([this, layers](int id, BOOL) {
        if (!IsLayerAllowed(id, FALSE, layers))
            return true;
        m_layer = id;
        return false;
    });
}

// The pairs lie flat in the array, old layer then new, so pairCount is half its length. The first
// match ends the search and renumberings do not chain: with 1, 2, 2, 3 a shape on layer 1 goes to
// 2, not on to 3.
void CShape::RemapLayer(const SHORT* pairs, int pairCount)
{
    for (int i = 0; pairs && i < pairCount; ++i) {
        if (pairs[2 * i] == m_layer) {
            // With null rules SetLayer neither refuses the move nor restyles the shape.
            SetLayer(pairs[2 * i + 1], nullptr);
            return;
        }
    }
}

// The answer tells whether the shape was moved. A shape that is not on copper is left alone.
BOOL CShape::MoveOffCopperLayers()
{
    if (!IsCopper(m_layer))
        return FALSE;
    SetLayer(kLayerDrawing, nullptr);
    return TRUE;
}

void CShape::RemapLineTypes(const SHORT* pairs, int pairCount)
{
    // The changes are made on copies. If m_brush were edited in place, SetBrush would see no
    // difference and would keep the geometry of the old fill.
    CShapePen pen(m_pen);
    CShapeBrush brush(m_brush);
    CShapePen hatchPen;
    const BOOL hasHatchPen = brush.GetFillPen(&hatchPen);
    for (int i = 0; pairs && i < pairCount; ++i) {
        const int oldId = pairs[2 * i];
        const int newId = pairs[2 * i + 1];
        const bool penMatches = pen.m_style == oldId;
        const bool hatchMatches = hasHatchPen && hatchPen.m_style == oldId;
        if (!penMatches && !hatchMatches)
            continue;
        if (penMatches)
            pen.m_style = newId;
        if (hatchMatches) {
            hatchPen.m_style = newId;
            // The hatch pen was read out as a copy, so it has to be put back before the brush goes
            // to the shape.
            brush.SetFillPen(hatchPen);
        }
        SetPenAndBrushRecalc(pen, brush);
        return;
    }
}

BOOL CShape::AssignGraphicsOrCutLayer(CLayerRules* layers)
{
    if (!layers)
        return FALSE;
    // The graphics name is tested first. If it matches but the graphics layer does not exist, the
    // answer is FALSE and the cut lines are not considered.
    if (layers->HasGraphicsName(m_layer)) {
        // SetLayer also answers FALSE when the layer was changed but has no colour, so the layer
        // number is compared as well. The cut lines below are treated in the same way.
        if (layers->Contains(kLayerGraphics))
            return SetLayer(kLayerGraphics, layers) || m_layer == kLayerGraphics;
        return FALSE;
    }
    if (layers->HasCutLinesName(m_layer) && layers->Contains(kLayerCutLines))
        return SetLayer(kLayerCutLines, layers) || m_layer == kLayerCutLines;
    return FALSE;
}

BOOL CShape::MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget)
{
    // A target of -1 means leave the shape where it is, whether its layer is neither of the two or
    // the caller passed -1 for it.
    int target = -1;
    if (m_layer == kLayerGraphics)
        target = graphicsTarget;
    else if (m_layer == kLayerCutLines)
        target = cutTarget;
    if (target == -1)
        return FALSE;
    // The TRUE that follows says that a target applied to the shape, not that the rules let it
    // move there.
    SetLayer(target, layers);
    return TRUE;
}

void CShape::SetBrush(const CShapeBrush& brush)
{
    // This must come before the copy, after which the two brushes would no longer differ. An equal
    // brush keeps the geometry already built.
    if (brush.Differs(m_brush))
        DeleteFillGeometry();
    m_brush.CopyFrom(brush);
}

// Takes over a brush in its transformed form. Building that in a local keeps the source whole even
// if it is this shape's own brush. The fill geometry is not dropped here, unlike in SetBrush.
void CShape::CopyBrushFrom(const CShapeBrush& brush, CTransformParams* params)
{
    CShapeBrush copy;
    copy.CopyTransformed(brush, params);
    m_brush.CopyFrom(copy);
}

void CShape::SetBrushRecalc(const CShapeBrush& brush)
{
    SetBrush(brush);
    Recalc();
}

void CShape::ClearBrushRecalc() { SetBrushRecalc(CShapeBrush()); }

void CShape::SetPen(const CShapePen& pen) { m_pen.CopyFrom(pen); }

void CShape::ApplyPenDefaults(int)
{
    // SetPen takes its pen by reference and writes to m_pen, so it is given a copy and does not
    // read what it is overwriting.
    const CShapePen own(m_pen);
    SetPen(own);
}

void CShape::SetPenRecalc(const CShapePen& pen)
{
    SetPen(pen);
    Recalc();
}

void CShape::SetPenAndFillColour(const CShapePen& pen)
{
    SetPen(pen);
    // An empty brush stays empty: the colour of the pen is carried over only where there is a
    // fill.
    if (!m_brush.IsEmpty() && m_brush.GetFillColour() != pen.m_colour)
        m_brush.SetFillColour(pen.m_colour);
    Recalc();
}

void CShape::SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush)
{
    SetPen(pen);
    SetBrush(brush);
    // One recalculation after both are set, so that it works with the final pen and the final
    // brush together.
    Recalc();
}

void CShape::SetPenAndBrush(const CShapePen& pen, const CShapeBrush& brush)
{
    SetPen(pen);
    SetBrush(brush);
}

void CShape::SetPenKeepFlag(const CShapePen& pen)
{
    // CopyFrom overwrites the whole pen, so the mark is saved first and put back afterwards.
    // ApplyLayerPen reads it to decide where the colour of the pen comes from.
    const BYTE flag = m_pen.m_phase;
    m_pen.CopyFrom(pen);
    m_pen.m_phase = flag;
}

void CShape::SetPenFlag(BYTE phase) { m_pen.m_phase = phase; }

// Scales the pen along with the shape. TRUE also stands for no scaling asked for; FALSE means it
// was asked for but the pen has neither a width nor a pattern to scale.
BOOL CShape::ApplyPenChange(const CDSize& factors, const CSizeVar* request)
{
    if (!request || !request->ScalesPens())
        return TRUE;
    CShapePen pen(m_pen);
    bool changed = false;
    // Only the horizontal factor counts for pens: a width of 0.5 under factors 2 and 3 becomes
    // 1.0. A pen of practically no width stays that way.
    if (std::fabs(pen.m_width) > 1e-6) {
        pen.m_width *= factors.cx;
        changed = true;
    }
    if (pen.IsPatterned()) {
        pen.m_pitch *= factors.cx;
        changed = true;
    }
    if (changed)
        SetPen(pen);
    return changed;
}

// The base puts each point on the same side, so the two sign methods below give 1 for kinds
// without a side test.
double CShape::SideOfPoint(double, double, int) const { return 1.0; }
double CShape::SideOfCDPoint(const CDPoint&, int) const { return 1.0; }

// Reduces the side to -1, 0 or 1, where 0 means within 1e-6 of the dividing line: 0.5 gives 1 and
// 5e-7 gives 0.
int CShape::SideOfCDPointSign(const CDPoint& point, int unusedOption) const
{
    const double s = SideOfCDPoint(point, unusedOption);
    if (std::fabs(s) < 1e-6)
        return 0;
    return s > 0.0 ? 1 : -1;
}

int CShape::SideOfPointSign(double x, double y, int unusedOption) const
{
    const double s = SideOfPoint(x, y, unusedOption);
    if (std::fabs(s) < 1e-6)
        return 0;
    return s > 0.0 ? 1 : -1;
}

void CShape::NormaliseWith(CShape* partner, CShape* normalisePartner, BOOL swapped)
{
    if (!partner)
        return;
    // Looked up once by name, so this code does not need the class itself. If no such class is
    // registered the pointer stays null and the plain way below is taken.
    static const CRuntimeClass* polyCurve = CRuntimeClass::FromName("CPolyCurve");
    if (polyCurve && partner->IsKindOf(polyCurve)) {
        // A poly curve has its own way of fitting a neighbour, so the call is turned round to run
        // on it. The flag is inverted to tell it that the two shapes have changed places.
        partner->NormaliseWith(this, normalisePartner, !swapped);
        return;
    }
    Normalise(TRUE, normalisePartner);
    partner->Normalise(TRUE, normalisePartner);
}

void CShape::RefreshAfterSettings() { Recalc(); }

BOOL CShape::FromThreeObjects(CShape**, CDPoint*, double, int* message)
{
    if (message)
        *message = 0;
    return FALSE;
}

// Settles a pen whose colour or line type is taken from elsewhere. layerPen works both ways: it
// supplies values to pens that follow the layer, and it takes on the values of pens that have
// their own.
void CShape::ApplyLayerPen(CShapePen* layerPen, int, const CShapePen* specialPen, int layerId, BOOL hairline)
{
    // The copy starts plain and without marks, and reaches the shape only if something below calls
    // for it.
    CShapePen copy(m_pen);
    copy.m_style = kPenStylePlain;
    copy.m_phase = 0;
    copy.m_reversed = 0;
    bool changed = false;
    if (hairline && copy.m_width != 0.0) {
        copy.m_width = 0.0;
        changed = true;
    }
    // The special pen serves only shapes on the given layer. Colour and line type are marked
    // separately, so either may be replaced without the other.
    if (m_layer == layerId && specialPen) {
        if (m_pen.m_phase == kPenColourSpecial) {
            copy.m_colour = specialPen->m_colour;
            changed = true;
        }
        if (m_pen.m_style == kPenStyleSpecial) {
            copy.m_style = specialPen->m_style;
            copy.m_pitch = specialPen->m_pitch;
            changed = true;
        }
    }
    if (layerPen) {
        // m_phase says where the colour comes from. A pen with its own colour writes it to
        // layerPen, and a later call with the same layerPen hands it on to a pen that follows the
        // layer.
        if (m_pen.m_phase == kPenColourFromLayer) {
            copy.m_colour = layerPen->m_colour;
            changed = true;
        } else {
            layerPen->m_colour = m_pen.m_colour;
        }
    }
    bool apply = changed;
    if (m_pen.m_style == kPenStyleFromLayer) {
        if (layerPen) {
            copy.m_style = layerPen->m_style;
            copy.m_pitch = layerPen->m_pitch;
        }
        // A pen that follows the layer is set again even without a layerPen; it then comes out
        // with the plain style.
        apply = true;
    } else if (m_pen.m_style != kPenStyleSpecial) {
        // The layer pen accumulates the line type in force.
        if (layerPen) {
            layerPen->m_style = m_pen.m_style;
            layerPen->m_pitch = m_pen.m_pitch;
        }
    }
    // If nothing applied, the copy is dropped. A pen with its own colour and line type, and no
    // hairline asked for, is thus unchanged, while layerPen has taken on both.
    if (apply)
        SetPenRecalc(copy);
}

// ---- fills that follow transforms ---------------------------------------------------------------
// The new shape first takes over the source's fill as it is. With Lock Fill on, the fill then
// follows the transform: a plain fill (no transform of its own) is changed in its own terms
// where the fill can say it so (a hatch's origin and angle, its spacing under an even scale),
// otherwise the operation is composed into the fill's transform.

namespace {
// With no source shape the target keeps the fill it has.
void TakeSourceFill(CShape& target, CShape* source, CTransformParams* params)
{
    if (source)
        target.CopyBrushFrom(source->GetBrush(), params);
}

bool FillsFollow(const CTransformParams* params) { return params && params->m_lockFill; }

// The affine map of a point mapping, read off three points about the source shape, or false
// where the mapping fails there.
bool SampledTransform(CShape* source, const std::function<BOOL(const CDPoint&, CDPoint*)>& map, CKVXForm* out)
{
    CDRect extent;
    CDPoint c;
    double step = 1.0;
    if (source && source->GetExtent(&extent)) {
        // Samples are taken about the middle of the shape, one step apart, where the step is the
        // longer side but at least 1. A shape of 10 by 4 with its middle at (5, 2) is read at (5,
        // 2), (15, 2) and (5, 12). Without an extent a default point and step 1 serve.
        c = CDPoint((extent.left + extent.right) / 2.0, (extent.top + extent.bottom) / 2.0);
        step = std::max({std::fabs(extent.right - extent.left), std::fabs(extent.top - extent.bottom), 1.0});
    }
    CDPoint q0;
    CDPoint q1;
    CDPoint q2;
    if (!map(c, &q0) || !map(CDPoint(c.x + step, c.y), &q1) || !map(CDPoint(c.x, c.y + step), &q2))
        return false;
    // The first pair is where a unit along x goes, the second where a unit along y goes. Under a
    // move by (3, 0) the samples above land on (8, 2), (18, 2) and (8, 12), which gives 1, 0, 0,
    // 1.
    CKVXForm m((q1.x - q0.x) / step, (q1.y - q0.y) / step, (q2.x - q0.x) / step, (q2.y - q0.y) / step, 0.0, 0.0);
    // The shift is chosen so that the middle lands exactly on its image. In the same move dx is 8
    // - 5 = 3 and dy is 0.
    m.dx = q0.x - (c.x * m.m11 + c.y * m.m21);
    m.dy = q0.y - (c.x * m.m12 + c.y * m.m22);
    // A mapping may succeed and still give infinite or undefined numbers. These are refused before
    // out is written.
    if (!std::isfinite(m.m11) || !std::isfinite(m.m12) || !std::isfinite(m.m21) || !std::isfinite(m.m22) ||
        !std::isfinite(m.dx) || !std::isfinite(m.dy))
        return false;
    *out = m;
    return true;
}

// The target's fill changed by the step, with the brush set again so that its geometry follows.
void ChangeFill(CShape& target, const std::function<void(CFillVar&)>& step)
{
    CShapeBrush brush(target.GetBrush());
    CFillVar* fill = brush.EditFill();
    // With no fill to edit there is nothing to change, and the target's brush is not set again.
    if (!fill)
        return;
    step(*fill);
    target.SetBrush(brush);
}

// The general way for a fill to follow an operation. If the mapping cannot be sampled, the fill
// stays as it was taken over from the source.
void ComposeFill(CShape& target, CShape* source, const std::function<BOOL(const CDPoint&, CDPoint*)>& map)
{
    CKVXForm op;
    if (SampledTransform(source, map, &op))
        ChangeFill(target, [&](CFillVar& f) { f.ComposeTransform(op); });
}

double NormalisedDegrees(double degrees)
{
    // fmod keeps the sign of its input, so a negative angle is raised by one turn: -30 becomes
    // 330, and 750 becomes 30.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    // A tiny negative angle plus 360 rounds to exactly 360, which this brings back to 0, so the
    // result is always below 360.
    return d >= 360.0 ? d - 360.0 : d;
}
}  // namespace

// The fill is only taken over, even with Lock Fill on. Mould does the same.
void CShape::TransformFillDistort(CShape* source, const CDRect*, const CDPoint*, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
}
void CShape::TransformFillMirror(CShape* source, CShape* axis, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    if (!FillsFollow(params) || !axis)
        return;
    const auto map = [axis](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); };
    CKVXForm op;
    const CFillVar* fill = m_brush.GetFill();
    CDPoint origin;
    double angle = 0.0;
    // The short way needs a fill with no transform that has both an origin and an angle, and a
    // mapping that can be sampled. If one of these is missing, the mirroring is composed into the
    // fill below.
    if (fill && fill->IsUntransformed() && fill->GetOrigin(&origin) && fill->GetAngle(&angle) &&
        SampledTransform(source, map, &op)) {
        // A plain hatch stays plain: its lines turn to their mirror image about the axis.
        const double axisDegrees = RadiansToDegrees(std::atan2(op.m12, op.m11)) / 2.0;
        // Mirroring sends the x direction to twice the axis angle, which is why the angle read
        // from the matrix was halved. With an axis at 45 degrees, a hatch at 30 turns to 2 * 45 -
        // 30 = 60.
        ChangeFill(*this, [&](CFillVar& f) {
            f.SetAngle(NormalisedDegrees(2.0 * axisDegrees - angle));
            f.SetOrigin(op.TransformPoint(origin));
        });
        return;
    }
    ComposeFill(*this, source, map);
}
void CShape::TransformFillMould(CShape* source, const CDRect*, CShape*, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
}
void CShape::TransformFillMove(CShape* source, const CDSize& offset, ShapeResult* code, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    if (FillsFollow(params)) {
        const CFillVar* fill = m_brush.GetFill();
        CDPoint origin;
        // A plain fill only has its origin shifted, and one that has no origin stays as it is. A
        // fill with a transform gets the move composed into it.
        if (fill && fill->IsUntransformed()) {
            if (fill->GetOrigin(&origin))
                ChangeFill(*this, [&](CFillVar& f) { f.SetOrigin(CDPoint(origin.x + offset.cx, origin.y + offset.cy)); });
        } else {
            ComposeFill(*this, source, [&offset](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); });
        }
    }
    // An abort is reported whether or not the fill follows the move, and only after the fill has
    // been taken over.
    if (params && params->IsAbortPending() && code)
        *code = kResultAborted;
}
void CShape::TransformFillRotate(CShape* source, const CDPoint& centre, double degrees, ShapeResult*,
                                 CTransformParams* params, BOOL)
{
    TakeSourceFill(*this, source, params);
    if (!FillsFollow(params))
        return;
    const CFillVar* fill = m_brush.GetFill();
    if (fill && fill->IsUntransformed()) {
        // A plain fill is turned in its own terms about the same centre as the shape, and gains no
        // transform by it.
        ChangeFill(*this, [&](CFillVar& f) { f.RotateSimple(nullptr, this, centre, degrees); });
        return;
    }
    ComposeFill(*this, source,
                [&centre, degrees](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); });
}
void CShape::TransformFillShear(CShape* source, CShape* axis, double degrees, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    // A shear cannot be put in terms of origin, angle and spacing, so even a plain fill gets a
    // transform. The same holds for Stretch. Without an axis the fill is only taken over.
    if (FillsFollow(params) && axis)
        ComposeFill(*this, source,
                    [axis, degrees](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); });
}
void CShape::TransformFillAlterSize(CShape* source, const CDPoint& centre, double fx, double fy, ShapeResult*,
                                    CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    if (!FillsFollow(params))
        return;
    const CFillVar* fill = m_brush.GetFill();
    // The factors must be exactly equal and not negative. Factors 2 and 2 scale the plain fill
    // itself; 2 and 1, or -1 and -1, are composed into its transform.
    if (fill && fill->IsUntransformed() && fx == fy && fx >= 0.0) {
        ChangeFill(*this, [&](CFillVar& f) { f.ScaleAbout(centre, fx, fy); });
        return;
    }
    ComposeFill(*this, source,
                [&centre, fx, fy](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); });
}
void CShape::TransformFillStretch(CShape* source, CShape* axis, double factor, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    if (FillsFollow(params) && axis)
        ComposeFill(*this, source,
                    [axis, factor](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); });
}
void CShape::TransformFillMatrix(CShape* source, const CKVXForm* matrix, ShapeResult*, CTransformParams* params)
{
    TakeSourceFill(*this, source, params);
    if (!FillsFollow(params) || !matrix)
        return;
    const CFillVar* fill = m_brush.GetFill();
    if (fill && fill->IsUntransformed() && matrix->IsUniformScale()) {
        const double k = matrix->m11;
        // A scale of practically 1 would change nothing, so the fill is left alone and its brush
        // is not set again. Otherwise it is scaled about the origin of the coordinates.
        if (std::fabs(k - 1.0) >= kFillTolerance)
            ChangeFill(*this, [&](CFillVar& f) { f.ScaleAbout(CDPoint(0.0, 0.0), k, k); });
        return;
    }
    // The matrix is already known, so it is composed directly without sampling points. Plain fills
    // come here too when the matrix is not a uniform scale.
    ChangeFill(*this, [&](CFillVar& f) { f.ComposeTransform(*matrix); });
}

void CShape::SetSilhouetteFill(CShape* source, COLORREF colour, int fillKind, int fillOption, int, ShapeResult*,
                               CTransformParams*)
{
    // The brush starts as a copy of the source's, or of the shape's own when there is no source.
    // It goes back through SetBrush, which drops the old fill geometry if the two differ.
    CShapeBrush brush(source ? source->GetBrush() : m_brush);
    brush.SetSilhouetteFill(source, colour, fillKind, fillOption);
    SetBrush(brush);
}
