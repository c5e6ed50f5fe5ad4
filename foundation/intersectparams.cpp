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

void CIntersectParams::SetDefaults()
{
    m_absTolA = 0.001;
    m_absTolB = 0.001;
    m_curveSwitch = 1;
    m_relative = 1;
    m_sizeDivisor = 100000.0;
    m_tolerance = 0.001;
    m_minTolerance = 0.001;
    m_result = 0;
    m_memberQuery = 1;
    m_pathSwitchA = 1;
    m_pathSwitchB = 0;
    m_window = nullptr;
    m_depth = 0;
    m_depthLimit = 100;
    m_switch15 = 1;
    m_tolerance16 = 0.05;
    m_switch17 = 1;
    m_switch18 = 1;
    m_length19 = 500.0;
    m_tolerance20 = 0.001;
    m_absPointTol = 1e-6;
    m_absSegTolA = 0.05;
    m_absSegTolB = 0.05;
    m_relative2 = 1;
    m_pointTol = 1e-6;
    m_segTolA = 0.05;
    m_segTolB = 0.05;
    m_pointDivisor = 100000.0;
    m_segDivisorA = 500.0;
    m_segDivisorB = 500.0;
    m_minPointTol = 1e-6;
    m_minSegTolA = 0.002;
    m_minSegTolB = 0.002;
    m_iterationLimit = 5;
    m_passesUsed = 0;
    m_angleLimit = 3.0415926535;
    m_tolerance37 = 0.05;
    m_tolerance38 = 0.05;
    m_stepLimit = 0.05;
    m_stepDivisor = 100.0;
    m_layers = nullptr;
}

void CIntersectParams::Copy(const CIntersectParams& o)
{
    m_absTolA = o.m_absTolA;
    m_absTolB = o.m_absTolB;
    m_curveSwitch = o.m_curveSwitch;
    m_relative = o.m_relative;
    m_sizeDivisor = o.m_sizeDivisor;
    m_tolerance = o.m_tolerance;
    m_minTolerance = o.m_minTolerance;
    m_result = o.m_result;
    m_memberQuery = o.m_memberQuery;
    m_pathSwitchA = o.m_pathSwitchA;
    m_pathSwitchB = o.m_pathSwitchB;
    m_window = o.m_window;
    m_depth = o.m_depth;
    m_depthLimit = o.m_depthLimit;
    m_switch15 = o.m_switch15;
    m_tolerance16 = o.m_tolerance16;
    m_switch17 = o.m_switch17;
    m_switch18 = o.m_switch18;
    m_length19 = o.m_length19;
    m_tolerance20 = o.m_tolerance20;
    m_absPointTol = o.m_absPointTol;
    m_absSegTolA = o.m_absSegTolA;
    m_absSegTolB = o.m_absSegTolB;
    m_relative2 = o.m_relative2;
    m_pointTol = o.m_pointTol;
    m_segTolA = o.m_segTolA;
    m_segTolB = o.m_segTolB;
    m_pointDivisor = o.m_pointDivisor;
    m_segDivisorA = o.m_segDivisorA;
    m_segDivisorB = o.m_segDivisorB;
    m_minPointTol = o.m_minPointTol;
    m_minSegTolA = o.m_minSegTolA;
    m_minSegTolB = o.m_minSegTolB;
    m_iterationLimit = o.m_iterationLimit;
    m_passesUsed = o.m_passesUsed;
    m_angleLimit = o.m_angleLimit;
    m_tolerance37 = o.m_tolerance37;
    m_tolerance38 = o.m_tolerance38;
    m_stepLimit = o.m_stepLimit;
    m_stepDivisor = o.m_stepDivisor;
    m_layers = o.m_layers;
}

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
