#pragma once
// The path: segment shapes laid end to end (lines, arcs, curves, poly-curves and whatever a
// command hands it) drawn, stored and edited as one object with one layer, one pen and one fill.
// Drawing paths, board tracks, board track areas and clip paths share the class, told apart by
// the kind (pathconst.h).
//
// The path owns its segments and answers most shape operations by walking them head to tail.
// What it derives from them (closed and degenerate flags, extents, the dash phase carried across
// joins, the fill geometry) is rebuilt by ApplyTransformParams, which Recalc runs: every change
// of the segment list ends with one of them.
#include <memory>
#include <vector>

#include "shapes/core/segmentjoinwalk.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/compound/pathconst.h"

class CIntersect;
class CArc;
class CCircle;
class CLine;
class CPolyCurve;
class CSinglePoint;

// What the staircase cut of traced outlines works with: on or off, the longest step that is cut,
// and whether the steps are always cut on the clockwise side.
struct CStaircaseSettings {
    BOOL enabled = FALSE;
    double stepLength = 1.0;
    BOOL force = FALSE;
};

// What the traced-path conversions read of the tracer's settings: fine tolerances, curves,
// smoothing, node reduction with its percentage, and curve fitting with its own.
struct CTraceCurveSettings {
    BOOL fine = FALSE;
    BOOL curves = FALSE;
    BOOL smoothing = FALSE;
    BOOL nodeReduction = FALSE;
    double percentage = 0.0;
    BOOL fitting = FALSE;
    double fittingPercentage = 0.0;
};

// The path's own plain values, copied as one; the path keeps them to itself.
struct CPathValues {
    int m_kind = kPathDrawing;
    CShape* m_clipTarget = nullptr;   // not owned, never stored
    BOOL m_closed = FALSE;
};

class CPath : public CExtentShape, private CPathValues {
    DECLARE_SERIAL(CPath)
public:
    CPath();
    CPath(int layerId, int kind);
    CPath(const CShapePen* pen, const CShapeBrush* brush, int layerId, int kind);
    // Copies the segments without their fills; the clip target is shared, never duplicated.
    explicit CPath(const CPath& other);
    ~CPath() override;
    CPath& operator=(const CPath&) = delete;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int PathKind() const override { return m_kind; }
    CShape* GetClipTarget() const override { return m_clipTarget; }
    void SetClipTarget(CShape* target) override { m_clipTarget = target; }
    // Forces the closed flag, as the closing outline of a chord or pie needs before its first
    // recalculation.
    void SetClosedFlag(BOOL closed) override { m_closed = closed; }
    CShapeListD& Segments() { return m_segments; }
    const CShapeListD& Segments() const { return m_segments; }
    CShapeList* PathSegments() override { return &m_segments; }

    // ---- the segment list (path.cpp) ----------------------------------------------------------
    // Appends a segment (emptying its brush unless clearFill is 0); FALSE when the list refused
    // it, which leaves the segment with the caller. Nothing is recalculated.
    BOOL AddSegment(CShape* segment, BOOL clearFill = TRUE);
    // Puts a segment (its brush emptied) in front of the first; FALSE as AddSegment.
    BOOL AddHeadSegment(CShape* segment);
    // Adds a shape so that no path nests in this one: a path gives up its segments (recursively)
    // and is deleted. FALSE for a null shape or a refused segment.
    BOOL AddFlattened(CShape* shape, BOOL clearFill = TRUE);
    void AddHeadFlattened(CShape* shape);
    // The fresh list's shapes become the segments and the old ones are deleted; FALSE when the
    // list could not take them, which leaves both lists as they were. Nothing is recalculated.
    BOOL ReplaceSegments(CShapeList& fresh);
    // Layer, pen, brush (none when withoutFill), degenerate flag and a deep copy of the segments.
    void CopyFrom(const CPath& other, BOOL withoutFill);
    void CopyFromAndRecalc(const CPath& other, BOOL withoutFill);
    // Deletes every segment; the stored extent becomes all zeros.
    void DeleteSegments();
    // The segment with the 1-based index among the non-null entries, and its position.
    CShape* GetSegmentAt(int index, POSITION* position) const;
    // An empty path with this one's pen, brush (none with clearFill), layer, kind, flags and
    // clip target; null without memory.
    CPath* MakeEmptyLike(BOOL clearFill) const;

    // The chaining wrappers: the list's ordering operation, then a recalculation unless aborted.
    void ChainSegmentsByTurn(BOOL includeCircles, int abortMode, int* abortFlag);
    void ApplyListOperation(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);
    void ChainSegments(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);
    void ChainSegmentsClosingGaps(int reversal, double gap, BOOL allowReverse, int abortMode, int* abortFlag);
    void ChainSegmentsCyclic(int reversal, BOOL allowReverse, int abortMode, int* abortFlag);

    // ---- storage and copies (path.cpp, path_transform.cpp) --------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSaveable() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CopyTransformed(CTransformParams* params) override;
    int AddTransformedCopy(CShapeList* out, CTransformParams* params) override;
    BOOL HasExtent() const override;

    // ---- recalculation, orientation, drawing (path_recalc.cpp, path_draw.cpp) -------------------
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsClosed() const override { return m_closed; }
    BOOL GetSignedSweep(double* sweep) const override;
    // Removes segments that retrace their predecessor (and a head that retraces the tail);
    // recalculates when anything went. TRUE when anything was removed.
    BOOL RemoveBacktracks();
    // Hands the pen's dash phase along the segments so a pattern runs on across joins.
    void PropagatePatternPhase(CIntersectParams* params);
    // Appends the anticlockwise rectangle as four lines; 0, or 20131 when a line could not be made.
    int SetToRectangle(const CDRect& rect);
    int Draw(CDrawParams* ctx) override;
    int DrawInView(CDrawParams* ctx) override;
    bool ShowsInvisibleOutline(CDrawParams* ctx);
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    int DrawForDrag(CDrawParams* ctx, CShapeList* dragged) override;
    void DrawIfClipPath(CDrawParams* ctx) override;
    void DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;
    void SetPenFlag(BYTE phase) override;

    // ---- member queries (path_query.cpp) ---------------------------------------------------------
    int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request) override;
    int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request) override;
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    void GetEndPoints(CDPoint* points, int* count) const override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    // The innermost shape at the start (GetThis) and at the end (GetFirstSegment).
    CShape* GetThis(int* owned) override;
    CShape* GetFirstSegment(int* owned) override;
    CShape* GetFirstMember() const override;
    int CurvatureAtStart(double reference, double* turn, double* curvature) override;
    BOOL GetSignedCurvature(double* curvature) const override;
    double GetLength() const override;
    // The dash phase at the end of the path: the last segment's.
    BOOL TestEndPoint(int mode) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetStartPoint(const CDPoint& point) override;
    // A kind the path has.
    bool ReadsBack() const override;
    BOOL IsClipPath() const override { return m_kind == kPathClip && !m_clipTarget; }
    BOOL IsEmpty() const override { return !m_segments.HasShapes(); }
    BOOL IsNotDegenerate() const override { return m_segments.IsNotDegenerate(); }
    int CountMembers() const override { return m_segments.CountShapes(); }
    int GetMemberCount() const override { return m_segments.CountShapes(); }
    BOOL CanJoinNodes(CControlsParams* request) override;
    BOOL CanMakePath() const override { return TRUE; }
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToPad() const override { return m_kind == kPathTrack; }
    BOOL CanConvertFromBoard() const override { return m_kind == kPathTrackArea; }
    BOOL CanConvertToDoubleLine() const override;
    void SetPen(const CShapePen& pen) override;
    void ApplyPenRebuild(const CShapePen& pen) override;
    void UpdateImage(COSBitmap* oldSource, COSBitmap* newSource) override;
    void ReverseDirection(int reversal) override;
    void RemovePointMembers() override;
    BOOL RemoveLastSegment();
    BOOL LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer) override;
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL IsAxisAlignedRectangle() const;
    // Open contours run out and back along themselves; TRUE when any copy was added.
    BOOL CloseByRetracing(CIntersectParams* filter);
    // Rebuilds the path from the segments another shape gives; FALSE when an abort was pending.
    BOOL SetFromShape(CShape* shape, CIntersectParams* ctx, int filterType, int abortMode, int* abortFlag);

    // ---- forwarding overrides (path.cpp) ---------------------------------------------------------
    BOOL AttachNearest(CAttach* attach) override;
    BOOL AttachCentre(CAttach* attach) override;
    BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachToShape(CAttach* attach, CIntersectParams* ctx) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    BOOL NormaliseSegments() override;
    double GetEndAngleBack() const override;
    double GetEndAngleBackAt(CIntersectParams* ctx) const override;
    double GetEndAngle() const override;
    double GetEndAngleAt(CIntersectParams* ctx) const override;
    double GetStartAngle() const override;
    double GetStartAngleAt(CIntersectParams* ctx) const override;
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    int GetFillPatternInfo() const override;
    BOOL IsFilled() const override;
    BOOL IsTrackPath() const override { return m_kind == kPathTrack; }
    BOOL IsAreaPath() const override { return m_kind == kPathTrackArea; }
    BOOL IsDrawingObject() const override { return m_kind == kPathDrawing; }
    BOOL Contains(CShape* shape) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;
    CShape* MakeClipGroupOrCopy(int groupOptions) override;
    // A clip path with a clip target as a masked group (path_clipgroup.cpp): the path is the
    // mask, a copy of the target the member; null for any other path. *failed is set when the
    // group lost its mask.
    CShape* MakeClipGroup(int groupOptions, int* failed) override;

    // ---- extents, hit tests and layers (path_hittest.cpp) ----------------------------------------
    BOOL GetExtent(CDRect* extent) const override;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    BOOL GetExtentWithPen(CDRect* extent) const override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateInsideFill(CLocate* locate, int* inside) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    COSBitmap* GetBitmapShape(int* found) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    BOOL MoveOffCopperLayers() override;
    BOOL GetAttributes(CAttributeRequest* request) const override;

    // ---- intersections and end trimming (path_intersect.cpp, path_trim.cpp) ---------------------
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag) override;
    // The crossings with another shape as records: the path's side (first, or second with
    // side 2) carries the path, the 1-based segment index, the segment and the parameter on it.
    int IntersectRecords(CShape* other, CIntersectListD* records, CShapeList* owned, CIntersectParams* params,
                         int side);
    // Crossings of segments of this path with other segments of it; the joins are not crossings.
    int IntersectSelfRecords(CIntersectListD* records, CShapeList* owned, CIntersectParams* params);
    int IntersectOpenEnds(CIntersectListD* list, int unusedPieces, CIntersectParams* params) override;
    // How many boundary hits lie at the path's start and at its end.
    void CountBoundaryContacts(CShapeList* boundary, CIntersectParams* params, int* atStart, int* atEnd);
    // Cut the path back from its start (or end) to the first segment that meets the boundary.
    void DeleteStartToBoundary(CShapeList* boundary, CIntersectParams* params, BOOL curvesOnly);
    void DeleteEndToBoundary(CShapeList* boundary, CIntersectParams* params, BOOL curvesOnly);

    // ---- segment editing for the path drawing commands (path_edit.cpp) --------------------------
    // On the working path: the candidate segment after the first one becomes one of the type (0-1
    // line, 4-5 arc, 6 point) to the point; 1 when the working path changed.
    int PrepareSmoothJoinTo(const CDPoint& point, int type);
    int SetEndTangentFrom(CShape* neighbour, CControlsParams* request, int segmentKind) override;
    int SetStartTangentFrom(CShape* neighbour, CControlsParams* request) override;
    // With the working path: its committed segment moves into this path (AppendShape, when it
    // holds two), or a copy of it is added (DuplicateMember, EditMember).
    void AppendShape(CShape* shape) override;
    void DuplicateMember(CShape* member) override;
    void EditMember(CShape* member) override;
    // Splices another path in (and deletes it); 0 for a shape that is not a path.
    int Absorb(CShape* other) override;
    // The polyline step: a single point (mode 0) or a line from the end (mode 1) to the point.
    int InsertNodes(const CDPoint& point, int nodeType) override;
    // Closes every open run with a line back to its start; 0 when a line could not be made.
    int CloseOpenRuns();
    // As CloseOpenRuns, but the gap between a and b (a dragged track area's opening) is bridged.
    int CloseRunsAcrossGap(const CDPoint* a, const CDPoint* b);

    // ---- pen stroke outlines (path_stroke.cpp) ----------------------------------------------------
    // The path becomes the outline of the area a pen of half width w sweeps along the shape; 1,
    // or 0 with the path unchanged when a segment could not be made.
    int SetToLineStroke(const CLine& line, double w);
    int SetToArcStroke(const CArc& arc, double w);
    int SetToCircleStroke(const CCircle& circle, double w);
    int SetToPointStroke(const CSinglePoint& point, double w);

    // ---- fill outline extraction (path_outline.cpp) ----------------------------------------------
    // A filled closed path made of adjoining pieces: its fill without the shared inner edges (no
    // pen), grouped with an unfilled copy of the whole path when it has a pen; null when there is
    // no inner edge to remove.
    CShape* ExtractOutline(int solidOnly, int abortMode, int* abortFlag) override;
    // One path appended to out holding the outline of what the path covers as drawn: the band a
    // wide pen sweeps; for a hairline its closed loops, each the side's way round (sideFlag 1
    // clockwise) and those inside another the other way, then its open chains closed by running
    // back along them; without a pen its segments. 1, or 0 when nothing was appended.
    int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                              int* abortFlag) override;
    // A track area read from another program that is drawn with a pen becomes the filled outline
    // of its stroke (a pen without width counts as 0.3 wide); the pen then has no width.
    void OutlineTrackArea();

    // ---- traced outlines (path_trace.cpp) -------------------------------------------------------
    // The centre line of a thin closed outline, scanned in unit steps; null when none was found.
    // *error is 20131 when the poly-curve could not be made; nothing is done while it is set.
    CPolyCurve* ExtractCentreLine(const CTraceCurveSettings& settings, int* error, int abortMode, int* abortFlag);
    // A traced polyline as a poly-curve (straight or with curves, smoothed, reduced); an abort
    // answers what was built so far.
    CShape* ConvertToTracedCurve(const CTraceCurveSettings& settings, int* error, int abortMode, int* abortFlag);

    // ---- node editing (path_nodeedit.cpp) ----------------------------------------------------------
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    // The edited copy before it is offered its simpler replacement; null when nothing is left.
    CPath* CopyForNodeEditPath(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                               CShapeList* editList, ShapeResult* code);
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL EditNodes(CControlsParams* request) override;
    int JoinNodes(CControlsParams* request, int addAtTail) override;
    BOOL IsNodeInList(CDPointList* points, CIntersectParams* ctx) override;
    BOOL IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx) override;
    // The runs the node walks see: stretches that follow on end to start, a segment closed by
    // itself on its own.
    static std::vector<SegmentRun> NodeRuns(const std::vector<CShape*>& segments);
    static std::vector<SegmentEnds> SegmentEndsOf(const std::vector<CShape*>& segments);
    // Delete Node's clean-up of the selected runs (see SegmentsAfterNodeDeletion): the
    // rearranged copy is appended to out; the answer is the code, 1 rearranged, 2 unchanged, 3
    // nothing left.
    int SplitAtNodes(CDPointList* nodes, CShapeList* out, int* failed) override;
    std::vector<CShape*> SegmentPointers() const;

    // ---- cutting, trimming and extending (path_cut.cpp) ------------------------------------------
    // Each answers a new path (or paths) in the result list and leaves this one alone.
    int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                BOOL addCorner, int* error, int* absorbed) override;
    int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
               BOOL addCorner, int* error, int* absorbed) override;
    // The segment nearest the pick is cut between the crossings either side of it; its run goes
    // with it as far as the next crossings, the rest of the path is kept.
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // A copy cut back from its start (ExtendToShape) or its end to the boundary; the hits on
    // this path's own ends are counted.
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                       int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;
    CShape* SplitFirst(int* stop, int* failed) override;
    CShape* SplitLast(int* stop, int* failed) override;
    // With stopFlag, the picked segment with the run of smooth pieces around it, up to the
    // pieces that stop a run (a line or an arc); without it, the whole path.
    CShape* DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth, int unusedFifth,
                               int* stopBefore, int* stopAfter, int* failed) override;

    // ---- runs, conversions and explode (path_convert.cpp) ----------------------------------------
    // Copies of the runs (stretches that follow on end to start; a closed segment is a run of its
    // own) appended to out; 0 and nothing appended when the path is one run. explode first takes
    // segments made of pieces apart; replace offers each run its simpler replacement.
    int SplitIntoRuns(CShapeList* out, BOOL explode, BOOL replace, CIntersectParams* params);
    // The segments the runs hold together: fewer than the path's own means a run's copy came out
    // short.
    static int SegmentsInRuns(const CShapeList& runs);
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers) override;
    int ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId) override;
    int ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId) override;
    int MakeBoardCopy(CShapeList* out, CLayerRules* layers, int layerId) override;
    BOOL ApplyLayerStyle(CLayerRules* layers) override;
    CShape* MakeReplacement(int layerId, CTransformParams* params) override;
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;

    // ---- transforms (path_transform.cpp) ---------------------------------------------------------
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                           CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (path_extrude.cpp)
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

    // ---- construction, merging, clean-up (path_merge.cpp, path_roundrect.cpp) --------------------
    // Appends the anticlockwise outline of the rectangle with corners rounded by the radii (y
    // upwards); 0, or 20131 when a segment could not be made (the path is then emptied).
    int SetRoundedRect(const CDRect& rect, double rx, double ry);
    // On a path of axis-parallel lines (a traced outline), steps no longer than the settings'
    // step length become diagonals; TRUE when anything changed.
    BOOL CutStaircaseSteps(const CStaircaseSettings& settings, BOOL skip, int abortMode, int* abortFlag);
    // One segment from two points by type: 0-1 line, 2-3 straight cubic, 4-5 arc, 6 point.
    int FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value,
                           CIntersectParams* params) override;
    int FromPointsValueAndType(const CDPoint& first, const CDPoint& second, double value, int type);
    // Where the last segment ends at the start of an earlier one (a contour closing), the
    // handles on either side of that point are set so the outline runs through it smoothly;
    // the path is recalculated.
    void SmoothClosingJoin();
    // Merges runs of segments that can be one (the segments' MakeJoinCurve decides); TRUE when
    // any merged. A failed allocation, here or in a nested path's merge, or an abort leaves the
    // segments as they were; the allocation also sets *failed when given.
    BOOL MergeSegments(int mergeMode, BOOL recurse, CIntersectParams* params, int abortMode, int* abortFlag,
                       BOOL* failed = nullptr);
    BOOL DeleteFirstSegment();
    BOOL DeleteLastSegment();
    void RemoveMarkedLines();
    void RemoveDegenerateSegments();
    BOOL RemoveRepeatedSegments(int abortMode, int* abortFlag);
    BOOL RemoveDuplicateSegments(int abortMode, int* abortFlag);
    BOOL RemoveCoincidentSegments(int abortMode, int* abortFlag);

    // ---- contours and offsets (contour*.cpp, path_contour*.cpp) ----------------------------------
    // Every operation here leaves the source path unchanged and answers a new path owned by the
    // caller (or fills this path, for the builders), or null / nothing when no contour was made.
    // Abort mode and flag as PollAbort: a flag already set with a nonzero mode returns at once,
    // otherwise the flag is cleared and polled after every segment, loop or run.
    //
    // The contour of one run at the distance: side 1 outside, 0 inside, -1 the right-hand side of
    // the path as drawn, -2 the same but only for a path with a defined sense. Corner style 0
    // round, 1 square, anything else no corner piece. closed with removeLoops cleans the raw
    // offset of its crossings, pieces nearer the source than the distance and wrong-side loops.
    //
    // Running out of memory gives null and, with memoryFailed given, sets it; without one the
    // user is told.
    CPath* ContourShape(double distance, int cornerStyle, int side, int reserved, BOOL closed,
                        CIntersectParams* crossing, CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                        BOOL combine, BOOL removeLoops, BOOL addHalfPen, bool* memoryFailed = nullptr);
    // The Contour command's entry: several runs are contoured together (a run inside another is
    // contoured towards the other side), a single run through ContourShape.
    CPath* Contour(double distance, int cornerStyle, int side, int expectedSense, BOOL closed, BOOL explodeRuns,
                   CIntersectParams* crossing, CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                   BOOL combine, BOOL removeLoops, BOOL addHalfPen, bool* memoryFailed = nullptr);
    // As Contour for a path of several runs; *runsFound is 0 (and the answer null) for one run.
    CPath* ContourRuns(double distance, int cornerStyle, int side, int expectedSense, BOOL closed, BOOL explodeRuns,
                       CIntersectParams* crossing, CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                       int* runsFound, BOOL combine, BOOL removeLoops, BOOL addHalfPen,
                       bool* memoryFailed = nullptr);
    // Make PCB's isolation: every run on its right-hand side with round corners; the closed runs
    // are contoured together so that no path comes nearer than the distance to any run. Sets
    // *openFound when a run is open.
    CPath* ContourForBoard(double distance, CIntersectParams* crossing, CIntersectParams* sense, int layer,
                           int abortMode, int* abortFlag, int* openFound, BOOL removeLoops);
    // Cuts the path at its own crossings, regroups it into loops and closes open runs: 0 nothing
    // to mend (a closed path without retracing pairs), 1 rebuilt, 2 unchanged or empty.
    using CShape::SplitAtIntersections;
    int SplitAtIntersections(int abortMode, int* abortFlag);
    int SplitAtOwnCrossings(int abortMode, int* abortFlag) override { return SplitAtIntersections(abortMode, abortFlag); }
    // SplitAtIntersections done in place on a working copy: -1 when memory ran out or the work
    // was aborted part way, which leaves the copy to be thrown away.
    int RebuildAtIntersections(int abortMode, int* abortFlag);
    // Cuts every segment where another segment (or itself) crosses it; TRUE when anything was cut.
    BOOL SplitAtSelfCrossings(CIntersectParams* crossing, int abortMode, int* abortFlag);
    // The same, telling nothing to cut from a cut that failed (memory, or an abort), which leaves
    // the path as it was: kCutNothing, kCutDone or kCutFailed.
    int CutAtSelfCrossings(CIntersectParams* crossing, int abortMode, int* abortFlag);
    // Moves the segments into closed loops and open runs (new paths appended to the lists); the
    // path is left empty. allowReversing lets a segment be turned round to continue a chain.
    void SplitIntoLoops(CShapeList* loops, CShapeList* open, int* loopCount, int* openCount, int abortMode,
                        int* abortFlag, BOOL allowReversing);
    // Fills the path with the outline pieces of the shapes (the Contour command's source); open
    // stretches are closed by running back along them.
    void BuildFromShapes(CShapeList* shapes, BOOL formLoops, CIntersectParams* crossing, int abortMode,
                         int* abortFlag);
    // Fills the path with the outer boundary of the shapes' outlines taken together: loops
    // counter-clockwise around copper, clockwise around holes.
    void BuildOutlineUnion(CShapeList* shapes, CIntersectParams* crossing, CIntersectParams* sense, int abortMode,
                           int* abortFlag);
    // The clean-up steps, for the double line's sides as well as the contour. Removing the
    // wrong-side loops throws std::bad_alloc when memory runs out part way.
    void RemoveDanglingSegments(int abortMode, int* abortFlag);
    // TRUE when a segment of this path and one of the other start at the same point, given back.
    BOOL FindCommonStartPoint(const CPath& other, CDPoint* point) const;
    void RemoveWrongSideLoops(CPath* source, int sourceSense, CIntersectParams* crossing, CIntersectParams* sense,
                              int abortMode, int* abortFlag);
    BOOL IsFreeEnd(const CDPoint& point) const;
    BOOL IsJoint(const CDPoint& point) const;

private:
    void InitPath(int layerId, int kind);
    // A copy with the corner step run on its segments, re-chained, into out.
    template <typename Corner>
    int CornerWith(CShapeList* out, int* error, Corner corner);
    // Draw, the extent already found in view by the walk or not.
    int DrawCulled(CDrawParams* ctx, bool extentInView);
    template <typename Ask>
    BOOL AttachThroughSegments(CAttach* attach, Ask ask);
    // The last (or first) segment that is not degenerate; null when none.
    CShape* LastNonDegenerate() const;
    CShape* FirstNonDegenerate() const;
    // The level-0 store of a path whose layer uses its own colour: a recoloured copy in its place.
    BOOL StoreRecoloured(CArchive& ar, int abortMode, int* abortFlag);
    void StoreRecord(CArchive& ar, int abortMode, int* abortFlag, WORD schema);
    void LoadRecord(CArchive& ar, int abortMode, int* abortFlag);
    // Appends an end record of kind 6 at a segment's start or end.
    BOOL AddEndRecord(CIntersectListD* list, CShapeList* owned, const CDPoint& point, int index, CShape* segment,
                      BOOL atEnd);
    CShape* MappedClipTarget(CTransformParams* params) const;
    CPath* SplitRunsAtSelectedNodes(const CDPointList* nodes, int* code) const;
    CPath* FinishNodeEditCopy(std::unique_ptr<CPath> result, int layerId) const;
    // The common end of the transform family.
    template <typename ListForm, typename Finish>
    CShape* TransformWith(int layerId, ShapeResult* code, CTransformParams* params, BOOL setLayerFirst,
                          BOOL keepEmpty, ListForm listForm, Finish finish);
    BOOL MergePass(int mergeMode, BOOL recurse, CIntersectParams* params, int abortMode, int* abortFlag,
                   BOOL* failed);
    // Removes later copies of segments; mode 0 repeated (all copies and the original), 1 duplicate
    // (later copies), 2 coincident.
    BOOL RemoveCopies(int mode, int abortMode, int* abortFlag);

    CShapeListD m_segments{kPathSegmentBlock};
};

// The path a shape is, or null.
inline CPath* AsPath(CShape* shape) { return dynamic_cast<CPath*>(shape); }
