#pragma once
// The group: a shape made of other shapes. One class serves three uses, told apart by two fields:
// a plain group (kind 0, no mask), a board component (kind 1, with its component record holding
// the name) and a masked object (a group with a mask path whose members show only inside, or
// only outside, that path).
//
// The group owns its members, its mask, its component record and the mask pieces. It answers
// most shape operations by asking its members, its mask, or, for a masked object, its pieces:
// the members cut by the mask, which every recalculation rebuilds. Drawing a masked object
// clips the members through a region made from the mask instead; every geometric question
// (hits, nearest points, intersections, extents) uses the pieces.
//
// The group's own layer, pen and brush are never drawn: after a recalculation the layer is -1,
// the pen the plain default and the brush none. Its extents are the union of its members', or,
// for a masked object, of the mask and its pieces.
#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "shapes/compound/groupconst.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CPath;

// What a character design frame shows, as plain values: the font and its glyph belong to the
// text library, which sits above the compound shapes and fills this in.
struct CFontCharFrame {
    CDPoint origin;                // lower left corner of the frame
    BYTE code = 0;
    double advance = 0.0;          // A
    double margin = 0.0;           // M
    double cellWidth = 0.0;        // W
    double leftOffset = 0.0;       // L
    double guideHeight = 0.0;      // G, the base line above the inner bottom
    double cellHeight = 0.0;       // H
    double guideDrop = 0.0;        // D, the top line below the inner top
    BOOL hasShapes = FALSE;
    BOOL selected = FALSE;
    COLORREF advanceColour = 0;
    COLORREF cellColour = 0;
    COLORREF guideColour = 0;
    COLORREF selectedColour = 0;
    // Makes one small label (text, position, height, alignment, the two alignment fields, fill);
    // null leaves the labels out.
    std::function<CShape*(const CString&, const CDPoint&, double, int, int, const CShapeBrush&)> makeLabel;
};

// The component name that a board component carries.
class CGroupInfoComponent : public CKVObject {
    DECLARE_SERIAL(CGroupInfoComponent)
public:
    CGroupInfoComponent() = default;
    // The other's name; an empty name for null.
    explicit CGroupInfoComponent(const CGroupInfoComponent* other);
    explicit CGroupInfoComponent(const CString& name);
    ~CGroupInfoComponent() override = default;

    void Clear();
    void CopyFrom(const CGroupInfoComponent* other);
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

private:
    CString m_name;
};

class CGroup : public CExtentShape {
    DECLARE_SERIAL(CGroup)
public:
    CGroup();
    // A group of the kind; a component (kind 1) gets a copy of the given record, or an empty
    // name without one.
    CGroup(int kind, const CGroupInfoComponent* component);
    ~CGroup() override;

    // ---- fields -----------------------------------------------------------------------------
    CShapeListD& GetMembers() { return m_members; }
    const CShapeListD& GetMembers() const { return m_members; }
    int GetKind() const { return m_kind; }
    CGroupInfoComponent* GetComponent() const { return m_component; }
    // The mask path, or null; a group with a mask is a masked object.
    CPath* GetMask() const { return m_mask; }
    // The group takes the path (deleting any mask it had); null removes the mask. The caller
    // recalculates.
    void SetMask(CPath* mask);
    int GetMaskSense() const { return m_maskSense; }
    void SetMaskSense(int sense) override { m_maskSense = sense; }
    // The visible pieces of a masked object, or null.
    CShapeListD* GetMaskPieces() const { return m_maskPieces; }
    BOOL IsMasked() const { return m_mask != nullptr; }
    // What the shape core asks of a group: its members, its mask, and a mask handed over (a
    // clip path drawn as one stops clipping its target; a shape that is no path is deleted).
    CShapeList* GroupMembers() override { return &m_members; }
    CShape* GroupMask() const override;
    void TakeMask(CShape* mask) override;

    // ---- construction and records (group.cpp) ------------------------------------------------
    // Deletes members, mask, pieces and component.
    void Clear();
    // Appends the shape (which the group then owns); 0 for null or a refused shape, which stays
    // with the caller. A group is never added to itself. The caller recalculates.
    int AddMember(CShape* shape);
    // Takes the shape as a member, or deletes it when it is null or cannot be taken; FALSE then,
    // so that a copy being built can give up rather than come out short.
    BOOL AddWhole(CShape* shape);
    // Takes the shape out of the group, or out of a nested group, without deleting it; FALSE
    // when no member is that shape.
    BOOL GiveBack(const CShape* shape);
    void ReleaseComponent();
    void ReleaseMaskPieces();
    // An empty piece list, made when missing; FALSE when it cannot be made.
    BOOL EnsureMaskPieces();
    // The other's kind and, for a component, a copy of its record; FALSE when that copy failed.
    BOOL CopyKindFrom(const CGroup& other);
    // Layer, kind and component, mask sense.
    BOOL CopyAttributesFrom(const CGroup& other);
    // Sets the kind; a component gets an empty record when it has none. FALSE when that failed.
    BOOL SetKind(int kind);
    // A copy with duplicates of the members and no mask, pieces or recalculation; null without
    // memory.
    CGroup* CopyWithoutMask() const override;

    // ---- storage and copies (group.cpp) --------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSaveable() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CopyTransformed(CTransformParams* params) override;
    CKVObject* Duplicate() const override;

    // ---- recalculation (group.cpp) -----------------------------------------------------------
    void ApplyTransformParams(CTransformParams* params) override;

    // ---- kind and mask predicates (group.cpp) ---------------------------------------------------
    BOOL IsComponent() const { return m_kind == kGroupComponent; }
    BOOL CanUngroup() const override;
    // TRUE for a board component: it is one already.
    BOOL MakeComponent() override { return IsComponent(); }
    BOOL IsPlainGroup() const override;
    BOOL CanUnmask() const override;
    BOOL HasOpenClipPath() const override;
    BOOL IsClosed() const override;
    // How many members the group holds, and whether it holds the object (as a member, or as a
    // member of a member).
    int CountMembers() const override;
    int FindMember(const CObject* object) const override;

    // ---- forwarding to members, mask or pieces (group_forward.cpp) -----------------------------
    BOOL CollectTrueTypeFontNames(CStringList* names) override;
    BOOL CollectVectorFontNames(CStringList* names) override;
    int CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const override;
    void CollectOnLayer(int layerId, CShapeList* list) override;
    void CollectMembersOnLayer(int layerId, CShapeList* list) override;
    void CollectForBoard(CShapeList* list, int copperLayerId) override;
    int GetFillKindCode() const override;
    BOOL ApplyLayerStyle(CLayerRules* layers) override;
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    BOOL GetAttributes(CAttributeRequest* request) const override;
    BOOL IsFontMissing() const override;
    BOOL IsOnToolPathLayer() const override;
    BOOL IsOnLayer(int layerId) const override;
    BOOL UsesVectorFont() const override;
    BOOL UsesImage(int imageId) const override;
    int GetFillPatternInfo() const override;
    BOOL IsPadShape() const override;
    BOOL IsTrackPath() const override;
    BOOL IsAreaPath() const override;
    BOOL IsDimension() const override;
    BOOL IsDrawingObject() const override;
    BOOL IsFilled() const override;
    BOOL IsCopperCharacter() const override;
    BOOL HasMarker() const override;
    BOOL IsClipPath() const override;
    BOOL HasMembers() const override;
    BOOL IsPointInHole(const CDPoint& point) override;
    BOOL IsNotDegenerate() const override;
    BOOL IsOnLayerExact(int layerId) const override;
    int GetMemberCount() const override;
    BOOL Contains(CShape* shape) override;
    BOOL IsOnEditableLayer(const CLayerRules* layers) const override;
    BOOL IsOnVisibleLayer(const CLayerRules* layers) const override;
    BOOL IsDrawnIn(CDrawParams* ctx) override;
    BOOL IsLockedIn(CDrawParams* ctx) override;
    BOOL IsExcludedBy(const CIntersectParams* filter) const override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToPad() const override;
    BOOL CanConvertFromBoard() const override;
    BOOL CanConvertToSingleLine() const override;
    BOOL CanConvertToDoubleLine() const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    BOOL GetExtentWithPen(CDRect* extent) const override;
    BOOL GetVisibleExtent(CDRect* extent, CLayerRules* layers) const override;
    BOOL GetExtent(CDRect* extent) const override;
    void GetZoomExtent(CDRect* extent) const override;
    int GetLayer() const override;
    BOOL RecalcDisplayExtent() override;
    int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request) override;
    int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request) override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL AttachNearest(CAttach* attach) override;
    BOOL AttachCentre(CAttach* attach) override;
    BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachToShape(CAttach* attach, CIntersectParams* ctx) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateMember(CLocate* locate) override;
    BOOL LocateMemberAndSnap(CLocate* locate, int option) override;
    BOOL LocateAsWhole(CLocate* locate) override;
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag) override;
    BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    COSBitmap* GetBitmapShape(int* found) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL EditNodes(CControlsParams* request) override;
    int JoinNodes(CControlsParams* request, int addAtTail) override;
    BOOL IsNodeInList(CDPointList* points, CIntersectParams* ctx) override;
    BOOL IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx) override;
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;
    int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                              int* abortFlag) override;
    BOOL SetTransparency(BOOL on) override;
    BOOL SetHideWhite(BOOL on) override;
    BOOL SetColourMode(int mode) override;
    BOOL SetInverted(BOOL on) override;
    void SetPenAndFillColour(const CShapePen& pen) override;
    void SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush) override;
    void RemoveHole() override;
    void ApplyPadDefinitions(CPadDefinitions* definitions) override;
    void EnsureLayerExists(CLayerRules* layers) override;
    void UpdatePadStyle(CPadDefinitions* definitions) override;
    void RemapLayer(const SHORT* pairs, int pairCount) override;
    BOOL MoveOffCopperLayers() override;
    void ApplyLayerPen(CShapePen* layerPen, int blockLayer, const CShapePen* specialPen, int layerId,
                       BOOL hairline) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    void ReverseDirection(int reversal) override;
    void RefreshAfterSettings() override;
    void UpdateImage(COSBitmap* oldSource, COSBitmap* newSource) override;
    BOOL AssignGraphicsOrCutLayer(CLayerRules* layers) override;
    BOOL MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget) override;
    void FinishEdit() override;
    void AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                        CShapeList* out) override;
    void AddHoleOutlines(CShapeList* out, COLORREF colour) override;
    void AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    void PreparePatternFill(CDrawParams* ctx) override;

    // ---- transforms and derived groups (group_transform.cpp) -------------------------------------
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                           CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    // Without a source rectangle the members' extent is the one mapped.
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
    // A new group of the members' conversions (a member that cannot convert is copied); -1 when
    // no member can convert.
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers) override;
    int ConvertToTrack(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, CIntersectParams* filter,
                       int unusedTrackOption, CLayerRules* layers, int layerId) override;
    int ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId) override;
    int ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId) override;
    int ConvertToSingleLine(CShapeList* out, CIntersectParams* params) override;
    int ConvertToDoubleLine(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, int unusedLineOption,
                            int options) override;
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                BOOL addCorner, int* error, int* absorbed) override;
    int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
               BOOL addCorner, int* error, int* absorbed) override;
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                   BOOL singleLines = FALSE) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;
    CShape* DuplicateHiddenPart(CLayerRules* layers) override;
    CShape* ExtractOutline(int solidOnly, int abortMode, int* abortFlag) override;
    CShape* MakeClipGroupOrCopy(int groupOptions) override;
    int CollectCopiesOnLayer(int layerId, CShapeList* list) override;
    CShape* DuplicateUnlessSelf(CShape* candidate, CShape* result) override;
    BOOL CopyToLayerLists(CShapeList* shapes, CShapeList* copies, CLayerRules* targets, BOOL noCopy) override;
    int SplitAtIntersections(CShapeList* out, CIntersectParams* params) override;
    int SplitMembersAtIntersections(CShapeList* out, CIntersectParams* params) override;
    CShape* MakeReplacement(int layerId, CTransformParams* params) override;

    // ---- clipping (group_clip.cpp) ---------------------------------------------------------------
    // The members (or a masked object's pieces) cut by the clipping shape: one piece is output
    // alone, several as a plain group. 1 when something was output, 0 when not, -1 on an abort.
    int ClipPieces(CShape* clipped, int keepOutside, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    int AddTransformedCopy(CShapeList* out, CTransformParams* params) override;

    // ---- drawing and containment (mask_draw.cpp) -------------------------------------------------
    int Draw(CDrawParams* ctx) override;
    int DrawWithAttributes(CDrawParams* ctx) override;
    int DrawForDrag(CDrawParams* ctx, CShapeList* dragged) override;
    void DrawIfMarked(CDrawParams* ctx) override;
    void DrawBoardDetails(CDrawParams* ctx, int detailMode) override;
    // Its members may change without the lists that hold the group knowing: it may always have some.
    bool HasBoardDetails() const override { return true; }
    void DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged) override;
    void DrawIfClipPath(CDrawParams* ctx) override;
    void DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged) override;
    // 1 inside a member (and, for a masked object, where it shows), -1 on an outline, else 0.
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;

    // ---- masks (mask.cpp) ----------------------------------------------------------------------
    // Clip paths among the pieces (or, without pieces, the members) become the masked objects
    // they stand for; TRUE when any shape was handled.
    BOOL ConvertClipPaths(CTransformParams* params);
    // The same walk over any list: nested groups convert their own, clip paths with a target
    // are replaced by their masked object.
    static BOOL ConvertClipPathsIn(CShapeList& list, CTransformParams* params);
    // Reworks a mask that crosses itself; a mask left with nothing goes. TRUE when the group
    // changed. Nothing is recalculated.
    BOOL TidyMask();
    // The visible pieces replace the members for good and the mask goes; TRUE.
    BOOL TrimToMask(CTransformParams* params);
    // The pieces' clip groups (or copies) replace the members and the mask goes.
    void FlattenMask(CTransformParams* params) override;

    // ---- character frames (group_fontchar.cpp) ---------------------------------------------
    // Replaces the members by the seven shapes of a character design frame; 1 when every
    // shape was made, else 0 (the group keeps what was made and is recalculated).
    int BuildFromFontChar(const CFontCharFrame& frame);
    // Rebuilds the glyph outline (the last member); 0 when the last member is no poly-curve.
    int RebuildLastCharFrame(const CFontCharFrame& frame);

private:
    void InitGroup();
    // A group of this one's kind with its layer, fill flag and mask sense and no members yet,
    // for the copies that then take the members each their own way; null when out of memory.
    std::unique_ptr<CGroup> NewEmptyCopy() const;
    void StoreRecord(CArchive& ar, int abortMode, int* abortFlag);
    void LoadRecord(CArchive& ar, int abortMode, int* abortFlag);
    // The visible pieces of the members, rebuilt by a recalculation.
    void RebuildMaskPieces(CTransformParams* params);
    // The extents of a masked object: the mask's, united with its pieces when it has any.
    void UnitePiecesWithMask();
    // The group holds the shape, itself or as a member of a member.
    BOOL HoldsShape(const CShape* shape) const;
    // Whom a forwarded operation asks: the pieces of a masked object (when it has them) or the
    // members; the mask alone (in the scratch list) or the members.
    CShapeList& PiecesOrMembers() const;
    BOOL AskingPieces() const;
    CShapeList& MaskOrMembers(CShapeList& scratch) const;
    CShape* LastMember() const;
    template <typename ListForm, typename MaskForm>
    CShape* TransformWith(ShapeResult* code, CTransformParams* params, ListForm listForm, MaskForm maskForm);
    template <typename Convert>
    int ConvertWith(BOOL convertible, CShapeList* out, Convert convert);
    template <typename Corner>
    int CornerWith(CShapeList* out, int* message, Corner corner);
    template <typename MaskEdit, typename ListEdit>
    CShape* NodeEditWith(ShapeResult* code, BOOL keepMaskExtent, MaskEdit maskEdit, ListEdit listEdit);
    BOOL MeetsUpdate(const CDrawParams& ctx) const;
    void DrawMasked(CDrawParams* ctx, bool clipWasActive);
    // The area the members of a masked object show in, as the device sees it.
    BOOL BuildMaskRegion(CKVRgn* region, CDrawParams* ctx) const;
    // The record names the group as the located shape.
    void RecordLocated(CLocate* locate);
    template <typename Ask>
    BOOL LocateThrough(CLocate* locate, BOOL snapping, const CShapeList& list, BOOL recordGroup, Ask ask);

    CShapeListD m_members{kGroupMemberBlock};
    CShapeListD* m_maskPieces = nullptr;
    int m_kind = kGroupPlain;
    CGroupInfoComponent* m_component = nullptr;
    int m_maskSense = kMaskOutside;
    CPath* m_mask = nullptr;
};

// The group a shape is, or null.
inline CGroup* AsGroup(CShape* shape) { return dynamic_cast<CGroup*>(shape); }
inline const CGroup* AsGroup(const CShape* shape) { return dynamic_cast<const CGroup*>(shape); }
