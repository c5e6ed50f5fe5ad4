#pragma once
// Readers of stored drawings and fonts refuse a number that is not finite: a NaN or an infinity
// would poison every extent, frame and layout computed from it, so the file is refused as
// malformed before the value is used.
#include <cmath>
#include <functional>
#include <initializer_list>

#include "platform/base/exceptions.h"

inline void RequireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            AfxThrowArchiveException(CArchiveException::badIndex);
}

// The program's coordinate range (mm) either side of the origin: ten kilometres, far beyond any
// sheet or machine bed, where the drawing's arithmetic and the views' device units still hold.
// Typed points and numbers read from files stay inside it; a product or a square of two such
// numbers stays far from the end of the double range.
inline constexpr double kCoordinateRange = 1.0e7;

// False for a NaN as for a number beyond the coordinate range.
inline bool WithinCoordinateRange(double v) { return std::fabs(v) <= kCoordinateRange; }

// While the shapes of a drawing are read, one shape beyond the range need not cost the whole
// drawing: the reader of the drawing's shape list opens this scope, a finite value beyond the
// range is then brought to the range's edge, so that its record is read to the end and the
// rebuild stays finite, and counted, and the list leaves the shape that held it out. One
// reading at a time on a thread; the scopes do not nest.
class CRangeTolerance {
public:
    CRangeTolerance()
    {
        s_open = true;
        s_met = 0;
        s_leftOut = 0;
        s_refused = 0;
        s_leftOutDamaged = 0;
        s_listTaken = false;
        s_memberListOffered = false;
    }
    ~CRangeTolerance() { s_open = false; }
    CRangeTolerance(const CRangeTolerance&) = delete;
    CRangeTolerance& operator=(const CRangeTolerance&) = delete;

    // Values brought to the edge so far.
    static unsigned long Met() { return s_met; }
    static void Count() { ++s_met; }
    static bool Open() { return s_open; }
    // Shapes the drawing's list left out.
    static unsigned long LeftOut() { return s_leftOut; }
    static void CountLeftOut() { ++s_leftOut; }
    // Records read to their end whose data their kind cannot take, and the shapes the drawing's
    // list left out for them.
    static unsigned long Refused() { return s_refused; }
    static void CountRefused() { ++s_refused; }
    static unsigned long LeftOutDamaged() { return s_leftOutDamaged; }
    static void CountLeftOutDamaged() { ++s_leftOutDamaged; }
    // True for the first shape list read in an open scope, the one that leaves shapes out, and
    // for a group's member list offered just before it is read: a group keeps its other members
    // when one is left out. The lists of paths (and of anything else) inside them leave their
    // whole shape to the list that holds it.
    static bool TakeList()
    {
        if (!s_open)
            return false;
        if (s_memberListOffered) {
            s_memberListOffered = false;
            return true;
        }
        if (s_listTaken)
            return false;
        s_listTaken = true;
        return true;
    }
    static void OfferMemberList() { s_memberListOffered = s_open; }
    // A list that left a shape out has dealt with what that shape met: the shape holding the
    // list is kept.
    static void Settle(unsigned long met, unsigned long refused)
    {
        s_met = met;
        s_refused = refused;
    }

private:
    static inline thread_local bool s_open = false;
    static inline thread_local bool s_listTaken = false;
    static inline thread_local bool s_memberListOffered = false;
    static inline thread_local unsigned long s_met = 0;
    static inline thread_local unsigned long s_leftOut = 0;
    static inline thread_local unsigned long s_refused = 0;
    static inline thread_local unsigned long s_leftOutDamaged = 0;
};

// A shape record read to its end whose data the kind cannot take (a path whose nodes are out of
// order): the file is refused as damaged, or, inside a range tolerance, the refusal is counted,
// the reader returns, and the drawing's list leaves the shape out. The record was framed whole,
// so the next shape's record follows.
inline void RefuseReadRecord()
{
    if (!CRangeTolerance::Open())
        AfxThrowArchiveException(CArchiveException::badIndex);
    CRangeTolerance::CountRefused();
}

// Coordinates, widths, sizes, factors and angles of a stored drawing: a value beyond the
// coordinate range is as damaged as one that is not finite, since the geometry built on it
// (offsets, squares, crossings) overflows to infinity, so the file is refused before its use,
// or, inside a range tolerance, the value goes to the edge and its shape is left out.
inline void RequireWithinRange(std::initializer_list<std::reference_wrapper<double>> values)
{
    for (double& v : values) {
        if (WithinCoordinateRange(v))
            continue;
        if (!CRangeTolerance::Open() || !std::isfinite(v))
            AfxThrowArchiveException(CArchiveException::badIndex);
        v = std::copysign(kCoordinateRange, v);
        CRangeTolerance::Count();
    }
}
