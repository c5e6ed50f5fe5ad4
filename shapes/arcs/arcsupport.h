#pragma once
// Small helpers of the arc's own files: points on its circle and the tail of an intersection
// list, which the arc trims to its span.
#include <cmath>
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

private:
    static constexpr int kAnchorEvery = 16;
    static constexpr double kRotationError = 1e-12;
    static constexpr double kSumError = 1e-15;
    static constexpr double kDeviceError = 1e-9;

    bool NearEdge(double d, double margin) const
    {
        if (!(d - margin >= m_deviceMin && d + margin <= m_deviceMax))
            return true;
        // Within the device's bounds the whole part fits a 64-bit integer, and cutting a value
        // that is not negative to it is its floor.
        const double a = std::fabs(d);
        const double whole = static_cast<double>(static_cast<long long>(a));
        return std::fabs(a - whole - 0.5) <= margin + a * kSumError;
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
