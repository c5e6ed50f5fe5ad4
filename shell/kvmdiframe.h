#pragma once
// The base of the program's main frame: the menu customisation model (commands hidden by the
// user, commands absent from the edition, commands that can never be hidden) and the menu it
// builds from the menu resource; help prompts for every part the pointer or the menu
// selection touches; modal runs and message boxes with the tool boxes disabled; the frame's
// part of settings files; the no-document and print-preview states and the start-in folder.
#include <memory>
#include <vector>

#include "platform/ui/frame.h"
#include "shell/kvmdiclient.h"

class CArchive;
class CDialog;
class CException;
class CDrawDisplay;
class CDrawSet;

// How a command hidden by the user shows in the menu.
enum KVInactiveItemMode : int {
    kInactiveRemove = 0,
    kInactiveBlank = 1,
    kInactiveDim = 2,
};

// The customisation the menu dialog edits and hands back on OK.
struct CKVMenuChoice {
    std::vector<WORD> HiddenCommands;
    int InactiveItemMode = kInactiveRemove;
};

// Where the pointer is on the frame when a non-client prompt is chosen.
struct CKVNonClientPoint {
    int HitTest = 0;
    int MouseX = 0;
    RECT FrameRect{};
    BOOL ChildMaximised = FALSE;
    // The system's metrics: sizing-frame, small-icon and menu-button widths; the screen size.
    int SizingFrameWidth = 4;
    int SmallIconWidth = 16;
    int MenuButtonWidth = 18;
    SIZE ScreenSize{0, 0};
};

class CKVMDIFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CKVMDIFrame)
public:
    CKVMDIFrame();
    ~CKVMDIFrame() override;

    // The frame's title is the edition's title unless the resource names one.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    // Operations the main frame overrides; the base behaviour is the frame's without bars.
    virtual void ShowHelpMessageKeep(const CString& text) {}
    virtual void ShowHelpMessage(int stringId) {}
    virtual void ClearPrompt() {}
    virtual void HideBars() {}
    virtual BOOL BeepIfNoDocument();
    virtual BOOL LoadSettingsFile(int kind, const CString& path, BOOL report);
    virtual BOOL SaveSettingsFile(int kind, const CString& path);
    virtual void EnableToolboxes(BOOL enable) {}
    // Paints the tool boxes now, before a dialog covers the frame.
    virtual void RepaintToolboxes() {}
    virtual BOOL LoadSettingsDialog(int kind, int titleId, int extensionId, int filterId, CString* folder);
    virtual BOOL SaveSettingsDialog(int kind, int titleId, int extensionId, int filterId, CString* folder);
    virtual CDrawSet* GetDrawSet() { return nullptr; }
    // The vector fonts the active drawing named that were missing when it was read.
    virtual std::vector<CString> MissingFontsOfActiveDocument() { return {}; }
    virtual BOOL MapCommandId(int id);
    virtual BOOL IsCommandInEdition(int id);
    // A command the user hid is never offered as live, whatever its own update handler says.
    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    virtual int GetCommandState(int id) { return 0; }
    virtual BOOL IsCommandAvailable(int id);
    virtual BOOL IsCommandAllowed(int id) { return TRUE; }
    virtual int GetTopAreaPrompt() { return kBlankPrompt; }
    virtual int GetHelpMessage() { return kBlankPrompt; }
    virtual BOOL GetWorkAreaSize(SIZE* size) { return FALSE; }
    virtual void ApplyMenuCustomisation(BOOL rebuild);
    virtual void ShowBars() {}
    virtual void SetNoDocument(BOOL noDocument) { NoDocument = noDocument; }
    virtual void SetTopAreaPromptText(const CString& text) {}
    virtual void SetTopAreaPrompt(int stringId) {}
    virtual void EnableFrame(BOOL enable);
    virtual void EndTool() {}
    // A choice in the top area's lists (the control, the chosen item's data) for the active
    // drawing; text comes back with what the area is to show.
    virtual void BeginCoordinateEntry(int controlId, int itemData, CString& text) {}
    virtual void SerializeSettings(int kind, CArchive& ar) {}
    // The frame's display settings record; the main frame holds it.
    virtual CDrawDisplay* GetFrameRecord() { return nullptr; }
    // Runs the menu customisation dialog on the choice; TRUE on OK. The base has none.
    virtual BOOL RunMenuDialog(CKVMenuChoice& choice) { return FALSE; }

    // Prompts.
    void ShowHoverPrompt(int stringId);
    // The prompt of the frame's non-client part under the pointer.
    static int NonClientPrompt(const CKVNonClientPoint& point);
    void OnNcMouseMove(const CKVNonClientPoint& point) { ShowHoverPrompt(NonClientPrompt(point)); }
    // A move over the frame's own parts as the platform reports it: over the menu bar with a
    // maximised drawing window, the icon and the buttons it shows there are measured as they
    // stand.
    void OnNcMouseMove(UINT hitTest, POINT screenPoint) override;
    // The grey area round the drawing windows prompts as the client does.
    void OnClientMouseMove() override { Client.OnMouseMove(); }
    // The prompt of a menu selection: flags kMenuSelectClosed when the menu closes, else the
    // item's flags; for a popup, popup is its menu.
    int MenuSelectPrompt(UINT itemId, UINT flags, const CMenu* popup);
    void OnMenuSelect(UINT itemId, UINT flags, const CMenu* popup) override;
    // The framework's set-message-string: a string id, or a text when id is 0.
    void OnSetMessageString(UINT id, const CString& text) override;
    int TrackedPrompt() const { return m_trackedPrompt; }

    // Modal runs and boxes with the tool boxes disabled.
    int RunModal(CDialog& dialog);
    int MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext);
    int MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext);
    // Reports data of a later version (unless the report is off) and ends the load silently.
    [[noreturn]] void ReportTooNew();

    // Menu customisation.
    void SetMenuResources(int value, std::vector<int> plainPromptTable, int menuResourceId,
                          std::vector<int> documentPromptTable);
    void AddEditionExcluded();
    void ReleaseFixedCommands();
    void ShowCommand(int id);
    CMenu* GetDocumentMenu();
    // The recent-file list in the File menus (the plain one and the drawing's), above Exit.
    void ShowRecentFiles();
    static void ShowRecentFilesIn(CMenu& menu, const std::vector<CString>& paths);
    // Commands 57616 to 57619: the file of that place in the list.
    void OpenRecentFile(int index);
    // Command 60004: the dialog, and on OK its choice becomes the customisation.
    void OnCustomiseMenu();

    // Folders.
    void RestoreCurrentDirectory();
    static BOOL SetCurrentFolder(const CString& folder);

    // The no-document state follows the document windows.
    void UpdateNoDocument();
    // A document window was destroyed.
    void OnDocumentWindowDestroyed();
    // Print preview starts or ends.
    void OnSetPreviewMode(BOOL preview);

    CKVMDIClient& GetClient() { return Client; }
    int PopupPrompt(int index) const;
    int GetPopupCount() const { return PopupCount; }

    static constexpr int kBlankPrompt = 20032;
    static constexpr std::size_t kMaxPopupPrompts = 256;
    static constexpr int kMaxMenuDepth = 8;

    int InactiveItemMode = kInactiveRemove;
    int InactiveItemModeCopy = kInactiveRemove;
    int NoDocument = 1;
    int PreviewMode = 0;
    int MaximiseFirstChild = 1;
    int TileChildren = 1;
    int FrameOptionA = 0;   // One drawing only
    int HelpMessagesOn = 1;
    CString StartInFolder;
    CString ProgramFolder;
    // The folders the main frame's file dialogs start in and remember.
    CString SaveDrawingsFolder;
    CString LoadDrawingsFolder;
    CString SaveLibraryFolder;
    CString LoadLibraryFolder;
    CString SaveSetupsFolder;
    CString LoadSetupsFolder;
    std::vector<WORD> HiddenCommands;
    std::vector<WORD> EditionExcluded;
    std::vector<WORD> FixedCommands;
    int MenuResourceId = 0;
    int MenuValueA = 0;

protected:
    void CreateClientArea() override;
    // Shows the customised menu while a document is open, the frame's own menu otherwise.
    void UpdateFrameMenu();

    CKVMDIClient Client;
    std::unique_ptr<CMenu> DocumentMenu;
    std::unique_ptr<CMenu> OtherMenu;
    std::vector<int> PopupPrompts;
    int PopupCount = 0;
    std::vector<int> DocumentPromptTable;
    std::vector<int> PlainPromptTable;

private:
    std::unique_ptr<CMenu> BuildDocumentMenu();
    // Walks one level; TRUE when it holds an enabled item. depth counts from the menu bar.
    BOOL WalkMenuLevel(CMenu& menu, int depth, std::size_t& promptIndex);
    // Decides one command item at pos: FALSE when it was deleted.
    BOOL ApplyToItem(CMenu& menu, UINT pos, UINT id, BOOL& greyed);
    BOOL IsHidden(int id) const;
    void ReportFileFailure(const CString& path, const CException* e, BOOL saving, UINT defaultPrompt) const;

    CMenu* m_plainMenu = nullptr;
    int m_trackedPrompt = 20032;
};
