/*
 * Runs a tool palette: a flat table of tool words becomes at most one button per group, laid out
 * in a grid below a drag strip, painted, and pressed to send commands to the owner's window.
 * Create stores the table and makes the windows; a rebuild then makes the buttons, notes their
 * pictures and loads their cursors. A left press selects a button and either finishes at once or
 * waits on a timer that opens the fly-out, where the release picks another tool of the group.
 * Building, input and painting share the table, the button list and the selected index, which a
 * rebuild clears.
 */
#include "shell/kvtools.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/ui/iconresource.h"
#include "shell/kvappbase.h"
#include "shell/kvtoolspaint.h"

using namespace kv_tool_colours;

IMPLEMENT_SERIAL(CKVTools, CControlBar, CKVTools::kSchema)

namespace {
// Cell sizes by box kind and size style.
struct CellSize {
    int width;
    int height;
};
// Indexed by SizeStyle. The picture gets the cell less kIconMargin on both sides: 27 - 2 * 2 = 23
// pixels in style 0, 39 - 4 = 35 in style 1.
constexpr CellSize kBitmapCells[2] = {{27, 27}, {39, 39}};
constexpr CellSize kTextCells[2] = {{54, 20}, {78, 24}};
constexpr int kCaptionFontHeights[2] = {14, 18};
constexpr char kCaptionFace[] = "Arial";
constexpr int kTextInset = 3;
constexpr int kIconMargin = 2;

constexpr int kPromptDragStrip = 20064;   // "Drag here to move tool palette"
constexpr int kPromptCloseBox = 20065;    // "Click here to close tool palette"
constexpr int kPromptSelectTool = kToolDeselectAll;
constexpr int IDS_EMPTY_PROMPT = 20032;

constexpr int kNoHold = -1;   // a right press never opens the fly-out

// kToolBlank is a group with no tool to show, kToolEmpty the padding that fills up the grid.
// Presses ignore both, and neither draws a caption.
bool IsPlaceholder(int command) { return command == kToolBlank || command == kToolEmpty; }
}

CKVTools::CKVTools()
{
    LoadDefaults();
    m_arrowCursor = LoadStandardCursor(IDC_ARROW);
    // SetCursor returns the cursor it replaces; FreeCursors puts that one back.
    m_previousCursor = SetCursor(m_arrowCursor);
}

CKVTools::~CKVTools()
{
    FreeBitmaps();
    FreeCursors();
    if (m_timerRunning && IsWindow()) KillTimer(kToolHoldTimerId);
}

void CKVTools::LoadDefaults()
{
    const CKVAppBase* app = CKVAppBase::Current();
    const CKVProgInfo defaults;
    // Without an application object the values of a default CKVProgInfo apply.
    const CKVProgInfo& profile = app ? app->Profile : defaults;
    FixedIcons = profile.ToolboxFixedIcons;
    PickMode = profile.ToolboxPickMode;
    SizeStyle = profile.ToolboxSizeStyle != 0 ? 1 : 0;
    m_columns = std::max(1, profile.ToolboxColumns);
    ToolbarHelp = profile.ToolboxHelp;
    ToolCursor = profile.ToolboxToolCursors;
    // Zero rows lets the column count decide the layout in BuildButtons.
    Rows = 0;
}

void CKVTools::ApplyLayout(const CKVToolBoxLayout& boxLayout, int layerScheme)
{
    // A negative value keeps the current setting, while CreateFlyOut is taken over as it is and
    // counts only if set before Create. Nothing is laid out again here.
    if (boxLayout.fixedIcons >= 0) FixedIcons = boxLayout.fixedIcons;
    if (boxLayout.dockCorner >= 0) DockCorner = boxLayout.dockCorner;
    if (boxLayout.columns >= 0) m_columns = std::max(1, boxLayout.columns);
    if (boxLayout.rows >= 0) Rows = boxLayout.rows;
    CreateFlyOut = boxLayout.createFlyOut;
    switch (boxLayout.shown) {
    case kBoxShown: Visible = 1; break;
    case kBoxHidden: Visible = 0; break;
    // Shown under layer scheme 2 only, as the next case is under 3 only. A value outside these
    // cases leaves Visible alone.
    case kBoxShownInBoardLayers: Visible = layerScheme == 2 ? 1 : 0; break;
    case kBoxShownInPrintAndCutLayers: Visible = layerScheme == 3 ? 1 : 0; break;
    }
}

BOOL CKVTools::Create(CKVToolsOwner* owner, std::span<ToolWord> table, int boxKind, int controlId)
{
    if (owner == nullptr) return FALSE;
    m_owner = owner;
    // The span owns nothing: its words must outlive the box, since picture loads, selections and
    // the fly-out read them again.
    m_table = table;
    m_boxKind = std::clamp(boxKind, 0, 3);
    ControlId = controlId;
    // Comes after the box kind, which decides between text and picture cells.
    SetSizeStyle(SizeStyle);
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{}, owner->GetToolsOwnerWindow(), static_cast<UINT>(controlId)))
        return FALSE;
    // Without the fly-out window PressAt never starts the hold timer, and a group of several tools
    // acts like a single one.
    if (CreateFlyOut && !m_flyOut.Create(this, owner)) return FALSE;
    return TRUE;
}

BOOL CKVTools::DestroyWindow()
{
    // Timer and fly-out go while the box still has its window. The cleared flag tells the
    // destructor that no timer is left.
    if (m_timerRunning) KillTimer(kToolHoldTimerId);
    m_timerRunning = FALSE;
    if (m_flyOut.IsWindow()) m_flyOut.DestroyWindow();
    return CControlBar::DestroyWindow();
}

void CKVTools::Rebuild()
{
    // BuildButtons replaces the whole list, so pictures and cursors have to be loaded after it.
    BuildButtons();
    FreeBitmaps();
    LoadBitmaps();
    FreeCursors();
    LoadCursors();
}

void CKVTools::RebuildKeepingCursor()
{
    // The new buttons start without cursors: only putting back the earlier cursor is left out,
    // which once a box is shown asks the display server where the pointer is.
    BuildButtons();
    FreeBitmaps();
    LoadBitmaps();
    LoadCursors();
}

void CKVTools::ResetToDefaults()
{
    LoadDefaults();
    // The size comes before the buttons, because FitTextCells measures captions in the font made
    // here and widens the cell from the style's minimum.
    SetSizeStyle(SizeStyle);
    BuildButtons();
    SetColumns(m_columns);
}

// Settings ----------------------------------------------------------------------------------

void CKVTools::SetSizeStyle(int size)
{
    // Any nonzero size means style 1. A text box gets the style's minimum width back, 54 or 78;
    // only FitTextCells, run by BuildButtons, widens it for long captions.
    SizeStyle = size != 0 ? 1 : 0;
    const CellSize cell = IsTextBox() ? kTextCells[SizeStyle] : kBitmapCells[SizeStyle];
    m_cellWidth = cell.width;
    m_cellHeight = cell.height;
    m_marginX = m_marginY = kIconMargin;
    if (IsTextBox()) {
        m_captionFont.DeleteObject();
        LOGFONT lf;
        lf.lfHeight = kCaptionFontHeights[SizeStyle];
        lf.lfWeight = FW_DONTCARE;
        std::strncpy(lf.lfFaceName, kCaptionFace, LF_FACESIZE - 1);
        m_captionFont.CreateFontIndirect(&lf);
    }
}

void CKVTools::ApplySettings(int size, int columns, int fixedIcon, int pickMode, int toolbarHelp, int toolCursor, int dockCorner)
{
    const int newSize = size != 0 ? 1 : 0;
    const int newColumns = std::max(1, columns);
    // A new column count or icon choice shares one free and one load of the pictures with a size
    // change. A size change alone goes to SetButtonSize, which does nothing if the size is the
    // same.
    if (newColumns != m_columns || fixedIcon != FixedIcons) {
        FreeBitmaps();
        if (newSize != SizeStyle) SetSizeStyle(newSize);
        if (newColumns != m_columns) SetColumns(newColumns);
        FixedIcons = fixedIcon;
        // LookUpCommand reads SizeStyle and FixedIcons, so both must be set before the pictures
        // are chosen again.
        LoadBitmaps();
    } else {
        SetButtonSize(newSize);
    }
    PickMode = pickMode;
    ToolbarHelp = toolbarHelp;
    ToolCursor = toolCursor;
    DockCorner = dockCorner;
}

void CKVTools::SetButtonSize(int size)
{
    if ((size != 0 ? 1 : 0) == SizeStyle) return;
    FreeBitmaps();
    SetSizeStyle(size);
    LoadBitmaps();
}

void CKVTools::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    if (ar.IsStoring()) {
        ar << kSchema << static_cast<WORD>(SizeStyle) << static_cast<WORD>(m_columns) << static_cast<WORD>(FixedIcons)
           << static_cast<WORD>(PickMode) << static_cast<BYTE>(ToolbarHelp) << static_cast<BYTE>(ToolCursor)
           << static_cast<WORD>(DockCorner);
    } else {
        ReadSchema(ar, 0, kSchema, this);
        WORD size = 0, columns = 0, fixed = 0, pick = 0, dock = 0;
        BYTE help = 0, cursor = 0;
        // Order and widths must match the storing branch: after the schema four WORDs, the help
        // and cursor BYTEs, then the dock corner as a WORD. Rows is not stored.
        ar >> size >> columns >> fixed >> pick >> help >> cursor >> dock;
        // Going through ApplySettings turns a stored column count of 0 into 1 and reloads the
        // pictures where the new values call for it.
        ApplySettings(size, columns, fixed, pick, help, cursor, dock);
    }
    PollAbort(abortMode, abortFlag);
}

// Building the buttons ----------------------------------------------------------------------

void CKVTools::SetButtonTool(Button& button, std::size_t entry)
{
    button.command = m_table[entry + kToolWordCommand];
    button.option = m_table[entry + kToolWordOption];
    button.kind = m_table[entry + kToolWordKind];
    // A text box uses this word as the string number of its caption. State, groupCount and
    // groupOffset are left alone, so the button stays tied to its group.
    button.value = m_table[entry + kToolWordLargeBitmap];
}

std::vector<bool> CKVTools::AllowedTools() const
{
    // One flag per tool row in table order, without the group headers. UpdateButtonStates compares
    // a fresh list with the one kept at build time, so one changed permission is enough to notice.
    std::vector<bool> allowed;
    if (m_owner == nullptr) return allowed;
    for (std::size_t i = kToolTableHeaderWords; i + kToolEntryWords <= m_table.size(); i += kToolEntryWords) {
        const ToolWord word0 = m_table[i];
        if (word0 == kToolTableEnd) break;
        if (word0 != kToolGroupHeader) allowed.push_back(m_owner->IsCommandAllowed(word0) != FALSE);
    }
    return allowed;
}

void CKVTools::BuildButtons()
{
    m_buttons.clear();
    m_selected = -1;
    m_allowedAtBuild = AllowedTools();
    if (m_owner == nullptr || m_table.size() <= kToolTableHeaderWords) return;
    // Decides about tools the owner does not map. In mode 0 they do not count, and a group of
    // nothing else gets no button. Otherwise they count if allowed and in the edition; a group
    // with none mapped then shows a blank button in mode 1 and its first offered tool, disabled,
    // in other modes.
    const int mode = m_owner->GetInactiveItemMode();

    struct Shown {
        int command = kToolBlank, option = kToolBlank, kind = 0, value = IDS_EMPTY_PROMPT, state = kButtonUp;
    };
    Shown shown, first;
    int defaultCommand = 0;
    int count = 0;
    std::size_t group = 0;
    // Runs at each group header and once after the loop, because a group has no end mark of its
    // own. Offset 0 can mean "no group yet", as the table's header words lie there.
    const auto closeGroup = [&] {
        if (group == 0 || count == 0) return;
        if (shown.command == kToolBlank && mode != 1) {
            shown = first;
            shown.state = kButtonDisabled;
        }
        Button b;
        b.command = shown.command;
        b.option = shown.option;
        b.kind = shown.kind;
        b.value = shown.value;
        b.state = shown.state;
        b.groupCount = count;
        b.groupOffset = group;
        m_buttons.push_back(std::move(b));
    };
    for (std::size_t i = kToolTableHeaderWords; i < m_table.size(); i += kToolEntryWords) {
        const ToolWord word0 = m_table[i];
        // Tested before the further words are read, so a table with a cut-off last row ends here.
        if (word0 == kToolTableEnd || i + kToolEntryWords > m_table.size()) break;
        if (word0 == kToolGroupHeader) {
            closeGroup();
            group = i;
            shown = Shown{};
            first = Shown{};
            defaultCommand = m_table[i + kGroupWordDefault];
            count = 0;
            continue;
        }
        if (group == 0) continue;   // a tool before any group belongs to no button
        const Shown entry{word0, m_table[i + kToolWordOption], m_table[i + kToolWordKind],
                          m_table[i + kToolWordLargeBitmap], kButtonUp};
        // Overwritten until a tool has counted, so it ends up as the first offered one: with A
        // refused and B offered it holds B.
        if (count == 0) first = entry;
        const BOOL present = m_owner->MapCommandId(word0);
        const bool offered = m_owner->IsCommandAllowed(word0) && m_owner->IsCommandInEdition(word0) && (present || mode != 0);
        if (!offered) continue;
        ++count;
        if (!present) continue;
        const int state = m_owner->GetCommandState(word0);
        // The group's default wins if it is not disabled, even over an enabled tool before it.
        // Otherwise the first enabled tool stays, while a disabled one gives way to later rows:
        // with A disabled, B enabled and the default C disabled, the button shows B. If the whole
        // group is disabled, its last mapped tool shows.
        if (word0 == defaultCommand && state != kButtonDisabled) {
            shown = entry;
            shown.state = state;
        } else if (word0 != kToolBlank && (shown.command == kToolBlank || shown.state == kButtonDisabled)) {
            shown = entry;
            shown.state = state;
        }
    }
    closeGroup();
    m_selected = -1;
    // Measured before SetRows or SetColumns pads the grid, so that only the groups' own captions
    // count. A nonzero Rows takes precedence over the column count.
    FitTextCells();
    if (Rows != 0) SetRows(Rows);
    else SetColumns(m_columns);
}

// Captions are drawn in a font the cell sizes were not chosen for: the cells grow to the widest
// caption so that no layer name is cut.
void CKVTools::FitTextCells()
{
    if (!IsTextBox()) return;
    int widest = 0;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* old = measure.SelectObject(&m_captionFont);
    for (const Button& b : m_buttons)
        widest = std::max<int>(widest, measure.GetTextExtent(LoadStringOrMissing(static_cast<UINT>(b.value)).c_str()).cx);
    measure.SelectObject(old);
    // Insets and border add 2 * 3 + 2 = 8 pixels: in style 0 a caption of 60 gives max(54, 68) =
    // 68, one of 40 keeps 54.
    m_cellWidth = std::max(kTextCells[SizeStyle].width, widest + 2 * kTextInset + 2);
}

void CKVTools::DropEmptyButtons()
{
    // PadWith appends its padding, so taking it out leaves the indexes of the buttons before it
    // unchanged; only a selection past the new end must go.
    std::erase_if(m_buttons, [](const Button& b) { return b.command == kToolEmpty; });
    if (m_selected >= GetButtonCount()) m_selected = -1;
}

void CKVTools::PadWith(int multiple)
{
    // Fills up the last row: 7 buttons with a multiple of 2 become 8. An empty list gets no
    // padding, since 0 divides evenly.
    while (multiple > 0 && m_buttons.size() % static_cast<std::size_t>(multiple) != 0) {
        Button empty;
        empty.command = kToolEmpty;
        empty.groupCount = 1;
        m_buttons.push_back(std::move(empty));
    }
}

void CKVTools::SetColumns(int columns)
{
    // Old padding goes first, or it would be counted as buttons and the grid could grow with each
    // change.
    DropEmptyButtons();
    m_columns = std::max(1, columns);
    PadWith(m_columns);
}

void CKVTools::SetRows(int rows)
{
    DropEmptyButtons();
    const int n = std::max(1, rows);
    PadWith(n);
    // After the padding the division is exact: 7 buttons in 3 rows become 9 cells, hence 3
    // columns.
    m_columns = m_buttons.empty() ? 1 : GetButtonCount() / n;
}

int CKVTools::GetRowCount() const
{
    return m_columns > 0 ? (GetButtonCount() + m_columns - 1) / m_columns : 0;
}

// Pictures and cursors ----------------------------------------------------------------------

void CKVTools::LookUpCommand(int command, int& bitmapId, int& cursorId) const
{
    // Both stay 0 if the command is not in the table; LoadBitmaps and LoadCursors take 0 as none.
    bitmapId = cursorId = 0;
    if (m_table.size() < kToolTableHeaderWords) return;
    if (IsPlaceholder(command)) {
        // The table's first two words hold the picture and cursor that placeholders share.
        bitmapId = m_table[0];
        cursorId = m_table[1];
        return;
    }
    std::size_t group = 0;
    for (std::size_t i = kToolTableHeaderWords; i + kToolEntryWords <= m_table.size() && m_table[i] != kToolTableEnd; i += kToolEntryWords) {
        if (m_table[i] == kToolGroupHeader) {
            group = i;
            continue;
        }
        if (m_table[i] != command || group == 0) continue;
        bitmapId = m_table[i + (SizeStyle ? kToolWordLargeBitmap : kToolWordSmallBitmap)];
        // With fixed icons the group's picture replaces the tool's, so the button looks the same
        // whichever tool it holds. The cursor comes from the group row either way.
        if (FixedIcons) bitmapId = m_table[group + (SizeStyle ? kGroupWordLargeBitmap : kGroupWordSmallBitmap)];
        cursorId = m_table[group + kGroupWordCursor];
        return;
    }
}

void CKVTools::LoadFaces(const Button& b, int bitmapId, int w, int h) const
{
    // Cleared before the load, so a picture that fails is not tried again at every paint; DrawCell
    // then leaves the cell without one.
    b.pendingFace = 0;
    // The silhouettes wait until the button is drawn disabled: most buttons of the first
    // window are enabled, and the start-up made both for every one of them.
    b.dimmedLight.reset();
    b.dimmedShadow.reset();
    auto face = std::make_unique<CBitmap>();
    if (LoadIconBitmap(*face, static_cast<UINT>(bitmapId), w, h, CLR_INVALID))
        b.bitmap = std::move(face);
    else
        b.bitmap.reset();
}

void CKVTools::MakeDimmedFaces(const Button& b) const
{
    if (!b.bitmap || (b.dimmedLight && b.dimmedShadow)) return;
    auto light = std::make_unique<CBitmap>();
    auto shadow = std::make_unique<CBitmap>();
    // Both silhouettes are kept or neither, because DrawCell embosses only with the pair and
    // otherwise draws the plain icon.
    if (TintIconBitmap(*b.bitmap, *light, kEmbossLight) && TintIconBitmap(*b.bitmap, *shadow, kEmbossShadow)) {
        b.dimmedLight = std::move(light);
        b.dimmedShadow = std::move(shadow);
    }
}

void CKVTools::LoadBitmaps()
{
    // Text buttons show their captions; their face bitmaps take no part in the painting.
    if (IsTextBox()) return;
    std::vector<UINT> faces;
    for (Button& b : m_buttons) {
        int bitmapId = 0, cursorId = 0;
        LookUpCommand(b.command, bitmapId, cursorId);
        b.bitmap.reset();
        b.dimmedLight.reset();
        b.dimmedShadow.reset();
        // Only notes the number; the bitmap is made when DrawCell first needs it. Padding gets
        // none and shows as a bare cell.
        b.pendingFace = bitmapId == 0 || b.command == kToolEmpty ? 0 : bitmapId;
        if (b.pendingFace > 0) faces.push_back(static_cast<UINT>(b.pendingFace));
    }
    // The pictures are drawn on a worker from here on, at the size the buttons draw them, so
    // that the box's first paint finds them ready instead of drawing each in turn.
    PrepareIconImages(faces, m_cellWidth - 2 * m_marginX, m_cellHeight - 2 * m_marginY);
}

void CKVTools::DrawPendingFaces(const Button& b) const
{
    if (b.pendingFace != 0)
        LoadFaces(b, b.pendingFace, m_cellWidth - 2 * m_marginX, m_cellHeight - 2 * m_marginY);
}

void CKVTools::FreeBitmaps()
{
    for (Button& b : m_buttons) {
        // The noted number goes too, or the next paint would load the picture again.
        b.pendingFace = 0;
        b.bitmap.reset();
        b.dimmedLight.reset();
        b.dimmedShadow.reset();
    }
}

void CKVTools::LoadCursors()
{
    for (Button& b : m_buttons) {
        int bitmapId = 0, cursorId = 0;
        LookUpCommand(b.command, bitmapId, cursorId);
        b.cursor = cursorId != 0 ? LoadResourceCursor(static_cast<UINT>(cursorId)) : nullptr;
    }
}

void CKVTools::FreeCursors()
{
    if (m_previousCursor) SetCursor(m_previousCursor);
    for (Button& b : m_buttons) b.cursor = nullptr;
}

void CKVTools::RefreshButtonFromTable(int index)
{
    if (index < 0 || index >= GetButtonCount()) return;
    Button& b = m_buttons[static_cast<std::size_t>(index)];
    for (std::size_t i = kToolTableHeaderWords; i + kToolEntryWords <= m_table.size() && m_table[i] != kToolTableEnd; i += kToolEntryWords) {
        // The caller has already set the command; the first row holding it brings option, kind and
        // value into line. A command not in the table leaves the button as it is.
        if (m_table[i] == b.command && b.command != kToolGroupHeader) {
            SetButtonTool(b, i);
            return;
        }
    }
}

// Commands and states -----------------------------------------------------------------------

int CKVTools::ButtonOfGroupContaining(int command, std::size_t* entry) const
{
    std::size_t group = 0;
    for (std::size_t i = kToolTableHeaderWords; i + kToolEntryWords <= m_table.size() && m_table[i] != kToolTableEnd; i += kToolEntryWords) {
        if (m_table[i] == kToolGroupHeader) {
            group = i;
            continue;
        }
        // The first row with the command settles the answer. Its group is matched to a button by
        // groupOffset, and if BuildButtons made none for that group the result is -1, without a
        // look at later rows.
        if (m_table[i] != command || group == 0) continue;
        for (int b = 0; b < GetButtonCount(); ++b) {
            if (m_buttons[static_cast<std::size_t>(b)].groupOffset == group) {
                if (entry) *entry = i;
                return b;
            }
        }
        return -1;
    }
    return -1;
}

BOOL CKVTools::SelectCommand(int command)
{
    // Command 0 also releases what is down. The result is FALSE because no tool ends up selected.
    if (command == 0 || command == kToolDeselectAll) {
        for (Button& b : m_buttons) {
            if (b.state == kButtonDown) b.state = kButtonUp;
        }
        m_selected = -1;
        if (IsWindow()) Invalidate();
        return FALSE;
    }
    std::size_t entry = 0;
    const int index = ButtonOfGroupContaining(command, &entry);
    if (index < 0 || m_owner == nullptr || !m_owner->IsCommandAvailable(command)) return FALSE;
    Button& b = m_buttons[static_cast<std::size_t>(index)];
    const int oldCommand = b.command;
    // A tool that sat behind its group's button comes to the front here. The picture has to follow
    // only if the tool changed and the icons are not fixed.
    SetButtonTool(b, entry);
    if (!FixedIcons && oldCommand != b.command && !IsTextBox()) {
        const int w = m_cellWidth - 2 * m_marginX, h = m_cellHeight - 2 * m_marginY;
        int bitmapId = 0, cursorId = 0;
        LookUpCommand(b.command, bitmapId, cursorId);
        LoadFaces(b, bitmapId, w, h);
    }
    // Selecting the tool that is already down keeps it down.
    if (m_selected != index || b.state != kButtonDown) SelectButton(index);
    if (IsWindow()) Invalidate();
    return TRUE;
}

int CKVTools::GetSelectedOptionCommand() const
{
    return m_selected >= 0 && m_selected < GetButtonCount() ? m_buttons[static_cast<std::size_t>(m_selected)].option : kToolNoOption;
}

int CKVTools::GetSelectedToolKind() const
{
    return m_selected >= 0 && m_selected < GetButtonCount() ? m_buttons[static_cast<std::size_t>(m_selected)].kind : 0;
}

void CKVTools::SelectButton(int index)
{
    // These kinds first release what is down, so pressing the selected tool again leaves it down.
    // In the other kinds each button flips on its own between down and up. A disabled button keeps
    // its state in both.
    if (m_boxKind == kBoxOneTool || m_boxKind == kBoxMomentaryText) {
        for (Button& b : m_buttons) {
            if (b.state == kButtonDown) b.state = kButtonUp;
        }
    }
    // An index outside the list, such as the -1 from FinishPress, only clears the selection.
    m_selected = index >= 0 && index < GetButtonCount() ? index : -1;
    if (m_selected < 0) return;
    int& state = m_buttons[static_cast<std::size_t>(m_selected)].state;
    if (state == kButtonUp) state = kButtonDown;
    else if (state == kButtonDown && m_boxKind != kBoxOneTool && m_boxKind != kBoxMomentaryText) state = kButtonUp;
}

namespace {

// Where the box was last put, kept relative to its owner. A hidden window's reported place can
// lag behind its last move; fitting the box about that report made it creep further each time
// it was shown.
RECT PlacedRect(const CKVTools& box)
{
    const RECT offsets = box.GetRememberedOffsets();
    RECT r{};
    // No width means that MoveBox has not placed the box yet, so the window's own place has to do.
    if (offsets.right <= offsets.left) {
        box.GetWindowRect(&r);
        return r;
    }
    RECT owner{};
    if (CWnd* o = box.GetOwner()) o->GetWindowRect(&owner);
    return RECT{owner.left + offsets.left, owner.top + offsets.top, owner.left + offsets.right,
                owner.top + offsets.bottom};
}

} // namespace

void CKVTools::UpdateButtonStates(BOOL forceRepaint)
{
    if (m_owner == nullptr) return;
    bool changed = false;
    // A change in what the owner allows can add or remove whole buttons, so new states alone are
    // not enough. Rebuild also stores the new list, which keeps the next call from rebuilding
    // again.
    if (IsWindow() && AllowedTools() != m_allowedAtBuild) {
        const BOOL shown = IsWindowVisible();
        Rebuild();
        // A box out of sight while its buttons change (one making way for a drag) is fitted to
        // them all the same: shown again it must not keep the size of its former buttons.
        if (shown) {
            AlignInPlace();
        } else {
            PlaceInRect(PlacedRect(*this));
        }
        changed = true;
    }
    for (Button& b : m_buttons) {
        // BuildButtons can show a tool the owner does not map as a disabled button; it must stay
        // so and not follow GetCommandState.
        if (b.state == kButtonDisabled && !m_owner->MapCommandId(b.command)) continue;
        const int state = m_owner->GetCommandState(b.command);
        if (state != b.state) {
            b.state = state;
            changed = true;
        }
    }
    if ((changed || forceRepaint) && IsWindow()) {
        Invalidate();
        UpdateWindow();
    }
}

// Placement ---------------------------------------------------------------------------------

SIZE CKVTools::GetBoxSize() const
{
    const int n = GetButtonCount();
    // One pixel of frame is added left, right and below: four buttons of 27 pixels in two columns
    // are 2 * 27 + 2 = 56 wide and 2 * 27 + kStripHeight + 1 high.
    return SIZE{m_cellWidth * std::min(n, m_columns) + 2, GetRowCount() * m_cellHeight + kStripHeight + 1};
}

void CKVTools::MoveBox(int x, int y)
{
    const SIZE size = GetBoxSize();
    MoveWindow(x, y, size.cx, size.cy);
    RECT owner{};
    if (CWnd* o = GetOwner()) o->GetWindowRect(&owner);
    // Relative to the owner, so that the remembered place follows when the owner moves. Without an
    // owner these are screen coordinates.
    m_offsets = RECT{x - owner.left, y - owner.top, x + size.cx - owner.left, y + size.cy - owner.top};
}

void CKVTools::AlignInRect(const RECT& rect)
{
    if (!IsWindow()) return;
    // A rectangle without width hides the box but leaves Visible alone, so the next real one can
    // bring it back.
    if (rect.left >= rect.right) {
        ShowWindow(SW_HIDE);
        return;
    }
    if (!PlaceInRect(rect))
        return;
    ShowWindow(Visible ? SW_SHOW : SW_HIDE);
    Invalidate();
}

BOOL CKVTools::PlaceInRect(const RECT& rect)
{
    const SIZE size = GetBoxSize();
    const int gridWidth = m_cellWidth * std::min(GetButtonCount(), m_columns);
    int x = 0, y = 0;
    switch (DockCorner) {
    case kDockTopLeft: x = rect.left; y = rect.top; break;
    // The 2 is the frame, so the right edges meet: with two columns of 27 and rect.right at 800, x
    // is 800 - 54 - 2 = 744, and 744 + 56 = 800.
    case kDockTopRight: x = rect.right - gridWidth - 2; y = rect.top; break;
    case kDockBottomLeft: x = rect.left; y = rect.bottom - size.cy; break;
    case kDockBottomRight: x = rect.right - gridWidth - 2; y = rect.bottom - size.cy; break;
    default: return FALSE;
    }
    MoveBox(x, y);
    return TRUE;
}

// Fits a changed size about the docked corner of the last place: docked bottom right, a growing
// box extends up and to the left.
void CKVTools::AlignInPlace() { AlignInRect(PlacedRect(*this)); }

void CKVTools::KeepOnScreen()
{
    if (!IsWindow()) return;
    RECT owner{};
    if (CWnd* o = GetOwner()) o->GetWindowRect(&owner);
    const int width = m_offsets.right - m_offsets.left;
    const int height = m_offsets.bottom - m_offsets.top;
    int x = owner.left + m_offsets.left;
    int y = owner.top + m_offsets.top;
    // The far edge is applied first and 0 last, so a box larger than the screen keeps its top left
    // corner, and with it the strip, in view. On a screen 1024 wide a box of 56 at 1000 moves to
    // 968.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    MoveBox(x, y);
}

// Input -------------------------------------------------------------------------------------

int CKVTools::HitTest(int x, int y) const
{
    RECT client{};
    GetClientRect(&client);
    if (y < kStripHeight) return x >= client.right - kCloseBoxWidth ? kHitCloseBox : kHitDragStrip;
    const int rows = m_columns > 0 ? GetButtonCount() / m_columns : 0;
    // Clamping gives a press on the border to the nearest cell. An empty grid yields an index too,
    // so callers must check it against the button count.
    const int column = std::clamp(x / m_cellWidth, 0, std::max(0, m_columns - 1));
    const int row = std::clamp((y - kStripHeight) / m_cellHeight, 0, std::max(0, rows - 1));
    return row * m_columns + column;
}

void CKVTools::SendToFrame(int command, int source, BOOL setSource)
{
    if (m_owner == nullptr) return;
    // Set before the send: SendMessage returns only after the command has been handled, so a later
    // value would come too late for the handler.
    if (setSource) m_owner->SetSelectionSource(source);
    if (CWnd* frame = m_owner->GetToolsOwnerWindow()) frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void CKVTools::PressAt(int x, int y, int holdDelay)
{
    if (m_owner == nullptr || m_buttons.empty()) return;
    if (m_owner->BeepIfNoDocument()) return;
    m_pressInProgress = TRUE;
    const int index = HitTest(x, y);
    if (index < 0 || index >= GetButtonCount()) {
        m_pressInProgress = FALSE;
        return;
    }
    const Button& b = m_buttons[static_cast<std::size_t>(index)];
    // Comes before the check for disabled buttons, so that those still explain themselves.
    m_owner->ShowHelpMessage(b.command);
    if (IsPlaceholder(b.command) || b.state == kButtonDisabled) {
        m_pressInProgress = FALSE;
        return;
    }
    const int before = m_selected;
    SelectButton(index);
    if (IsWindow()) {
        Invalidate();
        UpdateWindow();
    }
    if (m_boxKind == kBoxOneTool && m_selected != before) m_owner->SetTopAreaPrompt(IDS_EMPTY_PROMPT);
    // Only a group of several tools waits for the hold. The capture brings the release to the box
    // even if the pointer has left it by then.
    if (holdDelay >= 0 && b.groupCount > 1 && m_flyOut.IsWindow()) {
        SetTimer(kToolHoldTimerId, static_cast<UINT>(holdDelay));
        SetCapture();
        m_timerRunning = TRUE;
    }
    // A left press without a timer sends its command on the way down; the release then finds no
    // press in progress and does nothing. A right press waits for OnRButtonUp.
    if (!m_timerRunning && holdDelay != kNoHold) {
        m_selectionSource = kSourceLeftClick;
        FinishPress();
    }
}

void CKVTools::OnTimer(UINT_PTR id)
{
    if (id != kToolHoldTimerId) return;
    // Window timers repeat, so this one is stopped at its first tick. The cleared flag makes
    // FinishPress take the fly-out branch instead of the plain click.
    KillTimer(kToolHoldTimerId);
    m_timerRunning = FALSE;
    if (m_selected < 0 || m_selected >= GetButtonCount() || !m_flyOut.IsWindow()) return;
    m_flyOutOpen = TRUE;
    m_owner->SuspendAccelerators();
    if (m_boxKind == kBoxOneTool) m_owner->SetTopAreaPrompt(kPromptSelectTool);
    RECT box{};
    GetWindowRect(&box);
    const int column = m_selected % m_columns;
    const int row = m_selected / m_columns;
    // The place is the pressed button's cell on the screen: index 5 in 3 columns is column 2, row
    // 1.
    m_flyOut.Open(m_table, SizeStyle, m_buttons[static_cast<std::size_t>(m_selected)].command,
                  column * m_cellWidth + box.left + 2, row * m_cellHeight + box.top + kStripHeight, m_marginX, m_marginY,
                  ToolbarHelp, m_holdMode);
    SetCursor(m_arrowCursor);
    // Takes the capture over from the box, so the pointer's moves and the release go to the
    // fly-out.
    m_flyOut.SetCapture();
}

void CKVTools::FinishPress()
{
    if (!m_pressInProgress && !m_flyOutOpen) return;
    if (m_timerRunning) {
        // Released before the hold delay: a plain click.
        KillTimer(kToolHoldTimerId);
        m_timerRunning = FALSE;
        ReleaseCapture();
    } else if (m_flyOutOpen) {
        // If the release was over no tool, the button keeps the one it had and the press still
        // sends that.
        const int hovered = m_flyOut.GetHoveredPosition() != 0 ? m_flyOut.GetHoveredCommand() : kToolBlank;
        m_flyOut.Hide();
        m_flyOutOpen = FALSE;
        ReleaseCapture();
        if (m_selected >= 0 && m_selected < GetButtonCount()) {
            Button& b = m_buttons[static_cast<std::size_t>(m_selected)];
            if (hovered != kToolBlank && hovered != 0) {
                b.command = hovered;
                RefreshButtonFromTable(m_selected);
            }
            if (!FixedIcons && !IsTextBox()) {
                const int w = m_cellWidth - 2 * m_marginX, h = m_cellHeight - 2 * m_marginY;
                int bitmapId = 0, cursorId = 0;
                LookUpCommand(b.command, bitmapId, cursorId);
                LoadFaces(b, bitmapId, w, h);
            }
        }
        // Pairs with SuspendAccelerators in OnTimer and must run even if the selection is no
        // longer valid.
        m_owner->RestoreAccelerators();
        if (IsWindow()) {
            Invalidate();
            UpdateWindow();
        }
    }
    if (PickMode && m_selectionSource == kSourceFlyOut) m_selectionSource = kSourceLeftClick;
    int command = 0;
    // Read before a momentary box drops its selection below, or there would be no command left to
    // send.
    if (m_selected >= 0 && m_selected < GetButtonCount()) command = m_buttons[static_cast<std::size_t>(m_selected)].command;
    if (m_boxKind == kBoxMomentaryText) {
        SelectButton(-1);
        for (Button& b : m_buttons) {
            if (b.state == kButtonDown) b.state = kButtonUp;
        }
        if (IsWindow()) Invalidate();
    }
    // Cleared before the send, so that whatever the frame does to the box while handling the
    // command finds the press finished.
    m_pressInProgress = FALSE;
    if (command != 0) SendToFrame(command, m_selectionSource, TRUE);
}

void CKVTools::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point.x, point.y);
    if (hit == kHitCloseBox) {
        // Remembered so that AlignInRect keeps the box hidden at the next layout.
        Visible = 0;
        ShowWindow(SW_HIDE);
        return;
    }
    if (hit == kHitDragStrip) {
        StartDrag(point);
        return;
    }
    m_holdMode = PickMode ? FALSE : TRUE;
    // In pick mode a delay of 0 opens the fly-out without a hold; otherwise a release before
    // kToolHoldDelayMs counts as a plain click.
    PressAt(point.x, point.y, PickMode ? 0 : static_cast<int>(kToolHoldDelayMs));
}

void CKVTools::OnLButtonUp(UINT, CPoint point)
{
    if (m_dragging) {
        EndDrag(point);
        return;
    }
    m_selectionSource = kSourceLeftClick;
    FinishPress();
}

void CKVTools::OnLButtonDblClk(UINT, CPoint point)
{
    if (PickMode || m_owner == nullptr) return;
    const int index = HitTest(point.x, point.y);
    if (index < 0 || index >= GetButtonCount()) return;
    // The option sent is the selected button's. A momentary box has dropped its selection after
    // the first click and so sends nothing.
    const int option = GetSelectedOptionCommand();
    if (m_buttons[static_cast<std::size_t>(index)].option != kToolNoOption && option != kToolNoOption && m_selected >= 0)
        SendToFrame(option, 0, FALSE);
}

void CKVTools::OnRButtonDown(UINT, CPoint point)
{
    if (HitTest(point.x, point.y) < 0) return;
    PressAt(point.x, point.y, kNoHold);
}

void CKVTools::OnRButtonUp(UINT, CPoint)
{
    // Only the release of a press on a button asks for the tool's options.
    const BOOL pressed = m_pressInProgress;
    m_selectionSource = kSourceRightClick;
    FinishPress();
    // The tool's own command has gone out by now and the option request follows it. The selection
    // is checked again because FinishPress clears it in a momentary box.
    if (pressed && m_selected >= 0 && m_selected < GetButtonCount()) {
        const int option = m_buttons[static_cast<std::size_t>(m_selected)].option;
        if (option != kToolNoOption) SendToFrame(option, kSourceOptionRequest, TRUE);
    }
}

void CKVTools::OnMouseMove(UINT, CPoint point)
{
    if (m_dragging) {
        // The platform draws on no screen outside windows: the box itself follows the pointer.
        POINT screen = point;
        ClientToScreen(&screen);
        // Subtracting the grab point keeps the same spot under the pointer: grabbed at (10, 5)
        // with the pointer now at (300, 200), the box goes to (290, 195).
        MoveBox(screen.x - m_grab.x, screen.y - m_grab.y);
        return;
    }
    if (m_owner == nullptr) return;
    const int hit = HitTest(point.x, point.y);
    if (hit == kHitCloseBox || hit == kHitDragStrip) {
        SetCursor(m_arrowCursor);
        m_owner->ShowHoverPrompt(hit == kHitCloseBox ? kPromptCloseBox : kPromptDragStrip);
        return;
    }
    if (hit >= GetButtonCount()) return;
    const Button& b = m_buttons[static_cast<std::size_t>(hit)];
    SetCursor(ToolCursor && b.cursor ? b.cursor : m_arrowCursor);
    m_owner->ShowHoverPrompt(b.command);
}

int CKVTools::OnHelpHitTest(CPoint point) const
{
    const int hit = HitTest(point.x, point.y);
    // The strip answers with a number of the box, a button with one of the tool it shows now, so
    // help follows the choice made in the fly-out.
    if (hit < 0) return ControlId + kHelpIdOffsetStrip;
    if (hit >= GetButtonCount()) return 0;
    return m_buttons[static_cast<std::size_t>(hit)].command + kHelpIdOffsetButton;
}

void CKVTools::StartDrag(CPoint point)
{
    m_dragging = TRUE;
    m_grab = point;
    // Without the capture the moves would stop once the pointer got ahead of the box.
    SetCapture();
}

void CKVTools::EndDrag(CPoint point)
{
    m_dragging = FALSE;
    ReleaseCapture();
    POINT screen = point;
    ClientToScreen(&screen);
    MoveBox(screen.x - m_grab.x, screen.y - m_grab.y);
    ShowWindow(SW_SHOW);
}

namespace {
POINT ToClient(const CWnd& wnd, POINT screen)
{
    wnd.ScreenToClient(&screen);
    return screen;
}
}

// These four take screen coordinates and feed the ordinary handlers, so both routes act alike.
void CKVTools::ScreenLButtonDown(POINT screen) { OnLButtonDown(MK_LBUTTON, ToClient(*this, screen)); }
void CKVTools::ScreenLButtonUp(POINT screen) { OnLButtonUp(0, ToClient(*this, screen)); }
void CKVTools::ScreenRButtonDown(POINT screen) { OnRButtonDown(MK_RBUTTON, ToClient(*this, screen)); }
void CKVTools::ScreenRButtonUp(POINT screen) { OnRButtonUp(0, ToClient(*this, screen)); }

// Painting ----------------------------------------------------------------------------------

void CKVTools::DrawCell(CDC* dc, int x, int y, const Button& b)
{
    const int w = m_cellWidth, h = m_cellHeight;
    if (b.state == kButtonHalfCell) {
        CBrush face(kButtonFace);
        const RECT r{x, y, x + w, y + h / 2};
        dc->FillRect(&r, &face);
        return;
    }
    // Among text cells only momentary ones sink; a toggle shows that it is off by the line drawn
    // below.
    const bool sunken = IsTextBox() ? (b.state == kButtonDown && m_boxKind == kBoxMomentaryText) : b.state == kButtonDown;
    if (sunken) DrawSunkenCell(dc, x, y, w, h);
    else DrawRaisedCell(dc, x, y, w, h);

    if (!IsTextBox()) {
        DrawPendingFaces(b);
        if (!b.bitmap) return;
        if (b.state == kButtonDisabled) MakeDimmedFaces(b);
        if (b.state == kButtonDisabled && b.dimmedLight && b.dimmedShadow) DrawEmbossedIcon(dc, x + m_marginX, y + m_marginY, *b.dimmedLight, *b.dimmedShadow);
        else DrawIconBitmap(dc, x + m_marginX, y + m_marginY, *b.bitmap);
        return;
    }
    if (IsPlaceholder(b.command)) return;
    if (b.state == kButtonUp && m_boxKind == kBoxToggleText) {
        // An independent toggle that is off is struck through.
        CPen frame(PS_SOLID, 1, kWindowFrame);
        CPen* old = dc->SelectObject(&frame);
        dc->MoveTo(x, y + h - 1);
        // LineTo leaves out its end point, so the end lies one pixel beyond the corner to get the
        // corner drawn.
        dc->LineTo(x + w, y - 1);
        dc->SelectObject(old);
    }
    const CString caption = LoadStringOrMissing(static_cast<UINT>(b.value));
    RECT r{x + kTextInset, y + kTextInset, x + w - kTextInset, y + h - kTextInset};
    dc->SetBkMode(TRANSPARENT);
    if (b.state == kButtonDisabled) {
        // The light copy lies one pixel down and right and is drawn first, so that the gray text
        // on top of it looks engraved.
        RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        dc->SetTextColor(kEmbossLight);
        dc->ExtTextOut(shifted.left, shifted.top, ETO_CLIPPED, &shifted, caption.c_str());
        dc->SetTextColor(kGrayText);
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->ExtTextOut(r.left, r.top, ETO_CLIPPED, &r, caption.c_str());
}

void CKVTools::DoPaint(CDC* dc)
{
    if (m_buttons.empty()) return;
    RECT client{};
    GetClientRect(&client);
    CBrush frameBrush(kWindowFrame);
    CBrush stripBrush(kActiveCaption);
    dc->FrameRect(&client, &frameBrush);
    RECT strip{0, 0, client.right, kStripHeight};
    dc->FrameRect(&strip, &frameBrush);
    // The close box: the strip's rightmost square, crossed.
    const RECT close{client.right - kCloseBoxWidth + 1, 1, client.right - 1, kStripHeight - 1};
    CBrush face(kButtonFace);
    dc->FillRect(&close, &face);
    CPen framePen(PS_SOLID, 1, kWindowFrame);
    CPen* oldPen = dc->SelectObject(&framePen);
    dc->MoveTo(close.left, close.top);
    dc->LineTo(close.right, close.bottom);
    dc->MoveTo(close.right - 1, close.top);
    dc->LineTo(close.left - 1, close.bottom);
    dc->SelectObject(oldPen);
    // The right edge of this frame is the divider beside the close box; HitTest counts that pixel
    // column as close box.
    RECT bar{0, 0, client.right - kCloseBoxWidth + 1, kStripHeight};
    dc->FrameRect(&bar, &frameBrush);
    RECT inside{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
    dc->FillRect(&inside, &stripBrush);

    CFont* oldFont = IsTextBox() ? dc->SelectObject(&m_captionFont) : nullptr;
    for (int i = 0; i < GetButtonCount(); ++i) {
        // Must agree with GetBoxSize and OnTimer: index 5 in 3 columns of 27 pixels gives x = 1 +
        // 2 * 27 = 55 and y = kStripHeight + 27.
        const int x = 1 + (i % m_columns) * m_cellWidth;
        const int y = kStripHeight + (i / m_columns) * m_cellHeight;
        DrawCell(dc, x, y, m_buttons[static_cast<std::size_t>(i)]);
    }
    if (oldFont) dc->SelectObject(oldFont);
}
