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
        m_deviceHint = DeviceHint{};
        m_log.lopnStyle = static_cast<UINT>(style);
        m_log.lopnWidth = POINT{width, 0};
        m_log.lopnColor = colour;
        m_created = TRUE;
        return TRUE;
    }
    BOOL CreatePenIndirect(const LOGPEN* log)
    {
        if (!log) return FALSE;
        m_deviceHint = DeviceHint{};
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

    // Where the device that last drew with this pen keeps the form it made of it, so that
    // selecting the pen again finds that form without describing the pen anew. Only a hint:
    // the device checks it against the pen's description before it trusts it.
    struct DeviceHint {
        const void* device = nullptr;
        int slot = -1;
    };
    const DeviceHint& Hint() const { return m_deviceHint; }
    void SetHint(const DeviceHint& hint) const { m_deviceHint = hint; }

private:
    LOGPEN m_log{};
    mutable DeviceHint m_deviceHint;
};
