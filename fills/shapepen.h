#pragma once
// The outline pen of a shape and the line pen of hatch fills. A pen names its dash pattern by
// line-type id; the outline code of each shape kind lays the dashes out with the pen's pitch and
// phase. A pen is a value: embedded in its owner and copied, never shared.
#include "fills/fillids.h"
#include "foundation/kvobject.h"

class CShapePen : public CKVObject {
    DECLARE_SERIAL(CShapePen)
public:
    CShapePen();
    explicit CShapePen(int style);
    CShapePen(int style, double width, double pitch, COLORREF colour, BYTE phase);
    CShapePen(const CShapePen& other);
    CShapePen& operator=(const CShapePen& other);
    ~CShapePen() override = default;

    BOOL IsSaveable() const override { return TRUE; }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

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

    // The small fields come together so that the pen packs without holes: every shape holds one.
    int m_style = kPenStylePlain;
    int m_reversed = 0;
    COLORREF m_colour = 0;
    BYTE m_phase = 0;
    double m_width = 0.0;
    double m_pitch = kDefaultPenPitch;
};
