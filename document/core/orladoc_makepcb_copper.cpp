// The area a track's pen covers, as closed outlines: a line sweeps a slot with round ends, an
// arc a curved band with round ends, a circle a ring; other pieces are followed in short
// straight steps.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "document/core/makepcbcopper.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/compoundkinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

// A piece that is not a line or an arc is followed in this many straight steps at least, and in
// steps no longer than a quarter of the track's width.
constexpr int kMinSteps = 8;
constexpr int kMaxSteps = 2000;
constexpr double kShortest = 1e-9;

class COutlineBuilder {
public:
    COutlineBuilder(CCompoundKinds& kinds, int layer, CShapeList* outlines, CShapeList* made)
        : m_kinds(kinds), m_layer(layer), m_outlines(outlines), m_made(made)
    {
        m_pen.SetDefault();
    }

    // One closed outline from the pieces; the pieces are deleted when the path cannot be made.
    void Emit(std::vector<CShape*> pieces)
    {
        CShape* path = m_kinds.NewPath(0);
        CShapeList* segments = path ? m_kinds.PathSegments(path) : nullptr;
        bool complete = segments != nullptr;
        for (CShape* piece : pieces)
            complete = complete && piece != nullptr;
        if (!complete) {
            for (CShape* piece : pieces)
                delete piece;
            delete path;
            return;
        }
        for (CShape* piece : pieces) {
            piece->Recalc();
            segments->AddShape(piece);
        }
        path->SetPen(m_pen);
        path->SetBrush(CShapeBrush());
        path->SetLayer(m_layer, nullptr);
        path->Recalc();
        m_outlines->AddShape(path);
        m_made->AddShape(path);
    }

    void Slot(const CDPoint& a, const CDPoint& b, double r)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length < kShortest) {
            Disc(a, r);
            return;
        }
        // Anticlockwise round the copper: along the right-hand side, round the far end, back
        // along the left and round the near end.
        const CDPoint n(-dy / length * r, dx / length * r);
        const CDPoint a0(a.x - n.x, a.y - n.y), b0(b.x - n.x, b.y - n.y);
        const CDPoint b1(b.x + n.x, b.y + n.y), a1(a.x + n.x, a.y + n.y);
        Emit({Line(a0, b0), Arc(b, b0, b1, kArcAnticlockwise), Line(b1, a1), Arc(a, a1, a0, kArcAnticlockwise)});
    }

    void Disc(const CDPoint& c, double r)
    {
        const CShapeBrush none;
        Emit({new (std::nothrow) CCircle(c, r, 0.0, kCircleAnticlockwise, &m_pen, &none, m_layer)});
    }

    void Ring(const CDPoint& c, double radius, double r)
    {
        const CShapeBrush none;
        if (radius - r <= kShortest) {
            Disc(c, radius + r);
            return;
        }
        Emit({new (std::nothrow) CCircle(c, radius + r, 0.0, kCircleAnticlockwise, &m_pen, &none, m_layer),
              new (std::nothrow) CCircle(c, radius - r, 0.0, kCircleClockwise, &m_pen, &none, m_layer)});
    }

    // The band of an anticlockwise arc from s to e about c.
    void Band(const CDPoint& c, const CDPoint& s, const CDPoint& e, double radius, double r)
    {
        const auto at = [&](const CDPoint& p, double towards) {
            const double d = std::hypot(p.x - c.x, p.y - c.y);
            return CDPoint(c.x + (p.x - c.x) / d * towards, c.y + (p.y - c.y) / d * towards);
        };
        if (radius - r <= kShortest) {
            // The inner edge would turn inside out: the steps cover it instead.
            return;
        }
        const CDPoint so = at(s, radius + r), eo = at(e, radius + r);
        const CDPoint si = at(s, radius - r), ei = at(e, radius - r);
        Emit({Arc(c, so, eo, kArcAnticlockwise), Arc(e, eo, ei, kArcAnticlockwise), Arc(c, ei, si, kArcClockwise),
              Arc(s, si, so, kArcAnticlockwise)});
    }

    // Short straight slots along any piece that can be walked.
    void Steps(CShape& piece, double r)
    {
        const double length = piece.GetLength();
        if (!(length > kShortest)) {
            CDPoint p;
            if (piece.GetStartPoint(&p))
                Disc(p, r);
            return;
        }
        const int steps = std::clamp(static_cast<int>(std::ceil(length / std::max(r / 2.0, kShortest))), kMinSteps,
                                     kMaxSteps);
        CDPoint previous;
        double angle = 0.0;
        if (!piece.PointAtDistance(0.0, &previous, &angle, nullptr))
            return;
        for (int i = 1; i <= steps; ++i) {
            CDPoint next;
            if (!piece.PointAtDistance(length * i / steps, &next, &angle, nullptr))
                break;
            Slot(previous, next, r);
            previous = next;
        }
    }

private:
    CShape* Line(const CDPoint& a, const CDPoint& b)
    {
        const CShapeBrush none;
        return new (std::nothrow) CLine(a, b, &m_pen, &none, m_layer);
    }
    CShape* Arc(const CDPoint& c, const CDPoint& s, const CDPoint& e, int direction)
    {
        const CShapeBrush none;
        return new (std::nothrow) CArc(c, s, e, direction, &m_pen, &none, kArcOpen, m_layer);
    }

    CCompoundKinds& m_kinds;
    int m_layer;
    CShapeList* m_outlines;
    CShapeList* m_made;
    CShapePen m_pen;
};

void TrackOutlines(CCompoundKinds& kinds, CShape& track, CShapeList* outlines, CShapeList* made)
{
    const double r = track.GetPen().m_width / 2.0;
    CShapeList* segments = kinds.PathSegments(&track);
    if (!(r > kShortest) || !segments) {
        // A track without width has no copper of its own to go round: its line is the outline.
        outlines->AddShape(&track);
        return;
    }
    COutlineBuilder builder(kinds, track.GetLayer(), outlines, made);
    for (POSITION pos = segments->GetHeadPosition(); pos;) {
        CShape* piece = segments->GetNextShape(pos);
        if (!piece || piece->IsDegenerate())
            continue;
        if (const auto* line = dynamic_cast<const CLine*>(piece)) {
            builder.Slot(line->Start(), line->End(), r);
        } else if (const auto* arc = dynamic_cast<const CArc*>(piece)) {
            if (arc->Radius() - r <= kShortest) {
                builder.Steps(*piece, r);
            } else if (arc->Direction() == kArcAnticlockwise) {
                builder.Band(arc->Centre(), arc->Start(), arc->End(), arc->Radius(), r);
            } else {
                builder.Band(arc->Centre(), arc->End(), arc->Start(), arc->Radius(), r);
            }
        } else if (const auto* circle = dynamic_cast<const CCircle*>(piece)) {
            double radius = 0.0;
            CDPoint centre;
            if (circle->GetRadius(&radius) && circle->GetCentre(&centre))
                builder.Ring(centre, radius, r);
        } else {
            builder.Steps(*piece, r);
        }
    }
}

} // namespace

void GatherCopperOutlines(CCompoundKinds& kinds, const CShapeList& copper, CShapeList* outlines, CShapeList* made)
{
    for (POSITION pos = copper.GetHeadPosition(); pos;) {
        CShape* shape = copper.GetNextShape(pos);
        if (!shape)
            continue;
        if (shape->IsTrackPath())
            TrackOutlines(kinds, *shape, outlines, made);
        else
            outlines->AddShape(shape);
    }
}
