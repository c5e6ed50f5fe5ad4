/*
 * Turns drawing units into a view rectangle or into pixel scroll values, with y growing upwards.
 * The two functions are independent and keep no state; client sizes must be above zero, as they
 * serve as divisors.
 */
#include "view/zoomfit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/civ.h"
#include "view/viewids.h"

CDRect FitToClient(const CDRect& entry, int clientWidth, int clientHeight)
{
    const double aspect = static_cast<double>(clientWidth) / clientHeight;
    const double w = entry.Width();
    const double h = entry.Height();
    // A 100 by 50 entry in a 400 by 100 client has aspect 4 against 2, so the height stays and the
    // width grows to 200.
    if (aspect >= w / h) {
        const double cx = (entry.left + entry.right) / 2.0;
        const double half = aspect * h / 2.0;
        return CDRect(cx - half, entry.top, cx + half, entry.bottom);
    }
    const double cy = (entry.top + entry.bottom) / 2.0;
    const double half = w / aspect / 2.0;
    return CDRect(entry.left, cy + half, entry.right, cy - half);
}

ScrollAxis LayoutScrollAxis(double extentNear, double extentFar, double viewNear, double viewSize,
                            double pixelsPerUnit, int clientPixels)
{
    double lo = extentNear - kScrollMargin * viewSize;
    double hi = extentFar + kScrollMargin * viewSize;
    // Widening the range to hold the view keeps the position from going negative.
    lo = std::min(lo, viewNear);
    hi = std::max(hi, viewNear + viewSize);
    const double range = (hi - lo) * pixelsPerUnit;
    const double before = (viewNear - lo) * pixelsPerUnit;
    ScrollAxis axis;
    int rounded = 0;
    if (range > kScrollRangeLimit) {
        const double after = range - before - clientPixels;
        // Past the limit the position becomes proportional: halfway along with 1000 client pixels
        // gives 31000 * 0.5 = 15500.
        const double share = before + after > 0.0 ? before / (before + after) : 0.0;
        CIV::RoundClamp((kScrollRangeLimit - clientPixels) * share, rounded, SHRT_MIN, SHRT_MAX);
        const int margin = static_cast<int>(kScrollMargin * clientPixels);
        if (rounded + clientPixels + margin > kScrollRangeLimit)
            rounded = kScrollRangeLimit - margin - clientPixels;
        // For that client the position stays within 800 to 30200, leaving room to scroll both
        // ways.
        if (rounded < margin)
            rounded = margin;
        axis.total = kScrollRangeLimit;
        axis.position = rounded;
        return axis;
    }
    CIV::RoundClamp(range, axis.total, INT_MIN, INT_MAX);
    CIV::RoundClamp(before, axis.position, INT_MIN, INT_MAX);
    return axis;
}
