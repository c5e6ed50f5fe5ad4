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
class CSinglePoint;

class CCurve : public CShape {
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

    // ---- drawing (curve_draw.cpp) ----------------------------------------------------------------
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
    BOOL CanOffsetAtStart(double distance, CIntersectParams* params) override;
    BOOL CanOffsetAtEnd(double distance, CIntersectParams* params) override;
    BOOL TestEndPoint(int mode) override;
    // The dash phase at the end (0 .. 127) for the pen's phase at the start.
    BYTE EndPhase() const;
    void ReverseDirection(int reversal) override;
    BOOL CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                     double* curvature, BOOL checkEnds) override;

    // ---- intersections (curve_intersect.cpp) -------------------------------------------------------
    // The crossings with a simple partner (point, line, construction line, or any shape the
    // intersection table knows against lines), each moved onto the partner.
    int IntersectShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params);
    int IntersectWithCurve(CCurve* other, CDPointTypeListD* points, CIntersectParams* params);
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    int IntersectSelf(CDPointTypeListD* points, CIntersectParams* params) override;

    // ---- conversions, transforms (curve_convert.cpp) ---------------------------------------------
    // The flattened copy as a poly-curve of straight pieces; null when none could be made.
    virtual CShape* ToPolyCurve(CIntersectParams* params, int layerId);

    // ---- transforms (curve_transform.cpp): the control points mapped into a new curve ------------
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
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
    // The drawing routes: one Bezier call, the chords, the dashes along the chords, and an
    // output target.
    void DrawBezierCall(CDrawParams* ctx);
    void DrawChords(CDrawParams* ctx);
    // A polyline of world points with the pen, continuing the current figure where it can.
    void DrawPolyline(CDrawParams* ctx, const std::vector<CDPoint>& world, const CShapePen& pen);
    BOOL DrawDashes(CDrawParams* ctx, const CLineType& lineType);
    void OutputToTarget(CDrawParams* ctx);

    // A copy with every control point mapped (FALSE from the map: code 2, null), then finished
    // by the transform's own finishing step.
    template <typename Map, typename Finish>
    CShape* TransformedCopy(Map map, ShapeResult* code, Finish finish) const;

    int m_kind = kCurveBezier;
    int m_degree = kCurveCubic;
    CDPoint m_points[kCurveMaxPoints];
};
