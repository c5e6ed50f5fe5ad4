// The HP-GL commands the reader understands: plotting, arcs and circles, rectangles and
// wedges, the polygon buffer, scaling, pens, line and fill types, and labels.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/intersectparams.h"
#include "foundation/units.h"
#include "formats/hpgl/kvhpgl.h"
#include "platform/base/codepage.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/textconst.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Degrees in one radian: dividing an angle by it gives radians for the sine and cosine, and
// multiplying turns the result of std::atan2 into degrees.
constexpr double kDegrees = 180.0 / kPi;
constexpr int kAnticlockwise = 0;
constexpr int kClockwise = 1;
constexpr double kFullTurn = 360.0;
// kvhpgl_read.cpp has its own pair of these values for the constructor. Change both together, or a
// new reader and the IN command would start from different areas.
constexpr double kDefaultP2X = 16800.0;
constexpr double kDefaultP2Y = 11880.0;
// Characters: default width and height (mm), and the plotter's pitches as multiples of them.
constexpr double kDefaultCharWidth = 2.85;
constexpr double kDefaultCharHeight = 3.75;
constexpr double kCharacterPitch = 1.5;
// What the hatch of shapes not made yet is reckoned at: the sides of a rectangle and of a wedge
// (two radii and an arc), and each node of a glyph's outline at four segments: most are curves
// that a hatch line is walked against in steps, and a label of @ costs some three times one of
// M a line.
constexpr double kQuadSides = 4.0;
constexpr double kWedgeSides = 3.0;
constexpr double kGlyphNodePrice = 4.0;
constexpr double kLinePitch = 2.0;
constexpr double kSpaceWidthDivisor = 0.67;
constexpr double kCentimetre = 10.0;
constexpr double kDefaultRelativeCharWidth = 0.75;   // percent of P2 - P1
constexpr double kDefaultRelativeCharHeight = 1.5;
constexpr double kLabelSideShift = 0.165;            // of a character width
constexpr int kLabelOriginLast = 19;
// Origins 1 to 9 and 11 to 19 form two grids. This one lies between them: PlaceLabel then keeps
// the alignment as it was and shifts nothing.
constexpr int kLabelOriginKeep = 10;
constexpr char kDefaultTerminator = 3;
constexpr int kLineFeedOn = 1;
constexpr int kTextPathLast = 3;
constexpr int kTextPathLeft = 2;
constexpr int kTextPathDown = 1;
constexpr int kTextPathUp = 3;
// Pens: thickness range and default, default width, default pattern length (percent of the
// window's diagonal), relative pen width without a value.
constexpr double kThicknessMin = 0.1;
constexpr double kThicknessMax = 5.0;
constexpr double kThicknessDefault = 0.3;
constexpr double kDefaultPenWidth = 0.35;
constexpr double kRelativePenWidth = 1.0;
constexpr double kDefaultPatternPercent = 4.0;
constexpr int kTablePensLast = 255;
constexpr int kLineTypeLast = 6;
constexpr int kLineTypeDots = 0;
constexpr int kLineTypeRestore = 99;
constexpr int kLineTypeAbsolute = 1;
// Fill types.
constexpr int kFillTypeSolidBothWays = 1;
constexpr int kFillTypeHatch = 3;
constexpr int kFillTypeCrossHatch = 4;
constexpr double kDefaultHatchPercent = 1.0;
constexpr double kDefaultTick = 0.5;
constexpr double kPercent = 100.0;
constexpr double kIsotropicCentre = 50.0;

// Turns a vector anticlockwise by degrees: (1, 0) at 90 becomes (0, 1). The label code works out
// shifts as if the text ran along x and turns them last.
CDPoint Rotated(const CDPoint& v, double degrees)
{
    const double a = degrees / kDegrees, c = std::cos(a), s = std::sin(a);
    return CDPoint(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Terminator keeps its default when one of these is asked for. 10 and 59 are the line feed and the
// semicolon, which the command reader takes as the end of a command.
bool IsForbiddenTerminator(int c) { return c == 0 || c == 5 || c == 10 || c == 27 || c == 59; }
}  // namespace

// ---- plotting ---------------------------------------------------------------------------

int CKVHPGL::Plot()
{
    // PU, PD, PA and PR share this path: the second letter changes one switch, which stays set for
    // later commands, and any points that follow are plotted with it.
    switch (m_command[1]) {
    case 'U': m_penDown = FALSE; break;
    case 'D': m_penDown = TRUE; break;
    case 'A': m_relative = FALSE; break;
    default: m_relative = TRUE; break;
    }
    // PU; is three characters long, too short to hold a point, so it sets the switch and moves
    // nothing.
    if (m_command.size() < 4)
        return kDone;
    // One point per turn. On the first turn m_parse stands behind the mnemonic, which is dropped
    // together with the first point. A lone end character left in the buffer ends the loop.
    do {
        CDPoint p;
        if (const int r = ReadPoint(m_relative, p); r != kDone)
            return r;
        if (m_penDown) {
            // In dot mode both ends of the move are marked and no line joins them.
            if (m_dotMode) {
                if (const int r = Add(new CSinglePoint(m_current, m_pen, m_outlineBrush, m_layer, 0)); r != kDone)
                    return r;
                if (const int r = Add(new CSinglePoint(p, m_pen, m_outlineBrush, m_layer, 0)); r != kDone)
                    return r;
            } else if (const int r = Add(new CLine(m_current, p, &m_pen, &m_outlineBrush, m_layer)); r != kDone) {
                return r;
            }
        }
        // ReadPoint has already moved m_user. The two must name the same place, since relative
        // points count from m_user and lines start at m_current.
        m_current = p;
        // Taken before DropConsumed sets m_parse to 0: it is the number of bytes
        // ContinueLongCommand may read in, which lets a long polyline pass through a buffer of
        // limited size.
        const std::size_t consumed = m_parse;
        DropConsumed();
        ContinueLongCommand(consumed);
    } while (m_command.size() > 1);
    return kDone;
}

// ---- arcs, circles, rectangles, wedges ------------------------------------------------------

int CKVHPGL::ArcAbsolute(BOOL relative)
{
    // ReadPoint makes the point it reads the new user position. The pen does not go to the centre,
    // so the old position is kept to be put back.
    const CDPoint pen = m_user;
    CDPoint centre;
    if (const int r = ReadPoint(relative, centre); r != kDone)
        return r;
    double sweep = 0.0;
    if (const int r = ReadNumber(sweep); r != kDone)
        return r;
    double tolerance = 0.0;
    // The tolerance is read past and not used, since the shape is a true arc and not a run of
    // chords. Leaving it out is no error.
    ReadNumber(tolerance);
    m_user = pen;
    // A centre on the pen's position would mean a radius of 0, so nothing is drawn and the pen
    // stays.
    if (centre.Equals(m_current))
        return kDone;
    std::unique_ptr<CShape> shape;
    // A sweep of 360 degrees or more, either way round, is a whole circle. Below that the sign
    // picks the direction: -90 becomes a clockwise arc of 90 degrees.
    if (std::fabs(sweep) >= kFullTurn)
        shape = std::make_unique<CCircle>(centre, m_current, kAnticlockwise, &m_pen, &m_outlineBrush, m_layer);
    else
        shape = std::make_unique<CArc>(centre, m_current, std::fabs(sweep), sweep < 0.0 ? kClockwise : kAnticlockwise,
                                       &m_pen, &m_outlineBrush, kArcOpen, m_layer);
    CDPoint end = m_current;
    int r = kDone;
    // With the pen up a plotter moves along the arc without ink: only its end counts.
    if (m_penDown) {
        // AddStretched takes the end from the shape after stretching, so the pen goes to where the
        // drawn arc ends.
        r = AddStretched(std::move(shape), m_current, &end);
    } else if (std::unique_ptr<CShape> moved = Stretched(std::move(shape), m_current)) {
        moved->GetEndPoint(&end);
    }
    m_current = end;
    // The end is known in millimetres, so the user position is worked back from it. Otherwise a
    // relative point after the arc would count from the arc's start.
    m_user = ToUser(end);
    return r;
}

// Draws an arc from the pen through a middle point to an end point. In the relative form both are
// offsets from the pen: at (100, 100), RT10,10,20,0 passes (110, 110) and ends at (120, 100).
int CKVHPGL::ArcThreePoint(BOOL relative)
{
    const CDPoint pen = m_user;
    CDPoint middle, end;
    if (const int r = ReadPoint(relative, middle); r != kDone)
        return r;
    // Without this a relative end would count from the middle point, which ReadPoint has just made
    // the user position.
    m_user = pen;
    if (const int r = ReadPoint(relative, end); r != kDone)
        return r;
    double tolerance = 0.0;
    ReadNumber(tolerance);
    const CDPoint start = m_current;
    // Set before the checks below, so the position also changes when the pen is up or no circle
    // fits the three points.
    m_current = end;
    if (!m_penDown || !CCircle::CanFitThreePoints(start, middle, end))
        return kDone;
    auto arc = std::make_unique<CArc>(kAnticlockwise, &m_pen, &m_outlineBrush, kArcOpen, m_layer);
    if (!arc->FromTwoPoints(start, middle, end))
        return kDone;
    return AddStretched(std::move(arc), start, nullptr);
}

// Draws a circle round the pen, which stays where it is. Axes with different factors give an
// ellipse, set by the corners of its box: factors 2 and 1 at 0.025 mm a unit turn a radius of 100
// into half axes of 5 and 2.5 mm.
int CKVHPGL::Circle()
{
    double radius = 0.0;
    if (const int r = ReadNumber(radius); r != kDone)
        return r;
    double tolerance = 0.0;
    ReadNumber(tolerance);
    if (radius == 0.0)
        return kDone;
    if (Anisotropic()) {
        const double rx = std::fabs(radius * m_xFactor * m_mmPerUnitX);
        const double ry = std::fabs(radius * m_yFactor * m_mmPerUnitY);
        auto ellipse = std::make_unique<CPolyCurve>(m_pen, m_outlineBrush, m_layer);
        ellipse->SetEllipse(CDPoint(m_current.x - rx, m_current.y - ry), CDPoint(m_current.x + rx, m_current.y + ry));
        return Add(ellipse.release());
    }
    // LengthToMm keeps the sign, so a negative radius or a mirrored x axis gives a negative
    // length. The circle is the same either way.
    return Add(new CCircle(m_current, std::fabs(LengthToMm(radius)), 0.0, kAnticlockwise, &m_pen, &m_outlineBrush,
                           m_layer));
}

// Draws the rectangle between the pen and the opposite corner, outlined for EA and ER, filled for
// RA and RR. The pen does not move. The shape also replaces the polygon buffer, so a following EP
// or FP draws the same rectangle again.
int CKVHPGL::Rectangle(BOOL relative, BOOL filled)
{
    const CDPoint pen = m_user;
    CDPoint corner;
    const int r = ReadPoint(relative, corner);
    m_user = pen;
    if (r != kDone)
        return r;
    EmptyPolygonBuffer();
    if (filled) {
        // The hatch is charged from the side lengths before the shape is made, so a file past its
        // limit is refused without the work being done.
        if (const int r = ChargeHatch(m_fillBrush, corner.x - m_current.x, corner.y - m_current.y, kQuadSides);
            r != kDone)
            return r;
    }
    auto quad = std::make_unique<CPolyCurve>(filled ? m_fillPen : m_pen, filled ? m_fillBrush : m_outlineBrush,
                                             m_layer);
    // The corners go round the outline, one coordinate changing at a time. In another order the
    // sides would cross.
    quad->SetQuad(m_current, CDPoint(m_current.x, corner.y), corner, CDPoint(corner.x, m_current.y));
    if (const int put = PutInPolygonBuffer(*quad); put != kDone)
        return put;
    // FALSE sends the shape to the drawing even in polygon mode, as the buffer already has its own
    // copy.
    return Add(quad.release(), FALSE);
}

// Draws a pie slice round the pen from a radius, a start angle and a sweep in degrees, outlined
// for EW and filled for WG. As in Rectangle, the pen stays and the slice replaces the polygon
// buffer.
int CKVHPGL::Wedge(BOOL filled)
{
    double radius = 0.0, start = 0.0, sweep = 0.0;
    if (const int r = ReadNumber(radius); r != kDone)
        return r;
    if (const int r = ReadNumber(start); r != kDone)
        return r;
    if (const int r = ReadNumber(sweep); r != kDone)
        return r;
    double tolerance = 0.0;
    ReadNumber(tolerance);
    double length = LengthToMm(radius);
    if (length < 0.0) {
        length = -length;
        start = -start;
    }
    if (start < 0.0)
        start += kFullTurn;
    // Emptied before the test for zero, so after a wedge without size a later EP draws nothing
    // instead of the figure before it.
    EmptyPolygonBuffer();
    if (length == 0.0 || sweep == 0.0)
        return kDone;
    // More than a full turn counts as one: 400 becomes 360 and -400 becomes -360.
    sweep = std::clamp(sweep, -kFullTurn, kFullTurn);
    if (filled) {
        // Reckoned as the box of the whole circle, grown by the stretch but not shrunk, because
        // the stretch leaves x alone: a radius of 10 with a stretch of 3 gives 60, with 0.5 still
        // 20.
        const double across = 2.0 * length * std::max(1.0, Anisotropic() ? std::fabs(Stretch()) : 1.0);
        if (const int r = ChargeHatch(m_fillBrush, across, across, kWedgeSides); r != kDone)
            return r;
    }
    auto wedge = std::make_unique<CArc>(m_current, TRUE, length, start, std::fabs(sweep),
                                        sweep < 0.0 ? kClockwise : kAnticlockwise, filled ? &m_fillPen : &m_pen,
                                        filled ? &m_fillBrush : &m_outlineBrush, kArcPie, m_layer);
    // The slice is built round and then stretched about the pen, which is its centre, so it stays
    // in place.
    std::unique_ptr<CShape> shape = Stretched(std::move(wedge), m_current);
    if (const int put = PutInPolygonBuffer(*shape); put != kDone)
        return put;
    return Add(shape.release(), FALSE);
}

// Sets the origin of the fill pattern, or (0, 0) without parameters. The point is relative after
// PR, like a pen position, but m_user is put back because the pen does not go there.
int CKVHPGL::FillOrigin()
{
    m_fillOrigin = CDPoint();
    if (HasParameters()) {
        const CDPoint pen = m_user;
        const int r = ReadPoint(m_relative, m_fillOrigin);
        m_user = pen;
        if (r != kDone)
            return r;
    }
    m_fillBrush.SetFillOrigin(m_fillOrigin);
    return kDone;
}

// Draws a tick through the pen's position, horizontal for YT and vertical for XT. Its parts are
// percentages of the window's width or height: 0.5 percent of 16800 units is 84 units, 2.1 mm at
// 0.025 mm a unit.
int CKVHPGL::Tick(BOOL horizontal)
{
    if (horizontal) {
        const double w = (m_window2.x - m_window1.x) * m_mmPerUnitX;
        return Add(new CLine(CDPoint(m_current.x - w * m_tickDown / kPercent, m_current.y),
                             CDPoint(m_current.x + w * m_tickUp / kPercent, m_current.y), &m_pen, &m_outlineBrush,
                             m_layer));
    }
    const double h = (m_window2.y - m_window1.y) * m_mmPerUnitY;
    return Add(new CLine(CDPoint(m_current.x, m_current.y - h * m_tickDown / kPercent),
                         CDPoint(m_current.x, m_current.y + h * m_tickUp / kPercent), &m_pen, &m_outlineBrush,
                         m_layer));
}

// Without parameters both parts are 0.5 percent. Once the first is given, a second left out means
// 0, so TL1 draws the tick to one side of the pen.
int CKVHPGL::TickLength()
{
    m_tickUp = m_tickDown = kDefaultTick;
    if (!HasParameters())
        return kDone;
    double up = 0.0, down = 0.0;
    if (const int r = ReadNumber(up); r != kDone)
        return r;
    m_tickUp = up;
    m_tickDown = 0.0;
    if (ReadNumber(down) == kDone)
        m_tickDown = down;
    return kDone;
}

// ---- the polygon buffer -------------------------------------------------------------------

int CKVHPGL::PolygonMode()
{
    // Mode 0 empties the buffer and starts collecting: Add then puts lines, arcs and circles into
    // the polygon instead of the drawing. Mode 1 closes the outlines so far and goes on, mode 2
    // closes them and stops. The polygon stays in the buffer for EP and FP.
    if (!HasParameters())
        return kDone;
    double mode = 0.0;
    if (const int r = ReadNumber(mode); r != kDone)
        return r;
    if (mode == 0.0) {
        EmptyPolygonBuffer();
        // Kept for mode 2, which takes the pen back to this place and state whatever was plotted
        // in between.
        m_polygonStart = m_current;
        m_polygonPenDown = m_penDown;
        m_polygonMode = TRUE;
        return kDone;
    }
    if (mode != 1.0 && mode != 2.0)
        return kOutOfRange;
    if (const int r = ClosePolygonOutlines(); r != kDone)
        return r;
    if (mode == 2.0) {
        m_polygonMode = FALSE;
        m_current = m_polygonStart;
        m_user = ToUser(m_current);
        m_penDown = m_polygonPenDown;
    }
    return kDone;
}

// ---- scaling and the plotting area --------------------------------------------------------

int CKVHPGL::Scale()
{
    // Scaling stays off until the parameters have been read and checked, so a bad SC leaves plain
    // plotter units, as SC without parameters does.
    m_scaling = FALSE;
    m_isotropic = FALSE;
    m_offset = CDPoint();
    if (!HasParameters())
        return kDone;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, type = 0.0;
    if (const int r = ReadPair(xmin, xmax); r != kDone)
        return r;
    if (const int r = ReadPair(ymin, ymax); r != kDone)
        return r;
    if (const int r = ReadNumber(type); r != kDone && r != kNoParameter && r != kEmptyParameter)
        return r;
    const double width = m_p2.x - m_p1.x, height = m_p2.y - m_p1.y;
    // Types 0 and 1 give the user range that spans P1 to P2: 0 to 100 over 16800 units is a factor
    // of 168. An empty range would divide by zero and is refused.
    if (type == 0.0 || type == 1.0) {
        if (xmax == xmin || ymax == ymin)
            return kOutOfRange;
        m_xFactor = width / (xmax - xmin);
        m_yFactor = height / (ymax - ymin);
    } else if (type == 2.0) {
        // For type 2 the second and fourth values are themselves the plotter units per user unit,
        // not the ends of a range.
        m_xFactor = xmax;
        m_yFactor = ymax;
    }
    m_xmin = xmin;
    m_ymin = ymin;
    // Ticks, relative directions and pattern lengths are measured against this window. Type 1
    // narrows it below.
    m_window1 = m_p1;
    m_window2 = m_p2;
    if (type == 1.0) {
        // The smaller factor on both axes; the spare room is shared out by the percentages.
        double left = kIsotropicCentre, bottom = kIsotropicCentre;
        if (ReadNumber(left) != kDone)
            left = kIsotropicCentre;
        if (ReadNumber(bottom) != kDone)
            bottom = kIsotropicCentre;
        // With 0 to 100 on both axes over 16800 by 11880 the factors are 168 and 118.8. Both
        // become 118.8, so x fills 11880 units and 4920 are spare. At 50 percent the offset is
        // 2460 and the window runs from 2460 to 14340 in x. copysign keeps a mirrored axis
        // mirrored.
        const double f = std::min(std::fabs(m_xFactor), std::fabs(m_yFactor));
        m_xFactor = std::copysign(f, m_xFactor);
        m_yFactor = std::copysign(f, m_yFactor);
        m_offset = CDPoint((width - m_xFactor * (xmax - xmin)) * left / kPercent,
                           (height - m_yFactor * (ymax - ymin)) * bottom / kPercent);
        m_window1 = CDPoint(m_p1.x + m_offset.x, m_p1.y + m_offset.y);
        m_window2 = CDPoint(m_window1.x + m_xFactor * (xmax - xmin), m_window1.y + m_yFactor * (ymax - ymin));
        m_isotropic = TRUE;
    }
    // Radii and hatch spacings belong to neither axis, so LengthToMm scales them by the x factor.
    m_factor = m_xFactor;
    m_scaling = TRUE;
    return kDone;
}

// Sets P1 and P2, the corners Scale maps the user range to, in plotter units for IP and in percent
// of the default area for IR: IR50,50 puts P1 at (8400, 5940).
int CKVHPGL::InputPoints(BOOL percent)
{
    if (!HasParameters()) {
        m_p1 = CDPoint();
        m_p2 = CDPoint(kDefaultP2X, kDefaultP2Y);
        return kDone;
    }
    const double fx = percent ? kDefaultP2X / kPercent : 1.0, fy = percent ? kDefaultP2Y / kPercent : 1.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (const int r = ReadPair(x1, y1); r != kDone)
        return r;
    const CDPoint oldP1 = m_p1, oldP2 = m_p2;
    m_p1 = CDPoint(x1 * fx, y1 * fy);
    const int r = ReadPair(x2, y2);
    // P1 alone moves the area and keeps its size: from the default, IP1000,1000 takes P2 to
    // (17800, 12880).
    if (r == kFirstMissing) {
        m_p2 = CDPoint(m_p1.x + oldP2.x - oldP1.x, m_p1.y + oldP2.y - oldP1.y);
        return kDone;
    }
    if (r != kDone) {
        // P1 was already changed. It goes back so that a bad second pair leaves both corners
        // alone.
        m_p1 = oldP1;
        return r;
    }
    m_p2 = CDPoint(x2 * fx, y2 * fy);
    return kDone;
}

// Puts the settings back to their defaults and lifts the pen. A parameter of -1 keeps P1 and P2,
// otherwise the default area comes back too.
int CKVHPGL::Initialise()
{
    double value = 0.0;
    const BOOL keepArea = HasParameters() && ReadNumber(value) == kDone && value == -1.0;
    SetDefaults();
    m_penDown = FALSE;
    if (!keepArea) {
        m_p1 = CDPoint();
        m_p2 = CDPoint(kDefaultP2X, kDefaultP2Y);
    }
    // SetDefaults took the window from P1 and P2 before they were reset, so it is taken again.
    m_window1 = m_p1;
    m_window2 = m_p2;
    return kDone;
}

// ---- pens, line types, fills ----------------------------------------------------------------

int CKVHPGL::SelectPen()
{
    // Pen 0 is used when no number can be read. Colour and width are copied from the pen table
    // into m_pen.
    int number = 0;
    int result = kDone;
    if (HasParameters()) {
        double value = 0.0;
        result = ReadNumber(value);
        // Clamped before the cast, as converting a double outside the range of int is undefined.
        if (result == kDone)
            number = static_cast<int>(std::clamp(value, 0.0, static_cast<double>(kMaxPenNumber)));
        else if (result == kNoParameter || result == kEmptyParameter)
            result = kDone;
    }
    if (const CPlotterPen* pen = Pens().FindById(number)) {
        m_pen.m_colour = pen->m_colour;
        m_pen.m_width = pen->m_dDiameter;
        // The line type in force is applied to the new pen, so an LT outlives a change of pen. Pen
        // zero draws no line.
        if (pen->m_bPenZero)
            m_pen.m_style = kPenStyleNone;
        else
            m_pen.m_style = m_lineStyle;
    }
    return result;
}

// Sets the width of the pen in use, in millimetres, and leaves the pen table alone. A value
// outside 0.1 to 5.0 is replaced by the default, not by the nearer end: 8 gives 0.3.
int CKVHPGL::PenThickness()
{
    if (m_ignoreWidths)
        return kDone;
    double value = kThicknessDefault;
    if (HasParameters()) {
        if (const int r = ReadNumber(value); r != kDone)
            return r;
        if (value < kThicknessMin || value > kThicknessMax)
            value = kThicknessDefault;
    }
    m_pen.m_width = value;
    return kDone;
}

// Sets widths in the pen table, for one pen or, without a pen number, for pens 0 to 255. m_pen
// takes up the new width when SP next selects a pen. Values are millimetres, or percent of the
// window's diagonal after WU1.
int CKVHPGL::PenWidth()
{
    if (m_ignoreWidths)
        return kDone;
    // One percent of the diagonal in millimetres. The default area at 0.025 mm a unit has a
    // diagonal of about 514 mm, so this is about 5.14.
    const double toMm = Diagonal() * m_mmPerUnitX / kPercent;
    auto setAll = [this](double width) {
        for (POSITION pos = Pens().GetHeadPosition(); pos;)
            if (CPlotterPen* pen = Pens().GetPen(pos); pen && pen->m_nNumber >= 0 && pen->m_nNumber <= kTablePensLast)
                pen->m_dDiameter = width;
    };
    if (!HasParameters()) {
        setAll(m_relativeWidths ? kRelativePenWidth * toMm : kDefaultPenWidth);
        return kDone;
    }
    double width = 0.0;
    if (const int r = ReadNumber(width); r != kDone)
        return r;
    if (m_relativeWidths)
        width *= toMm;
    double number = 0.0;
    const int r = ReadNumber(number);
    if (r != kDone) {
        setAll(width);
        return r == kNoParameter || r == kEmptyParameter ? kSecondMissing : r;
    }
    if (number < 0.0 || number > kMaxPenNumber) {
        setAll(width);
        return kDone;
    }
    if (CPlotterPen* pen = Pens().FindById(static_cast<int>(number)))
        pen->m_dDiameter = width;
    return kDone;
}

// A missing, unreadable or other value than 1 means millimetres. Widths already in the table are
// not converted.
int CKVHPGL::WidthUnits()
{
    double mode = 0.0;
    m_relativeWidths = HasParameters() && ReadNumber(mode) == kDone && mode == 1.0;
    return kDone;
}

int CKVHPGL::LineType()
{
    // LT starts from a plain line, and that is what stays without parameters. m_lastLineType is
    // left alone, so that LT99 can bring the last type back.
    m_lineStyle = kPenStylePlain;
    m_pen.m_style = kPenStylePlain;
    m_dotMode = FALSE;
    if (!HasParameters())
        return kDone;
    double type = 0.0;
    if (const int r = ReadNumber(type); r != kDone)
        return r;
    // The sign is dropped and the size capped at 100 before the cast, so a huge value cannot
    // overflow the int. 100 matches no branch and leaves a plain line.
    const int t = static_cast<int>(std::min(std::fabs(type), static_cast<double>(kLineTypeRestore + 1)));
    auto dashed = [this](int lineType) {
        // m_lineStyle keeps the style for SelectPen. Styles are the line type plus one: type 2 is
        // style 3.
        m_lineStyle = lineType + 1;
        m_pen.m_style = m_lineStyle;
    };
    if (t >= 1 && t <= kLineTypeLast) {
        double length = 0.0, mode = 0.0;
        const int lr = ReadNumber(length);
        const BOOL absolute = lr == kDone && ReadNumber(mode) == kDone && mode == kLineTypeAbsolute;
        const double diagonalMm = Diagonal() * m_mmPerUnitX;
        // A given length stays in force for later LT commands without one. It is percent of the
        // diagonal unless the mode is 1. The default of 4 percent of about 514 mm is a pattern of
        // about 20.6 mm.
        if (lr == kDone && length > 0.0) {
            m_pen.m_pitch = absolute ? length : length * diagonalMm / kPercent;
            m_patternSet = TRUE;
        } else if (!m_patternSet) {
            m_pen.m_pitch = kDefaultPatternPercent * diagonalMm / kPercent;
            m_patternSet = TRUE;
        }
        dashed(t);
        m_lastLineType = t;
    } else if (t == kLineTypeDots) {
        m_dotMode = TRUE;
        m_lastLineType = kLineTypeDots;
    } else if (t == kLineTypeRestore) {
        if (m_lastLineType <= kLineTypeDots)
            m_dotMode = TRUE;
        else
            dashed(m_lastLineType);
    }
    return kDone;
}

int CKVHPGL::FillType()
{
    if (!HasParameters())
        return kDone;
    // Negative means not worked out yet. The default is 1 percent of the width from P1 to P2, 168
    // units on the default area, and holds until SetDefaults clears it.
    if (m_hatchSpacing < 0.0)
        m_hatchSpacing = std::fabs(m_p2.x - m_p1.x) * kDefaultHatchPercent / kPercent;
    double type = 0.0, spacing = 0.0, angle = 0.0;
    if (const int r = ReadNumber(type); r != kDone)
        return r;
    int r = ReadNumber(spacing);
    // A spacing left out takes the default, while text that is no number ends the command with the
    // brush as it was.
    if (r == kNoParameter || r == kEmptyParameter)
        spacing = m_hatchSpacing, r = kDone;
    if (r != kDone)
        return r;
    if (ReadNumber(angle) != kDone)
        angle = 0.0;
    // A hatch finer than one plotter unit cannot be plotted as lines and is filled solid, as a
    // spacing of 0 is: a hostile spacing would otherwise make millions of hatch lines per shape.
    const double spacingMm = std::fabs(LengthToMm(spacing));
    if ((type == kFillTypeHatch || type == kFillTypeCrossHatch) && spacingMm >= m_mmPerUnitX && spacing != 0.0) {
        m_fillBrush.SetHatch();
        m_fillBrush.SetFillPen(m_pen);
        m_fillBrush.SetFillSpacing(spacingMm);
        m_fillBrush.SetFillAngle(angle);
        // Option A adds the second set of lines of a cross hatch. ChargeHatch reads it back to
        // count the work twice.
        m_fillBrush.SetOptionA(type == kFillTypeCrossHatch ? 1 : 0);
        m_fillBrush.SetOptionB(m_pen.IsPlain() ? 1 : 0);
        m_fillBrush.SetOptionC(1);
        return kDone;
    }
    m_fillBrush.SetSolid();
    m_fillBrush.SetOptionB(type == kFillTypeSolidBothWays ? 1 : 0);
    return kDone;
}

// ---- labels -----------------------------------------------------------------------------

double CKVHPGL::TextAngle() const { return m_direction; }

// Moves the pen by character cells without drawing. Without parameters it goes one line down, 2 *
// 3.75 = 7.5 mm at the default height. The step is turned with the text, so at a direction of 90
// degrees this goes to the right.
int CKVHPGL::CharacterPlot()
{
    double spaces = 0.0, lines = -1.0;
    if (HasParameters()) {
        if (const int r = ReadNumber(spaces); r != kDone)
            return r;
        if (const int r = ReadNumber(lines); r != kDone)
            return r;
    }
    const CDPoint step = Rotated(CDPoint(spaces * m_charWidth / kSpaceWidthDivisor, lines * kLinePitch * m_charHeight),
                                 m_direction);
    m_current = CDPoint(m_current.x + step.x, m_current.y + step.y);
    m_user = ToUser(m_current);
    return kDone;
}

// Takes the label direction as a run and a rise, for DR in percent of the window. 1,1 is 45
// degrees for DI, but DR on 16800 by 11880 makes it 168 and 118.8, about 35.3 degrees.
int CKVHPGL::Direction(BOOL relativeToWindow)
{
    m_direction = 0.0;
    if (!HasParameters())
        return kDone;
    double run = 0.0, rise = 0.0;
    if (const int r = ReadPair(run, rise); r != kDone)
        return r;
    if (relativeToWindow) {
        run *= (m_window2.x - m_window1.x) / kPercent;
        rise *= (m_window2.y - m_window1.y) / kPercent;
    }
    // Two zeros name no direction and leave the 0 set above.
    if (run != 0.0 || rise != 0.0)
        m_direction = std::atan2(rise, run) * kDegrees;
    return kDone;
}

int CKVHPGL::Terminator()
{
    // The terminator is the character itself, written straight after the mnemonic.
    m_terminator = kDefaultTerminator;
    if (!HasParameters())
        return kDone;
    const char c = m_command[2];
    if (!IsForbiddenTerminator(static_cast<unsigned char>(c)))
        m_terminator = c;
    return kDone;
}

// Both values are optional and a bad one counts as left out, so this does not fail. PlaceLabel and
// Label turn the path into the sign of a pitch and into line breaks.
int CKVHPGL::TextPath()
{
    m_textPath = 0;
    m_lineFeed = FALSE;
    double path = 0.0, feed = 0.0;
    if (ReadNumber(path) == kDone && path >= 0.0 && path <= kTextPathLast)
        m_textPath = static_cast<int>(path);
    if (ReadNumber(feed) == kDone && feed == kLineFeedOn)
        m_lineFeed = TRUE;
    return kDone;
}

// The values widen the pitches as fractions: ES0.2 makes the character pitch 1.2 times as wide.
// PlaceLabel applies them.
int CKVHPGL::ExtraSpace()
{
    m_extraX = m_extraY = 0.0;
    if (!HasParameters())
        return kDone;
    if (const int r = ReadNumber(m_extraX); r != kDone)
        return r;
    if (ReadNumber(m_extraY) != kDone)
        m_extraY = 0.0;
    return kDone;
}

// The origin goes back to 1 first, so a refused value such as 0, 20 or 2.5 leaves 1 and not the
// origin before it.
int CKVHPGL::LabelOrigin()
{
    m_labelOrigin = 1;
    if (!HasParameters())
        return kDone;
    double value = 0.0;
    if (const int r = ReadNumber(value); r != kDone)
        return r;
    if (value < 1.0 || value > kLabelOriginLast || value != std::floor(value))
        return kOutOfRange;
    m_labelOrigin = static_cast<int>(value);
    return kDone;
}

// SI gives centimetres, so 0.3 becomes 3 mm. SR gives percent of the distance from P1 to P2: its
// defaults on the default area are 126 by 178.2 units, 3.15 by 4.455 mm. The result is stored in
// millimetres, so a later IP does not change it.
int CKVHPGL::CharacterSize(BOOL relative)
{
    if (!HasParameters()) {
        if (relative) {
            m_charWidth = kDefaultRelativeCharWidth * (m_p2.x - m_p1.x) * m_mmPerUnitX / kPercent;
            m_charHeight = kDefaultRelativeCharHeight * (m_p2.y - m_p1.y) * m_mmPerUnitY / kPercent;
        } else {
            m_charWidth = kDefaultCharWidth;
            m_charHeight = kDefaultCharHeight;
        }
        return kDone;
    }
    double width = 0.0, height = 0.0;
    if (const int r = ReadPair(width, height); r != kDone)
        return r;
    if (relative) {
        m_charWidth = width * (m_p2.x - m_p1.x) * m_mmPerUnitX / kPercent;
        m_charHeight = height * (m_p2.y - m_p1.y) * m_mmPerUnitY / kPercent;
    } else {
        m_charWidth = width * kCentimetre;
        m_charHeight = height * kCentimetre;
    }
    return kDone;
}

// The parameter is the tangent of the slant and is stored as degrees: 1 becomes 45.
int CKVHPGL::Slant()
{
    m_text.m_style.EditStyle().m_slant = 0.0;
    double tangent = 0.0;
    if (HasParameters()) {
        if (const int r = ReadNumber(tangent); r != kDone)
            return r;
        m_text.m_style.EditStyle().m_slant = std::atan2(tangent, 1.0) * kDegrees;
    }
    return kDone;
}

// Brings m_text up to date with the size, pitches, direction, alignment and insertion point. The
// commands that change these just store values, so this must run before m_text is duplicated for a
// label.
void CKVHPGL::PlaceLabel()
{
    CChar& style = m_text.m_style;
    style.EditStyle().m_height = m_charHeight;
    // The width is kept as a ratio to the height: 2.85 over 3.75 is 0.76. A height of 0 gives 1
    // instead of a division by zero.
    style.EditStyle().m_widthFactor = m_charHeight != 0.0 ? m_charWidth / m_charHeight : 1.0;
    double pitch = kCharacterPitch * m_charWidth * (1.0 + m_extraX);
    double linePitch = kLinePitch * m_charHeight * (1.0 + m_extraY);
    // Path 2 runs the characters backwards with a negative pitch. On the vertical paths Label puts
    // the characters on lines of their own, so up is a negative line pitch and down the normal
    // one.
    if (m_textPath == kTextPathLeft)
        pitch = -pitch;
    if (m_textPath == kTextPathUp)
        linePitch = -linePitch;
    style.EditStyle().m_spacing = pitch;
    m_text.m_lineSpacing = linePitch;
    // The line and its letters turn together: the characters keep the angle as the text does.
    m_text.m_orientation = m_direction;
    style.EditStyle().m_angle = m_direction;
    double dx = 0.0, dy = 0.0;
    const int origin = m_labelOrigin;
    if (origin != kLabelOriginKeep) {
        // The group is the side and the row the height within a grid of threes. Origin 5 is group
        // 1, row 1. Origin 18 is group (18 - 11) / 3 = 2, row 7 % 3 = 1.
        const int group = origin < kLabelOriginKeep ? (origin - 1) / 3 : (origin - 11) / 3;
        const int row = origin < kLabelOriginKeep ? (origin - 1) % 3 : (origin - 11) % 3;
        static constexpr int kAlignments[3] = {kAlignLeft, kAlignCentred, kAlignRight};
        m_text.m_alignment = kAlignments[std::clamp(group, 0, 2)];
        if (origin < kLabelOriginKeep) {
            // For origin 5 at the default size dy is 1.875 and dx, with the half character added
            // below, 1.425. Both are taken off the pen's position, so they move unturned text down
            // and left.
            dy = row * 0.5 * m_charHeight;
        } else {
            dy = (row == 0 ? -0.5 : row == 1 ? 0.5 : 1.5) * m_charHeight;
            dx = group == 0 ? -kLabelSideShift * m_charWidth : group == 2 ? kLabelSideShift * m_charWidth : 0.0;
        }
        // The text measures a line from its first character's start to its last character's
        // start (the pitch goes between characters); the label ends where its last character
        // does, a character width further on.
        if (group == 1)
            dx += 0.5 * m_charWidth;
        else if (group == 2)
            dx += m_charWidth;
    }
    const CDPoint shift = Rotated(CDPoint(dx, dy), m_direction);
    m_text.m_insertion = CDPoint(m_current.x - shift.x, m_current.y - shift.y);
}

// LB reads text, keeps it in m_label and draws it. BL keeps it without drawing, and PB draws what
// was kept. Drawing does not clear m_label, so PB can repeat an LB too.
int CKVHPGL::Label(BOOL draw, BOOL buffered)
{
    if (!buffered) {
        std::string raw;
        // The text has to be taken from the file even when nothing is drawn, or its letters would
        // be read as commands.
        ReadLabelText(raw);
        m_label.clear();
        bool first = true;
        for (char c : raw) {
            const unsigned char u = static_cast<unsigned char>(c);
            // Tested on the unsigned value: a char above 127 can be negative and would pass for a
            // control character.
            if (u < 0x20 && c != '\r' && c != '\n')
                continue;
            // On a vertical path the characters are split by line breaks, so the line pitch does
            // the stepping.
            if (!first && (m_textPath == kTextPathDown || m_textPath == kTextPathUp))
                m_label += "\r\n";
            m_label += c;
            first = false;
        }
    }
    if (!draw || m_label.empty())
        return kDone;
    PlaceLabel();
    std::unique_ptr<CText> copy(static_cast<CText*>(m_text.Duplicate()));
    if (!copy)
        return kNoMemory;
    copy->m_string = CString(Cp1252ToUtf8(m_label));
    copy->SetLayer(m_layer, nullptr);
    if (m_fillBrush.IsHatch()) {
        // A character's hatch costs as its outline has nodes, and a glyph of many curves (an @,
        // a slanted 8) costs many times a plain one: the label is laid out unfilled first, and its
        // hatch reckoned from the characters as they are before any is made.
        copy->SetPenAndBrush(m_pen, m_outlineBrush);
        copy->m_style.SetPen(m_pen);
        copy->m_style.SetBrush(m_outlineBrush);
        if (const int r = RecalcPolling(*copy); r != kDone)
            return r;
        if (const int r = ChargeLabelHatch(*copy); r != kDone)
            return r;
    }
    // The real fill goes on once any hatch has been paid for, and this layout makes the characters
    // with it.
    copy->SetPenAndBrush(m_pen, m_fillBrush);
    copy->m_style.SetPen(m_pen);
    copy->m_style.SetBrush(m_fillBrush);
    if (const int r = RecalcPolling(*copy); r != kDone)
        return r;
    return Add(copy.release(), FALSE);
}

// Charges the hatch character by character from box and outline nodes, so a curved letter costs
// more than a plain one of the same size. The label must be laid out first, as its characters are
// what is measured.
int CKVHPGL::ChargeLabelHatch(const CText& label)
{
    const CShapeListD& characters = label.Characters();
    for (POSITION pos = characters.GetHeadPosition(); pos;) {
        const auto* c = dynamic_cast<const CChar*>(characters.GetNextShape(pos));
        if (!c)
            continue;
        const CDRect extent = c->StoredExtent();
        const double nodes = static_cast<double>(c->OutlineNodeCount());
        if (const int r = ChargeHatch(m_fillBrush, extent.Width(), extent.Height(), nodes, 1.0, kGlyphNodePrice);
            r != kDone)
            return r;
    }
    return kDone;
}

// Reset comes before the fields set on m_text, and PlaceLabel last, as it carries the sizes set
// here into the text.
void CKVHPGL::SetTextDefaults()
{
    m_terminator = kDefaultTerminator;
    m_textPath = 0;
    m_lineFeed = FALSE;
    m_labelOrigin = 1;
    m_label.clear();
    m_text.Reset(kTextLinear, 0);
    m_charHeight = kDefaultCharHeight;
    m_charWidth = kDefaultCharWidth;
    m_extraX = m_extraY = 0.0;
    m_text.m_lineSpacingMode = 1;
    m_text.m_anchored = 1;
    m_text.m_style.EditStyle().m_spacingMode = 2;
    m_text.m_style.EditStyle().m_spacingUnit = 1;
    PlaceLabel();
}

// Serves the constructor, DF and IN. P1 and P2 keep their values and the window goes back to them,
// so DF leaves the plotting area alone and Initialise resets it on its own.
void CKVHPGL::SetDefaults()
{
    SetTextDefaults();
    m_relative = FALSE;
    m_scaling = FALSE;
    m_isotropic = FALSE;
    m_xFactor = m_yFactor = m_factor = 1.0;
    m_offset = CDPoint();
    m_window1 = m_p1;
    m_window2 = m_p2;
    // The constructor comes here before there is a buffer. Import makes the first one, once pen
    // and layer are known.
    if (m_polygon)
        EmptyPolygonBuffer();
    m_polygonMode = FALSE;
    m_tickUp = m_tickDown = kDefaultTick;
    m_fillBrush.SetSolid();
    m_hatchSpacing = -1.0;
    m_patternSet = FALSE;
    m_dotMode = FALSE;
    m_lineStyle = kPenStylePlain;
    m_pen.m_style = kPenStylePlain;
}
