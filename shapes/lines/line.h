#pragma once
// The straight line segment: what the line tool makes and what most of the program builds from
// (hatch strokes, polygon sides, construction results, the pieces of cut and exploded shapes).
// It keeps only its two end points: its extents follow from them. The infinite line through both, which answers side tests,
// perpendiculars and crossings, is derived from them when asked for: a drawing holds millions of
// lines, and a second shape inside each would more than double what they take.
//
// Every operation that cuts, converts, constructs or transforms leaves the line unchanged and
// returns new shapes that the caller owns.
#include <memory>

#include "platform/gdi/gdidefs.h"
#include "shapes/core/freeline.h"
#include "shapes/core/linefigure.h"
#include "shapes/core/shape.h"
#include "shapes/lines/lineconst.h"

class CDC;
class CLineType;
class CLineTypeList;

// An end of a line held as bare coordinates: a drawing holds millions of lines, and a CDPoint
// member would add its table pointer twice to each. It reads as the CDPoint it stands for.
struct CLineEnd {
    CLineEnd() = default;
    explicit CLineEnd(const CDPoint& p) : x(p.x), y(p.y) {}
    CLineEnd& operator=(const CDPoint& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }
    operator CDPoint() const { return CDPoint(x, y); }
    CDPoint Point() const { return CDPoint(x, y); }

    BOOL Equals(const CDPoint& other) const { return Point().Equals(other); }
    BOOL NotEquals(const CDPoint& other) const { return Point().NotEquals(other); }
    double Distance(const CDPoint& other) const { return Point().Distance(other); }
    double AngleTo(const CDPoint& other) const { return Point().AngleTo(other); }
    double AngleToDegrees(const CDPoint& other) const { return Point().AngleToDegrees(other); }
    BOOL PointTowards(const CDPoint& target, double distance, CDPoint& out) const
    {
        return Point().PointTowards(target, distance, out);
    }

    double x = 0.0;
    double y = 0.0;
};

class CLine : public CShape {
    DECLARE_SERIAL(CLine)
public:
    CLine();
    explicit CLine(int layer);
    CLine(const CDPoint& start, const CDPoint& end, const CShapePen* pen, const CShapeBrush* brush, int layer);
    // The polar form: the angle in degrees.
    CLine(const CDPoint& start, double length, double angleDegrees, const CShapePen* pen, const CShapeBrush* brush,
          int layer);
    CLine(const CShapePen* pen, const CShapeBrush* brush, int layer);
    ~CLine() override = default;

    // Not the deleted shape copy: points, pen, brush, layer and fill-geometry flag, rebuilt.
    static CLine* CopyOf(const CLine& other);
    void CopyFrom(const CLine& other);

    // The light setter of drawing code that reuses one line for many pieces: points, stored and
    // display extents and the degenerate flag.
    void SetPoints(const CDPoint& start, const CDPoint& end);
    CDPoint Start() const { return m_start; }
    CDPoint End() const { return m_end; }
    // Both extents follow from the ends (and the pen), so a line keeps neither.
    CDRect StoredExtent() const override;
    CDRect DisplayExtent() const override;
    BOOL RecalcDisplayExtent() override { return TRUE; }
    // The infinite line through the ends with the line's layer, pen and brush, brought up to date
    // on every call; made on the first call, it lives as long as the line (the same object each
    // time).
    const CFreeLine& SupportingLine() const;
    // The supporting line's equation alone: cheap, for the maths that need no shape.
    CLineEquation Equation() const;

    // ---- storage, copies, rebuild ----------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;

    // ---- queries and setters ----------------------------------------------------------------
    double GetEndAngleBack() const override;
    double GetStartAngleBack() const override;
    double GetEndAngle() const override;
    double GetStartAngle() const override;
    BOOL GetSignedSweep(double* sweep) const override;
    BOOL GetSignedCurvature(double* curvature) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    void GetEndPoints(CDPoint* points, int* count) const override;
    BOOL GetMidPoint(CDPoint* point) const override;
    double GetLength() const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    // The supporting line.
    CShape* GetCircle(CShape* circle) override;
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    BOOL SetStartPoint(const CDPoint& point) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetEndAtDistance(const CDPoint& point, double distance) override;
    void RepositionTo(const CDPoint& point) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    void SetBrushRecalc(const CShapeBrush& brush) override;
    double SideOfPoint(double x, double y, int unusedOption) const override;
    double SideOfCDPoint(const CDPoint& point, int unusedOption) const override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertToDoubleLine() const override;
    BOOL CanMakePath() const override { return TRUE; }
    BOOL IsOpenArcOrCircle() const override { return TRUE; }
    BOOL IsNotDegenerate() const override { return !m_degenerate; }
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    // The dash phase byte at a point of the line (0 for plain pens and no pen).
    BOOL TestPointOnOutline(const CDPoint& point, int mode) override;
    void ReverseDirection(int reversal) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    BOOL AttachNearest(CAttach* attach) override;
    // A line being edited offers its own ends: the start under the node option, the end under
    // the end-point option.
    BOOL AttachEndPoints(CAttach* attach, CIntersectParams* ctx) override;

    // ---- drawing (line_draw.cpp) --------------------------------------------------------------
    int DrawInView(CDrawParams* ctx) override { return DrawShownInView(ctx); }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    // The closed outline of the stroke in the path, filled in the pen's colour; FALSE without a
    // pen or with a hairline.
    BOOL CopyGeometryFrom(CShape* path) override;
    // Appends the line to the polyline point buffers of polygon output.
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    // The rubber-band figure: 3 for a line, 0 when there is no figure to draw.
    int AdjustGeometry(CLineFigure* figure) override;
    // Draws the figure in XOR: drawing it twice restores the screen.
    static void DrawFigure(CDC* dc, const CLineFigure& figure, const LOGPEN& pen);
    // The line-style sample of combo boxes and buttons, drawn into the rectangle.
    void DrawStyleSample(CDC* dc, const RECT& rect, const CShapePen& pen, CLineTypeList* lineTypes);

    // ---- intersections and hit tests (line_hittest.cpp) ---------------------------------------
    int IntersectLine(CLine* other, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectWithFreeLine(CFreeLine* line, CDPointTypeListD* out, CIntersectParams* params);
    int IntersectWithPoint(CSinglePoint* point, CDPointTypeListD* out, CIntersectParams* params);
    // The foot of the point lies within the span of the line (ends included, within 1e-6).
    BOOL IsPointWithinSpan(const CDPoint& point) const;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    void GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams* ctx) override;
    double ProjectPoint(const CDPoint& point) const override;
    BOOL ContainsAngle(const CDPoint& point, int atStart) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    // 10 with the end within half a handle of the point (the start on a tie), else -1.
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    // The closest approach to another line or free line: records of kind 8, the best distance
    // shrinking as they are found. Answers the number of records in the list.
    int ClosestApproach(CShape* other, double* best, CDPointTypeListD* out, CIntersectParams* params);
    // The closest approach as records: the ends measured against a line or free line (the line's
    // parameter 0 or 1 on its side); any other partner answers itself, turned round. The list is
    // emptied when something nearer than the tolerance turns up.
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                          CIntersectParams* params) override;

    // ---- trimming, cutting and joins (line_edit.cpp) -------------------------------------------
    // The chamfer corner with another line or free line: both working lines are trimmed or
    // extended to the chamfer points and the chamfer line is made. Message 0 when it worked.
    CLine* ChamferCorner(CShape* other, const CDPoint& pickThis, const CDPoint& pickOther, double d1, double d2,
                         const CShapePen& pen, const CShapeBrush& brush, BOOL reversed, int* message);
    // The line stands for the first or second pick when it is that piece (or the same line):
    // it puts out its working copy (chamfer) or itself cut back to the arc (fillet), the first
    // pick followed by the corner shape when asked.
    int Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                BOOL addCorner, int* error, int* absorbed) override;
    int Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
               BOOL addCorner, int* error, int* absorbed) override;
    // The line cut back to where the fillet arc meets it (the arc's start when atArcStart, else
    // its end): the part on the far side of that point from the arc, the longer one when the
    // line runs on both sides. Null when no part of the line lies there.
    CLine* TrimToFilletArc(const CShape& arc, BOOL atArcStart, int* error) const;
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // Trims the start up to the first crossing with the list's shapes; the hit counts at the
    // ends are put out.
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                             int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;
    int ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged) override;
    // The straight line over this and another line that meet end to start almost collinearly, or
    // null when they do not; outOfMemory, when given, is set to TRUE when they do but the line could not
    // be made, so a caller can tell that from "not collinear".
    CLine* JoinCollinear(CShape* other, BOOL samePen, BOOL reversed, BOOL* outOfMemory = nullptr);
    CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to, int toPiece,
                             double toParam) override;
    // With "Explode line styles" a styled line becomes its dashes; -1 otherwise.
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    // The boundary fill's step along the line: the nearest crossing ahead with the least turn.
    BOOL TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                            CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                            CIntersectParams* params, BOOL fromEnd, __POSITION** position) override;
    // The turn from the reference direction onto the line at a point, towards its end (way 0) or
    // its start (way 1); a line has no curvature.
    BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                     double* curvature, BOOL checkEnds) override;
    // Dashes of the pen as plain lines; -1 when the pen has no pattern in the list.
    int ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes);
    // The turn from an incoming direction onto the line at a point, towards an end.
    BOOL TurnAt(const CDPoint& point, double incoming, BOOL towardsStart, double* turn, BOOL checkEnds) const;

    // ---- constructions and transforms (line_construct.cpp) ------------------------------------
    void NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                       int* message) override;
    void TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                        int* message) override;
    void TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                           int* message) override;
    void TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message) override;
    void MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                           const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // The normal line of a length at an angle (degrees) from the nearest point to the pick; the
    // angle must be perpendicular to the line within a millionth of a degree.
    void NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) override;
    // Two construction lines through the end nearer the pick at plus and minus the angle.
    int MakeAngledFreeLines(double angleDegrees, const CDPoint& pick, CDPoint* endPoint, CFreeLine** lines);
    // Four lines of a length from the nearer end at the angle to the line and to its reverse.
    int MakeAngledLines(double length, double angleDegrees, const CDPoint& pick, const CShapePen& pen,
                        const CShapeBrush& brush, CLine** lines);
    int DivideAngleWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** line) override;
    // The bisector data: the crossing and the two directions towards the picks.
    BOOL BisectorWith(CShape* other, const CDPoint& a, const CDPoint& b, double* angle1, double* angle2,
                      CDPoint* crossing);
    BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override;
    CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code) override;
    // The parallel copy on a side (1: right of the direction of travel, else left).
    CShape* MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId);

    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (line_extrude.cpp)
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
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

    // ---- node editing (line_nodeedit.cpp) -------------------------------------------------------
    BOOL TestNodeSelection(int code, CControlsParams* rec) override;
    // Offers the line's own direction as the guide of a dragged end.
    int TestEndsAgainst(CControlsParams* rec) override;
    // The moved copy at the end of a drag, on the given layer (kLayerAny keeps the line's).
    CShape* DragHandle(CControlsParams* rec, int layerId, ShapeResult* code) override;
    // The line as the drag would leave it, with the handles of its moved ends.
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles) override;
    BOOL IsNodeInList(CDPointList* nodes, CIntersectParams* ctx) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    // Add Node, To Curve, To Arc and Delete Segment for a line in edit; Delete Node at its ends.
    void DrawNodes(CControlsParams* rec) override;

private:
    // The ends' nearest approaches to the other shape no farther than *best, as records (the line
    // on the second side when swapped); *best shrinks as they are found.
    void EndApproaches(CShape* other, double* best, CIntersectListD* records, BOOL swapped);
    enum class NodeEditOutcome { Unchanged, Replaced, Goes, Failed };
    // What a node command makes of the line; selected is cleared when the line no longer counts
    // as in edit.
    NodeEditOutcome ReplacementFor(int command, CControlsParams* rec, BOOL* selected, int* absorbed,
                                   CShape** result);
    // To Arc: the anticlockwise half circle on the line; Add Node: the two halves as a
    // poly-curve. Null when the kind is not in the build.
    CShape* NewHalfCircle() const;
    CShape* NewTwoSegmentPolyCurve(const CDPoint& middle) const;
    CShape* NewStraightCubic() const;
    void InitDefaults(int layer);
    BOOL IsSelectedIn(const CControlsParams* rec);
    // Where the drag puts the ends; FALSE when the drag does not reach this line.
    BOOL DraggedEnds(CControlsParams* rec, CDPoint* start, CDPoint* end, BOOL* startMoved, BOOL* endMoved);
    // The temporary point of a degenerate line.
    BOOL TempPoint(CSinglePoint& point) const;
    // The shared end of the transforms: a new line through the mapped points.
    template <typename Map>
    CShape* TransformBy(Map map, int layerId, ShapeResult* code);
    // A new piece of this line between two points, with the dash phase at its start.
    CLine* NewPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart) const;
    // Gives a free line the supporting line's coefficients, layer, pen and brush.
    void MakeSupportingLine(CFreeLine& line) const;

    CLineEnd m_start;
    CLineEnd m_end;
};

// Dash phase of a pen at a distance along a shape from the point where the pen's phase holds.
BYTE DashPhaseAt(const CShapePen& pen, double distance);
