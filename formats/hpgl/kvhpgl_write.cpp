// The HP-GL writer: every outline arrives here as straight segments, which become pen-up moves
// and pen-down draws in plotter units.
#include <algorithm>
#include <limits>
#include <string>

#include "foundation/civ.h"
#include "formats/hpgl/kvhpgl.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {
// Strokes reach WriteStroke from OutputLine and OutputPoint, and it writes pen selects, moves and
// draws in absolute coordinates through WritePoint. PrepareContext sets the scale that WritePoint
// multiplies by, and ExportDrawing resets the pen, move and colour state that the strokes then
// share, so both must run before the first stroke.
constexpr int kDeviceMin = std::numeric_limits<int>::min();
constexpr int kDeviceMax = std::numeric_limits<int>::max();
// The output line width is half a plotter unit.
constexpr double kHalfUnit = 0.5;
constexpr const char* kAbsolutePlotting = "PA;";
constexpr const char* kSelectPen = "SP";
constexpr const char* kPenUp = "PU";
constexpr const char* kPenDown = "PD";
constexpr char kTerminator = ';';
constexpr char kComma = ',';
}  // namespace

void CKVHPGL::PrepareContext(CDrawParams* ctx, double scale, int flag)
{
    CKVFileType::PrepareContext(ctx, scale, flag);
    if (!ctx)
        return;
    // A scale of zero or below falls back to 1, which also keeps the divisions below defined.
    const double s = scale > 0.0 ? scale : 1.0;
    CDeviceMapping& map = ctx->m_map;
    map.deviceMin = kDeviceMin;
    map.deviceMax = kDeviceMax;
    map.worldOriginX = 0.0;
    map.worldOriginY = 0.0;
    map.worldToDeviceX = kUnitsPerMm / s;
    map.worldToDeviceY = kUnitsPerMm / s;
    map.deviceToWorldX = s / kUnitsPerMm;
    map.deviceToWorldY = s / kUnitsPerMm;
    const CDrawSettings* settings = ctx->Settings();
    // Half a plotter unit is converted back to world units, so the tolerance doubles when the
    // scale goes from 1 to 2. Settings with wholeUseTolerance keep the tolerance already in the
    // context.
    if (!(settings && settings->wholeUseTolerance))
        ctx->m_tolerances.m_absTolA = kHalfUnit * s / kUnitsPerMm;
    ctx->m_pageRect = CDRect(kDeviceMin * map.deviceToWorldX, kDeviceMax * map.deviceToWorldY,
                             kDeviceMax * map.deviceToWorldX, kDeviceMin * map.deviceToWorldY);
}

int CKVHPGL::ExportDrawing(CDrawParams*)
{
    // No stroke yields pen number -1, so the first one is forced to write a pen select.
    m_exportPen = -1;
    m_exportMoved = FALSE;
    m_penColours.clear();
    WriteString(CString(kAbsolutePlotting));
    return 1;
}

void CKVHPGL::WritePoint(const char* command, const CDPoint& point, const CDrawParams& ctx)
{
    int x = 0, y = 0;
    // Coordinates beyond the device range are held at its ends.
    CIV::RoundClamp(point.x * ctx.m_map.worldToDeviceX, x, ctx.m_map.deviceMin, ctx.m_map.deviceMax);
    CIV::RoundClamp(point.y * ctx.m_map.worldToDeviceY, y, ctx.m_map.deviceMin, ctx.m_map.deviceMax);
    WriteString(CString(std::string(command) + std::to_string(x) + kComma + std::to_string(y) + kTerminator));
}

int CKVHPGL::OutputLine(CLine* line, CDrawParams* ctx)
{
    if (!line || !ctx)
        return 1;
    WriteStroke(line->GetPen(), line->Start(), line->End(), *ctx);
    return 1;
}

int CKVHPGL::OutputPoint(CSinglePoint* point, CDrawParams* ctx)
{
    if (!point || !ctx || !ctx->m_dashWalk)
        return 0;
    const CDPoint at = point->Point();
    // Start and end coincide, so the pen goes down on the spot and leaves a dot.
    WriteStroke(point->GetPen(), at, at, *ctx);
    ctx->m_refPoint = at;
    ctx->m_continuation = 1;
    return 1;
}

void CKVHPGL::WriteStroke(const CShapePen& pen, const CDPoint& a, const CDPoint& b, const CDrawParams& ctx)
{
    int number = 0;
    if (!pen.IsNone()) {
        const auto at = std::find(m_penColours.begin(), m_penColours.end(), pen.m_colour);
        // Pens are numbered from 1 in the order their colours first appear: red, blue, red gives
        // 1, 2, 1. Zero is kept for a pen that is none.
        if (at == m_penColours.end()) {
            m_penColours.push_back(pen.m_colour);
            number = static_cast<int>(m_penColours.size());
        } else {
            number = static_cast<int>(at - m_penColours.begin()) + 1;
        }
    }
    if (number != m_exportPen) {
        WriteString(CString(kSelectPen + std::to_string(number) + kTerminator));
        m_exportPen = number;
    }
    // The plotter's pen may stand anywhere when the file begins: the first line starts with a
    // move even from the origin.
    if (!m_exportMoved || !a.Equals(ctx.m_refPoint))
        WritePoint(kPenUp, a, ctx);
    m_exportMoved = TRUE;
    WritePoint(kPenDown, b, ctx);
}
