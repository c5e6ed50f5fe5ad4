// The COMMS writer: records into the block buffer, the header and settings block in front of
// them when the file is finished.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "formats/comms/kvformaxav3.h"
#include "foundation/civ.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/curveconst.h"
#include "shapes/lines/line.h"

using namespace FormaxaV3;

IMPLEMENT_DYNAMIC(CKVFormaxaV3, CKVFileType)

namespace {
// The page reaches this far to either side of the drawing origin, in millimetres at scale 1;
// PrepareContext multiplies both by the scale.
constexpr double kOriginMmX = 4999.99;
constexpr double kOriginMmY = 3611.1;
// Styles 1 to 7 keep their own line type, written as the style less one, so 0 to 6. WritePenRecord
// writes higher ones as type 0.
constexpr int kLastWrittenStyle = 7;
constexpr int kBezierPoints = 4;
// The whole record in bytes: the code (1), the length before and after the points (4 each), then 8
// for each point, so 9 + 32 = 41.
constexpr std::int32_t kBezierRecordLength = 9 + 8 * kBezierPoints;
// Sign bytes of the centre's hundredths.
constexpr unsigned char kFractionSubtracted = 0;
constexpr unsigned char kFractionAdded = 2;
// Direction bytes.
constexpr unsigned char kDirectionFlagClear = 2;
constexpr unsigned char kDirectionFlagSet = 0;
// The window of the settings block has this width to height.
constexpr double kWindowWidth = 18.0;
constexpr double kWindowHeight = 13.0;
}  // namespace

CKVFormaxaV3::CKVFormaxaV3() = default;
CKVFormaxaV3::~CKVFormaxaV3() = default;

// The scale must be stored before the base class runs, because DevicePoint divides by it; zero or
// a negative scale becomes 1. Blocks left from an earlier export are freed first, and the new ones
// are freed whatever the result.
int CKVFormaxaV3::Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
                         const CDRect* sheet, int flag)
{
    m_exportScale = scale > 0.0 ? scale : 1.0;
    FreeBlocks();
    if (!NewBlock())
        return kFormaxaNoObject;
    const int result = CKVFileType::Export(archive, drawing, m_exportScale, settingsA, settingsB, sheet, flag);
    FreeBlocks();
    return result;
}

// Sets the mapping for the same scale rule as Export. One device unit covers s / kUnitsPerMm in
// the drawing, and the tolerance is half of that, so differences below it are lost in rounding
// anyway.
void CKVFormaxaV3::PrepareContext(CDrawParams* ctx, double scale, int flag)
{
    CKVFileType::PrepareContext(ctx, scale, flag);
    if (!ctx)
        return;
    const double s = scale > 0.0 ? scale : 1.0;
    CDeviceMapping& map = ctx->m_map;
    map.deviceMin = 0;
    map.deviceMax = kDeviceMax;
    map.worldOriginX = -kOriginMmX * s;
    map.worldOriginY = -kOriginMmY * s;
    map.worldToDeviceX = map.worldToDeviceY = kUnitsPerMm / s;
    map.deviceToWorldX = map.deviceToWorldY = s / kUnitsPerMm;
    ctx->m_tolerances.m_absTolA = s / (2.0 * kUnitsPerMm);
    ctx->m_pageRect = CDRect(-kOriginMmX * s, kOriginMmY * s, kOriginMmX * s, -kOriginMmY * s);
    // The last point starts at the drawing origin, where the element record puts the pen.
    ctx->m_refPoint = CDPoint();
}

// Divides out the export scale, converts to device units and moves the drawing origin to
// (kOriginX, kOriginY). Each axis is clamped on its own to 0..kDeviceMax, so a point off the page
// lands on its edge instead of failing the export.
void CKVFormaxaV3::DevicePoint(const CDPoint& p, const CDrawParams& ctx, std::int32_t& x, std::int32_t& y) const
{
    int vx = 0, vy = 0;
    CIV::RoundClamp(p.x * kUnitsPerMm / m_exportScale + kOriginX, vx, 0, kDeviceMax);
    CIV::RoundClamp(p.y * kUnitsPerMm / m_exportScale + kOriginY, vy, 0, kDeviceMax);
    (void)ctx;
    x = vx;
    y = vy;
}

void CKVFormaxaV3::WritePoint(const CDPoint& p, const CDrawParams& ctx)
{
    std::int32_t x = 0, y = 0;
    DevicePoint(p, ctx, x, y);
    AppendInt32(x);
    AppendInt32(y);
}

// Opens the element record and works out the settings block, which is only kept in m_settings
// here: it belongs in front of the records, and FinishExport writes it there.
int CKVFormaxaV3::ExportDrawing(CDrawParams* ctx)
{
    if (!ctx)
        return 0;
    // The window: the sheet widened to the sibling product's proportions from its lower left.
    CDRect sheet = m_pExportLimits ? *m_pExportLimits : CDRect();
    // The sheet's y may run either way, so the lower left corner is taken by minimum and the sizes
    // by absolute value.
    const double left = std::min(sheet.left, sheet.right), bottom = std::min(sheet.top, sheet.bottom);
    double width = std::fabs(sheet.Width()), height = std::fabs(sheet.Height());
    // Only the side that is too short grows, so the whole sheet stays inside. A sheet of 297 x 210
    // needs 297 * 13 / 18 = 214.5 in height and gets it; one of 210 x 297 is widened to about
    // 411.2.
    if (height > width * kWindowHeight / kWindowWidth)
        width = height * kWindowWidth / kWindowHeight;
    else
        height = width * kWindowHeight / kWindowWidth;
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DevicePoint(CDPoint(left, bottom), *ctx, x0, y0);
    DevicePoint(CDPoint(left + width, bottom + height), *ctx, x1, y1);
    m_settings = SettingsBlock(x0, y0, x1, y1);

    // The state WritePenRecord compares with: a first shape wanting pattern length 0, colour index
    // 1 and line type 0 gets no pen record, any other pen does.
    m_pen = RecordPen{0, 1, 0};
    AppendByte(kElement);
    AppendInt32(kOriginX);
    AppendInt32(kOriginY);
    AppendInt32(1);
    AppendInt32(kDefaultPatternLength);
    AppendByte(1);
    AppendByte(0);
    AppendByte(0);
    return 1;
}

// Writes a pen record only when the pen differs from the last one written, which m_pen remembers.
// While the context has a path it does nothing, so neither m_pen nor m_fillIndex changes inside
// one.
void CKVFormaxaV3::WritePenRecord(CShape* shape, CDrawParams* ctx)
{
    if (!shape || ctx->m_path)
        return;
    const CShapePen& pen = shape->GetPen();
    RecordPen wanted;
    if (pen.IsNone()) {
        wanted = RecordPen{kDefaultPatternLength, 0, 0};
    } else if (pen.m_style >= 1 && pen.m_style <= kLastWrittenStyle) {
        // The pitch becomes device units without the export scale, and is clamped before the cast
        // so that a huge value cannot overflow the integer.
        const double length = std::round(pen.m_pitch * kUnitsPerMm);
        wanted.patternLength = static_cast<std::int32_t>(std::clamp(length, 0.0, static_cast<double>(kDeviceMax)));
        wanted.colourIndex = NearestPaletteIndex(pen.m_colour);
        wanted.lineType = pen.m_style - 1;
    } else {
        wanted = RecordPen{kDefaultPatternLength, NearestPaletteIndex(pen.m_colour), 0};
    }
    // The fill index is taken before the comparison below, since a shape may change its fill and
    // keep its pen; BeginPath writes it later.
    const CShapeBrush& brush = shape->GetBrush();
    if (brush.IsSolidGraduatedOrTexture())
        m_fillIndex = NearestPaletteIndex(brush.GetFillColour());
    if (wanted == m_pen)
        return;
    AppendByte(kPen);
    AppendInt32(wanted.patternLength);
    AppendByte(static_cast<BYTE>(wanted.colourIndex));
    AppendByte(static_cast<BYTE>(wanted.lineType));
    m_pen = wanted;
}

// Leaves m_refPoint alone: the caller sets it once its own record has moved the pen. Shapes that
// join end to end therefore need no move between them.
void CKVFormaxaV3::WriteMoveIfNeeded(const CDPoint& start, CDrawParams* ctx)
{
    if (!ctx->m_refPoint.NotEquals(start))
        return;
    AppendByte(kMove);
    WritePoint(start, *ctx);
    AppendByte(0);
}

int CKVFormaxaV3::OutputLine(CLine* line, CDrawParams* ctx)
{
    if (!line || !ctx)
        return 1;
    WritePenRecord(line, ctx);
    WriteMoveIfNeeded(line->Start(), ctx);
    AppendByte(kLineTo);
    WritePoint(line->End(), *ctx);
    ctx->m_refPoint = line->End();
    return 1;
}

// A dot is a line of no length: the pen goes to the point if it is elsewhere, then draws to the
// same place.
int CKVFormaxaV3::OutputPoint(CSinglePoint* point, CDrawParams* ctx)
{
    if (!point || !ctx)
        return 1;
    WritePenRecord(point, ctx);
    WriteMoveIfNeeded(point->Point(), ctx);
    AppendByte(kLineTo);
    WritePoint(point->Point(), *ctx);
    ctx->m_refPoint = point->Point();
    return 1;
}

// Unlike OutputPoint, this writes no pen record and leaves m_refPoint as it was, so the next line
// still joins on to the shape before the point.
int CKVFormaxaV3::OutputSinglePoint(CSinglePoint* point, CDrawParams* ctx)
{
    if (!point || !ctx)
        return 1;
    AppendByte(kSinglePoint);
    WritePoint(point->Point(), *ctx);
    return 1;
}

// Takes cubic curves only and answers 0 for anything else. No move is needed, as the record holds
// its own first point; the pen is then counted as standing at the last.
int CKVFormaxaV3::OutputBezier(CShape* shape, CDrawParams* ctx)
{
    auto* curve = dynamic_cast<CCurve*>(shape);
    if (!curve || !ctx || curve->Degree() != kCurveCubic)
        return 0;
    WritePenRecord(curve, ctx);
    AppendByte(kBezier);
    AppendInt32(kBezierRecordLength);
    for (int i = 0; i < kBezierPoints; ++i)
        WritePoint(curve->Point(i), *ctx);
    AppendInt32(kBezierRecordLength);
    ctx->m_refPoint = curve->Last();
    return 1;
}

// Arcs and circles share this layout: three rounded points, the centre's lost fraction for x and
// then y, and the direction.
void CKVFormaxaV3::WriteRoundRecord(unsigned char code, const CDPoint& centre, const CDPoint& start,
                                    const CDPoint& end, int direction, CDrawParams* ctx)
{
    AppendByte(code);
    WritePoint(centre, *ctx);
    WritePoint(start, *ctx);
    WritePoint(end, *ctx);
    // The centre's hundredths of a device unit, each axis on its own.
    const double exact[2] = {centre.x * kUnitsPerMm / m_exportScale + kOriginX,
                             centre.y * kUnitsPerMm / m_exportScale + kOriginY};
    // A centre at 1234.37 is written as 1234 with sign byte 2 and 37; one at 1234.63 rounds up to
    // 1235, so it gets sign byte 0 and 37 to take away.
    for (const double v : exact) {
        int rounded = 0;
        CIV::RoundClamp(v, rounded, 0, kDeviceMax);
        int f = 0;
        CIV::RoundClamp((v - rounded) * 100.0, f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        AppendByte(f >= 0 ? kFractionAdded : kFractionSubtracted);
        AppendByte(static_cast<BYTE>(f >= 0 ? f : -f));
    }
    // The values run against intuition: a direction other than zero writes 0, and zero writes 2.
    AppendByte(direction ? kDirectionFlagSet : kDirectionFlagClear);
}

int CKVFormaxaV3::OutputArc(CArc* arc, CDrawParams* ctx)
{
    if (!arc || !ctx)
        return 0;
    WritePenRecord(arc, ctx);
    CDPoint end;
    arc->GetEndPoint(&end);
    WriteRoundRecord(kArc, arc->Centre(), arc->Start(), end, arc->Direction(), ctx);
    // Must be set before the sides are drawn: the first one starts at the arc's end and so needs
    // no move.
    ctx->m_refPoint = end;
    // A chord or pie is closed by its straight sides: from the arc's end (to the centre) back
    // to its start.
    CShapePen pen(arc->GetPen());
    CLine side(&pen, nullptr, arc->GetLayer());
    auto draw = [&](const CDPoint& from, const CDPoint& to) {
        side.SetPoints(from, to);
        OutputLine(&side, ctx);
    };
    if (arc->Kind() == kArcChord) {
        draw(end, arc->Start());
    } else if (arc->Kind() == kArcPie) {
        draw(end, arc->Centre());
        draw(arc->Centre(), arc->Start());
    }
    return 1;
}

// Start and end are both the radius point, which is also where the next shape finds the pen.
int CKVFormaxaV3::OutputCircle(CCircle* circle, CDrawParams* ctx)
{
    if (!circle || !ctx)
        return 0;
    WritePenRecord(circle, ctx);
    WriteRoundRecord(kCircle, circle->Centre(), circle->RadiusPoint(), circle->RadiusPoint(), circle->Direction(),
                     ctx);
    ctx->m_refPoint = circle->RadiusPoint();
    return 1;
}

// Chooses the start code and keeps the matching end code in m_pathEnd for EndPath. There is room
// for one end code only, so paths must not nest. A closed shape whose brush is neither empty nor
// solid, graduated or textured gets no start code, and m_pathEnd stays 0.
int CKVFormaxaV3::BeginPath(CShape* shape, CDrawParams* ctx)
{
    if (!shape || !ctx)
        return 1;
    // Goes first because it may set m_fillIndex, which the path start writes below.
    WritePenRecord(shape, ctx);
    const CShapeBrush& brush = shape->GetBrush();
    m_pathEnd = 0;
    if (brush.IsEmpty() || !shape->IsClosed()) {
        AppendByte(kPathStart);
        m_pathEnd = kPathEnd;
    } else if (brush.IsSolidGraduatedOrTexture()) {
        const bool outlined = !shape->GetPen().IsNone();
        AppendByte(outlined ? kOutlinedPathStart : kFilledPathStart);
        AppendByte(static_cast<BYTE>(m_fillIndex));
        m_pathEnd = outlined ? kOutlinedPathEnd : kFilledPathEnd;
    }
    return 1;
}

// Writes nothing when BeginPath chose no code, and clears the code so that a second call adds no
// stray end.
int CKVFormaxaV3::EndPath(CShape*, CDrawParams*)
{
    if (m_pathEnd)
        AppendByte(m_pathEnd);
    m_pathEnd = 0;
    return 1;
}

int CKVFormaxaV3::BeginFill(CShape*, CDrawParams*)
{
    AppendByte(kFillBegin);
    return 1;
}

int CKVFormaxaV3::EndFill(CShape*, CDrawParams*)
{
    AppendByte(kFillEnd);
    return 1;
}

int CKVFormaxaV3::BeginDimension(CShape*, CDrawParams*)
{
    AppendByte(kDimensionBegin);
    return 1;
}

int CKVFormaxaV3::EndDimension(CShape*, CDrawParams*)
{
    AppendByte(kDimensionEnd);
    return 1;
}

// The pen record has no field for a width, so only pens of width 0 pass. Styles below 1 pass too
// and are written as line type 0.
int CKVFormaxaV3::CanOutputPen(const CShapePen& pen) { return pen.m_style <= kLastWrittenStyle && pen.m_width == 0.0; }

// Drops what the records cannot carry and answers 1 only if something was changed. Graduated and
// textured brushes are removed here, whereas AdjustBrush turns a brush into its plain fill colour.
int CKVFormaxaV3::AdjustPenAndBrush(const CDRect&, CDrawParams*, CShapePen& pen, CShapeBrush& brush)
{
    int changed = 0;
    if (pen.m_width != 0.0) {
        pen.m_width = 0.0;
        changed = 1;
    }
    if (brush.IsGraduated() || brush.IsTexture()) {
        brush.SetNone();
        changed = 1;
    }
    return changed;
}

int CKVFormaxaV3::AdjustBrush(CShapeBrush& brush)
{
    const COLORREF colour = brush.GetFillColour();
    brush.SetSolidColour(colour);
    return 1;
}

// The order here is the order in the file: header text, its tail, settings, the buffered records,
// end byte. The records had to wait in the blocks until this point.
int CKVFormaxaV3::FinishExport(CDrawParams*)
{
    std::string header(kHeaderText);
    // Pads with blanks, or cuts, to the fixed length, so what follows starts at the same offset.
    header.resize(kHeaderLength, ' ');
    WriteRaw(header.data(), static_cast<UINT>(header.size()));
    WriteRaw(kHeaderTail.data(), static_cast<UINT>(kHeaderTail.size()));
    // Without a full settings block from ExportDrawing, one with an empty window stands in, which
    // keeps the records at their place.
    if (m_settings.size() != static_cast<std::size_t>(kSettingsLength))
        m_settings = SettingsBlock(0, 0, 0, 0);
    WriteRaw(m_settings.data(), static_cast<UINT>(m_settings.size()));
    FlushBlocks();
    const unsigned char end = kEndOfData;
    WriteRaw(&end, 1);
    return 1;
}
