/*
 * Holds a shape's area in two owned forms: a GDI+ path made by the constructor, and a device
 * region that Attach takes over later.
 */
#include "shapes/core/kvregion.h"

#include "platform/gdi/crgn.h"
#include "platform/gdiplus/graphicspath.h"

CKVRgn::CKVRgn() : m_path(std::make_unique<Gdiplus::GraphicsPath>(Gdiplus::FillModeAlternate)) {}
// Defined here because the unique_ptr members need the complete types to delete them.
CKVRgn::~CKVRgn() = default;

Gdiplus::GraphicsPath* CKVRgn::Path()
{
    if (!m_path)
        m_path = std::make_unique<Gdiplus::GraphicsPath>();
    return m_path.get();
}

BOOL CKVRgn::Attach(std::unique_ptr<CRgn> region)
{
    if (!region)
        return FALSE;
    m_region = std::move(region);
    return TRUE;
}
