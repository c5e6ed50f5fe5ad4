/*
 * Supplies stateless helpers for angles, outline point lists, node snapping, abort checks and
 * shape kinds; what they remember between calls lives in the caller's variables. An outline walk
 * carries its counts, previous point and flags from call to call: AppendPointIfNew opens a polygon
 * but stores no point, and AppendPolylinePoint then adds points to the open one. The abort helpers
 * split polling, which may raise the flag in the parameters, from checking, which turns it into a
 * result code.
 */
#include "shapes/core/shapesupport.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/civ.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "foundation/kvoblist.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"

namespace {
constexpr double kFullTurnDegrees = 360.0;

// Adds at most one turn, so the inputs should lie within a turn of each other. In degrees, from
// 350 to 10 gives 20 for direction 0, 350 for direction 1 and 340 unsigned, which is not the
// shorter way round.
double Difference(double a, double b, int direction, double fullTurn)
{
    const double x = b - a;
    if (direction == 0)
        return x < 0.0 ? x + fullTurn : std::fabs(x);
    if (direction == 1)
        return x > 0.0 ? fullTurn - x : std::fabs(x);
    return std::fabs(x);
}
}  // namespace

double AngleDifference(double a, double b, int direction) { return Difference(a, b, direction, kTwoPi); }

double WrapDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    // Stepping by whole turns: negative values rise into [0, 360), larger ones fall into
    // (0, 360], so 360 itself stays. fmod does the steps at once so huge inputs cannot loop.
    if (degrees < 0.0) {
        // -30 becomes 330 and 750 becomes 30, while 720 leaves a remainder of 0 and becomes 360.
        degrees = std::fmod(degrees, kFullTurnDegrees);
        if (degrees < 0.0)
            degrees += kFullTurnDegrees;
    } else if (degrees > kFullTurnDegrees) {
        degrees = std::fmod(degrees, kFullTurnDegrees);
        if (degrees == 0.0)
            degrees = kFullTurnDegrees;
    }
    return degrees;
}

double AngleDifferenceDegrees(double a, double b, int direction)
{
    // Wrapping keeps both 0 and 360, so in direction 0 going from 0 to 360 is a full turn, while
    // 360 to 0 gives 0.
    return Difference(WrapDegrees(a), WrapDegrees(b), direction, kFullTurnDegrees);
}

double AngleSumDegrees(double a, double b) { return WrapDegrees(a + b); }

BOOL AppendPolylinePoint(const CDPoint& point, CDPoint* previous, POINT* points, int* count, int* polyCounts,
                         int polyCount, const CDeviceMapping* mapping, BOOL counting, CDPoint* worldPoints)
{
    const int poly = counting ? 0 : polyCount - 1;
    if (poly < 0)
        return FALSE;
    // The point is written to the next slot before it is known to be new. A repeat leaves *count
    // alone, so the following point overwrites it.
    const int at = *count;
    if (worldPoints)
        worldPoints[at] = point;
    else if (!counting && points && mapping)
        CIV::WorldToDevicePoints(&point, &points[at], 1, *mapping);
    // The first point of a polygon is never a repeat. AppendPointIfNew sets *previous to the very
    // point that opens a polygon, so without this test that point would be lost.
    if (polyCounts[poly] > 0) {
        bool repeat = false;
        // World points are compared when counting or writing world output, pixels otherwise;
        // distinct points that share a pixel are thus counted twice but stored once.
        if (counting || worldPoints)
            repeat = point.Equals(*previous) != FALSE;
        else if (points && at > 0)
            repeat = points[at].x == points[at - 1].x && points[at].y == points[at - 1].y;
        if (repeat) {
            // The point is where the walk now stands, even when it adds no new pixel: the next
            // piece must find its start here to continue the same polygon.
            *previous = point;
            return TRUE;
        }
    }
    if (*count != kMaxOutlinePoints) {
        if (polyCounts[poly] == kMaxOutlinePoints)
            return FALSE;
        ++polyCounts[poly];
        ++*count;
    }
    *previous = point;
    return TRUE;
}

BOOL AppendPointChecked(const CDPoint& point, int* firstFlag, const CDPoint& previous, int pointsSoFar,
                        const int* polyCounts, int polyCount, BOOL counting)
{
    if (*firstFlag) {
        const int old = *firstFlag;
        *firstFlag = 0;
        return old;
    }
    const BOOL same = point.Equals(previous);
    const int poly = counting ? 0 : polyCount - 1;
    // Setting the flag again makes the next call accept its point as the first of a new run.
    if (same && pointsSoFar > 1 && poly >= 0 && polyCounts[poly] > 0)
        *firstFlag = 1;
    return same;
}

BOOL AppendPointIfNew(const CDPoint& point, CDPoint* previous, int* newPolygon, int* count, int* polyCounts,
                      int* polyCount, BOOL counting)
{
    if (!*newPolygon && *count > 0 && point.NotEquals(*previous))
        *newPolygon = 1;
    if (*count >= kMaxOutlinePoints)
        return FALSE;
    if (*newPolygon) {
        const int current = counting ? 0 : *polyCount - 1;
        // With 7 points in two polygons, the second holding one, *count drops to 6 and *polyCount
        // to 1; the new polygon then takes over index 1.
        if (*polyCount > 0 && current >= 0 && polyCounts[current] < 2) {
            *count -= polyCounts[current];
            --*polyCount;
        }
        const int opened = counting ? 0 : *polyCount;
        polyCounts[opened] = 0;
        ++*polyCount;
        *previous = point;
        *newPolygon = 0;
    }
    return TRUE;
}

int SnapNodesToPoint(CDPointTypeListD* nodes, const CDPoint& point, int kind, int limit)
{
    if (!nodes)
        return 0;
    int moved = 0;
    int visited = 0;
    CDPointType* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (POSITION pos = nodes->GetHeadPosition(); pos && visited < limit; ++visited) {
        CDPointType* node = nodes->GetNextNode(pos);
        if (!node)
            continue;
        const double d = node->GetPoint().Distance(point);
        if (d < kNodeSnapExact) {
            node->x = point.x;
            node->y = point.y;
            if (kind != -1)
                node->type = kind;
            ++moved;
        }
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = node;
        }
    }
    if (nearest && nearestDistance < kNodeSnapNear) {
        // A node within the exact distance was already counted in the loop, so only a
        // nearer-than-0.01 one adds here. A lone node at 0.005 gives 1, at 0.02 it stays put and
        // gives 0.
        if (nearestDistance >= kNodeSnapExact)
            ++moved;
        nearest->x = point.x;
        nearest->y = point.y;
        if (kind != -1)
            nearest->type = kind;
    }
    return moved;
}

void PollTransformAbort(CTransformParams* params)
{
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

void CheckTransformAbort(CTransformParams* params, ShapeResult* code)
{
    if (!params)
        return;
    if (params->IsAbortPending()) {
        if (code && *code == kResultDone)
            *code = kResultAborted;
    } else {
        // Lowers a flag that does not amount to a pending abort, so it does not linger until the
        // next check.
        params->m_abortFlag = 0;
    }
}

void PollAndCheckTransformAbort(CTransformParams* params, ShapeResult* code)
{
    PollTransformAbort(params);
    CheckTransformAbort(params, code);
}

BOOL IsTransformStopped(CTransformParams* params, ShapeResult* code)
{
    // Does not poll, so it sees only an abort already flagged. An earlier failure in *code also
    // counts as stopped, and a null code gives FALSE.
    CheckTransformAbort(params, code);
    return code && *code != 0;
}

BOOL IsShapeKind(const CShape* shape, const char* className)
{
    if (!shape || !className)
        return FALSE;
    for (const CRuntimeClass* cls = shape->GetRuntimeClass(); cls; cls = cls->m_pBaseClass) {
        if (cls->m_lpszClassName && std::strcmp(cls->m_lpszClassName, className) == 0)
            return TRUE;
    }
    return FALSE;
}

CShape* NewShapeByTypeCode(WORD code)
{
    CKVObject* object = CKVObList::CreateByTypeCode(code);
    if (auto* shape = dynamic_cast<CShape*>(object))
        return shape;
    // Reached for a null object, where delete does nothing, and for an object that is not a shape,
    // which would otherwise leak.
    delete object;
    return nullptr;
}

BOOL NearestHandle(const CDPoint& point, std::initializer_list<CDPoint> handles, double tolerance, CDPoint* found)
{
    const CDPoint* nearest = nullptr;
    double best = 0.0;
    for (const CDPoint& h : handles) {
        const double d = point.Distance(h);
        // best means nothing until a handle is found, hence the null test. The tolerance itself
        // still counts as near.
        if (d <= tolerance && (!nearest || d < best)) {
            nearest = &h;
            best = d;
        }
    }
    if (!nearest)
        return FALSE;
    if (found)
        *found = *nearest;
    return TRUE;
}
