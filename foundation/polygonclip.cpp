/*
 * Clips the polygon against the four sides in turn, each pass working on the points the previous
 * one kept. The order of the points is preserved, and an empty result ends the passes early.
 */
#include "foundation/polygonclip.h"

#include <algorithm>
#include <cstddef>

std::vector<CDPoint> ClipPolygonToRect(const CDRect& rect, const std::vector<CDPoint>& polygon)
{
    // Sorting the bounds makes the result independent of which way up the rectangle is stored.
    const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const double bottom = std::min(rect.bottom, rect.top), top = std::max(rect.bottom, rect.top);
    // Each side of the rectangle in turn keeps what lies on its inner side, adding the points
    // where the polygon's edges cross it.
    struct Side {
        int axis;       // 0: x, 1: y
        double at;
        bool keepAbove;
    };
    const Side sides[] = {{0, left, true}, {0, right, false}, {1, bottom, true}, {1, top, false}};
    std::vector<CDPoint> current = polygon;
    for (const Side& side : sides) {
        if (current.empty())
            break;
        auto value = [&](const CDPoint& p) { return side.axis == 0 ? p.x : p.y; };
        auto inside = [&](const CDPoint& p) { return side.keepAbove ? value(p) >= side.at : value(p) <= side.at; };
        auto crossing = [&](const CDPoint& a, const CDPoint& b) {
            // Called only when one end is inside and the other is not, so the values differ and
            // the divisor is not zero. From x = 0 to 10 with the side at 4, t is 0.4.
            const double t = (side.at - value(a)) / (value(b) - value(a));
            // The coordinate is then set to side.at itself, so rounding cannot put the point
            // outside.
            CDPoint p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            (side.axis == 0 ? p.x : p.y) = side.at;
            return p;
        };
        std::vector<CDPoint> kept;
        kept.reserve(current.size() + 4);
        for (std::size_t i = 0; i < current.size(); ++i) {
            const CDPoint& from = current[i];
            // The modulo joins the last point to the first, closing the polygon.
            const CDPoint& to = current[(i + 1) % current.size()];
            const bool fromIn = inside(from), toIn = inside(to);
            if (fromIn)
                kept.push_back(from);
            if (fromIn != toIn)
                kept.push_back(crossing(from, to));
        }
        current.swap(kept);
    }
    return current;
}
