/*
 * Paints a grid as lines, dots or crosses over the area that a clip rectangle and a world
 * rectangle share. DrawGrid chooses the layers, skips those too dense on screen and makes an ink
 * for each pass; a rectangular or a skewed-axis walk then finds the node positions in world units
 * and maps them to pixels through the context. The ink hides whether GDI or GDI+ takes the
 * strokes. Positions are counted from the grid's origin, not from the painted area, so partial
 * repaints line up with each other.
 */
#include "shapes/drawing/grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/pen.h"
#include "platform/gdiplus/region.h"
#include "shapes/core/drawparams.h"

namespace {

// World-unit slack for positions built by repeated addition, so that rounding drift does not drop
// a line lying on the edge. ToSkewed also uses it as the limit below which two axes count as
// parallel.
constexpr double kEdgeAllowance = 1e-6;
// A grid walk never visits more rows or columns than this: a spacing that is tiny against a
// huge rectangle cannot keep the paint busy for ever.
constexpr double kMaxGridSteps = 1e6;

// Truncation moves the value towards the origin. With origin 0 and step 5, 7 becomes 5 and -7
// becomes -5, so a walk rightwards from a snapped left edge may start outside the rectangle but
// misses no column inside it. The step must not be zero.
double Snap(double v, double origin, double step)
{
    return origin + step * std::trunc((v - origin) / step);
}

// Takes the pixel whatever the conversion returns, whereas the chord functions keep the caller's
// value when it reports failure.
int DeviceX(double x, const CDrawParams* ctx)
{
    int out = 0;
    CIV::RoundClamp((x - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, out, ctx->m_map.deviceMin,
                    ctx->m_map.deviceMax);
    return out;
}

// The map's y scale is negative for any grid that gets drawn, so a larger world y gives a smaller
// device y.
int DeviceY(double y, const CDrawParams* ctx)
{
    int out = 0;
    CIV::RoundClamp((y - ctx->m_map.worldOriginY) * ctx->m_map.worldToDeviceY, out, ctx->m_map.deviceMin,
                    ctx->m_map.deviceMax);
    return out;
}

// Where the grid's strokes go: the device context with a solid GDI pen, or the GDI+ graphics
// with a GDI+ pen of the same colour. Either way, one pass's pen lives as long as the ink.
class GridInk {
public:
    // The graphics is borrowed from the context. The plain device context serves when GDI+ is off
    // or no graphics could be had.
    GridInk(CDrawParams* ctx, COLORREF colour) : m_dc(ctx->m_pDC), m_colour(colour)
    {
        if (ctx->m_gdiPlus) {
            ctx->EnsureGraphics();
            m_graphics = ctx->m_pGraphics;
        }
        if (m_graphics) {
            const Gdiplus::Color opaque(0xFF, GetRValue(colour), GetGValue(colour), GetBValue(colour));
            m_gdipPen = std::make_unique<Gdiplus::Pen>(opaque, 1.0f);
            m_gdipBrush = std::make_unique<Gdiplus::SolidBrush>(opaque);
        } else if (m_dc) {
            // Width 0 gives a pen one pixel wide under any mapping.
            m_pen = std::make_unique<CPen>(PS_SOLID, 0, colour);
            m_oldPen = m_dc->SelectObject(m_pen.get());
        }
    }
    // The destructor body runs before the members are destroyed, so the pen is out of the device
    // context by the time it is deleted.
    ~GridInk()
    {
        if (m_oldPen)
            m_dc->SelectObject(m_oldPen);
    }
    GridInk(const GridInk&) = delete;
    GridInk& operator=(const GridInk&) = delete;

    // Must be asked before drawing: without a graphics, the other methods use the device context
    // unchecked.
    bool Usable() const { return m_graphics || m_dc; }
    void Line(int x1, int y1, int x2, int y2)
    {
        if (m_graphics) {
            m_graphics->DrawLineI(m_gdipPen.get(), x1, y1, x2, y2);
        } else {
            // GDI leaves out the end pixel of a line, so a caller that wants it must pass one
            // further.
            m_dc->MoveTo(x1, y1);
            m_dc->LineTo(x2, y2);
        }
    }
    // GDI+ has no pixel setter, and a stroke shorter than a pixel may leave no ink at all: a dot
    // is the one-pixel square it would cover.
    void Dot(int x, int y)
    {
        if (m_graphics)
            m_graphics->FillRectangle(m_gdipBrush.get(), Gdiplus::RectF(Gdiplus::REAL(x), Gdiplus::REAL(y), 1, 1));
        else
            m_dc->SetPixel(x, y, m_colour);
    }
    // Lines of a slanted grid run past the rectangle and are clipped to it.
    void ClipTo(const RECT& d)
    {
        // The rectangle's right and bottom pixels belong to the grid, but a clip excludes its far
        // edges, hence the added 1: 0 to 99 needs a width of 100. Intersecting keeps whatever clip
        // the paint had already set.
        if (m_graphics) {
            m_savedClip = std::make_unique<Gdiplus::Region>();
            m_graphics->GetClip(m_savedClip.get());
            m_graphics->SetClip(Gdiplus::RectF(Gdiplus::REAL(d.left), Gdiplus::REAL(d.top),
                                               Gdiplus::REAL(d.right + 1 - d.left), Gdiplus::REAL(d.bottom + 1 - d.top)),
                                Gdiplus::CombineModeIntersect);
        } else {
            m_savedDC = m_dc->SaveDC();
            m_dc->IntersectClipRect(d.left, d.top, d.right + 1, d.bottom + 1);
        }
    }
    // Pairs with ClipTo and must run while the ink lives. The pen was selected before SaveDC, so
    // it is still selected after the restore.
    void EndClip()
    {
        if (m_graphics) {
            if (m_savedClip)
                m_graphics->SetClip(m_savedClip.get());
            m_savedClip.reset();
        } else if (m_savedDC) {
            m_dc->RestoreDC(m_savedDC);
            m_savedDC = 0;
        }
    }

private:
    CDC* m_dc = nullptr;
    COLORREF m_colour;
    Gdiplus::Graphics* m_graphics = nullptr;
    std::unique_ptr<Gdiplus::Pen> m_gdipPen;
    std::unique_ptr<Gdiplus::SolidBrush> m_gdipBrush;
    std::unique_ptr<CPen> m_pen;
    // Set only on the GDI path; null tells the destructor there is nothing to put back.
    CPen* m_oldPen = nullptr;
    int m_savedDC = 0;
    std::unique_ptr<Gdiplus::Region> m_savedClip;
};

// A cross of arm m (or one pixel), clipped to the device rectangle grown by one pixel at the
// right and bottom.
void DrawMark(GridInk& ink, int x, int y, int arm, const RECT& d)
{
    if (arm == 0) {
        ink.Dot(x, y);
        return;
    }
    // The far ends are exclusive. With arm 2, x = 1 and a rectangle from 0 to 99, the stroke runs
    // from 0 to 4 and covers pixels 0 to 3.
    const int left = std::max<long>(x - arm, d.left), right = std::min<long>(x + arm + 1, d.right + 1);
    const int top = std::max<long>(y - arm, d.top), bottom = std::min<long>(y + arm + 1, d.bottom + 1);
    // Each stroke is tested by its own fixed coordinate, so a centre just left of the rectangle
    // still shows the part of its horizontal arm that reaches in, without the vertical one.
    if (y >= d.top && y <= d.bottom && left < right)
        ink.Line(left, y, right, y);
    if (x >= d.left && x <= d.right && top < bottom)
        ink.Line(x, top, x, bottom);
}

// Unit direction vectors of the two grid axes, whose angles are set independently and need not be
// perpendicular.
struct Axes {
    double cosX, sinX, cosY, sinY;
};

// 0 and 90 degrees get exact values, because the cosine of a rounded right angle is not quite zero
// and would tilt long lines slightly.
Axes AxesFor(const CGridSettings& g)
{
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
    // The determinant is the sine of the angle between the axes; near zero they are parallel and
    // no answer exists. With axes at 0 and 60 degrees, the point (10, 8.66) gives j = 5 and k =
    // 10.
    const double det = a.cosX * a.sinY - a.sinX * a.cosY;
    if (std::fabs(det) < kEdgeAllowance)
        return false;
    j = (px * a.sinY - py * a.cosY) / det;
    k = (a.cosX * py - a.sinX * px) / det;
    return true;
}

// Works in axis coordinates: the overlap's four corners bound the j and k ranges, since the
// mapping is linear. That range is a parallelogram larger than the overlap, so lines are clipped
// and marks are tested one by one.
void DrawAngled(CDrawParams* ctx, GridInk& ink, const CGridSettings& g, const CGridLayer& layer,
                const CDRect& overlap, const RECT& d, int arm)
{
    const Axes a = AxesFor(g);
    double jMin = 1e300, jMax = -1e300, kMin = 1e300, kMax = -1e300;
    const CDPoint corners[4] = {{overlap.left, overlap.top}, {overlap.right, overlap.top},
                                {overlap.left, overlap.bottom}, {overlap.right, overlap.bottom}};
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
    // Rounds down, not towards zero as Snap does, so that the start lies at or below the lowest
    // corner: -7 with spacing 5 becomes -10.
    jMin = sx * std::floor(jMin / sx);
    kMin = sy * std::floor(kMin / sy);
    // Tested before any drawing: a range of 10 at a spacing of 1e-6 would be ten million steps, so
    // nothing is drawn.
    if ((jMax - jMin) / sx > kMaxGridSteps || (kMax - kMin) / sy > kMaxGridSteps)
        return;
    auto toDevice = [&](double j, double k) {
        const double x = g.origin.x + j * a.cosX + k * a.cosY;
        const double y = g.origin.y + j * a.sinX + k * a.sinY;
        return POINT{DeviceX(x, ctx), DeviceY(y, ctx)};
    };
    if (layer.style == kGridLines) {
        ink.ClipTo(d);
        for (double j = jMin; j <= jMax + kEdgeAllowance; j += sx) {
            // A line of constant j runs along the y axis, over the whole k range.
            const POINT p = toDevice(j, kMin), q = toDevice(j, kMax);
            ink.Line(p.x, p.y, q.x, q.y);
        }
        for (double k = kMin; k <= kMax + kEdgeAllowance; k += sy) {
            const POINT p = toDevice(jMin, k), q = toDevice(jMax, k);
            ink.Line(p.x, p.y, q.x, q.y);
        }
        // Compared exactly: only the isometric pair of angles gets the third direction that
        // completes its triangles.
        if (g.xAxisDegrees == kIsoXAxisDegrees && g.yAxisDegrees == kIsoYAxisDegrees) {
            // The third family: the second mirrored in x about the origin's vertical, over the
            // range that the mirrored overlap needs.
            double mjMin = 1e300, mjMax = -1e300, mkMin = 1e300, mkMax = -1e300;
            for (const CDPoint& c : corners) {
                double j, k;
                // The result can go unchecked, as these axes already passed for the same corners
                // above.
                ToSkewed(a, g.origin.x - c.x, c.y - g.origin.y, j, k);
                mjMin = std::min(mjMin, j);
                mjMax = std::max(mjMax, j);
                mkMin = std::min(mkMin, k);
                mkMax = std::max(mkMax, k);
            }
            mkMin = sy * std::floor(mkMin / sy);
            const int axis = DeviceX(g.origin.x, ctx);
            // The mirrored range was not covered by the earlier step test, so the loop carries its
            // own limit.
            for (double k = mkMin; k <= mkMax + kEdgeAllowance && (k - mkMin) / sy <= kMaxGridSteps; k += sy) {
                const POINT p = toDevice(mjMin, k), q = toDevice(mjMax, k);
                // Mirrors in device pixels: with the axis at 100, an end at 130 lands on 70.
                ink.Line(2 * axis - p.x, p.y, 2 * axis - q.x, q.y);
            }
        }
        ink.EndClip();
        return;
    }
    for (double k = kMin; k <= kMax + kEdgeAllowance; k += sy) {
        for (double j = jMin; j <= jMax + kEdgeAllowance; j += sx) {
            const double x = g.origin.x + j * a.cosX + k * a.cosY;
            const double y = g.origin.y + j * a.sinX + k * a.sinY;
            if (x < overlap.left - kEdgeAllowance || x > overlap.right + kEdgeAllowance
                || y < overlap.bottom - kEdgeAllowance || y > overlap.top + kEdgeAllowance)
                continue;
            DrawMark(ink, DeviceX(x, ctx), DeviceY(y, ctx), arm, d);
        }
    }
}

// Walks columns rightwards from the snapped left edge and rows downwards from the snapped top. The
// circle, when asked for, shortens lines to chords and drops marks whose centres lie outside it.
void DrawRectangular(CDrawParams* ctx, GridInk& ink, const CGridSettings& g, const CGridLayer& layer,
                     const CDRect& overlap, const RECT& d, int arm, BOOL circle, const CDPoint& centre,
                     double radius)
{
    const double sx = layer.xSpacing, sy = layer.ySpacing;
    CDRect snapped = overlap;
    SnapRectToGrid(snapped, g.origin, sx, sy);
    if ((overlap.right - snapped.left) / sx > kMaxGridSteps || (snapped.top - overlap.bottom) / sy > kMaxGridSteps)
        return;
    // Needed because snapping can start the walk before the edge: a left of 7 with step 5 starts
    // at 5, which must be skipped.
    auto columnInside = [&](double x) { return x >= overlap.left - kEdgeAllowance && x <= overlap.right + kEdgeAllowance; };
    auto rowInside = [&](double y) { return y >= overlap.bottom - kEdgeAllowance && y <= overlap.top + kEdgeAllowance; };
    if (layer.style == kGridLines) {
        for (double x = snapped.left; x < overlap.right + kEdgeAllowance; x += sx) {
            if (!columnInside(x))
                continue;
            if (circle && std::fabs(x - centre.x) > radius)
                continue;
            // The full height stands unless the chord replaces it, end by end.
            int top = d.top, bottom = d.bottom;
            if (circle)
                CircleChordY(x, centre, radius, ctx, &top, &bottom);
            const int dx = DeviceX(x, ctx);
            ink.Line(dx, top, dx, bottom);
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
            ink.Line(left, dy, right, dy);
        }
        return;
    }
    const double r2 = radius * radius;
    std::vector<double> xs;
    std::vector<int> dxs;
    xs.reserve(kGridColumnBatch);
    dxs.reserve(kGridColumnBatch);
    double x = snapped.left;
    // Columns are taken in batches, which bounds the memory and converts each x once for all the
    // rows. x lives outside both loops so that the next batch resumes where this one stopped.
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
                    // Compares squares to spare a root per node; a node exactly on the circle is
                    // kept.
                    if (ex * ex + ey * ey > r2)
                        continue;
                }
                DrawMark(ink, dxs[i], dy, arm, d);
            }
        }
    }
}

}  // namespace

// A step that is zero, negative or not a number leaves that direction alone and avoids the
// division. Edges move towards the origin, so the result need not contain the input: 7 to 23 with
// step 5 becomes 5 to 20.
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

// Half the chord comes from Pythagoras: radius 5 at a height of 3 from the centre gives 4 to
// either side. The outputs must be preset, since an end whose conversion fails is left as it was.
void CircleChordX(double y, const CDPoint& centre, double radius, CDrawParams* ctx, int* left, int* right)
{
    // The floor of zero keeps the root valid for a y beyond the radius; the chord then shrinks to
    // a point.
    const double d = std::sqrt(std::max(0.0, radius * radius - (y - centre.y) * (y - centre.y)));
    int v = 0;
    if (CIV::RoundClamp((centre.x - d - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *left = v;
    if (CIV::RoundClamp((centre.x + d - ctx->m_map.worldOriginX) * ctx->m_map.worldToDeviceX, v, ctx->m_map.deviceMin,
                        ctx->m_map.deviceMax))
        *right = v;
}

void CircleChordY(double x, const CDPoint& centre, double radius, CDrawParams* ctx, int* top, int* bottom)
{
    const double d = std::sqrt(std::max(0.0, radius * radius - (x - centre.x) * (x - centre.x)));
    int v = 0;
    // The top takes the larger world y, because device y runs the other way.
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
    if (!ctx || (!ctx->m_pDC && !ctx->m_gdiPlus))
        return;
    // The floor keeps a tiny or zero setting from switching off the density test.
    const double minPixels = std::max(grid.minPixelSpacing, kGridMinPixelFloor);
    const int passes = grid.secondaryOn ? 2 : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        // The secondary layer goes first, so the main one is painted over it where they coincide.
        const CGridLayer& layer = (pass == 1 && grid.secondaryOn) ? grid.secondary : grid.main;
        // A spacing from a file may be zero, negative or not a number: such a grid is not drawn.
        if (!(layer.xSpacing > 0.0) || !(layer.ySpacing > 0.0))
            continue;
        // Spacing in pixels decides: 10 units at 0.5 pixels each make 5, too dense for a minimum
        // of 8. Layers are judged separately, so one may vanish while the other stays. The y scale
        // is negated because it is negative, and a scale that is not a number fails the test.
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
        // The range test guards the table index. A style outside it gets arm 0 and, unless it
        // means lines, shows as dots.
        const int arm = layer.style >= kGridDots && layer.style <= kGridLargeCrosses ? kGridCrossArm[layer.style] : 0;
        // Made anew for each pass, so its pen leaves the device context before the next pass
        // selects another.
        GridInk ink(ctx, colour);
        if (!ink.Usable())
            return;
        // The circle limit applies to rectangular grids only; the angled walk takes no notice of
        // it.
        if (grid.angled)
            DrawAngled(ctx, ink, grid, layer, overlap, d, arm);
        else
            DrawRectangular(ctx, ink, grid, layer, overlap, d, arm, circleLimit, centre, radius);
    }
}
