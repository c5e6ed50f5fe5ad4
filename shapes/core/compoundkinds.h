#pragma once
// What the shape core's list edits, conversions and fills need of the compound kinds (groups,
// paths, double lines), which sit above it: the start-up installs the implementation those kinds
// provide, and the core never names their classes. The lines, curves and round kinds do not come
// here: they make their poly-curves and paths through the makers the kinds register
// (kinddescriptor.h).
#include "platform/base/wintypes.h"

class CShape;
class CShapeList;
class CTransformParams;
class CDrawSet;
class CDrawParams;
class CDPoint;
class CDPointTypeListD;
class CShapePen;
class CShapeBrush;
class CIntersectParams;

class CCompoundKinds {
public:
    virtual ~CCompoundKinds() = default;

    // A new empty group of the kind (0 plain group, 1 board component) with its component
    // information; null when it cannot be made.
    virtual CShape* NewGroup(int groupKind, void* componentInfo) = 0;
    // The group's owning member list; null for a shape that is not a group.
    virtual CShapeList* GroupMembers(CShape* group) = 0;
    // The outline path of a component, or the clip path of a clip group; null when it has none.
    virtual CShape* GroupOutline(CShape* group) = 0;
    // Gives the group this path (which it then owns) as its outline.
    virtual void SetGroupOutline(CShape* group, CShape* outline) = 0;
    virtual void SetComponentValue(CShape* group, int value) = 0;
    // The finishing step of a component after its transform (clips the members by the outline).
    virtual void FinishComponent(CShape* group, CTransformParams* params) = 0;
    // A new group of the clip group's members without its clip; null on failure.
    virtual CShape* CopyWithoutClip(CShape* group) = 0;

    // A new empty path of the kind (0 drawing path, 1 track, 2 track area, 3 clip path) with a
    // default pen and brush; null when it cannot be made.
    virtual CShape* NewPath(int pathKind) = 0;
    // The path's owning segment list; null for a shape that is not a path.
    virtual CShapeList* PathSegments(CShape* path) = 0;
    // Splits a path at its own crossings: 0 not applicable, 1 split, 2 failed.
    virtual int SplitAtIntersections(CShape* path, int abortMode, int* abortFlag) = 0;

    // ---- what the shape defaults need; a build without the kinds answers "cannot" --------
    // The path's kind (-1 for a shape that is not a path) and its link (the shape a clip path
    // is attached to), which copies of the path carry along.
    virtual int PathKind(CShape*) { return -1; }
    virtual CShape* PathLink(CShape*) { return nullptr; }
    virtual void SetPathLink(CShape*, CShape*) {}
    // The track width that conversions give a track whose source has no pen width.
    virtual double DefaultTrackWidth(const CDrawSet*) { return 0.0; }
    // A double line built around the shape; null with *failed = 1 when it could not be
    // allocated and *failed = 0 when the shape gives no double line.
    virtual CShape* NewDoubleLineAround(CShape*, CDrawSet*, int, int* failed)
    {
        *failed = 0;
        return nullptr;
    }
    // Thick plain pens: draws the shape's stroke as the filled band of a temporary double line;
    // FALSE when no band could be built, and the device pen draws the stroke instead.
    virtual BOOL DrawThickPen(CShape*, CDrawParams*) { return FALSE; }
    // Marks a path as closed (the answer of its IsClosed), as the closing path of a chord or pie
    // needs; a build without paths cannot.
    virtual void SetPathClosed(CShape*, BOOL) {}
    // A new empty poly-curve, and a node added at its end; null or FALSE when not possible.
    virtual CShape* NewPolyCurve() { return nullptr; }
    virtual BOOL AddPolyCurveNode(CShape*, const CDPoint&) { return FALSE; }
    // A new poly-curve of the typed nodes (0 move-to, 1 line-to, 2 cubic control, 3 cubic end)
    // with the pen, brush and layer; null when not possible.
    virtual CShape* NewPolyCurveFromNodes(const CDPointTypeListD&, const CShapePen&, const CShapeBrush&, int)
    {
        return nullptr;
    }
    // The poly-curve's nodes: how many, and one by index.
    virtual int PolyCurveNodeCount(CShape*) { return 0; }
    virtual BOOL PolyCurveNode(CShape*, int, CDPoint*) { return FALSE; }

    // ---- board making: the isolation paths around the copper of a board side ----------------
    // Whether the paths below can be made at all; a build without them must not machine a board
    // whose tracks and pads would not be isolated.
    virtual BOOL MakesBoardOutlines() { return FALSE; }
    // Replaces the path's segments by the merged outline of the listed shapes' outlines; Escape
    // (abort mode 1) sets the abort flag.
    virtual void BuildFromOutlines(CShape*, CShapeList*, CIntersectParams*, CIntersectParams*, int, int*) {}
    // A new path that runs around the path's segments at the distance, on the layer; null when
    // none was made or the calculation was stopped. Sets the open-found flag (the argument after
    // the abort flag) when it meets open pieces; the last argument asks for loops to be removed.
    virtual CShape* ContourForBoard(CShape*, double, CIntersectParams*, CIntersectParams*, int, int, int*, int*, BOOL)
    {
        return nullptr;
    }
};

// The compound kinds that the shape defaults reach (the base operations have no argument to carry
// them): installed once by the library that implements them, null until then.
void InstallCompoundKinds(CCompoundKinds* kinds);
CCompoundKinds* InstalledCompoundKinds();

// Appends the shape's outline segments as whole shapes, except that a path gives those of its
// segments (recursively), so that a path built from them never nests another. The sum of what
// was appended.
int AppendUnnestedSegments(CShape* shape, CShapeList* out, CIntersectParams* ctx, int filterType, int abortMode,
                           int* abortFlag);
