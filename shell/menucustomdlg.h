#pragma once
// Customise the Menu: the program's menu as cascading lists, one per level, in which each
// command is switched between active and inactive; how inactive commands appear (Remove,
// Blank, Dim); Set Defaults makes everything active again.
#include <array>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "shell/kvdialog.h"

enum KVMenuDlgId : UINT {
    kMenuDlgTemplate = 20218,
    kMenuDlgRemove = 28211,
    kMenuDlgDim = 28212,
    kMenuDlgBlank = 28213,
    kMenuDlgSetDefaults = 373,
    kMenuDlgPrompt = 60004,
};

// The list of each level, level 0 first.
inline constexpr std::array<UINT, 8> kMenuLevelListIds = {20113, 20114, 20115, 20117, 20118, 20119, 20120, 20121};
inline constexpr int kMenuLevelsUsed = 3;
// Item data of a list line that is a popup; separators carry 0.
inline constexpr std::uintptr_t kMenuLinePopup = static_cast<std::uintptr_t>(-1);
inline constexpr int kMenuSeparatorWidth = 63;   // hyphens
inline constexpr UINT kMenuToggleKey = 'X';

// The owner-drawn list of one menu level: inactive lines grey, the selected line framed in red.
class CMenuListBox : public CListBox {
    DECLARE_DYNAMIC(CMenuListBox)
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    CMenu* Menu = nullptr;       // the dialog's working menu
    UINT ControlId = 0;
    CMenu* LevelMenu = nullptr;  // the menu this level shows

private:
    void Notify(UINT code);
    void NotifyToggle() { Notify(LBN_DBLCLK); }
    // Selects the line under the point as a click would, telling the dialog when the selection
    // moved; FALSE when the point is on no line.
    BOOL SelectLineAt(CPoint point);
};

class CKVMenuDlg : public CKVDialog {
    DECLARE_DYNAMIC(CKVMenuDlg)
public:
    explicit CKVMenuDlg(CWnd* parent = nullptr);
    ~CKVMenuDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void PrepareMenu();
    void FillList(int level, CMenu* menu);
    void ShowLevels(int changed);
    void Toggle(int level);
    void SetDefaults();

    // The state of a line: TRUE when the command, or some command below the popup, is active.
    static BOOL HasActiveCommand(const CMenu& menu);
    BOOL IsLineActive(int level, int line) const;

    int InactiveMode = -1;
    int LevelCount = kMenuLevelsUsed;
    std::array<CMenuListBox, 8> Lists;
    std::vector<WORD> Hidden;
    const std::vector<WORD>* Excluded = nullptr;
    const std::vector<WORD>* Fixed = nullptr;
    int MenuResourceId = 0;
    std::array<CMenu*, 8> LevelMenus{};
    const int* PromptTable = nullptr;
    CMenu Menu;

protected:
    // The menu resource into the working menu.
    virtual BOOL LoadWorkingMenu();

private:
    BOOL IsFixed(UINT id) const;
    BOOL IsExcluded(UINT id) const;
    BOOL IsHiddenOnEntry(UINT id) const;
    // Returns TRUE when the level kept any command.
    BOOL PrepareLevel(CMenu& menu);
    // Sets every item below to the state (fixed commands stay active); popups follow.
    void SetAll(CMenu& menu, BOOL active);
    void RefreshPopupStates(CMenu& menu);
    void CollectGreyed(const CMenu& menu, std::vector<WORD>& out) const;
    void RepaintLists();
};
