/*
 * Implements a shape that has one position and a style, and so answers start, end, middle and
 * reference queries with the same point. DrawFill is the drawing entry: a geometric point goes
 * through DrawBody as a pixel, a disc of the pen width or device output, while a marked one shows
 * only its marker on screen. When an output device has a tool narrower than the pen, the disc is
 * broken into CToolRing outlines that live just long enough to be handed to the driver. The
 * copying transforms compute a mapped position and pass it to NewAt, directly or through
 * NewAtMapped, so the source shape stays where it was. Code that changes the position calls Recalc
 * afterwards where the extents must follow.
 */
#include "shapes/core/singlepoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "fills/makelogpen.h"
#include "foundation/dpointlist.h"
#include "foundation/dpointtypelist.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/base/exceptions.h"
#include "platform/gdi/cpen.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/corekinds.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/locate.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "foundation/recordschema.h"

// The archive creates a CSinglePoint through its default constructor and then fills it. The 1 is
// MFC's own class schema, separate from the record schema that SerializeEx writes. CToolRing gets
// run-time class information only, so an archive cannot create one.
IMPLEMENT_SERIAL(CSinglePoint, CShape, 1)
IMPLEMENT_DYNAMIC(CToolRing, CShape)

namespace {

// Two points closer than this are one point.
constexpr double kSamePoint = 1e-6;
// Node type of the intersection of two points.
constexpr int kNodePointHit = 13;

}  // namespace

// Needed by the serial macros and used by CreateCopy, which fills in the members afterwards. The
// style stays kPointGeometric until something sets it.
CSinglePoint::CSinglePoint() = default;

CSinglePoint::CSinglePoint(const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush, int layer, int style)
    : m_point(point), m_style(style)
{
    m_pen = pen;
    m_brush = brush;
    // kLayerAny means that the caller names no layer, so the one set by the base class is kept.
    // The other constructors follow the same rule.
    if (layer != kLayerAny)
        m_layer = layer;
    // Comes last because the extent is built from m_point, which has to be in place by then.
    Recalc();
}

CSinglePoint::CSinglePoint(const CShapePen& pen, const CShapeBrush& brush, int layer, int style)
    : CSinglePoint(CDPoint(), pen, brush, layer, style)
{
}

// Takes no pen or brush, so both stay as the base class sets them up.
CSinglePoint::CSinglePoint(const CDPoint& point, int layer, int style) : m_point(point), m_style(style)
{
    if (layer != kLayerAny)
        m_layer = layer;
    Recalc();
}

CSinglePoint::CSinglePoint(int layer, int style) : m_style(style)
{
    if (layer != kLayerAny)
        m_layer = layer;
    Recalc();
}

// Stores or loads one record. The two branches must keep the same field order, since nothing in
// the stream names the fields: schema, shape part, x, y, style byte.
void CSinglePoint::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    // Pointing a missing flag at a local lets the calls below use abortFlag without testing it for
    // null.
    if (!abortFlag)
        abortFlag = &local;
    // An abort that is already pending leaves before the first field, so this method neither
    // writes nor reads part of a record.
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kSinglePointSchema;
        CShape::SerializeEx(ar, abortMode, abortFlag);
        // The style takes one byte in the file, so a new style value must fit in 0 to 255 to come
        // back unchanged.
        ar << m_point.x << m_point.y << static_cast<BYTE>(m_style);
    } else {
        const WORD schema = ReadSchema(ar, kSinglePointSchemaOld, kSinglePointSchema, this);
        // The old record starts straight with the coordinates. Reading a shape part from it would
        // consume x and y as something else.
        if (schema == kSinglePointSchema)
            CShape::SerializeEx(ar, abortMode, abortFlag);
        // The coordinates are read into locals so that the range check runs before m_point is
        // touched.
        double x = 0.0, y = 0.0;
        ar >> x >> y;
        // A point that is not a number would poison every extent it joins.
        RequireWithinRange({x, y});
        m_point = CDPoint(x, y);
        if (schema == kSinglePointSchema) {
            BYTE style = 0;
            ar >> style;
            m_style = style;
        } else {
            m_style = kPointMarked;
        }
        // The position has just been replaced, so the extents are rebuilt from it.
        Recalc();
    }
    PollAbort(abortMode, abortFlag);
}

// Returns a new shape that the caller receives to own. withoutFill is handed on to the shape part;
// the style and position are copied either way.
CShape* CSinglePoint::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new CSinglePoint();
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_style = m_style;
    copy->m_point = m_point;
    return copy;
}

// ---- drawing ----------------------------------------------------------------------------------

std::vector<double> CSinglePoint::ToolRingRadii(double penWidth, double toolWidth)
{
    std::vector<double> radii;
    // The negated comparisons also reject NaN widths. An infinite pen width needs its own test,
    // because it would pass as wider than the tool. The result is then an empty list.
    if (!(toolWidth > 0.0) || !(penWidth > toolWidth) || !std::isfinite(penWidth))
        return radii;
    const double f = (penWidth - toolWidth) / 2.0;
    // The first radius is a little under half the tool width, so that the tool covers the centre.
    // It is capped at f to keep the innermost ring from passing the rim: pen 1.5 with tool 1 gives
    // f = g = 0.25.
    const double g = std::min(f, kRingFirstFraction * toolWidth);
    const double n = std::ceil((f - g) / (kRingStepFraction * toolWidth));
    // Here f equals g, so one ring covers the disc. Leaving now also avoids dividing by zero in
    // the step.
    if (n <= 0.0) {
        radii.push_back(f);
        return radii;
    }
    // Rounding n up keeps the step at or below the allowed spacing, apart from the tiny addition.
    // That addition pushes the value after n steps past f, so rounding cannot produce a
    // near-duplicate of the last ring.
    const double step = (f - g) / n + kSamePoint;
    // The size test bounds the loop by the ring count as well as by the radius. The ring at f
    // itself is added after the loop, so its radius is exact.
    for (double r = g; r < f && radii.size() < static_cast<size_t>(n); r += step)
        radii.push_back(r);
    radii.push_back(f);
    return radii;
}

// Draws the point itself, without its marker. The order of the cases matters: a missing pen is
// handled first, then device output, and only then the path test and the drawing on a device
// context.
void CSinglePoint::DrawBody(CDrawParams* ctx, CLineType* lineType)
{
    (void)lineType;
    if (!HasPen() && !ctx->m_path) {
        if (HasFill()) {
            // With a fill but no pen, a temporary geometric point is drawn with a zero-width plain
            // pen in the fill colour. Passing through DrawWithAttributes gives that pen its own
            // drawing setup.
            CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, m_brush.GetFillColour(), 0);
            CSinglePoint stand(m_point, pen, CShapeBrush(), m_layer, kPointGeometric);
            stand.DrawWithAttributes(ctx);
        }
        return;
    }
    if (ctx->m_outputMode == kOutputFileType) {
        CKVFileType* driver = ctx->m_pFileType;
        if (!driver)
            return;
        double toolWidth = 0.0, step = 0.0;
        // Rings are needed only when the pen is wider than the tool by more than the same-point
        // distance. Otherwise one plain point output is enough.
        if (driver->GetToolWidth(ctx, toolWidth, step) && m_pen.m_width > toolWidth + kSamePoint) {
            CShapePen pen = m_pen;
            // The rings are drawn with a plain pen of the same colour, unless the pen is already
            // plain or is none. The change is made on a copy, so the shape keeps its own pen.
            if (!pen.IsPlain() && !pen.IsNone())
                pen.SetPlainColour(m_pen.m_colour);
            for (double r : ToolRingRadii(m_pen.m_width, toolWidth)) {
                CToolRing ring(m_point, r, pen, m_layer);
                driver->OutputPolyline(&ring, ctx);
                // Once the driver reports a failure the remaining rings are not sent.
                if (driver->HasOutputFailed())
                    break;
            }
            return;
        }
        driver->OutputPoint(this, ctx);
        return;
    }
    if (ctx->m_path)
        return;
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    POINT p;
    ToDevicePoint(ctx, &p);
    // Without true widths, or with a zero pen width, the point has no disc and is drawn as a
    // minimal mark.
    if (!ctx->TrueWidth() || m_pen.m_width == 0.0) {
        if (ctx->m_gdiPlus && ctx->m_pGraphics && ctx->m_pGdipPen) {
            // The 0.1 is added in floating point, so the line has two different ends although p
            // holds whole pixels.
            ctx->m_pGraphics->DrawLine(ctx->m_pGdipPen, Gdiplus::REAL(p.x), Gdiplus::REAL(p.y),
                                       Gdiplus::REAL(p.x + 0.1), Gdiplus::REAL(p.y));
        } else {
            // One pixel whatever width the selected pen has.
            const COLORREF colour = ColourInMode(m_pen.m_colour, ctx->m_colourMode,
                                                 ctx->m_colourMode == kColourForced ? ctx->m_overrideColour
                                                                                    : ctx->m_colourInForce);
            CPen thin(PS_SOLID, 0, colour);
            CPen* old = dc->SelectObject(&thin);
            dc->MoveTo(p.x, p.y);
            // LineTo leaves out its end position, so ending one pixel to the right paints exactly
            // the pixel at p.
            dc->LineTo(p.x + 1, p.y);
            // The local pen is destroyed at the end of this block and must not still be selected
            // then.
            dc->SelectObject(old);
        }
        return;
    }
    // A disc of the pen width in the pen's colour.
    const double r = m_pen.m_width / 2.0;
    RECT box;
    // World y grows upwards, so the top edge is y + r and the bottom edge y - r. For a pen width
    // of 4 at (10, 10) the box runs from 8 to 12 both ways.
    CIV::WorldToDeviceRect(CDRect(m_point.x - r, m_point.y + r, m_point.x + r, m_point.y - r), box, ctx->m_map);
    const COLORREF colour = ColourInMode(m_pen.m_colour, ctx->m_colourMode,
                                         ctx->m_colourMode == kColourForced ? ctx->m_overrideColour
                                                                            : ctx->m_colourInForce);
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(box.left, box.top, box.right, box.bottom);
    // Both old objects go back before the local brush and pen are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Draws the round on-screen marker, in a size and colour that depend on the style. It does nothing
// for other output modes, without settings or a device context, or when the marker for this style
// is switched off.
void CSinglePoint::DrawMarker(CDrawParams* ctx)
{
    const CDrawSettings* s = ctx->Settings();
    if (ctx->m_outputMode != kOutputScreen || !s || !ctx->m_pDC)
        return;
    const bool marked = m_style != kPointGeometric;
    if (!(marked ? s->markedPointMarker : s->geometricPointMarker))
        return;
    COLORREF colour = marked ? s->markedPointColour : s->geometricPointColour;
    // The colour mode overrides the colour of the style, so markers follow a single-colour or
    // forced-colour drawing.
    if (ctx->m_colourMode == kColourSingle)
        colour = s->singleColourValue;
    else if (ctx->m_colourMode == kColourForced)
        colour = ctx->m_overrideColour;
    // Integer division makes the marker symmetrical about p: sizes 6 and 7 both give e = 3.
    const int e = (marked ? s->markedPointMarkerSize : s->geometricPointMarkerSize) / 2;
    POINT p;
    ToDevicePoint(ctx, &p);
    if (ctx->m_gdiPlus && ctx->m_pGraphics) {
        Gdiplus::Pen pen(Gdiplus::Color(0xFF, GetRValue(colour), GetGValue(colour), GetBValue(colour)), 1.0f);
        ctx->m_pGraphics->DrawEllipse(&pen, Gdiplus::REAL(p.x - e), Gdiplus::REAL(p.y - e), Gdiplus::REAL(2 * e),
                                      Gdiplus::REAL(2 * e));
        return;
    }
    CDC* dc = ctx->m_pDC;
    CPen pen(PS_SOLID, 0, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // GDI's Ellipse leaves out the right and bottom edges of its box, hence the + 1. With e = 3
    // the marker spans p.x - 3 to p.x + 3, seven pixels.
    dc->Ellipse(p.x - e, p.y - e, p.x + e + 1, p.y + e + 1);
    if (oldBrush)
        dc->SelectObject(static_cast<CBrush*>(oldBrush));
    dc->SelectObject(oldPen);
}

// Chooses by style what is drawn, then offers the marker in both cases. DrawMarker itself decides
// whether the output is a screen that wants it.
void CSinglePoint::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (m_style != kPointGeometric) {
        // A marked point is a construction aid: on an output device it goes to the driver as
        // such, on paper it does not appear, on screen only its marker shows.
        if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType)
            ctx->m_pFileType->OutputSinglePoint(this, ctx);
    } else {
        DrawBody(ctx, lineType);
    }
    DrawMarker(ctx);
}

void CSinglePoint::DrawIfMarked(CDrawParams* ctx)
{
    if (m_style != kPointGeometric)
        Draw(ctx);
}

void CSinglePoint::DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged)
{
    if (m_style != kPointGeometric)
        DrawForDrag(ctx, dragged);
}

void CSinglePoint::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (IsLockedIn(ctx))
        return;
    DrawHandle(ctx, m_point, 0, selected);
}

void CSinglePoint::DrawHandlesInList(CDrawParams* ctx, CDPointList*, CDPointList* drawn)
{
    if (IsLockedIn(ctx))
        return;
    DrawHandleOnce(ctx, m_point, 0, drawn);
}

int CSinglePoint::ToDevicePoint(CDrawParams* ctx, POINT* out)
{
    CIV::WorldToDevicePoints(&m_point, out, 1, ctx->m_map);
    return 0;
}

double CSinglePoint::DistanceFrom(const CDPoint& point) const
{
    return m_point.Distance(point);
}

// ---- queries ----------------------------------------------------------------------------------

BOOL CSinglePoint::GetEndPoint(CDPoint* point) const { *point = m_point; return TRUE; }
BOOL CSinglePoint::GetReferencePoint(CDPoint* point) const { *point = m_point; return TRUE; }
BOOL CSinglePoint::GetMidPoint(CDPoint* point) const { *point = m_point; return TRUE; }
BOOL CSinglePoint::GetDegeneratePoint(CDPoint* point) const { *point = m_point; return TRUE; }
BOOL CSinglePoint::GetStartPoint(CDPoint* point) const { *point = m_point; return TRUE; }

// A tangent to a point touches it wherever it comes from.
void CSinglePoint::GetSpecialPoints(const CDPoint&, CDPoint* points, int* count) const
{
    // points needs room for one entry. The count tells how many entries were written, so it is 0
    // when no array is given.
    if (points) {
        points[0] = m_point;
        if (count)
            *count = 1;
    } else if (count) {
        *count = 0;
    }
}

// Start and end are the same point, so setting either moves the whole shape, and when both are set
// the later call wins.
BOOL CSinglePoint::SetStartPoint(const CDPoint& point) { m_point = point; return TRUE; }
BOOL CSinglePoint::SetEndPoint(const CDPoint& point) { m_point = point; return TRUE; }

// With flag set and a pen present, the distance is measured to the rim of the pen's disc and stops
// at 0 inside it. A pen of width 2 turns a distance of 3 into 2, and a distance of 0.5 into 0.
double CSinglePoint::DistanceTo(const CDPoint& point, CIntersectParams*, int flag)
{
    double d = m_point.Distance(point);
    if (HasPen() && flag)
        d = std::max(0.0, d - m_pen.m_width / 2.0);
    return d;
}

// A point has no sides, so this is the plain distance, which is never negative and does not tell
// left from right.
double CSinglePoint::SideOfPoint(double x, double y, int) const
{
    return m_point.DistanceTo(x, y);
}

// Only the position counts: points that differ in pen, layer or style are still the same. A null
// shape or one of another kind gives FALSE.
BOOL CSinglePoint::IsSameAs(const CShape* shape, int) const
{
    if (shape == this)
        return TRUE;
    const auto* other = dynamic_cast<const CSinglePoint*>(shape);
    return other && other->m_point.Distance(m_point) < kSamePoint;
}

BOOL CSinglePoint::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    // A point on a layer that is not editable does not answer. Without a context or layer rules
    // this test is skipped.
    if (ctx && ctx->m_layers && !ctx->m_layers->IsEditable(m_layer))
        return FALSE;
    return m_point.Distance(point) < kSamePoint;
}

BOOL CSinglePoint::IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    return IsAtPoint(point, ctx);
}

int CSinglePoint::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int aperture = ctx->Settings() ? ctx->Settings()->pickAperture : CDrawSettings{}.pickAperture;
    // Half the aperture is turned into world units: an aperture of 10 pixels at 0.5 units per
    // pixel reaches 2.5 units. The absolute value keeps the reach positive when the x scale is
    // negative.
    if (m_point.Distance(point) <= aperture / 2.0 * std::fabs(ctx->PixelWorldX())) {
        if (handle)
            *handle = m_point;
        return kSinglePointHandle;
    }
    return -1;
}

// best carries the closest distance so far from shape to shape, so the caller must set it before
// the first call. The strict comparison keeps the earlier shape on a tie, and out is written only
// when this point wins.
BOOL CSinglePoint::NearestPoint(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    const double d = m_point.Distance(point);
    if (d < *best) {
        *out = m_point;
        *best = d;
        return TRUE;
    }
    return FALSE;
}

BOOL CSinglePoint::NearestPointForLocate(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    return NearestPoint(point, out, best, params);
}

void CSinglePoint::CollectEndPoints(CDPointList* points, CIntersectParams*, int* failed)
{
    if (points && !points->Contains(m_point))
        points->AddUnique(m_point, failed);
}

// ---- transforms -------------------------------------------------------------------------------

CShape* CSinglePoint::NewAt(const CDPoint& point, int layerId, ShapeResult* code) const
{
    CSinglePoint* result = nullptr;
    try {
        result = new CSinglePoint(point, m_pen, m_brush, m_layer, m_style);
    } catch (const std::bad_alloc&) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // kLayerAny keeps the copy on the source's layer, any other id moves it to that layer.
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    if (code)
        *code = kResultDone;
    return result;
}

CShape* CSinglePoint::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                               CTransformParams*)
{
    return NewAt(CDPoint(m_point.x + offset.cx, m_point.y + offset.cy), layerId, code);
}

CShape* CSinglePoint::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams*)
{
    CDPoint mirrored;
    // Without a usable mirror image no shape is made, and the caller sees null with
    // kResultCannotApply.
    if (!MirrorPoint(m_point, axis, &mirrored)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return NewAt(mirrored, layerId, code);
}

CShape* CSinglePoint::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                             CTransformParams*)
{
    CKVXForm xform;
    xform.RotateAbout(centre, DegreesToRadians(degrees), FALSE);
    return NewAt(xform.TransformPoint(m_point), layerId, code);
}

CShape* CSinglePoint::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar*, CIntersectParams*,
                                int layerId, ShapeResult* code, CTransformParams*)
{
    // Scales the offset from the centre on each axis separately. With centre (1, 1), factors 2 and
    // 3, the point (3, 2) goes to (5, 4).
    return NewAt(CDPoint(centre.x + (m_point.x - centre.x) * fx, centre.y + (m_point.y - centre.y) * fy), layerId,
                 code);
}

CShape* CSinglePoint::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                      CTransformParams*)
{
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return NewAt(matrix->TransformPoint(m_point), layerId, code);
}

// The callers fill point inside the expression for mapped, in the same argument list. It works
// because point is a reference, read only after the arguments are evaluated; taken by value it
// could be copied before the mapping ran.
CShape* CSinglePoint::NewAtMapped(BOOL mapped, const CDPoint& point, int layerId, ShapeResult* code) const
{
    if (!mapped) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return NewAt(point, layerId, code);
}

CShape* CSinglePoint::Shear(CShape* axis, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                            CTransformParams*)
{
    CDPoint out;
    // The test on axis comes first, so the mapping function is not called with a null shape.
    // Stretch, Distort and Mould guard their pointers the same way.
    return NewAtMapped(axis && ShearPoint(m_point, axis, degrees, &out), out, layerId, code);
}

CShape* CSinglePoint::Stretch(CShape* axis, double factor, CIntersectParams*, int layerId, ShapeResult* code,
                              CTransformParams*)
{
    CDPoint out;
    return NewAtMapped(axis && StretchPoint(m_point, axis, factor, &out), out, layerId, code);
}

CShape* CSinglePoint::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams*, int layerId,
                              ShapeResult* code, CTransformParams*)
{
    CDPoint out;
    return NewAtMapped(source && corners && DistortPoint(m_point, *source, corners, &out), out, layerId, code);
}

CShape* CSinglePoint::Mould(const CDRect* source, CShape* mould, CIntersectParams*, int layerId, ShapeResult* code,
                            CTransformParams*)
{
    CDPoint out;
    const CDRect frame = source ? *source : StoredExtent();
    return NewAtMapped(mould && MouldPoint(m_point, frame, mould, &out), out, layerId, code);
}

// Sets the stored extent to the bare position and then has the display extent recalculated. A
// point is marked degenerate each time, since it has no length.
void CSinglePoint::ApplyTransformParams(CTransformParams* params)
{
    m_storedExtent.SetToPoint(m_point);
    RecalcDisplayExtent();
    m_degenerate = TRUE;
    if (params)
        PollTransformAbort(params);
}

void CSinglePoint::SetPoint(const CDPoint& point)
{
    m_point = point;
    Recalc();
}

// Overwrites this shape in place, unlike CreateCopy, which makes a new one.
void CSinglePoint::CopyFrom(const CSinglePoint& other)
{
    CopyShapePartFrom(other);
    m_style = other.m_style;
    m_point = other.m_point;
    Recalc();
}

// ---- constructions ----------------------------------------------------------------------------

void CSinglePoint::NormalBetween(CShape* other, const CDPoint& a, const CDPoint& b, CFreeLine** lines, int* count,
                                 int* message)
{
    // Two points are refused with a message. This also ends the forwarding below, which would
    // otherwise pass the call back and forth between them without end.
    if (dynamic_cast<CSinglePoint*>(other)) {
        if (count)
            *count = 0;
        if (message)
            *message = IDS_NORMAL_BETWEEN_POINTS;
        return;
    }
    // The other shape does the construction, with the roles swapped: it becomes the first shape,
    // so its own pick b is passed before a. With no other shape, count and message are left
    // unchanged.
    if (other)
        other->NormalBetween(this, b, a, lines, count, message);
}

// Follows the same scheme as NormalBetween: two points are refused, anything else is forwarded
// with the picks exchanged.
void CSinglePoint::TangentBetween(CShape* other, const CDPoint& a, const CDPoint& b, CFreeLine** lines, int* count,
                                  int* message)
{
    if (dynamic_cast<CSinglePoint*>(other)) {
        if (count)
            *count = 0;
        if (message)
            *message = IDS_TANGENT_BETWEEN_POINTS;
        return;
    }
    if (other)
        other->TangentBetween(this, b, a, lines, count, message);
}

// Returns the number of points added, 0 or 1. Both points must pass the filter, and point must not
// be null.
int CSinglePoint::IntersectWithPoint(CSinglePoint* point, CDPointTypeListD* points, CIntersectParams* params)
{
    if (IsFilteredOut(params) || point->IsFilteredOut(params))
        return 0;
    if (m_point.Distance(point->m_point) >= kSamePoint)
        return 0;
    // The halfway position gives the same result whichever point comes first: x values of 0 and
    // 0.0000004 meet at 0.0000002.
    points->AddPoint(CDPoint((m_point.x + point->m_point.x) / 2.0, (m_point.y + point->m_point.y) / 2.0),
                     kNodePointHit);
    return 1;
}

namespace {

// Adapts the member function to the signature of the table. The casts are unchecked and hold only
// because the descriptor below registers it for a pair of CSinglePoint.
int PointWithPoint(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CSinglePoint&>(first).IntersectWithPoint(&static_cast<CSinglePoint&>(second), points, params);
}

} // namespace

CKindDescriptor SinglePointDescriptor()
{
    return {RUNTIME_CLASS(CSinglePoint), kTypeCodeSinglePoint,
            {{RUNTIME_CLASS(CSinglePoint), RUNTIME_CLASS(CSinglePoint), &PointWithPoint}}};
}

// ---- machining ring ---------------------------------------------------------------------------

CToolRing::CToolRing(const CDPoint& centre, double radius, const CShapePen& pen, int layer)
    : m_centre(centre), m_radius(radius)
{
    // The centre and radius are already set by the initialiser list, as the extent needs them when
    // Recalc runs.
    m_pen = pen;
    m_layer = layer;
    Recalc();
}

BOOL CToolRing::GetCentre(CDPoint* centre) const { *centre = m_centre; return TRUE; }
BOOL CToolRing::GetRadius(double* radius) const { *radius = m_radius; return TRUE; }

// The extent follows the ring's centreline, without the pen width: radius 2 about the origin gives
// a square from -2 to 2.
void CToolRing::ApplyTransformParams(CTransformParams*)
{
    m_storedExtent = CDRect(m_centre.x - m_radius, m_centre.y + m_radius, m_centre.x + m_radius, m_centre.y - m_radius);
    RecalcDisplayExtent();
}

// ---- attaching -------------------------------------------------------------------------------

int CSinglePoint::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                             CTransformParams* tparams)
{
    if (tparams) {
        if (tparams->IsAbortPending())
            return 0;
        tparams->m_abortFlag = 0;
    }
    // A point is either kept whole or dropped, so the result is one piece or none.
    if (!clip || !pieces || !ClipKeeps(clip, m_point, flags, params))
        return 0;
    // The piece is a copy, so this shape is not altered by the clipping.
    CShape* copy = static_cast<CShape*>(Duplicate());
    if (!copy)
        return 0;
    pieces->AddShape(copy);
    return 1;
}

int CSinglePoint::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    // Without a pen width the point has no disc, and plain containment in the box decides.
    const double r = m_pen.IsNone() ? 0.0 : m_pen.m_width * 0.5;
    if (!(r > 0.0))
        return box.Contains(m_point) ? 1 : 0;
    // the pen's disc: its centre within r of the box
    const double dx = std::max({box.left - m_point.x, 0.0, m_point.x - box.right});
    // Each of dx and dy is 0 while the centre lies within the box on that axis, so their
    // hypotenuse is the distance to the nearest edge or corner. For a box from 0 to 10 and a
    // centre at (13, 14) it is 5, so a pen of width 10 just touches.
    const double dy = std::max({box.bottom - m_point.y, 0.0, m_point.y - box.top});
    return std::hypot(dx, dy) <= r ? 1 : 0;
}

BOOL CSinglePoint::AcceptsLocate(CLocate* locate) { return locate && locate->Mode(kLocateModeSinglePoints); }

BOOL CSinglePoint::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    // A marked point answers only to the construction-point option. A geometric one is offered
    // when end points, midpoints or nearest points are wanted.
    const BOOL offered = HasMarker() ? attach->m_constructionPoints
                                     : (attach->m_endPoints || attach->m_midPoints || attach->m_nearestPoint);
    if (!offered)
        return FALSE;
    // When several options are on, the nearest point goes before the end point, and the end point
    // before the midpoint.
    const int kind = attach->m_nearestPoint ? kAttachNearest
                     : attach->m_endPoints  ? kAttachEndPoint
                                            : kAttachMidPoint;
    if (!OfferAttachPoint(attach, m_point, kind, &attach->m_params))
        return FALSE;
    // Reached only once the offer has been accepted. The earlier result is cleared before this
    // shape is recorded, and the search box is narrowed last.
    attach->ClearResult();
    attach->RecordOffer(this);
    attach->m_displayShape = this;
    attach->NarrowSearchBox();
    return TRUE;
}
