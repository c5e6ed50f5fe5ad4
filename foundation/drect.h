#pragma once
// The axis-aligned rectangle of the drawing, in drawing units with the y axis up: top is the
// largest y. Declared left, top, right, bottom; stored left, bottom, right, top.
#include "foundation/dpoint.h"
#include "platform/base/cobject.h"
#include "platform/base/wintypes.h"

class CDRect : public CObject {
    DECLARE_SERIAL(CDRect)
public:
    CDRect() = default;
    CDRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    CDRect(const CDRect& other) : CObject(), left(other.left), top(other.top), right(other.right), bottom(other.bottom) {}
    CDRect& operator=(const CDRect& other)
    {
        left = other.left;
        top = other.top;
        right = other.right;
        bottom = other.bottom;
        return *this;
    }

    // The framework's entry stores nothing: rectangles are archived through SerializeEx.
    void Serialize(CArchive&) override {}
    virtual void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);

    void SetEmpty() { left = top = right = bottom = 0.0; }
    BOOL IsNull() const { return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0; }
    BOOL Equals(const CDRect& other) const;
    BOOL NotEquals(const CDRect& other) const { return !Equals(other); }
    void SetToPoint(const CDPoint& p);
    void SetFromPoints(const CDPoint& a, const CDPoint& b);
    // From a device rectangle (y down): the y values change sign.
    void FromDeviceRect(const RECT& r);
    BOOL GetCentre(CDPoint& out) const;
    // Edges included.
    BOOL Contains(const CDPoint& p) const;
    // Strictly inside the rectangle grown by d.
    BOOL ContainsTol(const CDPoint& p, double d) const;
    // Touching edges count as intersecting.
    BOOL Intersects(const CDRect& other) const;
    BOOL IntersectsTol(const CDRect& other, double d) const;
    // This = the common part of a and b; all zeros and FALSE when they do not meet.
    BOOL Intersect(const CDRect& a, const CDRect& b);
    BOOL IntersectWith(const CDRect& other);
    void Union(const CDRect& a, const CDRect& b);
    // An empty rectangle takes part as the point (0, 0).
    void UnionWith(const CDRect& other);
    void IncludePoint(const CDPoint& p);
    void Inflate(double dx, double dy);
    // A negative factor mirrors the rectangle, which is then no longer normalised.
    void ScaleAboutCentre(double fx, double fy);

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }

    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};
