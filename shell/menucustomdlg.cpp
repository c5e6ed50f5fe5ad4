/*
 * Lets the user grey or enable the commands of a working copy of a menu, and keeps the result as a
 * list of command ids. The grey flag of each item in that menu is the one record of its state: the
 * lists only draw it, so a change is followed by a repaint. The lists turn keys and mouse clicks
 * into selection-change and double-click notifications, and the dialog answers these by refilling
 * the levels below or toggling the selected line. The menu is loaded and pruned before the first
 * list is filled, because a line's index in a list is also its position in the menu shown there.
 * Nothing reaches the list of hidden ids until OK.
 */
#include "shell/menucustomdlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cfont.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

IMPLEMENT_DYNAMIC(CMenuListBox, CListBox)
IMPLEMENT_DYNAMIC(CKVMenuDlg, CKVDialog)

namespace {

// GetMenuItemID answers -1 for an item that opens a popup and 0 for a separator, so the two are
// told apart from commands by id alone.
constexpr UINT kPopupItemId = 0xFFFFFFFF;
constexpr COLORREF kWindowColour = RGB(255, 255, 255);
constexpr COLORREF kWindowTextColour = RGB(0, 0, 0);
constexpr COLORREF kGreyTextColour = RGB(128, 128, 128);
constexpr COLORREF kSelectedFrameColour = RGB(255, 0, 0);
constexpr COLORREF kFocusColour = RGB(64, 64, 64);
// A negative height asks for the character height without the internal leading.
constexpr LONG kListFontHeight = -12;
constexpr const char* kListFontFace = "DejaVu Sans";

BOOL IsGreyed(const CMenu& menu, int pos)
{
    // A position that does not exist gives 0xFFFFFFFF, which has the grey bit set too; without the
    // first test a missing item would count as greyed.
    const UINT state = menu.GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
    return state != 0xFFFFFFFF && (state & MF_GRAYED) ? TRUE : FALSE;
}

void SetGreyed(CMenu& menu, int pos, BOOL greyed)
{
    menu.EnableMenuItem(static_cast<UINT>(pos), MF_BYPOSITION | (greyed ? MF_GRAYED : MF_ENABLED));
}

// The text a list shows for a menu item: US spelling when asked, no shortcut, no "&".
CString LineText(const CMenu& menu, int pos)
{
    CString text;
    menu.GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
    if (const CKVAppBase* app = CKVAppBase::Current())
        app->LocaliseSpelling(text);
    // Menu text holds the shortcut after a tab, so "&Open\tCtrl+O" is cut to "&Open" and then
    // loses its "&" to give "Open".
    if (const int tab = text.Find('\t'); tab >= 0)
        text = text.Left(tab);
    text.Remove('&');
    return text;
}

} // namespace

// ---------------------------------------------------------------------------

void CMenuListBox::Notify(UINT code)
{
    // SendMessage returns after the dialog has handled the notification, so when a selection
    // change is followed by a toggle the levels below are already refilled.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(ControlId), static_cast<WORD>(code))),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

BOOL CMenuListBox::SelectLineAt(CPoint point)
{
    BOOL outside = TRUE;
    const int line = ItemFromPoint(point, outside);
    if (outside || line == LB_ERR)
        return FALSE;
    // SetCurSel sends no notification of its own, so the dialog is told here. When the line is
    // already selected nothing is sent, and the lists below keep their contents and selections.
    if (GetCurSel() != line) {
        SetCurSel(line);
        Notify(LBN_SELCHANGE);
    }
    return TRUE;
}

void CMenuListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CListBox::OnKeyDown(key, repeat, flags);
    if (key == kMenuToggleKey)
        NotifyToggle();
}

// The mouse reaches this list before the list's own handling: the line under the mouse is
// selected here first, so the toggle always lands on the line clicked.
void CMenuListBox::OnLButtonDown(UINT flags, CPoint point)
{
    CListBox::OnLButtonDown(flags, point);
    if ((flags & MK_SHIFT) && SelectLineAt(point))
        NotifyToggle();
}

void CMenuListBox::OnRButtonDown(UINT flags, CPoint point)
{
    CListBox::OnRButtonDown(flags, point);
    if (SelectLineAt(point))
        NotifyToggle();
}

// Dragging with the right button (or Shift and the left) toggles every line passed over, each
// once: a line is toggled when the mouse arrives on it, not while it stays there.
void CMenuListBox::OnMouseMove(UINT flags, CPoint point)
{
    CListBox::OnMouseMove(flags, point);
    const BOOL dragging = (flags & MK_RBUTTON) || ((flags & MK_LBUTTON) && (flags & MK_SHIFT));
    if (!dragging)
        return;
    // The current selection serves as the memory of the last line reached: on the line already
    // selected the move is ignored, otherwise the many mouse moves within one line would switch it
    // back and forth.
    BOOL outside = TRUE;
    const int line = ItemFromPoint(point, outside);
    if (line == LB_ERR || line == GetCurSel())
        return;
    SetCurSel(line);
    if (!outside) {
        Notify(LBN_SELCHANGE);
        NotifyToggle();
    }
}

void CMenuListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->dc == nullptr)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    // The background is painted before the text is fetched, so an item without text, as in an
    // empty list, still comes out blank.
    dc.FillSolidRect(&r, kWindowColour);
    CString text;
    if (GetText(static_cast<int>(item->itemID), text) == LB_ERR)
        return;
    // Separators carry item data 0 and are drawn in the normal colour. For other lines the item
    // number is used directly as the menu position.
    BOOL greyed = FALSE;
    if (LevelMenu != nullptr && item->itemData != 0)
        greyed = IsGreyed(*LevelMenu, static_cast<int>(item->itemID));
    LOGFONT lf;
    lf.lfHeight = kListFontHeight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kListFontFace);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(greyed ? kGreyTextColour : kWindowTextColour);
    dc.SetBkColor(kWindowColour);
    dc.ExtTextOut(r.left + 2, r.top + 1, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str());
    // The font is a local object, so the old one goes back into the device context before it is
    // destroyed.
    dc.SelectObject(oldFont);
    if (item->itemState & ODS_SELECTED) {
        CBrush red(kSelectedFrameColour);
        dc.FrameRect(&r, &red);
    }
    if (item->itemState & ODS_FOCUS) {
        CBrush focus(kFocusColour);
        // The focus frame lies one pixel inside the selection frame, so both remain visible on the
        // same line.
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc.FrameRect(&inner, &focus);
    }
}

// ---------------------------------------------------------------------------

CKVMenuDlg::CKVMenuDlg(CWnd* parent) : CKVDialog(kMenuDlgTemplate, parent)
{
    HelpPromptId = kMenuDlgPrompt;
    // Handlers are bound for all the list ids, including those above LevelCount. The level is
    // captured by value, so each handler keeps its own number. Toggle answers real double clicks
    // as well as the key, Shift-click and right-click, which the lists report with the same code.
    for (int level = 0; level < static_cast<int>(kMenuLevelListIds.size()); ++level) {
        const UINT id = kMenuLevelListIds[static_cast<std::size_t>(level)];
        OnNotify(id, LBN_SELCHANGE, [this, level] { ShowLevels(level); });
        OnNotify(id, LBN_DBLCLK, [this, level] { Toggle(level); });
    }
    OnCommandId(kMenuDlgSetDefaults, [this] { SetDefaults(); });
}

CKVMenuDlg::~CKVMenuDlg() = default;

BOOL CKVMenuDlg::IsFixed(UINT id) const
{
    // A null list means that no command is fixed. Ids are compared as 16-bit values, the width in
    // which the lists store them.
    return Fixed != nullptr && std::find(Fixed->begin(), Fixed->end(), static_cast<WORD>(id)) != Fixed->end();
}

BOOL CKVMenuDlg::IsExcluded(UINT id) const
{
    return Excluded != nullptr &&
           std::find(Excluded->begin(), Excluded->end(), static_cast<WORD>(id)) != Excluded->end();
}

BOOL CKVMenuDlg::IsHiddenOnEntry(UINT id) const
{
    return std::find(Hidden.begin(), Hidden.end(), static_cast<WORD>(id)) != Hidden.end();
}

BOOL CKVMenuDlg::LoadWorkingMenu() { return Menu.LoadMenu(static_cast<UINT>(MenuResourceId)); }

void CKVMenuDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    // InactiveMode is the zero-based place of the chosen button in the radio group that starts at
    // Remove; -1 leaves the group without a choice.
    DDX_Radio(pDX, kMenuDlgRemove, InactiveMode);
}

// Prunes one level and those below it, and greys the commands hidden on entry. After a deletion
// the next item moves into the same position, so pos advances only past items that are kept. With
// X excluded, "A, separator, X, separator, B" becomes "A, separator, B": once X is gone the second
// separator follows the first and is deleted too. Separators do not count as kept, so a popup left
// without commands is removed by its parent.
BOOL CKVMenuDlg::PrepareLevel(CMenu& menu)
{
    BOOL anyKept = FALSE;
    bool afterSeparator = true;   // the level's start counts as one: no leading separator
    int pos = 0;
    while (pos < static_cast<int>(menu.GetMenuItemCount())) {
        const UINT id = menu.GetMenuItemID(pos);
        if (id == kPopupItemId) {
            CMenu* sub = menu.GetSubMenu(pos);
            if (sub == nullptr || !PrepareLevel(*sub)) {
                menu.DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
                continue;
            }
        } else if (id == 0) {
            if (afterSeparator) {
                menu.DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
                continue;
            }
            afterSeparator = true;
            ++pos;
            continue;
        } else {
            if (IsExcluded(id)) {
                menu.DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
                continue;
            }
            // A fixed command is enabled even when its id is in the hidden list.
            SetGreyed(menu, pos, IsHiddenOnEntry(id) && !IsFixed(id));
        }
        anyKept = TRUE;
        afterSeparator = false;
        ++pos;
    }
    // A separator with nothing kept after it ends the level.
    const int count = static_cast<int>(menu.GetMenuItemCount());
    if (count > 0 && menu.GetMenuItemID(count - 1) == 0)
        menu.DeleteMenu(static_cast<UINT>(count - 1), MF_BYPOSITION);
    return anyKept;
}

void CKVMenuDlg::PrepareMenu()
{
    PrepareLevel(Menu);
    // Pruning sets the grey flag of commands only; the popups take theirs from what is left below
    // them.
    RefreshPopupStates(Menu);
}

// Judges a popup by the commands below it and not by its own grey flag, so the answer is right
// even before the popup flags are refreshed. An empty menu, or one of separators only, gives
// FALSE.
BOOL CKVMenuDlg::HasActiveCommand(const CMenu& menu)
{
    for (int pos = 0; pos < static_cast<int>(menu.GetMenuItemCount()); ++pos) {
        const UINT id = menu.GetMenuItemID(pos);
        if (id == kPopupItemId) {
            if (const CMenu* sub = menu.GetSubMenu(pos); sub != nullptr && HasActiveCommand(*sub))
                return TRUE;
        } else if (id != 0 && !IsGreyed(menu, pos)) {
            return TRUE;
        }
    }
    return FALSE;
}

void CKVMenuDlg::RefreshPopupStates(CMenu& menu)
{
    for (int pos = 0; pos < static_cast<int>(menu.GetMenuItemCount()); ++pos) {
        if (menu.GetMenuItemID(pos) != kPopupItemId)
            continue;
        if (CMenu* sub = menu.GetSubMenu(pos)) {
            RefreshPopupStates(*sub);
            SetGreyed(menu, pos, !HasActiveCommand(*sub));
        }
    }
}

// Shows a menu in the list of a level, or hides the list when the menu is null or empty. Every
// menu item gets one line, separators included, and the lines must stay in menu order: the
// selection and drawing code use the line index as the menu position.
void CKVMenuDlg::FillList(int level, CMenu* menu)
{
    CMenuListBox& list = Lists[static_cast<std::size_t>(level)];
    LevelMenus[static_cast<std::size_t>(level)] = menu;
    list.LevelMenu = menu;
    list.ResetContent();
    if (menu == nullptr || menu->GetMenuItemCount() == 0) {
        list.ShowWindow(SW_HIDE);
        return;
    }
    list.ShowWindow(SW_SHOW);
    for (int pos = 0; pos < static_cast<int>(menu->GetMenuItemCount()); ++pos) {
        const UINT id = menu->GetMenuItemID(pos);
        int index = 0;
        if (id == 0) {
            index = list.AddString(std::string(kMenuSeparatorWidth, '-').c_str());
            list.SetItemData(index, 0);
        } else {
            index = list.AddString(LineText(*menu, pos).c_str());
            list.SetItemData(index, id == kPopupItemId ? kMenuLinePopup : id);
        }
    }
}

BOOL CKVMenuDlg::OnInitDialog()
{
    LoadWorkingMenu();
    LevelMenus.fill(nullptr);
    LevelMenus[0] = &Menu;
    for (int level = 0; level < LevelCount; ++level) {
        CMenuListBox& list = Lists[static_cast<std::size_t>(level)];
        // The control has to be attached before FillList can add lines to it. Only the first
        // LevelCount lists are attached; the others are reached through GetDlgItem below and
        // hidden.
        list.SubclassDlgItem(kMenuLevelListIds[static_cast<std::size_t>(level)], this);
        list.ControlId = kMenuLevelListIds[static_cast<std::size_t>(level)];
        list.Menu = &Menu;
    }
    PrepareMenu();
    FillList(0, &Menu);
    CKVDialog::OnInitDialog();
    Lists[0].SetCurSel(0);
    for (std::size_t level = static_cast<std::size_t>(LevelCount); level < kMenuLevelListIds.size(); ++level) {
        if (CWnd* list = GetDlgItem(kMenuLevelListIds[level]))
            list->ShowWindow(SW_HIDE);
    }
    ShowLevels(0);
    return TRUE;
}

// Rebuilds the lists below the changed one, from the top down, as each depends on the selection in
// the list above it. A new list gets its first line selected, so a popup there opens the next
// level at once. If the line chosen at level 0 is a command, level 1 gets a null menu and is
// hidden, and level 2 then finds no menu above it and is hidden as well.
void CKVMenuDlg::ShowLevels(int changed)
{
    for (int level = changed + 1; level < LevelCount; ++level) {
        CMenuListBox& below = Lists[static_cast<std::size_t>(level - 1)];
        CMenu* belowMenu = LevelMenus[static_cast<std::size_t>(level - 1)];
        const int sel = belowMenu != nullptr ? below.GetCurSel() : LB_ERR;
        CMenu* sub = nullptr;
        if (belowMenu != nullptr && sel != LB_ERR && below.GetItemData(sel) == kMenuLinePopup)
            sub = belowMenu->GetSubMenu(sel);
        FillList(level, sub);
        if (sub != nullptr)
            Lists[static_cast<std::size_t>(level)].SetCurSel(0);
    }
    RefreshPopupStates(Menu);
    RepaintLists();
}

BOOL CKVMenuDlg::IsLineActive(int level, int line) const
{
    const CMenu* menu = LevelMenus[static_cast<std::size_t>(level)];
    return menu != nullptr && !IsGreyed(*menu, line);
}

void CKVMenuDlg::SetAll(CMenu& menu, BOOL active)
{
    for (int pos = 0; pos < static_cast<int>(menu.GetMenuItemCount()); ++pos) {
        const UINT id = menu.GetMenuItemID(pos);
        if (id == 0)
            continue;
        if (id == kPopupItemId) {
            if (CMenu* sub = menu.GetSubMenu(pos)) {
                SetAll(*sub, active);
                // Computed after the recursion, since a fixed command below keeps the popup active
                // even when everything is being switched off.
                SetGreyed(menu, pos, !HasActiveCommand(*sub));
            }
            continue;
        }
        // Gives grey only when switching off a command that is not fixed.
        SetGreyed(menu, pos, !(active || IsFixed(id)));
    }
}

// Switches the selected line of a level. A command flips its own flag, unless it is fixed. A popup
// switches everything below it: a greyed one turns all on, while one with even a single active
// command turns all off, so with one of two commands active the first toggle greys both and the
// next enables both.
void CKVMenuDlg::Toggle(int level)
{
    ShowLevels(level);
    CMenu* menu = LevelMenus[static_cast<std::size_t>(level)];
    const int line = Lists[static_cast<std::size_t>(level)].GetCurSel();
    if (menu == nullptr || line == LB_ERR)
        return;
    const UINT id = menu->GetMenuItemID(line);
    if (id == kPopupItemId) {
        CMenu* sub = menu->GetSubMenu(line);
        if (sub == nullptr)
            return;
        // Read before SetAll, while the flag still shows the state the user saw.
        const BOOL requestActive = IsGreyed(*menu, line);
        SetAll(*sub, requestActive);
        const BOOL nowActive = HasActiveCommand(*sub);
        SetGreyed(*menu, line, !nowActive);
        // A single fixed command below is enough to keep the popup active, so the beep also sounds
        // when the other commands were greyed.
        if (nowActive != requestActive)
            MessageBeep(MB_ICONEXCLAMATION);   // every command below is one that stays
        ShowLevels(level);
    } else if (id != 0 && !IsFixed(id)) {
        SetGreyed(*menu, line, !IsGreyed(*menu, line));
    }
    // The selected lines of the levels above form the path to this one, so their popups are the
    // ones whose state may have changed. A toggle at level 2 updates the popup at level 1 and then
    // that at level 0; at level 0 the loop does not run.
    for (int lower = level; lower >= 1; --lower) {
        CMenu* parentMenu = LevelMenus[static_cast<std::size_t>(lower - 1)];
        const int sel = Lists[static_cast<std::size_t>(lower - 1)].GetCurSel();
        if (parentMenu == nullptr || sel == LB_ERR || parentMenu->GetMenuItemID(sel) != kPopupItemId)
            continue;
        if (const CMenu* sub = parentMenu->GetSubMenu(sel))
            SetGreyed(*parentMenu, sel, !HasActiveCommand(*sub));
    }
    RepaintLists();
}

void CKVMenuDlg::SetDefaults()
{
    InactiveMode = kInactiveRemove;
    SetAll(Menu, TRUE);
    RefreshPopupStates(Menu);
    RepaintLists();
    // Carries the new InactiveMode to the radio buttons. The lists need no refill, because only
    // flags changed and no item was added or removed.
    UpdateData(FALSE);
}

// Gathers the ids of greyed commands in menu order. A greyed popup adds no entry of its own, as
// its state follows from its commands.
void CKVMenuDlg::CollectGreyed(const CMenu& menu, std::vector<WORD>& out) const
{
    for (int pos = 0; pos < static_cast<int>(menu.GetMenuItemCount()); ++pos) {
        const UINT id = menu.GetMenuItemID(pos);
        if (id == kPopupItemId) {
            if (const CMenu* sub = menu.GetSubMenu(pos))
                CollectGreyed(*sub, out);
        } else if (id != 0 && IsGreyed(menu, pos)) {
            out.push_back(static_cast<WORD>(id));
        }
    }
}

void CKVMenuDlg::OnOK()
{
    // The list is rebuilt from the working menu, so ids that were excluded or are not in the menu
    // drop out of it, and so do fixed ones, which are never greyed.
    Hidden.clear();
    CollectGreyed(Menu, Hidden);
    CKVDialog::OnOK();
}

// The lists are not aware of changes to the menu's grey flags, so they are made to redraw after
// each change.
void CKVMenuDlg::RepaintLists()
{
    for (int level = 0; level < LevelCount; ++level)
        Lists[static_cast<std::size_t>(level)].Invalidate();
}
