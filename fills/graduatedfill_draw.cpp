// The graduated fill painted with a GDI+ gradient brush: linear across the shape, or a path
// gradient over the gradient shape (the shape's own contour, a circle, ellipse, square,
// rectangle, polygon or star, or for a radial gradient the circle that covers the shape, in
// rings about the centre point).
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "fills/filldrawing.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/graphicspath.h"

namespace {

// Corners of the polygons that stand for the round contours.
constexpr int kRoundContourCorners = 96;
// The linear brush's rectangle reaches this many pixels beyond the box on every side.
constexpr int kLinearBrushMargin = 2;
// Corner counts the polygon and star contours are kept within when drawn.
constexpr int kMinVertices = 3;
constexpr int kMaxVertices = 250;

bool Beyond(double v) { return std::fabs(v) > kFillTolerance; }

// A turn by an angle, its cosine and sine worked out once for all the points it turns.
struct Turn {
    explicit Turn(double degrees) : cos(std::cos(DegreesToRadians(degrees))), sin(std::sin(DegreesToRadians(degrees))) {}
    double cos, sin;
};

CDPoint Turned(const CDPoint& p, const CDPoint& c, const Turn& turn)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * turn.cos - dy * turn.sin, c.y + dx * turn.sin + dy * turn.cos};
}

// The corners of a round contour on the unit circle, worked out once.
struct UnitCorners {
    UnitCorners()
    {
        for (int i = 0; i < kRoundContourCorners; ++i) {
            const double t = 2.0 * kPi * i / kRoundContourCorners;
            cos[i] = std::cos(t);
            sin[i] = std::sin(t);
        }
    }
    double cos[kRoundContourCorners];
    double sin[kRoundContourCorners];
};

Gdiplus::Color Argb(DWORD v) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(v)); }

Gdiplus::PointF ToDevice(const CDPoint& p, const CDeviceMapping& m)
{
    return {static_cast<Gdiplus::REAL>((p.x - m.worldOriginX) * m.worldToDeviceX),
            static_cast<Gdiplus::REAL>((p.y - m.worldOriginY) * m.worldToDeviceY)};
}

// The gradient shape: a polygon in drawing units, or a traced shape when `traced` is set.
struct GradientShape {
    std::vector<CDPoint> polygon;
    CShape* traced = nullptr;
    bool ownedTrace = false;
    CDPoint centre;
    double radius = 0.0;
    CDRect box;
    ~GradientShape()
    {
        if (ownedTrace && traced)
            if (CFillDrawing* d = InstalledFillDrawing())
                d->DeleteShape(traced);
    }
};

void AddRegular(std::vector<CDPoint>* out, const CDPoint& c, double radius, int corners, double startDegrees)
{
    for (int i = 0; i < corners; ++i) {
        const double a = DegreesToRadians(startDegrees) + 2.0 * kPi * i / corners;
        out->emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
    }
}

void AddEllipse(std::vector<CDPoint>* out, const CDPoint& c, double a, double b, double turn)
{
    static const UnitCorners unit;
    const Turn by(turn);
    out->reserve(out->size() + kRoundContourCorners);
    for (int i = 0; i < kRoundContourCorners; ++i)
        out->push_back(Turned(CDPoint(c.x + a * unit.cos[i], c.y + b * unit.sin[i]), c, by));
}

void AddRectangle(std::vector<CDPoint>* out, const CDPoint& c, double halfW, double halfH, double turn)
{
    const CDPoint corners[4] = {{c.x - halfW, c.y + halfH}, {c.x + halfW, c.y + halfH}, {c.x + halfW, c.y - halfH},
                                {c.x - halfW, c.y - halfH}};
    const Turn by(turn);
    for (const CDPoint& p : corners)
        out->push_back(Turned(p, c, by));
}

// Inner to outer radius of a star of n points (the star tool's rule, which the shell owns).
double StarInner(int points) { return 0.5 + (points - 3) / 247.0 * 0.25; }

}  // namespace

BOOL CGraduatedFillVar::GetAngle(double* angle) const
{
    if (angle)
        *angle = DegreesToRadians(m_angle);
    return TRUE;
}

COLORREF CGraduatedFillVar::GetSubstituteColour() const { return HasBackground() ? m_backgroundColour : 0; }

BOOL CGraduatedFillVar::HasBackground() const
{
    return m_gradientType != kGradientLinear && m_sizeMode != kTileFitOnce && !m_transparentBackground;
}

BOOL CGraduatedFillVar::IsOpaque() const
{
    if (m_gradientType == kGradientLinear)
        return TRUE;
    return !(m_sizeMode != kTileFitOnce && m_transparentBackground);
}

BOOL CGraduatedFillVar::CanFillShape(CShape* shape) const
{
    if (!m_adapted || m_gradientType == kGradientLinear || m_sizeMode == kTileFitOnce)
        return FALSE;
    if (m_sizeMode != kTileFixedSize)
        return TRUE;
    CFillDrawing* d = InstalledFillDrawing();
    CDRect extent;
    if (!d || !d->Extent(shape, &extent))
        return TRUE;
    // One tile that covers the whole shape needs no tiling.
    return !(m_tileWidth >= extent.Width() - kFillTolerance && m_tileHeight >= extent.Height() - kFillTolerance);
}

BOOL CGraduatedFillVar::GraduatedQuery(CShape* shape, CDrawParams* ctx) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (ctx && d && !d->GradientGeometry(ctx))
        return FALSE;
    return CanFillShape(shape);
}

BOOL CGraduatedFillVar::AdaptToShape(CShape* shape)
{
    BOOL dropped = FALSE;
    CFillDrawing* d = InstalledFillDrawing();
    if (d && m_contourStored && m_contour) {
        CShape* kept = d->AsShape(m_contour.get());
        CShape* compare = shape;
        bool owned = false;
        if (!IsUntransformed()) {
            CKVXForm inverse;
            if (m_xform.Invert(inverse)) {
                compare = d->Transformed(shape, inverse);
                owned = compare != nullptr;
            }
        }
        if (kept && compare && d->SameShape(kept, compare)) {
            m_contour.reset();
            m_contourStored = 0;
            dropped = TRUE;
        }
        if (owned)
            d->DeleteShape(compare);
    }
    m_adapted = 1;
    return dropped;
}

BOOL CGraduatedFillVar::GetGlobalRotation(double* degrees) const
{
    double value = 0.0;
    if (m_gradientType == kGradientLinear) {
        value = m_sizeMode == kTileFitOnce ? m_tileRotation : m_angle;
        if (!Beyond(value))
            return FALSE;
    } else if (m_sizeMode == kTileFitOnce && m_contourKind == kContourOwn) {
        return FALSE;
    } else {
        return CTileFillVar::GetGlobalRotation(degrees);
    }
    if (degrees)
        *degrees = value;
    return TRUE;
}

BOOL CGraduatedFillVar::BuildTileFrame(CShape* shape, CTileFrame* frame)
{
    CFillDrawing* d = InstalledFillDrawing();
    CDRect extent;
    if (!d || !d->Extent(shape, &extent))
        return FALSE;
    if (m_gradientType == kGradientShape && m_contourKind == kContourOwn && !m_contour) {
        m_contour.reset(d->CopyAsObject(shape));
        m_contourStored = m_contour ? 1 : 0;
    }
    return ResolveTileSizeFor(shape, extent.Width(), extent.Height(), frame);
}

void CGraduatedFillVar::CompletedBlend(std::vector<float>* factors, std::vector<float>* positions) const
{
    *factors = m_blendFactors;
    *positions = m_blendPositions;
    if (factors->empty()) {
        *factors = {0.0f, 1.0f};
        *positions = {0.0f, 1.0f};
        return;
    }
    if (positions->front() != 0.0f) {
        factors->insert(factors->begin(), factors->front());
        positions->insert(positions->begin(), 0.0f);
    }
    if (positions->back() != 1.0f) {
        factors->push_back(factors->back());
        positions->push_back(1.0f);
    }
}

void CGraduatedFillVar::CompletedStops(std::vector<DWORD>* colours, std::vector<float>* positions) const
{
    *colours = m_stopColours;
    *positions = m_stopPositions;
    if (colours->empty()) {
        *colours = {0xFF000000, 0xFFFFFFFF};
        *positions = {0.0f, 1.0f};
        return;
    }
    if (positions->front() != 0.0f) {
        colours->insert(colours->begin(), colours->front());
        positions->insert(positions->begin(), 0.0f);
    }
    if (positions->back() != 1.0f) {
        colours->push_back(colours->back());
        positions->push_back(1.0f);
    }
}

void CGraduatedFillVar::SetDisplayPreset()
{
    ResetDefaults();
    m_tileRotation = 270.0;
    m_gradientType = kGradientLinear;
    m_sizeMode = kTileFitOnce;
    m_useBlend = 0;
    m_stopColours = {0xFF0080C0, 0xFF80FFFF};
    m_stopPositions = {0.18f, 0.82f};
}

namespace {

template <typename B>
void ApplyBlend(const CGraduatedFillVar& g, B* brush)
{
    switch (g.m_blendMode) {
    case kBlendBell:
        brush->SetBlendBellShape(std::clamp(g.m_bellFocus, 0.0f, 1.0f), std::clamp(g.m_bellScale, 0.0f, 1.0f));
        break;
    case kBlendTriangle:
        brush->SetBlendTriangularShape(std::clamp(g.m_triangleFocus, 0.0f, 1.0f),
                                       std::clamp(g.m_triangleScale, 0.0f, 1.0f));
        break;
    default: {
        std::vector<float> f, p;
        g.CompletedBlend(&f, &p);
        brush->SetBlend(f.data(), p.data(), static_cast<int>(f.size()));
        break;
    }
    }
}

template <typename B>
void ApplyInterpolation(const CGraduatedFillVar& g, B* brush)
{
    std::vector<DWORD> c;
    std::vector<float> p;
    g.CompletedStops(&c, &p);
    std::vector<Gdiplus::Color> colours;
    for (DWORD v : c)
        colours.push_back(Argb(v));
    brush->SetInterpolationColors(colours.data(), p.data(), static_cast<int>(colours.size()));
}

// The stops of a radial gradient laid out as rings: stop positions run from the centre point (0)
// to the outline (1), the brush's colour positions from the outline (0) to the centre (1). At the
// centre point itself the centre colour takes the place of the first stop's colour.
void ApplyRings(DWORD centre, const std::vector<DWORD>& stops, const std::vector<float>& at,
                Gdiplus::PathGradientBrush* brush)
{
    std::vector<Gdiplus::Color> colours;
    std::vector<float> positions;
    for (std::size_t i = stops.size(); i-- > 0;) {
        colours.push_back(Argb(i == 0 ? centre : stops[i]));
        positions.push_back(1.0f - at[i]);
    }
    brush->SetInterpolationColors(colours.data(), positions.data(), static_cast<int>(colours.size()));
}

// Builds the gradient shape of a (working copy of a) graduated fill for the shape.
void BuildGradientShape(const CGraduatedFillVar& g, CShape* shape, bool tiled, GradientShape* out)
{
    CFillDrawing* d = InstalledFillDrawing();
    d->Extent(shape, &out->box);
    const CDRect& box = out->box;
    const CDPoint c((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    const double R = std::hypot(box.Width(), box.Height()) / 2.0;
    const double T = (g.m_aspectDriver == 0 ? g.m_tileWidth : g.m_tileHeight) / 2.0;
    const double G = kGoldenRatio;
    out->centre = c;
    out->radius = tiled ? T : R;
    const int vertices = std::clamp(g.m_vertices, kMinVertices, kMaxVertices);
    const double turn = g.m_tileRotation;
    // The box of the shape turned back by the tile rotation, for the ellipse, square and rectangle.
    double bw = box.Width(), bh = box.Height();
    if (!tiled && Beyond(turn)) {
        CKVXForm back;
        back.RotateAbout(c, DegreesToRadians(-turn), FALSE);
        if (CShape* copy = d->Transformed(shape, back)) {
            CDRect turned;
            d->Extent(copy, &turned);
            bw = turned.Width();
            bh = turned.Height();
            d->DeleteShape(copy);
        }
    }
    if (g.m_gradientType == kGradientRadial) {
        // Rings need a round outline: a many-sided polygon whose sides touch the circle that
        // covers the box, so that every ring of one colour is that circle shrunk.
        AddRegular(&out->polygon, c, R / std::cos(kPi / kRoundContourCorners), kRoundContourCorners, turn);
        out->radius = R;
        return;
    }
    switch (g.m_contourKind) {
    case kContourCircle:
        AddEllipse(&out->polygon, c, out->radius, out->radius, 0.0);
        break;
    case kContourEllipse: {
        double a = 0.0, b = 0.0;
        if (tiled) {
            if (g.m_aspectDriver == 0) {
                a = T;
                b = a * G;
            } else {
                b = T;
                a = b / G;
            }
        } else if (bw > 0.0 && bh / bw < G) {
            a = std::sqrt(2.0) * bw / 2.0;
            b = a * G;
        } else {
            b = std::sqrt(2.0) * bh / 2.0;
            a = b / G;
        }
        AddEllipse(&out->polygon, c, a, b, turn);
        break;
    }
    case kContourSquare: {
        const double half = tiled ? T : std::max(bw, bh) / 2.0;
        AddRectangle(&out->polygon, c, half, half, turn);
        break;
    }
    case kContourRectangle: {
        double hw = 0.0, hh = 0.0;
        if (tiled) {
            hw = g.m_aspectDriver == 0 ? T : T / G;
            hh = g.m_aspectDriver == 0 ? T * G : T;
        } else if (bw > 0.0 && bh / bw < G) {
            hw = bw / 2.0;
            hh = bw * G / 2.0;
        } else {
            hw = bh / G / 2.0;
            hh = bh / 2.0;
        }
        AddRectangle(&out->polygon, c, hw, hh, turn);
        break;
    }
    case kContourPolygon:
        // Untiled, the polygon goes round the covering circle; tiled, its corners lie on it.
        AddRegular(&out->polygon, c, tiled ? T : R / std::cos(kPi / vertices), vertices, turn);
        break;
    case kContourStar: {
        const double q = StarInner(vertices);
        const double outer = tiled ? T : R / q, inner = tiled ? T * q : R;
        for (int i = 0; i < 2 * vertices; ++i) {
            const double a = DegreesToRadians(turn) + kPi * i / vertices;
            const double r = i % 2 == 0 ? outer : inner;
            out->polygon.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        break;
    }
    default: {
        CShape* contour = g.m_contour ? d->AsShape(g.m_contour.get()) : nullptr;
        CShape* source = contour ? contour : shape;
        if (!tiled) {
            out->traced = source;
            break;
        }
        // The contour shrunk into the tile about the shape's centre.
        CDRect e;
        d->Extent(source, &e);
        const double side = g.m_aspectDriver == 0 ? e.Width() : e.Height();
        const double k = side > kFillTolerance ? 2.0 * T / side : 1.0;
        CKVXForm scale;
        scale.ScaleAbout(c, CDSize(k, k));
        out->traced = d->Transformed(source, scale);
        out->ownedTrace = out->traced != nullptr;
        if (!out->traced)
            out->traced = source;
        break;
    }
    }
}

}  // namespace

BOOL CGraduatedFillVar::MakeBrush(CDrawParams* ctx, CShape* shape) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !ctx || !shape || d->TracesPath(ctx) || d->IsAborted(ctx))
        return FALSE;
    d->ReplaceBrush(ctx, nullptr);
    const bool tiled = m_sizeMode != kTileFitOnce;
    // The tile frame is worked out on a copy; a linear gradient fitted once to its shape reads
    // nothing of it, and takes its stops from the fill itself.
    std::unique_ptr<CGraduatedFillVar> copy;
    const CGraduatedFillVar* work = this;
    if (tiled || m_gradientType != kGradientLinear) {
        copy.reset(static_cast<CGraduatedFillVar*>(Clone()));
        if (!copy)
            return FALSE;
        copy->BuildTileFrame(shape, nullptr);
        work = copy.get();
    }
    const CDeviceMapping& m = d->MappingOf(ctx);
    const CDPoint reference = d->ReferencePoint(shape);
    const CDPoint offset(work->m_offsetX, work->m_offsetY);
    const Gdiplus::PointF deviceOffset(static_cast<Gdiplus::REAL>(offset.x * m.worldToDeviceX),
                                       static_cast<Gdiplus::REAL>(offset.y * m.worldToDeviceY));
    std::vector<DWORD> colours;
    std::vector<float> positions;
    work->CompletedStops(&colours, &positions);

    GradientShape gs;
    // A linear gradient spans the shape's box alone.
    if (m_gradientType == kGradientLinear)
        d->Extent(shape, &gs.box);
    else
        BuildGradientShape(*work, shape, tiled, &gs);

    if (m_gradientType == kGradientLinear) {
        CDRect box = gs.box;
        if (tiled)
            box = CDRect(reference.x, reference.y, reference.x + work->m_tileWidth, reference.y - work->m_tileHeight);
        const Gdiplus::PointF a = ToDevice(CDPoint(box.left, box.top), m), b = ToDevice(CDPoint(box.right, box.bottom), m);
        const Gdiplus::RectF rect(std::min(a.X, b.X) - kLinearBrushMargin, std::min(a.Y, b.Y) - kLinearBrushMargin,
                                  std::fabs(b.X - a.X) + 2 * kLinearBrushMargin,
                                  std::fabs(b.Y - a.Y) + 2 * kLinearBrushMargin);
        auto* brush = new (std::nothrow) Gdiplus::LinearGradientBrush(rect, Argb(colours.front()), Argb(colours.back()),
                                                                     Gdiplus::LinearGradientModeHorizontal);
        if (!brush)
            return FALSE;
        if (m_useBlend)
            ApplyBlend(*work, brush);
        else
            ApplyInterpolation(*work, brush);
        brush->SetGammaCorrection(m_gammaCorrection);
        brush->SetWrapMode(tiled ? (m_reflect ? Gdiplus::WrapModeTileFlipX : Gdiplus::WrapModeTile)
                                 : Gdiplus::WrapModeClamp);
        if (tiled && (Beyond(offset.x) || Beyond(offset.y)))
            brush->TranslateTransform(deviceOffset.X, deviceOffset.Y);
        d->ReplaceBrush(ctx, brush);
        return TRUE;
    }

    std::unique_ptr<Gdiplus::PathGradientBrush> brush;
    if (gs.traced) {
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        d->TraceOutline(gs.traced, ctx, &path);
        brush.reset(new (std::nothrow) Gdiplus::PathGradientBrush(&path));
    } else {
        std::vector<Gdiplus::PointF> points;
        for (const CDPoint& p : gs.polygon)
            points.push_back(ToDevice(p, m));
        brush.reset(new (std::nothrow) Gdiplus::PathGradientBrush(points.data(), static_cast<int>(points.size())));
    }
    if (!brush || brush->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    if (m_gradientType == kGradientShape) {
        brush->SetFocusScales(m_focusX, m_focusY);
        if (m_useBlend) {
            brush->SetCenterColor(Argb(colours.back()));
            Gdiplus::Color surround = Argb(colours.front());
            int one = 1;
            brush->SetSurroundColors(&surround, &one);
            ApplyBlend(*work, brush.get());
        } else {
            ApplyInterpolation(*work, brush.get());
        }
    } else {
        // Rings about the centre point: the centre colour there, the last stop's colour on the
        // outline. One surround colour stands for the whole outline, so no side of it differs.
        brush->SetCenterColor(Argb(m_centreColour));
        Gdiplus::Color edge = Argb(colours.back());
        int one = 1;
        brush->SetSurroundColors(&edge, &one);
        if (m_useBlend)
            ApplyBlend(*work, brush.get());
        else
            ApplyRings(m_centreColour, colours, positions, brush.get());
    }
    const double r = gs.radius;
    const CDPoint centre(gs.centre.x - r + 2.0 * r * m_centreX, gs.centre.y - r + 2.0 * r * m_centreY);
    const Gdiplus::PointF dc = ToDevice(centre, m);
    brush->SetCenterPoint(Gdiplus::PointF(std::round(dc.X), std::round(dc.Y)));
    brush->SetGammaCorrection(m_gammaCorrection);
    Gdiplus::WrapMode wrap = m_gradientType == kGradientRadial ? Gdiplus::WrapModeClamp : Gdiplus::WrapModeTile;
    if (tiled)
        wrap = m_layout >= 1 && m_layout <= 3 ? static_cast<Gdiplus::WrapMode>(m_layout) : Gdiplus::WrapModeTile;
    brush->SetWrapMode(wrap);
    if (tiled && (Beyond(offset.x) || Beyond(offset.y)))
        brush->TranslateTransform(deviceOffset.X, deviceOffset.Y);
    d->ReplaceBrush(ctx, brush.release());
    return TRUE;
}

BOOL CGraduatedFillVar::TileGradientShape(CShape* shape, std::vector<CDPoint>* polygon, CShape** contour,
                                          CDPoint* centre) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !shape || !polygon || !contour || !centre || m_gradientType == kGradientLinear
        || m_sizeMode == kTileFitOnce)
        return FALSE;
    *contour = nullptr;
    polygon->clear();
    std::unique_ptr<CGraduatedFillVar> work(static_cast<CGraduatedFillVar*>(Clone()));
    if (!work || !work->BuildTileFrame(shape, nullptr) || !work->HasSoundTileValues())
        return FALSE;
    if (m_gradientType == kGradientRadial) {
        // A radial tile spreads over the whole cell, as its brush does when painted.
        CDRect box;
        d->Extent(shape, &box);
        *centre = CDPoint((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
        AddRectangle(polygon, *centre, work->m_tileWidth / 2.0, work->m_tileHeight / 2.0, 0.0);
        return TRUE;
    }
    GradientShape gs;
    BuildGradientShape(*work, shape, true, &gs);
    *centre = gs.centre;
    if (!gs.traced) {
        *polygon = std::move(gs.polygon);
        return !polygon->empty();
    }
    if (gs.ownedTrace) {
        *contour = gs.traced;
        gs.ownedTrace = false;
    } else {
        *contour = d->Transformed(gs.traced, CKVXForm());
    }
    return *contour != nullptr;
}

CGraduatedFillVar* CGraduatedFillVar::MakeTileGradient() const
{
    auto* tile = static_cast<CGraduatedFillVar*>(Clone());
    if (!tile)
        return nullptr;
    tile->ResetTransform();
    tile->m_sizeMode = kTileFitOnce;
    tile->m_contourKind = kContourOwn;
    tile->m_contour.reset();
    tile->m_contourStored = 0;
    tile->m_tileRotation = 0.0;
    tile->m_angle = 0.0;
    tile->m_offsetX = tile->m_offsetY = 0.0;
    // The background, when there is one, lies once under all the tiles.
    tile->m_transparentBackground = 1;
    return tile;
}
