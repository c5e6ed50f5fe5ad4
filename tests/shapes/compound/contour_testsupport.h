#pragma once
// What the contour tests share: building closed paths, walking a result's segments point by point
// for geometric checks, and drawing source and result over each other into a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "foundation/intersectparams.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace contourtest {

inline const CShapePen kBlack(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

inline std::unique_ptr<CPath> Polygon(const std::vector<CDPoint>& points, const CShapePen& pen = kBlack)
{
    auto path = std::make_unique<CPath>(&pen, nullptr, 1, kPathDrawing);
    for (std::size_t i = 0; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i], points[(i + 1) % points.size()], &pen, nullptr, 1));
    path->Recalc();
    return path;
}

// Anticlockwise rectangle.
inline std::unique_ptr<CPath> Rect(double x0, double y0, double x1, double y1)
{
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline void AddRect(CPath& path, double x0, double y0, double x1, double y1)
{
    const CDPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
        path.AddSegment(new CLine(p[i], p[(i + 1) % 4], &kBlack, nullptr, 1));
}

struct Kinds {
    int lines = 0, arcs = 0, circles = 0, others = 0;
};

inline Kinds CountKinds(const CPath& path)
{
    Kinds k;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        if (dynamic_cast<CLine*>(s))
            ++k.lines;
        else if (dynamic_cast<CArc*>(s))
            ++k.arcs;
        else if (dynamic_cast<CCircle*>(s))
            ++k.circles;
        else
            ++k.others;
    }
    return k;
}

// Points along every segment of the path (lines, arcs and circles), ends included.
inline std::vector<CDPoint> Samples(const CPath& path, int perSegment = 16)
{
    std::vector<CDPoint> out;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        for (int i = 0; i <= perSegment; ++i) {
            const double t = static_cast<double>(i) / perSegment;
            if (auto* line = dynamic_cast<CLine*>(s)) {
                CDPoint a, b;
                line->GetStartPoint(&a);
                line->GetEndPoint(&b);
                out.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            } else if (auto* arc = dynamic_cast<CArc*>(s)) {
                double sweep = 0.0;
                arc->GetSignedSweep(&sweep);
                const double a = arc->StartAngle() + t * sweep;
                out.emplace_back(arc->Centre().x + arc->Radius() * std::cos(a),
                                 arc->Centre().y + arc->Radius() * std::sin(a));
            } else if (auto* circle = dynamic_cast<CCircle*>(s)) {
                const double a = t * 6.283185307179586;
                out.emplace_back(circle->Centre().x + circle->Radius() * std::cos(a),
                                 circle->Centre().y + circle->Radius() * std::sin(a));
            } else {
                // Curves: evenly along their length.
                CIntersectParams params;
                CDPoint p;
                double angle = 0.0;
                if (s->PointAtDistance(t * s->GetLength(), &p, &angle, &params))
                    out.push_back(p);
            }
        }
    }
    return out;
}

// Twice the signed area of the path's closed runs, taken from dense samples.
inline double SampledArea(const CPath& path)
{
    double area = 0.0;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        CPath one(&kBlack, nullptr, 1, kPathDrawing);
        one.AddSegment(static_cast<CShape*>(s->Duplicate()));
        const auto p = Samples(one, 2000);
        for (std::size_t i = 1; i < p.size(); ++i)
            area += p[i - 1].x * p[i].y - p[i].x * p[i - 1].y;
    }
    return area / 2.0;
}

// Distance from a point to the region of axis-parallel rectangles {x0, y0, x1, y1}.
inline double DistanceToRects(const CDPoint& p, const std::vector<std::array<double, 4>>& rects)
{
    double best = 1e300;
    for (const auto& r : rects) {
        const double dx = std::max({r[0] - p.x, 0.0, p.x - r[2]});
        const double dy = std::max({r[1] - p.y, 0.0, p.y - r[3]});
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

// Every segment's start lies on the end of some segment: the path is made of closed loops.
inline bool AllLoopsClosed(const CPath& path)
{
    std::vector<CDPoint> starts, ends;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        starts.push_back(a);
        ends.push_back(b);
    }
    for (const CDPoint& a : starts) {
        bool found = false;
        for (const CDPoint& b : ends)
            found = found || (std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6);
        if (!found)
            return false;
    }
    return !starts.empty();
}

// Draws pairs of (source, result) side by side, each moved into a cell of the picture: sources
// black, results red.
class Overlay {
public:
    Overlay(int cells, double cellSize) : m_cellSize(cellSize), m_image(cells * Px(cellSize), Px(cellSize), QImage::Format_RGB32)
    {
        m_image.fill(0xFFFFFFFFu);
        m_dc = CreateImageDC(&m_image);
        m_ctx.m_pDC = m_dc.get();
        m_ctx.m_map.worldToDeviceX = kScale;
        m_ctx.m_map.worldToDeviceY = -kScale;
        m_ctx.m_map.deviceToWorldX = 1.0 / kScale;
        m_ctx.m_map.deviceToWorldY = -1.0 / kScale;
        m_ctx.m_updateRect = CDRect(0, 0, m_image.width() / kScale, -m_image.height() / kScale);
        m_ctx.m_limitsRect = m_ctx.m_updateRect;
    }

    // The shape's extent centre goes to the cell's centre, less the given centre.
    void Draw(int cell, CShape* shape, COLORREF colour, const CDPoint& centre)
    {
        if (!shape)
            return;
        CTransformParams params;
        ShapeResult code = kResultDone;
        const double cx = (cell + 0.5) * m_cellSize, cy = -0.5 * m_cellSize;
        std::unique_ptr<CShape> moved(shape->MoveCopy(CDSize(cx - centre.x, cy - centre.y), nullptr, kLayerAny, &code, &params));
        if (!moved)
            return;
        CShapePen pen(kPenStylePlain, 0.0, 10.0, colour, 0);
        moved->SetPenRecalc(pen);
        moved->SetBrushRecalc(CShapeBrush());
        moved->Draw(&m_ctx);
    }

    void Save(const std::string& name) { m_image.save(QString(OSTRELA_TEST_OUTPUT) + "/" + QString::fromStdString(name)); }

private:
    static constexpr double kScale = 6.0;
    static int Px(double size) { return static_cast<int>(size * kScale); }
    double m_cellSize;
    QImage m_image;
    std::unique_ptr<CDC> m_dc;
    CDrawParams m_ctx;
};

} // namespace contourtest
