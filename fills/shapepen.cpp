/*
 * Sets, compares, scales and stores the pen that outlines and hatch lines are drawn with. The
 * setters and both ways of copying end in Set, which takes the values unchecked. The style decides
 * which fields count: pitch, phase and direction matter to patterned styles alone, so comparing,
 * scaling and storing all branch on it.
 */
#include "fills/shapepen.h"

#include <cmath>

#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"

CShapePen::CShapePen() { SetDefault(); }

CShapePen::CShapePen(int style)
{
    if (style == kPenStyleNone) {
        SetInvisible();
    } else {
        SetDefault();
        m_style = style;
    }
}

CShapePen::CShapePen(int style, double width, double pitch, COLORREF colour, BYTE phase)
    : m_width(width), m_pitch(pitch), m_style(style), m_colour(colour), m_phase(phase), m_reversed(0)
{
}

CShapePen::CShapePen(const CShapePen& other) { CopyFrom(other); }

CShapePen& CShapePen::operator=(const CShapePen& other)
{
    CopyFrom(other);
    return *this;
}

void CShapePen::SetDefault() { Set(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0, 0); }

void CShapePen::SetInvisible() { Set(kPenStyleNone, 0.0, kDefaultPenPitch, 0, 0, 0); }

void CShapePen::SetPlainColour(COLORREF colour) { Set(kPenStylePlain, 0.0, kDefaultPenPitch, colour, 0, 0); }

void CShapePen::Set(int style, double width, double pitch, COLORREF colour, BYTE phase, int reversed)
{
    m_style = style;
    m_width = width;
    m_pitch = pitch;
    m_colour = colour;
    m_phase = phase;
    m_reversed = static_cast<BYTE>(reversed);
}

void CShapePen::CopyFrom(const CShapePen& other)
{
    if (&other == this)
        return;
    Set(other.m_style, other.m_width, other.m_pitch, other.m_colour, other.m_phase, other.m_reversed);
}

// Two invisible pens match whatever else they hold. Pitch, phase and direction are left out, so
// dashed pens that differ only in pitch are the same here but not for Equals.
BOOL CShapePen::IsSameAs(const CShapePen& other) const
{
    if (m_style != other.m_style)
        return FALSE;
    if (m_style == kPenStyleNone)
        return TRUE;
    return m_width == other.m_width && m_colour == other.m_colour;
}

// Stricter than IsSameAs: invisible pens must agree in width and colour too, and patterned ones in
// pitch. Phase and direction are not compared.
BOOL CShapePen::Equals(const CShapePen& other) const
{
    if (m_style != other.m_style || m_width != other.m_width || m_colour != other.m_colour)
        return FALSE;
    return !IsPatterned() || m_pitch == other.m_pitch;
}

void CShapePen::Scale(double factor)
{
    if (m_style == kPenStyleNone)
        return;
    if (std::fabs(m_width) > kFillTolerance)
        m_width *= factor;
    if (m_style != kPenStylePlain)
        m_pitch *= factor;
}

// Unlike Scale, this scales an invisible pen as well. Width 2 with factor 1.5 becomes 3 and gives
// TRUE; a plain pen of zero width gives FALSE for every factor.
BOOL CShapePen::ApplyScale(double factor)
{
    BOOL changed = FALSE;
    if (std::fabs(m_width) > kFillTolerance) {
        const double w = m_width * factor;
        changed = changed || w != m_width;
        m_width = w;
    }
    if (IsPatterned()) {
        const double p = m_pitch * factor;
        changed = changed || p != m_pitch;
        m_pitch = p;
    }
    return changed;
}

void CShapePen::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kPenSchemaCurrent << static_cast<WORD>(m_style);
        // An invisible pen's record ends after the style, a plain one adds width and colour, and a
        // patterned one puts phase, direction and pitch before those. The reading branches depend
        // on this order.
        if (IsPatterned()) {
            ar << m_phase << static_cast<BYTE>(m_reversed) << m_pitch;
        }
        if (m_style != kPenStyleNone)
            ar << m_width << static_cast<DWORD>(m_colour);
    } else {
        const WORD schema = ReadSchema(ar, kPenSchemaFirst, kPenSchemaCurrent);
        WORD style = 0;
        ar >> style;
        // The style is stored as a WORD, so its sign has to be restored: -1 is written as 65535
        // and becomes -1 again here.
        const int signedStyle = static_cast<SHORT>(style);
        BYTE phase = 0;
        BYTE reversed = 0;
        DWORD colour = 0;
        // This schema holds every field for every style, so all are read even for an invisible
        // pen; skipping some would misplace everything read after it.
        if (schema == kPenSchemaFirst) {
            ar >> phase >> reversed >> m_width >> m_pitch >> colour;
            m_style = signedStyle;
            m_phase = phase;
            m_reversed = reversed;
            m_colour = colour;
        } else if (signedStyle == kPenStyleNone) {
            SetInvisible();
        } else if (signedStyle == kPenStylePlain) {
            SetDefault();
            // Only the current schema stores a plain pen's width; with the others it stays at the
            // 0 from SetDefault.
            if (schema == kPenSchemaCurrent)
                ar >> m_width;
            ar >> colour;
            m_colour = colour;
        } else {
            m_style = signedStyle;
            ar >> phase >> reversed;
            if (schema == kPenSchemaWidthBeforePitch)
                ar >> m_width >> m_pitch;
            else
                ar >> m_pitch >> m_width;
            ar >> colour;
            m_phase = phase;
            m_reversed = reversed;
            m_colour = colour;
        }
        // A width or pitch beyond the coordinate range makes outlines and dashes beyond any
        // double.
        RequireWithinRange({m_width, m_pitch});
    }
    PollAbort(abortMode, abortFlag);
}
