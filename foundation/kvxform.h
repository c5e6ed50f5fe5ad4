#pragma once
// The 2D affine transform in the operating system's world-transform order: a point (x, y)
// maps to (x·m11 + y·m21 + dx, x·m12 + y·m22 + dy). Used for the parts of shapes that are not
// plain point lists: fills, bitmaps, character outlines, circles that must stay circles.
#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "foundation/kvobject.h"

class CLineEquation;

// The schema word the transform writes (and reads without testing).
inline constexpr WORD kKVXFormSchema = 1;

class CKVXForm : public CKVObject {
    DECLARE_SERIAL(CKVXForm)
public:
    CKVXForm() = default;   // identity
    CKVXForm(double a11, double a12, double a21, double a22, double tx, double ty)
        : m11(a11), m12(a12), m21(a21), m22(a22), dx(tx), dy(ty) {}
    CKVXForm(const CKVXForm& other) : CKVObject() { Copy(other); }
    CKVXForm& operator=(const CKVXForm& other)
    {
        Copy(other);
        return *this;
    }

    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    void SetIdentity();
    void SetTranslation(const CDSize& size);
    void Copy(const CKVXForm& other);
    void FromFloats(const float values[6]);
    // Each value clamped to the float range.
    void ToFloats(float values[6]) const;

    BOOL Equals(const CKVXForm& other) const;
    BOOL NotEquals(const CKVXForm& other) const { return !Equals(other); }
    BOOL IsIdentity() const;
    BOOL IsTranslationOnly() const;
    BOOL IsUniformScale() const;
    BOOL IsAxisUniform() const;

    // out = a followed by b; out may be a or b.
    static void Multiply(CKVXForm& out, const CKVXForm& a, const CKVXForm& b);
    // FALSE (and out the identity) when the transform cannot be inverted.
    BOOL Invert(CKVXForm& out) const;

    // Rotation about a point, anticlockwise with the y axis up (clockwise when the flag is set).
    void RotateAbout(const CDPoint& point, double angle, BOOL clockwise);
    void ScaleAbout(const CDPoint& point, const CDSize& size);
    // Scaling perpendicular to a line; factor -1 mirrors in it.
    void BuildScaleAcrossLine(const CLineEquation& line, double factor, BOOL clockwise);
    void BuildMirrorInLine(const CLineEquation& line, BOOL clockwise);
    // Slant along a straight line: its supporting line and its start direction (radians); the
    // angle in degrees is negated when clockwise is set.
    void BuildSlant(const CLineEquation& support, double startDirection, double angleDegrees, BOOL clockwise);

    CDPoint TransformPoint(const CDPoint& p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }

    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};
