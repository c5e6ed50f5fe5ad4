/*
 * Draws and edits a graduated fill in three owner-drawn strips: colour stops, blend markers and a
 * bar that previews the colours. The stop and marker strips work directly on the caller's brush
 * through a kept pointer, so the brush has to outlive its use here. A press refreshes the
 * geometry, lets HitTest set Selected and starts a drag; each mouse move then goes through
 * MoveSelected, repaints and calls OnDragged. Positions run from 0 to 1 and stay paired by index
 * with a second list, colours or factors, so both lists must always change together. The bar
 * paints a simplified copy.
 */
#include "dialogs/fills/gradcontrols.h"

#include "dialogs/fills/fillsample.h"

#include <algorithm>

#include "fills/tilefillvar.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"
#include "shapes/drawing/swatch.h"

IMPLEMENT_DYNAMIC(CGradStripButton, CButton)
IMPLEMENT_DYNAMIC(CGradFillPaintPotsButton, CGradStripButton)
IMPLEMENT_DYNAMIC(CGradFillBlendMarkersButton, CGradStripButton)
IMPLEMENT_DYNAMIC(CGradFillColourBarButton, CButton)

namespace {

constexpr COLORREF kSelectedRed = RGB(255, 0, 0);
constexpr COLORREF kStripBackground = RGB(255, 255, 255);
constexpr DWORD kOpaque = 0xFF000000u;
// A moved stop that lands less than this below another stop counts as level with it and is placed
// after it, so rounding does not make the two change places.
constexpr float kStopOrderSlack = 1e-6f;

// ARGB has red in bits 16 to 23, COLORREF in the lowest byte, so the channels are swapped and not
// just masked: 0xFFFF8000 becomes 0x000080FF. The alpha is dropped.
COLORREF ArgbToColorref(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Alpha is set to full, so a stop given a colour through here becomes opaque whatever it was
// before.
DWORD ColorrefToArgb(COLORREF c)
{
    return kOpaque | (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

// Gives null for no brush and for a brush of another kind, which is why the methods test Fill()
// before using it.
CGraduatedFillVar* GraduatedOf(CShapeBrush* brush)
{
    return brush ? dynamic_cast<CGraduatedFillVar*>(brush->EditFill()) : nullptr;
}

// Moves entry `from` of the parallel lists to place `to`, the entries between shifting by one.
template <class A, class B>
void MoveEntry(std::vector<A>& a, std::vector<B>& b, int from, int to)
{
    if (from == to)
        return;
    // Copies are needed because the erase destroys the entries.
    const A keepA = a[static_cast<size_t>(from)];
    const B keepB = b[static_cast<size_t>(from)];
    a.erase(a.begin() + from);
    b.erase(b.begin() + from);
    // The index needs no correction for the erased entry, as it names the final place: moving 0 to
    // 2 in {a, b, c} leaves {b, c}, and inserting at 2 gives {b, c, a}.
    a.insert(a.begin() + to, keepA);
    b.insert(b.begin() + to, keepB);
}

void PaintWhite(CDC& dc, const RECT& r) { dc.FillSolidRect(&r, kStripBackground); }

float At(const std::vector<float>& v, int i) { return v[static_cast<size_t>(i)]; }

} // namespace

// Sets where the strip begins and how wide it is. With a client from 0 to 200, a margin of 10 and
// a half width of 6, the strip starts at 12, the origin for left edges is 5 and the width is 177.
// The width is kept at 1 or more, so a very narrow client gives no zero or negative length.
void CGradStrip::Take(const RECT& client, int halfWidth)
{
    stripStart = client.left + margin + 2;
    originX = stripStart - halfWidth - 1;
    stripWidth = std::max(1, static_cast<int>(client.right - client.left) - 2 * margin - 3);
}

// ---- what the strips share ---------------------------------------------------------------------

CGraduatedFillVar* CGradStripButton::Fill() const { return GraduatedOf(Brush); }

// The new brush may have fewer entries than the old one, so the selection is pulled back to the
// last: 4 becomes 2 in a list of three, and 0 in an empty list.
void CGradStripButton::SetBrush(CShapeBrush* brush)
{
    Brush = brush;
    const std::vector<float>* positions = Positions();
    if (positions && Selected >= static_cast<int>(positions->size()))
        Selected = std::max(0, static_cast<int>(positions->size()) - 1);
}

void CGradStripButton::Repaint(int erase)
{
    if (!IsWindow())
        return;
    Invalidate(erase);
    // Paints at once instead of waiting for the queue, so the marks keep up with the mouse.
    UpdateWindow();
}

// Selects the first entry whose mark covers x, so where marks overlap the lower index wins. The
// right edge is exclusive, and index may be null when just the selection matters.
BOOL CGradStripButton::PickAlong(int x, int width, unsigned* index)
{
    const std::vector<float>* positions = Positions();
    if (!positions)
        return FALSE;
    for (int i = 0; i < static_cast<int>(positions->size()); ++i) {
        const int d = Strip.LeftEdge(At(*positions, i));
        if (d <= x && x < d + width) {
            Selected = i;
            if (index)
                *index = static_cast<unsigned>(i);
            return TRUE;
        }
    }
    return FALSE;
}

// Moves the selected entry to a position and re-sorts it among the others together with its
// partner. In {0, 0.5, 1}, moving entry 0 to 0.7 finds the first greater position at index 2 and
// ends at index 1, giving {0.5, 0.7, 1}. The selection follows the entry. Lists of unequal length
// are refused, since moving both would run past the shorter one.
template <class T>
BOOL CGradStripButton::MoveSelectedAlong(std::vector<T>& partners, float position, float slack)
{
    std::vector<float>* positions = Positions();
    if (!positions)
        return FALSE;
    const int count = static_cast<int>(positions->size());
    if (Selected < 0 || Selected >= count || partners.size() != positions->size())
        return FALSE;
    const float p = std::clamp(position, 0.0f, 1.0f);
    // The count stands for "no greater position", which sends the entry to the end.
    int i = count;
    for (int k = 0; k < count; ++k)
        if (p + slack < At(*positions, k)) {
            i = k;
            break;
        }
    const int s = Selected;
    // Moving right, the entry's own removal shifts the later ones down by one, hence i - 1. Moving
    // left, i is already the final place. When i equals s, the entry stays where it is.
    int target = s;
    if (s < i)
        target = i - 1;
    else if (i < s)
        target = i;
    MoveEntry(partners, *positions, s, target);
    (*positions)[static_cast<size_t>(target)] = p;
    Selected = target;
    return TRUE;
}

// Gives the index for a new entry: just after the selected one, or before the last when that is
// selected, so the end entries stay at the ends. Among three, selections 0, 1 and 2 give 1, 2 and
// 2. The callers make sure beforehand that there is a fill and that the list is not too short,
// because they average entries k - 1 and k.
int CGradStripButton::InsertPlace() const
{
    const int count = static_cast<int>(Positions()->size());
    const int k = std::clamp(Selected, 0, count - 1);
    return k == count - 1 ? k : k + 1;
}

// Removes the selected entry and its partner unless the list is already at its smallest size. The
// left neighbour becomes selected; after removing entry 0 the selection stays at 0, now the next
// entry.
template <class T>
BOOL CGradStripButton::RemoveSelectedAlong(std::vector<T>& partners, int fewest)
{
    std::vector<float>* positions = Positions();
    if (!positions)
        return FALSE;
    const int count = static_cast<int>(positions->size());
    if (count <= fewest || Selected < 0 || Selected >= count || partners.size() != positions->size())
        return FALSE;
    positions->erase(positions->begin() + Selected);
    partners.erase(partners.begin() + Selected);
    if (Selected > 0)
        --Selected;
    return TRUE;
}

void CGradStripButton::DrawSelectedMark(CDC& dc, const POINT* points, int count)
{
    CBrush red(kSelectedRed);
    CPen redPen(PS_SOLID, 0, kSelectedRed);
    CBrush* oldBrush = dc.SelectObject(&red);
    CPen* oldPen = dc.SelectObject(&redPen);
    dc.Polygon(points, count);
    // The old objects go back before the local brush and pen are destroyed, as a GDI object must
    // not be deleted while it is selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CGradStripButton::OnLButtonDown(UINT, CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    // The client size may have changed since the last paint, and both the hit test and the
    // following drag read this geometry.
    TakeGeometry(client);
    const int old = Selected;
    // HitTest also sets Selected on a hit, so the old value has to be saved before this call.
    Dragging = HitTest(point.x, point.y, nullptr) ? 1 : 0;
    // Capture keeps the moves and the button release coming here when the mouse leaves the strip.
    if (Dragging)
        SetCapture();
    // A press on the entry already selected starts a drag without telling the owner of a new
    // selection.
    if (Selected != old) {
        Repaint(1);
        if (OnSelected)
            OnSelected();
    }
}

void CGradStripButton::OnLButtonUp(UINT, CPoint)
{
    // Capture is given back only if a press on a mark took it.
    if (Dragging)
        ReleaseCapture();
    Dragging = 0;
}

// ---- colour stops ------------------------------------------------------------------------------

CGradFillPaintPotsButton::~CGradFillPaintPotsButton() { DestroyWindow(); }

std::vector<float>* CGradFillPaintPotsButton::Positions() const { return Fill() ? &Fill()->m_stopPositions : nullptr; }

void CGradFillPaintPotsButton::TakeGeometry(const RECT& client)
{
    Strip.Take(client, HalfPotWidth);
    PotTop = client.top;
}

// With a blend in use on a gradient that is not radial, just the first and last stop are shown,
// fixed at the ends of the strip. Stops cannot be moved, added or removed in this state, though
// their colours can still be set.
BOOL CGradFillPaintPotsButton::IsTwoStopMode() const
{
    return Fill() && Fill()->m_useBlend && Fill()->m_gradientType != kGradientRadial;
}

COLORREF CGradFillPaintPotsButton::GetSelectedColour() const
{
    if (!Fill() || Fill()->m_stopColours.empty())
        return 0;
    // Reading clamps the selection, while SetSelectedColour refuses one out of range, so a stale
    // index can show a colour but not overwrite one.
    const int i = std::clamp(Selected, 0, static_cast<int>(Fill()->m_stopColours.size()) - 1);
    return ArgbToColorref(Fill()->m_stopColours[static_cast<size_t>(i)]);
}

BOOL CGradFillPaintPotsButton::SetSelectedColour(COLORREF colour)
{
    if (!Fill() || Selected < 0 || Selected >= static_cast<int>(Fill()->m_stopColours.size()))
        return FALSE;
    Fill()->m_stopColours[static_cast<size_t>(Selected)] = ColorrefToArgb(colour);
    return TRUE;
}

float CGradFillPaintPotsButton::GetSelectedPosition() const
{
    if (!Fill() || Fill()->m_stopPositions.empty())
        return 0.0f;
    // The stored positions are passed over here, because the two pots are drawn at the ends
    // whatever the list holds.
    if (IsTwoStopMode())
        return Selected == 0 ? 0.0f : 1.0f;
    const int i = std::clamp(Selected, 0, static_cast<int>(Fill()->m_stopPositions.size()) - 1);
    return Fill()->m_stopPositions[static_cast<size_t>(i)];
}

BOOL CGradFillPaintPotsButton::MoveSelected(float position)
{
    if (!Fill() || IsTwoStopMode())
        return FALSE;
    return MoveSelectedAlong(Fill()->m_stopColours, position, kStopOrderSlack);
}

BOOL CGradFillPaintPotsButton::AddStop(COLORREF colour)
{
    if (!Fill())
        return FALSE;
    auto& positions = Fill()->m_stopPositions;
    const int count = static_cast<int>(positions.size());
    // Tested before the other refusals, so a full list is the one case that beeps.
    if (count >= kMaxGradientPoints) {
        MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (IsTwoStopMode() || count < kMinGradientStops)
        return FALSE;
    const int k = InsertPlace();
    // The new stop goes midway between its neighbours: with {0, 0.4, 1} and entry 0 selected it
    // lands at index 1 with position 0.2.
    positions.insert(positions.begin() + k, (At(positions, k - 1) + At(positions, k)) / 2.0f);
    // Inserted at the same index as the position, which keeps the two lists paired.
    Fill()->m_stopColours.insert(Fill()->m_stopColours.begin() + k, ColorrefToArgb(colour));
    Selected = k;
    return TRUE;
}

BOOL CGradFillPaintPotsButton::RemoveSelected()
{
    if (!Fill() || IsTwoStopMode())
        return FALSE;
    return RemoveSelectedAlong(Fill()->m_stopColours, kMinGradientStops);
}

// Besides answering, a hit changes Selected. Points above or below the pots miss, whatever their
// x.
BOOL CGradFillPaintPotsButton::HitTest(int x, int y, unsigned* index)
{
    if (!Fill() || y < PotTop || y > PotTop + PotHeight)
        return FALSE;
    const int count = static_cast<int>(Fill()->m_stopPositions.size());
    if (count == 0)
        return FALSE;
    if (!IsTwoStopMode())
        return PickAlong(x, PotWidth, index);
    if (x >= Strip.originX && x <= Strip.originX + PotWidth) {
        Selected = 0;
    } else if (x >= Strip.originX + Strip.stripWidth && x <= Strip.originX + Strip.stripWidth + PotWidth) {
        // The last index and not 1, since the list may still hold middle stops that are hidden in
        // this state. DrawItem marks the last pot by the same rule.
        Selected = count - 1;
    } else {
        return FALSE;
    }
    if (index)
        *index = static_cast<unsigned>(Selected);
    return TRUE;
}

// Draws one pot with its tip at (x + 6, y): a roof 6 pixels high, a body down to y + 17 and a
// colour patch of 9 by 8 inside it. The selected pot gets a red roof, filled first so that the
// outline stays on top.
void CGradFillPaintPotsButton::DrawPot(CDC& dc, int x, int y, COLORREF colour, bool selected) const
{
    const RECT body{x + 2, y + 8, x + 2 + 9, y + 8 + 8};
    dc.FillSolidRect(&body, colour);
    if (selected) {
        const POINT roof[] = {{x + 6, y}, {x, y + 6}, {x + 12, y + 6}};
        DrawSelectedMark(dc, roof, 3);
    }
    // The right slope of the roof is drawn on its own, because the polyline that follows goes from
    // the tip down the left side and then along the base.
    dc.MoveTo(x + 12, y + 6);
    dc.LineTo(x + 6, y);
    const POINT outline[] = {{x + 6, y}, {x, y + 6}, {x + 12, y + 6}, {x + 12, y + 17}, {x, y + 17}, {x, y + 6}};
    dc.Polyline(outline, 6);
}

void CGradFillPaintPotsButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    PaintWhite(dc, item->rcItem);
    TakeGeometry(item->rcItem);
    // Unequal lists would be indexed past the end of the shorter one, so nothing but the
    // background is drawn then.
    if (!Fill() || Fill()->m_stopColours.size() < 2 || Fill()->m_stopPositions.size() != Fill()->m_stopColours.size())
        return;
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    const int count = static_cast<int>(Fill()->m_stopColours.size());
    if (IsTwoStopMode()) {
        DrawPot(dc, Strip.LeftEdge(0.0f), PotTop, ArgbToColorref(Fill()->m_stopColours.front()), Selected == 0);
        DrawPot(dc, Strip.LeftEdge(1.0f), PotTop, ArgbToColorref(Fill()->m_stopColours.back()), Selected == count - 1);
    } else {
        for (int i = 0; i < count; ++i)
            DrawPot(dc, Strip.LeftEdge(Fill()->m_stopPositions[static_cast<size_t>(i)]), PotTop,
                    ArgbToColorref(Fill()->m_stopColours[static_cast<size_t>(i)]), i == Selected);
    }
    dc.SelectObject(oldPen);
}

void CGradFillPaintPotsButton::OnMouseMove(UINT, CPoint point)
{
    if (!Dragging || !Fill() || Fill()->m_stopPositions.empty())
        return;
    const bool radial = Fill()->m_gradientType == kGradientRadial;
    // Both ends are read before the move, as the move may reorder the list.
    const float firstBefore = Fill()->m_stopPositions.front(), lastBefore = Fill()->m_stopPositions.back();
    if (!MoveSelected(Strip.PositionAt(point.x)))
        return;
    int erase = 0;
    if (radial) {
        // The flag passed to the owner is 1 if an end stop arrived at or left its limit, or still
        // sits there. With ends at 0.1 and 0.9 a moved middle stop gives 0; moving the first stop
        // from 0 to 0.1 gives 1. Other gradients always pass 0.
        const float first = Fill()->m_stopPositions.front(), last = Fill()->m_stopPositions.back();
        // A radial gradient's centre and rim change colour when the ends move.
        erase = ((firstBefore == 0.0f) != (first == 0.0f) || (lastBefore == 1.0f) != (last == 1.0f) || first == 0.0f ||
                 last == 1.0f)
                    ? 1
                    : 0;
    }
    Repaint(1);
    if (OnDragged)
        OnDragged(erase);
}

// ---- blend markers ----------------------------------------------------------------------------

CGradFillBlendMarkersButton::~CGradFillBlendMarkersButton() { DestroyWindow(); }

std::vector<float>* CGradFillBlendMarkersButton::Positions() const { return Fill() ? &Fill()->m_blendPositions : nullptr; }

void CGradFillBlendMarkersButton::TakeGeometry(const RECT& client)
{
    Strip.Take(client, HalfMarkerWidth);
    // The markers stand on the bottom edge, while the pots hang from the top of their strip.
    MarkerTop = client.bottom - MarkerHeight;
}

bool CGradFillBlendMarkersButton::UsesBlends() const { return Fill() && Fill()->m_useBlend; }

bool CGradFillBlendMarkersButton::UsesCustomBlend() const { return UsesBlends() && Fill()->m_blendMode == kBlendCustom; }

// Gives the middle, 0.5, when blends are off or the selection is out of range, so the caller has a
// usable number without a check.
float CGradFillBlendMarkersButton::GetSelectedPosition() const
{
    if (!UsesBlends() || Selected < 0 || Selected >= static_cast<int>(Fill()->m_blendPositions.size()))
        return 0.5f;
    return Fill()->m_blendPositions[static_cast<size_t>(Selected)];
}

// Asks for more than the position does: factors are reported only for a custom blend.
float CGradFillBlendMarkersButton::GetSelectedFactor() const
{
    if (!UsesCustomBlend() || Selected < 0 || Selected >= static_cast<int>(Fill()->m_blendFactors.size()))
        return 0.5f;
    return Fill()->m_blendFactors[static_cast<size_t>(Selected)];
}

BOOL CGradFillBlendMarkersButton::SetSelectedFactor(float factor)
{
    if (!Fill() || Selected < 0 || Selected >= static_cast<int>(Fill()->m_blendFactors.size()))
        return FALSE;
    // Stored as passed, with no clamping, unlike positions, which are limited to 0 to 1.
    Fill()->m_blendFactors[static_cast<size_t>(Selected)] = factor;
    return TRUE;
}

BOOL CGradFillBlendMarkersButton::MoveSelected(float position)
{
    if (!UsesBlends())
        return FALSE;
    // No slack is needed for the order here: a marker ranks before another only if its position is
    // strictly smaller.
    return MoveSelectedAlong(Fill()->m_blendFactors, position, 0.0f);
}

BOOL CGradFillBlendMarkersButton::AddMarker()
{
    if (!Fill())
        return FALSE;
    auto& positions = Fill()->m_blendPositions;
    auto& factors = Fill()->m_blendFactors;
    const int count = static_cast<int>(positions.size());
    if (count >= kMaxGradientPoints) {
        MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!UsesBlends() || count < 2 || factors.size() != positions.size())
        return FALSE;
    const int k = InsertPlace();
    positions.insert(positions.begin() + k, (At(positions, k - 1) + At(positions, k)) / 2.0f);
    // The factor is averaged like the position, so the new point lies on the straight line between
    // its neighbours: factors 0.2 and 0.8 give 0.5.
    factors.insert(factors.begin() + k, (At(factors, k - 1) + At(factors, k)) / 2.0f);
    Selected = k;
    return TRUE;
}

BOOL CGradFillBlendMarkersButton::RemoveSelected()
{
    if (!UsesBlends())
        return FALSE;
    // Two markers have to remain, because AddMarker needs a neighbour on either side and refuses
    // shorter lists.
    return RemoveSelectedAlong(Fill()->m_blendFactors, 2);
}

BOOL CGradFillBlendMarkersButton::HitTest(int x, int y, unsigned* index)
{
    if (!UsesBlends() || y < MarkerTop || y > MarkerTop + MarkerHeight)
        return FALSE;
    return PickAlong(x, MarkerWidth, index);
}

void CGradFillBlendMarkersButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    PaintWhite(dc, item->rcItem);
    TakeGeometry(item->rcItem);
    if (!UsesCustomBlend() || Fill()->m_blendPositions.empty())
        return;
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    const int y = MarkerTop;
    for (int i = 0; i < static_cast<int>(Fill()->m_blendPositions.size()); ++i) {
        const int x = Strip.LeftEdge(Fill()->m_blendPositions[static_cast<size_t>(i)]);
        // The first point is repeated because Polyline does not close a figure. The red mark takes
        // three of the points, since Polygon closes by itself.
        const POINT triangle[] = {{x, y}, {x + 6, y + 6}, {x + 12, y}, {x, y}};
        if (i == Selected)
            DrawSelectedMark(dc, triangle, 3);
        dc.Polyline(triangle, 4);
    }
    dc.SelectObject(oldPen);
}

void CGradFillBlendMarkersButton::OnMouseMove(UINT, CPoint point)
{
    if (!Dragging)
        return;
    // Uses the geometry taken at the button press. A refused move ends here, without a repaint or
    // a call to the owner.
    if (!MoveSelected(Strip.PositionAt(point.x)))
        return;
    Repaint(1);
    if (OnDragged)
        OnDragged();
}

// ---- colour bar --------------------------------------------------------------------------------

CGradFillColourBarButton::~CGradFillColourBarButton() { DestroyWindow(); }

void CGradFillColourBarButton::SetBrush(CShapeBrush* brush) { Brush = brush; }

void CGradFillColourBarButton::Repaint(int erase)
{
    if (!IsWindow())
        return;
    Invalidate(erase);
    UpdateWindow();
}

// Turns a copy of the source into a plain gradient from left to right, so the bar shows the
// colours without the fill's shape, angle or tiling. A brush that is not graduated is left as a
// bare copy.
void CGradFillColourBarButton::MakeBarBrush(const CShapeBrush& source, CShapeBrush& bar)
{
    bar.CopyFrom(source);
    auto* g = dynamic_cast<CGraduatedFillVar*>(bar.EditFill());
    if (!g)
        return;
    // A blend that is not custom is dropped, and just the end colours are kept: red, green and
    // blue at 0, 0.3 and 1 become red at 0 and blue at 1. This matches the two pots shown in that
    // state.
    if (g->m_useBlend && g->m_blendMode != kBlendCustom) {
        g->m_useBlend = 0;
        if (g->m_stopColours.size() > 2 && g->m_stopPositions.size() == g->m_stopColours.size()) {
            // Read before the resize, which cuts the last colour off.
            const DWORD last = g->m_stopColours.back();
            g->m_stopColours.resize(2);
            g->m_stopPositions.resize(2);
            g->m_stopPositions[0] = 0.0f;
            g->m_stopColours[1] = last;
            g->m_stopPositions[1] = 1.0f;
        }
    }
    g->m_angle = 0.0;
    g->m_tileRotation = 0.0;
    g->m_offsetX = g->m_offsetY = 0.0;
    // Fitting once lets a single run of colours span the bar, and it also keeps PaintFillSample
    // from scaling the tile as it does for a fixed size.
    g->m_sizeMode = kTileFitOnce;
    g->m_xform = CKVXForm();
    g->m_transformed = 0;
    if (g->m_gradientType == kGradientShape) {
        g->m_gradientType = kGradientLinear;
    } else if (g->m_gradientType == kGradientRadial) {
        g->m_gradientType = kGradientLinear;
        // Radial gradients show all their stops as pots even with a blend set, so the bar leaves
        // the blend out and shows all the stops as well.
        g->m_useBlend = 0;
    }
}

void CGradFillColourBarButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc || !LineTypes)
        return;
    CDC& dc = *item->dc;
    PaintWhite(dc, item->rcItem);
    if (!Brush)
        return;
    CShapeBrush bar;
    MakeBarBrush(*Brush, bar);
    RECT r = item->rcItem;
    // PaintFillSample goes one more pixel inwards, so the colours begin at left + Margin + 2. With
    // equal margins that is where the stop and marker strips start, and the marks line up with the
    // bar.
    r.left += Margin + 1;
    r.right -= Margin + 1;
    // With no width left after the margins there is nothing to paint.
    if (r.right <= r.left)
        return;
    PaintFillSample(dc, r, bar, LineTypes);
}
