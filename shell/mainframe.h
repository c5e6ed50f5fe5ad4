#pragma once
// The program's main window: the MDI frame with the icon tool bar, the top and bottom
// information areas, the two help-prompt bars and the seven tool boxes. It reads its folders
// and partner paths from the ini file, keeps its part of the setup files, filters and routes
// every command before the framework does, and talks to the partner programs.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/promptids.h"
#include "platform/io/partnerlink.h"
#include "shell/bottominfoarea.h"
#include "shell/framerecords.h"
#include "shell/frameprompts.h"
#include "shell/helpbar.h"
#include "shell/kvmdiframe.h"
#include "shell/kvtoolbar.h"
#include "shell/kvtools.h"
#include "shell/kvtoolsowner.h"
#include "shell/mainframedocument.h"
#include "shell/topinfoarea.h"

class CIniFile;

// Control ids of the frame's bars.
enum KVMainFrameBarId : UINT {
    kBarToolBar = 0xE800,
    kBarTopArea = 101,
    kBarBottomArea = 102,
    kBarHelpMessage = 111,
    kBarHelpTitle = 115,
};

inline constexpr int kFrameCustomColourCount = 16;
inline constexpr int kExportScalingFlagCount = 11;
inline constexpr int kSettingsKindSetup = 6;
// Added to the name of a default setup file that could not be read when it is set aside.
// A later one set aside beside it gains a number too (".unreadable.2" ...), up to this many.
inline constexpr const char* kUnreadableSetupSuffix = ".unreadable";
inline constexpr int kUnreadableSetupCopies = 99;

// The hand-off states of the partner links.
// The help message over a drawing that is not the active one.
inline constexpr int kHelpActivateDocument = 164;   // "Click here to activate this document"

enum KVPartnerState : int {
    kPartnerIdle = 0,
    kPartnerWaiting = 1,     // hand-off sent, answer timer running
    kPartnerConnected = 2,   // embroidery partner announced itself
};

class CMainFrame : public CKVMDIFrame, public CKVToolsOwner {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Window creation and layout.
    int OnCreate(CCreateContext* context) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL DestroyWindow() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnClose() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The frame base's operations as the main frame gives them.
    void ShowHelpMessageKeep(const CString& text) override;
    void ShowHelpMessage(int stringId) override;
    void ClearPrompt() override;
    void HideBars() override;
    void EnableToolboxes(BOOL enable) override;
    CDrawSet* GetDrawSet() override;
    std::vector<CString> MissingFontsOfActiveDocument() override;
    // The display settings the frame keeps for every drawing (cursor, handles, colours, dialog
    // behaviour); their defaults until the user changes them.
    CDrawDisplay* GetFrameRecord() override { return FrameDisplay.get(); }
    int GetCommandState(int id) override;
    BOOL IsCommandAllowed(int id) override;
    BOOL IsDrawingToolCommand(int id) const;
    BOOL ActiveDrawingRunsTool(int id);
    int GetTopAreaPrompt() override;
    int GetHelpMessage() override { return CurrentPrompt; }
    BOOL GetWorkAreaSize(SIZE* size) override;
    void ApplyMenuCustomisation(BOOL rebuild) override;
    void ShowBars() override;
    void SetNoDocument(BOOL noDocument) override;
    void SetTopAreaPromptText(const CString& text) override;
    void SetTopAreaPrompt(int stringId) override;
    void EndTool() override;
    void BeginCoordinateEntry(int controlId, int itemData, CString& text) override;
    void SerializeSettings(int kind, CArchive& ar) override;
    BOOL RunMenuDialog(CKVMenuChoice& choice) override;
    BOOL MapCommandId(int id) override { return CKVMDIFrame::MapCommandId(id); }
    BOOL IsCommandInEdition(int id) override { return CKVMDIFrame::IsCommandInEdition(id); }
    BOOL IsCommandAvailable(int id) override { return CKVMDIFrame::IsCommandAvailable(id); }
    BOOL BeepIfNoDocument() override { return CKVMDIFrame::BeepIfNoDocument(); }

    // What the tool boxes ask.
    CWnd* GetToolsOwnerWindow() override { return this; }
    void ShowHoverPrompt(int stringId) override { CKVMDIFrame::ShowHoverPrompt(stringId); }
    void SuspendAccelerators() override { CKVMDIFrame::SuspendAccelerators(); }
    void RestoreAccelerators() override { CKVMDIFrame::RestoreAccelerators(); }
    int GetInactiveItemMode() override { return InactiveItemMode; }
    void SetSelectionSource(int source) override { CommandSource = source; }

    // The active document as the frame drives it; none without a document window.
    virtual CMainFrameDocument* GetToolDocument();
    // The profile's country, paper sizes or units were chosen again: what the run keeps from the
    // profile (the paper sizes the devices offer) follows.
    virtual void OnInternationalChanged() {}

    // Creation steps.
    void ResetToEditionDefaults();
    void ApplyToolboxOptions();
    void BuildEditionCommandLists();
    void UpdateMakeLayerCommands();
    void ReadIniSettings(const CIniFile& ini);
    // Reads the frame's part of the edition's default setup file. A file that cannot be read
    // is reported once, renamed out of the way (its name gains kUnreadableSetupSuffix, and a
    // number when an earlier copy holds that name) and
    // the frame goes back to its factory settings, so the next start does not meet it again.
    void ReadDefaultSetup(const CString& path);
    void LayoutBars(unsigned boxMask = kAllBoxes);
    void RepaintToolboxes() override;
    // The usable work area below the bars, in screen coordinates.
    RECT WorkArea() const;

    // Prompts and tools.
    void SetHelpMessage(int stringId);
    // The pointer is over a drawing that is not the active one: a click there brings it forward.
    void PromptActivateDocument();
    void EndCurrentTool(BOOL selectFrames);
    void CancelEntry(BOOL endTool);
    void ResetTool();
    void ShowEditModeBox(BOOL show) { ShowBox(kToolBoxEditMode, show); }
    void ShowPathSegmentBox(BOOL show) { ShowBox(kToolBoxPathSegment, show); }
    void ShowFontDesignBox(BOOL show) { ShowBox(kToolBoxCharacterDesign, show); }
    void SetAxialMode(BOOL axial);
    void SetUndoRedoButton(BOOL redo);
    BOOL SetProgramLevel(int level, BOOL onlyWhenChanged);
    void RestoreFactoryDefaults();

    // Settings records.
    void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag);
    void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag);
    void ApplyProgramLevel();
    static WORD FrameStateVersionForSave();

    // Partner links. The view starts the hand-offs; the frame answers the partners.
    BOOL OpenPartnerLinks(const std::string& folder);
    void BeginMillerHandOff();
    // Starts the embroidery partner with "-slave"; 0 on success, else the errno of the start.
    int StartEmbroideryPartner();
    void OnProcessItMessage(std::intptr_t sender, std::int64_t wParam, std::int64_t lParam);
    void OnEmbrosaItMessage(std::intptr_t sender, std::int64_t wParam, std::int64_t lParam);
    CPartnerLink& MillerLink() { return m_millerLink; }
    CPartnerLink& EmbroideryLink() { return m_embroideryLink; }
    int MillerState() const { return m_millerState; }
    int EmbroideryState() const { return m_embroideryState; }
    std::intptr_t EmbroideryPartner() const { return m_embroideryPartner; }
    // How the frame names itself in its answers to the partners.
    static std::int64_t PartnerSelfId();

    // Bars and boxes.
    CKVToolBar& ToolBar() { return m_toolBar; }
    CTopArea& TopArea() { return m_topArea; }
    CBotArea& BottomArea() { return m_botArea; }
    CHelpMesCtrlBar& HelpBar() { return m_helpBar; }
    CHelpMesTitle& HelpTitle() { return m_helpTitle; }
    CKVTools& Box(int index) { return *m_boxes.at(static_cast<std::size_t>(index)); }

    static constexpr unsigned kAllBoxes = (1u << kToolBoxCount) - 1;

    int ToolBarShown = 1;
    int HelpTitleShown = 0;
    int HelpBarShown = 1;
    int TopAreaShown = 1;
    int BottomAreaShown = 1;
    int HighestProgramLevel = 1;
    int ProgramLevel = 1;
    CString RememberedPath;
    int FirstNewDocumentPending = 1;
    int NewDocumentsLoadDefaultSetup = 1;
    int CurrentPrompt = kPromptProgramTitle;
    std::array<int, kExportScalingFlagCount> ExportScalingFlags{};
    CString DefaultSetupFolder;
    CString SecondSaveSetupsFolder, SecondLoadSetupsFolder;
    CString ImportFolder, ExportFolder;
    int ImportFilterIndex = 2, ImportBitmapFilterIndex = 1;
    int ExportFilterIndex = 10, ExportBitmapFilterIndex = 1;
    CString ThirdSaveDrawingsFolder;
    CString RoradeDataFolder, DazedoDataFolder, DenfordFolder, FanucFolder;
    int CreateRoradeFolder = 0, CreateDazedoFolder = 0, CreateDenfordFolder = 0, CreateFanucFolder = 0;
    CString LoadFillsFolder, SaveFillsFolder, TexturesFolder, SecondTexturesFolder, PatternsFolder, SecondPatternsFolder;
    CString EmbroideryPartnerPath;
    int EmbroideryConnected = 0;
    int ExtraHiddenCommand = 0;
    int FullyAutomatic = 1;
    int CommandSource = 0;
    // Where the partner links listen; empty: the user's runtime folder.
    std::string PartnerLinkFolder;
    // The colour dialog's saved custom colours (0x00BBGGRR).
    std::array<COLORREF, kFrameCustomColourCount> CustomColours{};

protected:
    // After every command the frame took; the drawing's attributes may have changed.
    virtual void AfterCommand() {}
    // The tool boxes on the screen: tiled and cascaded drawings keep clear of them.
    std::vector<RECT> GetArrangeObstacles() const override;

private:
    void ShowBox(int index, BOOL show);
    void SetCustomColours(BOOL standardSet);
    void SendToEmbroideryPartner(std::int64_t code);
    void PartnerTimedOut(UINT_PTR id);
    void ToggleBox(int index);
    void OnToolboxSetup();
    void OnProgramLevel(int level);
    // Attach and Radial Lock switched off in the drawing's settings where the menus no longer
    // offer them.
    void ClearDisabledFlags(CDrawSet* set);
    void OnEntryOk();
    void InstallCommandHandlers();

    CKVToolBar m_toolBar;
    CHelpMesCtrlBar m_helpBar;
    CHelpMesTitle m_helpTitle;
    CTopArea m_topArea;
    CBotArea m_botArea;
    std::array<std::unique_ptr<CKVTools>, kToolBoxCount> m_boxes;
    std::unique_ptr<CDrawDisplay, CFrameDisplayDelete> FrameDisplay;
    CPartnerLink m_millerLink;
    CPartnerLink m_embroideryLink;
    int m_millerState = kPartnerIdle;
    int m_embroideryState = kPartnerIdle;
    std::intptr_t m_embroideryPartner = 0;
    pid_t m_embroideryPid = 0;
    BOOL m_minimised = FALSE;
    // Expires with the frame. File > Exit deletes the frame inside its own command handler, so
    // the handler looks at this before it touches the frame again.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};
