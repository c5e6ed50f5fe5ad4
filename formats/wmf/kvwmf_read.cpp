// The metafile reader's frame: the entries, the mapping of logical units to millimetres, the
// saved states, the object table and the fitting of the result to the file's own frame.
#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/wmf/kvwmf.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "platform/metafile/metafilereader.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_DYNAMIC(CKVWMF, CKVFileType)

namespace {
// Millimetres per logical unit before the file says otherwise: 0.01 mm, y downwards.
constexpr double kDefaultMmPerUnit = 0.01;
constexpr double kMmPerInch = 25.4;
constexpr double kPercent = 100.0;
constexpr double kHundredths = 100.0;
constexpr double kFrameTolerance = 0.01;
// No coordinate of an imported shape lies further than this from the origin (mm): a file that
// says otherwise is damaged or hostile, and fills over such sizes would never finish.
constexpr double kMaxCoordinate = 10000.0;

double Bounded(double mm) { return std::isfinite(mm) ? std::clamp(mm, -kMaxCoordinate, kMaxCoordinate) : 0.0; }
// Millimetres per unit of the fixed metric map modes MM_LOMETRIC .. MM_TWIPS.
constexpr int kMapText = 1;
constexpr int kMapLoMetric = 2;
constexpr int kMapTwips = 6;
constexpr int kMapIsotropic = 7;
constexpr int kMapAnisotropic = 8;
constexpr std::array<double, 5> kFixedMmPerUnit = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440.0};

// A length rounded to 0.01 mm, half away from zero, within the 32-bit range.
double RoundHundredth(double mm)
{
    const double v = std::round(mm * kHundredths);
    const double clamped = std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return std::isfinite(clamped) ? clamped / kHundredths : 0.0;
}

double Effective(double extent, const std::array<double, 4>& scale, int axis)
{
    const double den = scale[axis * 2 + 1];
    return den != 0.0 ? extent * scale[axis * 2] / den : extent;
}
}  // namespace

CKVWMF::CKVWMF()
{
    m_outlineBrush.SetNone();
    m_invisiblePen.SetInvisible();
}

CKVWMF::~CKVWMF() = default;

void CKVWMF::ResetImport(double scalePercent, const CShapePen& pen, const CShapeBrush& brush)
{
    m_scale = scalePercent / kPercent;
    m_map = CKVWMFImportVariables();
    m_map.mmPerUnitX = kDefaultMmPerUnit;
    m_map.mmPerUnitY = -kDefaultMmPerUnit;
    m_windowSet = m_viewportSet = 0;
    m_windowScale = {1.0, 1.0, 1.0, 1.0};
    m_viewportScale = {1.0, 1.0, 1.0, 1.0};
    m_frameKnown = m_placeable = m_enhanced = m_converted = m_deviceUnits = m_frameScaled = 0;
    m_textColour = 0;
    m_backColour = 0xFFFFFF;
    m_clockwise = m_insideFrame = m_insideFramePen = m_graphicsModeAdvanced = 0;
    m_pen = pen;
    m_fillBrush = brush;
    m_outlineBrush.SetNone();
    m_current = m_figureStart = CDPoint();
    m_path.reset();
    m_pathMode = 0;
    m_clip.reset();
    m_clipActive = 0;
    m_text.Reset(kTextLinear, 0);
    m_font = CKVLogFont();
    m_ascent = 0.0;
    m_objects.clear();
    m_depth = 0;
    m_error = 0;
    m_aborted = 0;
}

int CKVWMF::ImportFile(const BYTE* bytes, std::size_t size, double scalePercent, CDrawing* target, int layerId,
                       const CShapePen& pen, const CShapeBrush& brush)
{
    CMetafileReader metafile;
    if (const int result = metafile.Read(bytes, size); result != 0)
        return result;
    return ImportEnhMetaFile(metafile, scalePercent, target, layerId, pen, brush);
}

int CKVWMF::ImportEnhMetaFile(const CMetafileReader& metafile, double scalePercent, CDrawing* target, int layerId,
                              const CShapePen& pen, const CShapeBrush& brush)
{
    if (!target)
        return kWmfNoObject;
    ResetImport(scalePercent, pen, brush);
    m_target = target;
    m_layer = layerId;
    switch (metafile.GetKind()) {
    case CMetafileReader::Kind::kEnhanced:
        m_enhanced = 1;
        break;
    case CMetafileReader::Kind::kPlaceable: {
        // The header's units per inch are the logical units' size, unless a window extent
        // spreads another count of units over the box.
        m_converted = 1;
        m_placeable = 1;
        const RECT b = metafile.PlaceableBox();
        const double mm = kMmPerInch / metafile.UnitsPerInch();
        m_box = CDRect(b.left * mm, b.top * mm, b.right * mm, b.bottom * mm);
        m_map.mmPerUnitX = mm;
        m_map.mmPerUnitY = -mm;
        break;
    }
    default:
        m_converted = 1;
        break;
    }
    const int result = Play(metafile);
    FitToFrame();
    int aborted = 0;
    m_target->ExtractOutlines(1, 0, &aborted);
    return result;
}

int CKVWMF::Play(const CMetafileReader& metafile)
{
    for (const CEmfRecord& record : metafile.Records()) {
        HandleRecord(record);
        if (m_error == 0) {
            PollAbort(m_abortMode, &m_aborted);
            if (m_aborted)
                m_error = kWmfAborted;
        }
        if (m_error == kWmfNoObject || m_error == kWmfAborted)
            break;
    }
    // Whatever the file left open still reaches the drawing.
    ClipRecord(FALSE);
    return m_error == kWmfNoObject || m_error == kWmfAborted ? m_error : 0;
}

// ---- mapping ----------------------------------------------------------------------------

CDPoint CKVWMF::MapPoint(double x, double y, BOOL world) const
{
    double px = x, py = y;
    if (world) {
        const XFORM& w = m_map.world;
        px = w.eM11 * x + w.eM21 * y + w.eDx;
        py = w.eM12 * x + w.eM22 * y + w.eDy;
    }
    if (m_map.textMode && m_windowSet && m_viewportSet && m_viewportX != 0.0 && m_viewportY != 0.0) {
        px = px * m_windowX / m_viewportX;
        py = py * m_windowY / m_viewportY;
    }
    return CDPoint(Bounded(px * m_map.mmPerUnitX * m_scale), Bounded(py * m_map.mmPerUnitY * m_scale));
}

CDRect CKVWMF::MapRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
    double l = left, t = top, r = right, b = bottom;
    if (m_map.textMode && m_windowSet && m_viewportSet && m_viewportX != 0.0 && m_viewportY != 0.0) {
        l = std::trunc(l * m_windowX / m_viewportX + 0.5);
        r = std::trunc(r * m_windowX / m_viewportX + 0.5);
        t = std::trunc(t * m_windowY / m_viewportY + 0.5);
        b = std::trunc(b * m_windowY / m_viewportY + 0.5);
    }
    return CDRect(Bounded(RoundHundredth(l * m_map.mmPerUnitX) * m_scale), Bounded(RoundHundredth(t * m_map.mmPerUnitY) * m_scale),
                  Bounded(RoundHundredth(r * m_map.mmPerUnitX) * m_scale), Bounded(RoundHundredth(b * m_map.mmPerUnitY) * m_scale));
}

double CKVWMF::MapLength(double units, double mmPerUnit) const { return Bounded(RoundHundredth(units * mmPerUnit) * m_scale); }

void CKVWMF::SetMapMode(int mode)
{
    m_map.textMode = 0;
    m_map.fixedMetric = 0;
    if (mode == kMapText) {
        m_map.textMode = 1;
    } else if (mode >= kMapLoMetric && mode <= kMapTwips) {
        const double mm = kFixedMmPerUnit[static_cast<std::size_t>(mode - kMapLoMetric)];
        m_map.mmPerUnitX = m_map.mmPerUnitY = mm;
        m_map.extentsApply = 0;
        m_map.fixedMetric = 1;
        m_map.pixelOffsetX = m_map.pixelOffsetY = 0;
    } else if (mode == kMapIsotropic || mode == kMapAnisotropic) {
        m_map.extentsApply = 1;
    }
}

void CKVWMF::UpdateWindowScale()
{
    const double wx = Effective(m_windowX, m_windowScale, 0), wy = Effective(m_windowY, m_windowScale, 1);
    if (!m_map.fixedMetric) {
        const bool unitExtent = std::fabs(m_windowX) == 1.0 && std::fabs(m_windowY) == 1.0;
        if (m_frameKnown && !m_converted && !unitExtent && wx != 0.0 && wy != 0.0) {
            m_map.mmPerUnitX = (m_frame.right - m_frame.left) / wx;
            m_map.mmPerUnitY = (m_frame.top - m_frame.bottom) / wy;
            m_frameScaled = 1;
        } else if (m_placeable && wx != 0.0 && wy != 0.0 && m_box.Width() != 0.0 && m_box.Height() != 0.0) {
            m_map.mmPerUnitX = (m_box.right - m_box.left) / wx;
            m_map.mmPerUnitY = -(m_box.bottom - m_box.top) / wy;
        } else if (!m_frameKnown) {
            // Only the directions follow the extent: x with it, y against it.
            m_map.mmPerUnitX = std::copysign(m_map.mmPerUnitX, wx);
            m_map.mmPerUnitY = -std::copysign(m_map.mmPerUnitY, wy);
        }
    }
    UpdatePixelOffsets();
}

void CKVWMF::UpdatePixelOffsets()
{
    if (!m_windowSet || !m_viewportSet || m_enhanced)
        return;
    const double wx = Effective(m_windowX, m_windowScale, 0), wy = Effective(m_windowY, m_windowScale, 1);
    const double vx = Effective(m_viewportX, m_viewportScale, 0), vy = Effective(m_viewportY, m_viewportScale, 1);
    auto offset = [](double w, double v) {
        const double value = v != 0.0 ? std::trunc(w / v + 0.5) : 0.0;
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1.0e6, 1.0e6)) : 0;
    };
    m_map.pixelOffsetX = offset(wx, vx);
    m_map.pixelOffsetY = offset(wy, vy);
}

void CKVWMF::SaveState()
{
    if (m_depth < kMaxSavedStates) {
        m_saved[static_cast<std::size_t>(m_depth++)] = m_map;
        return;
    }
    std::move(m_saved.begin() + 1, m_saved.end(), m_saved.begin());
    m_saved.back() = m_map;
}

void CKVWMF::RestoreState(int level)
{
    // A negative level counts back from the latest save; a positive one names a save itself.
    // Levels are compared before negating: the lowest level has no positive twin.
    int pops = 1;
    if (level < 0)
        pops = level >= -m_depth ? -level : 0;
    else if (level > 0)
        pops = level <= m_depth ? m_depth - level + 1 : 0;
    if (pops <= 0 || pops > m_depth)
        return;
    m_depth -= pops;
    m_map = m_saved[static_cast<std::size_t>(m_depth)];
}

void CKVWMF::FitToFrame()
{
    // A picture whose units are known in millimetres keeps its size and place; the frame only
    // sizes one drawn in units nothing else gives.
    if (!(m_frameKnown && !m_map.fixedMetric && !m_converted && (m_frameScaled || !m_deviceUnits)))
        return;
    if (!m_target->m_shapes.HasShapes())
        return;
    CDRect e;
    m_target->m_shapes.UnionDisplayRects(&e);
    CDRect t = m_frame;
    if (m_scale != 1.0 && m_scale != 0.0) {
        t.right = t.left + (t.right - t.left) * m_scale;
        t.bottom = t.top + (t.bottom - t.top) * m_scale;
    }
    // The top-down frame in drawing coordinates: y upwards from the top edge.
    t.top = -t.top;
    t.bottom = -t.bottom;
    if (std::fabs(e.left - t.left) <= kFrameTolerance && std::fabs(e.right - t.right) <= kFrameTolerance &&
        std::fabs(e.top - t.top) <= kFrameTolerance && std::fabs(e.bottom - t.bottom) <= kFrameTolerance)
        return;
    double fx = e.Width() != 0.0 ? t.Width() / e.Width() : 1.0;
    double fy = e.Height() != 0.0 ? t.Height() / e.Height() : 1.0;
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0)
        return;
    if (std::fabs(fx) != std::fabs(fy)) {
        const double m = std::max(std::fabs(fx), std::fabs(fy));
        fx = std::copysign(m, fx);
        fy = std::copysign(m, fy);
    }
    // The fitted result stays within the coordinate bound.
    const double reach = std::max({std::fabs(e.left), std::fabs(e.right), std::fabs(e.top), std::fabs(e.bottom)});
    if (reach * std::max(std::fabs(fx), std::fabs(fy)) > kMaxCoordinate)
        return;
    const CDPoint about(e.left, e.bottom);
    CShapeList resized;
    CIntersectParams tolerances;
    for (POSITION pos = m_target->m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = m_target->m_shapes.GetNextShape(pos);
        if (!shape)
            continue;
        CTransformParams params;
        ShapeResult code = kResultDone;
        CShape* sized = shape->AlterSize(about, fx, fy, nullptr, &tolerances, shape->GetLayer(), &code, &params);
        if (sized && sized != shape) {
            resized.AddShape(sized);
            delete shape;
        } else {
            resized.AddShape(shape);
        }
    }
    m_target->m_shapes.RemoveAll();
    m_target->AddShapes(resized);
}

// ---- objects ------------------------------------------------------------------------------

void CKVWMF::AddObject(CKVGDIObject object) { m_objects.push_back(std::move(object)); }

void CKVWMF::DeleteObject(std::uint32_t index)
{
    std::erase_if(m_objects, [index](const CKVGDIObject& o) { return o.index == index; });
}

CKVGDIObject CKVWMF::MakePen(std::uint32_t index, std::uint32_t style, std::int32_t width, COLORREF colour,
                             BOOL extended, BOOL geometric)
{
    enum : std::uint32_t { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull, kInsideFrame };
    constexpr std::uint32_t kStyleMask = 0x0F;
    constexpr int kStyleDots = 2, kStyleDashes = 3, kStyleDashDot = 6, kStyleDashDotDot = 7;
    constexpr double kPatternBase = 12.0;
    CKVGDIObject o;
    o.index = index;
    o.kind = CKVGDIObject::Kind::kPen;
    double w = MapLength(width, m_map.mmPerUnitX);
    if (extended && (!geometric || width == 1))
        w = 0.0;
    w = std::fabs(w);
    const bool narrow = width <= 1;
    const double pattern = kPatternBase * m_scale;
    const std::uint32_t s = style & kStyleMask;
    switch (s) {
    case kSolid: o.pen.Set(kPenStylePlain, w, kDefaultPenPitch, colour, 0, 0); break;
    case kDash: o.pen.Set(narrow ? kStyleDashes : kPenStylePlain, w, narrow ? pattern : kDefaultPenPitch, colour, 0, 0); break;
    case kDot: o.pen.Set(narrow ? kStyleDots : kPenStylePlain, w, narrow ? pattern / 3.0 : kDefaultPenPitch, colour, 0, 0); break;
    case kDashDot: o.pen.Set(narrow ? kStyleDashDot : kPenStylePlain, w, narrow ? pattern : kDefaultPenPitch, colour, 0, 0); break;
    case kDashDotDot: o.pen.Set(narrow ? kStyleDashDotDot : kPenStylePlain, w, narrow ? pattern : kDefaultPenPitch, colour, 0, 0); break;
    case kNull: o.pen.SetInvisible(); break;
    case kInsideFrame:
        o.pen.Set(kPenStylePlain, w, kDefaultPenPitch, colour, 0, 0);
        m_insideFrame = 1;
        o.insideFrame = 1;
        break;
    default: o.pen.SetDefault(); break;
    }
    return o;
}

void CKVWMF::SelectObject(std::uint32_t index)
{
    constexpr std::uint32_t kStockLimit = 65536;
    constexpr std::uint32_t kStockMask = 0xFFFF;
    if (index >= kStockLimit) {
        static constexpr std::array<COLORREF, 4> kGreys = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040};
        switch (const std::uint32_t stock = index & kStockMask) {
        case 0: case 1: case 2: case 3: m_fillBrush.SetSolidColour(kGreys[stock]); break;
        case 4: m_fillBrush.SetSolidColour(0); break;
        case 5: m_fillBrush.SetNone(); break;
        case 6: m_pen.SetPlainColour(0xFFFFFF); m_insideFramePen = 0; break;
        case 7: m_pen.SetPlainColour(0); m_insideFramePen = 0; break;
        case 8: m_pen.SetInvisible(); m_insideFramePen = 0; break;
        default: break;
        }
        return;
    }
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [index](const CKVGDIObject& o) { return o.index == index; });
    if (it == m_objects.end())
        return;
    switch (it->kind) {
    case CKVGDIObject::Kind::kPen:
        m_pen = it->pen;
        m_insideFramePen = it->insideFrame;
        break;
    case CKVGDIObject::Kind::kBrush: m_fillBrush = it->brush; break;
    case CKVGDIObject::Kind::kFont: SelectFont(it->font); break;
    }
}
