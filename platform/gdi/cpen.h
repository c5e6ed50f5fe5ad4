#pragma once
#include "platform/gdi/cgdiobject.h"

// A cosmetic or geometric pen. Width 0 draws one device pixel whatever the mapping.
class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    Kind GetKind() const override { return Kind::Pen; }

    BOOL CreatePen(int style, int width, COLORREF colour)
    {
        m_log.lopnStyle = static_cast<UINT>(style);
        m_log.lopnWidth = POINT{width, 0};
        m_log.lopnColor = colour;
        m_created = TRUE;
        return TRUE;
    }
    BOOL CreatePenIndirect(const LOGPEN* log)
    {
        if (!log) return FALSE;
        m_log = *log;
        m_created = TRUE;
        return TRUE;
    }
    int GetLogPen(LOGPEN* out) const
    {
        if (out) *out = m_log;
        return m_created ? static_cast<int>(sizeof(LOGPEN)) : 0;
    }
    const LOGPEN& Log() const { return m_log; }

private:
    LOGPEN m_log{};
};
