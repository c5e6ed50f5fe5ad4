#pragma once
// The walk of a dash pattern along a straight stretch: the dashes that a patterned pen draws,
// shared by drawing (one dash at a time through the plain route) and explode (one line each).
#include <algorithm>
#include <cmath>

#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/lineconst.h"

// The pen's pattern length is long enough to lay dashes out with.
inline bool HasUsablePattern(const CShapePen& pen)
{
    return std::isfinite(pen.m_pitch) && pen.m_pitch > kMinPatternLength;
}

// Dash phase of a pen at a distance along a shape from the point where the pen's phase holds
// (line.cpp).
BYTE DashPhaseAt(const CShapePen& pen, double distance);

// Reversing a shape of the given length keeps its dashes where they are: the pattern is walked
// backwards from the old end, starting where a forward walk would need to begin to end on the
// old end's phase. Every kind reverses its pen this one way.
inline void ReversePenPattern(CShapePen& pen, double length)
{
    const int endPhase = DashPhaseAt(pen, length);
    pen.m_phase = static_cast<BYTE>((kDashPhaseSteps - endPhase) % kDashPhaseSteps);
    pen.m_reversed = !pen.m_reversed;
}

// Calls dash(from, to) with the distances along a stretch of the given length at which each
// dash of the pattern starts and ends; straight and curved shapes map the distances to their
// own points. The line type is used reversed when the pen says so, with the reversed
// pattern's own first-is-gap flag, so that a reversed shape keeps its dashes in place. FALSE
// (and nothing called) when the pattern cannot be walked: no usable pattern length, an empty
// stretch, or more repeats than a walk may take; the caller then draws the stretch plain.
template <typename Dash>
bool WalkDashLengths(double length, const CShapePen& pen, const CLineType& type, Dash&& dash)
{
    const double pitch = pen.m_pitch;
    if (!HasUsablePattern(pen) || !(length > 0.0) || !std::isfinite(length))
        return false;
    if (length / pitch > kMaxDashRepeats)
        return false;
    CLineType reversed;
    const CLineType* walked = &type;
    if (pen.m_reversed) {
        reversed.SetReversed(type);
        walked = &reversed;
    }
    const int count = std::clamp(walked->m_count, 0, kLineTypeMaxElements);
    if (count == 0)
        return false;
    bool draw = walked->m_firstIsGap == 0;
    double prev = 0.0;
    double offset = pen.m_phase == 0 ? 0.0 : -(double(pen.m_phase % kDashPhaseSteps) / kDashPhaseSteps) * pitch;
    while (length > offset) {
        double c = offset;
        double sum = 0.0;
        for (int i = 0; i < count && length > c; ++i) {
            sum += walked->m_lengths[i];
            c = std::min(offset + pitch * sum / kDashPhaseSteps, length);
            if (c >= 0.0) {
                if (draw)
                    dash(prev, c);
                prev = c;
            }
            draw = !draw;
        }
        offset += pitch;
    }
    return true;
}

// Calls dash(from, to) for each dash of the pattern on the stretch S-E (see WalkDashLengths).
template <typename Dash>
bool WalkDashes(const CDPoint& s, const CDPoint& e, const CShapePen& pen, const CLineType& type, Dash&& dash)
{
    const double length = s.Distance(e);
    auto at = [&](double c) { return CDPoint(s.x + (c / length) * (e.x - s.x), s.y + (c / length) * (e.y - s.y)); };
    return WalkDashLengths(length, pen, type, [&](double from, double to) { dash(at(from), at(to)); });
}
