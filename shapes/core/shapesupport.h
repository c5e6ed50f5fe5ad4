#pragma once
// Small routines the shape kinds share: angle arithmetic, the point-list builders behind the
// outline walks, node snapping and the abort checks of transform parameters.
#include <initializer_list>

#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"
#include "shapes/core/shapeconst.h"

struct CDeviceMapping;
class CDPointTypeListD;
class CShape;
class CTransformParams;

// The running-count limit of the outline point lists.
inline constexpr int kMaxOutlinePoints = 2147483647;
// Nodes this close to a snap point are moved onto it; the nearest within the second distance too.
inline constexpr double kNodeSnapExact = 0.0001;
inline constexpr double kNodeSnapNear = 0.01;

// ---- angles ---------------------------------------------------------------------------------
// b - a measured in the direction given (0 anticlockwise, 1 clockwise, other: unsigned).
double AngleDifference(double a, double b, int direction);
double AngleDifferenceDegrees(double a, double b, int direction);
double AngleSumDegrees(double a, double b);
// Brings an angle in degrees into 0..360 (360 itself stays).
double WrapDegrees(double degrees);
inline int SignFromFlag(int flag) { return flag ? -1 : 1; }
// The handle nearest the point within the tolerance, into *found; FALSE when none is that near.
// On a tie the handle listed first wins.
BOOL NearestHandle(const CDPoint& point, std::initializer_list<CDPoint> handles, double tolerance, CDPoint* found);

// ---- outline point lists --------------------------------------------------------------------
// A list is a running point count, per-polygon counts, a polygon count, a device point array
// and (for file output) a world point array. While counting no array is written and only
// polygon 0 is used. Device points go through the mapping when there is no world array.
BOOL AppendPolylinePoint(const CDPoint& point, CDPoint* previous, POINT* points, int* count, int* polyCounts,
                         int polyCount, const CDeviceMapping* mapping, BOOL counting, CDPoint* worldPoints);
// The first point of a run is always taken (returns the old first flag). Later points return
// whether they repeat the previous point; a repeat after a real run starts a new run.
BOOL AppendPointChecked(const CDPoint& point, int* firstFlag, const CDPoint& previous, int pointsSoFar,
                        const int* polyCounts, int polyCount, BOOL counting);
// Opens a new polygon when the point leaves the previous one; a polygon left with fewer than
// two points is dropped. FALSE at the count limit.
BOOL AppendPointIfNew(const CDPoint& point, CDPoint* previous, int* newPolygon, int* count, int* polyCounts,
                      int* polyCount, BOOL counting);

// ---- nodes ----------------------------------------------------------------------------------
// Moves the first `limit` nodes that lie on the point onto it exactly (kind set unless -1), then
// the nearest one when it lies close; returns how many nodes moved.
int SnapNodesToPoint(CDPointTypeListD* nodes, const CDPoint& point, int kind, int limit);

// ---- abort checks of transform parameters ---------------------------------------------------
void PollTransformAbort(CTransformParams* params);
// A pending abort turns a clear code into 5 (a code already set stays); otherwise the flag is
// cleared.
void CheckTransformAbort(CTransformParams* params, ShapeResult* code);
void PollAndCheckTransformAbort(CTransformParams* params, ShapeResult* code);
BOOL IsTransformStopped(CTransformParams* params, ShapeResult* code);

// ---- kinds ----------------------------------------------------------------------------------
// TRUE when the shape is of the named class or derives from it. The kinds above the core are
// known here only by their class names.
BOOL IsShapeKind(const CShape* shape, const char* className);
// A new empty shape of a stored kind by its type code, or null when that kind is not linked in.
CShape* NewShapeByTypeCode(WORD code);
