#pragma once
// The distort frame: a free quadrilateral whose four corner handles the user drags; the
// selection is then mapped from its rectangle onto the quadrilateral. Like the transform frame it
// is a shape owned by the document alone and never stored.
#include <array>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "shapes/core/shape.h"

struct CDrawSettings;

inline constexpr int kDistortBoxSchema = 1;
inline constexpr int kDistortCornerCount = 4;

class CDistortBox : public CExtentShape {
    DECLARE_SERIAL(CDistortBox)
public:
    CDistortBox();

    void SetCorners(const CDPoint* corners);
    // Corners bottom-left, bottom-right, top-right, top-left of the rectangle.
    void SetFromRect(const CDRect& rect);
    void ApplyTransformParams(CTransformParams* params) override;
    // The corner whose handle holds a point in drawing units, 0 to 3, or -1.
    int HitHandle(const CDPoint& point, CDrawParams* ctx) const;
    RECT HandleRect(int corner, CDrawParams* ctx) const;
    int Draw(CDrawParams* ctx) override;

    const std::array<CDPoint, kDistortCornerCount>& Corners() const { return m_corners; }

    std::array<CDPoint, kDistortCornerCount> m_corners{};
    const CDrawSettings* m_pSettings = nullptr;   // not owned
};
