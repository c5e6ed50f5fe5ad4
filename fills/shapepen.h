#pragma once
// The outline pen of a shape and the line pen of hatch fills. A pen names its dash pattern by
// line-type id; the outline code of each shape kind lays the dashes out with the pen's pitch and
// phase. A pen is a value: embedded in its owner and copied, never shared. It has no virtual
// functions, as every shape holds one: a table pointer would be paid for a million times.
#include "fills/fillids.h"
#include "foundation/kvobject.h"

class CShapePen {
public:
    CShapePen();
    explicit CShapePen(int style);
    CShapePen(int style, double width, double pitch, COLORREF colour, BYTE phase);
    CShapePen(const CShapePen& other);
    CShapePen& operator=(const CShapePen& other);
    ~CShapePen() = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);

    void SetDefault();
    void SetInvisible();
    void SetPlainColour(COLORREF colour);
    void Set(int style, double width, double pitch, COLORREF colour, BYTE phase, int reversed);
    void CopyFrom(const CShapePen& other);

    BOOL IsNone() const { return m_style == kPenStyleNone; }
    // Negative styles are the layer and special markers, which draw as plain lines.
    BOOL IsPlain() const { return m_style == kPenStylePlain || m_style < 0; }
    // Phase, direction and pitch only matter for patterned styles.
    BOOL IsPatterned() const { return m_style != kPenStyleNone && m_style != kPenStylePlain; }
    BOOL IsSameAs(const CShapePen& other) const;
    BOOL Equals(const CShapePen& other) const;
    BOOL Differs(const CShapePen& other) const { return !Equals(other); }

    void Scale(double factor);
    // Scales by a request's factor, the width of every style included; TRUE when changed.
    BOOL ApplyScale(double factor);

    // The small fields come last and together: every shape holds a pen, and places its own small
    // fields in the bytes after them.
    double m_width = 0.0;
    double m_pitch = kDefaultPenPitch;
    int m_style = kPenStylePlain;
    COLORREF m_colour = 0;
    BYTE m_phase = 0;
    // 1 when the dashes run from the end; stored as a byte.
    BYTE m_reversed = 0;
};
