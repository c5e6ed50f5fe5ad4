/*
 * Implements the two one-colour fills: how their values are set, compared, copied and stored.
 * Cloning runs through the copy constructor into CopyFrom, and resetting runs through SetDefaults.
 * A new value therefore has to be added to those, to the comparisons and to both halves of
 * SerializeEx, where the reading order must match the writing order.
 */
#include "fills/solidfillvar.h"
#include "foundation/recordschema.h"

#include <new>

IMPLEMENT_SERIAL(CSolidFillVar, CFillVar, 1)
IMPLEMENT_SERIAL(CScreenHatchFillVar, CFillVar, 1)

CSolidFillVar::CSolidFillVar() { SetDefaults(TRUE); }

// The base starts fresh instead of being copied, and CopyFrom then brings the values over. Brushes
// count their holds inside the fill, so a clone must not begin with the holders of its original.
CSolidFillVar::CSolidFillVar(const CSolidFillVar& other) : CFillVar() { CopyFrom(other); }

void CSolidFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The three options are stored as single bytes and so must lie in 0..255; of a larger
        // value only the low byte is kept, and 257 would be read back as 1.
        ar << kSolidFillSchema << static_cast<DWORD>(m_colour) << m_passAngle
           << static_cast<BYTE>(m_alternateDirection) << static_cast<BYTE>(m_toolLift)
           << static_cast<BYTE>(m_optimiseOrder);
    } else {
        ReadSchema(ar, kSolidFillSchema, this);
        DWORD colour = 0;
        BYTE b = 0, c = 0, d = 0;
        ar >> colour >> m_passAngle >> b >> c >> d;
        m_colour = colour;
        m_alternateDirection = b;
        m_toolLift = c;
        m_optimiseOrder = d;
    }
    PollAbort(abortMode, abortFlag);
}

// The angle reported is that of the passes. A null pointer is allowed and just asks whether the
// fill has an angle.
BOOL CSolidFillVar::GetAngle(double* angle) const
{
    if (angle)
        *angle = m_passAngle;
    return TRUE;
}

BOOL CSolidFillVar::GetColourIfAny(COLORREF* colour) const
{
    if (colour)
        *colour = m_colour;
    return TRUE;
}

BOOL CSolidFillVar::SetOptionB(int value)
{
    m_alternateDirection = value;
    return TRUE;
}

BOOL CSolidFillVar::SetOptionC(int value)
{
    m_toolLift = value;
    return TRUE;
}

BOOL CSolidFillVar::SetOptionD(int value)
{
    m_optimiseOrder = value;
    return TRUE;
}

// A fill of another kind fails the cast and is unequal. Only colour and pass angle count here: two
// fills that differ in m_toolLift alone are equal for IsEqual but not for IsSameFull.
BOOL CSolidFillVar::IsEqual(const CFillVar& other) const
{
    const auto* o = dynamic_cast<const CSolidFillVar*>(&other);
    return o && o->m_colour == m_colour && o->m_passAngle == m_passAngle;
}

BOOL CSolidFillVar::IsSameFull(const CFillVar& other) const
{
    if (!IsEqual(other))
        return FALSE;
    // The static cast relies on IsEqual, which answers TRUE only for another solid fill.
    const auto& o = static_cast<const CSolidFillVar&>(other);
    return o.m_alternateDirection == m_alternateDirection && o.m_toolLift == m_toolLift &&
           o.m_optimiseOrder == m_optimiseOrder;
}

BOOL CSolidFillVar::ResetDefaults()
{
    SetDefaults(TRUE);
    return TRUE;
}

// With withColour zero the colour survives and only the pass settings go back to their defaults.
void CSolidFillVar::SetDefaults(int withColour)
{
    if (withColour)
        m_colour = 0;
    m_alternateDirection = 1;
    m_passAngle = 0.0;
    m_toolLift = 0;
    m_optimiseOrder = 0;
}

BOOL CSolidFillVar::SetAngle(double angle)
{
    m_passAngle = angle;
    return TRUE;
}

BOOL CSolidFillVar::SetColour(COLORREF colour)
{
    m_colour = colour;
    return TRUE;
}

void CSolidFillVar::SetSilhouetteColour(CShape*, COLORREF colour, int, int) { m_colour = colour; }

void CSolidFillVar::CopyFrom(const CFillVar& other)
{
    CopyBaseFrom(other);
    // Assigning through CSolidValues copies the five values at once and leaves the base alone.
    // From a fill of another kind only the base values are taken, and these five stay as they
    // were.
    if (const auto* o = dynamic_cast<const CSolidFillVar*>(&other))
        static_cast<CSolidValues&>(*this) = *o;
}

// Null when memory runs out, so callers must check the result.
CFillVar* CSolidFillVar::Clone() const { return new (std::nothrow) CSolidFillVar(*this); }

CScreenHatchFillVar::CScreenHatchFillVar() { SetDefaults(TRUE); }

CScreenHatchFillVar::CScreenHatchFillVar(const CScreenHatchFillVar& other) : CFillVar() { CopyFrom(other); }

void CScreenHatchFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kScreenHatchSchema << static_cast<DWORD>(m_colour);
    } else {
        ReadSchema(ar, kScreenHatchSchema, this);
        DWORD colour = 0;
        ar >> colour;
        m_colour = colour;
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CScreenHatchFillVar::GetColourIfAny(COLORREF* colour) const
{
    if (colour)
        *colour = m_colour;
    return TRUE;
}

BOOL CScreenHatchFillVar::IsEqual(const CFillVar& other) const
{
    const auto* o = dynamic_cast<const CScreenHatchFillVar*>(&other);
    return o && o->m_colour == m_colour;
}

BOOL CScreenHatchFillVar::ResetDefaults()
{
    SetDefaults(TRUE);
    return TRUE;
}

// The colour is this fill's only value, so with withColour zero nothing changes.
void CScreenHatchFillVar::SetDefaults(int withColour)
{
    if (withColour)
        m_colour = kDefaultScreenHatchColour;
}

BOOL CScreenHatchFillVar::SetColour(COLORREF colour)
{
    m_colour = colour;
    return TRUE;
}

void CScreenHatchFillVar::CopyFrom(const CFillVar& other)
{
    CopyBaseFrom(other);
    if (const auto* o = dynamic_cast<const CScreenHatchFillVar*>(&other))
        m_colour = o->m_colour;
}

CFillVar* CScreenHatchFillVar::Clone() const { return new (std::nothrow) CScreenHatchFillVar(*this); }
