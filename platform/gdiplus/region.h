/*
 * Declares a clipping area built up by set operations with rectangles, paths and other regions,
 * then moved, transformed or queried. The state sits in a RegionData that the region alone owns,
 * and Data() lends it out as a plain pointer. Copying is deleted, so a duplicate comes from
 * Clone(). The Graphics argument of the queries may be left out.
 */
#pragma once
// A region of the world plane (infinite by default), for clipping GDI+ drawing.
#include <memory>

#include "platform/gdiplus/gdiplustypes.h"

namespace Gdiplus {

class GraphicsPath;
class Graphics;
struct RegionData;

class Region {
public:
    Region();  // infinite
    explicit Region(const RectF& rect);
    explicit Region(const Rect& rect);
    explicit Region(const GraphicsPath* path);
    // Defined out of line because RegionData is incomplete here, and unique_ptr needs the full
    // type to delete it.
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    Region* Clone() const;

    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Xor(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    Status Complement(const Region* region);
    Status Translate(REAL dx, REAL dy);
    Status Transform(const Matrix* matrix);
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsEmpty(const Graphics* g = nullptr) const;
    BOOL IsInfinite(const Graphics* g = nullptr) const;
    Status GetBounds(RectF* rect, const Graphics* g = nullptr) const;

    RegionData* Data() const { return m_data.get(); }

private:
    Status Combine(const Region& other, CombineMode mode);
    std::unique_ptr<RegionData> m_data;
};

}  // namespace Gdiplus
