/*
 * Stores the drawing attributes of a line as plain values. The setters check nothing and return
 * Ok, so a bad width or cap is kept as given and GetLastStatus has no failure to report. Code that
 * draws reads the values back through the getters.
 */
#pragma once
#include "platform/gdiplus/gdiplustypes.h"

namespace Gdiplus {

// A pen of a colour and a width in world units.
class Pen {
public:
    explicit Pen(const Color& colour, REAL width = 1.0f) : m_colour(colour), m_width(width) {}
    // Copies every attribute into a new pen, which the caller must delete.
    Pen* Clone() const { return new Pen(*this); }
    Status SetColor(const Color& c) { m_colour = c; return Ok; }
    // A null pointer is ignored and still answers Ok.
    Status GetColor(Color* c) const { if (c) *c = m_colour; return Ok; }
    Status SetWidth(REAL w) { m_width = w; return Ok; }
    REAL GetWidth() const { return m_width; }
    // Replaces all three caps at once; the dash style and the join stay as they were.
    Status SetLineCap(LineCap start, LineCap end, DashCap dash)
    {
        m_start = start;
        m_end = end;
        m_dashCap = dash;
        return Ok;
    }
    Status SetStartCap(LineCap c) { m_start = c; return Ok; }
    Status SetEndCap(LineCap c) { m_end = c; return Ok; }
    Status SetDashCap(DashCap c) { m_dashCap = c; return Ok; }
    Status SetLineJoin(LineJoin j) { m_join = j; return Ok; }
    Status SetDashStyle(DashStyle s) { m_dash = s; return Ok; }
    LineCap GetStartCap() const { return m_start; }
    LineCap GetEndCap() const { return m_end; }
    DashCap GetDashCap() const { return m_dashCap; }
    LineJoin GetLineJoin() const { return m_join; }
    DashStyle GetDashStyle() const { return m_dash; }
    Color GetColour() const { return m_colour; }
    Status GetLastStatus() const { return Ok; }

private:
    Color m_colour;
    REAL m_width;
    // A new pen draws solid lines with flat caps and mitred joins until told otherwise.
    LineCap m_start = LineCapFlat;
    LineCap m_end = LineCapFlat;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_join = LineJoinMiter;
    DashStyle m_dash = DashStyleSolid;
};

}  // namespace Gdiplus
