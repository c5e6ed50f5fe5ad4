#pragma once
// The circular arc: open, closed by its chord, or closed by two radii into a pie. The arc keeps
// a whole circle inside it (centre, start point as the circle's radius point, direction), so
// that what the circle knows is asked of it and then cut down to the arc's span. A chord or pie
// carries its fill through a closing path rebuilt from the arc at every rebuild.
//
// Every operation that cuts, converts, constructs or transforms leaves the arc unchanged and
// returns new shapes that the caller owns.
#include <functional>

#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shape.h"

class CDC;
class CDPointTypeListD;
class CFreeLine;
class CLine;
class CLineTypeList;
class CSinglePoint;

class CArc : public CExtentShape {
    DECLARE_SERIAL(CArc)
public:
    CArc();
    explicit CArc(int layer);
    CArc(const CDPoint& centre, const CDPoint& start, const CDPoint& end, int direction, const CShapePen* pen,
         const CShapeBrush* brush, int kind, int layer);
    // The end lies the sweep (degrees) on from the start in the arc's direction.
    CArc(const CDPoint& centre, const CDPoint& start, double sweepDegrees, int direction, const CShapePen* pen,
         const CShapeBrush* brush, int kind, int layer);
    // The point is the centre when pointIsCentre is set, else the start point; angles in degrees.
    CArc(const CDPoint& point, BOOL pointIsCentre, double radius, double startDegrees, double sweepDegrees,
         int direction, const CShapePen* pen, const CShapeBrush* brush, int kind, int layer);
    // Attributes only; the caller sets the points and rebuilds.
    CArc(int direction, const CShapePen* pen, const CShapeBrush* brush, int kind, int layer);
    CArc(const CArc& other);
    CArc& operator=(const CArc&) = delete;
    ~CArc() override;

    // ---- fields --------------------------------------------------------------------------------
    const CDPoint& Centre() const { return m_circle.Centre(); }
    // The start point is the embedded circle's radius point.
    const CDPoint& Start() const { return m_circle.RadiusPoint(); }
    const CDPoint& End() const { return m_end; }
    int Direction() const { return m_circle.Direction(); }
    int Kind() const { return m_kind; }
    // Valid after a rebuild: radians travelled from start to end in the arc's direction.
    double Sweep() const { return m_sweep; }
    double Radius() const { return m_radius; }
    double StartAngle() const { return m_startAngle; }
    // The end angle a0 + sign * sweep, not brought into [0, 2pi).
    double EndAngleRaw() const;
    CShape* ClosingShape() const { return m_closing; }
    const CCircle& Circle() const { return m_circle; }
    int ClosingShapeFlag() const { return m_closingFlag; }
    // Raw setters: the caller rebuilds.
    void SetDirection(int direction) { m_circle.SetDirection(direction); }
    void SetKind(int kind) { m_kind = kind; }

    // ---- storage, copies, rebuild (arc.cpp) --------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CKVObject* Duplicate() const override;
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // A direction and kind the arc has.
    bool ReadsBack() const override;
    CShape* StorableStandIn(const CKVXForm& place) const override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;
    // The direction is chosen so that the same three points give the arc under a half turn
    // (minor set) or at least a half turn (minor clear).
    void SelectMinorArc(BOOL minor);
    // Moves the centre so that both ends lie on one circle, keeping the radius when it can.
    void Normalise(BOOL recalc, CShape* partner) override;
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;
    BOOL AttachCentre(CAttach* attach) override;
    BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachEndPoints(CAttach* attach, CIntersectParams* ctx) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    double GetStartAngle() const override;
    double GetStartAngleBack() const override;
    double GetEndAngle() const override;
    double GetEndAngleBack() const override;
    BOOL IsFilled() const override;

    // ---- geometry queries (arc_query.cpp) ------------------------------------------------------
    // The point at arc parameter g (0 at the start, the sweep at the end).
    CDPoint PointAt(double g) const;
    BOOL SpansAngle(double angle) const;
    // The direction of the point from the centre lies in the span; the distance is not tested.
    BOOL IsOnCircle(const CDPoint& point) const;
    BOOL IsInSweepXY(double x, double y) const;
    // A quarter or half circle whose ends lie exactly on the axes through the centre.
    BOOL IsAxisQuarterOrHalf() const;
    void PointAtHalfSweep(CDPoint* point) const;
    void MidPointBetween(const CDPoint& a, const CDPoint& b, CDPoint* point) const;
    BOOL PointAtFraction(double radius, unsigned index, unsigned count, CDPoint* point) const;
    BOOL GetQuadrantBoxes(CDRect* boxes) const;
    // The travelled angle of a direction from the start angle, turning the arc's way.
    double TravelledAngle(double angle) const;

    BOOL GetSignedSweep(double* sweep) const override;
    BOOL GetSweepDegrees(double* sweep) const override;
    BOOL GetRadius(double* radius) const override;
    BOOL GetCentre(CDPoint* centre) const override;
    CShape* GetCircle(CShape* circle) override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    void GetEndPoints(CDPoint* points, int* count) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    BOOL GetMidPoint(CDPoint* point) const override;
    double GetLength() const override;
    BOOL GetSignedCurvature(double* curvature) const override;
    BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                     double* curvature, BOOL checkEnds) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL IsWithinDiameter(const CDPoint& point) const override;
    double ProjectPoint(const CDPoint& point) const override;
    void GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams* ctx) override;
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override;
    BOOL IsClosed() const override;
    BOOL IsOpenArcOrCircle() const override;
    BOOL CanConvertToPath() const override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL TestPointOnOutline(const CDPoint& point, int mode) override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL CanMakePath() const override { return TRUE; }
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToDoubleLine() const override;
    BOOL IsNotDegenerate() const override { return !m_degenerate; }

    // ---- hit tests and intersections (arc_hittest.cpp) --------------------------------------------
    // Each adds its points to the list and answers how many it added.
    int IntersectPoint(CSinglePoint* point, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectFreeLine(CFreeLine* line, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectLine(CLine* line, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectCircle(CCircle* circle, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectArc(CArc* other, CDPointTypeListD* out, CIntersectParams* params);
    // The intersection table's entries: the arc first, the partner's class as registered.
    static int WithPoint(CShape& arc, CShape& point, CDPointTypeListD* out, CIntersectParams* params);
    static int WithLine(CShape& arc, CShape& line, CDPointTypeListD* out, CIntersectParams* params);
    static int WithFreeLine(CShape& arc, CShape& line, CDPointTypeListD* out, CIntersectParams* params);
    static int WithCircle(CShape& arc, CShape& circle, CDPointTypeListD* out, CIntersectParams* params);
    static int WithArc(CShape& arc, CShape& other, CDPointTypeListD* out, CIntersectParams* params);
    // ---- the thick pen's area (round_stroke.cpp) -------------------------------------------------
    // The band the pen covers: outer and inner arcs joined by half-circle caps at the ends, solid
    // in the pen's colour; FALSE without a pen of some width or when the shape is no path.
    BOOL CopyGeometryFrom(CShape* path) override;

    // ---- locating (arc_locate.cpp) -------------------------------------------------------------
    // A chord or pie answers through its closing shape and is then recorded as the located shape.
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL LocateAndSnap(CLocate* locate, CIntersectParams* params) override;
    BOOL LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params) override;

    // ---- records and closest contacts (arc_intersect.cpp) -----------------------------------------
    // The meetings as records naming both shapes and the parameter along each; swap nonzero puts
    // the arc on the second side. A chord or pie meets along its closing shape, which the records
    // name as the arc's piece; a filled circle partner answers with its lasting outline.
    int IntersectRecords(CShape* other, CIntersectListD* out, CShapeList* temporaries, CIntersectParams* params,
                         int swap);
    // The meetings on the span, or failing those the ends' closest approach within the tolerance.
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                          CIntersectParams* params) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    // Distance from the centre less the radius: negative inside the circle.
    double SideOfPoint(double x, double y, int unusedOption) const override;
    double SideOfCDPoint(const CDPoint& point, int unusedOption) const override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    // 10 with the start, end or centre within half a handle of the point (the nearest wins).
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL ContainsAngle(const CDPoint& point, int atStart) override;

    // ---- drawing (arc_draw.cpp) -------------------------------------------------------------------
    int DrawInView(CDrawParams* ctx) override { return DrawShownInView(ctx); }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    // Lines from the centre to the points that divide the sweep into count equal parts, at the
    // radius: an arc divided into equal angular parts.
    virtual void DrawSpokes(double radius, int count, CDrawParams* ctx);

    // ---- cutting and trimming (arc_edit.cpp) ------------------------------------------------------
    // The parameter of a point: the angle travelled from the start to its direction.
    double ParameterOf(const CDPoint& point) const;
    // Removes the stretch between the crossings either side of the pick; TRUE when a piece is left.
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // Construction points round the arc's full circle at the request's angle steps, anticlockwise
    // from the end nearer the pick (round_points.cpp); layer -1 keeps the arc's.
    int MarkAnglesAround(CToolRequest* request, CShapeList* out, CIntersectParams* ctx, int* status,
                         int layerId) override;
    // The boundary fill's step along the round shape: the first crossing ahead where the
    // boundary turns off most sharply to the right.
    BOOL TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                            CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                            CIntersectParams* params, BOOL fromEnd, __POSITION** position) override;
    // The piece after the first crossing (or, TrimEnd, before the last); crossings at the ends
    // are only counted.
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                             int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;
    // The merge with the next segment across the deleted node where they meet: one arc through
    // this start, the node and the next end (a line when those are collinear).
    int ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged) override;
    CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to, int toPiece,
                             double toParam) override;
    // A dashed arc's dashes as plain open arcs; -1 when it has no walkable pattern.
    int ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes);
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;

    // ---- node editing (arc_nodeedit.cpp) ----------------------------------------------------------
    // The arc after a drag of its nodes (a circle when its ends met); the record is not changed.
    CShape* MoveHandle(CControlsParams* rec, int layerId, ShapeResult* code);
    CShape* DragHandle(CControlsParams* rec, int layerId, ShapeResult* code) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    BOOL IsNodeInList(CDPointList* nodes, CIntersectParams* ctx) override;
    // Prepares a node drag at the node: a ghost, the node and the arc's other moving points.
    int AddNodeToJoin(const CDPoint& point, CControlsParams* rec, int addAtTail) override;
    // The centre slides along the chord's bisector; with keep-on-circle an end along the circle.
    int TestEndsAgainst(CControlsParams* rec) override;
    // FALSE when the pending move leaves no arc (the moved end, the middle and the other end on
    // one line).
    BOOL CanJoinNodes(CControlsParams* rec) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles) override;
    void DrawNodes(CControlsParams* rec) override;
    BOOL TestNodeSelection(int code, CControlsParams* rec) override;
    BOOL AttachNearest(CAttach* attach) override;

    // ---- conversions (arc_convert.cpp) --------------------------------------------------------------
    // The poly-curve nodes of the arc in cubic Bezier pieces of at most a quarter turn, closed
    // for a chord or pie; FALSE when no piece can be bent (its end vectors are parallel).
    BOOL BezierNodes(CDPointTypeListD* nodes) const;
    // The poly-curve of those nodes; null when it cannot be made.
    CShape* ToPolyCurve(CTransformParams* params) const;
    // A path of short chords within the working tolerance, closed for a chord or pie.
    CShape* ConvertToPolyCurve(CTransformParams* params) override;
    // The arc itself under a half turn, else an open half-turn piece around the point.
    CArc* HalfTurnAround(const CDPoint& point) const;
    CShape* DuplicateAsSimplePieces() override;

    // ---- constructions (arc_construct.cpp) --------------------------------------------------------
    // The arc from p1 to p2 whose sweep is nearest the included angle (radians); TRUE when it
    // comes within pi/6 of it. The ends and direction are set even when it answers FALSE.
    BOOL SetFromTwoPointsAndAngle(const CDPoint& p1, const CDPoint& p2, double angle, int direction);
    // The arc from p1 to p2 leaving p1 along the tangent direction (-1.0: the half circle), for
    // a path's arc segments (types 4 and 5).
    BOOL FromPointsAndTangent(const CDPoint& p1, const CDPoint& p2, double tangent, int segmentType);
    int FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value,
                           CIntersectParams* params) override;
    // The arc from p1 through p2 to p3; FALSE (unchanged) when no circle passes through them.
    BOOL FromTwoPoints(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3) override;
    // The embedded circle's construction, then the sweep (degrees) from the start.
    BOOL FitThroughPoints(const CDPoint& point, CShape* other, double radius, double sweep) override;
    BOOL ConstructFromPoints(const CDPoint& centre, CShape* other, double sweep) override;
    // The embedded circle's three-object circle; the arc runs from the first touch point
    // through the second to the third.
    BOOL FromThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message) override;
    // The arc at the distance on a side (the side equal to the direction flag goes towards the
    // centre); a single point when it shrinks to the centre, null beyond.
    CShape* MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId);
    CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code) override;
    // The radial line at the angle (degrees), or opposite when only that lies on the arc.
    BOOL MakeLineAtAngle(double degrees, CFreeLine* line) override;
    // The tangent of a direction (degrees) at the touching point on the arc nearest the hint;
    // *touching brings the hint in and takes the touch point out.
    BOOL MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching, CIntersectParams* ctx) override;
    // The circle's tangent points from the point that lie on the arc (at most two).
    void GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const override;
    BOOL GetTangentPointFrom(const CDPoint& point, const CDPoint& second, CDPoint* tangentPoint,
                             CIntersectParams* ctx) override;
    // Angle Around Arc: marked points at each step (degrees) from the end nearer the pick.
    int MarkAngles(double stepDegrees, int count, const CDPoint& pick, CShapeList* out, int layerId,
                   int* failed) const;

    // ---- normals and tangents (arc_lines.cpp) ----------------------------------------------------
    // Built on the embedded circle (against another arc, on its circle too); only the results
    // that meet the arc (and the other arc) are kept, 18003 when none is left.
    void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                       int* message) override;
    void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                        int* message) override;
    void TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                           int* count, int* message) override;
    void MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                               const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                           const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // The embedded circle's lines that meet the arc; nothing for a degenerate arc.
    void NormalFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                         int* count, int* message) override;
    void NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void TangentFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                          int* count, int* message) override;
    void TangentThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                             const CShapeBrush& brush, CLine** lines, int* count, int* message) override;

    // ---- transforms (arc_transform.cpp) ----------------------------------------------------------
    // Distort, mould, shear and stretch go through the Bezier form: a poly-curve of quarters.
    bool MakeBezierForm(CTransformParams* params, std::unique_ptr<CShape>* form) const override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (arc_extrude.cpp)
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // Unequal factors make a poly-curve (or, without the reshape option, only move the arc);
    // both factors zero cannot be answered (code 2).
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;

    // ---- setters and direction (arc_set.cpp) ---------------------------------------------------
    BOOL SetCentre(const CDPoint& point) override;
    BOOL SetStartPoint(const CDPoint& point) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetEndAtDistance(const CDPoint& point, double distance) override;
    // The centre moves and the arc keeps under a half turn.
    int MoveCentre(const CDPoint& point) override;
    // The centre moves; the end follows the start by the sweep (degrees).
    int SetFromCentreAndAngle(const CDPoint& point, double degrees) override;
    int SetStartAndSweep(const CDPoint& point, double degrees) override;
    int SetStartPointAndSweep(const CDPoint& point, double distance, double sweepDegrees) override;
    // The half circle of diameter 2 * distance from the start towards the point.
    int ScaleAlong(const CDPoint& point, double distance) override;
    // The half circle from the start to the point; FALSE when the point is the start.
    BOOL IsNotAtStart(const CDPoint& point) override;
    void RepositionTo(const CDPoint& point) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    void SetPen(const CShapePen& pen) override;
    void SetPenFlag(BYTE phase) override;
    void SetBrushRecalc(const CShapeBrush& brush) override;
    // Off (flag 0) drops the closing shape's fill geometry; on (flag 1) rebuilds.
    void ReleaseAttachedTo(int flag);
    // The shape table's release: the closing shape's fill geometry goes.
    void ReleaseAttached() override;
    void ReverseDirection(int reversal) override;
    BOOL SetFromCentreRadiusAngles(const CDPoint& centre, double radius, double a1, double a2);
    // The complementary arc replaces this one unless the point's direction is already inside.
    void FlipToContain(const CDPoint& point);
    void CopyFrom(const CArc& other);
    // The circle that the three shapes give (centre on a, radius out to b, end from c).
    BOOL TransformViaCircle(CShape* a, CShape* b, CShape* c, const CDPoint& point) override;

private:
    void InitDefaults(int layer);
    void SetGeometry(const CDPoint& centre, const CDPoint& start, const CDPoint& end);
    // Builds the closing path of a chord or pie; FALSE when it could not be made.
    BOOL BuildClosingShape(CTransformParams* params);
    void DeleteClosingShape();
    void WidenExtentForAxes();
    // A raw copy with the three points mapped and finished by the transform's own routine.
    template <typename Map, typename Finish>
    CShape* MappedCopy(Map map, BOOL flipDirection, ShapeResult* code, Finish finish);
    // The shape the circle builds against: another arc's circle, else the shape itself.
    static CShape* ConstructionPartner(CShape* other, CArc** otherArc);
    template <typename Line, typename Build>
    void BuildOnCircle(CShape* other, Line** lines, int* count, int* message, Build&& build);
    BOOL IsInEdit(const CControlsParams* rec);
    BOOL IsEditCopy(const CControlsParams* rec) const;
    // Moves one end of the copy, keeping the arc through its middle; TRUE when the three-point
    // setting rebuilt it.
    BOOL MoveEnd(CArc* copy, BOOL startSide, const CDPoint& moved, const CDPoint& middle) const;
    // The record's drag applied to the copy; TRUE when the copy was rebuilt already.
    BOOL ApplyDrag(CControlsParams* rec, CArc* copy, BOOL* nodeMoved);
    template <typename Visit>
    void ForEachCrossing(CShapeList* shapes, CIntersectParams* params, Visit&& visit);
    // A new piece of this arc, with the dash phase at its start when it starts inside.
    CArc* NewPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart) const;
    struct DeviceFigure;
    // The device rectangle of the circle, the device points and the GDI+ angles; FALSE when a
    // coordinate had to be clamped.
    BOOL MakeDeviceFigure(CDrawParams* ctx, DeviceFigure* figure) const;
    BOOL DeviceArcsAllowed(CDrawParams* ctx) const;
    BOOL PassesSizeTest(CDrawParams* ctx, DeviceFigure* figure) const;
    void FillThroughClosingShape(CDrawParams* ctx, CLineType* lineType);
    void DrawTinyArc(CDrawParams* ctx, const DeviceFigure& figure);
    void DrawExactArc(CDrawParams* ctx, const DeviceFigure& figure);
    // Polyline within the chord tolerance, or (asSegments) short lines for a tiny device arc.
    void DrawByPoints(CDrawParams* ctx, BOOL asSegments);
    // The short lines of a tiny hairline arc as one device polyline from the start.
    void DrawStepsAsOneRun(CDrawParams* ctx, double step);
    void OutputToTarget(CDrawParams* ctx, CLineType* lineType);
    // The straight sides of a chord or pie, after its arc's points, to a file type's target.
    void OutputClosingLines(CDrawParams* ctx);
    BOOL MachineWideOutline(CDrawParams* ctx, double toolWidth);
    // Where the circle about the centre with the radius crosses this half-circle cap.
    BOOL CapCrossing(const CDPoint& centre, double radius, CDPoint* point) const;
    // FALSE when the pattern cannot be walked: the caller draws the arc plain.
    BOOL DrawDashes(CDrawParams* ctx, const CLineType& lineType);
    // The outline pass's dash walker (DrawDashes of the shape handed in).
    static BOOL WalkDashes(CShape& shape, CDrawParams* ctx, const CLineType& lineType);
    // Drops those of the last (at most two) of n points that lie outside the span's sweep;
    // answers how many are left.
    int RemoveOutsideSpan(CDPointTypeListD* out, int n, const CArc& span) const;
    // The record names this arc, not the closing shape's member that answered for it.
    void RecordAsLocated(CLocate* locate);
    // Asks the closing shape (lent the paths mode) or, without one, the plain shape's answer
    // (ask(nullptr)).
    template <typename Ask>
    BOOL LocateThroughClosing(CLocate* locate, Ask ask);

    CDPoint m_end;
    CCircle m_circle;
    CShape* m_closing = nullptr;
    int m_kind = kArcOpen;
    double m_sweep = 0.0;
    int m_closingFlag = 1;
    // What the embedded circle derives, read back at each rebuild.
    double m_radius = 0.0;
    double m_startAngle = 0.0;
};
