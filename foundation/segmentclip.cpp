/*
 * Narrows the segment's parameter range from 0 to 1 edge by edge, and moves the end points only
 * once all four edges have left something. It expects left <= right and bottom <= top.
 */
#include "foundation/segmentclip.h"

#include <algorithm>

BOOL ClipSegmentToRect(const CDRect& rect, CDPoint& a, CDPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double enter = 0.0;
    double leave = 1.0;
    // Each edge in turn narrows the run of the segment's parameter that lies on its inner side.
    auto edge = [&](double towards, double room) {
        if (towards == 0.0)
            return room >= 0.0;
        const double t = room / towards;
        if (towards < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-dx, a.x - rect.left) || !edge(dx, rect.right - a.x) || !edge(-dy, a.y - rect.bottom) ||
        !edge(dy, rect.top - a.y))
        return FALSE;
    // From (0, 5) to (10, 5) with x limited to 2 to 6, enter is 0.2 and leave 0.6, giving (2, 5)
    // and (6, 5).
    const CDPoint from = a;
    if (leave < 1.0)
        b = CDPoint(from.x + leave * dx, from.y + leave * dy);
    if (enter > 0.0)
        a = CDPoint(from.x + enter * dx, from.y + enter * dy);
    return TRUE;
}
