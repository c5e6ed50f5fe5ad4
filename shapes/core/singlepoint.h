#pragma once
// The shape that is one point: a drawn, marked point that the user places (style 1), or a
// geometric point (style 0): the result of point constructions and the shape through which
// collapsed shapes draw and offer themselves.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"

// Point styles.
enum SinglePointStyle : int {
    kPointGeometric = 0,
    kPointMarked = 1,
};
inline constexpr WORD kSinglePointSchemaOld = 1;   // no shape part, no style: a marked point
inline constexpr WORD kSinglePointSchema = 2;
// The handle code of a hit on the point.
inline constexpr int kSinglePointHandle = 10;
// Machining a disc: the first ring and the spacing of the rest, as parts of the tool width.
inline constexpr double kRingFirstFraction = 0.45;
inline constexpr double kRingStepFraction = 0.9;

class CSinglePoint : public CExtentShape {
    DECLARE_SERIAL(CSinglePoint)
public:
    CSinglePoint();
    CSinglePoint(const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush, int layer, int style);
    CSinglePoint(const CShapePen& pen, const CShapeBrush& brush, int layer, int style);
    CSinglePoint(const CDPoint& point, int layer, int style);
    CSinglePoint(int layer, int style);
    ~CSinglePoint() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;

    // ---- drawing ----
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawIfMarked(CDrawParams* ctx) override;
    void DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;

    // ---- queries ----
    BOOL HasMarker() const override { return m_style != kPointGeometric; }
    BOOL CanConvertToTrack() const override { return m_style == kPointGeometric; }
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL GetMidPoint(CDPoint* point) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    void GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const override;
    BOOL SetStartPoint(const CDPoint& point) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    double SideOfPoint(double x, double y, int unusedOption) const override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    // The point itself when the clip shape holds it.
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    // A marked point snaps under the construction-point option, a plain one as a node.
    BOOL AttachNearest(CAttach* attach) override;
    BOOL AcceptsLocate(CLocate* locate) override;

    // ---- node editing ----
    // Delete Node or Delete Segment takes the point away; any other command leaves a copy.
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* drawnHandles) override;

    // ---- transforms ----
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    // Without a source rectangle the point is moulded from its own extent.
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    void ApplyTransformParams(CTransformParams* params) override;

    // ---- constructions ----
    void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                       int* message) override;
    void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                        int* message) override;
    // Two points meet where they lie within the same-point distance of each other.
    int IntersectWithPoint(CSinglePoint* point, CDPointTypeListD* points, CIntersectParams* params);

    // The two operations the point adds to the table.
    virtual int ToDevicePoint(CDrawParams* ctx, POINT* out);
    virtual double DistanceFrom(const CDPoint& point) const;

    void SetPoint(const CDPoint& point);
    void CopyFrom(const CSinglePoint& other);
    const CDPoint& Point() const { return m_point; }
    int Style() const { return m_style; }

    // Radii of the rings that machine a disc of the pen width with a tool of the given width.
    static std::vector<double> ToolRingRadii(double penWidth, double toolWidth);

private:
    // Whether the record holds the point among the shapes in edit.
    BOOL InEdit(const CControlsParams* request);
    // Where the drag leaves the point (moved tells whether it goes anywhere); FALSE when the
    // move cannot be made.
    BOOL DraggedPoint(CControlsParams* request, CDPoint* to, BOOL* moved);
    CShape* NewAt(const CDPoint& point, int layerId, ShapeResult* code) const;
    // The point mapped by a point function: the new point, or code 2 when the function failed.
    CShape* NewAtMapped(BOOL mapped, const CDPoint& point, int layerId, ShapeResult* code) const;
    void DrawMarker(CDrawParams* ctx);
    void DrawBody(CDrawParams* ctx, CLineType* lineType);

    CDPoint m_point;
    int m_style = kPointGeometric;
};

// One machining ring of a disc point, handed to an output device as a closed outline: its
// centre and radius answer GetCentre and GetRadius, and its outline walk gives the polygon.
class CToolRing : public CExtentShape {
    DECLARE_DYNAMIC(CToolRing)
public:
    CToolRing(const CDPoint& centre, double radius, const CShapePen& pen, int layer);
    BOOL GetCentre(CDPoint* centre) const override;
    BOOL GetRadius(double* radius) const override;
    BOOL IsClosed() const override { return TRUE; }
    void ApplyTransformParams(CTransformParams* params) override;

private:
    CDPoint m_centre;
    double m_radius;
};
