#pragma once
// The map of a character's glyph points, in font units, onto the drawing.
#include <cmath>

#include "foundation/dpoint.h"
#include "foundation/geomconst.h"
#include "text/char.h"
#include "text/textconst.h"

// The map of glyph points onto the drawing for one character: its factors, and the sines and
// cosines of its angles, worked out once for all the points of its outline.
class CGlyphMap {
public:
    explicit CGlyphMap(const CChar& c)
        : m_rx(c.Style().m_xScale), m_ry(c.Style().m_yScale), m_flipped(c.Style().m_flipped != 0),
          m_advance(m_flipped ? c.m_advance.cx : 0.0), m_shiftX(c.Style().m_xScale != 0.0),
          m_shiftY(c.Style().m_yScale != 0.0),
          m_placement(c.m_placement), m_position(c.m_position)
    {
        if (c.m_fitMode == 2) {
            m_rx = c.Style().m_xScale * c.FitFactor();
        } else if (c.m_fitMode == 3) {
            m_rx = c.Style().m_xScale * c.FitFactor();
            m_ry = c.Style().m_yScale * c.FitFactor();
        }
        if (m_shiftX)
            m_offsetX = m_rx / c.Style().m_xScale * c.Style().m_scriptOffset.x;
        if (m_shiftY)
            m_offsetY = m_ry / c.Style().m_yScale * c.Style().m_scriptOffset.y;
        switch (m_placement) {
        case kPlacementFree: {
            // An upright character needs no tangent, sine or cosine: at zero they are the angle
            // itself and one, and a map is made on every paint of a character laid out plain.
            const double slant = c.Style().m_slant * kPi / 180.0;
            m_slant = slant == 0.0 ? slant : std::tan(slant);
            const double a = c.Style().m_angle * kPi / 180.0;
            m_cos = a == 0.0 ? 1.0 : std::cos(a);
            m_sin = a == 0.0 ? a : std::sin(a);
            break;
        }
        case kPlacementVerticalSlant:
        case kPlacementHorizontalSlant:
            m_sin = std::sin(c.PlacementAngle());
            m_cos = std::cos(c.PlacementAngle());
            break;
        default:
            break;
        }
    }

    // Neither turned nor slanted: the map moves and scales each axis on its own (a flip too), so
    // the bounds of a mapped outline are the mapped bounds.
    bool KeepsAxes() const { return m_slant == 0.0 && m_sin == 0.0 && m_cos == 1.0; }

    const CDPoint& Position() const { return m_position; }
    // The same map for a character at the origin: what characters of one glyph at one size have
    // in common.
    CGlyphMap AtOrigin() const
    {
        CGlyphMap origin(*this);
        origin.m_position = CDPoint(0.0, 0.0);
        return origin;
    }
    // Everything but the position is the same.
    bool SamePlacement(const CGlyphMap& o) const
    {
        return m_rx == o.m_rx && m_ry == o.m_ry && m_flipped == o.m_flipped && m_advance == o.m_advance
            && m_shiftX == o.m_shiftX && m_shiftY == o.m_shiftY && m_offsetX == o.m_offsetX && m_offsetY == o.m_offsetY
            && m_placement == o.m_placement && m_slant == o.m_slant && m_cos == o.m_cos && m_sin == o.m_sin;
    }

    void Apply(CDPoint& point) const
    {
        double x = m_flipped ? m_advance - m_rx * point.x : m_rx * point.x;
        double y = m_ry * point.y;
        if (m_shiftX)
            x += m_offsetX;
        if (m_shiftY)
            y += m_offsetY;
        switch (m_placement) {
        case kPlacementFree: {
            x += m_slant * y;
            const double rxp = x * m_cos - y * m_sin;
            y = x * m_sin + y * m_cos;
            x = rxp;
            break;
        }
        case kPlacementVerticalSlant:
            x = x + y * m_sin;
            y = y * m_cos;
            break;
        case kPlacementHorizontalSlant:
            x = x - y * m_sin;
            y = y * m_cos;
            break;
        default:
            break;
        }
        point.x = x + m_position.x;
        point.y = y + m_position.y;
    }

private:
    double m_rx, m_ry;
    bool m_flipped;
    // Only a flipped glyph is mirrored about its advance: the others keep none, so that the
    // letters of a text at one size have one map at the origin.
    double m_advance;
    bool m_shiftX, m_shiftY;
    double m_offsetX = 0.0, m_offsetY = 0.0;
    int m_placement;
    double m_slant = 0.0, m_cos = 1.0, m_sin = 0.0;
    CDPoint m_position;
};

