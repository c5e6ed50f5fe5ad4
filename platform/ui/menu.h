#pragma once
// Menus as data: popups, command items and separators, loaded from the menu resources
// (resources/menus/<id>.txt) and edited by position or command the way the framework's
// menu calls do. A frame shows a CMenu; choosing an item sends its command to the frame.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/uitypes.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads "menus/<id>.txt"; FALSE when it is missing or malformed.
    BOOL LoadMenu(UINT resourceId);
    BOOL LoadFromText(std::string_view text, CString* error = nullptr);
    BOOL CreateMenu() { DestroyMenu(); return TRUE; }
    BOOL CreatePopupMenu() { DestroyMenu(); return TRUE; }
    BOOL DestroyMenu();
    std::unique_ptr<CMenu> Clone() const;

    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    // The command id of the item at a position: 0 for a separator, 0xFFFFFFFF for a popup.
    UINT GetMenuItemID(int pos) const;
    CMenu* GetSubMenu(int pos) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP bits; 0xFFFFFFFF when there is no such item.
    UINT GetMenuState(UINT item, UINT flags) const;

    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    BOOL AppendPopup(const char* text, std::unique_ptr<CMenu> popup, UINT flags = 0);
    BOOL InsertMenu(UINT position, UINT flags, UINT id = 0, const char* text = nullptr);
    BOOL DeleteMenu(UINT item, UINT flags);
    BOOL RemoveMenu(UINT item, UINT flags) { return DeleteMenu(item, flags); }
    BOOL ModifyMenu(UINT item, UINT flags, UINT newId, const char* text);
    // Return the previous state (MF_GRAYED / MF_CHECKED), 0xFFFFFFFF when not found.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);

    // Shows the menu at a screen point and sends the chosen command to the window (WM_COMMAND).
    // Returns the chosen id, 0 when dismissed.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd);

    HMENU GetSafeHmenu() const { return const_cast<CMenu*>(this); }

    // Bumped on every change so that a shown menu bar knows when to rebuild.
    unsigned Revision() const;

private:
    struct Item {
        UINT flags = 0;
        UINT id = 0;
        CString text;
        std::unique_ptr<CMenu> popup;
    };
    // Index of an item by position or (searching popups too) by command.
    bool Find(UINT item, UINT flags, const CMenu*& owner, std::size_t& index) const;
    void Touch();

    std::vector<Item> m_items;
    unsigned m_revision = 0;
    CMenu* m_parent = nullptr;
};

// A key and the command it sends.
struct Accelerator {
    CString keys;   // "Ctrl+N", "F7", "Shift+Del" ...
    UINT command = 0;
};

// The accelerators of "menus/<id>.txt"; FALSE when the file is missing or malformed.
BOOL LoadAccelerators(UINT resourceId, std::vector<Accelerator>& table);
BOOL ParseAccelerators(std::string_view text, std::vector<Accelerator>& table, CString* error = nullptr);

// The hook tests install to choose from a popup menu without a window system; it returns
// the chosen command id (0 to dismiss).
using PopupMenuHook = UINT (*)(const CMenu& menu, int x, int y);
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
