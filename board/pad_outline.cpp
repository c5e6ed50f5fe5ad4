// The pad's copper outline, derived from its parameters: a path of the kind's shape about the
// centre, the hole as its last circle, turned by the pad's angle.
#include <algorithm>
#include <memory>
#include <new>

#include "board/pad.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "shapes/core/transformparams.h"

namespace {

// The kinds' shapes before the pad is turned. Each appends to the path; false when a piece
// could not be made (the path keeps what it has).
bool AppendEllipse(CPath& path, const CDPoint& c, double sx, double sy, const CShapePen& pen)
{
    const CShapeBrush none;
    std::unique_ptr<CPolyCurve> curve(new (std::nothrow) CPolyCurve(pen, none, path.GetLayer()));
    if (!curve)
        return false;
    // The box is the centre plus and minus half of each size: centre (10, 5) with sizes 4 by 2
    // gives corners (8, 4) and (12, 6).
    curve->SetEllipse(CDPoint(c.x - sx / 2.0, c.y - sy / 2.0), CDPoint(c.x + sx / 2.0, c.y + sy / 2.0));
    curve->Recalc();
    std::unique_ptr<CShape> converted(curve->ConvertToPolyCurve(nullptr));
    if (!converted)
        return false;
    if (CPath* asPath = AsPath(converted.get())) {
        CShapeListD& pieces = asPath->Segments();
        while (pieces.HasShapes()) {
            // Taken out of the converted path, the piece no longer goes when that path is
            // destroyed. It is this loop's to delete until the pad's path accepts it.
            CShape* piece = pieces.RemoveFirstShape();
            if (!piece)
                continue;
            piece->SetPenAndBrush(pen, none);
            if (!path.AddSegment(piece)) {
                delete piece;
                return false;
            }
        }
        return true;
    }
    return path.AddFlattened(converted.release()) != FALSE;
}

// The given centre is that of the finger's round end, not the middle of its length. With c at (0,
// 0), sx 6 and sy 2, d is 1 and left is -5; the arc bulges to x = 1, so the whole length is 6.
bool AppendEdgeFinger(CPath& path, const CDPoint& c, double sx, double sy, const CShapePen& pen)
{
    const CShapeBrush none;
    const double d = sy / 2.0;
    const double left = c.x - (sx - d);
    const int layer = path.GetLayer();
    // The pieces run head to tail (lower edge, round end, upper edge, square end), so the outline
    // closes where it began.
    CShape* pieces[4] = {
        new (std::nothrow) CLine(CDPoint(left, c.y - d), CDPoint(c.x, c.y - d), &pen, &none, layer),
        new (std::nothrow) CArc(c, CDPoint(c.x, c.y - d), CDPoint(c.x, c.y + d), kArcAnticlockwise, &pen, &none,
                                kArcOpen, layer),
        new (std::nothrow) CLine(CDPoint(c.x, c.y + d), CDPoint(left, c.y + d), &pen, &none, layer),
        new (std::nothrow) CLine(CDPoint(left, c.y + d), CDPoint(left, c.y - d), &pen, &none, layer),
    };
    bool complete = true;
    for (CShape* piece : pieces) {
        if (!piece || !complete) {
            // All four were made up front, so after one failure the loop still visits the rest to
            // free them; deleting null does nothing.
            delete piece;
            complete = false;
            continue;
        }
        piece->Recalc();
        if (!path.AddSegment(piece)) {
            delete piece;
            complete = false;
        }
    }
    return complete;
}

CCircle* NewCircle(const CDPoint& centre, double radius, const CShapePen& pen, int layer)
{
    const CShapeBrush none;
    auto* circle = new (std::nothrow) CCircle(centre, radius, 0.0, kCircleAnticlockwise, &pen, &none, layer);
    if (circle)
        circle->Recalc();
    return circle;
}

} // namespace

double CPad::CornerRadius() const
{
    const double smaller = std::min(m_sizeX, m_sizeY);
    // For sides 4 by 2 the radius is 2 * 0.25 = 0.5 for the round rectangle and 2 * 0.125 = 0.25
    // for the square and the plain rectangle.
    return smaller * (m_kind == kPadRoundRect ? kPadRoundRectCorner : kPadRectCorner);
}

// Null means that the path itself could not be allocated. A piece that fails leaves a partial
// path, which is still returned; the caller owns it.
CShape* CPad::BuildUnturnedOutline()
{
    std::unique_ptr<CPath> path(new (std::nothrow) CPath(&m_pen, &m_brush, m_layer, kPathDrawing));
    if (!path)
        return nullptr;
    const CShapePen& pen = m_pen;
    const CDPoint& c = m_centre;
    switch (m_kind) {
    case kPadCircular:
        if (CCircle* circle = NewCircle(c, m_sizeX / 2.0, pen, m_layer))
            if (!path->AddSegment(circle))
                delete circle;
        break;
    case kPadEllipse:
        AppendEllipse(*path, c, m_sizeX, m_sizeY, pen);
        break;
    case kPadSquare:
    case kPadRoundRect:
    case kPadRect: {
        const double r = CornerRadius();
        path->SetRoundedRect(CDRect(c.x - m_sizeX / 2.0, c.y + m_sizeY / 2.0, c.x + m_sizeX / 2.0, c.y - m_sizeY / 2.0),
                             r, r);
        for (POSITION pos = path->Segments().GetHeadPosition(); pos;)
            if (CShape* piece = path->Segments().GetNextShape(pos))
                piece->SetPenAndBrush(pen, CShapeBrush());
        break;
    }
    case kPadEdgeConnector:
        AppendEdgeFinger(*path, c, m_sizeX, m_sizeY, pen);
        break;
    default:
        break;
    }
    // Added after the switch, so that the hole follows the pieces of whichever kind was built; an
    // undrilled pad or a zero diameter gets none.
    if (m_drilled && m_holeDiameter > 0.0) {
        if (CCircle* hole = NewCircle(c, m_holeDiameter / 2.0, pen, m_layer))
            if (!path->AddSegment(hole))
                delete hole;
    }
    return path.release();
}

void CPad::ApplyTransformParams(CTransformParams* params)
{
    // A circle has no orientation to keep.
    if (m_kind == kPadCircular)
        m_angle = 0.0;
    // The old outline goes first: if building throws, the pad has no outline rather than one of
    // its former shape.
    m_outline.reset();
    try {
        m_outline.reset(BuildUnturnedOutline());
        if (m_outline) {
            m_outline->ApplyTransformParams(params);
            if (m_angle != 0.0) {
                ShapeResult code = kResultDone;
                // The turn is about the pad's own centre and gives a new shape; when it gives
                // none, the unturned outline stays.
                std::unique_ptr<CShape> turned(m_outline->Rotate(m_centre, m_angle, nullptr, kLayerAny, &code, params));
                if (turned)
                    m_outline = std::move(turned);
            }
        }
    } catch (CException&) {
        // What was built is kept; the operations that ask the outline answer "no" without one.
    }
    // Done outside the try, so that the extents follow whatever outline is left, even after an
    // exception.
    RecalcFillGeometry();
    RecalcDisplayExtent();
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

BOOL CPad::RecalcFillGeometry()
{
    if (m_outline)
        m_outline->GetStoredExtent(&m_storedExtent);
    else
        m_storedExtent.SetEmpty();
    return TRUE;
}
