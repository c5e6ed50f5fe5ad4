/*
 * Draws a family of owner-drawn buttons through one common path. CKVButton::DrawItem fills the
 * background, adds the sunken edge if asked for, and passes the rectangle that remains to the
 * DrawFace of the derived class. The setters store what to show and invalidate the button only
 * once its window exists, so they can be called before creation. Pens and fonts selected while
 * drawing are put back, since the device context belongs to the caller.
 */
#include "shell/kvbutton.h"

#include <algorithm>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/ui/iconresource.h"
#include "platform/ui/winapp.h"
#include "shell/kvmdiframe.h"
#include "shell/kvtoolspaint.h"
#include "shapes/core/borderstyle.h"

IMPLEMENT_DYNAMIC(CKVButton, CButton)
IMPLEMENT_DYNAMIC(CKVPromptButton, CKVButton)
IMPLEMENT_DYNAMIC(CClrButton, CKVButton)
IMPLEMENT_DYNAMIC(CLnStyBut, CKVButton)
IMPLEMENT_DYNAMIC(CStyleButton, CKVButton)
IMPLEMENT_DYNAMIC(CDrawButton, CKVButton)
IMPLEMENT_DYNAMIC(CShowFillButton, CKVButton)
IMPLEMENT_DYNAMIC(CKVTransBitmapButton, CKVButton)

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kPromptTextInsetX = 4;
constexpr int kPromptTextInsetY = 2;
constexpr int kSampleInset = 3;
}

BOOL CKVButton::CreateButton(const char* text, DWORD style, CWnd* parent, UINT id, int promptId, BOOL clientEdge)
{
    // Both members are set before Create, which may already send messages to the button. The
    // window starts with no size, so the caller has to place it.
    m_promptId = promptId;
    m_clientEdge = clientEdge;
    return Create(text, style, CRect(0, 0, 0, 0), parent, id);
}

void CKVButton::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    // With no main window, or one of another class, the cast gives null and no prompt is shown.
    if (auto* frame = dynamic_cast<CKVMDIFrame*>(AfxGetMainWnd()))
        frame->ShowHoverPrompt(m_promptId);
}

void CKVButton::DrawClientEdge(CDC* dc, RECT& r)
{
    // Two pixels: shadow and dark shadow on the top and left, highlight and face on the
    // bottom and right, the look of a sunken client edge.
    const COLORREF shadow = kv_tool_colours::kButtonShadow;
    const COLORREF dark = RGB(113, 111, 100);
    const COLORREF light = kv_tool_colours::kButtonHighlight;
    const COLORREF face = kv_tool_colours::kButtonFace;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Two pixels on each side need at least four. A smaller button gets no edge, and r stays as it
    // was.
    if (w < 4 || h < 4) return;
    dc->FillSolidRect(r.left, r.top, w, 1, shadow);
    dc->FillSolidRect(r.left, r.top, 1, h, shadow);
    // The later strips overwrite the earlier ones where they meet, so the bottom left and top
    // right corners take the light colour. The inner ring follows the same order.
    dc->FillSolidRect(r.left, r.bottom - 1, w, 1, light);
    dc->FillSolidRect(r.right - 1, r.top, 1, h, light);
    dc->FillSolidRect(r.left + 1, r.top + 1, w - 2, 1, dark);
    dc->FillSolidRect(r.left + 1, r.top + 1, 1, h - 2, dark);
    dc->FillSolidRect(r.left + 1, r.bottom - 2, w - 2, 1, face);
    dc->FillSolidRect(r.right - 2, r.top + 1, 1, h - 2, face);
    // Shrinks the caller's rectangle, so that the face is drawn inside the edge.
    r.left += 2;
    r.top += 2;
    r.right -= 2;
    r.bottom -= 2;
}

void CKVButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->dc == nullptr) return;
    CDC* dc = item->dc;
    RECT r = item->rcItem;
    dc->FillSolidRect(&r, kv_tool_colours::kButtonFace);
    if (m_clientEdge) DrawClientEdge(dc, r);
    // DrawFace can count on a rectangle that is not empty: a 4 by 4 button with an edge leaves
    // nothing, and the call is skipped.
    if (r.right > r.left && r.bottom > r.top) DrawFace(dc, r);
}

// ---------------------------------------------------------------------------

void CKVPromptButton::SetText(const CString& text)
{
    if (text == m_text) return;
    m_text = text;
    if (IsWindow()) {
        Invalidate();
        // Paints the new text at once instead of waiting for the message queue to run empty.
        UpdateWindow();
    }
}

void CKVPromptButton::DrawFace(CDC* dc, const RECT& inside)
{
    if (m_text.IsEmpty()) return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    RECT r = inside;
    r.left += kPromptTextInsetX;
    r.top += kPromptTextInsetY;
    // Without a font of its own the button uses the one already in the device context.
    CFont* old = m_font ? dc->SelectObject(m_font) : nullptr;
    // DT_NOPREFIX shows an ampersand as typed, and text too long for the face ends in dots.
    dc->DrawText(m_text.c_str(), -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) dc->SelectObject(old);
}

// ---------------------------------------------------------------------------

void CClrButton::SetColour(COLORREF colour)
{
    // SetEmpty keeps the old colour, so the same colour must still go through when the button is
    // empty.
    if (!m_empty && colour == m_colour) return;
    m_colour = colour;
    m_empty = FALSE;
    if (IsWindow()) Invalidate();
}

void CClrButton::SetEmpty()
{
    if (m_empty) return;
    m_empty = TRUE;
    if (IsWindow()) Invalidate();
}

void CClrButton::DrawFace(CDC* dc, const RECT& inside)
{
    if (!m_empty) dc->FillSolidRect(&inside, m_colour);
}

// ---------------------------------------------------------------------------

void CLnStyBut::SetPen(int style, COLORREF colour, int widthPixels)
{
    // Compares the width as it is stored, at least 1; otherwise a repeated width of 0 would
    // repaint on each call.
    if (style == m_style && colour == m_colour && std::max(1, widthPixels) == m_width) return;
    m_style = style;
    m_colour = colour;
    m_width = std::max(1, widthPixels);
    if (IsWindow()) Invalidate();
}

void CLnStyBut::SetEmpty()
{
    // Style 0 stands for no line. Colour and width are kept, and SetPen with another style differs
    // from 0 and so repaints.
    if (m_style == 0) return;
    m_style = 0;
    if (IsWindow()) Invalidate();
}

void CLnStyBut::DrawFace(CDC* dc, const RECT& inside)
{
    dc->FillSolidRect(&inside, kWhite);
    if (m_style == 0) return;
    // The line takes at most half the face height and at least one pixel: a width of 20 in a face
    // 16 high is drawn 8 wide.
    CPen pen(PS_SOLID, std::min(m_width, std::max(1, (inside.bottom - inside.top) / 2)), m_colour);
    CPen* old = dc->SelectObject(&pen);
    const int y = (inside.top + inside.bottom) / 2;
    dc->MoveTo(inside.left + kSampleInset, y);
    dc->LineTo(inside.right - kSampleInset, y);
    // The old pen goes back before the local one is destroyed, which must not happen while it is
    // selected.
    dc->SelectObject(old);
}

// ---------------------------------------------------------------------------

void CShowFillButton::SetFill(int kind, COLORREF colour)
{
    if (kind == m_kind && colour == m_colour) return;
    m_kind = kind;
    m_colour = colour;
    if (IsWindow()) Invalidate();
}

void CShowFillButton::DrawFace(CDC* dc, const RECT& inside)
{
    dc->FillSolidRect(&inside, m_kind == kFillSolid ? m_colour : kWhite);
    if (m_kind != kFillPatterned) return;
    // A painter set by the owner replaces the plain hatch below and draws over the white ground.
    if (PaintFill) {
        PaintFill(dc, inside);
        return;
    }
    constexpr int kHatchStep = 4;
    CPen pen(PS_SOLID, 1, m_colour);
    CPen* old = dc->SelectObject(&pen);
    // Lines x + y = c, each cut to the face.
    for (int c = inside.left + inside.top; c < inside.right + inside.bottom; c += kHatchStep) {
        // Keeps y = c - x inside the face. For a face from 0 to 10 both ways and c = 12, x0 is 3
        // and x1 is 9, so the line runs from (3, 9) to (9, 3).
        const int x0 = std::max<int>(inside.left, c - (inside.bottom - 1));
        const int x1 = std::min<int>(inside.right - 1, c - inside.top);
        if (x0 > x1) continue;
        dc->MoveTo(x0, c - x0);
        // LineTo leaves out its end point, so the target lies one step further along the diagonal.
        dc->LineTo(x1 + 1, c - x1 - 1);
    }
    dc->SelectObject(old);
}

// ---------------------------------------------------------------------------

BOOL CKVTransBitmapButton::LoadBitmap(int bitmapId, int width, int height)
{
    m_bitmapId = bitmapId;
    // The old picture goes first, so an id of 0 or less clears the button and returns FALSE.
    m_bitmap.DeleteObject();
    const BOOL ok = bitmapId > 0 && LoadIconBitmap(m_bitmap, static_cast<UINT>(bitmapId), width, height);
    if (IsWindow()) Invalidate();
    return ok;
}

void CKVTransBitmapButton::DrawFace(CDC* dc, const RECT& inside)
{
    if (!m_bitmap.IsCreated()) return;
    // Centres the picture: 16 pixels in a face of 20 start 2 in. A larger one starts at the top
    // left corner instead of outside the face.
    const int x = inside.left + std::max<int>(0, (inside.right - inside.left - m_bitmap.GetWidth()) / 2);
    const int y = inside.top + std::max<int>(0, (inside.bottom - inside.top - m_bitmap.GetHeight()) / 2);
    DrawIconBitmap(dc, x, y, m_bitmap);
}

// ---------------------------------------------------------------------------

void CStyleButton::SetStyle(int kind, double width, COLORREF colour)
{
    m_kind = kind;
    m_width = width;
    m_colour = colour;
    if (IsWindow()) Invalidate();
}

void CStyleButton::DrawFace(CDC* dc, const RECT& inside)
{
    constexpr COLORREF kField = RGB(192, 192, 192);
    constexpr COLORREF kArea = RGB(255, 255, 255);
    constexpr int kInset = 10;
    dc->FillSolidRect(&inside, kField);
    const RECT area{inside.left + kInset, inside.top + kInset, inside.right - kInset, inside.bottom - kInset};
    // The inset takes 20 pixels from each dimension, so a face of 20 or less shows only the grey
    // field.
    if (area.right <= area.left || area.bottom <= area.top) return;
    dc->FillSolidRect(&area, kArea);
    // The width loses its fraction here: 1.9 is drawn as 1.
    DrawBorderStyle(dc, area, m_kind, static_cast<int>(m_width), m_colour);
}

void CStyleButton::OnLButtonDblClk(UINT, CPoint)
{
    // Packs the message as a button notification, with the control id in the low word and the code
    // in the high word. The last argument is 0, so the parent must tell the button by its id.
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()) | (static_cast<WPARAM>(BN_DOUBLECLICKED) << 16), 0);
}

// ---------------------------------------------------------------------------

void CDrawButton::DrawFace(CDC* dc, const RECT& inside)
{
    // The guide reaches beyond the sheet, as a design area round a board does.
    const LONG width = inside.right - inside.left;
    const LONG height = inside.bottom - inside.top;
    // Both insets follow the shorter side: for 80 by 64 the guide lies 8 in and the sheet 16. The
    // minimums of 4 and 8 keep the sheet inside the guide on small faces.
    const LONG guideInset = std::max<LONG>(4, std::min(width, height) / 8);
    const LONG sheetInset = std::max<LONG>(8, std::min(width, height) / 4);
    // The rectangles are members worked out anew on each draw, so between draws they describe the
    // last one.
    GuideRect = RECT{inside.left + guideInset, inside.top + guideInset, inside.right - guideInset,
                     inside.bottom - guideInset};
    SheetRect = RECT{inside.left + sheetInset, inside.top + sheetInset, inside.right - sheetInset,
                     inside.bottom - sheetInset};
    if (PaintBackdrop)
        PaintBackdrop(dc, inside);
    else
        dc->FillSolidRect(&inside, Backdrop);
    // Drawn after the backdrop and before the sheet, which covers its middle and leaves a band of
    // guide visible.
    if (!HideGuide && GuideRect.right > GuideRect.left && GuideRect.bottom > GuideRect.top) {
        dc->FillSolidRect(&GuideRect, Guide.colour);
        DrawBorderStyle(dc, GuideRect, Guide.borderKind, static_cast<int>(Guide.borderWidth), Guide.borderColour);
    }
    // A face 16 pixels wide has a sheet inset of 8, which leaves no width, so the sheet is
    // skipped.
    if (SheetRect.right > SheetRect.left && SheetRect.bottom > SheetRect.top) {
        dc->FillSolidRect(&SheetRect, Sheet.colour);
        DrawBorderStyle(dc, SheetRect, Sheet.borderKind, static_cast<int>(Sheet.borderWidth), Sheet.borderColour);
    }
}
