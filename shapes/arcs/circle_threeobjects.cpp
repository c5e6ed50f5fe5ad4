// The circle through or touching three located objects: a search on the radius, in which the
// circles of a trial radius touching the first two objects are known exactly and the radius is
// adjusted until one of them touches the third.
#include <cfloat>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "platform/base/inputqueue.h"
#include "shapes/arcs/circle.h"

namespace {

// Escape stops the search; other keys and clicks meanwhile are taken off the queue unheeded,
// one of each per iteration.
bool PollEscape()
{
    bool escape = false;
    MSG msg;
    // The test for Escape has to be done before the second PeekMessage, which overwrites msg. An
    // Escape queued behind three other key messages is reached on the fourth call.
    if (PeekMessage(&msg, kThreeObjectKeyFirst, kThreeObjectKeyLast, PM_REMOVE))
        escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    PeekMessage(&msg, kThreeObjectMouseFirst, kThreeObjectMouseLast, PM_REMOVE);
    return escape;
}

// The candidate written for a slot: as many candidates come before it as flags are set before it.
int CandidateOfSlot(const int* flags, int slot)
{
    // Starting at -1 makes the first set flag candidate 0. With flags {0,1,0,1}, slot 3 gives 1.
    // The slot's own flag must be set, or the answer is an earlier candidate or -1; the callers
    // check that first.
    int index = -1;
    for (int i = 0; i <= slot; ++i)
        index += flags[i] ? 1 : 0;
    return index;
}

} // namespace

BOOL CCircle::FromThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message)
{
    return FitThreeObjects(objects, points, step, message);
}

// The points are both input and output: the located positions on entry, the touch points on
// success. From the first fit on, m_centre and m_radius serve as working state, so they are
// changed even when FALSE is returned. The test on step is written as a negation so that NaN is
// refused too.
BOOL CCircle::FitThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message, int budget)
{
    if (message)
        *message = 0;
    if (!objects[0] || !objects[1] || !objects[2] || !(step > 0.0) || !std::isfinite(step))
        return FALSE;
    for (int i = 0; i < 3; ++i) {
        CDPoint at;
        if (objects[i]->GetDegeneratePoint(&at))
            points[i] = at;
    }
    if (!FromTwoPoints(points[0], points[1], points[2])) {
        if (message)
            *message = IDS_THREE_POINTS_IN_LINE;
        return FALSE;
    }
    // The centre of the circle through the three located points stays fixed as the reference: the
    // first candidate is the one nearest to it, and candidates on the other side of an object are
    // refused.
    const CDPoint start = m_centre;
    double R = m_radius;
    double previousLoopRadius = R;
    bool tracking = false;
    int branch = -1;
    double previousRadius = R, previousError = 0.0;
    int previousSign = 0;
    double lastPositive = -1.0, lastNegative = -1.0;
    int k = 0;
    int left = budget;
    bool abort = false;
    int order = 0;
    bool result = false;
    int count = 0;
    CShape* obj[3] = {objects[0], objects[1], objects[2]};

    auto exchange = [&]() {
        // Swapping the last two objects changes which one is the target of the search; the first
        // is always among the two touched exactly.
        std::swap(obj[1], obj[2]);
        order = 1 - order;
    };

    for (;;) {
        // One search in the present order of the objects.
        bool leave = false;
        while (!leave) {
            m_radius = R;
            CDPoint centres[kMaxTouchingCentres];
            int flags[kMaxTouchingCentres] = {};
            CentresTouchingTwo(obj[0], obj[1], centres, &count, flags);
            if (count == -1)
                break;   // no finite set of centres: the other order, without using an iteration
            bool usable = false;
            double e = 0.0;
            if (count > 0) {
                int chosen = -1;
                if (tracking) {
                    // Once tracking, the search stays with one slot so that errors at successive
                    // radii are comparable. If an odd slot is empty, the even slot before it
                    // stands in; branch itself is unchanged, so the odd slot is taken again when
                    // it returns.
                    if (branch >= 0 && flags[branch])
                        chosen = CandidateOfSlot(flags, branch);
                    else if (branch % 2 == 1 && flags[branch - 1])
                        chosen = CandidateOfSlot(flags, branch - 1);
                } else {
                    double nearest = DBL_MAX;
                    int slot = 0;
                    for (int c = 0; c < count; ++c) {
                        // Candidates are packed while flags are not, so the slot is moved to the
                        // next set flag for each candidate. With flags {0,1,0,1}, the second
                        // candidate belongs to slot 3.
                        while (slot < kMaxTouchingCentres && !flags[slot])
                            ++slot;
                        const double d = centres[c].Distance(start);
                        if (d < nearest) {
                            nearest = d;
                            chosen = c;
                            branch = slot;
                        }
                        ++slot;
                    }
                }
                if (chosen >= 0 && chosen < count) {
                    m_centre = centres[chosen];
                    bool sideOk = true;
                    for (CShape* o : obj)
                        if (o->SeparatesPoints(m_centre, start, nullptr))
                            sideOk = false;
                    CDPoint related[2];
                    int relatedCount = 0;
                    if (sideOk) {
                        CShape* carrier = obj[2]->GetCircle(obj[2]);
                        CIntersectParams params;
                        carrier->GetPointsOnCircle(m_centre, related, &relatedCount, &params);
                        // A point is its own related point.
                        if (relatedCount == 0 && carrier->GetDegeneratePoint(&related[0]))
                            relatedCount = 1;
                    }
                    if (sideOk && relatedCount > 0) {
                        // A negative error means the third object is nearer than R, a positive one
                        // that it is farther. The smaller deviation counts: for R = 5 and
                        // distances 5.4 and 4.9 the errors are 0.4 and -0.1, so -0.1 is used and
                        // the radius shrinks.
                        e = m_centre.Distance(related[0]) - R;
                        for (int i = 1; i < relatedCount && i < 2; ++i) {
                            const double ei = m_centre.Distance(related[i]) - R;
                            if (std::fabs(ei) < std::fabs(e))
                                e = ei;
                        }
                        usable = true;
                    }
                }
            }
            if (usable && std::fabs(e) < kGeomTolerance) {
                result = true;
                break;
            }
            if (usable) {
                const int g = e < 0.0 ? -1 : 1;
                double next;
                if (!tracking)
                    next = R + g * step;
                else if (g != previousSign)
                    next = (R + previousRadius) / 2.0;
                else if (std::fabs(e) <= previousError) {
                    // While the error shrinks, the last radius with the opposite sign, if there is
                    // one, bounds the solution: from 11 with a bound of 12 the next is 11.5. Radii
                    // are positive, so -1.0 can stand for none.
                    const double m = g == -1 ? lastPositive : lastNegative;
                    next = m == -1.0 ? R + (R - previousRadius) : (R + m) / 2.0;
                } else {
                    // The error grew, so the search turns to the other side of the previous
                    // radius: after 10 and then 10.5 it tries 9.5.
                    next = previousRadius - (R - previousRadius);
                }
                tracking = true;
                previousRadius = R;
                if (g == -1)
                    lastNegative = R;
                else
                    lastPositive = R;
                previousError = std::fabs(e);
                previousSign = g;
                R = next;
            } else if (tracking) {
                // The followed candidate was lost. previousRadius stays at the last usable radius,
                // so repeated failures close in on it: 11, 10.5, 10.25 towards 10.
                R = (R + previousRadius) / 2.0;
            } else {
                ++k;
                // Before any usable candidate the radius swings around its first value with
                // growing reach: from 10 with step 1 it goes 11, 9, 12, 8.
                R = k % 2 == 0 ? R - k * step : R + k * step;
            }
            // The radius must stay positive; half the last radius replaces a zero, negative or NaN
            // one, so 3 followed by -1 gives 1.5.
            if (!(R > 0.0))
                R = previousLoopRadius / 2.0;
            previousLoopRadius = R;
            --left;
            if (PollEscape())
                abort = true;
            if (left <= 0 || !(R < kThreeObjectRadiusLimit) || abort)
                leave = true;
        }
        if (count == -1 || order == 1) {
            exchange();
            if (order == 1)
                continue;   // the same search, state and budget carried over, in the other order
            // Back in the given order: whatever the exchanged search found, it says so.
            if (message)
                *message = IDS_NOT_POSSIBLE;
        }
        break;
    }
    // A spent budget replaces a message set above. Escape or the radius limit in the given order
    // leaves the message at 0, so the return value has to be checked.
    if (left <= 0 && message)
        *message = IDS_UNABLE_TO_CALCULATE;
    if (!result)
        return FALSE;
    SetCentreAndRadius(m_centre, R);
    // The caller's array is used rather than obj, so points[i] belongs to objects[i] whatever the
    // search order was. One object without a hit fails the whole fit, though other points may
    // already have been overwritten.
    for (int i = 0; i < 3; ++i) {
        CDPointTypeListD hits(100);
        CIntersectParams params;
        if (IntersectWithShape(objects[i], &hits, &params) <= 0 || hits.IsEmpty()) {
            result = false;
            if (message)
                *message = IDS_MISSES_LOCATED;
        } else {
            hits.GetTailPoint(points[i]);
        }
        hits.DeleteAll();
    }
    if (!result)
        return FALSE;
    m_radiusPoint = points[0];
    Recalc();
    SetDirectionThrough(points[0], points[1], points[2]);
    return TRUE;
}
