#pragma once
// The poly-curve: one list of typed nodes describing one or more outlines of straight pieces,
// cubic Bezier pieces and quadratic Bezier chains. Rectangles, polygons, stars, ellipses and free
// curves are poly-curves, and arcs and circles become one whenever they must be transformed
// unevenly or edited as curves.
//
// Node grammar: the list is sub-paths, each a move-to followed by pieces: a line-to; two cubic
// controls and a cubic end; or a quadratic chain of one or more controls closed by a quadratic
// end, the on-curve point between two consecutive controls being their midpoint. A move-to on
// the previous node's point simply continues the outline. Stray cubic or quadratic ends and
// unknown types are ignored by every walker; any other break of the grammar is corrupt data,
// which the walkers report once (18024) and stop at.
//
// Nearly every question is answered by walking the nodes as a sequence of temporary shapes (a
// CLine, a CCurve of degree 3 or 2, or one CSinglePoint for a degenerate poly-curve) and asking
// them; the walk hands out caller-owned scratch shapes and allocates nothing.
//
// Names used by other parts of the program for the same members: AddNode = AddTailNode,
// AddNodeAtHead = AddHeadNode, AppendNodeList = AddTailNodes, DetachAllNodes = RemoveAllNodes,
// TakeFirstSegment = TakeLeadingCubic, AppendRunStraightEnd = AppendCubicWithChordEnd,
// AppendSmoothPoint = AddSmoothCubicTo.
//
// Every operation that cuts, converts or transforms leaves the poly-curve unchanged and returns
// new shapes that the caller owns; the node-list operations and the smooth drawing steps change
// it, and every change ends with a recalculation (CShape::Recalc) before the shape is used.
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "shapes/core/shape.h"
#include "shapes/curves/polycurveconst.h"
#include <vector>   // builders

class CCurve;
class CLine;
class CSinglePoint;
class CIntersectParams;

class CPolyCurve : public CExtentShape {
    DECLARE_SERIAL(CPolyCurve)
public:
    CPolyCurve();
    // A layer of -1 keeps the default layer 1.
    explicit CPolyCurve(int layer);
    // The main constructor: nothing is recalculated; callers add nodes, then Recalc.
    CPolyCurve(const CShapePen& pen, const CShapeBrush& brush, int layer);
    // Layer, pen, brush, fill-geometry flag and duplicated nodes (a node that cannot be
    // duplicated is left out), then recalculated.
    CPolyCurve(const CPolyCurve& other);
    CPolyCurve& operator=(const CPolyCurve&) = delete;
    ~CPolyCurve() override;
    // A new poly-curve of copies of the typed nodes with the pen, brush and layer, recalculated;
    // null when it or a node cannot be made.
    static CPolyCurve* NewFromNodes(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush,
                                    int layer);

    // ---- the node list ------------------------------------------------------------------------
    // The adders take ownership of the node; null (and the node is not added, nor deleted) when
    // the list refuses it: a null node, the count limit, or no memory.
    POSITION AddTailNode(CDPointType* node);
    POSITION AddNode(CDPointType* node) { return AddTailNode(node); }
    POSITION AddHeadNode(CDPointType* node);
    POSITION AddNodeAtHead(CDPointType* node) { return AddHeadNode(node); }
    // Appends the node objects of the list themselves (no copies): the caller then empties that
    // list without deleting its members. Null when the list is null or the append failed.
    POSITION AddTailNodes(CObList* nodes);
    POSITION AppendNodeList(CObList* nodes) { return AddTailNodes(nodes); }
    // Puts the list's node objects in front, keeping their order; same ownership rule; FALSE
    // when it failed.
    BOOL AddHeadNodes(CObList* nodes);
    // A new node of the point and type at the end: 1, or 0 when it cannot be made.
    int InsertNodes(const CDPoint& point, int nodeType) override;
    void DeleteAllNodes();
    // Empties the list without deleting the nodes (after they were moved to another owner).
    void RemoveAllNodes();
    void DetachAllNodes() { RemoveAllNodes(); }
    BOOL HasNodes() const { return !m_nodes.IsEmpty(); }
    int GetNodeCount() const { return m_nodes.GetCount(); }
    BOOL GetLastNodePoint(CDPoint* out) const;
    // Only for a list with nodes.
    CDPointType* GetFirstNode() const;
    void SetFirstNodeMoveTo();
    // The first node made a move-to; null for an empty list.
    CDPointType* FirstNodeAsMoveTo();
    const CDPointTypeListD& Nodes() const { return m_nodes; }
    CDPointTypeListD& Nodes() { return m_nodes; }

    // The clean-up that starts every recalculation: null entries go, the first node becomes a
    // move-to, a move-to directly after a move-to replaces it, a move-to or line-to on the end
    // point of the piece before goes, and a quadratic end that lies on the implied midpoint of
    // its chain's controls goes.
    void TidyNodes();

    // Layer, pen, brush (none when noFill) and copies of the source's nodes in place of this
    // one's; the fill-geometry flag is cleared and generated fill dropped. Not recalculated.
    void CopyFrom(const CPolyCurve& source, int noFill);
    // CopyFrom, then Recalc.
    void Assign(const CPolyCurve& source, int noFill);
    void AssignFromRecalc(const CPolyCurve& source, BOOL withoutFill) { Assign(source, withoutFill); }

    // The outline of a line, a Bezier curve of kind 0 or a poly-curve appended as nodes (each
    // line or curve starts with its own move-to). 1 for a line or curve, 0 for a poly-curve
    // (whose nodes are still appended) and for anything else (nothing appended). Throws
    // std::bad_alloc when memory runs short, the outline then only partly appended.
    int AppendShapeOutline(CShape* shape);
    // The same node sequence put in front of the existing nodes.
    int AppendShapeNodes(CShape* shape);
    // The shape core's way to build a poly-curve from pieces.
    void AppendShape(CShape* shape) override;

    // ---- storage, copies, rebuild -------------------------------------------------------------
    BOOL IsSaveable() const override { return HasNodes(); }
    // Refuses, as a damaged file, a node list that breaks the grammar (18024 shown once) and a
    // coordinate that is not finite.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    // The rebuild: tidy, extent from the segments, degenerate and closed flags, fill geometry.
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // Every node a node, in an order the walk can follow.
    bool ReadsBack() const override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;

    // ---- the segment walk (polycurve_walk.cpp) ------------------------------------------------
    // TRUE when the list follows the node grammar (null entries aside).
    static BOOL FollowsNodeGrammar(const CDPointTypeListD& nodes);
    void BeginSegments(int* kind, POSITION* current, POSITION* next) const;
    // The phase is taken from this poly-curve's pen.
    void BeginSegmentsWithPhase(int* kind, POSITION* current, POSITION* next, BYTE* phase) const;
    // The next segment (one of the four scratch shapes, valid until the next step) or null with
    // the kind at kSegmentEnd or kSegmentCorrupt (18024 shown).
    CShape* NextSegment(CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                        POSITION* current, POSITION* next, CDPoint* lastPoint) const;
    // NextSegment, with the running dash phase handed to the segment's pen and moved on to the
    // phase at its end.
    CShape* NextSegmentWithPhase(CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                                 POSITION* current, POSITION* next, CDPoint* lastPoint, BYTE* phase,
                                 CIntersectParams* params) const;
    // The n-th segment (from 1) of a walk restarted from the first node; null for n < 1 or past
    // the end. The walk state is left after that segment.
    CShape* GetSegment(int n, CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                       POSITION* current, POSITION* next) const;
    CShape* GetSegmentWithPhase(int n, CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic,
                                int* kind, POSITION* current, POSITION* next, CDPoint* lastPoint, BYTE* phase,
                                CIntersectParams* params) const;
    // The number of segments the walk hands out.
    int CountMembers() const override;
    double HatchLineCost() const override;
    BOOL NormaliseSegments() override { return FALSE; }
    // A copy with every Bezier piece replaced by the line-tos of its flat pieces; null on
    // corrupt data.
    virtual CPolyCurve* FlattenCopy(CIntersectParams* params);
    // A copy with every Bezier piece that lies within the point tolerance of its chord made
    // straight; null on corrupt data or when no copy can be made (error 20131).
    CPolyCurve* StraightenFlatCurves(CIntersectParams* params, int* error, int abortMode, int* aborted);

    // ---- small answers ------------------------------------------------------------------------
    BOOL IsFilled() const override;
    BOOL IsClosed() const override { return m_closed; }
    BOOL IsNotDegenerate() const override { return !m_degenerate; }
    BOOL CanMakePath() const override { return TRUE; }
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    void ReleaseAttached() override;

    // ---- measures, first and last segment, merging and pieces (polycurve_measure.cpp) ----------
    // A duplicate of the n-th segment (from 1), owned by the caller; null past the end.
    CShape* DuplicateSegment(int n) const;
    // The total turning: the segments' own and the turns at the nodes between them, the closing
    // node included; pairs of pieces that retrace each other are left out.
    BOOL GetSignedSweep(double* sweep) const override;
    int CurvatureAtStart(double reference, double* turn, double* curvature) override;
    int CurvatureAtEnd(double reference, double* turn, double* curvature, CIntersectParams* ctx) override;
    BOOL GetSignedCurvature(double* curvature) const override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour) override;
    int GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour) override;
    // A duplicate of the first segment (the caller owns it).
    CShape* GetThis(int* owned) override;
    // A duplicate of the last segment.
    CShape* GetFirstSegment(int* owned) override;
    // A poly-curve of one segment becomes that plain line or curve.
    CShape* MakeReplacement(int layerId, CTransformParams* params) override;
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL IsEmpty() const override;
    // Merges a line, curve or poly-curve at the end (atStart 0) or the start through the
    // segment there; TRUE with the new poly-curve (null when it collapsed) when they merged.
    int ExtendTo(CShape* other, const CDPoint& point, int atStart, CShape** merged) override;
    // One poly-curve in place of this one and the shape that meets it at an end, when the two
    // segments that meet form one line or one smooth curve (polycurve_join.cpp). Running out of
    // memory throws std::bad_alloc rather than answer that they do not join.
    int MakeJoinCurve(CShape* other, CControlsParams* request, CShape** joined) override;
    // Delete Node's clean-up of the selected runs (see SegmentsAfterNodeDeletion): the
    // rearranged poly-curve is appended to out; the answer is the code, 1 rearranged, 2
    // unchanged, 3 nothing left.
    int SplitAtNodes(CDPointList* selected, CShapeList* out, int* failed) override;
    // The piece from a point on one segment (number and parameter) to a point on the same or a
    // later one, as a new poly-curve with an empty brush; null when the order is wrong or
    // nothing remains.
    CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to, int toPiece,
                             double toParam) override;

    // ---- drawing (polycurve_draw.cpp) ----------------------------------------------------------
    // The body through the shared fill stage, then the outline.
    int DrawInView(CDrawParams* ctx) override { return DrawShownInView(ctx); }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    // The flattened outline into the polygon buffers; each run of connected pieces is a polygon.
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;
    // Piece by piece, the dash phase running on from each piece to the next.
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;

    // ---- queries, hit tests, locating (polycurve_query.cpp) -----------------------------------
    // Directions of the first and of the last segment that is not a point; -1 without one.
    double GetStartAngle() const override;
    double GetStartAngleAt(CIntersectParams* ctx) const override;
    double GetEndAngle() const override;
    double GetEndAngleAt(CIntersectParams* ctx) const override;
    double GetEndAngleBack() const override;
    double GetEndAngleBackAt(CIntersectParams* ctx) const override;
    int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request) override;
    int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request) override;
    // The mould transform's corners: 1 for a closed quadrilateral of line-tos, 2 when one of
    // the second to fourth nodes is no line-to, else 0.
    int GetIntersectionPoints(CDPoint* corners) const override;
    // The node with the smallest (largest) x, the first of equals; FALSE for an empty list.
    BOOL GetLeftmostNode(CDPoint* out) const;
    BOOL GetRightmostNode(CDPoint* out) const;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    double GetLength() const override;
    // Past the end an open poly-curve goes on along its end direction and a closed one wraps
    // round; one without length answers its start.
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL Contains(CShape* shape) override;
    // DBL_MAX when there is no line or curve segment.
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    // The located piece is a copy of the segment hit last (owned by the record, in m_shape),
    // its number in m_memberIndex, and the poly-curve in m_whole.
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL AttachToShape(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachNearest(CAttach* attach) override;

    // ---- conversions (polycurve_convert.cpp) ---------------------------------------------------
    // A new path of the segments (each with the dash phase of a full walk); null when paths are
    // not in the build or the node list is corrupt.
    CShape* ConvertToPolyCurve(CTransformParams* params) override;
    // A board track area of a closed filled poly-curve: -1 not convertible, 0 failed, 1 done.
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers) override;
    CShape* ExtractOutline(int solidOnly, int abortMode, int* abortFlag) override;
    // With asSegments, a copy of every segment; otherwise a copy of the whole.
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    // The segments' answers added up.
    BOOL IsNodeInList(CDPointList* points, CIntersectParams* ctx) override;
    BOOL IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx) override;

    // ---- the curve tools' drawing steps (polycurve_drawsteps.cpp) -----------------------------
    // One cubic from the start to the end point, leaving the start in the direction from the
    // previous point; 0 when the first node is no move-to.
    int SetSmoothCubicTo(const CDPoint& end, const CDPoint& previous);
    // The leading cubic arrives at its end heading for the point; 0 without a leading cubic.
    int AlignEndTangent(const CDPoint& toward);
    // The leading cubic bends to flow on into a second cubic to the point.
    int AddSmoothCubicTo(const CDPoint& next);
    int AppendSmoothPoint(const CDPoint& next) { return AddSmoothCubicTo(next); }
    // Moves the working poly-curve's leading cubic to the end of this one.
    void TakeLeadingCubic(CPolyCurve* working, CIntersectParams* params);
    void TakeFirstSegment(CPolyCurve* working, CIntersectParams* params) { TakeLeadingCubic(working, params); }
    // Appends the working poly-curve's leading cubic, arriving along its chord.
    void AppendCubicWithChordEnd(CPolyCurve* working);
    void AppendRunStraightEnd(CPolyCurve* working) { AppendCubicWithChordEnd(working); }
    // Drops every node after the leading cubic (the rubber piece of a working curve); 0 without one.
    int KeepLeadingCubic();

    // ---- transforms (polycurve_transform.cpp) -------------------------------------------------
    // A copy without fill with every node mapped, then the kind's finish step; code 1 without a
    // copy, 2 when a point cannot be mapped, else what the finish step reports.
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (polycurve_extrude.cpp)
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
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

    // ---- editing: cutting, trimming, intersections, clean-up, node editing
    // Intersections (polycurve_intersect.cpp): every segment answers for itself. Against itself
    // (or a copy of itself) a poly-curve answers its self-crossings and the open ends of its
    // sub-paths; records are tagged with the poly-curve and the 1-based segment number.
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag) override;
    // Meeting points of the segments with the other shape, or failing those the closest
    // approaches within the tolerance (only the nearest are kept); pieces go to scratch.
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                          CIntersectParams* params) override;
    int IntersectSelf(CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectOpenEnds(CIntersectListD* list, int unusedPieces, CIntersectParams* params) override;
    // Each crossing once for each of the two segments through it; joins are no crossings.
    int IntersectSelfRecords(CIntersectListD* list, CShapeList* pieces, CIntersectParams* params);
    // The segments' answers summed; with window, segments whose extent misses the other's skip.
    int IntersectSegments(CShape* other, CDPointTypeListD* points, CIntersectParams* params, BOOL window);

    // Clean-up (polycurve_cleanup.cpp).
    BOOL HasExtent() const override;
    // Removes the pieces that have no length; TRUE when the poly-curve is not degenerate after.
    BOOL RemoveZeroLengthSegments();
    // TRUE for an axis-aligned rectangle of four straight sides (exact comparisons).
    BOOL Simplify() override;
    int CombineWith(CShape* other, CIntersectParams* params, int mode) override;
    // Merges consecutive segments that one segment can replace, in passes (at most the params'
    // pass count); 1 when anything merged. An abort keeps the passes done before it. Running out
    // of memory part way leaves the curve as it was, answers 0 and sets *failed when given.
    int MergeSegments(int closingSide, CIntersectParams* params, int abortMode, int* abortFlag,
                      BOOL* failed = nullptr);
    // The dash phase at the end of the outline (0 for plain pens and no pen).
    BOOL TestEndPoint(int mode) override;
    // Keeps the first four nodes.
    void RemoveLastSegment(int unused);
    // The raw setters: the last node (trailing move-tos dropped) or the first node moves.
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetStartPoint(const CDPoint& point) override;
    // The shape's outline nodes in front of the node at the position (at the end for null).
    int InsertShapeOutline(POSITION before, CShape* shape);

    // Trimming at cuts (polycurve_trim.cpp): these change this poly-curve (callers use a copy).
    void TrimStartToCuts(CShapeList* cutters, CIntersectParams* params, BOOL stopAtLine);
    void TrimEndToCuts(CShapeList* cutters, CIntersectParams* params, BOOL stopAtLine);
    void CountEndHits(CShapeList* cutters, CIntersectParams* params, int* startHits, int* endHits);
    // A trimmed copy when a cut was met, as a path asks of its segments.
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                             int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;

    // The corner tools (polycurve_corner.cpp): the poly-curve's segments as a path answer for
    // it, and the result is a poly-curve again where one will do.
    int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                BOOL addCorner, int* error, int* absorbed) override;
    int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
               BOOL addCorner, int* error, int* absorbed) override;

    // Cutting and pieces (polycurve_cut.cpp).
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // Delete Part of a known segment (1-based; 0 finds the segment nearest the pick); with
    // onlyStraightPiece a straight segment goes alone, without trimming its neighbours.
    int DeletePartAt(const CDPoint& pick, int segmentIndex, CShapeList* shapes, CShapeList* results,
                     CIntersectParams* params, BOOL onlyStraightPiece);
    // One poly-curve per sub-path (replaced by a plain shape where one will do); 0 for one.
    int SplitSubPaths(CShapeList* results, BOOL replace, CIntersectParams* params);
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    CShape* SplitFirst(int* stop, int* failed) override;
    CShape* SplitLast(int* stop, int* failed) override;
    CShape* CollectBezierSegments(int* stop, int* failed, BOOL keepOrder);
    CShape* DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth, int unusedFifth,
                               int* stopBefore, int* stopAfter, int* failed) override;

    // Direction, smooth joins and comparison (polycurve_direction.cpp).
    void ReverseDirection(int reversal) override;
    // 1 the same nodes, 2 the same outline run the other way (when allowed), else 0.
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    // swapped: the partner ends where this poly-curve starts.
    void NormaliseWith(CShape* partner, CShape* normalisePartner, BOOL swapped) override;
    void NormaliseJoin(CShape* other, CIntersectParams* params, BOOL atStart);
    // Smooths the join from this poly-curve's end to the second's start (both cubic there).
    void SmoothJoinWith(CPolyCurve* second, BOOL useTurnTest, CIntersectParams* params);

    // Smooth rebuild and end-point moves (polycurve_smooth.cpp).
    // Rebuilds straight segments as cubic chains: smooth at gentle turns, corners elsewhere.
    void BuildFromShape(int useCornerTest, int smoothClosing, CIntersectParams* params, int removeZeroSegments);
    void SmoothClosingJoin();
    // Cubic pieces fitted through the on-curve nodes, each figure on its own and its sharp
    // corners kept: no node lies farther than the params' tolerance from its piece, and no piece
    // stands for more nodes than the params' iteration limit. A new poly-curve with this one's
    // pen, brush and layer, or null (no tolerance, no nodes, no memory). With denseSamples the
    // nodes lie on a smooth curve (an offset, say) and the tangents at a piece's ends are taken
    // from three nodes, which follow such a curve far more closely than the first chord does
    // and so let a few pieces stand for it; traced pixel steps want the chord.
    CShape* FitCurvesToNodes(CIntersectParams* params, bool denseSamples = false);
    BOOL SetStartPointNormalised(const CDPoint& point, int keepStraight, CShape* partner) override;
    BOOL SetEndPointNormalised(const CDPoint& point, int keepStraight, CShape* partner) override;

    // Node editing and hit tests (polycurve_nodeedit.cpp): the segments answer, told their
    // neighbours at both nodes; a segment is in edit when its poly-curve is.
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL EditNodes(CControlsParams* request) override;
    // Closes every open sub-path with a line back to its start; 0 when a node could not be made.
    BOOL CloseOpenSubPaths();
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL ContainsAngle(const CDPoint& point, int atStart) override;
    BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    // Prepares a node drag: the segments from the last to the first, each told its joints with
    // its neighbours; the sum of their answers.
    int JoinNodes(CControlsParams* request, int addAtTail) override;
    // ---- builders (polycurve_builders.cpp) ----------------------------------------------------
    // Each replaces the whole node list with one standard figure and recalculates, keeping the
    // pen, brush and layer: 1 when the figure was built; 0 when the input was degenerate (the
    // list is then a single move-to at the named point) or the figure could not be allocated
    // (the list is then unchanged). Angles are radians unless named in degrees; the direction
    // flag 0 turns anticlockwise, any other value clockwise. Polygons and stars need three
    // sides or more.
    int SetSinglePoint(const CDPoint& p);
    int SetLine(const CDPoint& a, const CDPoint& b);
    // A cubic whose controls lie a third of the way from each end.
    int SetStraightBezier(const CDPoint& a, const CDPoint& b);
    int SetQuad(const CDPoint& q0, const CDPoint& q1, const CDPoint& q2, const CDPoint& q3);
    // Counter-clockwise from the bottom-left corner; only an exact point rectangle collapses.
    int SetRect(const CDRect& r);
    int SetRectFromCorners(const CDPoint& a, const CDPoint& b);
    // Four cubic quarter arcs in the box of two corners; a box of no width or height gives the
    // straight cubic of its diagonal (and 1).
    int SetEllipse(const CDPoint& a, const CDPoint& b);
    // The same ellipse as eight arcs, each quarter cut at its middle.
    int SetEllipseEightArcs(const CDPoint& a, const CDPoint& b);
    // The ellipse touching the four sides of the parallelogram a, b, c, a + (c - b).
    int SetEllipseInParallelogram(const CDPoint& a, const CDPoint& b, const CDPoint& c);
    int SetPolygonByVertex(const CDPoint& centre, const CDPoint& vertex, int n, int direction);
    int SetPolygonByRadius(const CDPoint& centre, int n, double startDegrees, double radius, int direction,
                           BOOL close);
    // The polygon whose sides touch the circle of the radius.
    int SetPolygonAroundCircle(const CDPoint& centre, int n, double startDegrees, double inner, int direction,
                               BOOL close);
    int SetPolygonBySide(const CDPoint& centre, int n, double startDegrees, double side, int direction);
    // The polygon standing on the side a-b, left of it for side 1 and right for side 2; its
    // centre goes to centreOut (the side's midpoint when the figure cannot be made).
    int SetPolygonOnSide(const CDPoint& a, const CDPoint& b, int n, int side, CDPoint* centreOut);
    // A star of n points through the corner, its inner corners at ratio × that radius.
    int SetStarByCorner(const CDPoint& centre, const CDPoint& corner, int n, double ratio, int direction);
    int SetStar(const CDPoint& centre, int n, double startDegrees, double inner, double outer, int direction);
    // On a list that starts with a first side a-b: the triangle or parallelogram through c. 0,
    // with the side alone, when c lies on the side's line.
    int CompleteTriangle(const CDPoint& c);
    int CompleteParallelogram(const CDPoint& c);
    // Two strokes from the tip without a fill, the closed triangle with one.
    int SetArrowHead(const CDPoint& tip, double direction, double spread, double length);
    // The nodes as values, for readers that only look.
    std::vector<CDPointType> CopyNodes() const;
    // ---- end of builders

private:
    template <typename Map, typename Finish>
    CShape* TransformNodes(Map map, ShapeResult* code, Finish finish, BOOL keepOnFailedFinish = FALSE) const;
    CShape* PathOfSegments(int pathKind) const;
    // Copies of the segments the walk gives, each keeping its dash phase; FALSE when the node
    // list is corrupt.
    BOOL CopySegmentsInto(CShapeList& out) const;
    // The first four nodes when they are a move-to and a cubic piece.
    BOOL LeadingCubic(CDPointType* nodes[4]) const;
    void DeleteNodesAfter(int keep);
    template <typename Piece>
    CPolyCurve* CopyPieceByPiece(Piece piece) const;
    // Duplicates of the first and of the last segment that is not a point.
    CShape* FirstCurveSegment() const;
    CShape* LastCurveSegment() const;
    BOOL UnionOfSegmentExtents(CDRect* extent, BOOL zoom) const;
    template <typename Ask>
    BOOL LocateSegments(CLocate* locate, BOOL snapping, Ask ask);
    void RecordAttached(CAttach* attach, CShape* piece);
    // A new poly-curve of this one's nodes from keepFrom up to, not including, keepUpTo, with
    // the joined shape's nodes put in front or after.
    CPolyCurve* RebuiltAround(CShape* joined, POSITION keepFrom, POSITION keepUpTo, BOOL joinedInFront) const;
    // Node duplicates of a line, a curve or a poly-curve in outline order; FALSE when the shape
    // gives none. Throws std::bad_alloc when a node cannot be made or listed; those already
    // listed stay the caller's.
    BOOL OutlineNodes(CShape* shape, CObList* out, int* result) const;
    // The rebuild's flag walk over the raw nodes.
    void SetFlagsFromNodes(CTransformParams* params);
    // The nodes tidied and the degenerate and closed flags set from them, without the extents:
    // enough between the passes of a merge, which recalculates at its end.
    void RefreshNodeFlags();
    // The passes of MergeSegments, on this curve; a shortage of memory throws std::bad_alloc.
    int MergePasses(CIntersectParams* params, int abortMode, int* abortFlag);
    // Takes over the node objects of other, which is left without nodes; FALSE, and both as they
    // were, when the list cannot take them.
    BOOL TakeNodesOf(CPolyCurve& other);

    BOOL m_closed = FALSE;
    CDPointTypeListD m_nodes{kPolyCurveNodeBlock};
};

// Shows 18024 (the node order is broken) with an exclamation icon.
void ReportCorruptPath();
