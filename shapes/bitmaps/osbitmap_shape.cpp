// The picture in the shape operations: drawing, picking, copies and transforms.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dsize.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/transformparams.h"
#include "foundation/civ.h"
#include "platform/gdi/cdc.h"

namespace {

// The affine transform that a point mapper applies, read from three points at the picture's
// own place: the mappers refuse points beyond the coordinate range, which the origin of the
// drawing may be when the axis lies far from it.
template <typename Map>
BOOL XFormOfMap(Map map, const CDPoint& base, CKVXForm* out)
{
    CDPoint p0, p1, p2;
    // Maps a point, its neighbour one unit to the right and its neighbour one unit up. A single
    // refused point means that no transform is given.
    if (!map(base, &p0) || !map(CDPoint(base.x + 1.0, base.y), &p1) || !map(CDPoint(base.x, base.y + 1.0), &p2))
        return FALSE;
    // The differences are the matrix terms, and the offset is what remains of p0 once they are
    // applied to base. For a shift by 5 and base (10, 10), p0 is (15, 10), the terms form the
    // identity and the offset is (5, 0). This describes the map everywhere only if the map is
    // affine.
    const double m11 = p1.x - p0.x, m12 = p1.y - p0.y, m21 = p2.x - p0.x, m22 = p2.y - p0.y;
    *out = CKVXForm(m11, m12, m21, m22, p0.x - (m11 * base.x + m21 * base.y), p0.y - (m12 * base.x + m22 * base.y));
    return TRUE;
}

void SetCode(ShapeResult* code, ShapeResult value)
{
    if (code) *code = value;
}

}  // namespace

// Recomputes the extents from the image size and the transform; params serves only the abort poll.
// It has to run after each change to either of the two, or drawing and picking would test against
// an old rectangle.
void COSBitmap::ApplyTransformParams(CTransformParams* params)
{
    const SIZE size = GetImageSize();
    const double w = size.cx, h = size.cy;
    const CDPoint corners[] = {m_xform.TransformPoint({0, 0}), m_xform.TransformPoint({0, h}),
                               m_xform.TransformPoint({w, h}), m_xform.TransformPoint({w, 0})};
    // All four corners are needed, because a rotated or sheared picture can have any of them
    // outermost.
    m_storedExtent.SetToPoint(corners[0]);
    for (const CDPoint& c : corners)
        m_storedExtent.IncludePoint(c);
    m_pixelRect = m_storedExtent;
    // The pen is invisible, so no line width is added and the display extent equals the stored
    // one.
    m_pen.SetInvisible();
    m_brush = CShapeBrush();
    m_displayExtent = m_storedExtent;
    if (params) PollTransformAbort(params, nullptr);
}

// Returns the result of the silhouette hint when that is not zero, and 0 otherwise, whether or not
// a picture was drawn.
int COSBitmap::Draw(CDrawParams* ctx)
{
    if (!ctx || ctx->m_outputMode == kOutputFileType || !ctx->MeetsUpdateRect(m_displayExtent) || !IsDrawnIn(ctx))
        return 0;
    if (const int silhouette = DrawSilhouetteHint(ctx)) return silhouette;
    if (!m_pCurImage || m_pCurImage->IsNull() || !ctx->m_pDC) return 0;
    double matrix[6];
    DeviceMatrix(ctx->m_map, matrix);
    // Pictures always go through GDI+; a context that is not in GDI+ mode lends its surface.
    std::unique_ptr<Gdiplus::Graphics> own;
    Gdiplus::Graphics* graphics = ctx->m_pGraphics;
    // The borrowed Graphics is owned by this call and goes when it ends; one supplied by the
    // context is used without being owned.
    if (!graphics) {
        try {
            own = std::make_unique<Gdiplus::Graphics>(ctx->m_pDC->GetSafeHdc());
        } catch (const std::bad_alloc&) {
            return 0;
        }
        graphics = own.get();
    }
    // The key bounds go along with the transparency flag, so the see-through colours are settled
    // while drawing and the pixels stay unchanged.
    m_pCurImage->Draw(graphics, matrix, m_transparent, m_curKeyLow, m_curKeyHigh);
    return 0;
}

// In effect a test for a duplicate: the other shape must be a picture with equal size, mode,
// layer, transform and key. The pixels are compared last, since that is the costly part.
BOOL COSBitmap::Contains(CShape* shape)
{
    auto* other = dynamic_cast<COSBitmap*>(shape);
    if (!other) return FALSE;
    const SIZE a = GetImageSize(), b = other->GetImageSize();
    if (a.cx != b.cx || a.cy != b.cy || m_colourMode != other->m_colourMode || m_layer != other->m_layer
        || !m_xform.Equals(other->m_xform) || m_transparent != other->m_transparent
        || m_curKeyColour != other->m_curKeyColour || m_curKeyTolerance != other->m_curKeyTolerance)
        return FALSE;
    return m_imageFull.SamePixels(other->m_imageFull);
}

COSBitmap* COSBitmap::GetBitmapShape(int* found)
{
    if (found) *found = 1;
    return this;
}

BOOL COSBitmap::AcceptsLocate(CLocate* locate) { return locate && locate->Mode(kLocateModeBitmaps); }
BOOL COSBitmap::AcceptsSnap(CLocate* locate) { return AcceptsLocate(locate); }

// A hit needs a pixel under the point that is not of the key colour, so picking passes through
// see-through parts. The locate record is written only on a hit.
int COSBitmap::ContainsPoint(const CDPoint& point, CIntersectParams*, CLocate* locate)
{
    BOOL key = FALSE;
    if (!PixelAt(point, nullptr, &key) || key) return 0;
    if (locate) {
        // Cleared first, so nothing from an earlier hit stays beside the new shape.
        locate->ClearLocated();
        locate->m_shape = this;
        locate->m_whole = this;
    }
    return 1;
}

// There is no graded distance: a point on a visible pixel is at 0, any other infinitely far for
// practical purposes, even just beside the edge.
double COSBitmap::DistanceTo(const CDPoint& point, CIntersectParams*, int)
{
    return ContainsPoint(point, nullptr) ? 0.0 : DBL_MAX;
}

BOOL COSBitmap::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside) *inside = 0;
    // The cheap rejections come before the pixel lookup. The snap setting is asked only when
    // snapping.
    if (!locate || (snapping && !AcceptsSnap(locate)) || !m_storedExtent.IntersectsTol(locate->m_box, 0.0)
        || IsFilteredOut(&locate->m_filter))
        return FALSE;
    return ContainsPoint(locate->m_pick, nullptr, locate) ? TRUE : FALSE;
}

BOOL COSBitmap::LocateByDistance(CLocate* locate)
{
    if (!locate || !AcceptsLocate(locate) || !m_displayExtent.IntersectsTol(locate->m_box, 0.0)
        || IsExcludedBy(&locate->m_filter))
        return FALSE;
    if (!ContainsPoint(locate->m_pick, nullptr, locate)) return FALSE;
    // The point lies on the picture itself, so the best distance is 0 and no other shape can be
    // nearer.
    locate->m_best = 0.0;
    return TRUE;
}

// The shared path of the transforms below. Only the matrix of the copy changes and the pixels are
// carried over, so repeated transforms do not blur the picture. The caller owns the copy; null
// means there was no memory.
CShape* COSBitmap::TransformedCopy(const CKVXForm& t, int layerId, ShapeResult* code)
{
    COSBitmap* copy = CloneWithParams(nullptr);
    if (!copy) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    // The picture's own transform comes first and t second, so t works in drawing coordinates.
    CKVXForm::Multiply(copy->m_xform, m_xform, t);
    // kLayerAny keeps the layer of this picture; any other value is taken as the new layer.
    copy->m_layer = layerId == kLayerAny ? m_layer : layerId;
    copy->Recalc();
    SetCode(code, kResultDone);
    return copy;
}

// The control data is not read: the result is a copy combined with a default transform.
CShape* COSBitmap::DragHandle(CControlsParams*, int layerId, ShapeResult* code)
{
    return TransformedCopy(CKVXForm(), layerId, code);
}

// The rectangle and the target points are not used, so the copy does not follow the distortion.
CShape* COSBitmap::Distort(const CDRect*, const CDPoint*, CIntersectParams*, int layerId, ShapeResult* code,
                           CTransformParams* tparams)
{
    CShape* copy = TransformedCopy(CKVXForm(), layerId, code);
    if (copy) copy->ApplyTransformParams(tparams);
    return copy;
}

CShape* COSBitmap::CopyTransformed(CTransformParams* params)
{
    COSBitmap* copy = CloneWithParams(params);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

// Paints each drawn pixel in one colour and each key pixel in the background colour, then makes
// the background the exact key of the copy. Where this picture is transparent, its see-through
// parts therefore stay apart from the drawn ones.
CShape* COSBitmap::MakeSilhouette(COLORREF colour, int backgroundColour, int, int layerId, ShapeResult* code,
                                  CTransformParams* params)
{
    COSBitmap* copy = CloneWithParams(params);
    if (!copy) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    // The second value is the colour the undrawn (key) pixels take.
    const COLORREF background = static_cast<COLORREF>(backgroundColour) & 0xFFFFFF;
    std::vector<COLORREF> pixels;
    // Read from the image in use for drawing, so the silhouette follows the current colour mode
    // and not the stored original.
    if (m_pCurImage && m_pCurImage->ReadPixels(&pixels)) {
        // The key test counts only while transparency is on; otherwise every pixel takes the
        // silhouette colour.
        for (COLORREF& p : pixels)
            p = m_transparent && IsKeyColour(p) ? background : colour;
        copy->m_image.CopyFrom(*m_pCurImage, nullptr);
        copy->m_image.WritePixels(pixels);
    }
    // The pixels are already the finished result, so the colour mode, the inversion and the
    // settings of the other modes go back to plain values.
    copy->m_colourMode = kBitmapFullColour;
    copy->m_keyColourFull = background;
    copy->m_keyToleranceFull = 0;
    copy->m_bwDarkColour = kBitmapBlack;
    copy->m_bwThreshold = kDefaultBwThreshold;
    copy->m_bwLightColour = kBitmapWhite;
    copy->m_inverted = 0;
    copy->m_keyColourGrey = kBitmapWhite;
    copy->m_keyToleranceGrey = kDefaultKeyTolerance;
    copy->Refresh();
    copy->m_layer = layerId == kLayerAny ? m_layer : layerId;
    copy->Recalc();
    SetCode(code, kResultDone);
    return copy;
}

CShape* COSBitmap::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams* params)
{
    CKVXForm t;
    // A free line is a line equation: the mirror in it is built directly.
    if (const auto* line = dynamic_cast<const CFreeLine*>(axis)) {
        // No points need to be mapped here, so the coordinate range of the mappers does not come
        // into it.
        t.BuildMirrorInLine(*line, FALSE);
    } else if (!XFormOfMap([&](const CDPoint& p, CDPoint* o) { return MirrorPoint(p, axis, o); },
                           CDPoint(m_xform.dx, m_xform.dy), &t)) {
        // Reached when the mapper refuses one of the three sample points; no copy has been made by
        // then.
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    CShape* copy = TransformedCopy(t, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

CShape* COSBitmap::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                            CTransformParams* params)
{
    // A matrix with unit scales and the offset as its last two terms: a pure shift.
    CShape* copy = TransformedCopy(CKVXForm(1, 0, 0, 1, offset.cx, offset.cy), layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

CShape* COSBitmap::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                          CTransformParams* params)
{
    CKVXForm t;
    // The angle is turned into radians: 90 degrees become half of pi.
    t.RotateAbout(centre, degrees * kBitmapPi / 180.0, FALSE);
    CShape* copy = TransformedCopy(t, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

CShape* COSBitmap::Shear(CShape* axis, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                         CTransformParams* params)
{
    CKVXForm t;
    // Sampled at the picture's own position. The lambda passes the axis and the angle on to the
    // mapper, and a refusal ends in the code for a transform that cannot be applied.
    if (!XFormOfMap([&](const CDPoint& p, CDPoint* o) { return ShearPoint(p, axis, degrees, o); },
                    CDPoint(m_xform.dx, m_xform.dy), &t)) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    CShape* copy = TransformedCopy(t, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

CShape* COSBitmap::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar*, CIntersectParams*, int layerId,
                             ShapeResult* code, CTransformParams* params)
{
    CKVXForm t;
    // fx and fy may differ, which changes the proportions; the centre is the point that stays in
    // place. The size record is not read.
    t.ScaleAbout(centre, CDSize(fx, fy));
    CShape* copy = TransformedCopy(t, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

CShape* COSBitmap::Stretch(CShape* axis, double factor, CIntersectParams*, int layerId, ShapeResult* code,
                           CTransformParams* params)
{
    CKVXForm t;
    // Found from sample points as in Shear, with the factor in place of the angle.
    if (!XFormOfMap([&](const CDPoint& p, CDPoint* o) { return StretchPoint(p, axis, factor, o); },
                    CDPoint(m_xform.dx, m_xform.dy), &t)) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    CShape* copy = TransformedCopy(t, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

// Takes a ready matrix, which is combined after the picture's own transform. A null matrix is
// reported as not applicable and gives no copy.
CShape* COSBitmap::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                   CTransformParams* params)
{
    if (!matrix) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    CShape* copy = TransformedCopy(*matrix, layerId, code);
    if (copy) copy->ApplyTransformParams(params);
    return copy;
}

void COSBitmap::DrawPreview(CDrawParams* ctx, COLORREF replacement, BOOL frame)
{
    if (m_transparent) {
        // The key colour shows in the replacement colour on a copy; this picture stays as it is.
        std::unique_ptr<COSBitmap> shown(CloneWithParams(nullptr));
        // If there is no memory for the copy the picture is left out, but the frame below can
        // still be drawn.
        if (shown) {
            shown->ReplaceKeyPixels(replacement);
            shown->Draw(ctx);
        }
    } else {
        Draw(ctx);
    }
    if (!frame)
        return;
    // The outline is made for this call only and released right after it is drawn.
    if (std::unique_ptr<CPath> outline{MakeOutlinePath()})
        outline->Draw(ctx);
}
