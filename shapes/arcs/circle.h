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
#include "shapes/arcs/circleconst.h"
#include "shapes/core/shape.h"

class CDC;
class CFreeLine;
class CIntersectListD;
class CLine;
class CLineType;
class CShapeList;
class CSinglePoint;

class CCircle : public CShape {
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
    BOOL FitThreePoints(const CDPoint& first, const CDPoint& second, const CDPoint& third);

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

    // ---- hit tests and locating (circle_hittest.cpp) -------------------------------------------
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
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

protected:
    // The temporary point of a degenerate circle.
    BOOL TempPoint(CSinglePoint& point) const { return ToSinglePoint(&point); }

    CDPoint m_centre;
    CDPoint m_radiusPoint;
    int m_direction = kCircleAnticlockwise;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
};
