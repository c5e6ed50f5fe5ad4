// The DXF reader's polylines (POLYLINE with its vertices, LWPOLYLINE) and 3D faces: outlines of
// line and arc segments, each segment with its own width.
#include <cmath>
#include <memory>
#include <vector>

#include "formats/dxf/kvdxf.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {
constexpr int kPolylineClosed = 1;
// Vertex flags (group 70): a spline's control point, a face record of a mesh, a mesh vertex.
constexpr int kVertexControlPoint = 16;
constexpr int kVertexFaceRecord = 128;
constexpr int kVertexPolyface = 64;
// A 3D face's four edges and the flags (group 70) that hide them, one bit each.
constexpr int kFaceEdges = 4;
constexpr int kFaceAllEdgesHidden = 15;
constexpr double kBulgeTolerance = 1e-9;
}  // namespace

std::unique_ptr<CShape> CKVDXF::SegmentBetween(const CDPoint& a, const CDPoint& b, double bulge)
{
    if (bulge != 0.0 && std::isfinite(bulge)) {
        auto arc = std::make_unique<CArc>(bulge < 0.0 ? kArcClockwise : kArcAnticlockwise, &m_pen, &m_noBrush, kArcOpen,
                                          m_layerId);
        if (arc->SetFromTwoPointsAndAngle(a, b, 4.0 * std::atan(std::fabs(bulge)),
                                          bulge < 0.0 ? kArcClockwise : kArcAnticlockwise))
            return arc;
    }
    return std::make_unique<CLine>(a, b, &m_pen, &m_noBrush, m_layerId);
}

namespace {
// A segment the path cannot take is deleted here.
bool TakeSegment(CPath& path, std::unique_ptr<CShape> segment)
{
    if (!path.AddSegment(segment.get()))
        return false;
    segment.release();
    return true;
}

// Finishes an imported path: its one segment alone, or the path.
CShape* FinishPath(std::unique_ptr<CPath> path, int layer)
{
    path->SetLayer(layer, nullptr);
    path->Recalc();
    CTransformParams params;
    if (CShape* single = path->MakeReplacement(layer, &params))
        return single;
    return path.release();
}
}  // namespace

int CKVDXF::ReadFaceEntity(CArchive& ar)
{
    ResetEntity();
    CDPoint p[4];
    int hidden = 0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code >= 10 && m_code <= 13)
            p[m_code - 10] = ScaledPoint();   // the drawing's own coordinates; seen in plan
        else if (m_code == 70)
            hidden = m_int;
        else
            ReadCommonGroup();
    }
    ApplyEntityAttributes();
    const CDPoint ring[] = {p[0], p[1], p[2], p[3], p[0]};
    const auto edgeShown = [&](int i) {
        const bool apart = std::fabs(ring[i].x - ring[i + 1].x) > kCornerTolerance ||
                           std::fabs(ring[i].y - ring[i + 1].y) > kCornerTolerance;
        return apart && (hidden & (1 << i)) == 0;
    };
    // Every edge shown: the face's outline as one closed path. Otherwise each shown edge alone,
    // as the peers draw them; a triangle's repeated corner makes no edge.
    if ((hidden & kFaceAllEdgesHidden) == 0) {
        auto path = std::make_unique<CPath>(&m_pen, &m_noBrush, m_layerId, 0);
        for (int i = 0; i < kFaceEdges; ++i)
            if (edgeShown(i) && !TakeSegment(*path, std::make_unique<CLine>(ring[i], ring[i + 1], &m_pen, &m_noBrush,
                                                                             m_layerId)))
                return kDxfNoObject;
        if (path->Segments().CountShapes() == 0)
            return 0;
        return AddImportedShape(FinishPath(std::move(path), m_layerId));
    }
    for (int i = 0; i < kFaceEdges; ++i)
        if (edgeShown(i))
            if (const int r = AddImportedShape(new CLine(ring[i], ring[i + 1], &m_pen, &m_noBrush, m_layerId)); r != 0)
                return r;
    return 0;
}

int CKVDXF::AddPolyline(std::vector<PolylineVertex>& vertices, bool closed)
{
    // Each segment takes its own mean width: a thickness (given as the pen's width) stands for
    // them all, and a segment without widths keeps the pen's (a line weight, or a hairline).
    const double penWidth = m_pen.m_width;
    const auto widthOf = [&](const PolylineVertex& v) {
        const double own = std::fabs(v.startWidth + v.endWidth) / 2.0;
        return m_thicknessGiven || own == 0.0 ? penWidth : own;
    };
    // Two half turns of one width and one way round close a circle: the format's wide circle
    // comes back a circle.
    if (closed && vertices.size() == 2 && std::fabs(std::fabs(vertices[0].bulge) - kHalfTurnBulge) <= kBulgeTolerance
        && std::fabs(vertices[1].bulge - vertices[0].bulge) <= kBulgeTolerance
        && widthOf(vertices[0]) == widthOf(vertices[1])) {
        const CDPoint& a = vertices[0].point;
        const CDPoint& b = vertices[1].point;
        const CDPoint centre((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        const double radius = centre.Distance(a);
        if (radius > kCornerTolerance && std::isfinite(radius)) {
            CShapePen pen = m_pen;
            pen.m_width = widthOf(vertices[0]);
            auto circle = std::make_unique<CCircle>(centre, a, vertices[0].bulge < 0.0 ? kArcClockwise : kArcAnticlockwise,
                                                    &pen, &m_noBrush, m_layerId);
            return AddImportedShape(circle.release());
        }
    }
    struct Segment {
        std::unique_ptr<CShape> shape;
        double width;
    };
    std::vector<Segment> segments;
    const CShapePen pen = m_pen;
    const std::size_t count = vertices.size() < 2 ? 0 : closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const PolylineVertex& from = vertices[i];
        const PolylineVertex& to = vertices[(i + 1) % vertices.size()];
        m_pen.m_width = widthOf(from);
        segments.push_back({SegmentBetween(from.point, to.point, from.bulge), m_pen.m_width});
    }
    m_pen = pen;
    // One path where the segments share a width; otherwise one for each run of segments of one
    // width, kept together as a group.
    std::vector<std::unique_ptr<CShape>> runs;
    for (std::size_t i = 0; i < segments.size();) {
        CShapePen runPen = pen;
        runPen.m_width = segments[i].width;
        auto path = std::make_unique<CPath>(&runPen, &m_noBrush, m_layerId, 0);
        for (const double width = segments[i].width; i < segments.size() && segments[i].width == width; ++i)
            if (!TakeSegment(*path, std::move(segments[i].shape)))
                return kDxfNoObject;
        runs.emplace_back(FinishPath(std::move(path), m_layerId));
    }
    if (runs.empty())
        return 0;
    if (runs.size() == 1)
        return AddImportedShape(runs.front().release());
    CShapeListD members;
    for (auto& run : runs) {
        if (!members.AddTailSafe(run.get())) {
            members.DeleteAll();
            return kDxfNoObject;
        }
        run.release();
    }
    CGroup* group = GroupOf(members);
    if (!group)
        return kDxfNoObject;
    return AddImportedShape(group);
}

int CKVDXF::ReadPolylineEntity(CArchive& ar)
{
    ResetEntity();
    bool has66 = false;
    double w0 = 0.0, w1 = 0.0;
    int flags = 0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 40: w0 = Len(m_real); break;
        case 41: w1 = Len(m_real); break;
        case 66:
            if (m_int != 1)
                return kDxfInvalidValue;
            has66 = true;
            break;
        case 70: flags = m_int; break;
        case 100: break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    if (!has66) {
        // Newer files leave out group 66: the vertices follow all the same.
        has66 = m_text == "VERTEX";
        if (!has66)
            return 0;
    }
    ApplyEntityAttributes();
    const bool headerExtrusion = m_extrusionGiven;
    const double turn = OcsMirrors() ? -1.0 : 1.0;
    std::vector<PolylineVertex> vertices;
    // Each VERTEX up to SEQEND; anything else in between is passed over.
    while (!(m_code == 0 && m_text == "SEQEND")) {
        if (m_code != 0 || m_text != "VERTEX") {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            continue;
        }
        // The header's widths are the vertices' unless they give their own.
        PolylineVertex v{{}, 0.0, w0, w1};
        int vflags = 0;
        bool is3d = false;
        for (;;) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            if (m_code == 0)
                break;
            if (m_code == 10)
                v.point = ScaledPoint();
            else if (m_code == 40)
                v.startWidth = Len(m_real);
            else if (m_code == 41)
                v.endWidth = Len(m_real);
            else if (m_code == 42)
                v.bulge = m_real;
            else if (m_code == 70)
                vflags = m_int;
            else if (m_code == 100 && m_text == "AcDb3dPolylineVertex")
                is3d = true;
        }
        if ((vflags & kVertexControlPoint) || ((vflags & kVertexFaceRecord) && !(vflags & kVertexPolyface)))
            continue;
        if (!is3d && headerExtrusion) {
            OcsToWcs(v.point);
            v.bulge *= turn;
        }
        vertices.push_back(v);
    }
    return AddPolyline(vertices, (flags & kPolylineClosed) != 0);
}

int CKVDXF::ReadLwPolylineEntity(CArchive& ar)
{
    ResetEntity();
    int flags = 0;
    // A constant width holds for every vertex without widths of its own.
    double constantWidth = 0.0;
    bool constantGiven = false;
    // The vertices wait for the end of the entity: its plane (group 210) and its constant width
    // may follow them.
    struct Vertex {
        PolylineVertex v;
        bool startGiven = false, endGiven = false;
    };
    std::vector<Vertex> vertices;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 10: vertices.push_back({{ScaledPoint(), 0.0, 0.0, 0.0}}); break;
        case 40:
            if (!vertices.empty()) {
                vertices.back().v.startWidth = Len(m_real);
                vertices.back().startGiven = true;
            }
            break;
        case 41:
            if (!vertices.empty()) {
                vertices.back().v.endWidth = Len(m_real);
                vertices.back().endGiven = true;
            }
            break;
        case 43: constantWidth = Len(m_real); constantGiven = true; break;
        case 42:
            if (!vertices.empty())
                vertices.back().v.bulge = m_real;
            break;
        case 70: flags = m_int; break;
        case 90: break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    if (vertices.empty())
        return 0;
    ApplyEntityAttributes();
    // Seen from below, the plane's anticlockwise bulges turn clockwise in the drawing.
    const double turn = OcsMirrors() ? -1.0 : 1.0;
    std::vector<PolylineVertex> points;
    points.reserve(vertices.size());
    for (Vertex& v : vertices) {
        OcsToWcs(v.v.point);
        v.v.bulge *= turn;
        if (constantGiven && !v.startGiven)
            v.v.startWidth = constantWidth;
        if (constantGiven && !v.endGiven)
            v.v.endWidth = constantWidth;
        points.push_back(v.v);
    }
    return AddPolyline(points, (flags & kPolylineClosed) != 0);
}
