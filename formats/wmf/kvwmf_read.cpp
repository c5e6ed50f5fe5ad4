// The metafile reader's frame: the entries, the mapping of logical units to millimetres, the
// saved states, the object table and the fitting of the result to the file's own frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "formats/wmf/kvwmf.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "platform/base/exceptions.h"
#include "platform/metafile/metafilereader.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_DYNAMIC(CKVWMF, CKVFileType)

namespace {
// Millimetres per logical unit before the file says otherwise: 0.01 mm, y downwards.
constexpr double kDefaultMmPerUnit = 0.01;
constexpr double kPercent = 100.0;
constexpr double kHundredths = 100.0;
// A window extent this close to the frame's size in hundredths of a millimetre is the frame
// (the frame counts both its edges, so writers differ by one).
constexpr double kFrameUnitsTolerance = 1.0;
// Rounding to hundredths stops where doubles no longer hold them.
constexpr double kExactHundredths = 9.0e15;
// Millimetres per unit of the fixed metric map modes MM_LOMETRIC .. MM_TWIPS.
constexpr int kMapText = 1;
constexpr int kMapLoMetric = 2;
constexpr int kMapTwips = 6;
constexpr int kMapIsotropic = 7;
constexpr int kMapAnisotropic = 8;
constexpr std::array<double, 5> kFixedMmPerUnit = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440.0};

// A length rounded to 0.01 mm, half away from zero; lengths too long for hundredths as they are
// (the coordinate limit bounds them afterwards).
double RoundHundredth(double mm)
{
    const double v = mm * kHundredths;
    return std::fabs(v) < kExactHundredths ? std::round(v) / kHundredths : mm;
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
    m_frameKnown = m_placeable = m_enhanced = m_converted = m_deviceKnown = 0;
    m_deviceMmX = m_deviceMmY = 0.0;
    m_outOfRange = m_leftOut = 0;
    m_hatchWork = 0.0;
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
    m_ascent = m_descent = 0.0;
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
        const double mm = CKVWMF::kMmPerInch / metafile.UnitsPerInch();
        m_box = CDRect(b.left * mm, b.top * mm, b.right * mm, b.bottom * mm);
        m_map.mmPerUnitX = mm;
        m_map.mmPerUnitY = -mm;
        break;
    }
    default:
        m_converted = 1;
        break;
    }
    const int shapesBefore = m_target->m_shapes.CountShapes();
    int result = 0;
    try {
        result = Play(metafile);
        int aborted = 0;
        m_target->ExtractOutlines(1, 0, &aborted);
    } catch (const std::bad_alloc&) {
        result = kWmfNoObject;
    } catch (const CMemoryException&) {
        // A list that could not grow.
        result = kWmfNoObject;
    }
    if (result == kWmfNoObject) {
        // What the file holds could not be made: none of it stays.
        m_clip.reset();
        m_clipActive = 0;
        for (int extra = m_target->m_shapes.CountShapes() - shapesBefore; extra > 0; --extra)
            delete m_target->m_shapes.RemoveLastShape();
    }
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
    if (m_error == kWmfNoObject || m_error == kWmfAborted)
        return m_error;
    return m_outOfRange || m_leftOut ? kWmfInvalidData : 0;
}

// ---- mapping ----------------------------------------------------------------------------

double CKVWMF::Bounded(double mm) const
{
    // The program's coordinate limit: what lies beyond it is brought back to it, and the import
    // says that something was changed.
    if (std::isfinite(mm) && std::fabs(mm) <= kMaxFloatValue)
        return mm;
    m_outOfRange = 1;
    return std::isnan(mm) ? 0.0 : std::copysign(kMaxFloatValue, mm);
}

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

BOOL CKVWMF::ChargeHatch(const CShapeBrush& brush, const CDRect& extent, double segments)
{
    double spacing = 0.0;
    if (!brush.IsHatch() || !brush.GetFillSpacing(&spacing) || !(spacing > 0.0))
        return TRUE;
    // Lines at any angle across the box: at most (width + height) / spacing + 1 a pass.
    const double lines = (std::fabs(extent.Width()) + std::fabs(extent.Height())) / spacing + 1.0;
    const double work = lines * (brush.GetOptionA() ? 2.0 : 1.0) * std::max(segments, 1.0);
    if (!std::isfinite(work) || work > m_hatchWorkLimit - std::min(m_hatchWork, m_hatchWorkLimit)) {
        m_leftOut = 1;
        return FALSE;
    }
    m_hatchWork += work;
    return TRUE;
}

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
            // The window maps onto the viewport, whose units are pixels of the header's reference
            // device; a window the size of the frame in hundredths of a millimetre is the frame.
            // Without a viewport the frame spans the window. Nothing is stretched afterwards.
            const double vx = Effective(m_viewportX, m_viewportScale, 0);
            const double vy = Effective(m_viewportY, m_viewportScale, 1);
            const double frameX = (m_frame.right - m_frame.left) * kHundredths;
            const double frameY = (m_frame.bottom - m_frame.top) * kHundredths;
            if (std::fabs(std::fabs(wx) - frameX) <= kFrameUnitsTolerance
                && std::fabs(std::fabs(wy) - frameY) <= kFrameUnitsTolerance) {
                m_map.mmPerUnitX = std::copysign(kDefaultMmPerUnit, wx);
                m_map.mmPerUnitY = -std::copysign(kDefaultMmPerUnit, wy);
            } else if (m_deviceKnown && m_viewportSet && vx != 0.0 && vy != 0.0) {
                m_map.mmPerUnitX = m_deviceMmX * vx / wx;
                m_map.mmPerUnitY = -m_deviceMmY * vy / wy;
            } else {
                m_map.mmPerUnitX = (m_frame.right - m_frame.left) / wx;
                m_map.mmPerUnitY = (m_frame.top - m_frame.bottom) / wy;
            }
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

// ---- objects ------------------------------------------------------------------------------

void CKVWMF::AddObject(CKVGDIObject object)
{
    const std::uint32_t index = object.index;
    m_objects[index].push_back(std::move(object));
}

void CKVWMF::DeleteObject(std::uint32_t index) { m_objects.erase(index); }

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
    const auto found = m_objects.find(index);
    if (found == m_objects.end() || found->second.empty())
        return;
    const CKVGDIObject& o = found->second.front();
    switch (o.kind) {
    case CKVGDIObject::Kind::kPen:
        m_pen = o.pen;
        m_insideFramePen = o.insideFrame;
        break;
    case CKVGDIObject::Kind::kBrush: m_fillBrush = o.brush; break;
    case CKVGDIObject::Kind::kFont: SelectFont(o.font); break;
    }
}
