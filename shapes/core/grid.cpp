/*
 * Paints a grid of lines, pixels or crosses over the part of a world rectangle that lies inside a
 * clip rectangle. DrawGrid picks the layers, drops those that are too dense or have unusable
 * spacing, selects a pen and hands the overlap to DrawAngled or DrawRectangular. Both walk grid
 * positions in world units and convert each to pixels at the last moment, so rounding never builds
 * up from one line to the next. World y grows upwards and device y downwards, which is why tops
 * are the larger world values.
 */
#include "shapes/core/grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/drawparams.h"

namespace {

// Serves both as slack in world units at range ends and as the smallest determinant for which two
// axes count as distinct.
constexpr double kEdgeAllowance = 1e-6;
// A grid walk never visits more rows or columns than this: a spacing that is tiny against a
// huge rectangle cannot keep the paint busy for ever.
constexpr double kMaxGridSteps = 1e6;

// Truncation moves the value towards the origin, not always downwards: with origin 0 and step 10,
// 27 gives 20 and -27 gives -20. The step must not be zero.
double Snap(double v, double origin, double step)
{
    return origin + step * std::trunc((v - origin) / step);
}

int DeviceX(double x, const CDrawParams* ctx)
{
    int out = 0;
    CIV::RoundClamp((x - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, out, ctx->m_map.deviceMin,
                    ctx->m_map.deviceMax);
    return out;
}

// The y scale is negative whenever DrawGrid gets this far, so a larger world y gives a smaller
// device y.
int DeviceY(double y, const CDrawParams* ctx)
{
    int out = 0;
    CIV::RoundClamp((y - ctx->m_map.worldOriginY) * ctx->m_map.worldToDeviceY, out, ctx->m_map.deviceMin,
                    ctx->m_map.deviceMax);
    return out;
}

// A cross of arm m (or one pixel), clipped to the device rectangle grown by one pixel at the
// right and bottom.
void DrawMark(CDC* dc, int x, int y, int arm, COLORREF colour, const RECT& d)
{
    // SetPixel needs the colour passed in, whereas the strokes below take theirs from the pen that
    // DrawGrid selected.
    if (arm == 0) {
        dc->SetPixel(x, y, colour);
        return;
    }
    // LineTo leaves out its end pixel, hence the extra one: x = 50 with arm 2 runs from 48 to 53
    // and paints 48 to 52.
    const int left = std::max<long>(x - arm, d.left), right = std::min<long>(x + arm + 1, d.right + 1);
    const int top = std::max<long>(y - arm, d.top), bottom = std::min<long>(y + arm + 1, d.bottom + 1);
    // Each stroke is tested separately, so a mark centred just outside the rectangle still shows
    // the arm that reaches into it.
    if (y >= d.top && y <= d.bottom && left < right) {
        dc->MoveTo(left, y);
        dc->LineTo(right, y);
    }
    if (x >= d.left && x <= d.right && top < bottom) {
        dc->MoveTo(x, top);
        dc->LineTo(x, bottom);
    }
}

struct Axes {
    double cosX, sinX, cosY, sinY;
};

Axes AxesFor(const CGridSettings& g)
{
    // Right angles get exact values because the cosine of a rounded 90 degrees is not quite zero,
    // which would tilt the lines slightly.
    auto trig = [](double degrees, double& c, double& s) {
        if (degrees == 0.0) {
            c = 1.0;
            s = 0.0;
        } else if (degrees == 90.0) {
            c = 0.0;
            s = 1.0;
        } else {
            c = std::cos(DegreesToRadians(degrees));
            s = std::sin(DegreesToRadians(degrees));
        }
    };
    Axes a{};
    trig(g.xAxisDegrees, a.cosX, a.sinX);
    trig(g.yAxisDegrees, a.cosY, a.sinY);
    return a;
}

// World point (relative to the origin) in the grid's own axes: p = J * xAxis + K * yAxis.
bool ToSkewed(const Axes& a, double px, double py, double& j, double& k)
{
    // This equals the sine of the angle between the axes. Near zero they are parallel and the
    // point has no unique J and K, so j and k are left unset. For axes at 0 and 90 degrees it is
    // 1, giving j = px and k = py.
    const double det = a.cosX * a.sinY - a.sinX * a.cosY;
    if (std::fabs(det) < kEdgeAllowance)
        return false;
    j = (px * a.sinY - py * a.cosY) / det;
    k = (a.cosX * py - a.sinX * px) / det;
    return true;
}

void DrawAngled(CDrawParams* ctx, CDC* dc, const CGridSettings& g, const CGridLayer& layer, const CDRect& overlap,
                const RECT& d, int arm, COLORREF colour)
{
    const Axes a = AxesFor(g);
    double jMin = 1e300, jMax = -1e300, kMin = 1e300, kMax = -1e300;
    const CDPoint corners[4] = {{overlap.left, overlap.top}, {overlap.right, overlap.top},
                                {overlap.left, overlap.bottom}, {overlap.right, overlap.bottom}};
    // The mapping is linear, so the extremes of J and K over the overlap occur at its corners.
    for (const CDPoint& c : corners) {
        double j, k;
        if (!ToSkewed(a, c.x - g.origin.x, c.y - g.origin.y, j, k))
            return;
        jMin = std::min(jMin, j);
        jMax = std::max(jMax, j);
        kMin = std::min(kMin, k);
        kMax = std::max(kMax, k);
    }
    const double sx = layer.xSpacing, sy = layer.ySpacing;
    // Rounding down to whole steps keeps the lines passing through the origin and starts at or
    // before the range: -27 with step 10 gives -30.
    jMin = sx * std::floor(jMin / sx);
    kMin = sy * std::floor(kMin / sy);
    if ((jMax - jMin) / sx > kMaxGridSteps || (kMax - kMin) / sy > kMaxGridSteps)
        return;
    auto toDevice = [&](double j, double k) {
        const double x = g.origin.x + j * a.cosX + k * a.cosY;
        const double y = g.origin.y + j * a.sinX + k * a.sinY;
        return POINT{DeviceX(x, ctx), DeviceY(y, ctx)};
    };
    if (layer.style == kGridLines) {
        // The J and K ranges describe a parallelogram larger than the overlap, so the lines
        // overshoot and the clip region trims them. The region excludes its right and bottom
        // edges, hence the added pixel.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(d.left, d.top, d.right + 1, d.bottom + 1);
        for (double j = jMin; j <= jMax + kEdgeAllowance; j += sx) {
            const POINT p = toDevice(j, kMin), q = toDevice(j, kMax);
            dc->MoveTo(p.x, p.y);
            dc->LineTo(q.x, q.y);
        }
        for (double k = kMin; k <= kMax + kEdgeAllowance; k += sy) {
            const POINT p = toDevice(jMin, k), q = toDevice(jMax, k);
            dc->MoveTo(p.x, p.y);
            dc->LineTo(q.x, q.y);
        }
        if (g.xAxisDegrees == kIsoXAxisDegrees && g.yAxisDegrees == kIsoYAxisDegrees) {
            // The third family: the second mirrored in x about the origin's vertical, over the
            // range that the mirrored overlap needs.
            double mjMin = 1e300, mjMax = -1e300, mkMin = 1e300, mkMax = -1e300;
            for (const CDPoint& c : corners) {
                double j, k;
                // The result can be ignored: the same axes already passed the determinant test for
                // the corners above.
                ToSkewed(a, g.origin.x - c.x, c.y - g.origin.y, j, k);
                mjMin = std::min(mjMin, j);
                mjMax = std::max(mjMax, j);
                mkMin = std::min(mkMin, k);
                mkMax = std::max(mkMax, k);
            }
            mkMin = sy * std::floor(mkMin / sy);
            // Mirroring is done in pixels: with the axis at 100, an end at 130 lands at 70.
            const int axis = DeviceX(g.origin.x, ctx);
            // The mirrored range was not covered by the earlier step check, so the limit is
            // applied in the loop itself.
            for (double k = mkMin; k <= mkMax + kEdgeAllowance && (k - mkMin) / sy <= kMaxGridSteps; k += sy) {
                const POINT p = toDevice(mjMin, k), q = toDevice(mjMax, k);
                dc->MoveTo(2 * axis - p.x, p.y);
                dc->LineTo(2 * axis - q.x, q.y);
            }
        }
        dc->RestoreDC(saved);
        return;
    }
    // No clip region is set for marks; positions of the parallelogram outside the overlap are
    // skipped one by one instead.
    for (double k = kMin; k <= kMax + kEdgeAllowance; k += sy) {
        for (double j = jMin; j <= jMax + kEdgeAllowance; j += sx) {
            const double x = g.origin.x + j * a.cosX + k * a.cosY;
            const double y = g.origin.y + j * a.sinX + k * a.sinY;
            if (x < overlap.left - kEdgeAllowance || x > overlap.right + kEdgeAllowance
                || y < overlap.bottom - kEdgeAllowance || y > overlap.top + kEdgeAllowance)
                continue;
            DrawMark(dc, DeviceX(x, ctx), DeviceY(y, ctx), arm, colour, d);
        }
    }
}

void DrawRectangular(CDrawParams* ctx, CDC* dc, const CGridSettings& g, const CGridLayer& layer,
                     const CDRect& overlap, const RECT& d, int arm, COLORREF colour, BOOL circle,
                     const CDPoint& centre, double radius)
{
    const double sx = layer.xSpacing, sy = layer.ySpacing;
    CDRect snapped = overlap;
    // Snapping goes towards the origin, so the first column or row may fall just outside the
    // overlap. The two tests below skip it: left 27 with step 10 starts at 20, which is not drawn.
    SnapRectToGrid(snapped, g.origin, sx, sy);
    if ((overlap.right - snapped.left) / sx > kMaxGridSteps || (snapped.top - overlap.bottom) / sy > kMaxGridSteps)
        return;
    auto columnInside = [&](double x) { return x >= overlap.left - kEdgeAllowance && x <= overlap.right + kEdgeAllowance; };
    auto rowInside = [&](double y) { return y >= overlap.bottom - kEdgeAllowance && y <= overlap.top + kEdgeAllowance; };
    if (layer.style == kGridLines) {
        for (double x = snapped.left; x < overlap.right + kEdgeAllowance; x += sx) {
            if (!columnInside(x))
                continue;
            // A column further from the centre than the radius never meets the circle; with centre
            // 50 and radius 20, x = 75 is skipped.
            if (circle && std::fabs(x - centre.x) > radius)
                continue;
            // Without a circle the line spans the whole device rectangle; with one, these values
            // remain wherever CircleChordY leaves an end unwritten.
            int top = d.top, bottom = d.bottom;
            if (circle)
                CircleChordY(x, centre, radius, ctx, &top, &bottom);
            const int dx = DeviceX(x, ctx);
            dc->MoveTo(dx, top);
            dc->LineTo(dx, bottom);
        }
        for (double y = snapped.top; y > overlap.bottom - kEdgeAllowance; y -= sy) {
            if (!rowInside(y))
                continue;
            if (circle && std::fabs(y - centre.y) > radius)
                continue;
            int left = d.left, right = d.right;
            if (circle)
                CircleChordX(y, centre, radius, ctx, &left, &right);
            const int dy = DeviceY(y, ctx);
            dc->MoveTo(left, dy);
            dc->LineTo(right, dy);
        }
        return;
    }
    const double r2 = radius * radius;
    // Device columns are worked out once per batch and reused for every row, while the batch size
    // bounds the memory for very wide grids.
    std::vector<double> xs;
    std::vector<int> dxs;
    xs.reserve(kGridColumnBatch);
    dxs.reserve(kGridColumnBatch);
    // Declared outside the batch loop so that each batch resumes at the column where the previous
    // one stopped.
    double x = snapped.left;
    while (x < overlap.right + kEdgeAllowance) {
        xs.clear();
        dxs.clear();
        for (; x < overlap.right + kEdgeAllowance && static_cast<int>(xs.size()) < kGridColumnBatch; x += sx) {
            if (!columnInside(x))
                continue;
            xs.push_back(x);
            dxs.push_back(DeviceX(x, ctx));
        }
        for (double y = snapped.top; y > overlap.bottom - kEdgeAllowance; y -= sy) {
            if (!rowInside(y))
                continue;
            const int dy = DeviceY(y, ctx);
            for (size_t i = 0; i < xs.size(); ++i) {
                if (circle) {
                    const double ex = xs[i] - centre.x, ey = y - centre.y;
                    // Comparing squares avoids a root, and points exactly on the circle are kept:
                    // offsets 3 and 4 with radius 5 give 25, which is drawn.
                    if (ex * ex + ey * ey > r2)
                        continue;
                }
                DrawMark(dc, dxs[i], dy, arm, colour, d);
            }
        }
    }
}

}  // namespace

// Moves each edge towards the origin, so a rectangle around it shrinks: with origin 0 and step 10,
// -27 to 34 becomes -20 to 30. An axis whose step is not positive stays unchanged, which also
// avoids dividing by zero.
void SnapRectToGrid(CDRect& rect, const CDPoint& origin, double xStep, double yStep)
{
    if (xStep > 0.0) {
        rect.left = Snap(rect.left, origin.x, xStep);
        rect.right = Snap(rect.right, origin.x, xStep);
    }
    if (yStep > 0.0) {
        rect.top = Snap(rect.top, origin.y, yStep);
        rect.bottom = Snap(rect.bottom, origin.y, yStep);
    }
}

// Half the chord comes from Pythagoras: radius 5 and a row 3 from the centre give 4. A row beyond
// the circle gives 0 instead of the root of a negative number. Each end is written only when its
// conversion succeeds, so callers must fill both beforehand.
void CircleChordX(double y, const CDPoint& centre, double radius, CDrawParams* ctx, int* left, int* right)
{
    const double d = std::sqrt(std::max(0.0, radius * radius - (y - centre.y) * (y - centre.y)));
    int v = 0;
    if (CIV::RoundClamp((centre.x - d - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *left = v;
    if (CIV::RoundClamp((centre.x + d - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *right = v;
}

// The vertical counterpart of CircleChordX; the top end adds the half chord because world y grows
// upwards.
void CircleChordY(double x, const CDPoint& centre, double radius, CDrawParams* ctx, int* top, int* bottom)
{
    const double d = std::sqrt(std::max(0.0, radius * radius - (x - centre.x) * (x - centre.x)));
    int v = 0;
    if (CIV::RoundClamp((centre.y + d - ctx->m_map.worldOriginY) * ctx->m_map.worldToDeviceY, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *top = v;
    if (CIV::RoundClamp((centre.y - d - ctx->m_map.worldOriginY) * ctx->m_map.worldToDeviceY, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *bottom = v;
}

void DrawGrid(CDrawParams* ctx, const CGridSettings& grid, const CDRect& world, const CDRect& clip, BOOL ownColours,
              BOOL circleLimit, const CDPoint& centre, double radius)
{
    if (!ctx || !ctx->m_pDC)
        return;
    CDC* dc = ctx->m_pDC;
    // The user's minimum can raise the density limit but never take it below the built-in floor.
    const double minPixels = std::max(grid.minPixelSpacing, kGridMinPixelFloor);
    const int passes = grid.secondaryOn ? 2 : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        // The secondary layer goes first so that the main one is painted over it; when it is off,
        // the single pass draws the main layer.
        const CGridLayer& layer = (pass == 1 && grid.secondaryOn) ? grid.secondary : grid.main;
        // A spacing from a file may be zero, negative or not a number: such a grid is not drawn.
        if (!(layer.xSpacing > 0.0) || !(layer.ySpacing > 0.0))
            continue;
        // Spacing in pixels decides: 5 units at scale 2 are 10 pixels, too dense for a minimum of
        // 12. The y product is negated for its negative scale, and the negated comparisons also
        // reject values that are not numbers. Only this layer is skipped.
        if (!(layer.xSpacing * ctx->m_map.worldToDeviceX >= minPixels)
            || !(minPixels <= -(layer.ySpacing * ctx->m_map.worldToDeviceY)))
            continue;
        const CDrawSettings defaults;
        const COLORREF colour =
            ownColours ? layer.colour : (ctx->Settings() ? ctx->Settings()->specialColour : defaults.specialColour);
        CDRect overlap;
        if (!overlap.Intersect(clip, world))
            continue;
        RECT d;
        CIV::WorldToDeviceRect(overlap, d, ctx->m_map);
        // The range check guards the table index; any other style gets arm 0, a single pixel.
        const int arm = layer.style >= kGridDots && layer.style <= kGridLargeCrosses ? kGridCrossArm[layer.style] : 0;
        // Width 0 gives a one-pixel pen at any mapping scale. The old pen must be selected back
        // before this one goes out of scope, since GDI cannot delete a pen still in use.
        CPen pen(PS_SOLID, 0, colour);
        CPen* old = dc->SelectObject(&pen);
        // The circle limit reaches only the rectangular grid.
        if (grid.angled)
            DrawAngled(ctx, dc, grid, layer, overlap, d, arm, colour);
        else
            DrawRectangular(ctx, dc, grid, layer, overlap, d, arm, colour, circleLimit, centre, radius);
        dc->SelectObject(old);
    }
}
