#pragma once
// The shape kinds that the base operations build (straight lines, construction lines, single
// points, paths) live in libraries above this one. The base makes them through their runtime
// class by name and shapes them only through the operation table, so a kind plugs in by being
// registered at start-up.
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"

class CShape;
class CLineEquation;
struct CRuntimeClass;

inline constexpr const char* kClassLine = "CLine";
inline constexpr const char* kClassFreeLine = "CFreeLine";
inline constexpr const char* kClassSinglePoint = "CSinglePoint";
inline constexpr const char* kClassCircle = "CCircle";
inline constexpr const char* kClassArc = "CArc";
inline constexpr const char* kClassPolyCurve = "CPolyCurve";
inline constexpr const char* kClassPath = "CPath";

// Makes the kind known to creation by name and by type code, and to the intersection table.
// Every kind calls it from its registration routine, which the start-up routine of the program
// calls: a kind that only registered itself from a static object would be dropped by the linker
// whenever nothing else in the program named it.
void RegisterShapeKind(const CRuntimeClass* kind);

// A new empty shape of the named class; nullptr when the class is not linked in, is no shape,
// or the allocation failed.
CShape* NewShapeOfClass(const char* className);
// The shape is of the named class or derives from it (FALSE for null or an unknown class).
BOOL IsShapeOfClass(const CShape* shape, const char* className);

// A straight line from a to b, recalculated; nullptr when it cannot be made.
CShape* NewStraightLine(const CDPoint& a, const CDPoint& b, const CShapePen& pen, const CShapeBrush& brush,
                        int layerId);
// An infinite construction line on a layer (the x axis until it is set); nullptr when it cannot
// be made. Its equation is reached through AsLineEquation.
CShape* NewFreeLine(int layerId);
// The equation side of a construction line; nullptr for every other shape.
CLineEquation* AsLineEquation(CShape* shape);
const CLineEquation* AsLineEquation(const CShape* shape);
// Sets a construction line through two points and recalculates it; FALSE when they coincide.
BOOL SetFreeLineThrough(CShape* freeLine, const CDPoint& a, const CDPoint& b);
// Sets a construction line's coefficients and recalculates it.
void SetFreeLineCoefficients(CShape* freeLine, double a, double b, double c);
