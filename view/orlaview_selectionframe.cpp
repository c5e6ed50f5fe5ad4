// The transform frame around the selection: a dotted rectangle, the sizing handles, the centre
// of rotation and the rotate, flip and duplicate buttons; in node-edit mode the node handles
// of the selected shapes instead.
#include <cmath>
#include <optional>

#include "document/core/orladoc.h"
#include "document/core/transformbox.h"
#include "document/settings/drawdisplay.h"
#include "foundation/civ.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/drawparams.h"
#include "view/orlaview.h"

namespace {

constexpr COLORREF kFrameColour = RGB(0, 0, 0);
constexpr COLORREF kHandleFill = RGB(0, 0, 0);
constexpr COLORREF kButtonFill = RGB(255, 255, 255);

POINT ToDevice(const CDPoint& p, const CDrawParams& screen)
{
    CDPoint world = p;
    POINT device{};
    CIV::WorldToDevicePoints(&world, &device, 1, screen.m_map);
    return device;
}

} // namespace

void COrlaView::DrawSelectionFrame(CDC* dc, CDrawParams* paint)
{
    COrlaDoc* doc = GetDocument();
    if (!doc || !dc || !doc->m_selection.HasShapes())
        return;
    const CEditState& e = doc->m_editState;
    if (e.nodeEdit) {
        // The segments picked in edit are drawn over their shapes in the edit colour, and the
        // picked nodes show as selected handles.
        if (doc->m_editCopies.HasShapes()) {
            CDrawParams picked(*paint);
            picked.m_forcedColourMode = 2;
            picked.m_overrideColour = doc->Display()->m_selEditObjectsColour;
            doc->m_editCopies.Draw(&picked);
            paint->CopyState(picked);
        }
        doc->m_selection.DrawHandles(paint, &doc->m_editPoints);
        return;
    }
    if (!e.frameShown)
        return;
    const double px = std::fabs(m_screen.PixelWorldX()) > 0.0 ? std::fabs(m_screen.PixelWorldX()) : 1.0;
    const CTransformBox box = doc->TransformBox(px);
    const CDRect& r = box.Frame();
    const POINT bl = ToDevice(CDPoint(r.left, r.bottom), m_screen);
    const POINT tr = ToDevice(CDPoint(r.right, r.top), m_screen);
    const int half = static_cast<int>(std::lround(box.HandleHalf() / px));

    CPen dotted(PS_DOT, 0, kFrameColour);
    CPen solid(PS_SOLID, 0, kFrameColour);
    CPen* oldPen = dc->SelectObject(&dotted);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const POINT outline[5] = {{bl.x, bl.y}, {tr.x, bl.y}, {tr.x, tr.y}, {bl.x, tr.y}, {bl.x, bl.y}};
    dc->Polyline(outline, 5);
    dc->SelectObject(&solid);

    for (int handle = kHandleBottomLeft; handle <= kHandleLeft; ++handle)
        if (const auto at = box.HandlePoint(handle)) {
            const POINT c = ToDevice(*at, m_screen);
            dc->FillSolidRect(c.x - half, c.y - half, 2 * half + 1, 2 * half + 1, kHandleFill);
        }
    // The centre of rotation: a small circle with a cross.
    const POINT centre = ToDevice(box.Centre(), m_screen);
    dc->Ellipse(centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1);
    dc->MoveTo(centre.x - half - 2, centre.y);
    dc->LineTo(centre.x + half + 3, centre.y);
    dc->MoveTo(centre.x, centre.y - half - 2);
    dc->LineTo(centre.x, centre.y + half + 3);

    if (const auto at = box.HandlePoint(kHandleRotate)) {
        const POINT c = ToDevice(*at, m_screen);
        dc->Ellipse(c.x - half, c.y - half, c.x + half + 1, c.y + half + 1);
    }
    // The buttons: a white square with its mark (a vertical or horizontal mirror line, a plus).
    for (int handle : {kHandleFlipVertical, kHandleFlipHorizontal, kHandleDuplicate}) {
        const auto at = box.HandlePoint(handle);
        if (!at)
            continue;
        const POINT c = ToDevice(*at, m_screen);
        dc->FillSolidRect(c.x - half, c.y - half, 2 * half + 1, 2 * half + 1, kButtonFill);
        dc->Rectangle(c.x - half, c.y - half, c.x + half + 1, c.y + half + 1);
        if (handle != kHandleFlipHorizontal) {
            dc->MoveTo(c.x, c.y - half + 1);
            dc->LineTo(c.x, c.y + half);
        }
        if (handle != kHandleFlipVertical) {
            dc->MoveTo(c.x - half + 1, c.y);
            dc->LineTo(c.x + half, c.y);
        }
    }
    dc->SelectObject(static_cast<CBrush*>(oldBrush));
    dc->SelectObject(oldPen);
}
