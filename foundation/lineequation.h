#pragma once
// The infinite straight line a·x + b·y + c = 0: its constructions, evaluations and the
// crossing of two such lines. The construction-line shape (CFreeLine) builds on it together
// with the shape base, overriding Recalculate to keep its whole-plane extent and the window
// test to honour a query window.
//
// a and b are not normalised to unit length; n = sqrt(a² + b²) is kept beside them and
// distances use c / n and n × distance.
#include "foundation/dpoint.h"
#include "foundation/drect.h"

class CIntersectParams;
class CKVObList;

class CLineEquation {
public:
    // The x axis until the owner sets the line.
    CLineEquation() = default;
    CLineEquation(double la, double lb, double lc) : a(la), b(lb), c(lc) { CLineEquation::Recalculate(); }
    CLineEquation(const CLineEquation&) = default;
    CLineEquation& operator=(const CLineEquation&) = default;
    virtual ~CLineEquation() = default;

    // Every setter ends here: the sign rule (b > 0, or b = 0 and a >= 0) and n.
    virtual void Recalculate();

    // The line through two points; FALSE (and the horizontal line through p1) when they are
    // less than 1e-6 apart.
    BOOL SetTwoPoints(const CDPoint& p1, const CDPoint& p2);
    // The line through a point at an angle in radians.
    void SetPointAngle(const CDPoint& point, double angle);
    // Keeps a and b; moves the line through the point.
    void SetThroughPoint(const CDPoint& point);
    void SetC(double newC);
    void SetCoefficients(double la, double lb, double lc);
    void MakePerpendicularThrough(const CDPoint& point, CLineEquation& out) const;
    // FALSE and unchanged when the points are equal.
    BOOL SetPerpendicularBisector(const CDPoint& p1, const CDPoint& p2);
    void MakeParallels(double d, CLineEquation& out1, CLineEquation& out2) const;
    // The parallel at distance d on the side of the point (the positive side, and FALSE, when
    // the point lies on the line).
    BOOL SetParallelOnSide(const CLineEquation& line, double d, const CDPoint& point);

    // Direction in [0, pi).
    double GetAngle() const;
    // Two points of the line 100 apart along one axis.
    void GetTwoPoints(CDPoint& p1, CDPoint& p2) const;
    // The point of the line nearest to the given point.
    CDPoint FootOfPoint(const CDPoint& point) const;
    // a·x + b·y + c, not divided by n.
    double Evaluate(double x, double y) const { return a * x + b * y + c; }
    double Evaluate(const CDPoint& p) const { return Evaluate(p.x, p.y); }
    // The signed distance.
    double SideOfPoint(double x, double y) const { return Evaluate(x, y) / n; }
    double SideOfCDPoint(const CDPoint& p) const { return SideOfPoint(p.x, p.y); }
    // 1, -1, or 0 within 1e-6 (not divided by n).
    int SideOfPointSign(double x, double y) const;
    int SideOfCDPointSign(const CDPoint& p) const { return SideOfPointSign(p.x, p.y); }

    BOOL IsSameLine(const CLineEquation& other) const;
    // Appends the crossing as a node of kind 12 and returns 1; otherwise 0 with the params'
    // result code 3 (same line), 4 (parallel) or 5 (out of range).
    int IntersectFreeLine(const CLineEquation& other, CKVObList* list, CIntersectParams* params) const;
    // The offsets c of the hatch lines (a, b, v), v from first to last by step, that cover the
    // rectangle; the hatch runs through the reference point at the angle (degrees), turned by
    // 90 degrees when across is TRUE. FALSE when there are no hatch lines.
    BOOL HatchRange(const CDRect& rect, const CDPoint& reference, double angleDegrees, double spacing, double& first,
                    double& last, double& step, BOOL across);

    double a = 0.0;
    double b = 1.0;
    double c = 0.0;
    double n = 1.0;

protected:
    // TRUE when the query window rules this pair out; the shape form tests its window here.
    virtual BOOL WindowExcludesPair(const CLineEquation& other, const CIntersectParams* params) const;
};
