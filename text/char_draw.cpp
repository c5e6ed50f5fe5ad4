// How a character reaches a device: as device text when that looks the same and is faster,
// otherwise through its outline.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>
#include <memory>

#include "fills/makelogpen.h"
#include "fills/pendraw.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/base/codepage.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cfont.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/chartextrun.h"
#include "text/devicetextfont.h"
#include "text/glyphmap.h"
#include "text/pixelprobe.h"
#include "text/glyphoutline.h"

namespace {

// Device text heights beyond the 16-bit range are refused by device fonts.
constexpr double kMaxDeviceTextHeight = 32767.0;
constexpr double kMinDeviceTextHeight = 1.0;

int ColourModeOf(const CDrawParams* ctx) { return ctx->m_forcedColourMode == 2 ? kColourForced : ctx->m_colourMode; }
COLORREF ColourInForceOf(const CDrawParams* ctx)
{
    return ColourModeOf(ctx) == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce;
}

// Colour mode 3 draws own colours as well.
constexpr int kColourOwnAlt = 3;

// A character's outline as the drawing sees it, put together from its glyph's flattened form
// and its place: it steps through the same points as the made outline and is drawn through the
// same stages, without a curve of its own being made, flattened and kept for every character.
class CPlacedGlyph : public CExtentShape {
public:
    // The pen and fill are those the made outline would have; the layer is the character's.
    void Place(const CFlatGlyph& flat, const CDPoint& at, const CShapePen& pen, const CShapeBrush& brush, int layer)
    {
        m_brush = brush;
        PlaceUnfilled(flat, at, pen, layer);
    }
    // The glyph and its place alone, for a walk of its points that asks nothing else of it.
    void PlaceBare(const CFlatGlyph& flat, const CDPoint& at)
    {
        m_flat = &flat;
        m_at = at;
    }
    // The same with the fill left as it is, for a walk that takes the fill from the character.
    void PlaceUnfilled(const CFlatGlyph& flat, const CDPoint& at, const CShapePen& pen, int layer)
    {
        m_flat = &flat;
        m_at = at;
        m_pen = pen;
        m_layer = layer;
        m_degenerate = false;
        m_storedExtent = CDRect(flat.extent.left + at.x, flat.extent.top + at.y, flat.extent.right + at.x,
                                flat.extent.bottom + at.y);
        // As CExtentShape recalculates it, without the call through the table for every character.
        m_displayExtent = WithPenWidth(m_storedExtent);
    }
    BOOL IsClosed() const override { return m_flat->closed; }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override
    {
        if (ctx)
            DrawPolylineAndPath(*this, IsClosed(), ctx, lineType);
    }
    // The walk of the made outline: each piece starts its own polygon when it does not go on
    // from the last point, and a piece of no length puts out nothing but still counts as the
    // first.
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint*, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override
    {
        if (!lastPoint || !pointCount || !polyCounts || !polyCount)
            return;
        if (countOnly && !worldPoints) {
            // The count sizes the arrays of the walk that follows: a bound is enough, and every
            // step puts out one point at most.
            *pointCount += static_cast<int>(m_flat->points.size());
            *polyCount += static_cast<int>(m_flat->pieces.size());
            return;
        }
        const CDeviceMapping* mapping = ctx ? &ctx->m_map : nullptr;
        const bool toDevice = !countOnly && !worldPoints && points && mapping;
        if (toDevice) {
            WalkToDevice(firstCall, lastPoint, points, pointCount, polyCounts, polyCount, *mapping);
            return;
        }
        BOOL first = firstCall;
        for (const CFlatGlyph::Piece& piece : m_flat->pieces) {
            const CDPoint* p = StartPiece(piece, &first, lastPoint, pointCount, polyCounts, polyCount, countOnly);
            if (!p)
                continue;
            for (int i = 1; i <= piece.steps; ++i)
                if (!AppendPolylinePoint(Placed(p[i]), lastPoint, points, pointCount, polyCounts, *polyCount, mapping,
                                         countOnly, worldPoints)
                    && piece.stopsWhenFull)
                    break;
        }
    }

    // The made outline's stroke, for a pass of outlines: each line piece drawn as a line and each
    // curve as the chords of its flattening, carrying the figure on from piece to piece as the
    // made outline's pieces carry it. Only where both StrokesAsMade allow it.
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override
    {
        if (!ctx)
            return;
        const int endPixel = ctx->m_endPixel;
        ctx->m_endPixel = 0;
        m_line.SetPen(m_pen);
        for (const CFlatGlyph::Piece& piece : m_flat->pieces) {
            const CDPoint* p = m_flat->points.data() + piece.first;
            if (piece.stopsWhenFull) {
                // The flattening's points follow the piece's start.
                DrawChords(ctx, p + 1, piece.steps);
            } else {
                m_line.SetPoints(Placed(p[0]), Placed(p[piece.steps]));
                m_line.DrawFill(ctx, lineType);
            }
        }
        ctx->m_endPixel = endPixel;
    }

    // Whether DrawOutline draws what the made outline's own outline drawing draws with this pen
    // on this context: a hairline of one plain colour on the screen's plain device route...
    static bool StrokesAsMade(const CShapePen& pen, const CDrawParams* ctx)
    {
        return ctx->m_outputMode == kOutputScreen && ctx->m_pDC && !ctx->m_rubberBand && !ctx->m_rop2 && !ctx->m_path
            && !ctx->m_gdiPlus && !ctx->m_separateOutline && !ctx->m_silhouette && pen.IsPlain() && !pen.IsNone()
            && pen.m_width == 0.0;
    }
    // ... every piece having some length (one of none is drawn as a point), and the walk's tests
    // coming out as they do on the made outline.
    bool StrokesAsMade() const
    {
        return PlacedAlike()
            && std::none_of(m_flat->pieces.begin(), m_flat->pieces.end(),
                            [](const CFlatGlyph::Piece& piece) { return piece.skipped; });
    }

    // Whether the first piece would go on from the figure the context's last shape left, which
    // the pixels kept for the glyph's stroke do not show (a margin over the walk's tolerance).
    bool ContinuesFrom(const CDrawParams* ctx) const
    {
        if (!ctx->m_continuation)
            return false;
        const CDPoint start = Placed(m_flat->points[static_cast<std::size_t>(m_flat->pieces.front().first)]);
        return std::fabs(start.x - ctx->m_refPoint.x) < 4.0 * kGeomTolerance
            && std::fabs(start.y - ctx->m_refPoint.y) < 4.0 * kGeomTolerance;
    }
    // Where the stroke leaves the figure: the last piece's end.
    CDPoint StrokeEnd() const
    {
        const CFlatGlyph::Piece& last = m_flat->pieces.back();
        return Placed(m_flat->points[static_cast<std::size_t>(last.first + last.steps)]);
    }

    const CFlatGlyph& Flat() const { return *m_flat; }

    // The pixels of the bounds' two corners placed; whether neither had to be clamped.
    bool Corners(const CDeviceMapping& mapping, POINT device[2]) const
    {
        return MapCorners(m_flat->minX, m_flat->minY, m_flat->maxX, m_flat->maxY, mapping, device);
    }
    // Whether the walk would put out a single point, all the glyph's points falling on one
    // pixel; told by the corners, without the walk.
    bool OnePoint(const POINT corners[2]) const
    {
        return m_flat->onePixelIsOnePoint && corners[0].x == corners[1].x && corners[0].y == corners[1].y;
    }

    static constexpr std::uint32_t kNoTinyKey = CFlatGlyph::TinyBodies::kNoKey;
    // The way a glyph within two pixels each way falls on them, which tells its walk (see
    // CFlatGlyph::xs): how many of its coordinates on each axis map onto the first corner's
    // pixel, and which way the second lies. kNoTinyKey where the glyph spans more, or where its
    // walk is not told by that alone. The corners are in the device range.
    std::uint32_t TinyKey(const POINT corners[2], const CDeviceMapping& mapping) const
    {
        const LONG spanX = corners[1].x - corners[0].x, spanY = corners[1].y - corners[0].y;
        if (spanX < -1 || spanX > 1 || spanY < -1 || spanY > 1 || !PlacedAlike())
            return kNoTinyKey;
        const std::size_t x = BeforeSecondPixel(m_flat->xs, m_at.x, mapping.worldOriginX, mapping.worldToDeviceX,
                                                corners[0].x, spanX);
        const std::size_t y = BeforeSecondPixel(m_flat->ys, m_at.y, mapping.worldOriginY, mapping.worldToDeviceY,
                                                corners[0].y, spanY);
        if (x >= 4096 || y >= 4096)
            return kNoTinyKey;
        return static_cast<std::uint32_t>(x | y << 12 | static_cast<std::size_t>(spanX + 1) << 24
                                          | static_cast<std::size_t>(spanY + 1) << 26);
    }

private:
    CDPoint Placed(const CDPoint& p) const { return CDPoint(p.x + m_at.x, p.y + m_at.y); }

    // Whether the walk's tests come out here as at the origin (see CFlatGlyph::placedAlike).
    bool PlacedAlike() const
    {
        const double reach = CFlatGlyph::kAlikeReach;
        return m_flat->placedAlike
            && std::fabs(m_at.x) + std::max(std::fabs(m_flat->minX), std::fabs(m_flat->maxX)) <= reach
            && std::fabs(m_at.y) + std::max(std::fabs(m_flat->minY), std::fabs(m_flat->maxY)) <= reach;
    }

    // A curve piece as the made outline's curve draws its chords on the device: the points
    // mapped, a repeat of the pixel before dropped, joined to the figure where the piece starts
    // at its end, the pen's place left at the last point.
    void DrawChords(CDrawParams* ctx, const CDPoint* chords, int count)
    {
        m_world.resize(static_cast<std::size_t>(count));
        m_device.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            m_world[static_cast<std::size_t>(i)] = Placed(chords[i]);
        CIV::WorldToDevicePoints(m_world.data(), m_device.data(), count, ctx->m_map);
        m_device.erase(std::unique(m_device.begin(), m_device.end(),
                                   [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
                       m_device.end());
        if (m_device.size() == 1)
            m_device.push_back(m_device.front());
        const int n = static_cast<int>(m_device.size());
        if (CDC* dc = ctx->m_pDC) {
            if (ctx->m_continuation && ctx->m_refPoint.Equals(m_world.front())) {
                dc->PolylineTo(m_device.data() + 1, n - 1);
            } else {
                dc->Polyline(m_device.data(), n);
                dc->MoveTo(m_device.back().x, m_device.back().y);
            }
        }
        ctx->m_refPoint = m_world.back();
        ctx->m_continuation = 1;
    }

    // A piece's first point, put out as a new polygon unless it goes on from the last point (the
    // first piece of a walk always starts one); the piece's points, or null when it is skipped
    // or finds no room.
    const CDPoint* StartPiece(const CFlatGlyph::Piece& piece, BOOL* first, CDPoint* lastPoint, int* pointCount,
                              int* polyCounts, int* polyCount, BOOL countOnly) const
    {
        int newPolygon = *first ? 1 : 0;
        *first = FALSE;
        if (piece.skipped)
            return nullptr;
        const CDPoint* p = m_flat->points.data() + piece.first;
        if (!AppendPointIfNew(Placed(p[0]), lastPoint, &newPolygon, pointCount, polyCounts, polyCount, countOnly))
            return nullptr;
        return p;
    }

    // The walk above putting out device points, each step as AppendPolylinePoint takes it
    // there: mapped, dropped when it repeats the last pixel of its polygon, refused when its
    // polygon is full. Every character of a paint walks here, so a step makes no point object
    // of its own and the pen's place is set once a piece, at the last step taken.
    void WalkToDevice(BOOL firstCall, CDPoint* lastPoint, POINT* points, int* pointCount, int* polyCounts,
                      int* polyCount, const CDeviceMapping& mapping)
    {
        BOOL first = firstCall;
        const double atX = m_at.x, atY = m_at.y;
        for (const CFlatGlyph::Piece& piece : m_flat->pieces) {
            const CDPoint* p = StartPiece(piece, &first, lastPoint, pointCount, polyCounts, polyCount, FALSE);
            if (!p)
                continue;
            const auto step = [&](const CDPoint& q) {
                const int poly = *polyCount - 1;
                if (poly < 0)
                    return false;
                const int at = *pointCount;
                POINT& d = points[at];
                const double x = q.x + atX, y = q.y + atY;
                if (!CIV::MapInRange(x, y, d, mapping))
                    CIV::MapClamped(x, y, d, mapping);
                if (polyCounts[poly] > 0 && at > 0 && d.x == points[at - 1].x && d.y == points[at - 1].y)
                    return true;
                if (*pointCount != kMaxOutlinePoints) {
                    if (polyCounts[poly] == kMaxOutlinePoints)
                        return false;
                    ++polyCounts[poly];
                    ++*pointCount;
                }
                return true;
            };
            int i = 1;
            int taken = 0;
            if (piece.steps > 1 && WithinOnePixel(piece, mapping)) {
                // Every step after the first lands on the pixel the first one put out (or on a
                // point that could not be added, as each of them would be): only the pen's
                // place moves on, to the piece's end.
                if (step(p[1])) {
                    *lastPoint = Placed(p[piece.steps]);
                    continue;
                }
                if (piece.stopsWhenFull)
                    continue;
                i = 2;
            }
            for (; i <= piece.steps; ++i) {
                if (step(p[i]))
                    taken = i;
                else if (piece.stopsWhenFull)
                    break;
            }
            if (taken > 0)
                *lastPoint = Placed(p[taken]);
        }
    }

public:
    // The same walk for a glyph within two pixels each way whose way of falling on them is told
    // by its key (see TinyKey), from the pixel of its first corner: a coordinate lies on the
    // second pixel of its axis when it comes at or after the key's count in order, so each point
    // and each piece's bounds find their pixel by their places in that order, without mapping.
    // A body never holds kMaxOutlinePoints points, so no step is refused for want of room but
    // where no polygon is open. FALSE where the glyph keeps no such places.
    bool WalkTiny(std::uint32_t key, const POINT& corner, CDPoint* lastPoint, POINT* points, int* pointCount,
                  int* polyCounts, int* polyCount)
    {
        const CFlatGlyph& flat = *m_flat;
        if (flat.xRanks.size() != flat.points.size() || flat.yRanks.size() != flat.points.size()
            || flat.points.size() >= static_cast<std::size_t>(kMaxOutlinePoints))
            return false;
        const unsigned kx = key & 0xFFFu, ky = key >> 12 & 0xFFFu;
        const LONG sx = static_cast<LONG>(key >> 24 & 3u) - 1, sy = static_cast<LONG>(key >> 26 & 3u) - 1;
        const std::uint16_t* xr = flat.xRanks.data();
        const std::uint16_t* yr = flat.yRanks.data();
        BOOL first = TRUE;
        for (const CFlatGlyph::Piece& piece : flat.pieces) {
            const CDPoint* p = StartPiece(piece, &first, lastPoint, pointCount, polyCounts, polyCount, FALSE);
            const int poly = *polyCount - 1;
            if (!p || poly < 0 || piece.steps <= 0)
                continue;
            const bool onOnePixel = (piece.maxRankX < kx || piece.minRankX >= kx)
                                 && (piece.maxRankY < ky || piece.minRankY >= ky);
            int& count = polyCounts[poly];
            int at = *pointCount;
            const std::size_t base = static_cast<std::size_t>(piece.first);
            const auto pixel = [&](int i) {
                const std::size_t k = base + static_cast<std::size_t>(i);
                return POINT{corner.x + (xr[k] >= kx ? sx : 0), corner.y + (yr[k] >= ky ? sy : 0)};
            };
            // The first step, dropped where it repeats the pixel before it.
            const POINT d = pixel(1);
            if (!(count > 0 && at > 0 && d.x == points[at - 1].x && d.y == points[at - 1].y)) {
                points[at++] = d;
                ++count;
            }
            // Each later step repeats the pixel of the step before it but where one of its
            // coordinates crosses into the other pixel of its axis: on one pixel, nowhere.
            // Those crossings are found by halving within each stretch where the places rise
            // only or fall only, and put out in the order of the steps.
            if (!onOnePixel && piece.steps > 1) {
                Crossings(xr + base, kx, piece.steps, flat.turns.data() + piece.firstTurnX, piece.turnCountX, m_crossX);
                Crossings(yr + base, ky, piece.steps, flat.turns.data() + piece.firstTurnY, piece.turnCountY, m_crossY);
                std::size_t ix = 0, iy = 0;
                while (ix < m_crossX.size() || iy < m_crossY.size()) {
                    int i;
                    if (iy == m_crossY.size() || (ix < m_crossX.size() && m_crossX[ix] <= m_crossY[iy])) {
                        i = m_crossX[ix++];
                        if (iy < m_crossY.size() && m_crossY[iy] == i)
                            ++iy;
                    } else {
                        i = m_crossY[iy++];
                    }
                    points[at++] = pixel(i);
                    ++count;
                }
            }
            *pointCount = at;
            *lastPoint = Placed(p[piece.steps]);
        }
        return true;
    }

private:
    // The steps after the first at which a piece's places on one axis (from its start) come to
    // the key's count or fall below it, in order: one at most in each stretch between turns.
    static void Crossings(const std::uint16_t* ranks, unsigned key, int steps, const std::uint32_t* turns,
                          std::uint32_t turnCount, std::vector<int>& out)
    {
        out.clear();
        const auto beyond = [&](int i) { return ranks[i] >= key; };
        int from = 1;
        for (std::uint32_t t = 0; t <= turnCount; ++t) {
            const int to = t < turnCount ? static_cast<int>(turns[t]) : steps;
            const bool end = beyond(to);
            if (beyond(from) != end) {
                int low = from + 1, high = to;
                while (low < high) {
                    const int middle = low + (high - low) / 2;
                    if (beyond(middle) == end)
                        high = middle;
                    else
                        low = middle + 1;
                }
                out.push_back(low);
            }
            from = to;
        }
    }

    // Whether every point within the piece's bounds, placed, maps onto one device point: the
    // mapping of each coordinate never decreases (or never increases) along it, so the corners
    // tell.
    bool WithinOnePixel(const CFlatGlyph::Piece& piece, const CDeviceMapping& mapping) const
    {
        POINT device[2];
        MapCorners(piece.minX, piece.minY, piece.maxX, piece.maxY, mapping, device);
        return device[0].x == device[1].x && device[0].y == device[1].y;
    }
    bool MapCorners(double minX, double minY, double maxX, double maxY, const CDeviceMapping& mapping,
                    POINT device[2]) const
    {
        bool inRange = true;
        const double x[2] = {minX + m_at.x, maxX + m_at.x}, y[2] = {minY + m_at.y, maxY + m_at.y};
        for (int i = 0; i < 2; ++i)
            if (!CIV::MapInRange(x[i], y[i], device[i], mapping)) {
                CIV::MapClamped(x[i], y[i], device[i], mapping);
                inRange = false;
            }
        return inRange;
    }
    // How many of the coordinates in order, placed, map onto the first one's pixel, as
    // CIV::MapInRange maps them; all of them when they span one pixel.
    static std::size_t BeforeSecondPixel(const std::vector<double>& values, double at, double origin, double scale,
                                         LONG first, LONG span)
    {
        if (span == 0)
            return values.size();
        const auto pixel = [&](double v) {
            const double d = (v + at - origin) * scale;
            return static_cast<LONG>(d + std::copysign(0.5, d));
        };
        // The first maps onto the first pixel and the last does not. The place where the
        // mapping crosses half way to the second pixel is a guess, which the mapping of the two
        // values either side of it then settles.
        const std::size_t last = values.size() - 1;
        const double edge = (first + 0.5 * static_cast<double>(span)) / scale + origin - at;
        // The first value not below the edge, halving without a branch to mispredict.
        const double* low = values.data();
        for (std::size_t count = values.size(); count > 1;) {
            const std::size_t half = count / 2;
            low = low[half] < edge ? low + half : low;
            count -= half;
        }
        std::size_t k = static_cast<std::size_t>(low - values.data()) + (*low < edge ? 1 : 0);
        k = std::clamp<std::size_t>(k, 1, last);
        while (k < last && pixel(values[k]) == first)
            ++k;
        while (k > 1 && pixel(values[k - 1]) != first)
            --k;
        return k;
    }

    const CFlatGlyph* m_flat = nullptr;
    CDPoint m_at;
    // What the stroke works in, kept from character to character.
    CLine m_line;
    // The crossings of a piece in the walk of a glyph within two pixels, kept likewise.
    std::vector<int> m_crossX, m_crossY;
    std::vector<CDPoint> m_world;
    std::vector<POINT> m_device;
};

bool IsOutlinePass(const CDrawParams* ctx)
{
    return ctx->m_drawMode == kDrawOutlineOnly || ctx->m_drawMode == kDrawOutlineOnlyAlt;
}

// Whether the hairline of a character filled in its own colour must be drawn by this pass of
// outlines: in X-Ray the copper's fills are left out, and the hairline is all that shows of it.
bool KeepsHairline(const CChar& c, const CDrawParams* ctx)
{
    const CDrawSettings* settings = ctx->Settings();
    const int layer = c.GetLayer();
    return IsOutlinePass(ctx) && settings && settings->copperSeeThrough && layer >= kLayerSolderSide
        && layer <= kLayerBothSides;
}

// What the screen's routes read of an outline not made yet, without its full form being put
// together for every character of every paint.
struct CPendingParts {
    const CGlyphOutline& glyph;
    CGlyphMap map;
    const CShapePen& pen;
    bool filled;
    int layer;

    explicit CPendingParts(const CPendingOutline& p)
        : glyph(*p.glyph), map(p.map), pen(p.pen), filled(p.filled), layer(p.layer)
    {
    }
    CPendingParts(const CGlyphOutline& g, const CChar& c, bool f)
        : glyph(g), map(c), pen(c.GetPen()), filled(f), layer(c.GetLayer())
    {
    }
};

// What a character drawn as device text looks like: its font and the colour of its fill, or
// else of its pen (the pen given, which a pass of fills leaves out).
BOOL MakeDeviceTextWith(const CChar& c, const CShapePen& penShown, CDrawParams* ctx, int deviceHeight,
                        CChar::CDeviceText* out);
int DrawDeviceText(const CChar& c, const CShapePen& penShown, CDrawParams* ctx, int deviceHeight);
// The pen of an outline not made yet drawn as a pass of outlines draws the made one without its
// fill; -1 where only the made outline gives that.
int StrokePending(const CPendingParts& pending, CDrawParams* ctx);

} // namespace

BOOL CChar::CanDrawAsText(CDrawParams* ctx, int* deviceHeight) const
{
    // Device output (machines, files) takes the outline; the device text is for the eye only.
    if (Style().m_ownFont || Style().m_shadow || ctx->m_outputMode == kOutputFileType)
        return FALSE;
    if ((ctx->m_outputMode == kOutputMetafile16 || ctx->m_outputMode == kOutputMetafile32
         || ctx->m_outputMode == kOutputPrinter) && !ctx->m_keepText)
        return FALSE;
    const CDrawSettings* settings = ctx->Settings();
    if (ctx->m_outputMode == kOutputScreen
        && ((m_pen.IsNone() && settings && settings->singleColour) || ctx->m_rubberBand))
        return FALSE;
    if (!m_brush.IsSolid() || !(m_pen.IsNone() || m_pen.IsPlain()) || Style().m_widthFactor <= kStyleMinMagnitude
        || Style().m_height <= kStyleMinMagnitude || Style().m_flipped || Style().m_slant != 0.0 || m_onPath)
        return FALSE;
    if (m_pen.IsPlain() && !m_pen.IsNone() && (m_brush.GetFillColour() != m_pen.m_colour || m_pen.m_width != 0.0))
        return FALSE;
    const double h = std::fabs(Style().m_cellHeight * ctx->m_map.worldToDeviceY);
    if (h >= kMaxDeviceTextHeight || h < kMinDeviceTextHeight)
        return FALSE;
    if (deviceHeight)
        *deviceHeight = static_cast<int>(std::lround(h));
    return TRUE;
}

int CChar::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(DisplayExtent()) || !IsDrawnIn(ctx))
        return 0;
    if (const int silhouette = DrawSilhouetteHint(ctx))
        return silhouette;
    ctx->EnsureGraphics();
    int height = 0;
    if (!CanDrawAsText(ctx, &height)) {
        if (!m_outline && HasPendingOutline()) {
            const int drawn = DrawPendingOutline(ctx);
            if (drawn >= 0)
                return drawn;
        }
        CShape* outline = Outline();
        if (!outline) {
            // A character whose outline could not be made is still shown, as device text, on
            // the screen and the printer; machines and files get nothing they could not cut.
            const double h = std::fabs(Style().m_cellHeight * ctx->m_map.worldToDeviceY);
            if (Style().m_ownFont || ctx->m_outputMode == kOutputFileType || h >= kMaxDeviceTextHeight
                || h < kMinDeviceTextHeight)
                return 0;
            return DrawAsText(ctx, static_cast<int>(std::lround(h)));
        }
        // A plain character whose hairline has its fill's colour is filled only: the outline
        // would only thicken it by a pixel.
        const bool fillOnly = ctx->m_outputMode == kOutputScreen && !KeepsHairline(*this, ctx) && !Style().m_ownFont
                           && m_brush.IsSolid()
                           && m_pen.IsPlain() && !m_pen.IsNone() && m_pen.m_width == 0.0
                           && m_brush.GetFillColour() == m_pen.m_colour;
        if (fillOnly) {
            const CShapePen kept = outline->GetPen();
            CShapePen none;
            none.SetInvisible();
            outline->SetPen(none);
            const int colourMode = ctx->m_colourMode;
            ctx->m_colourMode = 0;
            const int result = outline->Draw(ctx);
            ctx->m_colourMode = colourMode;
            outline->SetPen(kept);
            return result;
        }
        return outline->Draw(ctx);
    }
    // The passes draw the character as a copy of it without its pen, then without its fill,
    // would draw. Without its pen it is device text all the same, except on a screen in one
    // colour; without its fill it is its outline's pen, which the glyph's flattened form draws
    // as well where the made outline is not at hand.
    if (ctx->m_drawMode == kDrawFillOnly && HasPen()) {
        if (!HasFill())
            return 0;
        static const CShapePen none = [] {
            CShapePen pen;
            pen.SetInvisible();
            return pen;
        }();
        const CDrawSettings* settings = ctx->Settings();
        if (ctx->m_outputMode != kOutputScreen || !settings || !settings->singleColour)
            return DrawDeviceText(*this, none, ctx, height);
        std::unique_ptr<CChar> copy(static_cast<CChar*>(Duplicate()));
        if (!copy)
            return 0;
        copy->SetPenRecalc(none);
        return copy->Draw(ctx);
    }
    if (IsOutlinePass(ctx) && HasFill()) {
        if (!HasPen())
            return 0;
        if (!m_outline && HasPendingOutline()) {
            const int drawn = StrokePending(PendingGlyph() ? CPendingParts(*PendingGlyph(), *this, m_pendingFilled)
                                                           : CPendingParts(*PendingFull()),
                                            ctx);
            if (drawn >= 0)
                return drawn;
        }
        std::unique_ptr<CChar> copy(static_cast<CChar*>(Duplicate()));
        if (!copy)
            return 0;
        copy->SetBrushRecalc(CShapeBrush());
        return copy->Draw(ctx);
    }
    return DrawAsText(ctx, height);
}

namespace {

// The glyph's flattened form for a screen paint in plain colours whose outline would be filled
// without a pen line around it, with the colour mode it is drawn in and whether the character's
// own pen is left out; null where only the made outline gives what is drawn. Such an outline
// has no pen, so a pass of fills draws it as a whole paint does, and a pass of outlines draws
// nothing of it (the screen's default display makes both passes).
const CFlatGlyph* FlatForScreen(const CChar& c, const CPendingParts& pending, const CShapeBrush& fill,
                                CDrawParams* ctx, int* colourMode, bool* fillOnly)
{
    const int mode = ctx->m_drawMode;
    if (ctx->m_outputMode != kOutputScreen || ctx->m_rubberBand || ctx->m_rop2 || ctx->m_separateOutline
        || ctx->m_silhouette || ctx->m_path || ctx->m_gdiPlus
        || (mode != kDrawNormal && mode != kDrawFillOnly && !IsOutlinePass(ctx)) || !pending.filled
        || !fill.IsSolid())
        return nullptr;
    // A hairline of the fill's colour would only thicken the fill by a pixel: it is left out.
    const CShapePen& own = c.GetPen();
    *fillOnly = !KeepsHairline(c, ctx) && !c.Style().m_ownFont && own.IsPlain() && !own.IsNone() && own.m_width == 0.0
             && fill.GetFillColour() == own.m_colour;
    *colourMode = *fillOnly ? 0 : ctx->m_colourMode;
    if (!*fillOnly && !pending.pen.IsNone())
        return nullptr;
    if (*colourMode != kColourOwn && *colourMode != kColourOwnAlt)
        return nullptr;
    return pending.glyph.Flattened(pending.map, ctx->m_tolerances);
}

// Whether a body this large is filled as a figure, which the made outline does.
bool FilledAsFigure(const CDRect& storedExtent, CDrawParams* ctx)
{
    if (!ctx->m_pathFill && !ctx->m_gdiPlus)
        return false;
    // A body narrower or lower than the smallest figure is told without mapping its corners:
    // each moves by half a pixel at most in its rounding, so its device size stays within one
    // pixel of its size (the margin covers the arithmetic).
    const int smallest = ctx->m_limits[kLimitMinSize];
    if (!ctx->m_gdiPlus && smallest != kLimitNotInForce) {
        constexpr double kMargin = 1e-3;
        const double width = std::fabs((storedExtent.right - storedExtent.left) * ctx->m_map.worldToDeviceX);
        const double height = std::fabs((storedExtent.top - storedExtent.bottom) * ctx->m_map.worldToDeviceY);
        if (width < smallest - kMargin || height < smallest - kMargin)
            return false;
    }
    RECT device;
    CIV::WorldToDeviceRect(storedExtent, device, ctx->m_map);
    return IsBigEnoughIn(device, ctx);
}

// The character's outline placed from its flattened form for the screen (see FlatForScreen);
// null where only the made outline gives what is drawn.
CPlacedGlyph* PlaceForScreen(const CChar& c, const CPendingParts& pending, const CShapeBrush& fill,
                             CDrawParams* ctx, int* colourMode)
{
    bool fillOnly = false;
    const CFlatGlyph* flat = FlatForScreen(c, pending, fill, ctx, colourMode, &fillOnly);
    if (!flat)
        return nullptr;
    static thread_local CPlacedGlyph placed;
    CShapePen pen = pending.pen;
    placed.Place(*flat, pending.map.Position(), pen, fill, pending.layer);
    if (FilledAsFigure(placed.StoredExtent(), ctx))
        return nullptr;
    if (fillOnly) {
        pen.SetInvisible();
        placed.SetPen(pen);
    }
    return &placed;
}

// The colour mode a placed outline is drawn in, for as long as it is drawn.
class CColourModeScope {
public:
    CColourModeScope(CDrawParams* ctx, int mode) : m_ctx(ctx), m_kept(ctx->m_colourMode) { ctx->m_colourMode = mode; }
    ~CColourModeScope() { m_ctx->m_colourMode = m_kept; }
    CColourModeScope(const CColourModeScope&) = delete;
    CColourModeScope& operator=(const CColourModeScope&) = delete;

private:
    CDrawParams* m_ctx;
    int m_kept;
};

// What the stroke of a glyph within two pixels sets: drawn once for each way of falling on the
// pixels, with the same calls and pen, on a small surface of the screen's kind moved under it.
std::uint16_t LearnTinyStroke(CPlacedGlyph& stroke, const CDrawParams& ctx, const LOGPEN& pen, const POINT& corner)
{
    static thread_local CPixelProbe probe;
    CDC* dc = probe.Clear();
    if (!dc)
        return CFlatGlyph::kStrokeNotKnown;
    LOGPEN ink = pen;
    ink.lopnColor = RGB(0, 0, 0);
    CPen drawn;
    drawn.CreatePenIndirect(&ink);
    CPen* old = dc->SelectObject(&drawn);
    dc->SetViewportOrg(CPixelProbe::kCentre - corner.x, CPixelProbe::kCentre - corner.y);
    CDrawParams learn(ctx);
    learn.m_pDC = dc;
    learn.m_keptSelection = nullptr;
    learn.m_continuation = 0;
    stroke.DrawOutline(&learn, nullptr);
    dc->SelectObject(old);
    return probe.Mask();
}

// The stroke of a glyph within two pixels each way set as the pixels it sets, after the stages
// its drawing goes through up to the pen's choice, leaving the figure where the stroke would;
// -1 where those pixels are not known, with nothing drawn.
int DrawTinyStroke(CPlacedGlyph& stroke, CDrawParams* ctx)
{
    POINT corners[2];
    if (!stroke.Corners(ctx->m_map, corners) || stroke.ContinuesFrom(ctx))
        return -1;
    std::uint32_t key = stroke.TinyKey(corners, ctx->m_map);
    if (key == CPlacedGlyph::kNoTinyKey)
        return -1;
    if (!ctx->MeetsUpdateRect(stroke.DisplayExtent()) || !stroke.IsDrawnIn(ctx))
        return 0;
    LOGPEN pen;
    const int colourMode = ctx->m_colourMode;
    MakeLogPen(stroke.GetPen(), std::fabs(ctx->m_map.worldToDeviceX), colourMode,
               colourMode == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce, &pen);
    if (pen.lopnStyle != PS_SOLID || pen.lopnWidth.x > 1)
        return -1;
    key |= static_cast<std::uint32_t>(pen.lopnWidth.x) << 28;
    auto& kept = stroke.Flat().strokePixels;
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= 4096)
            kept.clear();
        found = kept.emplace(key, LearnTinyStroke(stroke, *ctx, pen, corners[0])).first;
    }
    const std::uint16_t mask = found->second;
    if (mask == CFlatGlyph::kStrokeNotKnown)
        return -1;
    // Each row's runs of pixels as one rectangle.
    RECT rects[6];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3;) {
            if (!(mask & (1u << (row * 3 + col)))) {
                ++col;
                continue;
            }
            int end = col;
            while (end < 3 && (mask & (1u << (row * 3 + end))))
                ++end;
            const LONG x = corners[0].x + col - 1, y = corners[0].y + row - 1;
            rects[count++] = RECT{x, y, x + (end - col), y + 1};
            col = end;
        }
    }
    CDC* dc = ctx->m_pDC;
    if (!dc->FillPixelRects(rects, count, pen.lopnColor))
        return -1;
    ctx->m_thinPen = TRUE;
    const CDPoint end = stroke.StrokeEnd();
    dc->MoveTo(CIV::WorldToDevicePoint(end.x, end.y, ctx->m_map));
    ctx->m_refPoint = end;
    ctx->m_continuation = 1;
    return 1;
}

int StrokePending(const CPendingParts& pending, CDrawParams* ctx)
{
    if (!CPlacedGlyph::StrokesAsMade(pending.pen, ctx))
        return -1;
    const CFlatGlyph* flat = pending.glyph.Flattened(pending.map, ctx->m_tolerances);
    if (!flat)
        return -1;
    // Placed with no fill, as the copy of the character without its fill makes its outline.
    static thread_local CPlacedGlyph stroke;
    stroke.Place(*flat, pending.map.Position(), pending.pen, CShapeBrush(), pending.layer);
    if (!stroke.StrokesAsMade())
        return -1;
    // The outline drawing of a figure the device fills as a path (the screen's default) is the
    // stroke alone.
    if (ctx->m_pathFill) {
        const int drawn = DrawTinyStroke(stroke, ctx);
        if (drawn >= 0)
            return drawn;
    }
    return stroke.Draw(ctx);
}

} // namespace

int CChar::DrawPendingOutline(CDrawParams* ctx)
{
    int colourMode = 0;
    CPlacedGlyph* placed = PlaceForScreen(*this, CPendingParts(PendingOutline()), m_brush, ctx, &colourMode);
    if (!placed)
        return -1;
    const CColourModeScope mode(ctx, colourMode);
    if (IsOutlinePass(ctx))
        return ctx->MeetsUpdateRect(placed->DisplayExtent()) && placed->IsDrawnIn(ctx) ? 1 : 0;
    return placed->Draw(ctx);
}

namespace {

// The points of a glyph within two pixels each way as its walk put them out before, from the
// pixel of its first corner.
int TakeTinyBody(CFlatGlyph::TinyBody& body, const POINT& corner, CChar::CDeviceBody* out, bool pixelsEnough)
{
    if (body.pointCount == 0)
        return 0;
    if (pixelsEnough && body.pixels != CChar::CDeviceBody::kPixelsNotTold && body.pixels != CPixelProbe::kUnknown) {
        if (out->points.empty())
            out->points.resize(1);
        out->points[0] = POINT{corner.x + body.points[0], corner.y + body.points[1]};
        out->pointCount = 1;
        out->polyCount = 1;
        out->tiny = true;
        out->pixels = &body.pixels;
        out->pixelsOnly = true;
        return 1;
    }
    const std::size_t n = body.pointCount;
    if (out->points.size() < n)
        out->points.resize(n);
    if (out->counts.size() < body.polyCount)
        out->counts.resize(body.polyCount);
    for (std::size_t i = 0; i < n; ++i)
        out->points[i] = POINT{corner.x + body.points[2 * i], corner.y + body.points[2 * i + 1]};
    std::copy(body.counts, body.counts + body.polyCount, out->counts.begin());
    out->pointCount = static_cast<int>(n);
    out->polyCount = body.polyCount;
    out->tiny = true;
    out->pixels = &body.pixels;
    return 1;
}

// The walk's body kept for its way of falling on the pixels, where it is small enough.
void KeepTinyBody(CFlatGlyph::TinyBodies& kept, std::uint32_t key, int made, const POINT& corner,
                  CChar::CDeviceBody* out)
{
    using Body = CFlatGlyph::TinyBody;
    if (made > 0 && (!out->tiny || out->pointCount > Body::kMostPoints || out->polyCount > Body::kMostPolygons))
        return;
    Body* body = kept.Add(key);
    body->pixels = CChar::CDeviceBody::kPixelsNotTold;
    body->pointCount = 0;
    if (made <= 0)
        return;
    body->pointCount = static_cast<std::uint8_t>(out->pointCount);
    body->polyCount = static_cast<std::uint8_t>(out->polyCount);
    for (int i = 0; i < out->pointCount; ++i) {
        body->points[2 * i] = static_cast<std::int8_t>(out->points[i].x - corner.x);
        body->points[2 * i + 1] = static_cast<std::int8_t>(out->points[i].y - corner.y);
    }
    for (int i = 0; i < out->polyCount; ++i)
        body->counts[i] = static_cast<std::uint8_t>(out->counts[i]);
    out->pixels = &body->pixels;
}

// Whether two pens draw alike in every respect.
bool SamePen(const CShapePen& a, const CShapePen& b)
{
    return a.m_style == b.m_style && a.m_width == b.m_width && a.m_colour == b.m_colour && a.m_pitch == b.m_pitch
        && a.m_phase == b.m_phase && a.m_reversed == b.m_reversed;
}

// The placed outline walked into the device body; with a tiny key, by the walk that key tells
// from the corner's pixel.
int WalkBody(CPlacedGlyph& placedGlyph, CDrawParams* ctx, CChar::CDeviceBody* out,
             std::uint32_t tinyKey = CPlacedGlyph::kNoTinyKey, const POINT& corner = POINT{})
{
    CPlacedGlyph* placed = &placedGlyph;
    out->pixels = nullptr;
    CDPoint work1, work2;
    int expected = 0, polyCount = 0;
    int countOnly[2] = {0, 0};
    placed->StepAlongOutline(TRUE, &work1, &work2, nullptr, &expected, countOnly, &polyCount, ctx, TRUE, nullptr);
    if (expected <= 0)
        return 0;
    // The arrays are kept from character to character and only grow: the walk sets each count
    // as it opens that polygon.
    const auto grow = [](auto& v, std::size_t n) {
        if (v.size() < n)
            v.resize(n);
    };
    grow(out->points, static_cast<std::size_t>(expected) + 1);
    grow(out->counts, static_cast<std::size_t>(std::max(polyCount, expected)) + 1);
    out->pointCount = 0;
    out->polyCount = 0;
    if (tinyKey == CPlacedGlyph::kNoTinyKey
        || !placed->WalkTiny(tinyKey, corner, &work1, out->points.data(), &out->pointCount, out->counts.data(),
                             &out->polyCount))
        placed->StepAlongOutline(TRUE, &work1, &work2, out->points.data(), &out->pointCount, out->counts.data(),
                                 &out->polyCount, ctx, FALSE, nullptr);
    if (out->pointCount <= 0 || out->pointCount > expected)
        return 0;
    if (out->polyCount <= 0) {
        out->polyCount = 1;
        out->counts[0] = out->pointCount;
    }
    const POINT* p = out->points.data();
    out->tiny = true;
    for (int i = 1; i < out->pointCount && out->tiny; ++i)
        out->tiny = std::abs(p[i].x - p[0].x) <= 1 && std::abs(p[i].y - p[0].y) <= 1;
    return 1;
}

// Whether a body within a pixel may be given by its pixels alone: it is filled without a pen,
// and the device takes the pixels of such bodies (asked once while the shared values stand).
bool PixelsEnough(CDrawParams* ctx, const CChar::CDeviceBody& out, CChar::CDeviceBodyShared* shared)
{
    if (!shared || out.pen.lopnStyle != PS_NULL || out.brush.lbStyle != BS_SOLID)
        return false;
    if (shared->pixelRects < 0) {
        // An empty rectangle sets nothing: the answer is whether the device could.
        const RECT none{0, 0, 0, 0};
        shared->pixelRects = ctx->m_pDC->FillPixelRects(&none, 1, 0) ? 1 : 0;
    }
    return shared->pixelRects > 0;
}

// The body of a glyph placed to be filled without a pen, in a closed outline: nothing where all
// its points fall on one pixel.
int PlacedBody(CPlacedGlyph& placed, CDrawParams* ctx, CChar::CDeviceBody* out, CChar::CDeviceBodyShared* shared)
{
    // A character whose points all fall on one pixel would be a polygon and a line of that one
    // point, and the device draws neither (as a figure of less than two points it never does).
    POINT corners[2];
    const bool inRange = placed.Corners(ctx->m_map, corners);
    if (placed.OnePoint(corners))
        return 0;
    // A glyph within two pixels each way puts out what it put out before where it fell on the
    // pixels the same way: that is taken from the glyph instead of walking it again.
    const std::uint32_t key = inRange ? placed.TinyKey(corners, ctx->m_map) : CPlacedGlyph::kNoTinyKey;
    if (key == CPlacedGlyph::kNoTinyKey)
        return WalkBody(placed, ctx, out);
    CFlatGlyph::TinyBodies& kept = placed.Flat().tinyBodies;
    if (CFlatGlyph::TinyBody* body = kept.Find(key))
        return TakeTinyBody(*body, corners[0], out, PixelsEnough(ctx, *out, shared));
    const int made = WalkBody(placed, ctx, out, key, corners[0]);
    KeepTinyBody(kept, key, made, corners[0], out);
    return made;
}

// The body of a character that shares with the one that told the shared values everything the
// tests below ask of it but its place, on the same context: those tests came out as they tell,
// its layer is shown and it is not device text. What follows from the place is asked as there;
// that its display extent meets the update rect, the run's caller has asked already.
int SharedBody(const CChar& c, const CGlyphOutline& glyph, CDrawParams* ctx, CChar::CDeviceBody* out,
               CChar::CDeviceBodyShared& shared, CPlacedGlyph& placed)
{
    ctx->EnsureGraphics();
    const CFlatGlyph* flat = glyph.Flattened(*shared.key, shared.keyId, ctx->m_tolerances);
    if (!flat)
        return -1;
    const CDPoint at = c.m_position;
    const CDRect stored(flat->extent.left + at.x, flat->extent.top + at.y, flat->extent.right + at.x,
                        flat->extent.bottom + at.y);
    if (shared.outlinePass)
        return FilledAsFigure(stored, ctx) ? -1 : 0;
    if (FilledAsFigure(stored, ctx))
        return -1;
    CDRect display = stored;
    if (shared.growth != 0.0)
        display.Inflate(shared.growth, shared.growth);
    if (!ctx->MeetsUpdateRect(display))
        return 0;
    out->pen = shared.logPen;
    out->brush = shared.logBrush;
    if (!flat->closed)
        return 0;
    placed.PlaceBare(*flat, at);
    return PlacedBody(placed, ctx, out, &shared);
}

} // namespace

int CChar::MakeDeviceBody(CDrawParams* ctx, CDeviceBody* out, CDeviceBodyShared* shared)
{
    out->pixelsOnly = false;
    if (m_outline || !HasPendingOutline() || !ctx->m_pDC)
        return -1;
    // Placed as PlaceForScreen places it, its fill taken from the character, whose it is.
    static thread_local CPlacedGlyph placedBody;
    CPlacedGlyph* placed = &placedBody;
    const CGlyphOutline* glyph = PendingGlyph();
    const CCharStyleData& style = Style();
    if (shared && shared->key && glyph && shared->style == &style && shared->fill == m_brush.GetFill()
        && SamePen(shared->pen, m_pen) && shared->layer == m_layer && shared->filled == m_pendingFilled
        && shared->onPath == m_onPath && shared->fitMode == m_fitMode && shared->placement == m_placement
        && shared->fitFactor == FitFactor() && shared->placementAngle == PlacementAngle()
        && (!style.m_flipped || shared->advance == m_advance.cx))
        return SharedBody(*this, *glyph, ctx, out, *shared, *placed);
    if (!ctx->MeetsUpdateRect(DisplayExtent()) || !IsDrawnIn(ctx))
        return 0;
    ctx->EnsureGraphics();
    if (CanDrawAsText(ctx, nullptr))
        return -1;
    int colourMode = 0;
    bool fillOnly = false;
    const CPendingParts pending = glyph ? CPendingParts(*glyph, *this, m_pendingFilled)
                                        : CPendingParts(*PendingFull());
    const CFlatGlyph* flat = FlatForScreen(*this, pending, m_brush, ctx, &colourMode, &fillOnly);
    if (!flat)
        return -1;
    // What the characters after this one that share all it was asked by can take from it.
    const auto tell = [&](bool outlinePass) {
        if (!shared || !glyph)
            return;
        shared->style = &style;
        shared->fill = m_brush.GetFill();
        shared->pen = m_pen;
        shared->layer = m_layer;
        shared->filled = m_pendingFilled;
        shared->onPath = m_onPath;
        shared->fitMode = m_fitMode;
        shared->placement = m_placement;
        shared->fitFactor = FitFactor();
        shared->placementAngle = PlacementAngle();
        shared->advance = m_advance.cx;
        shared->key.emplace(pending.map, ctx->m_tolerances);
        shared->keyId = shared->key->Id();
        shared->outlinePass = outlinePass;
        shared->growth = pending.pen.IsNone() ? 0.0 : pending.pen.m_width * 0.5;
        shared->logPen = out->pen;
        shared->logBrush = out->brush;
    };
    if (IsOutlinePass(ctx)) {
        tell(true);
        // The body has no pen, so a pass of outlines draws nothing of it: it need not be placed.
        const CDPoint at = pending.map.Position();
        const CDRect stored(flat->extent.left + at.x, flat->extent.top + at.y, flat->extent.right + at.x,
                            flat->extent.bottom + at.y);
        return FilledAsFigure(stored, ctx) ? -1 : 0;
    }
    placed->PlaceUnfilled(*flat, pending.map.Position(), pending.pen, pending.layer);
    if (FilledAsFigure(placed->StoredExtent(), ctx))
        return -1;
    if (fillOnly) {
        CShapePen none = pending.pen;
        none.SetInvisible();
        placed->SetPen(none);
    }
    const CColourModeScope mode(ctx, colourMode);
    // The stages the placed outline's own drawing goes through, up to the device calls: its
    // view and layer (the character's, already asked, unless the outline has its own), its pen
    // and fill, the polygon of its walk.
    if (!ctx->MeetsUpdateRect(placed->DisplayExtent()) || (pending.layer != m_layer && !placed->IsDrawnIn(ctx)))
        return 0;
    MakeLogPen(placed->GetPen(), std::fabs(ctx->m_map.worldToDeviceX), colourMode,
               colourMode == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce, &out->pen);
    GetLogBrush(&out->brush, ctx);
    if (placed->HasPen() || out->brush.lbStyle == BS_NULL)
        return placed->HasPen() ? -1 : 0;
    tell(false);
    if (!placed->IsClosed())
        return 0;
    return PlacedBody(*placed, ctx, out, shared);
}


BOOL CChar::MakeDeviceText(CDrawParams* ctx, int deviceHeight, CDeviceText* out) const
{
    return MakeDeviceTextWith(*this, m_pen, ctx, deviceHeight, out);
}

namespace {

// Which way the context's device units run on the pixels, +1 or -1 on each axis: pixels run right
// and down, a printer's metric mapping runs up.
CDPoint PixelAxisSigns(const CDrawParams* ctx)
{
    if (!ctx || !ctx->m_pDC)
        return CDPoint(1.0, 1.0);
    const CSize window = ctx->m_pDC->GetWindowExt(), viewport = ctx->m_pDC->GetViewportExt();
    return CDPoint((window.cx < 0) != (viewport.cx < 0) ? -1.0 : 1.0, (window.cy < 0) != (viewport.cy < 0) ? -1.0 : 1.0);
}

BOOL MakeDeviceTextWith(const CChar& c, const CShapePen& penShown, CDrawParams* ctx, int deviceHeight,
                        CChar::CDeviceText* out)
{
    LOGBRUSH brush;
    c.GetLogBrush(&brush, ctx);
    if (brush.lbStyle == BS_SOLID) {
        out->colour = brush.lbColor;
    } else {
        LOGPEN pen;
        MakeLogPen(penShown, std::fabs(ctx->m_map.worldToDeviceX), ColourModeOf(ctx), ColourInForceOf(ctx), &pen);
        if (penShown.IsNone() || pen.lopnStyle != PS_SOLID)
            return FALSE;
        out->colour = pen.lopnColor;
    }
    const CCharStyleData& style = c.Style();

    const int deviceMin = ctx->m_map.deviceMin;
    const int deviceMax = ctx->m_map.deviceMax;
    LOGFONT& lf = out->font;
    lf = LOGFONT{};
    lf.lfWeight = style.m_logFont.lfWeight;
    lf.lfItalic = style.m_logFont.lfItalic;
    lf.lfUnderline = style.m_logFont.lfUnderline;
    lf.lfStrikeOut = style.m_logFont.lfStrikeOut;
    lf.lfCharSet = style.m_logFont.lfCharSet;
    lf.lfPitchAndFamily = style.m_logFont.lfPitchAndFamily;
    const CString face = style.m_logFont.GetFaceName();
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    int height = 0;
    CIV::RoundClamp(deviceHeight, height, deviceMin, deviceMax);
    lf.lfHeight = height;
    int escapement = 0;
    // The escapement turns the letters as they are seen: the text's own angle wherever the
    // world's up is up on the device (a screen, or a printer's y-up mapping), mirrored where not.
    const double tenths = PixelAxisSigns(ctx).y * ctx->m_map.worldToDeviceY < 0.0 ? style.m_angle * 10.0
                                                                                 : -style.m_angle * 10.0;
    CIV::RoundClamp(tenths, escapement, deviceMin, deviceMax);
    lf.lfEscapement = lf.lfOrientation = escapement;
    out->narrowing = style.m_xScale != style.m_yScale && style.m_yScale != 0.0
        ? std::fabs(style.m_xScale / style.m_yScale)
        : 0.0;
    return TRUE;
}

int DrawDeviceText(const CChar& c, const CShapePen& penShown, CDrawParams* ctx, int deviceHeight)
{
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return 0;
    CChar::CDeviceText device;
    if (!MakeDeviceTextWith(c, penShown, ctx, deviceHeight, &device))
        return 0;
    const CDeviceTextFont font(dc, device);
    const POINT at = c.DeviceTextOrigin(ctx, font.Metrics(), device.font.lfEscapement);
    const int rop = ctx->m_rubberBand ? dc->SetROP2(R2_NOTXORPEN) : 0;
    const COLORREF oldColour = dc->SetTextColor(device.colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const std::string text = c.DeviceTextBytes();
    dc->TextOut(at.x, at.y, text.c_str(), static_cast<int>(text.size()));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (ctx->m_rubberBand)
        dc->SetROP2(rop);
    return 1;
}

} // namespace

bool CChar::CDeviceText::SameFont(const CDeviceText& other) const
{
    const LOGFONT& a = font;
    const LOGFONT& b = other.font;
    return a.lfHeight == b.lfHeight && a.lfEscapement == b.lfEscapement && a.lfWeight == b.lfWeight
        && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut
        && a.lfCharSet == b.lfCharSet && a.lfPitchAndFamily == b.lfPitchAndFamily && narrowing == other.narrowing
        && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

POINT CChar::DeviceTextOrigin(CDrawParams* ctx, const TEXTMETRIC& tm, int escapement) const
{
    CDPoint reference = m_position;
    if (Style().m_angle != 0.0) {
        const double a = Style().m_angle * kPi / 180.0;
        reference.x += Style().m_scriptOffset.x * std::cos(a) - Style().m_scriptOffset.y * std::sin(a);
        reference.y += Style().m_scriptOffset.x * std::sin(a) + Style().m_scriptOffset.y * std::cos(a);
    } else {
        reference.x += Style().m_scriptOffset.x;
        reference.y += Style().m_scriptOffset.y;
    }
    POINT at;
    CIV::WorldToDevicePoints(&reference, &at, 1, ctx->m_map);
    // Device text hangs from the top of its cell; the reference point is on the base line. The
    // top lies up the letters as they are seen, turned by the escapement on the device's pixels,
    // and the context's mapping takes that back to its own units.
    const double k = std::abs(tm.tmHeight) - std::abs(tm.tmDescent) - 1;
    const CDPoint pixel = PixelAxisSigns(ctx);
    const double e = escapement * kPi / 1800.0;
    at.x += static_cast<LONG>(std::lround(-k * std::sin(e) * pixel.x));
    at.y += static_cast<LONG>(std::lround(-k * std::cos(e) * pixel.y));
    return at;
}

std::string CChar::DeviceTextBytes() const
{
    // The painting layer takes UTF-8; the character is one byte of the 8-bit code page.
    const char byte = static_cast<char>(m_code & 0xFF);
    return Cp1252ToUtf8(std::string_view(&byte, 1));
}

int CChar::DrawAsText(CDrawParams* ctx, int deviceHeight) { return DrawDeviceText(*this, m_pen, ctx, deviceHeight); }

void CChar::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (CShape* outline = Outline())
        outline->DrawFill(ctx, lineType);
}

double CChar::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    CShape* outline = Outline();
    return outline ? outline->DistanceTo(point, ctx, toPenEdge) : std::numeric_limits<double>::max();
}

int CChar::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    CShape* outline = Outline();
    return outline ? outline->TouchesBox(box, filter) : 0;
}
