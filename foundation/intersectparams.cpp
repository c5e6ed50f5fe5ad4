#include "foundation/intersectparams.h"

#include <algorithm>
#include <cmath>

#include "foundation/drect.h"

namespace {

// Sum of height and width of one or two rectangles. A rectangle without a finite size (the
// extent of an infinite line) would make every tolerance infinite; it counts as no size, so
// the minimum tolerances apply.
double SizeOf(const CDRect& rect, const CDRect* second)
{
    double s = (rect.top - rect.bottom) + (rect.right - rect.left);
    if (second)
        s += (second->top - second->bottom) + (second->right - second->left);
    return std::isfinite(s) ? s : 0.0;
}

} // namespace

void CIntersectParams::SetDefaults() { static_cast<CIntersectValues&>(*this) = CIntersectValues{}; }

void CIntersectParams::Copy(const CIntersectParams& other) { static_cast<CIntersectValues&>(*this) = other; }

void CIntersectParams::ScaleToRect(const CDRect& rect, BOOL secondChoice)
{
    m_tolerance = ToleranceForRect(rect, secondChoice);
    m_depth = 0;
}

double CIntersectParams::ToleranceForRect(const CDRect& rect, BOOL secondChoice) const
{
    const double tolerance = std::max(SizeOf(rect, nullptr) / m_sizeDivisor, m_minTolerance);
    return m_relative ? tolerance : std::max(tolerance, secondChoice ? m_absTolB : m_absTolA);
}

void CIntersectParams::ScaleToRects(const CDRect& rect, const CDRect* second)
{
    m_pointTol = std::max(SizeOf(rect, second) / m_pointDivisor, m_minPointTol);
    if (!m_relative2)
        m_pointTol = std::max(m_pointTol, m_absPointTol);
}

void CIntersectParams::ScaleSegmentTolerances(const CDRect& rect, const CDRect* second)
{
    const double s = SizeOf(rect, second);
    m_segTolA = std::max(s / m_segDivisorA, m_minSegTolA);
    m_segTolB = std::max(s / m_segDivisorB, m_minSegTolB);
    if (!m_relative2) {
        m_segTolA = std::max(m_segTolA, m_absSegTolA);
        m_segTolB = std::max(m_segTolB, m_absSegTolB);
    }
}

void CIntersectParams::RaiseStep()
{
    if (m_relative && m_tolerance / m_stepDivisor > m_stepLimit)
        m_stepLimit = m_tolerance / m_stepDivisor;
}
