#pragma once
// The base of every drawable object. It holds what all shapes share (layer, pen, brush, the
// degenerate and fill-geometry flags, one record for what few shapes carry), stores that common
// part, and declares the table of virtual operations through which the program draws, picks,
// snaps, transforms, intersects, offsets and edits shapes without knowing their kind.
//
// The operations are declared in table order; a kind overrides only what it answers itself.
// The base answers "not supported" (result code 3), FALSE, 0 or null wherever the operation
// belongs to the kinds.
//
// Several slots are known by a second name in the code of the shape kinds; the names here win:
//   InsideVote = FindNodeIndex (side test), LiesInside = AdjustCharacterCell,
//   Overlaps = ClipTo, GetEndJoin/GetStartJoin = GetTravelEnd/GetTravelStart,
//   AddNodeToJoin = SnapEndToGrid, ClearUnlessStartAt = ClearIfStartAt,
//   TrimLinesBetween = BuildLinesFromPoints, KeepLinesMeeting = DropMissingLines,
//   DrawPathFill = FillAsPath, IsArcBigEnoughIn = IsBigEnoughForOutput.
#include <cfloat>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/drect.h"
#include "foundation/kvobject.h"
#include "shapes/core/shapeconst.h"

struct POINT;
struct tagLOGBRUSH;
struct LOGBRUSH;
class CDPoint;
class CDSize;
class CDPointList;
class CDPointTypeListD;
class CKVXForm;
class CFreeLine;
class CIntersectParams;
class CIntersectListD;
class CTransformParams;
class CDrawParams;
class CLayerRules;
class CLineType;
class CShapeList;
class CTileFillVar;
class CODeviceSetup;
class CShapeListD;
class CAttach;
class CLocate;
class CControlsParams;
class CSinglePoint;
class CUnits;
class CCircle;
class CLine;
class CPolyCurve;
class COSBitmap;
class CPerspTarget;
class CSizeVar;
class CDrawSet;
struct CPropertyDialogValues;
class CStringList;
class CObArray;
class CKVRgn;
class CPadDefinitions;
class CAttributeRequest;
class CToolRequest;
class CExplodeSettings;
class CDrawing;
class CDrawVar;
struct CLineFigure;
struct __POSITION;
struct CShapeSide;

class CShape : public CKVObject {
    DECLARE_SERIAL(CShape)
public:
    CShape();
    ~CShape() override;
    CShape(const CShape&) = delete;
    CShape& operator=(const CShape&) = delete;
    // Shapes come from the shape heap (shapeheap.h); the size passed to delete is the kind's own.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, std::size_t size) noexcept;
    // Frees the memory of a shape whose constructor, run by the nothrow new, threw: without it
    // that memory would be lost.
    static void operator delete(void* memory, const std::nothrow_t&) noexcept;

    // ---- object root ---------------------------------------------------------------------
    // Serialize (inherited) runs SerializeEx with abort mode 0.
    CKVObject* Duplicate() const override;
    BOOL IsSaveable() const override;
    // The common part that every kind writes after its own schema word.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // ---- walking, collection, attachment, joins, attribute queries ------------------------
    virtual void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points,
                                  int* pointCount, int* polyCounts, int* polyCount, CDrawParams* ctx,
                                  BOOL countOnly, CDPoint* worldPoints);
    virtual void AppendShape(CShape* shape);
    virtual void DuplicateMember(CShape* member);
    virtual void EditMember(CShape* member);
    virtual BOOL CollectTrueTypeFontNames(CStringList* names);
    virtual BOOL CollectVectorFontNames(CStringList* names);
    virtual int CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const;
    virtual void CollectOnLayer(int layerId, CShapeList* list);
    virtual void CollectMembersOnLayer(int layerId, CShapeList* list);
    // The shapes this one gives for outlines of their own on the copper layer of a board side.
    virtual void CollectForBoard(CShapeList* list, int copperLayerId);
    virtual void IntersectWith(CShape* other, CIntersectParams* params, CShapeList* results,
                               int* made, int* message);
    virtual BOOL AttachNearest(CAttach* attach);
    virtual BOOL AttachCentre(CAttach* attach);
    virtual BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx);
    virtual BOOL AttachToShape(CAttach* attach, CIntersectParams* ctx);
    virtual BOOL AttachEndPoints(CAttach* attach, CIntersectParams* ctx);
    virtual int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request);
    virtual int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request);
    virtual BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                             CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes);
    virtual void Normalise(BOOL recalc, CShape* partner);
    virtual int PrepareSmoothJoin(CShape* neighbour, CControlsParams* request, int segmentKind);
    virtual int SetEndTangentFrom(CShape* neighbour, CControlsParams* request, int segmentKind);
    virtual int SetStartTangentFrom(CShape* neighbour, CControlsParams* request);
    virtual int GetFillKindCode() const;
    virtual BOOL ApplyLayerStyle(CLayerRules* layers);
    virtual void ClearUnlessEndAt(int* allAtPoint, const CDPoint& point);
    virtual void ClearUnlessStartAt(int* allAtPoint, const CDPoint& point);
    virtual BOOL NormaliseSegments();
    virtual void JoinEnds(CShape* other, CIntersectParams* ctx, CShape* normalisePartner, BOOL order,
                          CShape** firstResult, CShape** secondResult);
    virtual int Absorb(CShape* other);
    virtual double GetEndAngleBack() const;
    virtual double GetEndAngleBackAt(CIntersectParams* ctx) const;
    virtual double GetStartAngleBack() const;
    virtual double GetEndAngle() const;
    virtual double GetEndAngleAt(CIntersectParams* ctx) const;
    virtual double GetStartAngle() const;
    virtual double GetStartAngleAt(CIntersectParams* ctx) const;
    virtual BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers);
    virtual BOOL IsFontMissing() const;
    virtual BOOL IsOnToolPathLayer() const;
    virtual BOOL IsOnLayer(int layerId) const;
    virtual BOOL UsesVectorFont() const;
    virtual BOOL IsSpecialGroup() const;
    virtual BOOL HasUniformMembers() const;
    virtual BOOL UsesImage(int imageId) const;
    virtual int GetFillPatternInfo() const;
    virtual BOOL IsPadShape() const;
    virtual BOOL IsTrackPath() const;
    virtual BOOL IsAreaPath() const;
    virtual BOOL IsDimension() const;
    virtual BOOL IsDrawingObject() const;
    virtual BOOL IsFilled() const;
    virtual BOOL IsCopperCharacter() const;
    virtual int GetMemberCount() const;
    virtual BOOL Contains(CShape* shape);
    virtual int FindMember(const CObject* object) const;

    // ---- what groups and paths answer; every other kind has no members, mask or segments ---
    // The group's own member list; null for a shape that is not a group.
    virtual CShapeList* GroupMembers();
    // The clip path a masking group clips its members by; null where there is none.
    virtual CShape* GroupMask() const;
    // Gives the group this clip path (which it then owns) as its mask; a shape that takes no
    // mask deletes it.
    virtual void TakeMask(CShape* mask);
    virtual void SetMaskSense(int sense);
    // The Trim choice of a masking group: the visible pieces replace the members.
    virtual void FlattenMask(CTransformParams* params);
    // A new group of the members without the mask; null for a shape that is not a group.
    virtual CShape* CopyWithoutMask() const;
    // The path's own segment list; null for a shape that is not a path.
    virtual CShapeList* PathSegments();
    // The path's kind (0 drawing path, 1 track, 2 track area, 3 clip path); -1 for another shape.
    virtual int PathKind() const;
    // The shape a clip path is attached to, which copies of the path carry along.
    virtual CShape* GetClipTarget() const;
    virtual void SetClipTarget(CShape* target);
    // Cuts a path at its own crossings and regroups it into loops: 0 nothing to mend (and for
    // a shape that is not a path), 1 rebuilt, 2 unchanged or empty.
    virtual int SplitAtOwnCrossings(int abortMode, int* abortFlag);

    // ---- conversions, construction points, clipping, copies, transforms, node edits -------
    virtual int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers);
    virtual int ConvertToTrack(CShapeList* out, CDrawSet* settings, CDrawParams* ctx,
                               CIntersectParams* filter, int unusedTrackOption, CLayerRules* layers, int layerId);
    virtual int ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId);
    virtual int ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId);
    virtual int ConvertToSingleLine(CShapeList* out, CIntersectParams* params);
    virtual int ConvertToDoubleLine(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, int unusedLineOption,
                                    int options);
    virtual int MarkAnglesAround(CToolRequest* request, CShapeList* out, CIntersectParams* ctx,
                                 int* status, int layerId);
    virtual int MarkDistancesAlong(CToolRequest* request, CShapeList* out, CIntersectParams* ctx,
                                   int* status, int layerId);
    virtual int DivideObject(CToolRequest* request, CShapeList* out, CIntersectParams* ctx, int* status,
                             int layerId);
    virtual int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params);
    // The corner tools' cut of a holder: first and second are the two picked pieces (lines the
    // holder may contain), part says which of them this holder stands for (kCornerFirst,
    // kCornerSecond or kCornerBoth). Chamfer's working shapes are the cut copy of the first, of
    // the second (either null when cut to nothing) and the chamfer line; Fillet's is the arc.
    // With addCorner the corner shape follows the first piece in out and *absorbed is set, so a
    // holder that keeps it joins it to its outline. -1 when *error is set already (or the kind
    // has no corners); else the number of entries added.
    virtual int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working,
                        CShapeList* out, BOOL addCorner, int* error, int* absorbed);
    virtual int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
                       BOOL addCorner, int* error, int* absorbed);
    virtual int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results,
                           CIntersectParams* params, BOOL singleLines = FALSE);
    // The piece left when the start (the end) is cut back to the first (the last) crossing with
    // the list's shapes goes to results; crossings on the two ends are counted, not cut at.
    // FALSE when nothing was cut (always, for kinds a path cannot trim).
    virtual BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                               int* hitsAtStart, int* hitsAtEnd);
    virtual BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                                   int* hitsAtStart, int* hitsAtEnd);
    virtual int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                           CTransformParams* tparams);
    // TRUE when ClipPieces cuts the shape at the clip outline, so that no piece means nothing
    // of it lies on the kept side; FALSE when it may answer nothing because it cannot cut.
    virtual BOOL CutsItselfByOutline() const;
    virtual int AddTransformedCopy(CShapeList* out, CTransformParams* params);
    virtual CShape* DuplicateHiddenPart(CLayerRules* layers);
    virtual int MakeBoardCopy(CShapeList* out, CLayerRules* layers, int layerId);
    virtual CShape* MakeClipGroup(int groupOptions, int* failed);
    // Cuts the shape down to the part of it the mask's box covers (only pictures can be cut;
    // every other kind answers FALSE); TRUE when the shape then shows just what the mask's
    // box leaves of it.
    virtual BOOL CropToMask(CShape* mask, CTransformParams* params);
    virtual BOOL ReduceToLine();
    // The replacement for a node-edit command (code 1 to 9) on layerId (kLayerAny keeps); NULL
    // when the shape goes. absorbed tells that a neighbour took the shape's place.
    virtual CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                                    CShapeList* editList, int* absorbed, ShapeResult* code);
    virtual int SpareQuery(int unusedQuery);
    // The outline of a fill made of adjoining pieces; solidOnly limits it to solid fills (older
    // drawings and imported metafiles rebuild only those). Null when there is none.
    virtual CShape* ExtractOutline(int solidOnly, int abortMode, int* abortFlag);
    virtual COSBitmap* RenderToBitmap(int width, int height);
    virtual CShape* MakeClipGroupOrCopy(int groupOptions);
    virtual CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code);
    virtual CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params,
                            int layerId, ShapeResult* code, CTransformParams* tparams);
    virtual CShape* AdjustWithDialog(CPropertyDialogValues* values, const CDPoint* referencePoint, ShapeResult* code);
    // The shape's Properties dialog on a copy of it: a new shape on OK, null on Cancel (code 0).
    // A collapsed shape shows the dialog of the point it stands for.
    virtual CShape* EditWithDialog(CPropertyDialogValues* values, ShapeResult* code);
    // The piece that Distance Along Object and Divide Object measure along. Paths cut the picked
    // part out between their stops; a single segment is copied whole and reports both stops as asked.
    virtual CShape* DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth, int unusedFifth,
                                       int* stopBefore, int* stopAfter, int* failed);
    virtual CShape* DuplicateAsSimplePieces();
    virtual void FinishEdit();
    virtual CShape* MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                                   CTransformParams* params);
    virtual void FinishSilhouette(CShape* copy, COLORREF colour, int fillKind, int fillOption, int layerId,
                                  ShapeResult* code, CTransformParams* params, BOOL quick);
    // The transforms return a new shape and leave this one alone. The tolerances serve the kinds
    // that flatten curves on the way; shapes with straight edges map their points exactly.
    virtual CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                           CTransformParams* params);
    virtual CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                             CTransformParams* params);
    virtual CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId,
                          ShapeResult* code, CTransformParams* tparams);
    virtual void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params,
                         int layerId, ShapeResult* code, CTransformParams* tparams);
    virtual void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                         CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams);
    virtual void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed);
    virtual CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                           ShapeResult* code, CTransformParams* params);
    virtual int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                                   int unusedValue, int abortMode, int* abortFlag);
    virtual int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                                      int* abortFlag);
    virtual CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                          CTransformParams* params);
    virtual CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request,
                              CIntersectParams* tolerances, int layerId, ShapeResult* code, CTransformParams* params);
    virtual CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params);
    virtual CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                                    ShapeResult* code, CTransformParams* params);
    virtual BOOL IsNodeInList(CDPointList* points, CIntersectParams* ctx);
    virtual BOOL IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx);
    // The board operations of drilled shapes: what the setup of the output device makes of
    // each hole, appended to out with the pen, an empty brush and the layer.
    virtual void AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                                CShapeList* out);
    // Each drilled hole as a disc filled in the colour, without pen, on the holder's layer.
    virtual void AddHoleOutlines(CShapeList* out, COLORREF colour);
    virtual int CollectCopiesOnLayer(int layerId, CShapeList* list);
    virtual void AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out);
    virtual void AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out);
    virtual int JoinNodes(CControlsParams* request, int addAtTail);
    virtual int AddNodeToJoin(const CDPoint& point, CControlsParams* request, int addAtTail);
    virtual int MoveControlPoint(CControlsParams* request, int addAtTail);
    virtual int InsertNodes(const CDPoint& point, int nodeType);
    virtual int ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged);
    virtual int MakeJoinCurve(CShape* other, CControlsParams* request, CShape** joined);
    virtual CShape* CopyTransformed(CTransformParams* params);
    virtual CShape* DuplicateUnlessSelf(CShape* candidate, CShape* result);
    // The kind's raw copy: same class, layer, flags, pen and geometry; the brush only when
    // withoutFill is FALSE; nothing is recalculated. A bare base shape cannot be copied.
    virtual CShape* CreateCopy(BOOL withoutFill) const;
    virtual CShape* CreateCopyWithoutFill() const;
    virtual int SplitAtNodes(CDPointList* nodes, CShapeList* out, int* failed);
    virtual CShape* MakeReplacement(int layerId, CTransformParams* params);
    virtual CShape* ConvertToPolyCurve(CTransformParams* params);

    // ---- normals, tangents, pieces, offsets, box test, distance -------------------------
    virtual BOOL MakeNormalAt(const CDPoint& point, CDPoint* foot, CFreeLine** line, int* message,
                              CIntersectParams* ctx);
    virtual BOOL MakeTangentAt(const CDPoint& point, CDPoint* foot, CFreeLine** line, int* message,
                               CIntersectParams* ctx);
    virtual void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                               int* count, int* message);
    virtual void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                int* count, int* message);
    virtual void TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                   int* count, int* message);
    virtual void TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                     CFreeLine** lines, int* count, int* message);
    virtual void TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                     CFreeLine** lines, int* count, int* message);
    // Lines of the given length at the given angle (degrees) that start where they stand normal
    // (tangent) to the shape; the Through forms keep the one that starts nearest the point.
    virtual void NormalFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush,
                                 CLine** lines, int* count, int* message);
    virtual void NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                                    const CShapeBrush& brush, CLine** lines, int* count, int* message);
    virtual void TangentFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush,
                                  CLine** lines, int* count, int* message);
    virtual void TangentThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                                     const CShapeBrush& brush, CLine** lines, int* count, int* message);
    virtual void MakeNormalLineAt(double length, const CDPoint& point, const CShapePen& pen,
                                  const CShapeBrush& brush, CLine** lines, int* count, int* message,
                                  CIntersectParams* ctx);
    virtual void MakeTangentLineAt(double length, const CDPoint& point, const CShapePen& pen,
                                   const CShapeBrush& brush, CLine** lines, int* count, int* message,
                                   CIntersectParams* ctx);
    virtual void MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                   const CShapeBrush& brush, CLine** lines, int* count, int* message);
    virtual void MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                    const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                                    int* count, int* message);
    virtual void MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                       const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                                       int* count, int* message);
    virtual void MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                         const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                                         int* count, int* message);
    virtual void MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                         const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                                         int* count, int* message);
    // One step of boundary tracing: from *point along the shape in direction *dir (0 towards the
    // end) to where the boundary leaves it. The piece walked is handed out (the caller owns it);
    // TRUE when a next shape was found.
    virtual BOOL TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                                    CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming,
                                    double* turn, CIntersectParams* params, BOOL fromEnd,
                                    __POSITION** position);
    virtual CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam,
                                     const CDPoint& to, int toPiece, double toParam);
    virtual int TestEndsAgainst(CControlsParams* request);
    virtual CShape* SplitFirst(int* stop, int* failed);
    virtual CShape* SplitLast(int* stop, int* failed);
    virtual CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code);
    virtual int TouchesBox(const CDRect& box, CIntersectParams* filter);
    virtual BOOL CopyToLayerLists(CShapeList* shapes, CShapeList* copies, CLayerRules* targets,
                                  BOOL noCopy);
    virtual double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge);

    // ---- drawing -------------------------------------------------------------------------
    virtual int Draw(CDrawParams* ctx);
    // Draw for a walk that has found the display extent in view. Kinds that keep Draw and
    // DrawWithAttributes as they stand here may answer with DrawShownInView; the rest draw.
    virtual int DrawInView(CDrawParams* ctx) { return Draw(ctx); }
    virtual int DrawWithAttributes(CDrawParams* ctx);
    virtual void DrawFill(CDrawParams* ctx, CLineType* lineType);
    virtual void DrawOutline(CDrawParams* ctx, CLineType* lineType);
    virtual int DrawOutlineChecked(CDrawParams* ctx, CLineType* lineType);
    virtual int DrawWithFillList(CDrawParams* ctx, int highlightType, CShape* shape, CShapeList* list);
    virtual void DrawHandles(CDrawParams* ctx, CDPointList* selected);
    virtual void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes,
                                 CDPointList* points);
    virtual void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn);
    virtual int DrawForDrag(CDrawParams* ctx, CShapeList* dragged);
    virtual void DrawRubberBand(CDrawParams* ctx, CControlsParams* request);
    virtual void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points);
    virtual void DrawIfMarked(CDrawParams* ctx);
    virtual void DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged);
    virtual void DrawIfClipPath(CDrawParams* ctx);
    virtual void DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged);
    virtual int DrawSilhouetteHint(CDrawParams* ctx);
    virtual void DrawBoardDetails(CDrawParams* ctx, int detailMode);
    // Whether DrawBoardDetails can draw anything: the pass of board details is left out for a
    // list where no member can.
    virtual bool HasBoardDetails() const { return false; }
    // Sets the record's availability flags of the node commands that apply to this shape.
    virtual void DrawNodes(CControlsParams* request);

    // ---- geometric queries and construction lines -----------------------------------------
    // The turn from a reference direction onto the shape at a point (way 0 along its direction,
    // 1 against it), in [0, 2pi), and the signed curvature there; FALSE when nothing of the
    // shape goes on that way (with checkEnds, also from the end it would run into).
    virtual BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                             double* curvature, BOOL checkEnds);
    // The reference is the direction a path arrives from, so candidates meeting at one point
    // compare their turns from the same way in.
    virtual int CurvatureAtStart(double reference, double* turn, double* curvature);
    virtual int CurvatureAtEnd(double reference, double* turn, double* curvature, CIntersectParams* ctx);
    virtual BOOL GetSignedSweep(double* sweep) const;
    virtual BOOL GetCentre(CDPoint* centre) const;
    virtual int GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour);
    virtual int GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour);
    virtual BOOL GetSignedCurvature(double* curvature) const;
    virtual int DivideAngleWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** line);
    virtual int GetSweepSense(CIntersectParams* ctx) const;
    virtual BOOL GetEndPoint(CDPoint* point) const;
    virtual void GetEndPoints(CDPoint* points, int* count) const;
    virtual CShape* GetThis(int* owned);
    virtual int GetIntersectionPoints(CDPoint* points) const;
    // The shape whose outline carries this one (an arc's circle, a line's supporting line); the
    // argument when there is none.
    virtual CShape* GetCircle(CShape* circle);
    virtual CShape* GetFirstMember() const;
    virtual BOOL GetReferencePoint(CDPoint* point) const;
    virtual CShape* GetFirstSegment(int* owned);
    virtual BOOL GetAttributes(CAttributeRequest* request) const;
    virtual BOOL GetExtent(CDRect* extent) const;
    virtual void GetZoomExtent(CDRect* extent) const;
    virtual BOOL GetStoredExtent(CDRect* extent) const;
    virtual BOOL GetExtentWithPen(CDRect* extent) const;
    virtual BOOL GetVisibleExtent(CDRect* extent, CLayerRules* layers) const;
    virtual int GetLayer() const;
    virtual BOOL MakeLineAtAngle(double degrees, CFreeLine* line);
    virtual BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot,
                                   CIntersectParams* ctx);
    virtual BOOL MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching,
                                    CIntersectParams* ctx);
    virtual BOOL MakeLineAtAngleToShape(double degrees, const CDPoint& point, CShape* line,
                                        CIntersectParams* ctx);
    virtual BOOL MakeNormalLineFromPoint(const CDPoint& point, CShape* line, BOOL fromShape,
                                         CIntersectParams* ctx);
    virtual BOOL MakeLineAtAngleThrough(double length, const CDPoint& point, CShape* line,
                                        CIntersectParams* ctx);
    virtual BOOL MakeTangentFreeLine(const CDPoint& point, const CDPoint& second, CFreeLine* line,
                                     CIntersectParams* ctx);
    virtual BOOL GetSweepDegrees(double* sweep) const;
    virtual BOOL MakeLineToTangentPoint(const CDPoint& point, const CDPoint& second, CShape* line,
                                        BOOL fromPoint, CIntersectParams* ctx);
    virtual BOOL MakeTangentLineAtAngle(double degrees, const CDPoint& point, int unusedReference, CShape* line,
                                        CIntersectParams* ctx);
    virtual BOOL MakeLineAtDistance(double length, const CDPoint& point, const CDPoint& second,
                                    CShape* line, CIntersectParams* ctx);
    virtual BOOL GetMidPoint(CDPoint* point) const;
    virtual COSBitmap* GetBitmapShape(int* found);
    virtual BOOL GetTangentPointFrom(const CDPoint& point, const CDPoint& second, CDPoint* tangentPoint,
                                     CIntersectParams* ctx);
    virtual BOOL IsWithinDiameter(const CDPoint& point) const;
    virtual double ProjectPoint(const CDPoint& point) const;
    virtual void GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count,
                                   CIntersectParams* ctx);
    virtual BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx);
    virtual BOOL GetRadius(double* radius) const;
    virtual BOOL MakeLineWithShape(const CDPoint& point, CShape* other, BOOL fromShape);
    virtual BOOL MakeLineWithShapeTangent(const CDPoint& point, const CDPoint& second, CShape* other,
                                          BOOL fromPoint);
    virtual BOOL GetDegeneratePoint(CDPoint* point) const;
    virtual int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx);
    virtual int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx);
    virtual BOOL GetStartPoint(CDPoint* point) const;
    // The touch points (at most two) of the tangents from the point.
    virtual void GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const;
    virtual double GetLength() const;
    virtual BOOL HasMarker() const;
    virtual BOOL IsClipPath() const;
    virtual BOOL HasMembers() const;

    // ---- hit testing, locating, intersections, shape tests, layer filters ----------------
    virtual int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle);
    virtual BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params);
    virtual BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                                       CIntersectParams* params);
    virtual BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside);
    virtual BOOL LocateByDistance(CLocate* locate);
    virtual BOOL LocateMember(CLocate* locate);
    virtual BOOL LocateMemberAndSnap(CLocate* locate, int unusedOption);
    virtual BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params);
    virtual BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params);
    virtual BOOL LocateInsideFill(CLocate* locate, int* inside);
    virtual BOOL LocateAsWhole(CLocate* locate);
    virtual BOOL ExtentsDisjoint(CShape* other, CIntersectParams* params);
    virtual BOOL ExtentsDisjointBy(CShape* other, double margin, CIntersectParams* params);
    virtual void IntersectionList(CShape* other, double tolerance, CIntersectListD* list,
                                  CShapeList* scratch, CIntersectParams* params);
    virtual int IntersectSelf(CDPointTypeListD* points, CIntersectParams* params);
    virtual int IntersectOpenEnds(CIntersectListD* list, int unusedPieces, CIntersectParams* params);
    virtual int IntersectWithRect(const CDRect& rect, CDPointTypeListD* points, CIntersectParams* params);
    virtual int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params);
    virtual int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params,
                                      int flag);
    virtual BOOL TestNodeSelection(int mode, CControlsParams* request);
    virtual BOOL EditNodes(CControlsParams* request);
    virtual BOOL MakeComponent();
    virtual BOOL CanUngroup() const;
    virtual BOOL IsPlainGroup() const;
    virtual BOOL CanUnmask() const;
    virtual BOOL CanMakePath() const;
    virtual BOOL HasOpenClipPath() const;
    virtual BOOL IsClosed() const;
    // Marks the shape as closed (the answer of IsClosed) whatever its pieces' ends say, as the
    // closing path of a chord or pie needs; a kind that works its closure out itself ignores it.
    virtual void SetClosedFlag(BOOL closed);
    virtual BOOL IsSameAs(const CShape* shape, int allowReversed) const;
    virtual int InsideVote(CShape* other, const CDPoint& skip, BOOL useStart, CIntersectParams* ctx);
    virtual BOOL CanJoinNodes(CControlsParams* request);
    virtual BOOL CanConvertToPath() const;
    virtual BOOL CanConvertToTrack() const;
    virtual BOOL CanConvertToPad() const;
    virtual BOOL CanConvertFromBoard() const;
    virtual BOOL CanConvertToSingleLine() const;
    virtual BOOL CanConvertToDoubleLine() const;
    virtual BOOL CanOffsetAtStart(double distance, CIntersectParams* params);
    virtual BOOL CanOffsetAtEnd(double distance, CIntersectParams* params);
    virtual BOOL ContainsAngle(const CDPoint& point, int atStart);
    virtual BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx);
    virtual BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx);
    virtual BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx);
    virtual BOOL IsNearerThan(const CDPoint& point, double limit, CIntersectParams* ctx);
    virtual BOOL IsPointInHole(const CDPoint& point);
    virtual int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr);
    virtual BOOL TestInside(const CDPoint& point, BOOL wantOutside, CIntersectParams* filter);
    virtual BOOL IsInsideOrOnOutline(const CDPoint& point, BOOL wantOutside, CIntersectParams* filter);
    virtual BOOL IsEmpty() const;
    virtual BOOL Simplify();
    virtual BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer);
    virtual BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer);
    virtual BOOL IsOnLayerExact(int layerId) const;
    virtual BOOL IsOnCopperLayer() const;
    virtual BOOL IsOnEditableLayer(const CLayerRules* layers) const;
    virtual BOOL IsOnVisibleLayer(const CLayerRules* layers) const;
    virtual BOOL IsDrawnIn(CDrawParams* ctx);
    virtual BOOL EndsInList(CControlsParams* request);
    virtual BOOL IsOpenArcOrCircle() const;
    virtual BOOL IsNotDegenerate() const;
    virtual BOOL IsLockedIn(CDrawParams* ctx);
    virtual BOOL AcceptsSnap(CLocate* locate);
    virtual BOOL AcceptsLocate(CLocate* locate);
    virtual BOOL GetRegion(CKVRgn* region, CDrawParams* ctx);
    virtual void RemoveHole();
    virtual void ApplyPadDefinitions(CPadDefinitions* definitions);
    virtual int CountMembers() const;
    // What cutting one hatch line against the shape costs, in cuts of a straight piece: a piece
    // bent into a curve is walked down to its flat parts at each line.
    virtual double HatchLineCost() const;
    virtual void MoveTo(const CDPoint& point);
    // Arcs and circles: the one of the radius touching the other shape nearest the point (an arc
    // then runs the sweep, degrees, from its start).
    virtual BOOL FitThroughPoints(const CDPoint& point, CShape* other, double radius, double sweep);

    // ---- setters, fills that follow transforms, pens, layers, recalculation --------------
    // Arcs and circles: the one about the centre (or its projection on the other's normal)
    // touching the other shape; an arc then runs the sweep (degrees) from its start.
    virtual BOOL ConstructFromPoints(const CDPoint& centre, CShape* other, double sweep);
    virtual void RepositionTo(const CDPoint& point);
    virtual int ApplyPenToMembers(const CShapePen& pen);
    virtual BOOL TestPointOnOutline(const CDPoint& point, int mode);
    virtual BOOL TestEndPoint(int mode);
    virtual int CombineWith(CShape* other, CIntersectParams* params, int mode);
    virtual BOOL HasExtent() const;
    virtual void RebuildOutline();
    virtual BOOL SetTransparency(BOOL on);
    virtual BOOL SetHideWhite(BOOL on);
    virtual BOOL SetColourMode(int mode);
    virtual BOOL SetInverted(BOOL on);
    // Arcs and circles: centred on the first shape nearest the point, out to the second.
    virtual BOOL TransformViaCircle(CShape* first, CShape* second, CShape* third, const CDPoint& point);
    virtual BOOL SetCentre(const CDPoint& point);
    virtual BOOL SetCentreRecalc(const CDPoint& point);
    virtual int SetFromCentreAndAngle(const CDPoint& point, double degrees);
    virtual int MoveCentre(const CDPoint& point);
    virtual BOOL SetEndPoint(const CDPoint& point);
    virtual BOOL SetEndAtDistance(const CDPoint& point, double distance);
    virtual BOOL SetEndAtDistanceRecalc(const CDPoint& point, double distance);
    virtual BOOL SetEndPointNormalised(const CDPoint& point, int keepStraight, CShape* partner);
    virtual BOOL ToSinglePoint(CSinglePoint* point) const;
    virtual BOOL SetLayer(int layerId, CLayerRules* layers);
    virtual BOOL IsNotAtStart(const CDPoint& point);
    virtual int ScaleAlong(const CDPoint& point, double factor);
    virtual int AdjustGeometry(CLineFigure* figure);
    virtual void SetBrush(const CShapeBrush& brush);
    virtual void CopyBrushFrom(const CShapeBrush& brush, CTransformParams* params);
    virtual void TransformFillDistort(CShape* source, const CDRect* rect, const CDPoint* corners,
                                      ShapeResult* code, CTransformParams* params);
    virtual void SetSilhouetteFill(CShape* source, COLORREF colour, int fillKind, int fillOption, int layerId,
                                   ShapeResult* code, CTransformParams* params);
    virtual void TransformFillMirror(CShape* source, CShape* axis, ShapeResult* code, CTransformParams* params);
    virtual void TransformFillMould(CShape* source, const CDRect* rect, CShape* mould, ShapeResult* code,
                                    CTransformParams* params);
    virtual void TransformFillMove(CShape* source, const CDSize& offset, ShapeResult* code,
                                   CTransformParams* params);
    virtual void TransformFillRotate(CShape* source, const CDPoint& centre, double degrees, ShapeResult* code,
                                     CTransformParams* params, BOOL quick);
    virtual void TransformFillShear(CShape* source, CShape* axis, double degrees, ShapeResult* code,
                                    CTransformParams* params);
    virtual void TransformFillAlterSize(CShape* source, const CDPoint& centre, double fx, double fy,
                                        ShapeResult* code, CTransformParams* params);
    virtual void TransformFillStretch(CShape* source, CShape* axis, double factor, ShapeResult* code,
                                      CTransformParams* params);
    virtual void TransformFillMatrix(CShape* source, const CKVXForm* matrix, ShapeResult* code,
                                     CTransformParams* params);
    virtual void SetBrushRecalc(const CShapeBrush& brush);
    virtual void SetPen(const CShapePen& pen);
    virtual void ApplyPenDefaults(int unusedOption);
    virtual void SetPenRecalc(const CShapePen& pen);
    virtual void SetPenAndFillColour(const CShapePen& pen);
    virtual void SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush);
    // Fills the given path with the area the shape's pen covers; FALSE when it cannot.
    virtual BOOL CopyGeometryFrom(CShape* path);
    virtual void SetPenFlag(BYTE phase);
    virtual BOOL SetStartPoint(const CDPoint& point);
    virtual int SetStartPointAndSweep(const CDPoint& point, double distance, double sweepDegrees);
    virtual BOOL SetStartPointNormalised(const CDPoint& point, int keepStraight, CShape* partner);
    virtual int SetStartAndSweep(const CDPoint& point, double degrees);
    virtual void ReleaseAttached();
    // Arcs and circles: the one touching the three objects near the points, which come back as
    // the touch points; FALSE leaves a message id.
    virtual BOOL FromThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message);
    // Arcs and circles: the one through the three points, met in their order; FALSE and
    // unchanged when none passes through them.
    virtual BOOL FromTwoPoints(const CDPoint& first, const CDPoint& second, const CDPoint& third);
    virtual int FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value,
                                   CIntersectParams* params);
    virtual double SideOfPoint(double x, double y, int unusedOption) const;
    virtual double SideOfCDPoint(const CDPoint& point, int unusedOption) const;
    virtual BOOL IsExcludedBy(const CIntersectParams* filter) const;
    virtual int SideOfCDPointSign(const CDPoint& point, int unusedOption) const;
    virtual int SideOfPointSign(double x, double y, int unusedOption) const;
    virtual BOOL ApplyPenChange(const CDSize& factors, const CSizeVar* request);
    virtual int SplitAtIntersections(CShapeList* out, CIntersectParams* params);
    virtual int SplitMembersAtIntersections(CShapeList* out, CIntersectParams* params);
    virtual void RebuildJoins();
    virtual void NormaliseWith(CShape* partner, CShape* normalisePartner, BOOL swapped);
    virtual void ReverseDirection(int reversal);
    virtual void RemovePointMembers();
    virtual void RefreshAfterSettings();
    virtual void ApplyLayerPen(CShapePen* layerPen, int blockLayer, const CShapePen* specialPen, int layerId,
                               BOOL hairline);
    // The drawing's units changed; 1 when the shape rebuilt itself for them.
    virtual int ApplyUnits(const CUnits& units);
    virtual void UpdateImage(COSBitmap* oldSource, COSBitmap* newSource);
    virtual void EnsureLayerExists(CLayerRules* layers);
    virtual void UpdatePadStyle(CPadDefinitions* definitions);
    virtual void ApplyPenRebuild(const CShapePen& pen);
    virtual void RemapLayer(const SHORT* pairs, int pairCount);
    virtual BOOL MoveOffCopperLayers();
    virtual void RemapLineTypes(const SHORT* pairs, int pairCount);
    virtual BOOL AssignGraphicsOrCutLayer(CLayerRules* layers);
    virtual BOOL MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget);
    virtual BOOL RecalcFillGeometry();
    virtual BOOL RecalcDisplayExtent();
    virtual void PreparePatternFill(CDrawParams* ctx);
    virtual void Recalc();
    virtual void ApplyTransformParams(CTransformParams* params);

    // ---- shared, non-virtual -------------------------------------------------------------
    double AddHalfPenWidth(double x) const;
    // The extent grown by half the pen's width on every side (unchanged without a pen).
    // Inline: every paint asks it of every line.
    CDRect WithPenWidth(CDRect extent) const
    {
        if (m_pen.IsNone())
            return extent;
        const double h = m_pen.m_width * 0.5;
        if (h != 0.0)
            extent.Inflate(h, h);
        return extent;
    }
    void DeleteFillGeometry();
    // Rebuilds the generated fill geometry when the params ask for it (their second option);
    // returns how many shapes it holds. The kinds call it from their recalculation.
    int RebuildFillGeometry(CIntersectParams* filter, CTransformParams* params, BOOL explode);
    void SetFillGeometryFlag(BOOL on) { m_hasFillGeometry = on; }
    BOOL GetFillGeometryFlag() const { return m_hasFillGeometry; }
    // A mark for walks over a whole drawing that may take no memory for a table of the shapes
    // they have seen (what runs when memory is short). Whoever sets marks clears them again.
    void SetWalkMark(bool on) const { m_walkMark = on; }
    bool WalkMark() const { return m_walkMark; }
    // Explode of a filled shape: copies of the fill's shapes on this shape's layer, then an
    // unfilled copy of the outline when there is a pen; mode 1 explodes each further. Returns
    // how many shapes were added.
    int ExplodeFill(CShapeList* out, int mode, CExplodeSettings* request, CIntersectParams* filter);
    // The tiles of a pattern or tiled gradient fill over this shape: a background copy when the
    // fill has one, then a group of tile copies masked by the outline. Returns how many tiles
    // were laid (0 when there is nothing to tile), or kTilesNotLaidOut when the fill cannot be
    // laid out as shapes (too many tiles, broken tile values, no group or path kinds).
    int BuildPatternTiles(const CTileFillVar* fill, CShapeList* out, CIntersectParams* filter, CDrawParams* ctx,
                          int abortMode, int* abortFlag);
    BOOL SetEndPointRecalc(const CDPoint& point);
    BOOL SetStartPointRecalc(const CDPoint& point);
    BOOL SetEndPoints(const CDPoint& start, const CDPoint& end);
    BOOL SetEndPointsRecalc(const CDPoint& start, const CDPoint& end);
    BOOL SetEndPointNormalisedWith(const CDPoint& point, CShape* partner);
    BOOL SetStartPointNormalisedWith(const CDPoint& point, CShape* partner);
    void SetPenAndBrush(const CShapePen& pen, const CShapeBrush& brush);
    void SetPenKeepFlag(const CShapePen& pen);
    void ClearBrushRecalc();
    BYTE GetPenFlag() const { return m_pen.m_phase; }
    // The GDI brush of the shape's fill under the context's colour mode.
    void GetLogBrush(LOGBRUSH* out, CDrawParams* ctx) const;
    BOOL IsLayerAllowed(int target, BOOL swap, const CLayerRules* layers) const;
    BOOL IsFilteredOut(const CIntersectParams* filter) const;
    BOOL HasNothingToDraw(int type) const;
    BOOL LayersConflict(int otherLayer, const CIntersectParams* filter) const;
    // TRUE when a command that works on pairs must leave this pair alone.
    BOOL IsPairFilteredOut(const CShape* other, const CIntersectParams* filter) const;
    // The shapes are the same, or meet along a stretch or at an end point.
    BOOL TouchesShape(CShape* other, CIntersectParams* params);
    BOOL AddColourIfNew(COLORREF colour, std::vector<COLORREF>& colours, int* count, int limit) const;

    // The joints of a node drag between a segment and the neighbour before it, in the record:
    // the segment's own start code and anchor, and the neighbour's end code and node.
    static void LinkTravelData(CShape* segment, CShape* neighbour, CControlsParams* record);
    // Carries the joint at a segment's start over to the end of the segment before it.
    static void CopyTravelData(CControlsParams* record);
    // Box selection shared by the kinds: the whole shape inside the box, or one end point.
    BOOL SelectIfInBox(const CDRect& box, CControlsParams* request, int* notAll, CShapeList* selection,
                       CShapeList* deselection);
    BOOL SelectEndPointInBox(const CDPoint& point, const CDRect& box, CControlsParams* request, int* notAll,
                             CDPointList* nodes, CDPointList* selectedNodes);
    // The two-shape constructions' last step: each candidate becomes the line between its
    // crossings with this shape (nearest a) and the other (nearest b), or is dropped.
    void TrimLinesBetween(CShape* other, const CDPoint& a, const CDPoint& b, const CShapePen& pen,
                          const CShapeBrush& brush, CLine** lines, int* count, int* message, BOOL reversed);
    // The same for construction lines, whose segments are appended to lines; the construction
    // lines are used up.
    void TrimLinesBetween(CShape* other, const CDPoint& a, const CDPoint& b, const CShapePen& pen,
                          const CShapeBrush& brush, CFreeLine** candidates, int made, CLine** lines, int* count,
                          int* message, BOOL reversed);
    // The join of this shape, running from `from` to `via`, with the arc that goes on from `via`:
    // an arc of the other's direction and kind through the three points with this shape's pen,
    // fill and layer; the straight line to the arc's end when they lie on one line.
    CShape* JoinWithArc(const CShape* arc, const CDPoint& from, const CDPoint& via) const;
    // The end of a merge across a node: a degenerate result is dropped; the result goes to the
    // caller when it asked for one, else it is deleted.
    static void HandOverJoin(CShape* joined, CShape** merged);
    // Drops every line that does not meet this shape; when lines were given and none is left,
    // the message says the constructions miss the located objects.
    void KeepLinesMeeting(CLine** lines, int* count, int* message);
    void KeepLinesMeeting(CFreeLine** lines, int* count, int* message);
    BOOL SeparatesPoints(const CDPoint& a, const CDPoint& b, CIntersectParams* ctx) const;
    // Clipping by a rectangle: -1 the shape must be cut by it (it crosses the rectangle's edge,
    // or its end lies on it), else 1 when it holds the rectangle's centre and 0 when not.
    int EnclosesRect(const CDRect& rect, CIntersectParams* filter);
    // By EnclosesRect: 1 appends the transformed copy; 0 nothing; -1 to be cut (also when the
    // flag asks to cut every shape, and when aborted).
    int CopyTransformedIfInside(CShapeList* out, int flag, const CDRect& rect, CLayerRules* layers,
                                CTransformParams* params);

    // Clipping by another shape's outline, the core of the kinds' ClipPieces: the open pieces
    // (a path, taken over) and, for filled shapes, the area inside are built and appended,
    // grouped or dissolved into plain shapes. Returns how many shapes were appended.
    int ClipByShape(CShape* openPieces, CShape* clip, int spare, CShapeList* out, int layerId,
                    CTransformParams* params, BOOL group, BOOL keepInside, BOOL filledClipping, BOOL forceArea,
                    int spare2);
    // What a shape that does not cross the clip outline contributes; returns how many shapes
    // were appended.
    int ClipWhole(CShape* clip, BOOL keepOutside, CShapeList* out, CIntersectParams* ctx, CTransformParams* params,
                  BOOL replace);
    // The closed side face of an extrusion between two curves, as a poly-curve with the brush
    // source's fill; null with failed = 1 when it cannot be made.
    CShape* MakePolyCurveCopy(CShape* first, CShape* second, CShape* brushSource, int direction, int layerId,
                              int* failed);

    // Finishing a kind's transformed result: the transform's own arguments, and quick for the
    // rubber-band previews that skip the full rebuild. Layer, fill and pen follow this shape.
    void FinishDistort(CShape* result, const CDRect* source, const CDPoint* corners, int layerId, ShapeResult* code,
                       CTransformParams* params, BOOL quick);
    void FinishMirror(CShape* result, CShape* axis, int layerId, ShapeResult* code, CTransformParams* params,
                      BOOL quick);
    void FinishMoveCopy(CShape* result, const CDSize& offset, int layerId, ShapeResult* code, CTransformParams* params,
                        BOOL quick);
    void FinishMould(CShape* result, const CDRect* source, CShape* mould, int layerId, ShapeResult* code,
                     CTransformParams* params, BOOL quick);
    void FinishRotate(CShape* result, const CDPoint& centre, double degrees, int layerId, ShapeResult* code,
                      CTransformParams* params, BOOL quick);
    void FinishShear(CShape* result, CShape* axis, double degrees, int layerId, ShapeResult* code,
                     CTransformParams* params, BOOL quick);
    void FinishAlterSize(CShape* result, const CDPoint& centre, double fx, double fy, CSizeVar* request, int layerId,
                         ShapeResult* code, CTransformParams* params, BOOL quick);
    void FinishStretch(CShape* result, CShape* axis, double factor, int layerId, ShapeResult* code,
                       CTransformParams* params, BOOL quick);
    void FinishMatrixTransform(CShape* result, const CKVXForm* matrix, int layerId, ShapeResult* code,
                               CTransformParams* params, BOOL quick);
    // The fills' way to transform a shape without its fill: a recalculated blank copy is put
    // through the transform and deleted.
    CShape* RotateBlankCopy(const CDPoint& centre, double degrees, int layerId, ShapeResult* code,
                            CTransformParams* params);
    CShape* TransformBlankCopy(const CKVXForm* matrix, int layerId, ShapeResult* code, CTransformParams* params);

    const CShapePen& GetPen() const { return m_pen; }
    const CShapeBrush& GetBrush() const { return m_brush; }
    BOOL HasPen() const { return !m_pen.IsNone(); }
    BOOL HasFill() const { return !m_brush.IsEmpty(); }
    BOOL IsDegenerate() const { return m_degenerate; }
    BOOL HasFillGeometry() const { return GetFillGeometry() != nullptr; }
    CShapeListD* GetFillGeometry() const;
    // Takes the list (null for none); the geometry held before goes.
    void SetFillGeometry(CShapeListD* geometry);
    // The extents of the geometry alone and with the pen's half width. Most kinds keep them
    // (CExtentShape); a line works them out from its ends.
    virtual CDRect StoredExtent() const;
    virtual CDRect DisplayExtent() const;
    // The values the kind's record keeps beside its extent (an arc's centre, a curve's control
    // points, a text's spacings, a pad's size), as they would lie after the placing transform
    // whose lengths grow by scale: false when one of them leaves the coordinate range the
    // drawing's reader accepts. Members are asked by the caller, not here.
    virtual bool StoredValuesWithinRange(const CKVXForm& place, double scale) const;
    // Whether the kind's reader takes its record back as it stands: the structure of its data
    // (a path's node order, a kind or direction the class has), not the coordinate range.
    // Members are asked by the caller, not here (ShapeReadsBack asks them all).
    virtual bool ReadsBack() const;
    // The shape that stands for this one where its record could not be stored after the placing
    // transform (a nearly straight arc whose centre lies past the range gives its chord); null
    // where there is none. The caller owns it.
    virtual CShape* StorableStandIn(const CKVXForm& place) const;

protected:
    // Draw's stages after the extent test, for kinds that override neither Draw,
    // DrawWithAttributes nor IsDrawnIn: each test is made once.
    int DrawShownInView(CDrawParams* ctx);
    // DrawWithAttributes once the shape is known to be drawn.
    int DrawAttributesShown(CDrawParams* ctx);
    // The stops of Draw between its tests and the drawing: nonzero ends the draw with it.
    int DrawStopBefore(CDrawParams* ctx);
    // An outline without a pen, shown on the screen as a thin line when the settings ask for it.
    void DrawInvisibleOutline(CDrawParams* ctx);

    // The Bezier form that Distort, Mould, Shear and Stretch go through for a kind that does not
    // transform itself: a new poly-curve standing for the shape (a collapsed shape's form is the
    // point it stands for). False: the kind has no such form and those transforms are not
    // supported; true with no form: it could not be made.
    virtual bool MakeBezierForm(CTransformParams* params, std::unique_ptr<CShape>* form) const;
    template <typename Transform>
    CShape* ThroughBezierForm(CTransformParams* params, int layerId, ShapeResult* code, Transform transform) const;

    // One member of the fill geometry put through the same transform as its shape.
    using MemberTransform = CShape* (*)(CShape* member, const void* args, ShapeResult* code, CTransformParams* params);
    BOOL FinishBegin(CShape* result, int layerId, CTransformParams* params) const;
    void FinishEnd(CShape* result, ShapeResult* code, CTransformParams* params, BOOL quick, MemberTransform members,
                   const void* args);

    // What a copy takes from its original to be drawn alike: layer, pen and, unless the copy is
    // made without its fill, the brush.
    void CopyLayerPenBrushFrom(const CShape& other, BOOL withoutFill = FALSE);
    // Those and the two flags: the part every kind's copy takes from its original.
    void CopyShapePartFrom(const CShape& other, BOOL withoutFill = FALSE);

    // A shape made from this one on demand and kept for later requests (a line's supporting
    // line); null until kept. The shape takes ownership of what it is given.
    CShape* KeptDerivedShape() const;
    CShape* KeepDerivedShape(std::unique_ptr<CShape> derived) const;

    // Every shape of a drawing pays for each field here. The pen may lend the bytes after its
    // own small fields, where the flags (the last two share a byte) and the layer go.
    [[no_unique_address]] CShapePen m_pen;
    bool m_degenerate = false;
    bool m_hasFillGeometry : 1 = false;
    mutable bool m_walkMark : 1 = false;
    int m_layer = 1;
    CShapeBrush m_brush;

private:
    // Fill geometry and derived shapes: few shapes have either, so they share one pointer.
    mutable std::unique_ptr<CShapeSide> m_side;
};

// The base of the kinds that keep their extents, brought up to date when the shape changes.
class CExtentShape : public CShape {
public:
    CDRect StoredExtent() const override { return m_storedExtent; }
    CDRect DisplayExtent() const override { return m_displayExtent; }
    BOOL RecalcDisplayExtent() override;

protected:
    CDRect m_storedExtent;
    CDRect m_displayExtent;
};

// The archive extraction of a shape pointer: any stored kind derived from CShape is accepted.
CArchive& operator>>(CArchive& ar, CShape*& shape);

// The after-each-result poll of the transform protocol: an abort turns a clear code into 5.
void PollTransformAbort(CTransformParams* params, ShapeResult* code);
