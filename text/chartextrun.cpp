// Runs of characters drawn as one device text call, and runs of character bodies of one colour.
#include "text/chartextrun.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/keptselection.h"
#include "shapes/core/shapedraw.h"
#include "text/pixelprobe.h"

CCharTextRun::CCharTextRun(CDrawParams* ctx) : m_ctx(ctx)
{
    // The screen's plain route only: outputs that record or cut text, rubber bands, silhouettes
    // and a pass of outlines (which draws a character's pen around it) draw each character as
    // before. A pass of fills draws device text as a whole paint does, without the pen.
    m_enabled = ctx && ctx->m_pDC && ctx->m_outputMode == kOutputScreen && !ctx->m_rubberBand && !ctx->m_silhouette
             && ctx->m_drawMode != kDrawOutlineOnly && ctx->m_drawMode != kDrawOutlineOnlyAlt;
}

CCharTextRun::~CCharTextRun() { Close(); }

BOOL CCharTextRun::Add(CChar& c)
{
    if (!m_enabled)
        return FALSE;
    if (!m_ctx->MeetsUpdateRect(c.DisplayExtent()) || !c.IsDrawnIn(m_ctx))
        return TRUE;
    int height = 0;
    if (c.Style().m_angle != 0.0 || !c.CanDrawAsText(m_ctx, &height)) {
        Close();
        return FALSE;
    }
    m_ctx->EnsureGraphics();
    if (m_ctx->m_drawMode == kDrawFillOnly && c.HasPen()) {
        // Its pen left out, the character is device text in its fill's colour alone, and none
        // at all on a screen in one colour, where it draws itself.
        const CDrawSettings* settings = m_ctx->Settings();
        if (settings && settings->singleColour) {
            Close();
            return FALSE;
        }
        LOGBRUSH brush;
        c.GetLogBrush(&brush, m_ctx);
        if (brush.lbStyle != BS_SOLID)
            return TRUE;
    }
    CChar::CDeviceText text;
    if (!c.MakeDeviceText(m_ctx, height, &text))
        return TRUE;
    if (m_font && (!text.SameFont(m_text) || text.colour != m_text.colour))
        Close();
    if (!m_font) {
        m_text = text;
        m_font.emplace(m_ctx->m_pDC, m_text);
    }
    const POINT at = c.DeviceTextOrigin(m_ctx, m_font->Metrics(), m_text.font.lfEscapement);
    if (!m_advances.empty() && at.y != m_origin.y)
        Flush();
    if (m_advances.empty())
        m_origin = at;
    else
        m_advances.back() = static_cast<int>(at.x - m_lastX);
    m_lastX = at.x;
    m_bytes += c.DeviceTextBytes();
    m_advances.push_back(0);
    return TRUE;
}

void CCharTextRun::Flush()
{
    if (m_advances.empty())
        return;
    CDC* dc = m_ctx->m_pDC;
    const COLORREF oldColour = dc->SetTextColor(m_text.colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A single character goes exactly as it would on its own.
    const int* advances = m_advances.size() > 1 ? m_advances.data() : nullptr;
    dc->ExtTextOut(m_origin.x, m_origin.y, 0, nullptr, m_bytes.c_str(), static_cast<int>(m_bytes.size()), advances);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    m_bytes.clear();
    m_advances.clear();
}

void CCharTextRun::CloseOpen()
{
    Flush();
    m_font.reset();
}

namespace {

// What a body within a pixel sets: the pixels of its polygon filled by the alternate rule and
// of its line, around its first point. Drawn once for each shape of points (a few hundred cover
// every character at that size), on a small surface of the same device kind as the screen's,
// with the same calls; an outline of a pixel's points can only set pixels next to that point.
class CTinyBodyPixels {
public:
    static constexpr std::uint16_t kUnknown = CPixelProbe::kUnknown;

    // The pixels as bits, row by row from the one above the first point (bit 0 its left
    // neighbour); kUnknown where they could not be told.
    std::uint16_t Of(const POINT* points, int pointCount, const int* counts, int polyCount)
    {
        if (pointCount <= kPackedPoints && polyCount <= kPackedPolygons
            && std::all_of(counts, counts + polyCount, [](int n) { return n >= 0 && n <= 31; }))
            return OfPacked(points, pointCount, counts, polyCount);
        m_key.clear();
        m_key.push_back(static_cast<char>(polyCount & 0xFF));
        for (int i = 0; i < polyCount; ++i)
            AppendInt(counts[i]);
        for (int i = 0; i < pointCount; ++i) {
            const int place = PlaceAround(points[i], points[0]);
            if (place < 0)
                return kUnknown;
            m_key.push_back(static_cast<char>(place));
        }
        if (polyCount > 255)
            return kUnknown;
        return Remembered(m_masks, m_key, points, pointCount, counts, polyCount);
    }

private:
    static constexpr std::size_t kKept = 4096;

    // The same for a figure of a few points, its key packed into three words: the counts of its
    // polygons and its points' places around the first, four bits each, with their numbers.
    static constexpr int kPackedPoints = 24;
    static constexpr int kPackedPolygons = 8;
    struct PackedKey {
        std::uint64_t words[3] = {};
        bool operator==(const PackedKey&) const = default;
    };
    struct PackedHash {
        std::size_t operator()(const PackedKey& k) const
        {
            std::uint64_t h = k.words[0] * 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 29) ^ k.words[1]) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 32) ^ k.words[2]) * 0x94D049BB133111EBull;
            return static_cast<std::size_t>(h ^ (h >> 31));
        }
    };

    std::uint16_t OfPacked(const POINT* points, int pointCount, const int* counts, int polyCount)
    {
        PackedKey key;
        key.words[0] = static_cast<std::uint64_t>(polyCount) | static_cast<std::uint64_t>(pointCount) << 4;
        for (int i = 0; i < polyCount; ++i)
            key.words[0] |= static_cast<std::uint64_t>(counts[i]) << (9 + 5 * i);
        for (int i = 0; i < pointCount; ++i) {
            const int place = PlaceAround(points[i], points[0]);
            if (place < 0)
                return kUnknown;
            key.words[1 + i / 16] |= static_cast<std::uint64_t>(place) << (4 * (i % 16));
        }
        return Remembered(m_packed, key, points, pointCount, counts, polyCount);
    }

    // A point's place among the first point and its eight neighbours, 0 to 8; -1 beyond them.
    static int PlaceAround(const POINT& p, const POINT& origin)
    {
        const LONG dx = p.x - origin.x, dy = p.y - origin.y;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
            return -1;
        return static_cast<int>((dx + 1) * 3 + dy + 1);
    }

    // The pixels kept under the key, or drawn and kept; all are let go when too many are kept.
    template <typename Masks, typename Key>
    std::uint16_t Remembered(Masks& kept, const Key& key, const POINT* points, int pointCount, const int* counts,
                             int polyCount)
    {
        const auto found = kept.find(key);
        if (found != kept.end())
            return found->second;
        const std::uint16_t mask = Draw(points, pointCount, counts, polyCount);
        if (kept.size() >= kKept)
            kept.clear();
        kept.emplace(key, mask);
        return mask;
    }

    void AppendInt(int v)
    {
        for (int b = 0; b < 4; ++b)
            m_key.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * b)) & 0xFF));
    }

    std::uint16_t Draw(const POINT* points, int pointCount, const int* counts, int polyCount)
    {
        CDC* dc = m_probe.Clear();
        if (!dc)
            return kUnknown;
        std::vector<POINT> placed(points, points + pointCount);
        for (POINT& p : placed) {
            p.x += CPixelProbe::kCentre - points[0].x;
            p.y += CPixelProbe::kCentre - points[0].y;
        }
        // As the run draws a body: no pen around the fill, then a line of one pixel.
        CPen none(PS_NULL, 0, 0);
        CBrush ink(RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&none);
        CBrush* oldBrush = dc->SelectObject(&ink);
        dc->SetPolyFillMode(ALTERNATE);
        if (polyCount == 1)
            dc->Polygon(placed.data(), pointCount);
        else
            dc->PolyPolygon(placed.data(), counts, polyCount);
        CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
        dc->SelectObject(&thin);
        dc->Polyline(placed.data(), pointCount);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        return m_probe.Mask();
    }

    std::string m_key;
    std::unordered_map<std::string, std::uint16_t> m_masks;
    std::unordered_map<PackedKey, std::uint16_t, PackedHash> m_packed;
    CPixelProbe m_probe;
};

// One per thread: the masks it keeps serve every paint.
CTinyBodyPixels& TinyBodyPixels()
{
    static thread_local CTinyBodyPixels pixels;
    return pixels;
}

} // namespace

namespace {

thread_local bool g_keptListsLent = false;

} // namespace

CCharBodyRun::Lists* CCharBodyRun::Borrow(std::unique_ptr<Lists>& own)
{
    static thread_local Lists kept;
    if (!g_keptListsLent) {
        g_keptListsLent = true;
        return &kept;
    }
    own = std::make_unique<Lists>();
    return own.get();
}

void CCharBodyRun::GiveBack(const std::unique_ptr<Lists>& own)
{
    if (!own)
        g_keptListsLent = false;
}

CCharBodyRun::CCharBodyRun(CDrawParams* ctx)
    : m_ctx(ctx), m_lists(Borrow(m_own)), m_made(m_lists->made), m_points(m_lists->points),
      m_counts(m_lists->counts), m_bodies(m_lists->bodies), m_rects(m_lists->rects)
{
    // The drawing mode is the character's to judge: its body draws the same in a pass of fills,
    // and nothing in a pass of outlines.
    m_enabled = ctx && ctx->m_pDC && ctx->m_outputMode == kOutputScreen && !ctx->m_rubberBand && !ctx->m_rop2
             && !ctx->m_silhouette && !ctx->m_path && !ctx->m_gdiPlus;
}

CCharBodyRun::~CCharBodyRun()
{
    Flush();
    GiveBack(m_own);
}

int CCharBodyRun::Add(CChar& c)
{
    if (!m_enabled)
        return -1;
    const int made = c.MakeDeviceBody(m_ctx, &m_made, &m_shared);
    if (made < 0) {
        // The character draws itself next, on a context the run can no longer vouch for.
        m_shared.Forget();
        Flush();
        return -1;
    }
    if (made == 0)
        return 0;
    if (!m_bodies.empty() && !(m_made.pen == m_pen && m_made.brush == m_brush))
        Flush();
    if (m_bodies.empty()) {
        m_pen = m_made.pen;
        m_brush = m_made.brush;
    }
    Body body;
    body.firstPoint = m_points.size();
    body.firstCount = m_counts.size();
    body.tiny = m_made.tiny;
    if (m_made.pixelsOnly) {
        body.pixelsOnly = true;
        body.first = m_made.points[0];
        body.pixels = *m_made.pixels;
        m_bodies.push_back(body);
        return 1;
    }
    body.pointCount = m_made.pointCount;
    body.polyCount = m_made.polyCount;
    if (m_made.tiny && m_made.pixels) {
        // Told once for the glyph's bodies of these points, then taken from there.
        if (*m_made.pixels == CChar::CDeviceBody::kPixelsNotTold)
            *m_made.pixels = TinyBodyPixels().Of(m_made.points.data(), m_made.pointCount, m_made.counts.data(),
                                                 m_made.polyCount);
        body.pixels = *m_made.pixels;
    }
    m_points.insert(m_points.end(), m_made.points.begin(), m_made.points.begin() + m_made.pointCount);
    m_counts.insert(m_counts.end(), m_made.counts.begin(), m_made.counts.begin() + m_made.polyCount);
    m_bodies.push_back(body);
    return 1;
}

void CCharBodyRun::Flush()
{
    if (m_bodies.empty())
        return;
    CDC* dc = m_ctx->m_pDC;
    CKeptSelection* kept = m_ctx->m_keptSelection;
    CPen pen;
    CBrush brush;
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
    if (kept && kept->Dc() == dc) {
        kept->Pen(m_pen);
        kept->Brush(m_brush);
    } else {
        pen.CreatePenIndirect(&m_pen);
        brush.CreateBrushIndirect(&m_brush);
        oldPen = dc->SelectObject(&pen);
        oldBrush = dc->SelectObject(&brush);
    }
    m_ctx->m_thinPen = m_pen.lopnWidth.x <= 1;
    dc->SetPolyFillMode(ALTERNATE);
    // The bodies within a pixel whose pixels are known go as those pixels, all in one call; the
    // others, or all where the device cannot take that call, as figures. One colour throughout,
    // so the pixels are the same in either order.
    const bool tinyDrawn = TinyPixelRects()
                        && dc->FillPixelRects(m_rects.data(), static_cast<int>(m_rects.size()), m_brush.lbColor);
    bool anyTiny = false;
    for (const Body& b : m_bodies) {
        // A body without its points was given only where the device takes its pixels.
        if ((tinyDrawn && b.asPixels) || b.pixelsOnly)
            continue;
        if (b.polyCount == 1)
            dc->Polygon(m_points.data() + b.firstPoint, b.pointCount);
        else
            dc->PolyPolygon(m_points.data() + b.firstPoint, m_counts.data() + b.firstCount, b.polyCount);
        anyTiny = anyTiny || b.tiny;
    }
    if (anyTiny) {
        CPen thin(PS_SOLID, 1, m_brush.lbColor);
        CPen* before = dc->SelectObject(&thin);
        for (const Body& b : m_bodies)
            if (b.tiny && !(tinyDrawn && b.asPixels) && !b.pixelsOnly)
                dc->Polyline(m_points.data() + b.firstPoint, b.pointCount);
        dc->SelectObject(before);
    }
    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    m_points.clear();
    m_counts.clear();
    m_bodies.clear();
}


namespace {

// Each row's runs of set pixels of a mask of the pixels around a point (see CTinyBodyPixels) as
// rectangles from that point: at most two runs a row.
struct CMaskRects {
    struct Run {
        std::int8_t dx, dy, width;
    };
    std::uint8_t count = 0;
    Run runs[6] = {};
};

const CMaskRects& RectsOfMask(std::uint16_t mask)
{
    static const auto table = [] {
        std::vector<CMaskRects> all(512);
        for (unsigned m = 0; m < 512; ++m) {
            CMaskRects& r = all[m];
            for (int row = 0; row < 3; ++row) {
                const unsigned bits = (m >> (row * 3)) & 7u;
                for (int col = 0; col < 3;) {
                    if (!(bits & (1u << col))) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < 3 && (bits & (1u << end)))
                        ++end;
                    r.runs[r.count++] = CMaskRects::Run{static_cast<std::int8_t>(col - 1),
                                                        static_cast<std::int8_t>(row - 1),
                                                        static_cast<std::int8_t>(end - col)};
                    col = end;
                }
            }
        }
        return all;
    }();
    return table[mask & 511u];
}

} // namespace

bool CCharBodyRun::TinyPixelRects()
{
    m_rects.clear();
    if (m_pen.lopnStyle != PS_NULL || m_brush.lbStyle != BS_SOLID)
        return false;
    bool any = false;
    LONG left = 0, top = 0, right = 0, bottom = 0;
    for (Body& b : m_bodies) {
        b.asPixels = false;
        if (!b.tiny)
            continue;
        const POINT* p = b.pixelsOnly ? &b.first : m_points.data() + b.firstPoint;
        const std::uint16_t mask = b.pixels != CChar::CDeviceBody::kPixelsNotTold
            ? b.pixels
            : TinyBodyPixels().Of(p, b.pointCount, m_counts.data() + b.firstCount, b.polyCount);
        if (mask == CTinyBodyPixels::kUnknown)
            continue;
        b.asPixels = true;
        b.pixels = mask;
        b.first = p[0];
        if (!any) {
            left = right = p[0].x;
            top = bottom = p[0].y;
        } else {
            left = std::min(left, p[0].x);
            right = std::max(right, p[0].x);
            top = std::min(top, p[0].y);
            bottom = std::max(bottom, p[0].y);
        }
        any = true;
    }
    if (!any)
        return false;
    // The pixels of all of them, and each row's runs of them (those of neighbouring characters
    // that touch or overlap become one) as one rectangle: the device fills rectangles one by
    // one, and a pixel set twice is set all the same. A text of such characters is a few pixels
    // across, so its rows go as bits where they fit.
    constexpr LONG kMostRows = 32;
    if (right - left <= 61 && bottom - top <= kMostRows - 3) {
        std::uint64_t rows[kMostRows];
        const int rowCount = static_cast<int>(bottom - top) + 3;
        std::fill_n(rows, rowCount, std::uint64_t{0});
        for (const Body& b : m_bodies) {
            if (!b.asPixels)
                continue;
            const int x = static_cast<int>(b.first.x - left), y = static_cast<int>(b.first.y - top);
            for (int row = 0; row < 3; ++row)
                rows[y + row] |= static_cast<std::uint64_t>((b.pixels >> (row * 3)) & 7u) << x;
        }
        for (int row = 0; row < rowCount; ++row) {
            for (std::uint64_t bits = rows[row]; bits;) {
                const int start = __builtin_ctzll(bits);
                const std::uint64_t rest = ~(bits >> start);
                const int length = rest ? __builtin_ctzll(rest) : 64 - start;
                const LONG x = left - 1 + start, y = top - 1 + row;
                m_rects.push_back(RECT{x, y, x + length, y + 1});
                bits &= length + start >= 64 ? 0 : ~std::uint64_t{0} << (start + length);
            }
        }
        return true;
    }
    for (const Body& b : m_bodies) {
        if (!b.asPixels)
            continue;
        const CMaskRects& rects = RectsOfMask(b.pixels);
        for (int i = 0; i < rects.count; ++i) {
            const CMaskRects::Run& run = rects.runs[i];
            const LONG x = b.first.x + run.dx, y = b.first.y + run.dy;
            m_rects.push_back(RECT{x, y, x + run.width, y + 1});
        }
    }
    std::sort(m_rects.begin(), m_rects.end(),
              [](const RECT& a, const RECT& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        if (kept > 0 && m_rects[kept - 1].top == m_rects[i].top && m_rects[i].left <= m_rects[kept - 1].right) {
            m_rects[kept - 1].right = std::max(m_rects[kept - 1].right, m_rects[i].right);
            continue;
        }
        m_rects[kept++] = m_rects[i];
    }
    m_rects.resize(kept);
    return true;
}
