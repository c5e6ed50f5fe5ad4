#include "shapes/core/kvregion.h"

#include "platform/gdi/crgn.h"
#include "platform/gdiplus/graphicspath.h"

CKVRegion::CKVRegion() = default;
CKVRegion::~CKVRegion() = default;

Gdiplus::GraphicsPath* CKVRegion::Path()
{
    if (!m_path)
        m_path = std::make_unique<Gdiplus::GraphicsPath>();
    return m_path.get();
}

BOOL CKVRegion::Attach(std::unique_ptr<CRgn> region)
{
    if (!region)
        return FALSE;
    m_region = std::move(region);
    return TRUE;
}
