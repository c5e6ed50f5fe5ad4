#pragma once
// The numerical core under the Bezier curve shape: plain control polygons of degree 2 or 3,
// evaluation, halving by de Casteljau's construction, the piece between two parameters, the
// flatness test, and the guarded recursive walk that every length, distance, drawing and
// intersection question of a curve runs on. Nothing here allocates: a walk keeps its halves on
// the stack.
#include <cmath>
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/intersectparams.h"

struct BezierPoint {
    double x = 0.0;
    double y = 0.0;
};

struct BezierPiece {
    int degree = 3;
    BezierPoint p[4];

    const BezierPoint& Start() const { return p[0]; }
    const BezierPoint& End() const { return p[degree]; }
};

inline BezierPoint ToBezierPoint(const CDPoint& p) { return {p.x, p.y}; }
inline CDPoint ToCDPoint(const BezierPoint& p) { return CDPoint(p.x, p.y); }
inline BezierPoint Mid(const BezierPoint& a, const BezierPoint& b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

BezierPoint BezierPointAt(const BezierPiece& b, double t);
// The first and second derivatives at t.
BezierPoint BezierDerivative(const BezierPiece& b, double t);
BezierPoint BezierSecondDerivative(const BezierPiece& b, double t);
// The two halves at t = 0.5.
void SplitBezierHalf(const BezierPiece& b, BezierPiece* first, BezierPiece* second);
// The piece between the parameters (polar forms); a > b runs backwards.
BezierPiece BezierSubPiece(const BezierPiece& b, double a, double t);
// Exact bounding box: left, bottom, right, top.
void BezierBounds(const BezierPiece& b, double* left, double* bottom, double* right, double* top);

// The flatness test against a tolerance: every inner point within tol of P0 in both axes, or
// (with the chord test) every inner point projecting into the chord's span and closer than tol
// to its line. A degenerate chord is never flat by the chord test.
bool BezierIsFlat(const BezierPiece& b, double tol, bool chordTest);

// The end of every flat piece of the curve appended in order, with its parameter when ts is
// given: the walk below with the tolerance, the chord test and the depth limit given, its depth
// counted on the stack and its pieces by the same budget, and the same message when it
// approximates. Flattening runs for every curve drawn, so it has this walk of its own.
void FlattenBezier(const BezierPiece& b, double tol, bool chordTest, int depthLimit, std::vector<CDPoint>* points,
                   std::vector<double>* ts);

// One top-level walk over a curve: it carries the intersect parameters' depth counter, shows
// message 18025 at most once when a piece beyond the depth limit is taken as flat, and bounds
// the number of pieces visited so that no curve keeps a walk going for ever.
class CBezierWalk {
public:
    explicit CBezierWalk(CIntersectParams* params) : m_params(params) {}
    ~CBezierWalk();
    CBezierWalk(const CBezierWalk&) = delete;
    CBezierWalk& operator=(const CBezierWalk&) = delete;

    CIntersectParams* Params() const { return m_params; }
    // Raises the depth counter and answers whether the piece counts as flat (depth guard and
    // piece budget included). Every Enter is matched by a Leave.
    bool Enter(const BezierPiece& b);
    void Leave() { --m_params->m_depth; }
    // The walk ran out of depth or budget somewhere and approximated.
    bool Approximated() const { return m_approximated; }

    // Visits the flat pieces in order with their parameter intervals: flat(piece, ta, tb)
    // returns true to stop the walk. descend(piece) may prune a piece before it is examined.
    template <typename Flat, typename Descend>
    bool Walk(const BezierPiece& b, double ta, double tb, Flat&& flat, Descend&& descend)
    {
        if (!descend(b))
            return false;
        bool stop = false;
        if (Enter(b)) {
            stop = flat(b, ta, tb);
        } else {
            BezierPiece first, second;
            SplitBezierHalf(b, &first, &second);
            const double tm = (ta + tb) * 0.5;
            stop = Walk(first, ta, tm, flat, descend) || Walk(second, tm, tb, flat, descend);
        }
        Leave();
        return stop;
    }
    template <typename Flat>
    bool Walk(const BezierPiece& b, double ta, double tb, Flat&& flat)
    {
        return Walk(b, ta, tb, flat, [](const BezierPiece&) { return true; });
    }

private:
    void Warn();

    CIntersectParams* m_params;
    long m_pieces = 0;
    bool m_approximated = false;
    bool m_warned = false;
};
