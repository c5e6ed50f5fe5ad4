#pragma once
// Points and sizes in drawing units (millimetres, y up), in double precision. They fit the
// stored-object model so that they can sit in object lists, but they are stored bare (no
// schema word) and their runtime class names the framework's object class as its base, so
// they are not "kind of" CKVObject and have no list type code.
#include "foundation/kvobject.h"

class CDSize;

class CDPoint : public CKVObject {
    DECLARE_SERIAL(CDPoint)
public:
    CDPoint() = default;
    CDPoint(double px, double py) : x(px), y(py) {}
    CDPoint(const CDPoint& other) : CKVObject(), x(other.x), y(other.y) {}
    CDPoint& operator=(const CDPoint& other)
    {
        x = other.x;
        y = other.y;
        return *this;
    }

    // The same coordinates exactly, as a copy holds them (Equals allows for rounding).
    friend bool operator==(const CDPoint& a, const CDPoint& b) { return a.x == b.x && a.y == b.y; }

    CKVObject* Duplicate() const override;
    BOOL IsSaveable() const override { return TRUE; }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // Both coordinates within 1e-6.
    BOOL Equals(const CDPoint& other) const;
    BOOL NotEquals(const CDPoint& other) const { return !Equals(other); }
    BOOL operator+=(const CDPoint& other);
    void CopyOffset(CDPoint& out, const CDPoint& offset) const;
    CDPoint Offset(const CDSize& size) const;
    CDSize Minus(const CDPoint& other) const;
    void SetMidpoint(const CDPoint& a, const CDPoint& b);
    double Distance(const CDPoint& other) const;
    double DistanceTo(double px, double py) const;
    // Length and direction of (x, y) as a vector; direction in [0, 2 pi).
    double Length() const;
    double Angle() const;
    // Direction from this point to the other in [0, 2 pi); differences below 1e-6 count as 0.
    double AngleTo(const CDPoint& other) const;
    // The same in degrees, snapped to 0, 90, 180 and 270 within 1e-6.
    double AngleToDegrees(const CDPoint& other) const;
    // The point at a distance towards the target; FALSE (and a step along +x) when the target
    // is this point.
    BOOL PointTowards(const CDPoint& target, double distance, CDPoint& out) const;
    // From the 16.16 fixed values of a glyph outline point.
    void SetFromPointFx(LONG fixedX, LONG fixedY);

    double x = 0.0;
    double y = 0.0;
};

// A point with a height.
class CDPointz : public CDPoint {
    DECLARE_SERIAL(CDPointz)
public:
    CDPointz() = default;
    CDPointz(double px, double py, double pz) : CDPoint(px, py), z(pz) {}
    CDPointz(const CDPointz& other) = default;
    friend bool operator==(const CDPointz& a, const CDPointz& b)
    {
        return static_cast<const CDPoint&>(a) == static_cast<const CDPoint&>(b) && a.z == b.z;
    }
    CDPointz& operator=(const CDPointz& other)
    {
        CDPoint::operator=(other);
        z = other.z;
        return *this;
    }
    // Duplicating keeps the inherited behaviour: a plain CDPoint with x and y.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    double z = 0.0;
};

// A 16.16 fixed value (signed integer part, unsigned fraction) as a double.
double FixedToDouble(LONG fixed);
