#pragma once
// One Bezier segment: a quadratic (three control points) or a cubic (four). Users draw it with
// the curve tools, the poly-curve hands out its Bezier pieces as temporary curves, and cuts,
// offsets, joins and conversions make curves as results or scratch objects.
//
// P0 is the start and P[degree] the end; the points between are the handles. The degree never
// changes after construction or loading. A curve of a kind other than 0 comes only from a file:
// it is stored and drawn as its end points but has no Bezier geometry.
//
// Every length, distance, nearest-point, drawing and intersection answer is measured on the
// chords of the flat pieces that halving gives (bezier.h), to the working tolerance of the
// intersect parameters scaled to the curve's extent.
//
// Names used for one thing elsewhere: GetSubCurve is also called SubCurve.
//
// Operations that cut, convert, construct or transform leave the curve unchanged and return new
// shapes that the caller owns.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"
#include "shapes/curves/bezier.h"
#include "shapes/curves/curveconst.h"

class CFreeLine;
class CLine;
class CLineType;
class CLineTypeList;
class CSinglePoint;

// A crossing of a curve with another shape: the point, its kind, the curve's parameter there and,
// against another curve, that curve's parameter.
struct CCurveCrossing {
    CDPoint point;
    int kind = 0;
    double t = 0.0;
    double u = 0.0;
};

class CCurve : public CExtentShape {
    DECLARE_SERIAL(CCurve)
public:
    CCurve();
    explicit CCurve(int layer);
    CCurve(int kind, int degree, int layer);
    CCurve(int kind, int degree, const CShapePen* pen, const CShapeBrush* brush, int layer);
    // Not the deleted shape copy: everything but the fill geometry, rebuilt.
    CCurve(const CCurve& other);
    CCurve& operator=(const CCurve&) = delete;
    ~CCurve() override = default;

    // A cubic or quadratic through the points (degree + 1 of them) with pen, brush and layer,
    // rebuilt; null when it cannot be made.
    static CCurve* Make(int degree, const CDPoint* points, const CShapePen& pen, const CShapeBrush& brush, int layer);

    // ---- fields ----------------------------------------------------------------------------
    int Kind() const { return m_kind; }
    int Degree() const { return m_degree; }
    // The kind has Bezier geometry and the degree is one the mathematics knows.
    bool IsBezier() const { return m_kind == kCurveBezier && (m_degree == kCurveQuadratic || m_degree == kCurveCubic); }
    // Control point i (0 .. degree).
    const CDPoint& Point(int i) const { return m_points[i]; }
    const CDPoint& First() const { return m_points[0]; }
    const CDPoint& Last() const { return m_points[LastIndex()]; }
    int LastIndex() const { return m_degree == kCurveQuadratic ? 2 : 3; }
    // Raw setters: the caller rebuilds.
    void SetPoint(int i, const CDPoint& p) { m_points[i] = p; }
    void SetPoints(const CDPoint* points);
    // The control polygon as the numerical core takes it.
    BezierPiece Piece() const;
    void SetPiece(const BezierPiece& piece);

    // ---- copies ----------------------------------------------------------------------------
    void CopyFrom(const CCurve& other);
    void AssignFrom(const CCurve& other, BOOL withoutFill);
    void AssignFromRecalc(const CCurve& other, BOOL withoutFill);

    // ---- storage and rebuild ---------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // A degree the record has room for.
    bool ReadsBack() const override;
    BOOL ToSinglePoint(CSinglePoint* point) const override;

    // ---- evaluation and subdivision (curve_bezier.cpp) -----------------------------------------
    // Null (and out untouched) for a curve without Bezier geometry; t is not clamped.
    CDPoint* PointAt(double t, CDPoint* out) const;
    CDPoint PointAt(double t) const;
    // The straight segment from a to b with its handles on the chord; NOT degenerate.
    BOOL SetStraight(const CDPoint& a, const CDPoint& b);
    double SignedCurvatureAt(const CDPoint& p, double t, BOOL reverse) const;
    void SplitAtHalf(CCurve* first, CCurve* second) const;
    // The piece between two parameters (a > b runs backwards); FALSE when this curve is
    // degenerate (the piece is still made) or has no Bezier geometry (out untouched).
    BOOL GetSubCurve(double a, double b, CCurve* out) const;
    BOOL IsFlat(CIntersectParams* params) const;
    void GetStartChord(CLine* out, CIntersectParams* params) const;
    void GetEndChord(CLine* out, CIntersectParams* params) const;
    void PointAtParameterOnChords(double t, CDPoint* out, CIntersectParams* params) const;
    BOOL PointAtDistanceWithParameter(double d, CDPoint* out, double* t, CIntersectParams* params) const;
    // The walkers: each scales nothing itself; the caller has scaled the params to the curve.
    void AddChordLengths(double* sum, CIntersectParams* params) const;
    BOOL WalkToDistance(double d, CDPoint* out, double* dir, CIntersectParams* params) const;
    void DistanceOnChords(const CDPoint& p, double* best, CIntersectParams* params, BOOL lessHalfPen) const;
    BOOL NearestOnChords(const CDPoint& p, CDPoint* out, double* best, CIntersectParams* params,
                         BOOL lessHalfPen) const;
    BOOL NearestOnChordsWithParameter(const CDPoint& p, CDPoint* out, double* best, double* t,
                                      CIntersectParams* params) const;
    BOOL TouchesBoxOnChords(const CDRect& box, CIntersectParams* params) const;
    // The flattened curve: P0, then the end of each flat piece (and with params, their
    // parameters). Scales a copy of the params to the curve's extent.
    void Flatten(std::vector<CDPoint>* points, const CIntersectParams* params, std::vector<double>* ts = nullptr) const;
    // Dash phase carried along the chords from the given phase.
    BYTE ChainPatternPhase(CIntersectParams* params, BYTE phase) const;
    void FindOffsetLimit(double d, BOOL rightSide, const CDPoint& offLo, double tLo, const CDPoint& offHi, double tHi,
                         BOOL okAtLo, double* t, CDPoint* curvePoint, CDPoint* offsetPoint,
                         CIntersectParams* params) const;
    BOOL GetStoredExtent(CDRect* extent) const override;

    // ---- tangents and smooth joins (curve_tangent.cpp) -----------------------------------------
    double TangentAngleAt(double t, BOOL reverse) const;
    // Turns the point about the node by the turn that takes from to to (as seen from the node);
    // with scale, its distance from the node grows as to's does against from's.
    static void RotateHandle(CDPoint* point, const CDPoint& node, const CDPoint& from, const CDPoint& to, BOOL scale);
    void OffsetPointAt(double d, int side, const CDPoint& q, double t, CDPoint* out) const;
    BOOL MergeCubic(const CCurve& next, CIntersectParams* params, CShape** out) const;
    BOOL MergeQuadratic(const CCurve& next, CIntersectParams* params, CShape** out) const;
    CCurve* JoinQuadratic(const CCurve& next, CIntersectParams* params) const;
    // A cubic appended after a segment that arrived at P0 from previous: P3 becomes newEnd and
    // the handles continue the arriving direction; FALSE (unchanged) for a quadratic. Rebuilt.
    using CShape::SetStartTangentFrom;
    BOOL SetStartTangentFrom(const CDPoint& newEnd, const CDPoint& previous);
    // The segment after this cubic leaves P3 towards next: P2 goes on the line from next through
    // P3. Only for code 2 and a cubic; not rebuilt.
    using CShape::SetEndTangentFrom;
    BOOL SetEndTangentFrom(const CDPoint& next, int code);
    double GetEndAngleBack() const override;
    double GetEndAngleBackAt(CIntersectParams* ctx) const override;
    double GetStartAngleBack() const override;
    double GetEndAngle() const override;
    double GetEndAngleAt(CIntersectParams* ctx) const override;
    double GetStartAngle() const override;
    double GetStartAngleAt(CIntersectParams* ctx) const override;

    // ---- small overrides (curve.cpp) -------------------------------------------------------------
    BOOL NormaliseSegments() override { return FALSE; }
    BOOL IsFilled() const override;
    BOOL GetEndPoint(CDPoint* point) const override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL GetReferencePoint(CDPoint* point) const override;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL GetDegeneratePoint(CDPoint* point) const override;
    int GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL CanMakePath() const override { return TRUE; }
    BOOL IsOpenArcOrCircle() const override { return TRUE; }
    BOOL CanConvertToDoubleLine() const override;
    BOOL IsNotDegenerate() const override { return !m_degenerate; }
    double HatchLineCost() const override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL SetEndPoint(const CDPoint& point) override;
    BOOL SetStartPoint(const CDPoint& point) override;
    void ReleaseAttached() override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;
    CShape* SplitFirst(int* stop, int* failed) override;
    CShape* SplitLast(int* stop, int* failed) override;
    CShape* DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth, int unusedFifth,
                               int* stopBefore, int* stopAfter, int* failed) override;

    // ---- snapping (curve_attach.cpp) ------------------------------------------------------------
    BOOL AttachEndPoints(CAttach* attach, CIntersectParams* ctx) override;
    BOOL AttachNearest(CAttach* attach) override;
    // The end point is in the list (the start belongs to the segment before it).
    BOOL IsNodeInList(CDPointList* points, CIntersectParams* ctx) override;

    // ---- edit mode (curve_nodeedit.cpp) -----------------------------------------------------------
    void DrawNodes(CControlsParams* request) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    // The dragged copy: the picked control point (a node with its handle) or the selected nodes
    // moved to the cursor; null when it cannot be made.
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;
    // The join codes by which neighbours recognise a handle next to a shared node: a cubic's P1
    // (2) or P2 (1), a quadratic's handle (3). The neighbour confirms the code or clears it.
    int* IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request) override;
    int* IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request) override;
    int GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour) override;
    int GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour) override;

    // ---- drawing (curve_draw.cpp) ----------------------------------------------------------------
    int DrawInView(CDrawParams* ctx) override { return DrawShownInView(ctx); }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    // The flattened outline into the polygon point lists of the fill stage.
    void StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points, int* pointCount,
                          int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                          CDPoint* worldPoints) override;

    // ---- queries (curve_query.cpp) ---------------------------------------------------------------
    BOOL IsClosed() const override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    // Tests the end point (P[degree]), as its callers expect.
    BOOL IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsNearerThan(const CDPoint& point, double limit, CIntersectParams* ctx) override;
    double GetLength() const override;
    BOOL GetMidPoint(CDPoint* point) const override;
    // Beyond the end of a closed curve the walk goes round again (fmod by the length).
    BOOL PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    BOOL MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL GetSignedCurvature(double* curvature) const override;
    // The turning from start to end (anticlockwise positive), whole loops included: the end
    // directions' difference taken to the nearest of the control polygon's own turning.
    BOOL GetSignedSweep(double* sweep) const override;
    BOOL CanOffsetAtStart(double distance, CIntersectParams* params) override;
    BOOL CanOffsetAtEnd(double distance, CIntersectParams* params) override;
    BOOL TestEndPoint(int mode) override;
    // The dash phase at the end (0 .. 127) for the pen's phase at the start.
    BYTE EndPhase() const;
    void ReverseDirection(int reversal) override;
    BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                     double* curvature, BOOL checkEnds) override;
    // The parameter of the curve's point nearest the point (-1 when degenerate): where a crossing
    // lies along the curve, for the direction and bend there.
    double ProjectPoint(const CDPoint& point) const override;

    // ---- intersections (curve_intersect.cpp) -------------------------------------------------------
    // The crossings with a simple partner (point, line, construction line, or any shape the
    // intersection table knows against lines), each moved onto the partner.
    int IntersectShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params);
    int IntersectWithCurve(CCurve* other, CDPointTypeListD* points, CIntersectParams* params);
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectSelf(CDPointTypeListD* points, CIntersectParams* params) override;
    // The same crossings with the curve's parameter at each (the cutting operations' records).
    int Crossings(CShape* other, std::vector<CCurveCrossing>* found, CIntersectParams* params);
    int ShapeCrossings(CShape* other, std::vector<CCurveCrossing>* found, CIntersectParams* params);
    int CurveCrossings(CCurve* other, std::vector<CCurveCrossing>* found, CIntersectParams* params);
    int SelfCrossings(std::vector<CCurveCrossing>* found, CIntersectParams* params);
    // The closest approach (curve_approach.cpp): records of kind 8 at the midpoint between the
    // nearest chord end of the flattening and its nearest point on a line, free line, circle, arc
    // or curve (the curve's parameter there on its side); any other partner answers itself,
    // turned round. Records nearer than the tolerance replace what the list held.
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                          CIntersectParams* params) override;

    // ---- conversions, transforms (curve_convert.cpp) ---------------------------------------------
    // The flattened copy as a poly-curve of straight pieces; null when none could be made.
    virtual CShape* ToPolyCurve(CIntersectParams* params, int layerId);
    // A line-to node at the end of every flat piece; with the outline form a move-to at P0 first.
    BOOL AppendFlatNodes(CPolyCurve* poly, CIntersectParams* params) const;
    BOOL AppendOutlineNodes(CPolyCurve* poly, CIntersectParams* params) const;
    // One line per flat piece appended to the list; with a phase, each line starts with the dash
    // phase the one before it ended on. Answers how many lines were made.
    int AppendFlatLines(CShapeList* out, CIntersectParams* params, BYTE* phase) const;
    // A path of lines along the flat pieces, the dashes running on (named as the slot is, it
    // makes a path); null when no path can be made.
    CShape* ConvertToPolyCurve(CTransformParams* params) override;
    // Every inner control point lies within the tolerance of the chord.
    BOOL IsStraightWithin(double tolerance) const;
    // Handles on the chord's line beyond an end move onto that end (in place: callers straighten
    // a copy). FALSE when nothing moved.
    BOOL ReduceToLine() override;
    // Merging with the shape that starts where this curve ends: a line (as a straight curve of
    // this degree), a curve of the same degree, or a poly-curve, which answers for the pair.
    int ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged) override;
    // Two joined curves of the same degree as one: straight, smooth or with a negligible piece
    // dropped; null when they are not one curve.
    int MakeJoinCurve(CShape* other, CControlsParams* request, CShape** joined) override;
    CShape* JoinCubic(const CCurve& next, CIntersectParams* params) const;
    // The offset at the distance (positive: right of the direction of travel) as a poly-curve
    // through offset points, cut back where the curve bends more tightly than the distance
    // towards the offset side and bridged over folds; null when less than a segment is left.
    CShape* MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code) override;

    // ---- cutting and pieces (curve_edit.cpp) -----------------------------------------------------
    // A closed filled curve gives its fill's shapes or (fills removed) its outline; a styled pen
    // gives one plain curve per dash. -1 when there is nothing to explode.
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    int ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes);
    // The piece between two parameters running exactly from one point to the other; with
    // carryPhase a dashed pen starts on the phase the curve has at the cut.
    CCurve* NewPiece(double a, double b, const CDPoint& from, const CDPoint& to, BOOL carryPhase) const;
    // Delete Part: the pieces outside the crossings nearest the picked point on either side.
    int DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL singleLines = FALSE) override;
    // The pieces on the kept side of the clip shape's outline (kClipKeepOutside: outside).
    int ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    BOOL CutsItselfByOutline() const override { return TRUE; }
    // The piece from the first crossing to the end (the start cut off), and the piece from the
    // start to the last crossing (the end cut off); crossings at the ends are only counted.
    BOOL ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                             int* hitsAtEnd) override;
    BOOL ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                           int* hitsAtEnd) override;
    // The piece between two parameters with its ends at the two points; a straight curve for equal
    // parameters and different points; null otherwise.
    CShape* MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to, int toPiece,
                             double toParam) override;

    // ---- boundary tracing (curve_trace.cpp) --------------------------------------------------------
    // From *point (at *param when it lies there) towards the end (*dir 0) or the start (1), to
    // the first crossing where the boundary turns off most sharply to the right.
    BOOL TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                            CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                            CIntersectParams* params, BOOL fromEnd, __POSITION** position) override;

    // ---- transforms (curve_transform.cpp): the control points mapped into a new curve ------------
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    // ---- 3D effects (curve_extrude.cpp)
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    // Without a source rectangle the curve's own extent is moulded.
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                   ShapeResult* code, CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;

protected:
    BOOL IsSelectedIn(const CControlsParams* rec) const;
    // What a node command makes of the curve; *kept tells an unchanged copy, *absorbed that the
    // neighbour before takes the curve in. Null when the curve goes (or memory ran out).
    CShape* NodeCommandResult(int command, CControlsParams* rec, BOOL selected, int* kept, int* absorbed);
    // The control points as the drag leaves them, and which of them moved.
    BOOL DraggedPoints(CControlsParams* rec, CDPoint* out, BOOL* moved) const;
    // The handles beside nodes whose neighbour's handle is dragged (the record's side codes)
    // turn with it about the node, keeping their length and their angle to it.
    void TurnHandlesWithNeighbours(const CControlsParams* rec, CDPoint* out, BOOL* moved) const;

    // The drawing routes: one Bezier call, the chords, the dashes along the chords, and an
    // output target.
    void DrawBezierCall(CDrawParams* ctx);
    void DrawChords(CDrawParams* ctx);
    // A polyline of world points with the pen, continuing the current figure where it can.
    void DrawPolyline(CDrawParams* ctx, const std::vector<CDPoint>& world, const CShapePen& pen);
    BOOL DrawDashes(CDrawParams* ctx, const CLineType& lineType);
    // The outline pass's dash walker (DrawDashes of the shape handed in).
    static BOOL WalkDashes(CShape& shape, CDrawParams* ctx, const CLineType& lineType);
    void OutputToTarget(CDrawParams* ctx);

    // A copy with every control point mapped (FALSE from the map: code 2, null), then finished
    // by the transform's own finishing step.
    template <typename Map, typename Finish>
    CShape* TransformedCopy(Map map, ShapeResult* code, Finish finish) const;

    int m_kind = kCurveBezier;
    int m_degree = kCurveCubic;
    CDPoint m_points[kCurveMaxPoints];
};
