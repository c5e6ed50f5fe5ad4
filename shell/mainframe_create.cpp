/*
 * Brings the main frame up and then keeps its bars and tool boxes shown and placed. The
 * constructor gives every box object and flag a value with no window involved; OnCreate makes the
 * windows, reads the ini file and the default setup, and then applies the results to tool tables,
 * boxes and bars. Later calls share the same state: the shown flags and NoDocument decide in
 * ShowBars what is visible and in WorkArea how much room remains, and LayoutBars aligns the boxes
 * in that room. OnCreate depends on its order, since the ini file supplies the folder of the
 * default setup and the setup in turn can change the options and flags.
 */
#include "shell/mainframe.h"

#include <algorithm>
#include <string>

#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inifile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "shell/editioncommands.h"
#include "shell/frameprompts.h"
#include "shell/kvwinapp.h"
#include "shell/menucustomdlg.h"

IMPLEMENT_DYNAMIC(CMainFrame, CKVMDIFrame)

namespace {
constexpr DWORD kToolBarStyle = 0x50002800;   // child, visible, aligned top, bottom border
constexpr DWORD kToolBarExtraStyle = 0x34;    // tool tips, fly-by help, dynamic size
constexpr int kWorkAreaInset = 2;
constexpr int kStringDefault = 18420;         // "Default"

// The construction set and the standard sixteen of the milling edition.
constexpr std::array<COLORREF, kFrameCustomColourCount> kConstructionColours = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x004080, 0x0080FF, 0xC080FF, 0x800040,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
// COLORREF keeps red in the lowest byte, so 0x0000FF is full red, 0xFF0000 full blue and 0x000080
// a dark red.
constexpr std::array<COLORREF, kFrameCustomColourCount> kStandardColours = {
    0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000, 0xFFFF00, 0x808000,
    0x00FF00, 0x008000, 0x00FFFF, 0x008080, 0x0000FF, 0x000080, 0xFF00FF, 0x800080};

// The drawing's menu resource (shared with the drawing template's number) and the help prompt
// of each of its popups in walk order: the plain menu has four popups, the drawing's forty-three.
constexpr int kDrawingMenuResource = 3;
constexpr std::size_t kPlainMenuPopups = 4;
constexpr std::size_t kDrawingMenuPopups = 43;

// Null while no application object exists. Callers test for it and then skip the edition's values
// or use a fixed fallback.
CKVProgInfo* Profile()
{
    CKVWinApp* app = CKVWinApp::Current();
    return app ? &app->Profile : nullptr;
}
}

// Leaves every entry of m_boxes filled, so the other methods dereference the pointers freely and
// ask only IsWindow() to learn whether a box has a window yet.
CMainFrame::CMainFrame()
{
    for (auto& box : m_boxes) box = std::make_unique<CKVTools>();
    // With no frame records installed, FrameDisplay is not given a display here.
    if (CFrameRecords* records = InstalledFrameRecords())
        FrameDisplay.reset(records->NewDisplay());
    ResetToEditionDefaults();
    InactiveItemMode = InactiveItemModeCopy = kInactiveRemove;
    PreviewMode = 0;
    CurrentPrompt = kPromptProgramTitle;
    SetCustomColours(FALSE);
    InstallCommandHandlers();
    // Each popup starts with the same menu bar prompt. The length of a list has to match the
    // number of popups in its menu, because the prompts go by position in the walk.
    SetMenuResources(0, std::vector<int>(kPlainMenuPopups, kPromptMenuBar), kDrawingMenuResource,
                     std::vector<int>(kDrawingMenuPopups, kPromptMenuBar));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetCustomColours(BOOL standardSet)
{
    CustomColours = standardSet ? kStandardColours : kConstructionColours;
    // The colour dialog opens on the frame's set, not on sixteen white ones.
    std::copy(CustomColours.begin(), CustomColours.end(), CColorDialog::GetSavedCustomColors());
}

// Sets fields and touches no window, so a change made after creation shows only once ShowBars has
// run. Without a profile the five fields the edition supplies keep the values they had, while the
// six fixed ones are still set to 1.
void CMainFrame::ResetToEditionDefaults()
{
    ToolBarShown = TopAreaShown = BottomAreaShown = 1;
    MaximiseFirstChild = TileChildren = HelpMessagesOn = 1;
    if (const CKVProgInfo* p = Profile()) {
        HelpTitleShown = p->FrameDefaultA;
        HelpBarShown = p->FrameDefaultB;
        FrameOptionA = p->FrameDefaultC;
        ProgramLevel = p->FrameDefaultD;
        HighestProgramLevel = p->FrameDefaultE;
    }
}

// The leading :: calls the free function; without it the name would find this method. The frame's
// lists must be assigned before UpdateMakeLayerCommands, which starts from them. With no profile
// the lists are built for edition 7.
void CMainFrame::BuildEditionCommandLists()
{
    const CKVProgInfo* p = Profile();
    const CEditionCommandLists lists = ::BuildEditionCommandLists(p ? p->Edition : 7);
    EditionExcluded = lists.EditionExcluded;
    FixedCommands = lists.FixedCommands;
    UpdateMakeLayerCommands();
}

// Adjusts the excluded commands to the layer scheme and the application's MakeLayer. The free
// function works on a copy of the two lists, and its result tells whether the exclusions have to
// be added again.
void CMainFrame::UpdateMakeLayerCommands()
{
    const CKVProgInfo* p = Profile();
    CKVWinApp* app = CKVWinApp::Current();
    if (p == nullptr || app == nullptr) return;
    CEditionCommandLists lists{EditionExcluded, FixedCommands};
    if (::UpdateMakeLayerCommands(lists, HiddenCommands, p->LayerScheme == kLayerSchemeBoard, app->MakeLayer)) {
        // Stored ahead of the call so that AddEditionExcluded runs with the new list already in
        // the frame.
        EditionExcluded = lists.EditionExcluded;
        AddEditionExcluded();
    }
    EditionExcluded = lists.EditionExcluded;
}

// Fits the tool tables to the edition's dialogs and bitmaps. OnCreate calls it twice: before the
// boxes are created from the tables, and again once the ini file and the default setup have been
// read, followed by a rebuild of every box. It sets each word afresh from the profile, so it can
// be repeated.
void CMainFrame::ApplyToolboxOptions()
{
    const CKVProgInfo* p = Profile();
    if (p == nullptr) return;
    // A tool gets its option command only if the edition has a dialog behind it. With GridDlgId 0
    // or kCmdDoesNothing, tool 33009 gets kToolNoOption; with another id it gets 33134.
    const auto option = [](int dialogId, int command) { return dialogId == kCmdDoesNothing || dialogId == 0 ? kToolNoOption : command; };
    auto aids = ToolTable(kToolBoxDrawingAids);
    SetToolEntryWord(aids, 33009, kToolWordOption, option(p->GridDlgId, 33134));
    // Tools 33010 and 33382 share one option command, and 33011 and 33383 share the next. Both
    // pairs hang on the same dialog id, so they gain or lose their options together.
    for (ToolWord c : {33010, 33382}) SetToolEntryWord(aids, c, kToolWordOption, option(p->StepDlgId, 33135));
    for (ToolWord c : {33011, 33383}) SetToolEntryWord(aids, c, kToolWordOption, option(p->StepDlgId, 33136));
    SetToolEntryWord(aids, 33092, kToolWordOption, option(p->AttachDlgId, 33138));
    SetToolEntryWord(aids, 33018, kToolWordOption, option(p->RadialLockDlgId, 33137));
    SetToolEntryWord(aids, 33019, kToolWordOption, option(p->RedrawDlgId, 33302));
    SetToolEntryWord(aids, 33382, kToolWordSmallBitmap, p->AidsBitmapA3);
    SetToolEntryWord(aids, 33382, kToolWordLargeBitmap, p->AidsBitmapA4);
    SetToolEntryWord(aids, 33383, kToolWordSmallBitmap, p->AidsBitmapB3);
    SetToolEntryWord(aids, 33383, kToolWordLargeBitmap, p->AidsBitmapB4);
    auto draw = ToolTable(kToolBoxDrawEdit);
    SetToolEntryWord(draw, 33160, kToolWordOption, option(p->SelectionDlgId, 33233));
    // The arc tools follow a rule of their own: dialogs 18291 and 18292 mean no option, and any
    // other id, 0 included, gives 33104. The lambda above would answer differently for these
    // values.
    const ToolWord arcOption = (p->ArcDlgId == 18291 || p->ArcDlgId == 18292) ? kToolNoOption : 33104;
    for (ToolWord c : {32835, 32837}) SetToolEntryWord(draw, c, kToolWordOption, arcOption);
    for (ToolWord c : {32913, 32914, 32915, 32916, 33227, 32917, 33228, 32918, 33229})
        SetToolEntryWord(draw, c, kToolWordOption, option(p->DimensionDlgId, 33226));
    // Here and for the clip tools below, a flag of the profile decides instead of a dialog id.
    SetToolEntryWord(draw, 33185, kToolWordOption, p->DeletePartOptions ? 33240 : kToolNoOption);
    for (ToolWord c : {33554, 33744, 33562, 33553, 33526})
        SetToolEntryWord(draw, c, kToolWordOption, p->ClipOptions ? 33527 : kToolNoOption);
    SetToolEntryWord(ToolTable(kToolBoxEditMode), 33242, kToolWordLargeBitmap, p->TextOnlyProperties ? 509 : 507);
}

// Returning -1 makes the creation of the window fail, so each bar or box that cannot be made ends
// it. What was already created is then cleaned up through window destruction, which is why
// DestroyWindow tests each box before destroying it.
int CMainFrame::OnCreate(CCreateContext* context)
{
    if (CKVMDIFrame::OnCreate(context) == -1) return -1;
    CKVProgInfo* p = Profile();
    // The command lists come before the tool bar, whose LoadForEdition is handed this frame.
    BuildEditionCommandLists();
    AddEditionExcluded();

    if (!m_toolBar.Create(this, kToolBarStyle, kBarToolBar) || !m_toolBar.LoadForEdition(*this)) return -1;
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | kToolBarExtraStyle);

    if (!m_topArea.CreateArea(this, kBarTopArea)) return -1;
    if (!m_helpBar.CreateBar(this, kBarHelpMessage)) return -1;
    if (!m_botArea.CreateBar(this, kBarBottomArea)) return -1;
    if (!m_helpTitle.CreateStrip(this, kBarHelpTitle)) return -1;

    // The first pass, so that the boxes below are created from tables that already carry the
    // edition's options.
    ApplyToolboxOptions();
    const int scheme = p ? p->LayerScheme : kLayerSchemeBoard;
    for (int i = 0; i < kToolBoxCount; ++i) {
        const auto index = static_cast<KVToolBoxIndex>(i);
        const CKVToolBoxLayout& boxLayout = ToolBoxLayout(index);
        CKVTools& box = *m_boxes[i];
        // Defaults first and the layout second, so that the layout's values win. Both precede
        // Create, which makes the window from the settled box.
        box.LoadDefaults();
        box.ApplyLayout(boxLayout, scheme);
        if (!box.Create(this, ToolTable(index), boxLayout.kind, boxLayout.controlId)) return -1;
    }

    if (p) {
        ImportFilterIndex = p->ImportFilterIndex;
        ExportFilterIndex = p->ExportFilterIndex;
    }
    // File dialogs count their filters from 1, so this selects the first one.
    ImportBitmapFilterIndex = ExportBitmapFilterIndex = 1;

    if (p) {
        const CIniFile ini(p->IniFile().c_str());
        // Must come before the default setup is read: DefaultSetupFolder, used for the path below,
        // is set in here.
        ReadIniSettings(ini);
        p->Reselect();
        if (p->SetupExtensionId != 0) {
            // The file is named by two string resources, "Default" and the edition's extension,
            // joined by a dot and looked for in DefaultSetupFolder.
            const CString path = DefaultSetupFolder + "/" + LoadStringOrMissing(kStringDefault) + "." +
                                 LoadStringOrMissing(static_cast<UINT>(p->SetupExtensionId));
            ReadDefaultSetup(path);
        } else {
            // An edition without a setup extension has no file to load, so the level is applied
            // directly. Otherwise that is left to the reading of the menu customisation in the
            // setup.
            ApplyProgramLevel();
        }
        // The edition's choices are now read (the ini file, the default setup's international
        // choices): the objects of the run follow them from the first device list on.
        OnInternationalChanged();
    }
    // The second pass: the profile may have changed since the first one, through the ini file,
    // Reselect or the setup. The boxes already exist by now and have to be rebuilt to follow the
    // tables.
    ApplyToolboxOptions();
    for (auto& box : m_boxes) box->Rebuild();
    OpenPartnerLinks(PartnerLinkFolder);
    ShowRecentFiles();
    // The bars are shown or hidden before the layout, because the work area in which the boxes are
    // aligned is measured from the bars' rectangles.
    ShowBars();
    RecalcLayout();
    return 0;
}

// Loads the default setup or, if it cannot be read, moves it out of the way and returns the frame
// to factory values. The caller learns nothing of the outcome, and start-up goes on in each case.
void CMainFrame::ReadDefaultSetup(const CString& path)
{
    // A missing default setup is no error: the frame keeps its construction values.
    if (!CFile::Exists(path.c_str()) || LoadSettingsFile(kSettingsKindSetup, path, FALSE))
        return;
    // Each copy set aside keeps a name of its own: an earlier one may be the only trace of the
    // setup the user had.
    CString aside = path + kUnreadableSetupSuffix;
    // Tries the plain suffix first, then the suffix with ".2", ".3" and so on up to
    // kUnreadableSetupCopies. The loop ends at the first free name or with the last one tried,
    // which may be taken too; hence the second Exists test below.
    for (int n = 2; CFile::Exists(aside.c_str()) && n <= kUnreadableSetupCopies; ++n)
        aside = path + kUnreadableSetupSuffix + "." + std::to_string(n).c_str();
    // With every name taken, or a rename refused, the file stays where it is: the next start
    // reports it again rather than losing it.
    if (!CFile::Exists(aside.c_str())) {
        try {
            CFile::Rename(path.c_str(), aside.c_str());
        } catch (const CException&) {
        }
    }
    // Needed even if the rename failed: SerializeFrameState sets fields while it reads, so a load
    // that stops half-way can leave a mixture of old and new values.
    RestoreFactoryDefaults();
}

// Fills the frame's and the profile's folders and partner paths from the ini file, with a built-in
// default for each key. Defaults start with a keyword such as "Program directory", which
// ExpandPathKeyword turns into a path. Needs a profile, and does nothing without one.
void CMainFrame::ReadIniSettings(const CIniFile& ini)
{
    CKVProgInfo* p = Profile();
    if (p == nullptr) return;
    // Returns the text as it stands in the file, since the comparisons with a default below have
    // to be made before keywords are expanded.
    const auto raw = [&](const char* section, const char* key, const char* def) { return ini.GetString(section, key, def); };
    const auto folder = [&](const char* section, const char* key, const char* def) {
        return p->ExpandPathKeyword(raw(section, key, def));
    };
    const char* kDrawingsDefault = "Start in directory\\Drawings";
    const CString drawings = raw("Files", "InitialDrawingsDirectory", kDrawingsDefault);
    // One key can set both folders: with InitialDrawingsDirectory=D:\Work, loading and saving both
    // use D:\Work and the two separate keys are not looked at. The default text serves only as a
    // mark for "not set" and is never expanded; if it is found, the load and save keys decide.
    if (drawings != CString(kDrawingsDefault)) {
        LoadDrawingsFolder = p->ExpandPathKeyword(drawings);
        SaveDrawingsFolder = LoadDrawingsFolder;
    } else {
        LoadDrawingsFolder = folder("Files", "InitialLoadDrawingsDirectory", "Program directory\\Drawings");
        SaveDrawingsFolder = folder("Files", "InitialSaveDrawingsDirectory", "My Documents");
    }
    // Import follows loading and export follows saving, so these copies have to come after both
    // branches.
    ImportFolder = LoadDrawingsFolder;
    ExportFolder = ThirdSaveDrawingsFolder = SaveDrawingsFolder;
    // Besides the folder, records in create whether the value is still the built-in default: 1 for
    // the default text, 0 for a folder of the user's own. Writing the default text into the ini
    // file counts as the default too.
    const auto dataFolder = [&](const char* section, const char* key, const char* def, CString& out, int& create) {
        const CString value = raw(section, key, def);
        create = value == CString(def) ? 1 : 0;
        out = p->ExpandPathKeyword(value);
    };
    dataFolder("Files", "RoradeDIZDataDirectory", "My Documents\\RoradeDIZ Data", RoradeDataFolder, CreateRoradeFolder);
    dataFolder("Files", "DazedoDIZDataDirectory", "My Documents\\DazedoDIZ Data", DazedoDataFolder, CreateDazedoFolder);
    dataFolder("Links", "DenfordFNCDirectory", "My Documents\\Denford FNC Files", DenfordFolder, CreateDenfordFolder);
    dataFolder("Links", "FanucFileDirectory", "My Documents\\Fanuc Files", FanucFolder, CreateFanucFolder);
    p->FontsCommonFolder = folder("Files", "KVFontsCommonDirectory", "Program directory\\KVFonts");
    p->FontsUserFolder = folder("Files", "KVFontsUserDirectory", "My Documents");
    LoadFillsFolder = folder("Files", "InitialLoadFillsDirectory", "Program directory\\Fills");
    SaveFillsFolder = folder("Files", "InitialSaveFillsDirectory", "My Documents");
    TexturesFolder = SecondTexturesFolder = folder("Files", "InitialLoadTexturesDirectory", "Program directory\\Textures");
    PatternsFolder = SecondPatternsFolder = folder("Files", "InitialLoadPatternsDirectory", "Program directory\\Patterns");
    LoadLibraryFolder = folder("Files", "InitialLoadLibraryDirectory", "Program directory\\PCBLib");
    SaveLibraryFolder = folder("Files", "InitialSaveLibraryDirectory", "My Documents");
    const char* kSetupsDefault = "Start in directory\\Setups";
    const CString setups = raw("Files", "InitialSetupsDirectory", kSetupsDefault);
    // Works like the drawings folders above: a value other than the default text sets both setup
    // folders at once.
    if (setups != CString(kSetupsDefault)) {
        LoadSetupsFolder = p->ExpandPathKeyword(setups);
        SaveSetupsFolder = LoadSetupsFolder;
    } else {
        LoadSetupsFolder = folder("Files", "InitialLoadSetupsDirectory", "Program directory\\Setups");
        SaveSetupsFolder = folder("Files", "InitialSaveSetupsDirectory", "My Documents");
    }
    SecondLoadSetupsFolder = LoadSetupsFolder;
    SecondSaveSetupsFolder = SaveSetupsFolder;
    DefaultSetupFolder = folder("Files", "DefaultSetupDirectory", "Program data directory");
    EmbroideryPartnerPath = folder("Files", "EmbrosaEmbroiderPathname", "Ostrela directory\\EMBROSA\\embrapp.exe");
    // An Operation Panel path is a command line whose program ends at its first blank unless
    // quoted; the built-in paths with blanks are quoted so that they are taken whole.
    p->PartnerPathCutter =
        folder("Files", "GraphtecCraftROBOPathname", "\"C:\\Program Files\\Craft ROBO Controller\\CROBOCTL.exe\"");
    p->PartnerPathVPanel = folder("Files", "RolandVPanelPathname", "\"C:\\Program Files\\VPanel\\Program\\VPanel.exe\"");
    p->PartnerPathMdx40 =
        folder("Files", "RolandMDX40ControlPanelPathname", "C:\\WINDOWS\\system32\\RD544SM.EXE \"Roland MDX-40\"");
    p->PartnerPathMdx40A = folder("Files", "RolandMDX40AControlPanelPathname",
                                  "\"C:\\Program Files\\VPanel for MDX40A\\Program\\VP_MDX40A.exe\"");
    p->PartnerPathMdx540 = folder("Files", "RolandMDX540ControlPanelPathname",
                                  "\"C:\\Program Files\\VPanel for MODELA PRO II\\Program\\VP_MDX540.exe\"");
    // Exactly "1" turns it on. A missing key also gives 1 through the default, while "yes" or "01"
    // gives 0.
    FullyAutomatic = raw("PCBMake", "FullyAutomatic", "1") == CString("1") ? 1 : 0;
}

// Showing and placing ------------------------------------------------------------------------

void CMainFrame::ShowBars()
{
    const BOOL doc = !NoDocument;
    if (m_toolBar.IsWindow()) ShowControlBar(&m_toolBar, ToolBarShown, FALSE);
    if (m_topArea.IsWindow()) ShowControlBar(&m_topArea, TopAreaShown && doc, FALSE);
    if (m_helpBar.IsWindow()) ShowControlBar(&m_helpBar, HelpBarShown, FALSE);
    const BOOL bottom = BottomAreaShown && doc;
    if (m_botArea.IsWindow()) ShowControlBar(&m_botArea, bottom, FALSE);
    // The help bar has its own top border only while the bottom area is not shown. The flag is
    // used here, not the window's state.
    m_helpBar.SetTopBorder(!bottom);
    if (m_helpTitle.IsWindow()) {
        m_helpTitle.ShowWindow(HelpTitleShown && doc ? SW_SHOW : SW_HIDE);
        m_helpTitle.Place();
    }
    for (auto& box : m_boxes)
        if (box->IsWindow()) box->ShowWindow(box->Visible && doc ? SW_SHOW : SW_HIDE);
}

// Hides the bars but leaves the shown flags alone, so a later ShowBars restores the user's choice.
// The help bar is shown even if HelpBarShown is off, and the tool boxes are not touched. There are
// no IsWindow tests here, so call it only after OnCreate has made the bars.
void CMainFrame::HideBars()
{
    ShowControlBar(&m_toolBar, FALSE, FALSE);
    m_helpTitle.ShowWindow(SW_HIDE);
    ShowControlBar(&m_topArea, FALSE, FALSE);
    ShowControlBar(&m_botArea, FALSE, FALSE);
    ShowControlBar(&m_helpBar, TRUE, FALSE);
}

void CMainFrame::EnableToolboxes(BOOL enable)
{
    for (auto& box : m_boxes)
        if (box->IsWindow()) box->EnableWindow(enable);
    if (m_helpTitle.IsWindow()) m_helpTitle.EnableWindow(enable);
}

// The base class places the control bars first; only then can the boxes be aligned to the work
// area measured from them. Layouts that happen before the top area has a window are stopped inside
// LayoutBars.
void CMainFrame::RecalcLayout(BOOL notify)
{
    CKVMDIFrame::RecalcLayout(notify);
    LayoutBars(kAllBoxes);
}

// Computes in screen coordinates the room left for drawings and boxes. For example, take a top
// area from x 0 to 1000 ending at y 100, a frame bottom at 800 with a border of 4, a help bar
// starting at 770 and scroll bars of 17. The bottom goes from 796 to 770, the scroll bars make the
// right 983 and the bottom 753, and the inset leaves 2, 102, 981, 751.
RECT CMainFrame::WorkArea() const
{
    RECT top{}, frame{};
    m_topArea.GetWindowRect(&top);
    GetWindowRect(&frame);
    RECT r{top.left, top.bottom, top.right, frame.bottom - GetSystemMetrics(SM_CYSIZEFRAME)};
    // The bars' own flags, not whether they are on the screen: the first layout happens before
    // the frame itself is shown, when no child counts as visible. The area ends above whichever
    // bottom bar stands highest.
    const auto above = [&r](const CWnd& bar) {
        RECT b{};
        bar.GetWindowRect(&b);
        r.bottom = std::min(r.bottom, b.top);
    };
    // A bottom area of height 0 takes no room and must not cut the area.
    if (BottomAreaShown && !NoDocument && m_botArea.IsWindow() && m_botArea.FixedHeight > 0) above(m_botArea);
    if (HelpBarShown && m_helpBar.IsWindow()) above(m_helpBar);
    // Room for the scroll bars is taken off whether or not any are showing.
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    r.left += kWorkAreaInset;
    r.top += kWorkAreaInset;
    r.right -= kWorkAreaInset;
    r.bottom -= kWorkAreaInset;
    return r;
}

BOOL CMainFrame::GetWorkAreaSize(SIZE* size)
{
    if (size == nullptr) return FALSE;
    const RECT r = WorkArea();
    size->cx = r.right - r.left;
    size->cy = r.bottom - r.top;
    return TRUE;
}

// Bit i of boxMask selects box i, so mask 5 aligns boxes 0 and 2. Boxes that are hidden but have a
// window are aligned too, and so stand in the right place when they are shown.
void CMainFrame::LayoutBars(unsigned boxMask)
{
    if (NoDocument || m_minimised || PreviewMode || !m_topArea.IsWindow()) return;
    const CKVProgInfo* p = Profile();
    const RECT area = WorkArea();
    for (int i = 0; i < kToolBoxCount; ++i) {
        if (!(boxMask & (1u << i)) || !m_boxes[i]->IsWindow()) continue;
        // This box and the next each belong to one layer scheme and are left where they are under
        // any other. With no profile both are skipped.
        if (i == kToolBoxPcbLayers && !(p && p->LayerScheme == kLayerSchemeBoard)) continue;
        if (i == kToolBoxPrintAndCut && !(p && p->LayerScheme == kLayerSchemePrintAndCut)) continue;
        m_boxes[i]->AlignInRect(area);
    }
}

// Unlike WorkArea this asks for real visibility, since only boxes on the screen are in the way.
// The rectangles are in screen coordinates, and the list is empty if no box shows.
std::vector<RECT> CMainFrame::GetArrangeObstacles() const
{
    std::vector<RECT> shown;
    for (const auto& box : m_boxes)
        if (box->IsWindow() && box->IsWindowVisible()) {
            RECT r{};
            box->GetWindowRect(&r);
            shown.push_back(r);
        }
    return shown;
}

void CMainFrame::RepaintToolboxes()
{
    for (auto& box : m_boxes)
        if (box->IsWindow()) {
            box->Invalidate();
            // Paints at once instead of waiting for the next paint message.
            box->UpdateWindow();
        }
}

// An index out of range throws from at(), a negative one included, since the cast turns it into a
// huge number. Visible is recorded even when the box has no window yet, so that a later ShowBars
// can act on it.
void CMainFrame::ShowBox(int index, BOOL show)
{
    CKVTools& box = *m_boxes.at(static_cast<std::size_t>(index));
    if (show) {
        // This box is rebuilt and aligned each time it is shown, before it can be seen.
        if (index == kToolBoxPathSegment) {
            box.Rebuild();
            box.AlignInPlace();
        }
        box.UpdateButtonStates(FALSE);
        box.Visible = 1;
        if (box.IsWindow()) box.ShowWindow(SW_SHOW);
    } else {
        box.Visible = 0;
        if (box.IsWindow()) box.ShowWindow(SW_HIDE);
    }
}

// The boxes and the help title go before the frame itself. Only their windows are destroyed; the
// box objects stay in m_boxes until the frame object is deleted.
BOOL CMainFrame::DestroyWindow()
{
    for (auto& box : m_boxes)
        if (box->IsWindow()) box->DestroyWindow();
    if (m_helpTitle.IsWindow()) m_helpTitle.DestroyWindow();
    return CKVMDIFrame::DestroyWindow();
}

// Writes to choice only after OK, so a cancelled dialog leaves it as it was. The result is not
// applied to the frame's own HiddenCommands; that is left to the caller.
BOOL CMainFrame::RunMenuDialog(CKVMenuChoice& choice)
{
    CKVMenuDlg dialog(this);
    dialog.Hidden = choice.HiddenCommands;
    dialog.InactiveMode = choice.InactiveItemMode;
    // The dialog gets pointers to the frame's own lists, which outlive it because it ends with
    // this function.
    dialog.Excluded = &EditionExcluded;
    dialog.Fixed = &FixedCommands;
    dialog.MenuResourceId = MenuResourceId;
    if (RunModal(dialog) != IDOK) return FALSE;
    choice.HiddenCommands = dialog.Hidden;
    choice.InactiveItemMode = dialog.InactiveMode;
    return TRUE;
}
