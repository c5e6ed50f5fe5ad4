#pragma once
// Base of the objects a device context selects. Objects are values: selecting one copies its
// description into the context, so an object may be changed or destroyed once it is deselected.
#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

class CGdiObject {
public:
    enum class Kind { None, Pen, Brush, Font, Bitmap, Region };

    virtual ~CGdiObject() = default;
    virtual Kind GetKind() const = 0;
    // TRUE once the object has been created (CreatePen, CreateSolidBrush, ...).
    BOOL IsCreated() const { return m_created; }
    virtual BOOL DeleteObject() { m_created = FALSE; return TRUE; }

protected:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = default;
    CGdiObject& operator=(const CGdiObject&) = default;
    BOOL m_created = FALSE;
};

// The immutable objects every context starts with (GetStockObject).
CGdiObject* GetStockObject(int index);
