// The area of a shape as the device sees it, made by drawing its outline as a path.
#include <memory>

#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvregion.h"
#include "shapes/core/shape.h"

namespace {
// The context's path state for the duration of one outline, given back on every way out.
class PathCollection {
public:
    explicit PathCollection(CDrawParams* ctx)
        : m_ctx(ctx), m_path(ctx->m_path), m_drawMode(ctx->m_drawMode), m_continuation(ctx->m_continuation),
          m_gdipPath(ctx->m_pGdipPath)
    {
        ctx->m_path = 1;
        ctx->m_drawMode = kDrawNormal;
        // The outline starts afresh: no check against a previous figure's last point.
        ctx->m_continuation = 0;
    }
    ~PathCollection()
    {
        m_ctx->m_path = m_path;
        m_ctx->m_drawMode = m_drawMode;
        m_ctx->m_continuation = m_continuation;
        m_ctx->m_pGdipPath = m_gdipPath;
    }
    PathCollection(const PathCollection&) = delete;
    PathCollection& operator=(const PathCollection&) = delete;

private:
    CDrawParams* m_ctx;
    int m_path;
    int m_drawMode;
    int m_continuation;
    Gdiplus::GraphicsPath* m_gdipPath;
};
}  // namespace

BOOL CShape::GetRegion(CKVRgn* region, CDrawParams* ctx)
{
    if (!region || !ctx)
        return FALSE;
    PathCollection collecting(ctx);
    if (ctx->m_gdiPlus) {
        ctx->m_pGdipPath = region->Path();
        DrawOutline(ctx, nullptr);
        return TRUE;
    }
    if (!ctx->m_pDC)
        return FALSE;
    ctx->m_pDC->BeginPath();
    DrawOutline(ctx, nullptr);
    ctx->m_pDC->EndPath();
    auto made = std::make_unique<CRgn>();
    if (!ctx->m_pDC->PathToRegion(made.get()))
        return FALSE;
    return region->Attach(std::move(made));
}
