#pragma once
// The full circle: a centre, a point on the circle (its start, end, handle and node) and a
// direction of travel; radius and start angle are derived. Every circle the user draws is one,
// the arc embeds one to carry its centre, start point and direction, and constructions make
// temporary ones to compute with (SetCentreAndRadius: the radius point lies along +x).
//
// A circle closer to a point than 1e-6 is degenerate: the rebuild moves the centre onto the
// radius point and most operations answer through a temporary single point.
//
// Choice where callers disagree: the angle-form constructor takes (centre, radius, angle in
// degrees, direction, pen, brush, layer); callers that think of "two option flags" pass the
// direction there.
//
// Every operation that cuts, converts, constructs or transforms leaves the circle unchanged and
// returns new shapes that the caller owns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/gdidefs.h"
#include "shapes/arcs/circleconst.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shape.h"
#include "shapes/lines/dashwalk.h"

class CArc;
class CDC;
class CExplodeSettings;
class CFreeLine;
class CIntersectListD;
class CLine;
class CLineType;
class CShapeList;
class CSinglePoint;

// The GDI+ rectangle and angles of a full turn (degrees, as GDI+ takes them).
struct CircleGdipArc {
    int x = 0, y = 0, w = 0, h = 0;
    float start = 0.0f;
    float sweep = 0.0f;
};
// rect is the device rectangle of the circle's extent, theta the angle of the radius point in
// world degrees: a y-down device sweeps -360 for an anticlockwise circle and +360 for a
// clockwise one, a y-up device the other way round.
CircleGdipArc GdipArcOf(const RECT& rect, double thetaDegrees, int direction);
// The GDI arc direction that draws the circle's way round under the mapping.
int GdiArcDirectionOf(int direction, const CDeviceMapping& map);

// The XOR preview of a circle being dragged: the device rectangle (right and bottom one past)
// and the radius point.
struct CCircleFigure {
    RECT rect{};
    POINT point{};
    LOGPEN pen{};
    LOGBRUSH brush{};
};
inline constexpr int kCircleFigureKind = 4;

class CCircle : public CExtentShape {
    DECLARE_SERIAL(CCircle)
public:
    CCircle();
    explicit CCircle(int layer);
    // The angle form: the radius point at the angle (degrees) from the centre.
    CCircle(const CDPoint& centre, double radius, double angleDegrees, int direction, const CShapePen* pen,
            const CShapeBrush* brush, int layer);
    // The points form; here layer 0 (not -1) keeps the default layer.
    CCircle(const CDPoint& centre, const CDPoint& radiusPoint, int direction, const CShapePen* pen,
            const CShapeBrush* brush, int layer);
    // The attributes form: points at (0, 0), not rebuilt; the caller sets the points.
    CCircle(int direction, const CShapePen* pen, const CShapeBrush* brush, int layer);
    ~CCircle() override = default;

    // Not the deleted shape copy: centre, radius point, direction, pen, brush and layer, rebuilt.
    static CCircle* CopyOf(const CCircle& other);
    // Layer, fill-geometry flag, pen, brush and geometry; drops generated fill geometry; rebuilt.
    void CopyFrom(const CCircle& other);
    // A default circle with this one's layer, flags, pen and direction, and its brush unless
    // withoutFill; points at (0, 0). Null when it cannot be made.
    CCircle* CreateAttributeCopy(BOOL withoutFill) const;

    // ---- the circle's own data and setters -------------------------------------------------
    const CDPoint& Centre() const { return m_centre; }
    const CDPoint& RadiusPoint() const { return m_radiusPoint; }
    // One of the two directions.
    bool ReadsBack() const override;
    int Direction() const { return m_direction; }
    double Radius() const { return m_radius; }
    double StartAngle() const { return m_startAngle; }
    // +1 anticlockwise, -1 clockwise.
    int Sign() const;
    // The point of the circle at an angle (radians) from the centre.
    CDPoint PointAtAngle(double angle) const;

    // Centre, radius point and direction; rebuilt.
    void SetGeometry(const CDPoint& centre, const CDPoint& radiusPoint, int direction);
    // Radius point at (centre.x + radius, centre.y): the start angle is 0 afterwards.
    void SetCentreAndRadius(const CDPoint& centre, double radius);
    // Keeps the start angle (a degenerate circle puts the radius point along +x).
    void SetRadius(double radius);
    // Only stores the direction; the caller rebuilds.
    void SetDirection(int direction) { m_direction = direction; }
    // The direction in which, leaving p1, the circle reaches p2 before p3; rebuilt.
    void SetDirectionThrough(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3);
    // The four quadrant rectangles (first to fourth, y up); FALSE for a degenerate circle.
    BOOL GetQuadrantRects(CDRect* rects) const;
    // Three pairwise different points that are not collinear: a circle passes through them.
    static BOOL CanFitThreePoints(const CDPoint& a, const CDPoint& b, const CDPoint& c);
    // The circle through three points (direction so that it meets them in order); FALSE and
    // unchanged when no circle passes through them.
    BOOL FromTwoPoints(const CDPoint& first, const CDPoint& second, const CDPoint& third) override;

    // ---- storage, copies, rebuild ------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;

    // ---- small overrides ---------------------------------------------------------------------
    double GetEndAngleBack() const override;
    double GetStartAngleBack() const override;
    double GetEndAngle() const override;
    double GetStartAngle() const override;
    BOOL IsFilled() const override;
    BOOL GetCentre(CDPoint* centre) const override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    BOOL CanMakePath() const override { return TRUE; }
    BOOL IsClosed() const override { return TRUE; }
    BOOL IsOpenArcOrCircle() const override { return TRUE; }
    BOOL IsNotDegenerate() const override { return !m_degenerate; }
    void MoveTo(const CDPoint& point) override;
    BOOL SetCentre(const CDPoint& point) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetStartPoint(const CDPoint& point) override;

    // ---- geometric queries and setters ---------------------------------------------------------
    BOOL GetSignedSweep(double* sweep) const override;
    BOOL GetSignedCurvature(double* curvature) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetMidPoint(CDPoint* point) const override;
    BOOL GetRadius(double* radius) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    double GetLength() const override;

    // ---- queries, setters and fitted circles (circle_query.cpp) ---------------------------------
    // way 0 travels along the direction, 1 against it; the turn from the reference onto the
    // tangent, and the curvature (positive when the travel turns left).
    BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                     double* curvature, BOOL checkEnds) override;
    // The radial line at the angle (degrees).
    BOOL MakeLineAtAngle(double degrees, CFreeLine* line) override;
    // The line through the centre and the point; the foot is the circle's point towards it.
    BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override;
    // The tangent at a direction (degrees); *touching brings the chooser point in and takes
    // the touch point out.
    BOOL MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching, CIntersectParams* ctx) override;
    // The two touch points of the tangents from a point; none from a point inside.
    void GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const override;
    BOOL GetTangentPointFrom(const CDPoint& point, const CDPoint& second, CDPoint* tangentPoint,
                             CIntersectParams* ctx) override;
    // The circle's points towards and away from the point.
    void GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams* ctx) override;
    // Whole turns are taken off with fmod; exactly one turn is the end point again.
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    // 1 for the same circle (or this one), 2 for the same circle run the other way, else 0.
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToDoubleLine() const override;
    // Negative inside, positive outside.
    double SideOfPoint(double x, double y, int unusedOption) const override;
    double SideOfCDPoint(const CDPoint& point, int unusedOption) const override;
    // The dash phase at a point, counted from the radius point along the direction.
    BOOL TestPointOnOutline(const CDPoint& point, int mode) override;
    // The dash phase after the whole turn.
    BOOL TestEndPoint(int mode) override;
    // Turns the direction; a patterned pen is walked backwards so that its dashes stay put.
    void ReverseDirection(int reversal) override;
    int SetFromCentreAndAngle(const CDPoint& point, double degrees) override;
    int MoveCentre(const CDPoint& point) override;
    // The circle on the diameter from the radius point to the point; FALSE at the radius point.
    BOOL IsNotAtStart(const CDPoint& point) override;
    // The centre at the distance from the radius point towards the point.
    int ScaleAlong(const CDPoint& point, double distance) override;
    // The radius point at the distance from the centre towards the point.
    int SetStartPointAndSweep(const CDPoint& point, double distance, double sweepDegrees) override;
    int SetStartAndSweep(const CDPoint& point, double degrees) override;
    // The circle of the radius touching the other shape nearest the point; FALSE and unchanged
    // when there is none. A circle has no sweep.
    BOOL FitThroughPoints(const CDPoint& point, CShape* other, double radius, double sweep) override;
    // The circle about the point (or its projection on the other's normal) touching the other.
    BOOL ConstructFromPoints(const CDPoint& centre, CShape* other, double sweep) override;
    BOOL TransformViaCircle(CShape* first, CShape* second, CShape* third, const CDPoint& point) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    BOOL IsNodeInList(CDPointList* nodes, CIntersectParams* ctx) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    // The radius point and the points at each step (degrees, its size counts) along the direction.
    void CollectPointsAtSteps(double stepDegrees, CDPointList* points, int* failed) const;
    // A filled circle on a board: a track-area path around its outline (-1 when unfilled).
    int ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers) override;
    BOOL AttachCentre(CAttach* attach) override;
    BOOL AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachNearest(CAttach* attach) override;

    // ---- hit tests and locating (circle_hittest.cpp) -------------------------------------------
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    // 10 with either handle within half the pick aperture (the radius point on a tie), else -1.
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL TestNodeSelection(int code, CControlsParams* rec) override;
    // 1 when the outline (with a wide pen, its stroke) meets the box or lies in it, else 0.
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    // The concentric circle inside (positive distance on an anticlockwise circle) or outside.
    CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code) override;
    // The concentric copy on a side (0 left of the travel); a single point at radius 0, null
    // below.
    CShape* MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId, ShapeResult* code);
    // The sweep from the radius point to the point's direction over a full turn, in [0, 1);
    // -1 for a degenerate circle.
    double ProjectPoint(const CDPoint& point) const override;

    // ---- intersections (circle_intersect.cpp) ---------------------------------------------------
    // Points appended to the caller's list; kinds and result codes in circleconst.h. Each clears
    // the result code first and appends nothing for a filtered-out pair.
    int IntersectFreeLine(CFreeLine* line, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectPoint(CSinglePoint* point, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectLine(CLine* line, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectCircle(CCircle* other, CDPointTypeListD* out, CIntersectParams* params);
    // The same meetings as records naming both shapes and the parameters along each; swap
    // nonzero puts the circle on the second side. A filled circle meets as its outline: a
    // lasting unfilled copy goes into temporaries and is named as the records' piece.
    int IntersectRecords(CShape* other, CIntersectListD* out, CShapeList* temporaries, CIntersectParams* params,
                         int swap);
    // The ring the pen covers (one disc when the pen is wider than the diameter), solid in the
    // pen's colour (round_stroke.cpp); FALSE without a pen of some width or when it is no path.
    BOOL CopyGeometryFrom(CShape* path) override;
    // A filled circle is shown located by its outline alone, a copy the record owns.
    BOOL LocateByDistance(CLocate* locate) override;
    // Meeting records, or failing those the closest approach within the tolerance.
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                          CIntersectParams* params) override;
    // Closest approach of two shapes that do not meet: records of kind 8 at the midpoint of the
    // gap, the best distance shrinking as nearer ones are found (a nearer one empties the list).
    void ClosestApproach(CShape* other, double* best, CIntersectListD* out, CIntersectParams* params, int swap);
    void NearestApproachFreeLine(CFreeLine* line, double* best, CIntersectListD* out, CIntersectParams* params,
                                 int swap);
    void NearestApproachLine(CLine* line, double* best, CIntersectListD* out, CIntersectParams* params, int swap);
    void NearestApproachCircle(CCircle* other, double* best, CIntersectListD* out, CIntersectParams* params,
                               int swap);

    // ---- cutting and explode (circle_edit.cpp) -------------------------------------------------
    // Keeps the arc from the first cut after the pick round to the last cut before it.
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // Construction points round the circle's full circle at the request's angle steps, anticlockwise
    // from the radius point (round_points.cpp); layer -1 keeps the circle's.
    int MarkAnglesAround(CToolRequest* request, CShapeList* out, CIntersectParams* ctx, int* status,
                         int layerId) override;
    // The boundary fill's step along the round shape: the first crossing ahead where the
    // boundary turns off most sharply to the right.
    BOOL TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                            CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                            CIntersectParams* params, BOOL fromEnd, __POSITION** position) override;
    // The arc from the first cut round to the radius point (trimStart), or from the radius point
    // to the last cut; cuts on the radius point are only counted.
    int TrimToCuts(CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL trimStart,
                   int* hitsAtStart, int* hitsAtEnd);
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                       int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;
    // The arc between two points along the direction; the whole circle when they are equal.
    CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to, int toPiece,
                             double toParam) override;
    // The half circle centred on the point's direction, as an open arc.
    CArc* HalfCircleNear(const CDPoint& point) const;
    // Marked points at each step (degrees, always anticlockwise) from the radius point.
    int MarkAngles(double stepDegrees, int count, CShapeList* out, int layerId, int* failed) const;
    // Dashes of a styled pen as plain open arcs, or the fill's shapes; -1 when nothing explodes.
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;

    // ---- node editing (circle_nodeedit.cpp) -------------------------------------------------------
    // The shape a drag leaves: dragging the radius point of the circle in edit opens it into an
    // arc (a pie when filled) to the drop point; otherwise the moved nodes give a new circle.
    CShape* MoveHandle(CControlsParams* rec, ShapeResult* code) const;
    CShape* DragHandle(CControlsParams* rec, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles) override;
    // A dragged radius point slides round the circle itself.
    int TestEndsAgainst(CControlsParams* rec) override;
    // Add Node, To Curve and Delete Segment for a circle in edit; Delete Node at its radius point.
    void DrawNodes(CControlsParams* rec) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;

    // ---- normal and tangent lines (circle_lines.cpp) --------------------------------------------
    void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                       int* message) override;
    void MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                           const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // Normal to this circle and tangent to the partner (TangentBetween: from this centre to a
    // partner circle, on the side it was picked), or tangent to this one and normal to the
    // partner (TangentBetweenAlt: from the partner's centre, or along a line's normal).
    void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                        int* message) override;
    void TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                           int* count, int* message) override;
    void MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                               const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // All common tangents with a circle, or both tangents from a point (Inner), or those on the
    // picked sides (Outer); a line partner has none (IDS_TANGENT_TO_LINE).
    void TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // The lines start at the two points where the radius (the tangent) runs at the angle.
    void NormalFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                         int* count, int* message) override;
    void NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    void TangentFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                          int* count, int* message) override;
    void TangentThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                             const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // Of two lines, the one that starts farther from the point goes (the second on a tie).
    static void KeepStartNearest(CLine** lines, int* count, const CDPoint& point);
    // The tangent segments from their touch points to the point; none (IDS_NOT_POSSIBLE) from
    // inside.
    int TangentSegmentsFrom(const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                            int* count, int* message) const;
    // The outer and inner common tangents, touch point to touch point; none for coincident circles.
    int CommonTangents(const CCircle& other, BOOL outer, BOOL inner, const CShapePen& pen, const CShapeBrush& brush,
                       CLine** lines, int* count, int* message) const;

    // ---- circles of this radius touching two objects (circle_centres.cpp) ------------------------
    // Objects are single points, segments, construction lines, circles and arcs; anything else
    // gives no centres. Up to kMaxTouchingCentres centres; -1 when the pair admits no finite
    // set (coincident points, parallel lines, a point at a circle's centre, concentric circles).
    // flags (two per locus intersection, in order) say which intersections gave one and two.
    void CentresTouchingTwo(CShape* first, CShape* second, CDPoint* centres, int* count, int* flags);
    // Only the centres on the sides the objects were picked from; the four special pairs give
    // the one circle that fits and set this circle's radius value (not rebuilt) to its radius.
    void LocatedCentresTouchingTwo(CShape* first, CShape* second, const CDPoint& firstPick,
                                   const CDPoint& secondPick, CDPoint* centres, int* count);
    // Appends where the two loci meet (the last point of the crossing list first) and writes
    // the intersection's two flags; answers how many were added.
    static int AddLocusIntersections(CShape* first, CShape* second, CDPoint* centres, int* count, int* flags);

    // ---- tangential circles and arcs (circle_tangential.cpp) -------------------------------------
    // Circles (makeArcs 0, direction a) or arcs (from the touch on the first shape to the touch on
    // the second; a nonzero: at most a half turn) of this radius touching both shapes. results
    // holds up to kMaxTouchingCentres shapes; error IDS_NOT_POSSIBLE without candidates,
    // IDS_MISSES_LOCATED when none touches both.
    void TangentialConstruction(CShape* first, CShape* second, BOOL makeArcs, int a, const CShapePen& pen,
                                const CShapeBrush& brush, int arcKind, CShape** results, int* count, int* error);
    // Only the solution whose centre is nearest the pick.
    void TangentialConstructionNearest(CShape* first, CShape* second, const CDPoint& pick, BOOL makeArcs, int a,
                                       const CShapePen& pen, const CShapeBrush& brush, int arcKind, CShape** results,
                                       int* count, int* error);
    // The solutions on the picked sides.
    void TangentialConstructionFromPoints(CShape* first, CShape* second, const CDPoint& pick1, const CDPoint& pick2,
                                          BOOL makeArcs, int a, const CShapePen& pen, const CShapeBrush& brush,
                                          int arcKind, CShape** results, int* count, int* error);
    // The fillet arcs: segments count as the lines they lie on.
    void MakeFilletArcs(CShape* first, CShape* second, const CDPoint& pick1, const CDPoint& pick2, int a,
                        const CShapePen& pen, const CShapeBrush& brush, CShape** results, int* count, int* error);

    // ---- the circle through or touching three objects (circle_threeobjects.cpp) ----------------
    // Searches the radius from the circle through the three locating points, stepping by step
    // until a trial has a signed error and then refining along that branch, within the budget
    // of iterations; Escape (taken off the input queue each iteration) stops it. TRUE: the
    // circle touches all three, points hold the touch points, the radius point is the first.
    // FALSE leaves a message id: IDS_THREE_POINTS_IN_LINE, IDS_UNABLE_TO_CALCULATE (budget used
    // up), IDS_MISSES_LOCATED, IDS_NOT_POSSIBLE, or 0 when stopped in the given order.
    BOOL FitThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message,
                         int budget = kThreeObjectIterations);
    BOOL FromThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message) override;

    // ---- transforms and the Bezier form (circle_transform.cpp) ---------------------------------
    // Move, rotate, mirror, equal scaling and a uniform-scale matrix keep a circle; the others
    // go through the Bezier form.
    bool MakeBezierForm(CTransformParams* params, std::unique_ptr<CShape>* form) const override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (circle_extrude.cpp)
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // Equal factors scale; opposite ones mirror (and scale); unequal ones reshape through the
    // Bezier form when the parameters' reshape option allows it, else only move the centre.
    // Both factors zero cannot be applied.
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    // The four cubic quarters from the radius point along the direction: node types
    // 0, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3 (one move-to node for a degenerate circle).
    void ToPolyCurveNodes(CDPointTypeListD* nodes) const;
    // The poly-curve of those nodes with the circle's pen, brush and layer, rebuilt with the
    // parameters; null when it cannot be made (or no poly-curve kind is built).
    CShape* ToPolyCurve(CTransformParams* params) const;

    // ---- drawing (circle_draw.cpp) --------------------------------------------------------------
    // The body, then the outline.
    int DrawInView(CDrawParams* ctx) override { return DrawShownInView(ctx); }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    // The rubber-band figure: kCircleFigureKind, or 0 when the circle has none to show.
    int MakeRubberBand(CDrawParams* ctx, CCircleFigure* figure) const;
    // Draws the figure in XOR: drawing it twice restores the screen.
    static void DrawRubberBandFigure(CDC* dc, const CCircleFigure& figure);
    // The radius point, the points at each step along the direction, and the radius point again.
    std::vector<CDPoint> OutlinePoints(double step) const;
    // The radii of the concentric passes that machine a pen of the width with a tool of the
    // width, inside out; none for a tool of no width.
    static std::vector<double> MachiningRadii(double radius, double penWidth, double toolWidth);

    // Calls dash(from, to) with the sweeps (radians along the direction from the radius point)
    // of each dash of the pen's pattern. FALSE, and nothing called, when the pattern cannot be
    // walked: no usable pattern length, no elements, or more repeats than a walk may take.
    template <typename Dash>
    bool WalkCircleDashes(const CLineType& type, Dash&& dash) const
    {
        if (m_degenerate || !(m_radius > 0.0))
            return false;
        // The pattern is laid along the turn's length; the walk stops at the radius point.
        return WalkDashLengths(kTwoPi * m_radius, m_pen, type,
                               [&](double from, double to) { dash(from / m_radius, to / m_radius); });
    }

protected:
    CShape* TangentialResult(const CDPoint& centre, const CDPoint& touch1, const CDPoint& touch2, BOOL makeArcs,
                             int a, const CShapePen& pen, const CShapeBrush& brush, int arcKind) const;
    void TangentialFromCentres(const CDPoint* centres, int n, CShape* first, CShape* second, const CDPoint* pick,
                               BOOL makeArcs, int a, const CShapePen& pen, const CShapeBrush& brush, int arcKind,
                               CShape** results, int* count, int* error) const;
    struct DragOutcome {
        CDPoint centre, radiusPoint;
        BOOL centreMoved = FALSE, radiusMoved = FALSE;
        BOOL arc = FALSE;
        CDPoint arcEnd;
    };
    BOOL IsInEdit(const CControlsParams* rec) const;
    DragOutcome DraggedGeometry(CControlsParams* rec) const;
    // A path of the two half circles split at the point opposite the radius point.
    CShape* SplitIntoHalves(CShapeList* editList) const;
    // The centre (a degenerate circle's point) as a single point on the circle's layer.
    CSinglePoint CentreAsPoint() const;
    void MakeTangentsWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, BOOL picked,
                          const CShapePen& pen, const CShapeBrush& brush, CLine** lines, int* count, int* message);
    void LinesAsFreeLines(CShape* other, const CDPoint& pick, const CDPoint& otherPick, BOOL picked,
                          CFreeLine** lines, int* count, int* message);
    void CentresOfReduced(void* firstObject, void* secondObject, CDPoint* centres, int* count, int* flags);
    template <typename Visit>
    void ForEachCut(CShapeList* shapes, CIntersectParams* params, Visit visit);
    // An arc of this circle from one point to another, its phase taken at the start when asked,
    // with the circle's brush (as a pie) when asked.
    CArc* NewArcPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart, BOOL withBrush) const;
    template <typename Map, typename Finish>
    CShape* MapCopy(Map map, ShapeResult* code, Finish finish);
    void DrawAsPolyline(CDrawParams* ctx, CLineType* lineType);
    // The body as the device's ellipse (GDI+: painted through the circle's figure); leaves both
    // flags clear when the device rectangle clamps or is too small.
    void DrawDeviceEllipseFill(CDrawParams* ctx, CLineType* lineType, BOOL* fillDone, BOOL* outlineDone);
    void DrawAsSegments(CDrawParams* ctx, CLineType* lineType);
    void DrawPiece(CDrawParams* ctx, double fromSweep, double toSweep);
    BOOL DrawDashes(CDrawParams* ctx, const CLineType& lineType);
    void MachineWideOutline(CDrawParams* ctx, double toolWidth);


    CDPoint m_centre;
    CDPoint m_radiusPoint;
    int m_direction = kCircleAnticlockwise;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
};
