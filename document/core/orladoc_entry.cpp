// Coordinates typed into the top information area: read in the drawing's own units and turned
// into the point of the next event, so that a tool takes them as it takes a click.
#include <cmath>

#include "document/core/orladoc.h"
#include "foundation/finitecheck.h"
#include "foundation/parsevalue.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "shell/kvdialog.h"

namespace {
constexpr int kEntryRelative = 1;
constexpr int kEntryPolar = 2;
constexpr int kEntryNoTool = 0;
constexpr int kEntryBadFirst = 1;
constexpr int kEntryBadSecond = 2;
constexpr int kEntryPoint = 3;
constexpr int kStrBadCoordinates = 1032;     // "Bad entry of coordinates"
constexpr int kStrSelectToolFirst = 1033;    // "Must select drawing tool first!"
constexpr double kEntryPi = 3.1415926535;

bool WithinEntryRange(double v) { return WithinCoordinateRange(v); }
}  // namespace

int COrlaDoc::EnterCoordinates(const CString& first, const CString& second, int kind)
{
    if (m_toolState.curTool == kCmdSelectATool) {
        KVMessageBoxId(kStrSelectToolFirst, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        return kEntryNoTool;
    }
    const CUnits& units = m_drawSet.m_units;
    int error = kParseOk;
    const double a = units.ParseLength(first, &error);
    if (error != kParseOk || !std::isfinite(a)) {
        KVMessageBoxId(kStrBadCoordinates, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        return kEntryBadFirst;
    }
    error = kParseOk;
    const double b = kind == kEntryPolar ? units.ParseDirection(second, &error) : units.ParseLength(second, &error);
    if (error != kParseOk || !std::isfinite(b)) {
        KVMessageBoxId(kStrBadCoordinates, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        return kEntryBadSecond;
    }
    CDPoint point;
    if (kind == kEntryPolar) {
        const double t = b * kEntryPi / 180.0;
        point = CDPoint(m_refPoint.x + a * std::cos(t), m_refPoint.y + a * std::sin(t));
    } else {
        // Along the grid's own axes when they are skewed.
        CDPoint offset(a, b);
        if (m_drawSet.m_gridAngleKind != kGridOrthogonal)
            FromSkewed(CDPoint(a, b), offset);
        const CDPoint& from = kind == kEntryRelative ? m_refPoint : m_drawSet.m_origin;
        point = CDPoint(from.x + offset.x, from.y + offset.y);
    }
    // A point beyond the coordinate range is refused; the field that took it there is corrected.
    if (!WithinEntryRange(point.x) || !WithinEntryRange(point.y)) {
        KVMessageBoxId(IDS_POINT_OUT_OF_RANGE, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        const bool secondTooLarge = kind != kEntryPolar && !WithinEntryRange(b) && WithinEntryRange(a);
        return secondTooLarge ? kEntryBadSecond : kEntryBadFirst;
    }
    m_toolState.eventPoint = point;
    ShowHelpMessage(m_toolState.curTool);
    m_editState.oneShotSuspend = 1;
    return kEntryPoint;
}
