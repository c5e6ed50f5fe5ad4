#pragma once
// The construction line a·x + b·y + c = 0 as a shape: unbounded, drawn by the user, the scan line
// of fills and the axis of transforms. The line's maths live in CLineEquation; this class adds
// what its infinite extent makes special among the shape operations.
#include <vector>

#include "foundation/lineequation.h"
#include "shapes/core/shape.h"

class CFreeLine : public CExtentShape, public CLineEquation {
    DECLARE_SERIAL(CFreeLine)
public:
    CFreeLine();
    explicit CFreeLine(int layerId);
    CFreeLine(const CShapePen& pen, const CShapeBrush& brush, int layerId);
    CFreeLine(double la, double lb, double lc, int layerId);
    CFreeLine(const CDPoint& point, double angle, int layerId);
    // Not the deleted shape copy: the coefficients travel with the layer, pen and brush.
    static CFreeLine* CopyOf(const CFreeLine& other);

    // The sign rule, n and the whole-plane extent.
    void Recalculate() override;
    // Layer, pen, brush, fill flag and coefficients; recalculates.
    void CopyFrom(const CFreeLine& other);
    // The crossing of two free lines; FALSE when they do not meet.
    BOOL CrossingWith(const CFreeLine& other, CDPoint* crossing) const;

    // Angle division with another free line: the directions of the two lines towards the
    // picked points, from their crossing. FALSE when the lines do not cross.
    BOOL AngleDivisionWith(const CFreeLine& other, const CDPoint& q1, const CDPoint& q2, double* angle1,
                           double* angle2, CDPoint* crossing, BOOL swap) const;
    // The k - 1 lines that divide the angle (or the strip between parallels) into k parts, on the
    // given layer; lines that could not be made are left out. Returns how many were made.
    int DivideBetween(const CFreeLine& other, int k, const CDPoint& q1, const CDPoint& q2, int layerId,
                      std::vector<CFreeLine*>& out) const;

    // ---- shape operations ----------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                       int* message) override;
    void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                        int* message) override;
    void TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                           int* message) override;
    void TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                           const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                               const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // The parallel at the distance: c - n·d, so the sign of the distance chooses the side.
    CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code) override;
    BOOL AttachNearest(CAttach* attach) override;
    // The line crosses the box when its corners do not all lie strictly on one side.
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    // With a construction line: the line through the crossing that halves the angle towards the
    // picked points; with any other kind that kind's answer with the picks exchanged.
    int DivideAngleWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** line) override;
    // flag 1 measures as the picking does: half the pen width is taken off.
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override;
    void GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams* ctx) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL ExtentsDisjoint(CShape* other, CIntersectParams* params) override;
    int IntersectWithRect(const CDRect& rect, CDPointTypeListD* points, CIntersectParams* params) override;
    // The hit of a single point lying on the line, at the midpoint of the point and its foot.
    int IntersectWithPoint(CShape* point, CDPointTypeListD* points, CIntersectParams* params);
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL IsOpenArcOrCircle() const override;
    double SideOfPoint(double x, double y, int unusedOption) const override;
    double SideOfCDPoint(const CDPoint& point, int unusedOption) const override;
    int SideOfCDPointSign(const CDPoint& point, int unusedOption) const override;
    int SideOfPointSign(double x, double y, int unusedOption) const override;
    void ApplyTransformParams(CTransformParams* params) override;

    using CLineEquation::SideOfCDPoint;
    using CLineEquation::SideOfCDPointSign;
    using CLineEquation::SideOfPoint;
    using CLineEquation::SideOfPointSign;

protected:
    // The query window rules the pair out when either line misses it.
    BOOL WindowExcludesPair(const CLineEquation& other, const CIntersectParams* params) const override;

private:
    BOOL MissesWindow(const CIntersectParams* params) const;
    BOOL FootOf(const CDPoint& point, CDPoint* foot) const;
    // The common end of every transform: the line through the two mapped points, or null.
    CShape* FinishTransform(BOOL mapped, const CDPoint& p1, const CDPoint& p2, int layerId, ShapeResult* code) const;
};
