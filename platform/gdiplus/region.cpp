/*
 * Represents an area as either an infinite flag or a QPainterPath; the path counts only while the
 * flag is off. The set operations all end in Combine, with rectangles and paths first wrapped in a
 * temporary Region. Since path arithmetic cannot work on an endless area, Combine puts a very
 * large square in its place.
 */
#include "platform/gdiplus/region.h"

#include "platform/gdiplus/gdiplusqt.h"

namespace Gdiplus {

namespace {
// The plane for region arithmetic with infinite regions.
constexpr double kPlane = 4194304.0;
// A square from -4194304 to 4194304 on both axes; geometry beyond it falls outside any result
// computed from an infinite region.
QPainterPath Plane()
{
    QPainterPath p;
    p.addRect(QRectF(-kPlane, -kPlane, 2 * kPlane, 2 * kPlane));
    return p;
}
QPainterPath RectPath(const RectF& r)
{
    QPainterPath p;
    p.addRect(QRectF(r.X, r.Y, r.Width, r.Height));
    return p;
}
}  // namespace

Region::Region() : m_data(std::make_unique<RegionData>()) {}
Region::Region(const RectF& rect) : Region()
{
    // The flag must be off, or the path set next would be ignored.
    m_data->infinite = false;
    m_data->path = RectPath(rect);
}
Region::Region(const Rect& r) : Region(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height))) {}
// A null path gives an empty region, not an infinite one.
Region::Region(const GraphicsPath* path) : Region()
{
    m_data->infinite = false;
    if (path) m_data->path = path->Data()->path;
}
Region::~Region() = default;

// The new region has its own RegionData, so changing one does not change the other. The caller
// must delete it.
Region* Region::Clone() const
{
    auto* r = new Region();
    *r->m_data = *m_data;
    return r;
}

Status Region::MakeInfinite()
{
    m_data->infinite = true;
    m_data->path = QPainterPath();
    return Ok;
}

Status Region::MakeEmpty()
{
    m_data->infinite = false;
    m_data->path = QPainterPath();
    return Ok;
}

// Works on copies of both shapes, so other may be this region itself. An unknown mode leaves the
// region as it was.
Status Region::Combine(const Region& other, CombineMode mode)
{
    const QPainterPath a = m_data->infinite ? Plane() : m_data->path;
    const QPainterPath b = other.m_data->infinite ? Plane() : other.m_data->path;
    QPainterPath r;
    switch (mode) {
    // Copies the infinite flag along with the path, so replacing by an infinite region gives a
    // truly infinite one.
    case CombineModeReplace: *m_data = *other.m_data; return Ok;
    case CombineModeIntersect: r = a.intersected(b); break;
    case CombineModeUnion: r = a.united(b); break;
    // What lies in exactly one of the two: for spans 0 to 10 and 5 to 15, the union 0 to 15 less
    // the overlap 5 to 10 leaves 0 to 5 and 10 to 15.
    case CombineModeXor: r = a.united(b).subtracted(a.intersected(b)); break;
    case CombineModeExclude: r = a.subtracted(b); break;
    case CombineModeComplement: r = b.subtracted(a); break;
    default: return InvalidParameter;
    }
    // The result now lives in the path, so the flag must go off. Excluding a rectangle from an
    // infinite region leaves the large square with a hole.
    m_data->infinite = false;
    m_data->path = r;
    return Ok;
}

Status Region::Intersect(const RectF& rect) { return Combine(Region(rect), CombineModeIntersect); }
// A null path acts as an empty region here, so intersecting with it empties this one; a null
// Region pointer is refused instead.
Status Region::Intersect(const GraphicsPath* path) { return Combine(Region(path), CombineModeIntersect); }
Status Region::Intersect(const Region* r) { return r ? Combine(*r, CombineModeIntersect) : InvalidParameter; }
Status Region::Union(const RectF& rect) { return Combine(Region(rect), CombineModeUnion); }
Status Region::Union(const GraphicsPath* path) { return Combine(Region(path), CombineModeUnion); }
Status Region::Union(const Region* r) { return r ? Combine(*r, CombineModeUnion) : InvalidParameter; }
Status Region::Xor(const Region* r) { return r ? Combine(*r, CombineModeXor) : InvalidParameter; }
Status Region::Exclude(const RectF& rect) { return Combine(Region(rect), CombineModeExclude); }
Status Region::Exclude(const GraphicsPath* path) { return Combine(Region(path), CombineModeExclude); }
Status Region::Exclude(const Region* r) { return r ? Combine(*r, CombineModeExclude) : InvalidParameter; }
Status Region::Complement(const Region* r) { return r ? Combine(*r, CombineModeComplement) : InvalidParameter; }

Status Region::Translate(REAL dx, REAL dy)
{
    // An infinite region is the same after any move, so it is left alone.
    if (!m_data->infinite) m_data->path.translate(dx, dy);
    return Ok;
}

Status Region::Transform(const Matrix* m)
{
    // A null matrix changes nothing and still returns Ok.
    if (m && !m_data->infinite) m_data->path = ToQt(*m).map(m_data->path);
    return Ok;
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const
{
    return m_data->infinite || m_data->path.contains(QPointF(x, y)) ? TRUE : FALSE;
}

BOOL Region::IsEmpty(const Graphics*) const
{
    // Judged by the bounding box: a path whose box has no width or no height counts as empty.
    return !m_data->infinite && m_data->path.boundingRect().isEmpty() ? TRUE : FALSE;
}

BOOL Region::IsInfinite(const Graphics*) const { return m_data->infinite ? TRUE : FALSE; }

Status Region::GetBounds(RectF* rect, const Graphics*) const
{
    if (!rect) return InvalidParameter;
    // An infinite region reports the large square, with its corner at -4194304 and sides of
    // 8388608.
    const QRectF b = m_data->infinite ? Plane().boundingRect() : m_data->path.boundingRect();
    *rect = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
    return Ok;
}

}  // namespace Gdiplus
