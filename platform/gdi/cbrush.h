/*
 * Keeps a brush as a plain LOGBRUSH value that a device context copies when the brush is selected.
 * The create methods check their input before they write, so a refused call leaves the earlier
 * description and the created flag as they were.
 */
#pragma once
#include "platform/gdi/cgdiobject.h"

// Solid, hollow and hatched brushes. Hatches are drawn in the brush colour over the
// background colour (OPAQUE) or over what is there (TRANSPARENT).
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
    Kind GetKind() const override { return Kind::Brush; }

    BOOL CreateSolidBrush(COLORREF colour)
    {
        m_log = LOGBRUSH{BS_SOLID, colour, 0};
        m_created = TRUE;
        return TRUE;
    }
    BOOL CreateHatchBrush(int hatch, COLORREF colour)
    {
        if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
        m_log = LOGBRUSH{BS_HATCHED, colour, static_cast<std::uintptr_t>(hatch)};
        m_created = TRUE;
        return TRUE;
    }
    BOOL CreateBrushIndirect(const LOGBRUSH* log)
    {
        if (!log) return FALSE;
        // The hatch is unsigned here, so one upper bound is enough; for solid and null brushes the
        // field is carried along unchecked.
        if (log->lbStyle == BS_HATCHED && log->lbHatch > static_cast<std::uintptr_t>(HS_DIAGCROSS)) return FALSE;
        if (log->lbStyle != BS_SOLID && log->lbStyle != BS_NULL && log->lbStyle != BS_HATCHED) return FALSE;
        m_log = *log;
        m_created = TRUE;
        return TRUE;
    }
    int GetLogBrush(LOGBRUSH* out) const
    {
        if (out) *out = m_log;
        // The result depends on creation alone: a null pointer still gets the size.
        return m_created ? static_cast<int>(sizeof(LOGBRUSH)) : 0;
    }
    const LOGBRUSH& Log() const { return m_log; }

private:
    LOGBRUSH m_log{};
};
