#pragma once
// Small helpers of the arc's own files: points on its circle and the tail of an intersection
// list, which the arc trims to its span.
#include <cmath>
#include <cstddef>
#include <vector>

#include "foundation/civ.h"
#include "foundation/dpoint.h"
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"

namespace arcsupport {

inline CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return CDPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// The last n nodes of the list, oldest first.
inline std::vector<CDPointType*> TailNodes(CDPointTypeListD* list, int n)
{
    std::vector<CDPointType*> nodes;
    if (!list)
        return nodes;
    POSITION pos = list->GetTailPosition();
    while (pos && static_cast<int>(nodes.size()) < n)
        nodes.insert(nodes.begin(), static_cast<CDPointType*>(list->CObList::GetPrev(pos)));
    return nodes;
}

// Removes and deletes one node of the list.
inline void RemoveNode(CDPointTypeListD* list, CDPointType* node)
{
    if (!list || !node)
        return;
    if (POSITION pos = list->Find(node)) {
        list->RemoveAt(pos);
        delete node;
    }
}

inline CDPoint AsPoint(const CDPointType& node) { return CDPoint(node.x, node.y); }

// Device points along an arc at a fixed angle step, for the drawing by points: each step turns
// the last point by the step's rotation instead of taking a sine and a cosine, and every few steps
// the rotation starts again from the exact angle. A coordinate that lands so near a rounding edge
// (or the device's bounds) that the rotation's error could move it is worked out from the exact
// point instead, so every device point is the one of mapping the exact point.
class DeviceSteps {
public:
    DeviceSteps(const CDPoint& centre, double radius, double startAngle, double sign, double step,
                const CDeviceMapping& map)
        : m_centre(centre), m_radius(radius), m_startAngle(startAngle), m_sign(sign), m_map(map)
    {
        // Arcs of a paint mostly share their step (the coarsest, for all the small ones).
        thread_local double lastStep = 0.0, lastCos = 1.0, lastSin = 0.0;
        if (step != lastStep) {
            lastStep = step;
            lastCos = std::cos(step);
            lastSin = std::sin(step);
        }
        m_cosStep = lastCos;
        m_sinStep = sign * lastSin;
        // What the rotation may be off by in world units, with room to spare: a few units in the
        // last place per step on the radius, and the rounding of adding the centre.
        const double world = m_radius * kRotationError
                             + (std::fabs(m_centre.x) + std::fabs(m_centre.y) + m_radius) * kSumError;
        m_marginX = std::fabs(map.worldToDeviceX) * world + kDeviceError;
        m_marginY = std::fabs(map.worldToDeviceY) * world + kDeviceError;
        m_deviceMin = map.deviceMin;
        m_deviceMax = map.deviceMax;
    }

    // The point g along the arc; g goes up by the step from one call to the next. Tiny arcs are
    // many and their steps few: made where the steps are asked for, a step keeps the arc's
    // values at hand instead of reading them all again on every call.
    [[gnu::always_inline]] POINT At(double g)
    {
        if (m_sinceAnchor == kAnchorEvery) {
            const double angle = m_startAngle + m_sign * g;
            m_cos = std::cos(angle);
            m_sin = std::sin(angle);
            m_sinceAnchor = 0;
        } else {
            const double c = m_cos * m_cosStep - m_sin * m_sinStep;
            m_sin = m_sin * m_cosStep + m_cos * m_sinStep;
            m_cos = c;
        }
        ++m_sinceAnchor;
        const double dx = (m_centre.x + m_radius * m_cos - m_map.worldOriginX) * m_map.worldToDeviceX;
        const double dy = (m_centre.y + m_radius * m_sin - m_map.worldOriginY) * m_map.worldToDeviceY;
        if (NearEdge(dx, m_marginX) || NearEdge(dy, m_marginY)) {
            const CDPoint exact = OnCircle(m_centre, m_radius, m_startAngle + m_sign * g);
            return CIV::WorldToDevicePoint(exact.x, exact.y, m_map);
        }
        POINT out;
        out.x = static_cast<LONG>(dx + std::copysign(0.5, dx));
        out.y = static_cast<LONG>(dy + std::copysign(0.5, dy));
        return out;
    }

    // The points of the steps g = step, 2 step ... below sweep, at most `most` of them, handed to
    // add in turn: the points of At for each. Between the anchors the steps are worked out with
    // the arc's values held in locals and no call on the way, which a tiny arc's dozen steps
    // repay; a step near a rounding edge or the device's bounds, or at an anchor, goes to At.
    template <class Add>
    void Walk(double step, double sweep, std::size_t most, Add&& add)
    {
        double g = step;
        while (most > 0 && g < sweep) {
            add(At(g));
            g += step;
            --most;
            const double cx = m_centre.x, cy = m_centre.y, r = m_radius;
            const double ox = m_map.worldOriginX, oy = m_map.worldOriginY;
            const double sx = m_map.worldToDeviceX, sy = m_map.worldToDeviceY;
            const double cosStep = m_cosStep, sinStep = m_sinStep;
            // With the whole circle well inside the device's bounds, no step can reach them, and
            // the rounding margins can take the largest coordinate of the circle for each one's
            // own: a step they send to At is worked out there as it always was.
            const double centreX = (cx - ox) * sx, centreY = (cy - oy) * sy;
            const double reachX = std::fabs(r * sx) + m_marginX + 1.0, reachY = std::fabs(r * sy) + m_marginY + 1.0;
            const bool inside = centreX - reachX > m_deviceMin && centreX + reachX < m_deviceMax
                                && centreY - reachY > m_deviceMin && centreY + reachY < m_deviceMax;
            const double edgeX = m_marginX + (std::fabs(centreX) + reachX) * kSumError;
            const double edgeY = m_marginY + (std::fabs(centreY) + reachY) * kSumError;
            double cosine = m_cos, sine = m_sin;
            int since = m_sinceAnchor;
            while (inside && most > 0 && g < sweep && since != kAnchorEvery) {
                const double c = cosine * cosStep - sine * sinStep;
                const double s = sine * cosStep + cosine * sinStep;
                const double dx = (cx + r * c - ox) * sx;
                const double dy = (cy + r * s - oy) * sy;
                if (NearRoundingEdge(dx, edgeX) || NearRoundingEdge(dy, edgeY))
                    break;
                cosine = c;
                sine = s;
                ++since;
                POINT out;
                out.x = static_cast<LONG>(dx + std::copysign(0.5, dx));
                out.y = static_cast<LONG>(dy + std::copysign(0.5, dy));
                add(out);
                g += step;
                --most;
            }
            m_cos = cosine;
            m_sin = sine;
            m_sinceAnchor = since;
        }
    }

private:
    static constexpr int kAnchorEvery = 16;
    static constexpr double kRotationError = 1e-12;
    static constexpr double kSumError = 1e-15;
    static constexpr double kDeviceError = 1e-9;

    // NearEdge's rounding test for a coordinate known to lie well within the device's bounds.
    // There the whole part fits a 64-bit integer, and cutting a value that is not negative to it
    // is its floor.
    static bool NearRoundingEdge(double d, double margin)
    {
        const double a = std::fabs(d);
        return std::fabs(a - static_cast<double>(static_cast<long long>(a)) - 0.5) <= margin;
    }

    bool NearEdge(double d, double margin) const
    {
        if (!(d - margin >= m_deviceMin && d + margin <= m_deviceMax))
            return true;
        return NearRoundingEdge(d, margin + std::fabs(d) * kSumError);
    }

    CDPoint m_centre;
    double m_radius;
    double m_startAngle;
    double m_sign;
    double m_cosStep = 1.0;
    double m_sinStep = 0.0;
    const CDeviceMapping& m_map;
    double m_marginX = 0.0;
    double m_marginY = 0.0;
    double m_deviceMin = 0.0;
    double m_deviceMax = 0.0;
    double m_cos = 0.0;
    double m_sin = 0.0;
    int m_sinceAnchor = kAnchorEvery;
};

} // namespace arcsupport
