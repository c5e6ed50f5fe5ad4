#pragma once
// A region of device pixels. Rectangles are right- and bottom-exclusive, as everywhere in GDI.
#include <memory>

#include "platform/gdi/cgdiobject.h"

struct RegionData;

class CRgn : public CGdiObject {
public:
    CRgn();
    ~CRgn() override;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;
    Kind GetKind() const override { return Kind::Region; }
    BOOL DeleteObject() override;

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT* rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);
    // Region of this object = a op b; returns NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* src);
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const;
    int GetRgnBox(RECT* out) const;
    BOOL EqualRgn(const CRgn* other) const;
    int GetRegionType() const;

    RegionData* Data() const { return m_data.get(); }

private:
    std::unique_ptr<RegionData> m_data;
};
