/*
 * Lists the tools of one group in a row of square cells and lets the pointer pick one. Open finds
 * the group in the tool table, filters it through the owner, loads the icons and places the window
 * with its tip strip. Mouse messages then pass through UpdateHover, and the button event that ends
 * the gesture hands control to the box's FinishPress. Positions run from 1 to m_count; slot 0
 * holds the pressed button's own command and is not painted.
 */
#include "shell/kvtoolssub.h"

#include <algorithm>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/ui/iconresource.h"
#include "shell/kvtools.h"
#include "shell/kvtoolsowner.h"
#include "shell/kvtoolspaint.h"

IMPLEMENT_DYNAMIC(CKVToolsSub, CControlBar)

namespace {
constexpr int kCellSmall = 27;
constexpr int kCellLarge = 39;
constexpr int kModeBlank = 1;
constexpr int kModeDim = 2;
}

CKVToolsSub::CKVToolsSub() = default;
CKVToolsSub::~CKVToolsSub() = default;

BOOL CKVToolsSub::Create(CKVTools* box, CKVToolsOwner* owner)
{
    m_box = box;
    m_owner = owner;
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, RECT{}, box, 0)) return FALSE;
    return m_help.Create(this);
}

// Position 0 is valid and gives the command passed to Open, so the tip strip can name it when no
// cell is hovered. Positions out of range give 0.
int CKVToolsSub::GetCommand(int position) const
{
    return position >= 0 && position <= m_count ? m_commands[static_cast<std::size_t>(position)] : 0;
}

int CKVToolsSub::GetState(int position) const
{
    return position >= 1 && position <= m_count ? m_states[static_cast<std::size_t>(position)] : 0;
}

int CKVToolsSub::GetHoveredCommand() const
{
    if (m_hovered <= 0 || m_hovered > m_count) return 0;
    const std::size_t p = static_cast<std::size_t>(m_hovered);
    return m_states[p] == kButtonDisabled ? kToolBlank : m_commands[p];
}

void CKVToolsSub::FreeBitmaps()
{
    for (auto* set : {&m_bitmaps, &m_dimmed, &m_shadow}) {
        for (auto& b : *set) b.reset();
    }
}

void CKVToolsSub::Open(std::span<const ToolWord> table, int sizeStyle, int command, int buttonLeft, int buttonTop,
                       int marginX, int marginY, BOOL toolbarHelp, BOOL holdMode)
{
    FreeBitmaps();
    m_sizeStyle = sizeStyle ? 1 : 0;
    m_cell = m_sizeStyle ? kCellLarge : kCellSmall;
    m_marginX = marginX;
    m_marginY = marginY;
    m_toolbarHelp = toolbarHelp;
    m_holdMode = holdMode;
    m_count = 0;
    m_current = m_hovered = 0;
    m_commands.fill(0);
    m_states.fill(0);
    m_commands[0] = command;
    if (m_owner == nullptr || table.size() <= kToolTableHeaderWords) return;
    const int mode = m_owner->GetInactiveItemMode();
    const int bitmapWord = m_sizeStyle ? kToolWordLargeBitmap : kToolWordSmallBitmap;

    // The group holding the pressed button's command.
    std::size_t groupStart = 0, groupEnd = 0;
    bool found = false;
    // Keeps the start of the latest group until the command turns up, then runs on to the next
    // header, the end mark or the end of the table. The bound on i + kToolEntryWords keeps a
    // cut-off last entry from being read.
    for (std::size_t i = kToolTableHeaderWords; i + kToolEntryWords <= table.size() && table[i] != kToolTableEnd; i += kToolEntryWords) {
        if (table[i] == kToolGroupHeader) {
            if (found) break;
            groupStart = i + kToolEntryWords;
        } else if (table[i] == command) {
            found = true;
        }
        groupEnd = i + kToolEntryWords;
    }
    if (!found) return;
    for (std::size_t i = groupStart; i < groupEnd && table[i] != kToolGroupHeader && m_count < kMaxTools; i += kToolEntryWords) {
        const int tool = table[i];
        if (!m_owner->IsCommandInEdition(tool)) continue;
        const BOOL present = m_owner->MapCommandId(tool);
        int listed = tool, state = 0, bitmap = table[i + static_cast<std::size_t>(bitmapWord)];
        // A tool the frame maps away is shown disabled in dim mode, becomes a kToolBlank cell with
        // the table's first word as its bitmap in blank mode, and is dropped otherwise.
        if (present || mode == kModeDim) {
            state = present ? m_owner->GetCommandState(tool) : kButtonDisabled;
        } else if (mode == kModeBlank) {
            listed = kToolBlank;
            bitmap = table[0];
        } else {
            continue;
        }
        const std::size_t p = static_cast<std::size_t>(++m_count);
        m_commands[p] = listed;
        m_states[p] = state;
        m_bitmapIds[p] = bitmap;
        // Compares the table's id, not the listed one, so a blanked tool can still be the current
        // position. If the pressed command was filtered out, both positions stay 0.
        if (tool == command) m_current = m_hovered = m_count;
    }
    const int side = m_cell - 2 * m_marginX;
    for (int p = 1; p <= m_count; ++p) {
        const std::size_t k = static_cast<std::size_t>(p);
        auto load = [&](std::unique_ptr<CBitmap>& slot, COLORREF tint) {
            slot = std::make_unique<CBitmap>();
            // A failed load leaves the slot null, which DoPaint checks before drawing. A 27-pixel
            // cell with margins of 2 asks for a 23 by 23 icon.
            if (!LoadIconBitmap(*slot, static_cast<UINT>(m_bitmapIds[k]), side, m_cell - 2 * m_marginY, tint)) slot.reset();
        };
        load(m_bitmaps[k], CLR_INVALID);
        load(m_dimmed[k], kv_tool_colours::kEmbossLight);
        load(m_shadow[k], kv_tool_colours::kEmbossShadow);
    }
    Place(buttonLeft, buttonTop);
}

void CKVToolsSub::Place(int buttonLeft, int buttonTop)
{
    const int bx = GetSystemMetrics(SM_CXBORDER);
    const int by = GetSystemMetrics(SM_CYBORDER);
    const int width = m_count * m_cell + 2 * bx;
    const int height = m_cell + 2 * by;
    int left = buttonLeft + m_cell + bx;
    // The screen's width stands in for the full-screen client width.
    m_openedLeft = GetSystemMetrics(SM_CXSCREEN) < buttonLeft + m_cell * (m_count + 1) + 3 * bx ? TRUE : FALSE;
    // With a border of 1, five 27-pixel cells and a button at 700, opening right would end at 700
    // + 162 + 3 = 865. On an 800-pixel screen the fly-out therefore starts at 700 - 4 - 135 = 561
    // and, being 137 wide, ends at 698.
    if (m_openedLeft) left = buttonLeft - 4 * bx - m_count * m_cell;
    const int top = buttonTop - by;
    m_placed = RECT{left, top, left + width, top + height};
    MoveWindow(left, top, width, height);
    ShowWindow(SW_SHOW);
    Invalidate();

    int widest = 0;
    // Starts at 0 to include the pressed button's own prompt, which the strip may also have to
    // show.
    for (int p = 0; p <= m_count; ++p) widest = std::max(widest, m_help.TipWidth(GetCommand(p)));
    m_help.Place(m_toolbarHelp, buttonLeft, buttonTop, buttonLeft + m_cell + bx, m_openedLeft, widest);
}

void CKVToolsSub::Hide()
{
    FreeBitmaps();
    // With a count of 0 GetHoveredCommand returns 0, so a pick has to be read before hiding.
    m_count = 0;
    if (IsWindow()) ShowWindow(SW_HIDE);
    if (m_help.IsWindow()) m_help.ShowWindow(SW_HIDE);
}

void CKVToolsSub::UpdateHover(CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    // Cells lie inside the fly-out's one-pixel frame.
    const int x = point.x - kBorder;
    const int y = point.y - kBorder;
    const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
    // Outside the fly-out the hover falls back to the current tool. Inside, a pointer at 60 gives
    // x = 59 and (59 - 1) / 27 + 1 = 3.
    int hovered = inside ? (x - 1) / m_cell + 1 : m_current;
    (void)y;
    hovered = std::clamp(hovered, 0, m_count);
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Invalidate();
    }
    const int command = GetCommand(m_hovered);
    m_help.ShowText(command);
    if (m_owner && command != 0) m_owner->ShowHoverPrompt(command);
}

void CKVToolsSub::OnMouseMove(UINT, CPoint point) { UpdateHover(point); }

void CKVToolsSub::OnLButtonDown(UINT, CPoint point)
{
    UpdateHover(point);
    // In hold mode the button's release ends the gesture instead.
    if (m_holdMode) return;
    ReleaseCapture();
    if (m_box) {
        // Set before FinishPress, because the frame reads the source when the command arrives.
        m_box->SetSelectionSource(kSourceFlyOut);
        m_box->FinishPress();
    }
}

void CKVToolsSub::OnLButtonUp(UINT, CPoint point)
{
    UpdateHover(point);
    if (!m_holdMode) return;
    ReleaseCapture();
    if (m_box) {
        m_box->SetSelectionSource(kSourceFlyOut);
        m_box->FinishPress();
    }
}

void CKVToolsSub::ScreenLButtonUp(POINT screen)
{
    ScreenToClient(&screen);
    OnLButtonUp(0, screen);
}

void CKVToolsSub::DoPaint(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    CBrush frame(kv_tool_colours::kWindowFrame);
    dc->FrameRect(&client, &frame);
    for (int p = 1; p <= m_count; ++p) {
        const std::size_t k = static_cast<std::size_t>(p);
        const int x = kBorder + (p - 1) * m_cell;
        const int y = kBorder;
        const bool hovered = p == m_hovered && m_commands[k] != kToolBlank;
        // A disabled or blank cell stays raised even under the pointer.
        if (hovered && m_states[k] != kButtonDisabled) DrawSunkenCell(dc, x, y, m_cell, m_cell);
        else DrawRaisedCell(dc, x, y, m_cell, m_cell);
        // Without both silhouettes a disabled tool falls back to its normal icon, if that one
        // loaded.
        if (m_states[k] == kButtonDisabled && m_dimmed[k] && m_shadow[k]) DrawEmbossedIcon(dc, x + m_marginX, y + m_marginY, *m_dimmed[k], *m_shadow[k]);
        else if (m_bitmaps[k]) DrawIconBitmap(dc, x + m_marginX, y + m_marginY, *m_bitmaps[k]);
    }
}
