#pragma once
// What the shape core reaches through CCompoundKinds, answered by the
// program's own poly-curve, path and group classes. Each family keeps its answers in a file of
// its own (programcompoundkinds_<family>.cpp).
#include "shapes/core/compoundkinds.h"

class CProgramCompoundKinds final : public CCompoundKinds {
public:
    // ---- groups -------------------------------------------------------------------------------
    CShape* NewGroup(int groupKind, void* componentInfo) override;
    CShapeList* GroupMembers(CShape* group) override;
    CShape* GroupOutline(CShape* group) override;
    void SetGroupOutline(CShape* group, CShape* outline) override;
    void SetComponentValue(CShape* group, int value) override;
    void FinishComponent(CShape* group, CTransformParams* params) override;
    CShape* CopyWithoutClip(CShape* group) override;

    // ---- paths --------------------------------------------------------------------------------
    CShape* NewPath(int pathKind) override;
    CShapeList* PathSegments(CShape* path) override;
    // Splits a path at its own crossings into loops (0 for a shape that is not a path).
    int SplitAtIntersections(CShape* path, int abortMode, int* abortFlag) override;
    int PathKind(CShape* path) override;
    CShape* PathLink(CShape* path) override;
    void SetPathLink(CShape* path, CShape* link) override;
    void SetPathClosed(CShape* path, BOOL closed) override;

    // ---- poly-curves --------------------------------------------------------------------------
    CShape* NewPolyCurve() override;
    // The first node is a move-to, every later one a line-to.
    BOOL AddPolyCurveNode(CShape* polyCurve, const CDPoint& point) override;
    CShape* NewPolyCurveFromNodes(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush,
                                  int layer) override;
    int PolyCurveNodeCount(CShape* polyCurve) override;
    BOOL PolyCurveNode(CShape* polyCurve, int index, CDPoint* point) override;

    // ---- contours: board outlines ---------------------------------------------------------------
    BOOL MakesBoardOutlines() override { return TRUE; }
    void BuildFromOutlines(CShape* path, CShapeList* shapes, CIntersectParams* crossing, CIntersectParams* sense,
                           int abortMode, int* abortFlag) override;
    CShape* ContourForBoard(CShape* path, double distance, CIntersectParams* crossing, CIntersectParams* sense,
                            int layer, int abortMode, int* abortFlag, int* openFound, BOOL removeLoops) override;

    // ---- double lines ---------------------------------------------------------------------------
    // The double line of the shape with the default settings (the convert command's settings are
    // the document's, which this route does not reach).
    CShape* NewDoubleLineAround(CShape* shape, CDrawSet* settings, int options, int* failed) override;
    BOOL DrawThickPen(CShape* shape, CDrawParams* ctx) override;
};

// The one instance that RegisterShapeKinds installs.
CProgramCompoundKinds& ProgramCompoundKinds();
