#pragma once
// Every collection of shapes: a drawing's shapes, the selection, undo lists, group members, path
// segments, generated fill geometry and the scratch lists of edit commands. Entries may be null:
// edit commands null the entry of a shape they replace so that undo can put it back, and every
// walk skips null entries. CShapeList does not own its members; CShapeListD does.
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/drect.h"
#include "foundation/dsize.h"
#include "foundation/kvoblist.h"
#include "shapes/core/shapeconst.h"

class CShape;
class CODeviceSetup;
class CDrawParams;
class CControlsParams;
class CDPointList;
class CDrawSet;
class CTransformParams;
class CLayerRules;
class CPadDefinitions;
class CAttributeRequest;
class CAttach;
class CLocate;
class CIntersectParams;
class CDPointTypeListD;
class CStringList;
class CKVXForm;
class CSizeVar;
class CExplodeSettings;
class CPerspTarget;
class COSBitmap;
struct POINT;

// The conversions of the selection, by their command's kind number.
enum SelectionConversion : int {
    kConvertToPath = 0,
    kConvertToPad = 1,
    kConvertFromBoard = 2,
    kConvertToTrack = 3,
    kConvertToSingleLine = 4,
    kConvertToDoubleLine = 5,
};

// The members of one paint that meet its update rectangle, gathered by the paint's first walk
// so that its later passes (layer passes, board details) skip everything out of view.
struct CShapesInView {
    std::vector<CShape*> shapes;
    bool gathered = false;
};

class CShapeList : public CKVObList {
    DECLARE_SERIAL(CShapeList)
public:
    // The block size is accepted for compatibility; nodes come ten at a time.
    explicit CShapeList(int blockSize = 10);
    ~CShapeList() override;

    // The list's own archive: schema by save level, type-coded members, no empty entries.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual void DrawNodeDrag(CDrawParams* ctx, CControlsParams* state, CDPointList* points);
    virtual int TestEndPoint(int flag);

    // ---- adding and iterating --------------------------------------------------------------
    // Throw std::bad_alloc when the list cannot take the shape (no node, or the list is full);
    // the shape is then not the list's.
    void AddShape(CShape* shape);
    void AddHeadShape(CShape* shape);
    POSITION AddHeadList(const CShapeList* other);
    CShape* GetFirstShape() const;
    CShape* GetLastShape() const;
    CShape* GetNextShape(POSITION& pos) const;
    CShape* GetPrevShape(POSITION& pos) const;
    BOOL HasShapes() const;
    BOOL ContainsShape(const CShape* shape) const;
    BOOL AddUnique(CShape* shape);
    int CountShapes() const;

    // ---- removing, nulling, re-inserting -------------------------------------------------
    void RemoveNullEntries();
    CShape* RemoveFirstShape();
    CShape* RemoveLastShape();
    BOOL RemoveAndDeleteShape(CShape* shape);
    void DeleteAllExcept(CShape* keep);
    void DeleteListed(CShapeList* other);
    BOOL RemoveAndDeleteListed(const CShapeList* other);
    BOOL RemoveListed(const CShapeList* other);
    POSITION NullOutEntry(const CShape* shape);
    void NullOutListed(const CShapeList* other);
    POSITION InsertListAfter(POSITION pos, const CShapeList* other);
    void FillNullEntries(const CShapeList* other);
    void ReplaceEntries(const CShapeList* oldList, const CShapeList* newList, BOOL keepPlaceholders);
    void ReorderByList(const CShapeList* other);

    // ---- copying -------------------------------------------------------------------------
    BOOL AddCloneTail(const CShape* shape);
    BOOL AddCloneHead(const CShape* shape);
    int AddReversedClones(const CShapeList* source, int mode);
    BOOL AddCloneIfNew(const CShape* shape, int* failed);
    BOOL AddCloneIfNewHead(const CShape* shape, int* failed);
    BOOL AddBlankCopy(CShape* shape, BOOL atTail);
    void CopyFrom(const CShapeList* source, BOOL deleteFirst, CTransformParams* params, int* failFlag);
    void CreateCopiesFrom(const CShapeList* source, BOOL deleteFirst, int withoutFill, int* failFlag);

    // ---- extents and walks ---------------------------------------------------------------
    int UnionStoredRects(CDRect* out) const;
    int UnionDisplayRects(CDRect* out) const;
    void DrawNodeDragAll(CDrawParams* ctx, CControlsParams* state);

    // ---- draw walks (shapelist_draw.cpp) ----------------------------------------------------
    // The context's abort test before each member ends the walk and the post-draw poll follows
    // each drawn member; the answer is TRUE when the context reports an abort after the walk.
    // Draw and the board details pass over members whose display extent misses the update
    // rectangle without calling them.
    BOOL Draw(CDrawParams* ctx) const;
    // Members of the exclusion list are left undrawn, but the poll still runs for them. With
    // inView, a first walk gathers the members in view and a later one walks only those.
    BOOL DrawExcept(CDrawParams* ctx, const CShapeList* exclude, CShapesInView* inView = nullptr) const;
    BOOL DrawWithAttributes(CDrawParams* ctx) const;
    BOOL DrawIfClipPath(CDrawParams* ctx) const;
    BOOL DrawIfMarked(CDrawParams* ctx) const;
    BOOL DrawBoardDetails(CDrawParams* ctx, int mode, const CShapeList* exclude = nullptr,
                          CShapesInView* inView = nullptr) const;
    // Whether a member can draw board details; kept until the list changes.
    bool HasBoardDetails() const;
    BOOL DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged) const;
    BOOL DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged) const;
    // No abort test before a member; only the poll after each.
    BOOL DrawForDrag(CDrawParams* ctx, CShapeList* dragged) const;
    // An abort found by the poll after a member ends the walk.
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) const;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) const;
    void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points) const;
    // Selected members (the record's selection) draw the handles of their selected nodes.
    void DrawSelectionHandles(CDrawParams* ctx, CControlsParams* request) const;
    // The record's selection is walked in step with the members (both in drawing order): the
    // selected ones are drawn in their drag form.
    BOOL DrawSelectionAware(CDrawParams* ctx, CControlsParams* request) const;
    BOOL DrawClipPathsSelectionAware(CDrawParams* ctx, CControlsParams* request) const;
    BOOL DrawMarkedSelectionAware(CDrawParams* ctx, CControlsParams* request) const;

    // ---- list transforms and arrangement --------------------------------------------------
    // Decides what one source shape contributes to the result of a list transform (mode 0..5).
    void CombineResult(int mode, int* code, CShape* source, CShape** newShape, int* count, int* stop);
    int MoveCopy(const CShapeList* source, const CDSize& offset, CIntersectParams* tolerances, int layerId,
                 CTransformParams* params, int mode, int* code);
    int Align(CShape* reference, const CShapeList* source, int kind, BOOL useUnion, CTransformParams* params,
              int mode, int* code);
    int Distribute(CShape* reference, const CShapeList* source, int kind, BOOL useUnion, CTransformParams* params,
                   int mode, int* code);
    int SameSize(CShape* reference, const CShapeList* source, int which, BOOL useLast, CTransformParams* params,
                 int mode, int* code);

    // Identity, or a member (group or path) that holds the shape among its members.
    BOOL Contains(CShape* shape) const;

    // ---- apply to all: each member in drawing order, null entries skipped ------------------
    // Each.
    void RemoveHole();
    void ApplyPadDefinitions(CPadDefinitions* definitions);
    void SetPen(const CShapePen& pen);
    void SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush);
    void SetPenAndFillColour(const CShapePen& pen);
    void RefreshAfterSettings();
    void FinishEdit();
    void AddHoleOutlines(CShapeList* out, COLORREF colour);
    void CollectOnLayer(int layerId, CShapeList* list);
    void CollectMembersOnLayer(int layerId, CShapeList* list);
    void CollectForBoard(CShapeList* list, int copperLayerId);
    void CollectCopiesOnLayer(int layerId, CShapeList* list);
    void RemapLayer(const SHORT* pairs, int pairCount);
    void RemapLineTypes(const SHORT* pairs, int pairCount);
    void AddHoleCircles(CShapeList* out, int layerId, const CShapePen& pen, const CODeviceSetup* setup);
    void AddDrillPoints(CShapeList* out, int layerId, double drillDiameter, const CShapePen& pen,
                        const CODeviceSetup* setup);
    void AddHoleMillPath(CShapeList* out, int layerId, const CShapePen& pen, const CODeviceSetup* setup);
    void UpdateImage(COSBitmap* oldSource, COSBitmap* newSource);
    // Last: the last member's answer; 0 when the last entry is empty.
    BOOL SetLayer(int layerId, CLayerRules* layers);
    // Any: every member is asked; TRUE when one answered.
    BOOL NearestPoint(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params);
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params);
    BOOL SetColourMode(int mode);
    BOOL SetTransparency(BOOL on);
    BOOL SetHideWhite(BOOL on);
    BOOL SetInverted(BOOL on);
    BOOL MoveOffCopperLayers();
    BOOL AssignGraphicsOrCutLayer(CLayerRules* layers);
    BOOL MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget);
    BOOL ApplyLayerStyle(CLayerRules* layers);
    BOOL NormaliseSegments();
    BOOL GetAttributes(CAttributeRequest* record) const;
    BOOL CollectTrueTypeFontNames(CStringList* names);
    BOOL CollectVectorFontNames(CStringList* names);
    BOOL GetFillKindCode() const;
    BOOL IsFontMissing() const;
    BOOL IsOnLayer(int layerId) const;
    BOOL IsOnToolPathLayer() const;
    BOOL UsesVectorFont() const;
    // From the tail; the attach state keeps the best point.
    BOOL AttachCentre(CAttach* attach);
    BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx);
    BOOL AttachToShape(CAttach* attach, CIntersectParams* ctx);
    // Until true.
    BOOL ClipTo(CShape* other, CIntersectParams* filter, int selfAnswer);
    BOOL UsesImage(int imageId) const;
    BOOL IsOnLayerExact(int layerId) const;
    CShape* FindContaining(CShape* shape) const;
    // First value: the first non-zero answer.
    BOOL IsClipPath() const;
    BOOL HasMarker() const;
    BOOL HasMembers() const;
    int GetFillPatternInfo() const;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx);
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx);
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx);
    BOOL IsPointInHole(const CDPoint& point);
    BOOL IsNotDegenerate() const;
    BOOL IsFilled() const;
    BOOL IsPadShape() const;
    BOOL IsTrackPath() const;
    BOOL IsAreaPath() const;
    BOOL IsDimension() const;
    BOOL IsDrawingObject() const;
    BOOL IsCopperCharacter() const;
    int GetMemberCount() const;
    int TouchesBox(const CDRect& box, CIntersectParams* filter);
    BOOL GetStartPoint(CDPoint* point) const;
    BOOL GetEndPoint(CDPoint* point) const;               // from the tail
    BOOL GetReferencePoint(CDPoint* point) const;         // from the tail; (0, 0) when none
    CShape* GetLastVisibleShape(const CLayerRules* layers) const;
    // All.
    BOOL AdjustCharacterCell(CShape* other, CIntersectParams* filter, int selfAnswer);
    BOOL CanJoinNodes(CControlsParams* request);
    // Sum.
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params);
    int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag);
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int spare1, int filterType, int spare2,
                           int abortMode, int* abortFlag);
    int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int spare, int abortMode, int* abortFlag);
    int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams);
    int AddTransformedCopy(CShapeList* out, CTransformParams* params);
    // From the tail; nothing once the count has reached the limit.
    int CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const;
    int CountFilledPatterns() const;
    // Enable tests of menu commands: 1 empty list, 0 some member can, 2 none can.
    int CanConvertToPath() const;
    int CanConvertToTrack() const;
    int CanConvertToPad() const;
    int CanConvertFromBoard() const;
    int CanConvertToSingleLine() const;
    int CanConvertToDoubleLine() const;
    int CanUngroup() const;
    int CanUnmask() const;
    int CanExplodeSelection() const;
    // 1 inside some member; else -1 on some member's outline; else 0.
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr);
    // Single member.
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx);
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx);
    int GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour);
    int GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour);
    int GetLayer() const;
    // The start of the first member and the end of the last; the end is left out when it closes.
    void GetEndPoints(CDPoint* points, int* count) const;
    // Rectangle unions: TRUE when some member gave a rectangle.
    BOOL GetExtent(CDRect* out) const;
    BOOL GetStoredExtent(CDRect* out) const;
    BOOL GetExtentWithPen(CDRect* out) const;
    BOOL GetVisibleExtent(CDRect* out, CLayerRules* layers) const;
    // The union of what the layers show, as the screen draws it: a group with members on hidden
    // layers takes in only its shown members; a group shown whole gives its own extent. With
    // the pens' widths, or of the stored extents.
    BOOL GetShownExtent(CDRect* out, const CLayerRules* layers, BOOL withPen) const;
    int GetZoomExtent(CDRect* out) const;
    BOOL GetCentre(CDPoint* centre) const;
    // The nearest handle hit; -1 when none.
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle);
    // The caller's stop flag is cleared first and ends the walk once a member sets it.
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* stop);
    // Producers: each member's conversion, or a copy of it when it cannot convert.
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers);
    int ConvertToSingleLine(CShapeList* out, CIntersectParams* params);
    int ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId);
    int ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId);
    int DuplicateHiddenParts(const CShapeList* source, CLayerRules* layers, BOOL keepPlaceholders);
    // Replaces members by their outlines (empty outlines just remove the member); mode 1 takes
    // only solid fills apart. An outline the list cannot take ends the walk as running out of
    // memory, with the member left where it was.
    BOOL ExtractOutlines(int mode, int abortMode, int* abortFlag);
    // Removing by a test.
    BOOL RemovePatternFilled();
    BOOL RemoveNotEditable(const CLayerRules* layers);
    BOOL DeleteNotAtPoint(const CDPoint& point, CIntersectParams* ctx);

    // ---- list forms of the other transforms -------------------------------------------------
    int Distort(const CShapeList* source, const CDRect* rect, const CDPoint* corners, CIntersectParams* iparams,
                int layerId, CTransformParams* params, int mode, int* code);
    int MakeSilhouette(const CShapeList* source, COLORREF colour, int fillKind, int option, int layerId,
                       CTransformParams* params, int mode, int* code);
    int Mirror(const CShapeList* source, CShape* axis, CIntersectParams* tolerances, int layerId,
               CTransformParams* params, int mode, int* code);
    int Rotate(const CShapeList* source, const CDPoint& centre, double degrees, CIntersectParams* tolerances,
               int layerId, CTransformParams* params, int mode, int* code);
    int Shear(const CShapeList* source, CShape* axis, double degrees, CIntersectParams* tolerances, int layerId,
              CTransformParams* params, int mode, int* code);
    int AlterSize(const CShapeList* source, const CDPoint& centre, double fx, double fy, CSizeVar* request,
                  CIntersectParams* tolerances, int layerId, CTransformParams* params, int mode, int* code);
    int Stretch(const CShapeList* source, CShape* axis, double factor, CIntersectParams* tolerances, int layerId,
                CTransformParams* params, int mode, int* code);
    int MatrixTransform(const CShapeList* source, const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                        CTransformParams* params, int mode, int* code);
    // Without a source rectangle the source list's extent is the one mapped.
    int Mould(const CShapeList* source, const CDRect* rect, CShape* mould, CIntersectParams* iparams, int layerId,
              CTransformParams* params, int mode, int* code);

    // ---- segment chaining (the members are a path's segments) ------------------------------
    // Puts segments end to start; with allowReverse a segment may be turned round to fit.
    void ChainSegments(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);
    // Chains, then extends open chains backwards with segments that end at their start.
    void ChainAndExtend(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);
    // At each end takes the following segment that turns least.
    void ChainSmoothest(int abortMode, int* abortFlag, BOOL includeCircles);
    void ChainBackwards(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);
    // Chains and closes gaps below maxGap by meeting at the gap's midpoint.
    void ChainClosingGaps(int reversal, double maxGap, BOOL allowReverse, int abortMode, int* abortFlag);
    // 1 the same shapes in order, 2 the same reversed (allowed only with allowReversed), 0 not.
    int IsSameAs(const CShapeList* other, BOOL allowReversed) const;
    // Reverses the list (when asked) and every member.
    void ReverseDirection(int reversal, BOOL reverseOrder);

    // ---- selection edits: this list is the drawing's shapes, in drawing order ---------------
    // Enable tests: 1 nothing selected, 0 the command applies, 2 it does not (3 as noted).
    int CanGroup(const CShapeList* selection) const;            // 3: one shape that ungroups
    int CanMakeComponent(const CShapeList* selection) const;
    int CanMakePath(const CShapeList* selection, BOOL clipPathTest) const;
    int ClipPathSelectionState(const CShapeList* selection) const;   // 3: all are clip paths
    int SelectionCountState(const CShapeList* selection) const;
    int CanPutBackOne(const CShapeList* selection) const;
    int CanBringForwardOne(const CShapeList* selection) const;
    int IsAtBack(const CShapeList* selection) const;
    int IsAtFront(const CShapeList* selection) const;

    // Edits never delete what they replace: the entry becomes null, the shape goes to the
    // removed list and every new shape to the added list, so the document can undo.
    int PutBackOne(CShapeList* selection, CShapeList* removed, CShapeList* added);
    int BringForwardOne(CShapeList* selection, CShapeList* removed, CShapeList* added);
    int PutToBack(CShapeList* selection, CShapeList* removed, CShapeList* added);
    int BringToFront(CShapeList* selection, CShapeList* removed, CShapeList* added);
    int ReverseOrder(CShapeList* selection, CShapeList* removed, CShapeList* added);
    // 0 done, 4 nothing grouped.
    // The group is made by the registered group kind; a component (group kind 1) takes a copy of
    // the component record given.
    int GroupSelection(CShapeList* selection, CShapeList* removed, CShapeList* added, int groupKind,
                       const void* componentInfo, BOOL component, int componentValue, BOOL unwrapSingle, int option);
    // 0 done, 2 none applied, 3 too many shapes.
    int Ungroup(CShapeList* selection, CShapeList* removed, CShapeList* added);
    int Unmask(CShapeList* selection, CShapeList* removed, CShapeList* added);
    // 0 done, 5 done with a warning, 4 failed, 3 nothing done. The abort mode travels as the
    // first option.
    int MakePathFromSelection(CShapeList* selection, CShapeList* removed, CShapeList* added, int pathKind,
                              int abortMode, int option);

    // ---- producers and in-place replacements -------------------------------------------------
    int ConvertToTrack(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, CIntersectParams* filter, int spare,
                       CLayerRules* layers, int layerId);
    int ConvertToDoubleLine(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, int spare, int options);
    // Each member explodes into the out list (or is copied when it cannot, or when the
    // explode switch is not 1); returns how many shapes were added.
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params, int explodeSwitch);
    // A member that gives pieces is replaced by them in place. -1 when the abort flag was set
    // on entry; else 1 when any member was replaced.
    // The members take the corner shape in with them (CShape::Chamfer, CShape::Fillet).
    int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, int* error,
                int* absorbed, int* abortFlag);
    int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, int* error, int* absorbed,
               int* abortFlag);
    // Members not holding the target become clip groups in place (a member that fails is
    // dropped); TRUE when the list has a member. The count of members replaced or dropped is
    // added to *handled when given.
    BOOL MakeClipGroups(CShape* target, int flag, int* handled = nullptr);
    // TRUE when a member combined; the walk stops once the abort flag is set.
    BOOL CombineWith(CShape* other, CIntersectParams* params, int flag, int abortMode, int* abortFlag);
    // TRUE when a member is a candidate; a member that is not leaves *inside as it was.
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside);
    // The caller's code is cleared first and ends the walk once a member sets it.
    void Extrude(CPerspTarget* record, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams);
    int Revolve(double a, double b, CPerspTarget* record, CIntersectParams* pointParams, CIntersectParams* params,
                int layerId, ShapeResult* code, CTransformParams* tparams);

    // ---- further member walks ------------------------------------------------------------
    void StepAlongOutline(BOOL firstCall, CDPoint* work1, CDPoint* work2, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly, CDPoint* worldPoints);
    void ApplyLayerPen(CShapePen* layerPen, int spare, const CShapePen* specialPen, int layerId, BOOL hairline);
    void UpdatePadStyle(CPadDefinitions* definitions);
    // FALSE when a member refused; a member that took the attributes is deleted (mode 1) or its
    // entry nulled (mode 2), and kept otherwise.
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers, int mode);
    // The locate state is shared, so each member only improves on the best found so far.
    BOOL LocateByDistance(CLocate* locate);
    BOOL LocateMember(CLocate* locate);
    BOOL LocateMemberAndSnap(CLocate* locate, int flag);
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params);
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params);
    BOOL LocateAsWhole(CLocate* locate);
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes);
    // The control-point tests ask the member at the end they concern.
    int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request);
    int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request);
    // The members' counts summed; the bitmap of the last member that counted one.
    COSBitmap* GetBitmapShape(int* count);
    // From the tail; a node shared by two members in a row is offered once.
    BOOL AttachNearest(CAttach* attach);
    // Node-edit transforms through the combiner; a member that does not take part in the edit
    // (result code 3 without a shape) is left out.
    int CopyForNodeEdit(const CShapeList* source, CControlsParams* record, int options, int mode, int* code);
    int DragHandle(const CShapeList* source, CControlsParams* record, int options, int mode, int* code);

    // The output copy of a drawing's shapes: every shape (pass mode 0) or by layer passes with
    // the copper sides in the mode's order (1 and 2); then the pads' hole outlines of the other
    // list, and no copy keeps a hole.
    void CopyByLayerPasses(const CShapeList* other, int passMode, COLORREF holeColour);
    // The attach search over the list: centres first, then the nearest point among the shapes
    // that touch the search box, which narrows as points are found. TRUE when a point was offered.
    BOOL FindAttachPoint(CAttach* attach, const CShapeList* excluded);

    // ---- node editing: this list is the shapes under node editing ------------------------
    void DrawNodes(CDrawParams* ctx, CControlsParams* record, CDPointList* selected);
    BOOL TestNodeSelection(int mode, CControlsParams* record);
    BOOL EditNodes(CControlsParams* record);
    int JoinNodes(CControlsParams* record, int flag);
    // The members for which the test or edit answered TRUE are appended to out; how many.
    int EditNodesCollect(CControlsParams* record, CShapeList* out);
    int TestNodeSelectionCollect(CControlsParams* record, CShapeList* out);
    // Members that joined go to the head of the record's joined list; the sum of the answers.
    int JoinNodesCollect(CControlsParams* record, int flag);
    // The node selection lives in the record: the selected nodes (m_nodes) and the selected
    // shapes (m_selection), both owning their entries. The select and extend switches come
    // from the tool.
    BOOL ToggleNodeAtPoint(CControlsParams* record, BOOL select, BOOL extend);
    // The tool's current shape: a fresh one is taken over (and *fresh cleared), any other is copied.
    BOOL ToggleShapeForNodeEdit(CShape* shape, BOOL* fresh, CControlsParams* record, BOOL extend);
    BOOL SelectNodesByBox(const CDRect& box, CControlsParams* record);
    void RefreshNodeEditState(CControlsParams* record);

    // ---- further selection edits -----------------------------------------------------------
    // One group in place of the selected shapes: a backdrop in the background colour over their
    // extent on the layer, then each one's silhouette in the foreground colour. 0 done, 4 nothing
    // done.
    int MakeSilhouetteGroup(CShapeList* selection, CShapeList* removed, CShapeList* added, COLORREF foreground,
                            COLORREF background, int layerId, int option, CTransformParams* params);
    // Kind 0 path, 1 pad, 2 from board, 3 track, 4 single line, 5 double line. 1 done, 0 undone
    // because the list would grow past its limit; the selection is emptied either way.
    int ConvertSelection(int kind, CShapeList* selection, CShapeList* removed, CShapeList* added, CDrawSet* settings,
                         CLayerRules* layers, int layerId);
    int ExplodeSelection(CShapeList* selection, CShapeList* removed, CShapeList* added, CExplodeSettings* settings);

    // On a pad-definition list: the other list's pads move in unless an equal pad type is held
    // (those are deleted); the other list ends empty. The pad kind, above this library, says
    // what an equal type is.
    using PadTypeTest = BOOL (*)(const CShape& held, const CShape& incoming);
    void MergePadDefinitions(CShapeList* other, PadTypeTest samePadType);

    // ---- outline builders ---------------------------------------------------------------
    // The nodes of a face (a poly-curve), read by the kind that made it; empty for a shape that
    // is not one.
    using FaceNodes = std::vector<CDPoint> (*)(CShape& face);
    // Places a face of an extrusion with its second face and edges in painter's order.
    void AddProjectedOutline(FaceNodes nodesOf, CShape* face, CShape* secondFace, CShape* edge1, CShape* edge2,
                             BOOL direction, int* fail);
    // Links the hatch lines (the members) of one family into a zig-zag inside the outline.
    void LinkHatchLines(const CShapeBrush& brush, CShape* outline, const CIntersectParams& tolerances);

protected:
    // The common draw walk; with cull, members outside the update rectangle cost no call.
    template <typename DrawOne>
    BOOL WalkForDraw(CDrawParams* ctx, const CShapeList* exclude, bool cull, CShapesInView* inView,
                     DrawOne&& drawOne) const;

    // The members in drawing order, kept for the culling walks of large lists (a drawing's
    // shapes): a walk over it reads contiguous memory, where the nodes would be chased one by one
    // from cache miss to cache miss. It is rebuilt whenever the list has changed since; null for
    // short lists, or when there is no memory for it.
    const std::vector<CShape*>* DrawOrder() const;

    void LoadShapes(CArchive& ar, int abortMode, int* abortFlag);
    void StoreShapes(CArchive& ar, int abortMode, int* abortFlag);

private:
    // Every path and text holds a list, and only a long list keeps its members in drawing
    // order: that copy and its counters live apart, made when a walk first asks for them.
    struct CDrawOrder {
        std::vector<CShape*> shapes;
        unsigned stamp = 0;
        int inUse = 0;   // a walk over it is under way: it must not be rebuilt
        bool valid = false;
    };
    mutable std::unique_ptr<CDrawOrder> m_drawOrder;
    mutable unsigned m_boardDetailsStamp = 0;
    mutable bool m_boardDetailsKnown = false;
    mutable bool m_hasBoardDetails = false;
};

class CShapeListD : public CShapeList {
    DECLARE_SERIAL(CShapeListD)
public:
    explicit CShapeListD(int blockSize = 10);
    ~CShapeListD() override;
};

// Appends the shape's outline segments as whole shapes, except that a path gives those of its
// segments (recursively), so that a path built from them never nests another. The sum of what
// was appended.
int AppendUnnestedSegments(CShape* shape, CShapeList* out, CIntersectParams* ctx, int filterType, int abortMode,
                           int* abortFlag);
