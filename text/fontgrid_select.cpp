// Selecting design frames in the Font Grid by a click or a dragged box.
#include <algorithm>
#include <cmath>

#include "foundation/extentunion.h"
#include "shapes/core/drawparams.h"
#include "text/fontgrid.h"
#include "text/kvfont.h"

namespace {

constexpr double kClickPixels = 3.0;

} // namespace

BOOL CKVFont::SelectFrames(const CDPoint& first, const CDPoint& second, BOOL toggle, CDrawParams* view, CDRect* out)
{
    const double perPixel = view ? view->PixelWorldX() : 0.0;
    const double apart = std::hypot(second.x - first.x, second.y - first.y);
    // A release where the press was is a click whatever the view's scale.
    const bool click = apart == 0.0 || apart < kClickPixels * perPixel;
    const double lowX = std::min(first.x, second.x), highX = std::max(first.x, second.x);
    const double lowY = std::min(first.y, second.y), highY = std::max(first.y, second.y);
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        const CDRect& r = c.cell;
        // A click on a shared edge belongs to the cell on its right or above it; a box takes
        // only cells that lie wholly inside it.
        const bool inside = click ? (r.left <= first.x && first.x < r.right && r.bottom <= first.y && first.y < r.top)
                                  : (r.left >= lowX && r.right < highX && r.bottom >= lowY && r.top < highY);
        UINT& flag = c.glyph->m_selected;
        UINT wanted = flag;
        if (inside && !flag)
            wanted = 1;
        else if (inside && flag && toggle)
            wanted = 0;
        else if (!inside && flag && !toggle)
            wanted = 0;
        if (wanted == flag)
            continue;
        flag = wanted;
        RebuildFrameGroup(c.glyph);
        AddToExtent(changed, any, r);
    }
    if (any && out)
        *out = changed;
    return any;
}

BOOL CKVFont::AnyFrameSelected() const
{
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
        const auto* glyph = static_cast<const CKVFontChar*>(m_glyphs.GetNextShape(pos));
        if (glyph && glyph->m_selected)
            return TRUE;
    }
    return FALSE;
}

BOOL CKVFont::DeselectAllFrames(CDRect* out)
{
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        if (!c.glyph->m_selected)
            continue;
        c.glyph->m_selected = 0;
        RebuildFrameGroup(c.glyph);
        AddToExtent(changed, any, c.cell);
    }
    if (any && out)
        *out = changed;
    return any;
}
