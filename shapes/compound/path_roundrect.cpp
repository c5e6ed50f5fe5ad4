#include <memory>
#include <new>

#include "foundation/stringids.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

int CPath::SetRoundedRect(const CDRect& rect, double rx, double ry)
{
    // A corner needs both radii: with one of them zero the corner stays sharp, so that the sides
    // still meet.
    if (!(rx > 0.0) || !(ry > 0.0))
        rx = ry = 0.0;
    CShapeBrush empty;
    empty.SetNone();
    const double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    auto fail = [this]() {
        DeleteSegments();
        return static_cast<int>(IDS_CANNOT_CREATE_OBJECT);
    };
    auto addLine = [&](const CDPoint& from, const CDPoint& to) {
        auto* line = new (std::nothrow) CLine(from, to, &m_pen, &empty, m_layer);
        if (line && AddSegment(line, TRUE))
            return true;
        delete line;
        return false;
    };
    // A quarter of the circle of radius rx, from a side to the corner point at the circle's
    // radius; an elliptical corner is that quarter scaled in y about its start by ry / rx, which
    // brings the centre and the end where they belong. The end is then put exactly on the next
    // side.
    auto addCorner = [&](const CDPoint& centre, const CDPoint& from, const CDPoint& circularEnd, const CDPoint& to) {
        if (to.Equals(from))
            return true;
        std::unique_ptr<CShape> corner(
            new (std::nothrow) CArc(centre, from, circularEnd, kArcAnticlockwise, &m_pen, &empty, kArcOpen, m_layer));
        if (!corner)
            return false;
        if (ry != rx) {
            ShapeResult code = kResultDone;
            std::unique_ptr<CShape> scaled(corner->AlterSize(from, 1.0, ry / rx, nullptr, nullptr, m_layer, &code,
                                                             nullptr));
            if (!scaled)
                return false;
            scaled->SetEndPoint(to);
            scaled->Recalc();
            corner = std::move(scaled);
        }
        if (!AddSegment(corner.get(), TRUE))
            return false;
        corner.release();
        return true;
    };
    if (!addLine(CDPoint(l + rx, b), CDPoint(r - rx, b))
        || !addCorner(CDPoint(r - rx, b + rx), CDPoint(r - rx, b), CDPoint(r, b + rx), CDPoint(r, b + ry))
        || !addLine(CDPoint(r, b + ry), CDPoint(r, t - ry))
        || !addCorner(CDPoint(r - rx, t - ry), CDPoint(r, t - ry), CDPoint(r - rx, t - ry + rx), CDPoint(r - rx, t))
        || !addLine(CDPoint(r - rx, t), CDPoint(l + rx, t))
        || !addCorner(CDPoint(l + rx, t - rx), CDPoint(l + rx, t), CDPoint(l, t - rx), CDPoint(l, t - ry))
        || !addLine(CDPoint(l, t - ry), CDPoint(l, b + ry))
        || !addCorner(CDPoint(l + rx, b + ry), CDPoint(l, b + ry), CDPoint(l + rx, b + ry - rx), CDPoint(l + rx, b)))
        return fail();
    SetLayer(m_layer, nullptr);
    Recalc();
    return 0;
}
