/*
 * Keeps menus as a tree of items in which each popup item owns its submenu, and reads both menus
 * and accelerator tables from one text resource. Loading builds the tree line by line; the editing
 * calls locate an item through Find, change it in the menu that holds it, and call Touch, which
 * raises the revision of that menu and its ancestors. TrackPopupMenu refreshes item states from
 * the owner frame, shows the menu or asks the installed hook, and sends the chosen command to the
 * window. The tree has no locking of its own.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <string>

#include "platform/base/resourcedata.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/frame.h"
#include "platform/ui/menubuilder_p.h"
#include "platform/ui/resourcetext.h"

namespace {
constexpr int kMaxMenuDepth = 8;   // the program's menus stay within eight levels
// This has the same value as kNoItem, so GetMenuItemID alone cannot tell a popup from a position
// out of range; GetSubMenu can.
constexpr UINT kPopupItemId = 0xFFFFFFFF;
constexpr UINT kNoItem = 0xFFFFFFFF;
PopupMenuHook g_popupHook = nullptr;

std::string MenuResourceName(UINT id) { return "menus/" + std::to_string(id) + ".txt"; }

// A popup asks its owner frame which of its commands are live and checked as it opens, as the
// menu bar does, so that a context menu never offers a command that would do nothing.
void UpdateFromOwner(CMenu& menu, CFrameWnd& frame, int depth = 0)
{
    // The bar or context menu is depth 0, so eight levels of popups below it are still updated,
    // matching what LoadFromText accepts.
    if (depth > kMaxMenuDepth) return;
    for (UINT pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        // A popup entry has no command to ask about: its contents are updated and its own flags
        // stay as they were.
        if (CMenu* sub = menu.GetSubMenu(static_cast<int>(pos))) {
            UpdateFromOwner(*sub, frame, depth + 1);
            continue;
        }
        const UINT id = menu.GetMenuItemID(static_cast<int>(pos));
        if (id == 0 || id == kPopupItemId) continue;
        const CommandState state = frame.UpdateCommandUI(id);
        // Addressed by position because a search by command stops at the first item with that id,
        // which could sit elsewhere when an id appears twice.
        menu.EnableMenuItem(pos, MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        menu.CheckMenuItem(pos, MF_BYPOSITION | (state.check != 0 ? MF_CHECKED : MF_UNCHECKED));
    }
}
}

CMenu::~CMenu() = default;

// Clearing the items destroys their popups too, so pointers obtained from GetSubMenu are dead
// afterwards. The revision is raised, not reset, so a watcher still sees a change.
BOOL CMenu::DestroyMenu()
{
    m_items.clear();
    Touch();
    return TRUE;
}

void CMenu::Touch()
{
    // A change two popups deep raises three counters: its own menu's, the enclosing popup's and
    // the top menu's. Whoever shows the top menu need compare only that one number.
    for (CMenu* m = this; m != nullptr; m = m->m_parent) ++m->m_revision;
}

unsigned CMenu::Revision() const { return m_revision; }

// Copies the whole tree. The new top menu has no parent and its revision starts at 0, so revisions
// of the copy and the source are not comparable.
std::unique_ptr<CMenu> CMenu::Clone() const
{
    auto copy = std::make_unique<CMenu>();
    for (const Item& item : m_items) {
        Item c;
        c.flags = item.flags;
        c.id = item.id;
        c.text = item.text;
        if (item.popup) {
            c.popup = item.popup->Clone();
            // The copied popup must point to the copied parent, or its changes would raise no
            // revision in the new tree.
            c.popup->m_parent = copy.get();
        }
        copy->m_items.push_back(std::move(c));
    }
    return copy;
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    const std::string_view data = FindResourceData(MenuResourceName(resourceId));
    // Missing data returns before parsing, leaving the present contents in place.
    if (data.empty()) return FALSE;
    return LoadFromText(data);
}

// Reads one statement a line: "menu", then items, separators and popups, each level closed by
// "end". For example, menu / popup "File" / item 100 "Open" / end / end gives one popup holding
// command 100. Text that cannot be tokenized leaves the old menu alone; a later error leaves the
// menu empty.
BOOL CMenu::LoadFromText(std::string_view text, CString* error)
{
    using namespace resource_text;
    std::vector<Line> lines;
    std::string message;
    // Whatever was built before the bad line is discarded, so a caller does not see half a menu.
    auto fail = [&](int line, const char* what) {
        if (error) *error = CString("line " + std::to_string(line) + ": " + what);
        DestroyMenu();
        return FALSE;
    };
    if (!Tokenize(text, lines, message)) {
        if (error) *error = CString(message);
        return FALSE;
    }
    DestroyMenu();
    // The top of the stack is the menu that receives the next line. The raw pointers stay valid
    // when item vectors grow, since each popup is a separate heap object owned by its item.
    std::vector<CMenu*> stack;   // empty until "menu" opens the bar
    bool done = false;
    for (const Line& line : lines) {
        const std::string& word = line.tokens[0].text;
        if (done) {
            // The accelerator section may follow in the same text. It is left unchecked here, as
            // ParseAccelerators reads it separately.
            if (word == "accelerators") break;
            return fail(line.number, "text after the menu");
        }
        if (stack.empty()) {
            if (word != "menu" || line.tokens.size() != 1) return fail(line.number, "expected 'menu'");
            stack.push_back(this);
            continue;
        }
        CMenu* current = stack.back();
        if (word == "end") {
            stack.pop_back();
            if (stack.empty()) done = true;
        } else if (word == "separator") {
            current->AppendMenu(MF_SEPARATOR);
        } else if (word == "popup") {
            if (line.tokens.size() < 2 || !line.tokens[1].quoted) return fail(line.number, "popup needs a text");
            // The stack counts the bar as well: with the bar and seven popups open its size is 8
            // and one more popup is allowed; at 9 it is refused.
            if (static_cast<int>(stack.size()) > kMaxMenuDepth) return fail(line.number, "menus nested too deeply");
            auto popup = std::make_unique<CMenu>();
            // Taken before ownership moves into the parent's item, because the lines that follow
            // fill this popup.
            CMenu* raw = popup.get();
            UINT flags = 0;
            for (std::size_t i = 2; i < line.tokens.size(); ++i) {
                if (line.tokens[i].text == "grayed") flags |= MF_GRAYED;
                else return fail(line.number, "unknown popup option");
            }
            current->AppendPopup(line.tokens[1].text.c_str(), std::move(popup), flags);
            stack.push_back(raw);
        } else if (word == "item") {
            long id = 0;
            // The range 1 to 0xFFFF keeps ids apart from 0, which marks a separator or no choice,
            // and from 0xFFFFFFFF.
            if (line.tokens.size() < 3 || !ParseInt(line.tokens[1].text, 1, 0xFFFF, id) || !line.tokens[2].quoted) {
                return fail(line.number, "item needs an id and a text");
            }
            UINT flags = MF_STRING;
            for (std::size_t i = 3; i < line.tokens.size(); ++i) {
                if (line.tokens[i].text == "grayed") flags |= MF_GRAYED;
                else if (line.tokens[i].text == "checked") flags |= MF_CHECKED;
                else return fail(line.number, "unknown item option");
            }
            current->AppendMenu(flags, static_cast<UINT>(id), line.tokens[2].text.c_str());
        } else {
            return fail(line.number, "unknown word");
        }
    }
    if (!done) return fail(lines.empty() ? 0 : lines.back().number, "menu not closed");
    return TRUE;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_items.size()) return kNoItem;
    const Item& item = m_items[static_cast<std::size_t>(pos)];
    if (item.popup) return kPopupItemId;
    if (item.flags & MF_SEPARATOR) return 0;
    return item.id;
}

// The item keeps ownership of the returned menu. Null means a bad position or an item that is not
// a popup.
CMenu* CMenu::GetSubMenu(int pos) const
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_items.size()) return nullptr;
    return m_items[static_cast<std::size_t>(pos)].popup.get();
}

// By position it looks at this menu alone; by command it searches depth first and the first match
// wins, passing over separators and the popup entries themselves. Owner and index are written only
// on success, and owner may be a nested popup, so callers must edit that menu rather than this
// one.
bool CMenu::Find(UINT item, UINT flags, const CMenu*& owner, std::size_t& index) const
{
    if (flags & MF_BYPOSITION) {
        if (item >= m_items.size()) return false;
        owner = this;
        index = item;
        return true;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& it = m_items[i];
        if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == item) {
            owner = this;
            index = i;
            return true;
        }
        if (it.popup && it.popup->Find(item, flags, owner, index)) return true;
    }
    return false;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) {
        text.Empty();
        return 0;
    }
    text = owner->m_items[index].text;
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) return kNoItem;
    const Item& it = owner->m_items[index];
    // MF_POPUP is derived from the presence of a submenu, not from the stored flags.
    return (it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | (it.popup ? MF_POPUP : 0u);
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    return InsertMenu(static_cast<UINT>(m_items.size()), flags | MF_BYPOSITION, id, text);
}

// Takes ownership of the popup. Of the flags passed in, only the grayed and disabled bits are
// kept.
BOOL CMenu::AppendPopup(const char* text, std::unique_ptr<CMenu> popup, UINT flags)
{
    if (!popup) return FALSE;
    Item item;
    item.flags = (flags & (MF_GRAYED | MF_DISABLED)) | MF_POPUP;
    item.text = CString(text);
    // This link is what lets Touch climb from the popup to the top menu.
    popup->m_parent = this;
    item.popup = std::move(popup);
    m_items.push_back(std::move(item));
    Touch();
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT id, const char* text)
{
    if (!(flags & MF_BYPOSITION)) {
        const CMenu* owner = nullptr;
        std::size_t index = 0;
        if (!Find(position, flags, owner, index)) return FALSE;
        // By command, the new item goes just before the one found, in whichever popup holds it.
        return const_cast<CMenu*>(owner)->InsertMenu(static_cast<UINT>(index), flags | MF_BYPOSITION, id, text);
    }
    Item item;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    item.text = CString(text);
    // A position past the end appends: 0xFFFFFFFF in a menu of three items becomes 3.
    const std::size_t at = std::min<std::size_t>(position, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    Touch();
    return TRUE;
}

// Deleting a popup item destroys its whole submenu. Touch runs on the owner, so the menus above it
// are marked as changed too.
BOOL CMenu::DeleteMenu(UINT item, UINT flags)
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) return FALSE;
    CMenu* m = const_cast<CMenu*>(owner);
    m->m_items.erase(m->m_items.begin() + static_cast<std::ptrdiff_t>(index));
    m->Touch();
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT newId, const char* text)
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) return FALSE;
    CMenu* m = const_cast<CMenu*>(owner);
    Item& it = m->m_items[index];
    // The item becomes a plain one: its submenu is destroyed and its flags are replaced outright,
    // so a check mark not passed again is lost.
    it.popup.reset();
    it.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    it.id = (flags & MF_SEPARATOR) ? 0 : newId;
    it.text = CString(text);
    m->Touch();
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) return kNoItem;
    CMenu* m = const_cast<CMenu*>(owner);
    Item& it = m->m_items[index];
    const UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
    // Only the two state bits change; a check mark stays, and MF_BYPOSITION is masked away.
    // Enabling a grayed item returns MF_GRAYED.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    m->Touch();
    return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    const CMenu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(item, flags, owner, index)) return kNoItem;
    CMenu* m = const_cast<CMenu*>(owner);
    Item& it = m->m_items[index];
    const UINT previous = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    m->Touch();
    return previous;
}

// The result tells only whether something was chosen; the id itself reaches the window through
// WM_COMMAND.
BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* wnd)
{
    UINT chosen = 0;
    // Done before the hook is consulted, so a hook sees the same enabled and checked states as the
    // shown menu.
    if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) UpdateFromOwner(*this, *frame);
    if (g_popupHook) {
        chosen = g_popupHook(*this, x, y);
    } else {
        QMenu menu;
        // The owner hears what the menu highlights, as it does for its own menu bar.
        ui_detail::SelectSink select;
        if (wnd != nullptr)
            select = [wnd](UINT id, UINT flags, const CMenu* popup) { wnd->OnMenuSelect(id, flags, popup); };
        ui_detail::FillQMenu(menu, *this, nullptr, {}, select);
        // exec blocks until the menu closes and gives null when it is dismissed, leaving chosen at
        // 0. The QMenu is gone before the command is sent.
        if (QAction* action = menu.exec(QPoint(x, y))) {
            chosen = action->data().toUInt();
        }
    }
    if (chosen != 0 && wnd != nullptr) {
        wnd->SendMessage(WM_COMMAND, chosen, 0);
    }
    return chosen != 0;
}

// Returns the hook it replaces so the caller can put it back; null restores the real menu.
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    PopupMenuHook previous = g_popupHook;
    g_popupHook = hook;
    return previous;
}

// Skips everything before "accelerators", then reads lines such as key "F7" 120 until "end". Text
// without that section succeeds with an empty table, and any failure also leaves the table empty.
BOOL ParseAccelerators(std::string_view text, std::vector<Accelerator>& table, CString* error)
{
    using namespace resource_text;
    std::vector<Line> lines;
    std::string message;
    table.clear();
    if (!Tokenize(text, lines, message)) {
        if (error) *error = CString(message);
        return FALSE;
    }
    bool inside = false;
    for (const Line& line : lines) {
        const std::string& word = line.tokens[0].text;
        if (!inside) {
            if (word == "accelerators") inside = true;
            continue;
        }
        // Text after the closing "end" is not looked at.
        if (word == "end") return TRUE;
        long id = 0;
        if (word != "key" || line.tokens.size() != 3 || !line.tokens[1].quoted ||
            !ParseInt(line.tokens[2].text, 1, 0xFFFF, id)) {
            if (error) *error = CString("line " + std::to_string(line.number) + ": expected key \"keys\" id");
            table.clear();
            return FALSE;
        }
        table.push_back({CString(line.tokens[1].text), static_cast<UINT>(id)});
    }
    if (inside) {
        if (error) *error = "accelerators not closed";
        table.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL LoadAccelerators(UINT resourceId, std::vector<Accelerator>& table)
{
    const std::string_view data = FindResourceData(MenuResourceName(resourceId));
    if (data.empty()) {
        table.clear();
        return FALSE;
    }
    // No error string is passed on, so the caller learns only that parsing failed.
    return ParseAccelerators(data, table);
}
