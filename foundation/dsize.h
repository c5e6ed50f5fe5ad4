#pragma once
// A size or a displacement in drawing units; stored bare like CDPoint.
#include "foundation/kvobject.h"

class CDSize : public CKVObject {
    DECLARE_SERIAL(CDSize)
public:
    CDSize() = default;
    CDSize(double x, double y) : cx(x), cy(y) {}
    CDSize(const CDSize& other) : CKVObject(), cx(other.cx), cy(other.cy) {}
    CDSize& operator=(const CDSize& other)
    {
        cx = other.cx;
        cy = other.cy;
        return *this;
    }

    // The same coordinates exactly, as a copy holds them (Equals allows for rounding).
    friend bool operator==(const CDSize& a, const CDSize& b) { return a.cx == b.cx && a.cy == b.cy; }

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // Direction in degrees in [0, 360); 0 for the zero size.
    double AngleDegrees() const;
    CDSize& operator+=(const CDSize& other);
    CDSize Plus(const CDSize& other) const;
    void SetZero() { cx = cy = 0.0; }

    double cx = 0.0;
    double cy = 0.0;
};
