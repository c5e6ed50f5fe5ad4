#pragma once
// The double line: a band of constant width that follows a centre path. The user edits the centre
// path; the outline (the two sides, their corner joins and the end caps) is rebuilt from it and
// the settings after every change, and is what draws, fills, hits and intersects. Only the
// centre path and the settings are stored.
//
// The same class draws thick plain pens: a temporary double line is built around the shape
// (CreateFromShape) and its outline filled in the pen colour.
#include "shapes/compound/dbllineconst.h"
#include "shapes/core/shape.h"

class CPath;

class CDblLine : public CExtentShape {
    DECLARE_SERIAL(CDblLine)
public:
    CDblLine();
    explicit CDblLine(int layerId);
    CDblLine(const CShapePen* pen, const CShapeBrush* brush, int layerId);
    ~CDblLine() override;
    CDblLine(const CDblLine&) = delete;
    CDblLine& operator=(const CDblLine&) = delete;

    // ---- settings and copies (dblline.cpp) ---------------------------------------------------
    void SetDefaults();
    CDblLineSettings GetSettings() const;
    void SetSettings(const CDblLineSettings& settings);
    // Settings, layer, pen, degenerate flag and extents; the brush, or none with clearFill.
    void CopySettings(const CDblLine& other, BOOL clearFill);
    // CopySettings and a duplicate of the other's centre path; the outline is left to Recalc.
    void CopyWithPath(const CDblLine& other, BOOL clearFill);
    // CopyWithPath and a duplicate of the other's outline.
    void CopyFrom(const CDblLine& other, BOOL clearFill);
    CPath* GetCentrePath() const { return m_centre; }
    CPath* GetOutline() const { return m_outline; }
    // Takes the path (and its ownership) as the centre path; the outline is left to Recalc.
    void SetCentrePath(CPath* path);
    // A new empty centre path (default plain pen, no fill, this layer, a drawing path); FALSE and
    // no change when it cannot be made.
    BOOL MakeEmptyCentrePath();
    // 1 when the double line differs from the settings and pen: the document then applies them
    // (ApplySettingsRebuild).
    int DiffersFromSettings(const CDblLineSettings& settings, const CShapePen& pen) const;
    // The pen and the settings, then the joined rebuild with the other double line's centre path
    // (none when the other is not a double line).
    void ApplySettingsRebuild(const CDblLineSettings& settings, BOOL atEnd, CShape* other, const CShapePen& pen);

    // ---- storage and copies --------------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSaveable() const override { return TRUE; }
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CreateCopyWithoutFill() const override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;

    // ---- the outline (dblline_outline.cpp) -----------------------------------------------------
    // The full rebuild: runs of the centre path, a band for each, the clean-up of the whole.
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // Appends one end cap (atEnd) or start cap to the outline under construction; throws
    // std::bad_alloc when a piece of it cannot be made.
    void AddCap(CPath* outline, CShape* run, CPath* nextSide, BOOL atEnd, BOOL clockwise);
    // The rebuild of a double line joined at its end (atEnd) or start to the neighbour path.
    void RebuildOutlineJoined(BOOL atEnd, CPath* neighbour);
    // Turns this double line into the double line of another shape; thickPen asks for the band
    // of the source's pen. The caller recalculates. FALSE leaves it without centre path.
    BOOL CreateFromShape(CShape* source, BOOL thickPen, CIntersectParams* tolerances, CDrawParams* ctx,
                         const CDblLineSettings* settings);
    BOOL RecalcFillGeometry() override;

    // ---- the centre path answers (dblline_forward.cpp) ------------------------------------------
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    // Moves the centre path's end: the drawing tools' rubber band.
    BOOL SetEndPoint(const CDPoint& point) override;
    CShape* GetFirstMember() const override;
    int JoinNodes(CControlsParams* request, int addAtTail) override;
    BOOL EditNodes(CControlsParams* request) override;
    BOOL CanJoinNodes(CControlsParams* request) override;
    BOOL IsEmpty() const override;
    BOOL IsClosed() const override { return TRUE; }
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL LocateMember(CLocate* locate) override;
    BOOL LocateMemberAndSnap(CLocate* locate, int unusedOption) override;
    BOOL LocateAsWhole(CLocate* locate) override;

    // ---- the outline answers (dblline_forward.cpp) ------------------------------------------------
    BOOL IsFilled() const override;
    int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void PreparePatternFill(CDrawParams* ctx) override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag) override;
    BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;

    // ---- drawing, extents, layers, pens (dblline_forward.cpp) ------------------------------------
    int Draw(CDrawParams* ctx) override;
    int DrawForDrag(CDrawParams* ctx, CShapeList* dragged) override;
    BOOL GetExtent(CDRect* extent) const override;
    void GetZoomExtent(CDRect* extent) const override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL AttachNearest(CAttach* attach) override;
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    void SetBrush(const CShapeBrush& brush) override;
    void SetPen(const CShapePen& pen) override;
    void ApplyPenRebuild(const CShapePen& pen) override;

    // ---- conversions and whole-shape edits (dblline_edit.cpp) -------------------------------------
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToSingleLine() const override { return TRUE; }
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers) override;
    int ConvertToSingleLine(CShapeList* out, CIntersectParams* params) override;
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    void AppendShape(CShape* shape) override;
    void DuplicateMember(CShape* member) override;
    void EditMember(CShape* member) override;
    int Absorb(CShape* other) override;
    int FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value,
                           CIntersectParams* params) override;
    int PrepareSmoothJoin(CShape* neighbour, CControlsParams* request, int segmentKind) override;
    int SetEndTangentFrom(CShape* neighbour, CControlsParams* request, int segmentKind) override;
    int SetStartTangentFrom(CShape* neighbour, CControlsParams* request) override;
    // The centre path loses its last segment; the outline is rebuilt as joined to the other's.
    BOOL RemoveLastSegment(CShape* other);
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;

    // ---- transforms (dblline_transform.cpp) -----------------------------------------------------
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;

private:
    // How a band is built: the joined rebuild trims the sides at the junction with a neighbour
    // (0 none, 1 at the run's end, 2 at its start) and leaves caps out.
    struct BandPlan {
        BOOL joinedRebuild = FALSE;
        int junction = 0;
        BOOL endCap = TRUE;
        BOOL startCap = TRUE;
        BOOL combine = TRUE;
    };
    // The band of one run (side A, end cap, side B, start cap); null when the run gives none.
    CPath* BuildBand(CPath& run, const BandPlan& plan, int abortMode, int* abortFlag);
    // The runs of the centre path in order, each given to the visitor; a centre path that does not
    // split is one run.
    template <typename Visit>
    void ForEachRun(Visit visit);
    void DeleteOutline();
    void DeleteCentre();

    CPath* m_centre = nullptr;
    CPath* m_outline = nullptr;
    int m_placement = kDblPlaceCentred;
    double m_width = kDblDefaultWidth;
    int m_corner = kDblCornerMitred;
    int m_startCap = kDblCapButt;
    double m_startCapWidth = kDblDefaultWidth;
    double m_startCapHeight = kDblDefaultWidth;
    int m_endCap = kDblCapButt;
    double m_endCapWidth = kDblDefaultWidth;
    double m_endCapHeight = kDblDefaultWidth;
};

// The double line a shape is, or null.
inline CDblLine* AsDblLine(CShape* shape) { return dynamic_cast<CDblLine*>(shape); }
