#pragma once
// The 3D effects shape: copies of source shapes and the parameters of one projection
// (isometric, oblique, perspective with one or two vanishing points, extrude, revolve). Only
// these are stored; the four image lists that are drawn, picked and output are rebuilt from them
// after every load, copy and change, by asking each source to project itself into this shape.
//
// The parameters of new effects come from the drawing variables, which live above the shape
// layer: the document hands them over in a CPerspSettings.
#include "foundation/kvoblist.h"
#include "shapes/core/persptarget.h"

class CDPointList;

// The parameters of one kind of effect as the 3D commands keep them.
struct CPerspSettings {
    double startValue = 0.0;    // start depth, or the step angle of a revolve
    double finishDepth = 50.0;
    int viewFlag = 1;           // right hand view, or draw ellipses for a revolve
    int joinFlag = 1;
    double arcAngle = 30.0;
};

// Schema of the stored record.
inline constexpr WORD kPerspSchema = 1;
// The locate switch that lets 3D effects be picked.
inline constexpr int kLocateModePersp = 14;
// Handle style and handle code of the reference points.
inline constexpr int kPerspHandleStyle = 4;
inline constexpr int kPerspHandleCode = 10;
// A revolve takes at most this many steps round: a smaller step angle is widened to fit, so
// that a value from a file or a dialog cannot keep the rebuild going for ever.
inline constexpr int kPerspMaxRevolveSteps = 3600;
// 3D shapes made of 3D shapes: every level at least doubles what the inner one draws, so a file
// may nest them only as deep as other such records.
inline constexpr int kPerspMaxLoadNesting = kMaxMultiplyingNesting;

class CPersp : public CPerspTarget {
    DECLARE_SERIAL(CPersp)
public:
    CPersp();
    // A new effect of the type from the selection (copied), the points the command located, the
    // kind's settings, the pen and the layer (-1 keeps the default). Not yet rebuilt.
    CPersp(int type, const CDPoint* points, const CShapeList* selection, const CPerspSettings& settings,
           const CShapePen& pen, int layerId);
    ~CPersp() override;

    void CopyWithSources(const CPersp& other, BOOL clearFill);
    void CopyFrom(const CPersp& other, BOOL clearFill);
    // The drawing order of the image lists (list numbers).
    std::vector<int> DrawOrder() const;

    // ---- storage and copies (persp.cpp)
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSaveable() const override { return TRUE; }
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CreateCopyWithoutFill() const override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;

    // ---- rebuild and drawing (persp_build.cpp)
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    BOOL RecalcFillGeometry() override;
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    int CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const override;
    void SetBrush(const CShapeBrush& brush) override;
    void SetPenAndFillColour(const CShapePen& pen) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;

    // ---- extents and hit tests (persp_hittest.cpp)
    BOOL GetExtent(CDRect* extent) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    BOOL GetExtentWithPen(CDRect* extent) const override;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL IsEmpty() const override;
    BOOL IsFilled() const override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL GetStartPoint(CDPoint* point) const override;
    // Every image, in list order, as the intersection table reaches them; rebuilt on each call
    // so that it never holds an image a rebuild has deleted.
    CShapeList* AllImages();
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;

    // ---- node editing (persp_nodeedit.cpp): the nodes are the reference points
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    // The effect rebuilt with its reference points where the drag takes them, and their handles.
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* drawnHandles) override;

    // ---- transforms and reference point drags (persp_transform.cpp)
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                   ShapeResult* code, CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;

    // The Properties dialog is the base's: the table of property dialogs by class names the
    // 3D effect dialogs.

private:
    CShapeList m_allImages;   // borrowed pointers into the four image lists
    // The reference points as the drag leaves them: which moved, and which still count as
    // nodes of the drag (a node shared with a shape in edit stays with that shape).
    void DraggedReferences(CControlsParams* request, CDPoint* points, bool* moved, bool* counted) const;
    // Rebuild steps.
    void BuildProjection(CIntersectParams& fine, CIntersectParams& coarse, CTransformParams* params, int* aborted);
    void BuildRevolve(CIntersectParams& fine, CIntersectParams& coarse, CTransformParams* params, int* aborted);
    void BuildEllipses(CIntersectParams& fine, CTransformParams* params, int* aborted);
};

// The shape as a 3D effect, or null.
CPersp* AsPersp(CShape* shape);
const CPersp* AsPersp(const CShape* shape);
