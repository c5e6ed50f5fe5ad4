// The DXF reader's ENTITIES section and the entity readers.
#include <algorithm>
#include <cmath>
#include <memory>

#include "fills/fillids.h"
#include "formats/dxf/kvdxf.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "text/text.h"
#include "text/textconst.h"

namespace {
constexpr double kPiExact = 3.14159265358979323846;
constexpr int kAnticlockwise = 0;
constexpr int kClockwise = 1;
constexpr double kFullSweepLimit = 6.283184307;
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
// A plane whose axes shorten in plan by more than this share is tilted: its circles are
// ellipses there. One within this of standing upright shows them edge-on, as lines; their
// reach is found from this many points along them.
constexpr double kTiltTolerance = 1e-9;
constexpr double kUprightPlane = 1e-9;
constexpr int kEdgeOnSamples = 720;
constexpr std::size_t kMaxStyleName = 31;
// Horizontal and vertical justifications of a text (groups 72 and 73, 74 in attributes).
constexpr int kHJustLeft = 0;
constexpr int kHJustCentre = 1;
constexpr int kHJustRight = 2;
constexpr int kHJustAligned = 3;
constexpr int kHJustMiddle = 4;
constexpr int kHJustFit = 5;
constexpr int kVJustBottom = 1;
constexpr int kVJustMiddle = 2;
constexpr int kVJustTop = 3;
// Text generation flags (group 71).
constexpr int kGenerationBackward = 2;
constexpr int kGenerationUpsideDown = 4;
// The share of a text's height below its baseline, for the lowest descenders.
constexpr double kDescenderShare = 1.0 / 3.0;

double Wrap360(double a)
{
    if (a >= 0.0 && a <= 360.0)
        return a;
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

}  // namespace

void CKVDXF::ReadExtrusion()
{
    m_extrusionGiven = true;
    m_nx = m_px;
    m_ny = m_py;
    m_nz = m_pz;
}

bool CKVDXF::OcsAxes(CKVXForm& m) const
{
    m = CKVXForm();
    if (!m_extrusionGiven)
        return false;
    // The arbitrary-axis rule: the x axis from world y or z crossed with the normal.
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (std::fabs(m_nx) < kArbitraryAxisLimit && std::fabs(m_ny) < kArbitraryAxisLimit) {
        ax = m_nz;   // (0,1,0) x n
        ay = 0.0;
        az = -m_nx;
    } else {
        ax = -m_ny;  // (0,0,1) x n
        ay = m_nx;
        az = 0.0;
    }
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len == 0.0)
        return false;
    ax /= len, ay /= len, az /= len;
    // y = n x x
    double bx = m_ny * az - m_nz * ay, by = m_nz * ax - m_nx * az, bz = m_nx * ay - m_ny * ax;
    len = std::sqrt(bx * bx + by * by + bz * bz);
    if (len == 0.0)
        return false;
    bx /= len, by /= len, bz /= len;
    (void)bz;
    // World x and y of the plane's axes, as the columns of the matrix.
    m = CKVXForm(ax, ay, bx, by, 0.0, 0.0);
    return true;
}

void CKVDXF::OcsToWcs(CDPoint& p, double z) const
{
    CKVXForm m;
    if (!OcsAxes(m))
        return;
    const CDPoint q = m.TransformPoint(p);
    p = CDPoint(q.x + z * m_nx, q.y + z * m_ny);
}

bool CKVDXF::TiltedPlane(CKVXForm& m) const
{
    // In plan the plane's x axis keeps its length; its y axis shortens by the tilt.
    return OcsAxes(m) && std::fabs(std::fabs(m.m11 * m.m22 - m.m12 * m.m21) - 1.0) > kTiltTolerance;
}

int CKVDXF::AddTiltedRound(const CKVXForm& plane, const CDPoint& centre, double elevation, double radius,
                           double startDegrees, double sweepDegrees)
{
    // The plane's own coordinates to the drawing's, its elevation along the unit normal.
    CKVXForm m = plane;
    const double n = std::sqrt(m_nx * m_nx + m_ny * m_ny + m_nz * m_nz);
    m.dx = elevation * m_nx / n;
    m.dy = elevation * m_ny / n;
    const double a0 = startDegrees * kPiExact / 180.0, sweep = sweepDegrees * kPiExact / 180.0;
    const auto at = [&](double t) {
        return m.TransformPoint(CDPoint(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)));
    };
    if (std::fabs(m.m11 * m.m22 - m.m12 * m.m21) <= kUprightPlane) {
        // A plane standing upright shows its arc edge-on: a line over the arc's reach.
        const CDPoint dir(m.m11, m.m12);
        CDPoint low = at(a0), high = low;
        for (int i = 1; i <= kEdgeOnSamples; ++i) {
            const CDPoint p = at(a0 + sweep * i / kEdgeOnSamples);
            const double along = p.x * dir.x + p.y * dir.y;
            if (along < low.x * dir.x + low.y * dir.y)
                low = p;
            if (along > high.x * dir.x + high.y * dir.y)
                high = p;
        }
        return AddImportedShape(new CLine(low, high, &m_pen, &m_noBrush, m_layerId));
    }
    std::unique_ptr<CShape> round;
    if (sweepDegrees >= 360.0)
        round.reset(new CCircle(centre, radius, 0.0, kAnticlockwise, &m_pen, &m_noBrush, m_layerId));
    else
        round.reset(ArcFromAngles(centre, radius, startDegrees, sweepDegrees, kAnticlockwise, &m_noBrush, kArcOpen));
    CIntersectParams tol;
    CTransformParams params;
    ShapeResult code = kResultDone;
    CShape* seen = round->MatrixTransform(&m, &tol, m_layerId, &code, &params);
    if (!seen) {
        if (code == kResultCannotApply && !ShapePlacedWithinCoordinateRange(*round, m))
            return IDS_IMPORT_OUT_OF_RANGE;
        return code == kResultCannotApply || code == kResultNotSupported ? 0 : kDxfNoObject;
    }
    return AddImportedShape(seen);
}

bool CKVDXF::OcsMirrors() const
{
    CKVXForm m;
    return OcsAxes(m) && m.m11 * m.m22 - m.m12 * m.m21 < 0.0;
}

bool CKVDXF::WithinCoordinateLimit(const CShape& shape)
{
    const CDRect& e = shape.DisplayExtent();
    for (const double v : {e.left, e.top, e.right, e.bottom})
        if (!std::isfinite(v) || std::fabs(v) > kMaxFloatValue)
            return false;
    return true;
}

int CKVDXF::AddImportedShape(CShape* taken, POSITION before)
{
    // The shape is ours from here on, also when a transform or a list throws.
    std::unique_ptr<CShape> shape(taken);
    if (!shape)
        return kDxfNoObject;
    if (m_paperSpace && (m_vpScale != 1.0 || m_vpTwist != 0.0 || m_vpOffset.x != 0.0 || m_vpOffset.y != 0.0)) {
        CKVXForm m;
        const double c = std::cos(m_vpTwist * kPiExact / 180.0), s = std::sin(m_vpTwist * kPiExact / 180.0);
        // Scale about the centre, turn about it, then move.
        const double k = m_vpScale;
        m.m11 = k * c;
        m.m12 = k * s;
        m.m21 = -k * s;
        m.m22 = k * c;
        const CDPoint q = m.TransformPoint(m_vpCentre);
        m.dx = m_vpCentre.x - q.x + m_vpOffset.x;
        m.dy = m_vpCentre.y - q.y + m_vpOffset.y;
        CIntersectParams tol;
        CTransformParams params;
        ShapeResult code = kResultDone;
        if (CShape* moved = shape->MatrixTransform(&m, &tol, shape->GetLayer(), &code, &params))
            shape.reset(moved);
        else if (code == kResultCannotApply && !ShapePlacedWithinCoordinateRange(*shape, m))
            return IDS_IMPORT_OUT_OF_RANGE;
    }
    // Scaled lengths, viewport mappings and inserts can carry a shape past the limit that
    // every read value keeps to.
    if (!WithinCoordinateLimit(*shape))
        return kDxfInvalidValue;
    if (!(before ? m_targetList->InsertBeforeSafe(before, shape.get()) : m_targetList->AddTailSafe(shape.get())))
        return kDxfNoObject;
    shape.release();
    return 0;
}

int CKVDXF::SkipEntity(CArchive& ar)
{
    do {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
    } while (m_code != 0);
    return 0;
}

int CKVDXF::DispatchEntity(CArchive& ar, bool inBlock, bool& readNext)
{
    readNext = false;
    const std::string& n = m_text;
    if (n == "LINE")
        return ReadLineEntity(ar);
    if (n == "POINT")
        return ReadPointEntity(ar);
    if (n == "CIRCLE")
        return ReadCircleEntity(ar);
    if (n == "ARC")
        return ReadArcEntity(ar);
    if (n == "ELLIPSE")
        return ReadEllipseEntity(ar);
    if (n == "TRACE" || n == "SOLID")
        return ReadSolidEntity(ar);
    if (n == "3DFACE")
        return ReadFaceEntity(ar);
    if (n == "POLYLINE") {
        readNext = true;
        return ReadPolylineEntity(ar);
    }
    if (n == "LWPOLYLINE")
        return ReadLwPolylineEntity(ar);
    if (n == "TEXT")
        return ReadTextEntity(ar, false);
    if (n == "INSERT")
        return ReadInsertEntity(ar, inBlock);
    if (n == "DIMENSION")
        return ReadDimensionEntity(ar);
    if (n == "ATTDEF")
        return ReadAttDefEntity(ar);
    if (n == "VIEWPORT" && !inBlock)
        return ReadViewportEntity(ar);
    // The parts of a polyline left out with it, and a viewport inside a block, show nothing.
    if (n != "VERTEX" && n != "SEQEND" && n != "VIEWPORT")
        NoteSkippedKind(n);
    return SkipEntity(ar);
}

void CKVDXF::NoteSkippedKind(const std::string& name)
{
    // The name is the file's: only a short, printable one is told as it stands, and a file of
    // endless invented names keeps a bounded list.
    constexpr std::size_t kMaxKindName = 31;
    const bool printable = !name.empty() && name.size() <= kMaxKindName
                           && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
    CountSkipped(printable ? name : "?");
}

void CKVDXF::CountSkipped(const std::string& kind)
{
    constexpr std::size_t kMaxKinds = 16;
    for (auto& [known, count] : m_skippedKinds)
        if (known == kind) {
            ++count;
            return;
        }
    if (m_skippedKinds.size() < kMaxKinds)
        m_skippedKinds.emplace_back(kind, 1);
    else
        ++m_skippedKinds.back().second;
}

std::string CKVDXF::SkippedKinds() const
{
    std::string out;
    for (const auto& [kind, count] : m_skippedKinds) {
        if (!out.empty())
            out += ", ";
        out += kind + " " + std::to_string(count);
    }
    return out;
}

int CKVDXF::ReadEntities(CArchive& ar)
{
    m_targetList = &m_target->m_shapes;
    if (const int r = ReadGroup(ar); r != 0)
        return r;
    for (;;) {
        if (m_code != 0) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            continue;
        }
        if (m_text == "ENDSEC")
            return 0;
        bool readNext = false;
        if (const int r = DispatchEntity(ar, false, readNext); r != 0)
            return r;
        if (readNext)
            if (const int r = ReadGroup(ar); r != 0)
                return r;
    }
}

int CKVDXF::ReadLineEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint a, b;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code == 10)
            a = ScaledPoint();
        else if (m_code == 11)
            b = ScaledPoint();
        else
            ReadCommonGroup();
    }
    ApplyEntityAttributes();
    return AddImportedShape(new CLine(a, b, &m_pen, &m_noBrush, m_layerId));
}

int CKVDXF::ReadPointEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint a;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code == 10)
            a = ScaledPoint();
        else
            ReadCommonGroup();
    }
    ApplyEntityAttributes();
    return AddImportedShape(new CSinglePoint(a, m_pen, m_noBrush, m_layerId, 0));
}

int CKVDXF::ReadCircleEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint c;
    double radius = 0.0, elevation = 0.0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code == 10) {
            c = ScaledPoint();
            elevation = Len(m_pz);
        } else if (m_code == 40) {
            radius = Len(m_real);
        } else if (m_code == 210) {
            ReadExtrusion();
        } else {
            ReadCommonGroup();
        }
    }
    ApplyEntityAttributes();
    if (CKVXForm plane; TiltedPlane(plane))
        return AddTiltedRound(plane, c, elevation, std::fabs(radius), 0.0, 360.0);
    OcsToWcs(c);
    const int direction = m_extrusionGiven && m_nz < 0.0 ? kClockwise : kAnticlockwise;
    return AddImportedShape(new CCircle(c, std::fabs(radius), 0.0, direction, &m_pen, &m_noBrush, m_layerId));
}

int CKVDXF::ReadArcEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint c;
    double radius = 0.0, start = 0.0, end = 0.0, elevation = 0.0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 10: c = ScaledPoint(); elevation = Len(m_pz); break;
        case 40: radius = Len(m_real); break;
        case 50: start = m_real; break;
        case 51: end = m_real; break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    ApplyEntityAttributes();
    start = Wrap360(start);
    end = Wrap360(end);
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += 360.0;
    if (sweep == 0.0)
        return 0;
    if (CKVXForm plane; TiltedPlane(plane))
        return AddTiltedRound(plane, c, elevation, std::fabs(radius), start, sweep);
    OcsToWcs(c);
    int direction = kAnticlockwise;
    if (m_extrusionGiven && m_nz < 0.0) {
        start = 180.0 - start;
        if (start < 0.0)
            start += 360.0;
        direction = kClockwise;
    }
    // An arc cannot sweep a whole turn: that arc is its circle.
    if (sweep >= 360.0)
        return AddImportedShape(new CCircle(c, std::fabs(radius), start, direction, &m_pen, &m_noBrush, m_layerId));
    return AddImportedShape(ArcFromAngles(c, std::fabs(radius), start, sweep, direction, &m_noBrush, kArcOpen));
}

int CKVDXF::ReadEllipseEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint c, major;
    double ratio = 1.0, start = 0.0, end = kTwoPi;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 10: c = ScaledPoint(); break;
        case 11: major = ScaledPoint(); break;
        case 40: ratio = m_real; break;
        case 41: start = m_real; break;
        case 42: end = m_real; break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    ApplyEntityAttributes();
    const double a = std::hypot(major.x, major.y);
    const double theta = std::atan2(major.y, major.x);
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (sweep == 0.0 || a == 0.0)
        return 0;
    int direction = kAnticlockwise;
    if (m_extrusionGiven && m_nz < 0.0) {
        // The centre and the major axis are the drawing's own, not the plane's: seen from below
        // only the minor axis turns over, so the parameters run clockwise from the major axis.
        start = -start;
        direction = kClockwise;
    }
    std::unique_ptr<CShape> round;
    if (sweep < kFullSweepLimit) {
        const int kind = m_docBrush.IsEmpty() ? kArcOpen : kArcChord;
        round.reset(ArcFromAngles(c, a, (theta + start) * 180.0 / kPiExact, sweep * 180.0 / kPiExact, direction,
                                  &m_docBrush, kind));
    } else {
        round.reset(new CCircle(c, CDPoint(c.x + major.x, c.y + major.y), kAnticlockwise, &m_pen, &m_docBrush,
                                m_layerId));
    }
    if (ratio == 1.0)
        return AddImportedShape(round.release());
    // Stretched across the major axis by the ratio: the component along the axis stays, the
    // one across it is multiplied.
    const double ux = std::cos(theta), uy = std::sin(theta), vx = -uy, vy = ux;
    CKVXForm across(ux * ux + ratio * vx * vx, ux * uy + ratio * vx * vy, ux * uy + ratio * vx * vy,
                    uy * uy + ratio * vy * vy, 0.0, 0.0);
    const CDPoint moved = across.TransformPoint(c);
    across.dx = c.x - moved.x;
    across.dy = c.y - moved.y;
    CIntersectParams tol;
    CTransformParams params;
    ShapeResult code = kResultDone;
    CShape* stretched = round->MatrixTransform(&across, &tol, m_layerId, &code, &params);
    if (!stretched)
        return 0;
    return AddImportedShape(stretched);
}

int CKVDXF::ReadSolidEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint p[4];
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code >= 10 && m_code <= 13)
            p[m_code - 10] = ScaledPoint();
        else if (m_code == 210)
            ReadExtrusion();
        else
            ReadCommonGroup();
    }
    ApplyEntityAttributes();
    for (CDPoint& q : p)
        OcsToWcs(q);
    // A trace is filled as a solid is: the peers draw both as filled quadrilaterals.
    CShapeBrush brush;
    brush.SetSolidColour(m_pen.m_colour);
    auto curve = std::make_unique<CPolyCurve>(m_pen, brush, m_layerId);
    const bool quad = std::fabs(p[2].x - p[3].x) > kCornerTolerance || std::fabs(p[2].y - p[3].y) > kCornerTolerance;
    const CDPoint order[] = {p[0], p[1], quad ? p[3] : p[2], p[2], p[0]};
    const int count = quad ? 5 : 4;
    for (int i = 0; i < count; ++i) {
        const CDPoint& q = i == count - 1 ? p[0] : order[i];
        if (!curve->AddTailNode(new CDPointType(q, i == 0 ? kNodeMoveTo : kNodeLineTo)))
            return kDxfNoObject;
    }
    curve->SetLayer(m_layerId, nullptr);
    curve->Recalc();
    return AddImportedShape(curve.release());
}

CArc* CKVDXF::ArcFromAngles(const CDPoint& c, double radius, double startDegrees, double sweepDegrees,
                             int direction, const CShapeBrush* brush, int kind)
{
    // The ends from the angles here, so that they are as exact as the angles.
    const double a0 = startDegrees * kPiExact / 180.0;
    const double a1 = a0 + (direction == kClockwise ? -1.0 : 1.0) * sweepDegrees * kPiExact / 180.0;
    const CDPoint start(c.x + radius * std::cos(a0), c.y + radius * std::sin(a0));
    const CDPoint end(c.x + radius * std::cos(a1), c.y + radius * std::sin(a1));
    return new CArc(c, start, end, direction, &m_pen, brush, kind, m_layerId);
}

int CKVDXF::ReadTextEntity(CArchive& ar, bool attribute)
{
    ResetEntity();
    struct Given {
        bool p1 = false, p2 = false, height = false, text = false, flags = false, rotation = false, width = false,
             oblique = false, style = false, generation = false, h = false, v = false;
    } given;
    CDPoint p1, p2;
    double height = 0.0, width = 1.0, rotation = 0.0, oblique = 0.0;
    CString text, style;
    int flags = 0, generation = 0, hJust = 0, vJust = 0;
    const CDXFAttDef* def = nullptr;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 1: text = Text(); given.text = true; break;
        case 2:
            if (const auto it = m_attDefByTag.find(m_text); it != m_attDefByTag.end())
                def = it->second;
            break;
        case 7: style = Text(); given.style = true; break;
        case 10: p1 = ScaledPoint(); given.p1 = true; break;
        case 11: p2 = ScaledPoint(); given.p2 = true; break;
        case 40: height = std::fabs(Len(m_real)); given.height = true; break;
        case 41: width = m_real; given.width = true; break;
        case 50: rotation = m_real; given.rotation = true; break;
        case 51: oblique = m_real; given.oblique = true; break;
        case 70: flags = m_int; given.flags = true; break;
        case 71: generation = m_int; given.generation = true; break;
        case 72: hJust = m_int; given.h = true; break;
        case 73:
            if (!attribute) {
                vJust = m_int;
                given.v = true;
            }
            break;
        case 74:
            if (attribute) {
                vJust = m_int;
                given.v = true;
            }
            break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    if (given.p1)
        OcsToWcs(p1);
    if (given.p2)
        OcsToWcs(p2);
    if (def) {
        if (!given.p1) p1 = def->m_point;
        if (!given.height) height = def->m_height;
        if (!given.text) text = TextOf(def->m_value);
        if (!given.flags) flags = def->m_flags;
        if (!given.rotation) rotation = def->m_rotation;
        if (!given.width) width = def->m_widthFactor;
        if (!given.oblique) oblique = def->m_oblique;
        if (!given.style) style = TextOf(def->m_style);
        if (!given.generation) generation = def->m_generation;
        if (!given.h) hJust = def->m_hJust;
        if (!given.v) vJust = def->m_vJust;
        if (!given.p2) p2 = def->m_point2;
    }
    ApplyEntityAttributes();
    if (text.IsEmpty())
        return 0;
    auto shape = std::make_unique<CText>();
    shape->m_string = text;
    if (height > 0.0)
        shape->m_style.EditStyle().m_height = height;
    if (!style.IsEmpty())
        shape->m_style.EditStyle().m_fontName = style.GetLength() > static_cast<int>(kMaxStyleName)
                                        ? style.Left(static_cast<int>(kMaxStyleName))
                                        : style;
    if (width == 0.0)
        width = 1.0;
    // Aligned and fitted texts run from the first point to the second whatever their rotation.
    const bool between = (hJust == kHJustAligned || hJust == kHJustFit) && (given.p2 || def) && !p1.Equals(p2);
    if (between)
        rotation = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / kPiExact;
    int alignment = kAlignLeft;
    if (hJust == kHJustCentre || hJust == kHJustMiddle || between)
        alignment = kAlignCentred;
    else if (hJust == kHJustRight)
        alignment = kAlignRight;
    CDPoint at = between ? CDPoint((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0)
                         : (vJust != 0 || alignment != kAlignLeft) ? p2 : p1;
    // A mirrored text leans the other way once its letters are turned about: the peers slant
    // the upright letters before they mirror them.
    bool mirrored = false;
    if (generation & kGenerationBackward) {
        width = -width;
        mirrored = !mirrored;
    }
    if (generation & kGenerationUpsideDown) {
        rotation += 180.0;
        if (rotation >= 360.0)
            rotation -= 360.0;
        width = -width;
        mirrored = !mirrored;
    }
    // Seen from below, the plane's x axis turns over: the text runs the other way round the
    // plane's normal, its letters mirrored.
    if (CKVXForm plane; OcsAxes(plane) && plane.m11 * plane.m22 - plane.m12 * plane.m21 < 0.0) {
        const double axis = std::atan2(plane.m12, plane.m11) * 180.0 / kPiExact;
        // A text between its points already runs from one to the other in the drawing.
        rotation = between ? rotation - 180.0 : axis - rotation - 180.0;
        rotation = Wrap360(rotation);
        width = -width;
        mirrored = !mirrored;
    }
    if (between) {
        // The text's own width, measured by a layout, is stretched to the distance between the
        // points: a fitted text in width alone, an aligned one in height too.
        shape->m_style.EditStyle().m_widthFactor = width;
        shape->MakeCharacters();
        shape->Recalc();
        const double natural = std::fabs(shape->m_widestLine);
        const double span = std::hypot(p2.x - p1.x, p2.y - p1.y);
        if (natural > 0.0 && std::isfinite(span / natural)) {
            if (hJust == kHJustFit)
                width *= span / natural;
            else
                height *= span / natural;
        }
        if (height > 0.0)
            shape->m_style.EditStyle().m_height = height;
    }
    // The baseline's offset from the point, upwards in the text's frame. The peers take the
    // height as the capitals' and leave a third of it below the baseline for descenders.
    double rise = 0.0;
    if (between)
        rise = 0.0;   // on the line between the points
    else if (hJust == kHJustMiddle)
        rise = -height * (1.0 - kDescenderShare) / 2.0;
    else if (vJust == kVJustBottom)
        rise = height * kDescenderShare;
    else if (vJust == kVJustMiddle)
        rise = -height / 2.0;
    else if (vJust == kVJustTop)
        rise = -height;
    const double g = rotation * kPiExact / 180.0;
    at.x += -std::sin(g) * rise;
    at.y += std::cos(g) * rise;
    const double slant = std::clamp(mirrored ? -oblique : oblique, -kSlantLimit, kSlantLimit);
    shape->m_insertion = at;
    // The text's angle and slant place the characters; the characters' own turn and lean
    // their letters, so both are kept alike.
    shape->m_orientation = rotation;
    shape->m_style.EditStyle().m_angle = rotation;
    shape->m_slope = slant;
    shape->m_style.EditStyle().m_slant = slant;
    shape->m_alignment = alignment;
    // Centred and right-aligned texts stand on their point, as the format places them.
    shape->m_anchored = alignment == kAlignCentred || alignment == kAlignRight ? 1 : 0;
    shape->m_style.EditStyle().m_widthFactor = width;
    // Characters a measuring layout made are made again in the final style.
    if (between)
        shape->MakeCharacters();
    shape->SetLayer(m_layerId, nullptr);
    if (attribute && (flags & 1)) {
        shape->SetPenAndBrushRecalc(m_invisiblePen, m_noBrush);
    } else {
        CShapeBrush fill;
        fill.SetSolidColour(m_pen.m_colour);
        shape->SetPenAndBrushRecalc(m_pen, fill);
    }
    return AddImportedShape(shape.release());
}

int CKVDXF::ReadViewportEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint paperCentre, target;
    double height = 1.0, viewHeight = 1.0, twist = 0.0;
    CDPoint viewCentre;
    int reals = 0;
    bool targetRead = false;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code == 10) {
            paperCentre = ScaledPoint();
        } else if (m_code == 41) {
            height = Len(m_real);
        } else if (m_code == 1010 && !targetRead) {
            target = ScaledPoint();
            targetRead = true;
        } else if (m_code == 1040) {
            switch (reals++) {
            case 0: twist = m_real; break;
            case 1: viewHeight = Len(m_real); break;
            case 2: viewCentre.x = Len(m_real); break;
            case 3: viewCentre.y = Len(m_real); break;
            default: break;
            }
        } else {
            ReadCommonGroup();
        }
    }
    m_viewportSeen = true;
    m_vpScale = height != 0.0 ? viewHeight / height : 1.0;
    if (!std::isfinite(m_vpScale))
        m_vpScale = 1.0;
    m_vpTwist = twist;
    m_vpCentre = paperCentre;
    m_vpOffset = CDPoint(viewCentre.x + target.x - paperCentre.x, viewCentre.y + target.y - paperCentre.y);
    return 0;
}
