// Arcs and circles in the machine languages that have an arc command. A language without one,
// or a device with "Use arc command" off, declines the shape and it is drawn as strokes.
#include <algorithm>
#include <cmath>

#include "foundation/geomconst.h"
#include "output/languagetraits.h"
#include "output/odevice.h"
#include "output/plotterlanguage.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"

using namespace writer;

namespace {

// The HP-GL arc's chord angle is the step angle, but never coarser than this many degrees.
constexpr double kHpglMaxChordDegrees = 5.0;
constexpr double kFullTurnDegrees = 360.0;
// The writer's temporary shapes lie on no layer.
constexpr int kNoLayer = -1;
// GP-GL writes its angles in tenths of a degree.
constexpr double kGpglAngleScale = 10.0;

CDRect CircleBox(const CDPoint& centre, double radius)
{
    return CDRect(centre.x - radius, centre.y + radius, centre.x + radius, centre.y - radius);
}

double Degrees(double radians) { return radians * 180.0 / kPi; }

// The start angle shifted by a turn so that the span from it to the end angle runs the way the
// shape does.
double AdjustedStart(double a0, double a1, BOOL clockwise)
{
    if (!clockwise && a0 > a1)
        return a0 - kFullTurnDegrees;
    if (clockwise && a0 < a1)
        return a0 + kFullTurnDegrees;
    return a0;
}

}  // namespace

BOOL CPlotterLanguage::CircleToDevice(double radius, const CDPoint* source, CDPoint* device, int count,
                                      const CDeviceMapping& mapping) const
{
    CDRect deviceBox;
    return ToDeviceRect(CircleBox(source[0], radius), deviceBox, mapping) &&
           ToDevicePoints(source, device, count, mapping);
}

BOOL CPlotterLanguage::WritesArcs() const
{
    return m_pDevice && m_pDevice->m_languageSetup.m_bUseArcCommand && Traits().arcs != ArcCommand::None;
}

double CPlotterLanguage::ArcStepAngle(const CDRect& extent, double radius, CDrawParams* ctx) const
{
    CIntersectParams tolerances = ctx->m_tolerances;
    tolerances.ScaleToRect(extent, FALSE);
    return ChordStepAngle(radius, tolerances.m_tolerance / 2.0);
}

void CPlotterLanguage::WriteArcPlunge()
{
    const double down = m_dZDownSent;
    if (down == m_dZ)
        return;
    const double x = m_ptPos.x;
    const double y = m_ptPos.y;
    switch (Traits().arcs) {
    case ArcCommand::GcodeFeed:
        Line(m_strG + "1X" + N(x) + "Y" + N(y) + "Z" + N(down) + "F" + N(FeedPerMinute(m_dZFeedSent)));
        break;
    case ArcCommand::Conect:
        SendConectLine(m_strG + "1X" + N(x) + "Y" + N(y) + "Z" + N(down) + "F" +
                           N(FeedPerMinute(m_dZFeedSent)) + m_strTerminator,
                       x, y, down);
        break;
    case ArcCommand::Denford:
        Line("z=" + N(down));
        Line("feed=" + N(m_dZFeedSent * kSecondsPerMinute * Units()));
        Line("LINEAR_TRAV");
        break;
    default:
        break;
    }
}

void CPlotterLanguage::WriteArcSpan(const CDPoint& from, const CDPoint& to, const CDPoint& centre, double radius,
                                    BOOL clockwise)
{
    const CString motion = m_strG + (clockwise ? "2X" : "3X") + N(to.x) + "Y" + N(to.y);
    switch (Traits().arcs) {
    case ArcCommand::GcodeNoFeed:
        Line(motion + "I" + N(centre.x - from.x) + "J" + N(centre.y - from.y));
        break;
    case ArcCommand::GcodeFeed:
        Line(motion + "I" + N(centre.x - from.x) + "J" + N(centre.y - from.y) + "F" +
             N(FeedPerMinute(m_dSpeedSent)));
        break;
    case ArcCommand::Conect: {
        // The Conect centre words are absolute, and I carries the centre's Y.
        const double wholeRadius = std::floor(radius + 0.5);
        SendConectLine(motion + "I" + N(centre.y) + "K" + N(centre.x) + "R" + N(wholeRadius) + "F" +
                           N(FeedPerMinute(m_dSpeedSent)) + m_strTerminator,
                       to.x, to.y, m_dZDownSent);
        break;
    }
    default:
        break;
    }
}

void CPlotterLanguage::WriteRoundCommands(const CRoundStroke& s, double stepRadians)
{
    const double step = Degrees(stepRadians);
    const double n = s.clockwise ? -1.0 : 1.0;
    const double a1 = s.startDegrees + n * s.sweepDegrees;
    const double a0 = AdjustedStart(s.startDegrees, a1, s.clockwise);
    const CString centre = N(s.centre.x) + "," + N(s.centre.y);
    switch (Traits().arcs) {
    case ArcCommand::Hpgl:
        Line("PD;AA" + centre + "," + N(n * s.sweepDegrees) + "," + N(std::min(step, kHpglMaxChordDegrees)));
        break;
    case ArcCommand::Dxy:
        // A circle runs its centre line straight into the G line.
        if (s.full)
            WriteString("A" + centre);
        else
            Line("A" + centre);
        Line("G" + N(s.radius) + "," + N(a0) + "," + N(a1));
        break;
    case ArcCommand::Gpgl:
        Line("W" + centre + "," + N(s.radius) + "," + N(s.radius) + "," + N(a0 * kGpglAngleScale) + "," +
             N(a1 * kGpglAngleScale));
        break;
    case ArcCommand::GcodeNoFeed:
    case ArcCommand::GcodeFeed:
    case ArcCommand::Conect:
        WriteArcPlunge();
        if (s.full) {
            // G-code has no whole-circle word: two half circles through the opposite point.
            const CDPoint opposite(2.0 * s.centre.x - s.start.x, 2.0 * s.centre.y - s.start.y);
            WriteArcSpan(s.start, opposite, s.centre, s.radius, s.clockwise);
            WriteArcSpan(opposite, s.start, s.centre, s.radius, s.clockwise);
        } else {
            WriteArcSpan(s.start, s.end, s.centre, s.radius, s.clockwise);
        }
        break;
    case ArcCommand::Denford:
        WriteArcPlunge();
        Line("cx=" + N(s.centre.x));
        Line("cy=" + N(s.centre.y));
        Line("angle=" + N(n * s.sweepDegrees));
        Line("feed=" + N(m_dSpeedSent * kSecondsPerMinute * Units()));
        Line("CIRC_TRAV");
        break;
    case ArcCommand::None:
        break;
    }
    m_ptPos = s.full ? s.start : s.end;
    m_dZ = m_dZDownSent;
}

void CPlotterLanguage::WriteArc(const CArc& arc, double stepRadians)
{
    CDPoint points[3] = {arc.Centre(), arc.Start(), arc.End()};
    for (CDPoint& p : points)
        TransformPoint(p.x, p.y);
    // Rebuilt from the turned points, so that the angles follow a rotated output.
    const CArc turned(points[0], points[1], points[2], arc.Direction(), &arc.GetPen(), &arc.GetBrush(),
                      arc.Kind(), kNoLayer);
    CRoundStroke s;
    s.centre = points[0];
    s.start = points[1];
    s.end = points[2];
    s.radius = turned.Radius();
    s.clockwise = turned.Direction() != 0;
    s.startDegrees = Degrees(turned.StartAngle());
    s.sweepDegrees = Degrees(turned.Sweep());
    WriteRoundCommands(s, stepRadians);
}

void CPlotterLanguage::WriteCircle(const CCircle& circle, double stepRadians)
{
    CDPoint points[2] = {circle.Centre(), circle.RadiusPoint()};
    for (CDPoint& p : points)
        TransformPoint(p.x, p.y);
    const CShapeBrush noFill;
    const CCircle turned(points[0], points[1], circle.Direction(), &circle.GetPen(), &noFill, kNoLayer);
    CRoundStroke s;
    s.centre = points[0];
    s.start = points[1];
    s.end = points[1];
    s.full = TRUE;
    s.radius = turned.Radius();
    s.clockwise = turned.Direction() != 0;
    s.startDegrees = Degrees(turned.StartAngle());
    s.sweepDegrees = kFullTurnDegrees;
    WriteRoundCommands(s, stepRadians);
}

int CPlotterLanguage::OutputArc(CArc* arc, CDrawParams* ctx)
{
    if (!arc || !ctx || !WritesArcs())
        return 0;
    CDRect extent;
    arc->GetExtent(&extent);
    // An arc the sheet does not hold whole goes as strokes, which are cut back to the sheet.
    if (!SheetHolds(extent))
        return 0;
    const CDPoint source[3] = {arc->Centre(), arc->Start(), arc->End()};
    CDPoint device[3];
    // The whole circle must fit the device's range, not just the arc.
    if (!CircleToDevice(arc->Radius(), source, device, 3, ctx->m_map))
        return 0;
    const double step = ArcStepAngle(extent, arc->Radius(), ctx);
    const CArc deviceArc(device[0], device[1], device[2], arc->Direction(), &arc->GetPen(), &arc->GetBrush(),
                         arc->Kind(), kNoLayer);
    if (deviceArc.IsDegenerate())
        return 0;
    SetStrokeStart(device[1]);
    BeginStroke();
    WriteArc(deviceArc, step);
    if (arc->Kind() == kArcChord) {
        PenDownTo(device[1].x, device[1].y, 1);
    } else if (arc->Kind() == kArcPie) {
        PenDownTo(device[0].x, device[0].y, 1);
        PenDownTo(device[1].x, device[1].y, 1);
    }
    return 1;
}

int CPlotterLanguage::OutputCircle(CCircle* circle, CDrawParams* ctx)
{
    if (!circle || !ctx || !WritesArcs())
        return 0;
    const double r = circle->Radius();
    if (!SheetHolds(CircleBox(circle->Centre(), r)))
        return 0;
    const CDPoint source[2] = {circle->Centre(), circle->RadiusPoint()};
    CDPoint device[2];
    if (!CircleToDevice(r, source, device, 2, ctx->m_map))
        return 0;
    const double step = ArcStepAngle(CircleBox(source[0], r), r, ctx);
    const CCircle deviceCircle(device[0], device[1], circle->Direction(), &circle->GetPen(), &circle->GetBrush(),
                               kNoLayer);
    // The tool is at the radius point and lowered before a collapsed circle is found: the
    // caller's own output then starts from there.
    SetStrokeStart(device[1]);
    BeginStroke();
    if (deviceCircle.IsDegenerate())
        return 0;
    WriteCircle(deviceCircle, step);
    return 1;
}
