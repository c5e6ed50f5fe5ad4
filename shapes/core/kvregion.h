#pragma once
// The area inside a shape's outline as the device sees it: the figures of the outline drawn into
// a GDI+ path, or a device region made from the outline drawn as a GDI path.
#include <memory>

#include "platform/base/wintypes.h"

class CRgn;
namespace Gdiplus {
class GraphicsPath;
}  // namespace Gdiplus

class CKVRgn {
public:
    CKVRgn();
    ~CKVRgn();
    CKVRgn(const CKVRgn&) = delete;
    CKVRgn& operator=(const CKVRgn&) = delete;

    // The GDI+ path the outline is drawn into: made empty, with the alternate fill mode, by the
    // constructor.
    Gdiplus::GraphicsPath* Path();
    Gdiplus::GraphicsPath* GetPath() const { return m_path.get(); }
    // Takes the device region (replacing any held one); FALSE for null.
    BOOL Attach(std::unique_ptr<CRgn> region);
    CRgn* GetRegion() const { return m_region.get(); }

private:
    // In this order so that the path goes before the region.
    std::unique_ptr<CRgn> m_region;
    std::unique_ptr<Gdiplus::GraphicsPath> m_path;
};
