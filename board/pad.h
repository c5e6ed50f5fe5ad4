#pragma once
// The copper pad of a board: placed by its centre, with one of six outline kinds, a size, an
// orientation, an optional drilled hole and a size name from the drawing's pad definitions.
// The pad keeps its parameters; its drawn outline is derived from them and cached.
#include <memory>

#include "board/padconst.h"
#include "foundation/dpoint.h"
#include "platform/base/cstring.h"
#include "shapes/core/shape.h"

class CPadDefinitions;

// What a pad takes from a pad definition or from the remembered pad: its size name, sizes and
// hole, copied as one.
struct CPadSizeValues {
    int m_drilled = 1;
    double m_holeDiameter = kPadDefaultHole;
    UINT m_sizeNameId = IDS_PAD_MEDIUM;
    CString m_sizeName;
    double m_sizeX = kPadDefaultSize;
    double m_sizeY = kPadDefaultSize;
};

// Every plain value of a pad: its kind, centre and orientation beside its sizes.
struct CPadValues : CPadSizeValues {
    int m_kind = kPadCircular;
    CDPoint m_centre;
    double m_angle = 0.0;
};

class CPad : public CExtentShape, public CPadValues {
    DECLARE_SERIAL(CPad)
public:
    CPad();
    // A definition: kind, size name from the string table, sizes and hole.
    CPad(int kind, UINT sizeNameId, double sizeX, double sizeY, double holeDiameter);
    ~CPad() override;
    CPad(const CPad&) = delete;
    CPad& operator=(const CPad&) = delete;

    // ---- parameters ----------------------------------------------------------------------
    void ResetToDefaults();
    void SetDefaults() { ResetToDefaults(); }
    // The remembered pad of a kind and orientation, as the pad tool starts it.
    void SetKindDefaults(int kind, double angle);
    void CopyValuesFrom(const CPad& other);
    // Every value, the attributes and the extents; the outline is left alone.
    void CopyAll(const CPad& other);
    // CopyAll, then the other pad's outline duplicated unless only the values are wanted.
    void CopyFrom(const CPad& other, BOOL keepOutline = FALSE);
    int GetSizeValueCount() const;
    BOOL HasHoleOption() const { return m_kind != kPadEdgeConnector; }
    BOOL HasNamedSize() const { return m_sizeNameId != IDS_PAD_SIZE_USER && m_sizeNameId != IDS_PAD_SIZE_CUSTOM; }
    BOOL HasSameSizes(const CPad& other) const;
    BOOL IsSamePadType(const CPad& other) const;
    // Sets the name id and takes the name from the string table (nonzero ids).
    void SetSizeName(UINT id, const CString& userName = CString());

    // ---- definitions ---------------------------------------------------------------------
    void LookUpDefinition(const CPadDefinitions* definitions);
    void ApplyPadDefinitions(CPadDefinitions* definitions) override;
    // The argument is the drawing's definitions (a CPadDefinitions).
    void UpdatePadStyle(CPadDefinitions* definitions) override;

    // ---- shape operations ----------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    BOOL IsPadShape() const override { return TRUE; }

    // ---- board making (pad_board.cpp) ------------------------------------------------------
    void AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                        CShapeList* out) override;
    void AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void AddHoleOutlines(CShapeList* out, COLORREF colour) override;
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // A kind the program has an outline for.
    bool ReadsBack() const override;
    // A plain copy of the copper on the Drawing layer, in the colours the board showed.
    int MakeBoardCopy(CShapeList* out, CLayerRules* layers, int layerId) override;
    int ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId) override;
    // The silhouette of the copper's drawing copy, never a pad.
    CShape* MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                           CTransformParams* params) override;
    CShape* CreateCopyWithoutFill() const override { return dynamic_cast<CShape*>(Duplicate()); }
    BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer) override;

    // ---- kind, state and attributes (pad_ops.cpp) ------------------------------------------
    BOOL IsDrawingObject() const override { return FALSE; }
    BOOL IsClosed() const override { return TRUE; }
    BOOL CanConvertToPad() const override { return TRUE; }
    BOOL HasMembers() const override { return m_drilled != 0; }
    BOOL IsFilled() const override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL GetExtent(CDRect* extent) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL IsPointInHole(const CDPoint& point) override;
    void RemoveHole() override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    void SetPen(const CShapePen& pen) override;
    void SetBrush(const CShapeBrush& brush) override;
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    BOOL GetAttributes(CAttributeRequest* request) const override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;
    void MoveTo(const CDPoint& point) override;
    BOOL MoveOffCopperLayers() override;
    BOOL RecalcFillGeometry() override;

    // ---- hit tests, locating, snapping (pad_ops.cpp) ----------------------------------------
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAsWhole(CLocate* locate) override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL AttachNearest(CAttach* attach) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    // The copper without its hole, as one closed path for the board's isolation outline.
    int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                              int* abortFlag) override;
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;

    // ---- intersections (pad_intersect.cpp) --------------------------------------------------
    // The other shape's meetings with the centre as a single point; the hit code is cleared.
    int IntersectAtCentre(CShape* other, CDPointTypeListD* points, CIntersectParams* params);
    // The same meetings as records naming this pad on its side (the second with swap).
    int IntersectRecords(CShape* other, CIntersectListD* out, CShapeList* temporaries, CIntersectParams* params,
                         int swap);

    // ---- drawing (pad_draw.cpp) ---------------------------------------------------------------
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    // The hole, painted over the copper in the paper colour.
    void DrawBoardDetails(CDrawParams* ctx, int detailMode) override;
    bool HasBoardDetails() const override { return true; }
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    int DrawForDrag(CDrawParams* ctx, CShapeList* dragged) override;

    // ---- transforms (pad_transform.cpp) ---------------------------------------------------------
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;

    // ---- node dragging by the centre (pad_nodeedit.cpp) -------------------------------------
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    // Deleting the centre node deletes the pad; the adjust command works on a pad in edit.
    BOOL TestNodeSelection(int command, CControlsParams* request) override;
    void DrawNodes(CControlsParams* request) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;

    CShape* GetOutline() const { return m_outline.get(); }
    // The corner radius of the rectangular kinds.
    double CornerRadius() const;

private:
    // The outline of the kind with its hole, before the pad's angle turns it; null without memory.
    CShape* BuildUnturnedOutline();
    // A pad of the same values without an outline; null (code 1) without memory.
    CPad* NewCopyOfValues(ShapeResult* code) const;
    // The outline's replacement, or a duplicate of it; null without an outline or memory.
    CShape* CopyOfOutline(CTransformParams* params) const;
    BOOL MeetsLocateBox(CLocate* locate) const;
    // Where a node drag takes the centre; FALSE when the drag leaves it.
    BOOL DraggedCentre(CControlsParams* request, CDPoint* centre) const;
    void RecordLocated(CLocate* locate);
    // The oldest file level's form of the pad: its outline, in its layer's colour where the layer has one.
    void StoreOutline(CArchive& ar, int abortMode, int* abortFlag);

    // Owned; built from the parameters by the outline builders of the path shapes.
    std::unique_ptr<CShape> m_outline;
};
