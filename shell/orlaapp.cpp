#include "shell/orlaapp.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/base/resourcedata.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/cwnd.h"
#include "shell/aboutdlg.h"
#include "shell/commandids.h"
#include "shell/openfileids.h"
#include "shell/picturefiledialog.h"
#include "shell/printsetupids.h"
#include "shell/desktopregistration.h"
#include "shell/kvmdichildwnd.h"
#include "shell/kvmdiframe.h"
#include "shell/kvmultidoctemplate.h"
#include "shell/shellstringids.h"
#include "shell/startupdoc.h"
#include "shell/systemfolders.h"

namespace {
// The main frame: an overlapped window whose title carries the document's.
constexpr DWORD kAddToTitle = 0x00008000;
constexpr DWORD kMainFrameStyle = WS_OVERLAPPEDWINDOW | kAddToTitle;

// Print Setup: no selection, no page numbers, the printer's copies and collation, no print
// to file.
constexpr DWORD kPrintSetupFlags = 0x0014000C;

// File Open: explorer style, file and path must exist, template, help button, hide
// read-only; the current folder stays.
constexpr DWORD kFileOpenFlags = 0x00081854 | OFN_NOCHANGEDIR;
constexpr UINT IDS_OPEN_TITLE = 61440;

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kRecentEntry = "File%d";
constexpr const char* kSettingsApplication = "Ostrela";

// The main frame's icon is the program's.
constexpr const char* kProgramIconResource = "icons/2.svg";

CString RecentEntryName(int index)
{
    CString name;
    name.Format(kRecentEntry, index + 1);
    return name;
}
} // namespace

COrlaApp::COrlaApp() : DocumentClass(RUNTIME_CLASS(CStartupDoc)), ViewClass(RUNTIME_CLASS(CStartupView))
{
    OnCommandId(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommandId(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnUpdateId(ID_APP_ABOUT, [this](CCmdUI* ui) { OnUpdateAppAbout(ui); });
}

COrlaApp::~COrlaApp()
{
    if (&UnitSettings() == &EditionUnits)
        InstallUnitSettings(nullptr);
    if (&LayerProfile() == &EditionLayers)
        InstallLayerProfile(nullptr);
}

void COrlaApp::InstallEditionLayers()
{
    EditionLayers.layerScheme = Profile.LayerScheme;
    EditionLayers.protectCurrentLayer = Profile.ProtectCurrentLayer ? TRUE : FALSE;
    // The universal edition keeps both predefined sets beside the layers of its own scheme.
    EditionLayers.boardLayers = Profile.IsSarvelaOrBoard();
    EditionLayers.printAndCutLayers = Profile.IsSarvelaOrScheme3();
    EditionLayers.makeLayersAsDrawing = MakeLayer ? TRUE : FALSE;
    // New board layers take the board colours the user set in the main frame.
    EditionLayers.readDefaultColours = [](COLORREF colours[3]) -> BOOL {
        CKVAppBase* app = CKVAppBase::Current();
        return app ? app->GetDefaultColours(colours[0], colours[1], colours[2]) : FALSE;
    };
    InstallLayerProfile(&EditionLayers);
}

void COrlaApp::InstallEditionUnits()
{
    EditionUnits.m_lengthUnitSet = Profile.LengthUnitSet;
    EditionUnits.m_angleUnitSet = Profile.AngleUnitSet;
    EditionUnits.m_defaultLengthUnit = Profile.DefaultLengthUnit;
    EditionUnits.m_defaultLengthPrecision = Profile.DefaultLengthPrecision;
    EditionUnits.m_defaultAngleUnit = Profile.DefaultAngleUnit;
    EditionUnits.m_defaultOrientation = Profile.DefaultOrientation;
    EditionUnits.m_defaultAnglePrecision = Profile.DefaultAnglePrecision;
    EditionUnits.m_defaultFeedUnit = Profile.DefaultFeedUnit;
    EditionUnits.m_defaultFeedPrecision = Profile.DefaultFeedPrecision;
    EditionUnits.m_defaultAreaUnit = Profile.DefaultAreaUnit;
    EditionUnits.m_defaultAreaPrecision = Profile.DefaultAreaPrecision;
    EditionUnits.m_decimalPoint = Profile.DecimalPoint;
    InstallUnitSettings(&EditionUnits);
}

BOOL COrlaApp::InitInstance()
{
    if (!CKVWinApp::InitInstance())
        return FALSE;
    const HCURSOR previousCursor = SetCursor(LoadStandardCursor(IDC_WAIT));

    m_registry = std::make_unique<CRegistryStore>(
        RegistryPath.empty() ? CRegistryStore::DefaultPath(kCompanyKey, kSettingsApplication) : RegistryPath);
    DetectPlatform();
    LoadStdProfileSettings(kRecentFileCount);
    InstallEditionUnits();
    InstallEditionLayers();

    AddDocTemplate(new CKVMultiDocTemplate(kDrawingTemplate, DocumentClass, RUNTIME_CLASS(CKVMDIChildWnd), ViewClass));
    RegisterClipboardFormats();

    CKVMDIFrame* frame = MainFrameFactory ? MainFrameFactory() : new CKVMDIFrame;
    if (frame == nullptr) {
        SetCursor(previousCursor);
        return FALSE;
    }
    frame->SetAutoDelete(true);
    if (!frame->LoadFrame(kMainFrameResource, kMainFrameStyle)) {
        SetCursor(previousCursor);
        return FALSE;   // the frame is gone with its window
    }
    m_pMainWnd = frame;

    RegisterOtherFileTypes(TRUE);

    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) {
        SetCursor(previousCursor);
        return FALSE;
    }

    if (m_pMainWnd != nullptr) {
        // Shown at its normal size first: the tool boxes take their places along the frame's
        // edges from that show, and follow the edges when it is maximised.
        m_pMainWnd->ShowWindow(m_nCmdShow);
        if (m_nCmdShow != SW_SHOWMINIMIZED && m_nCmdShow != SW_HIDE)
            m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMainWnd->UpdateWindow();
    }
    SetCursor(previousCursor);
    return TRUE;
}

int COrlaApp::ExitInstance()
{
    InstallUnitSettings(nullptr);
    if (&LayerProfile() == &EditionLayers)
        InstallLayerProfile(nullptr);
    return CKVWinApp::ExitInstance();
}

void COrlaApp::LoadStdProfileSettings(int recentCount)
{
    m_recentCount = recentCount;
    m_recentFiles.clear();
    if (!m_registry)
        return;
    // A folder's leftovers go in one look at it, however many recent files it holds.
    std::set<std::filesystem::path> cleaned;
    for (int i = 0; i < recentCount; ++i) {
        const CString path = m_registry->GetProfileString(kRecentSection, RecentEntryName(i).c_str());
        if (path.IsEmpty())
            continue;
        m_recentFiles.push_back(path);
        if (cleaned.insert(std::filesystem::path(path.str()).parent_path()).second)
            CSafeSaveFile::RemoveStaleTemporaries(path.c_str());
    }
}

void COrlaApp::AddToRecentFileList(const CString& path)
{
    if (path.IsEmpty() || m_recentCount <= 0)
        return;
    std::erase_if(m_recentFiles, [&](const CString& p) { return p == path; });
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (static_cast<int>(m_recentFiles.size()) > m_recentCount)
        m_recentFiles.resize(static_cast<std::size_t>(m_recentCount));
    SaveRecentFiles();
    if (auto* frame = dynamic_cast<CKVMDIFrame*>(m_pMainWnd))
        frame->ShowRecentFiles();
}

void COrlaApp::RemoveFromRecentFileList(const CString& path)
{
    if (std::erase_if(m_recentFiles, [&](const CString& p) { return p == path; }) == 0)
        return;
    SaveRecentFiles();
    if (auto* frame = dynamic_cast<CKVMDIFrame*>(m_pMainWnd))
        frame->ShowRecentFiles();
}

void COrlaApp::SaveRecentFiles()
{
    if (!m_registry)
        return;
    for (int i = 0; i < m_recentCount; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        if (index < m_recentFiles.size())
            m_registry->WriteProfileString(kRecentSection, RecentEntryName(i).c_str(), m_recentFiles[index].c_str());
        else
            m_registry->DeleteValue(kRecentSection, RecentEntryName(i).c_str());
    }
}

void COrlaApp::RegisterOtherFileTypes(BOOL)
{
    // The desktop's registration is per user: the types of the board documents get a mime
    // package each and the program's desktop entry opens them; the family-named types that
    // share their extensions are taken away, so that one program answers for each extension.
    auto typesOf = [](std::initializer_list<UINT> ids) {
        std::vector<DesktopFileType> types;
        for (UINT id : ids) {
            CString docString;
            if (LoadResourceString(id, docString))
                types.push_back(DesktopFileTypeFromDocString(docString.str()));
        }
        return types;
    };
    DesktopRegistration where;
    where.dataHome = DesktopDataHome.empty() ? CSystemFolders::FromEnvironment().ApplicationData : DesktopDataHome;
    where.program = RunningProgramFile();
    where.applicationName = m_pMainWnd ? m_pMainWnd->GetWindowText().str() : std::string();
    const std::size_t dash = where.applicationName.find(" - ");
    if (dash != std::string::npos)
        where.applicationName.resize(dash);
    if (where.applicationName.empty())
        where.applicationName = kSettingsApplication;
    where.iconSvg = std::string(FindResourceData(kProgramIconResource));
    RegisterDesktopFileTypes(where, typesOf({kBoardTemplate, kBoardLibraryTemplate}),
                             typesOf({kOldBoardTemplate, kOldBoardLibraryTemplate}));
}

void COrlaApp::OnFileOpen()
{
    CKVMDIFrame* frame = GetKVMainFrame();
    if (frame && !frame->IsCommandAvailable(ID_FILE_OPEN))
        return;
    const int previousPrompt = frame ? frame->GetTopAreaPrompt() : 0;
    const int previousHelp = frame ? frame->GetHelpMessage() : 0;
    if (frame) {
        frame->ShowHelpMessage(ID_FILE_OPEN);
        frame->SetTopAreaPrompt(IDS_SELECT_FILE);
        frame->RepaintToolboxes();
        CKVMDIFrame::SetCurrentFolder(frame->LoadDrawingsFolder);
    }
    CString defaultExtension;
    CString filter;
    CString title;
    LoadLocalisedString(IDS_OPEN_DEFAULT_EXTENSION, defaultExtension);
    LoadLocalisedString(IDS_OPEN_FILTER, filter);
    LoadLocalisedString(IDS_OPEN_TITLE, title);
    // The list previews each drawing beside it.
    CPictureFileDialog dialog(TRUE, defaultExtension.c_str(), nullptr, kFileOpenFlags, filter.c_str(), frame);
    dialog.Kind = kPictureKindDrawing;
    dialog.DefaultExtension = defaultExtension;
    dialog.m_ofn.lpstrTitle = title;
    if (frame)
        dialog.m_ofn.lpstrInitialDir = frame->LoadDrawingsFolder;
    const int answer = frame ? frame->RunModal(dialog) : dialog.DoModal();
    if (answer != IDOK) {
        // The drawing's tool goes on as it was: its prompt and help come back.
        if (frame) {
            frame->SetTopAreaPrompt(previousPrompt);
            frame->ShowHelpMessage(previousHelp);
        }
        return;
    }
    const CString path = dialog.GetPathName();
    if (frame)
        frame->LoadDrawingsFolder = CString(FolderOf(path.str()));
    // The drawing in front chosen again stays in front with its tool: its prompt and help come back.
    const CDocument* open = FindOpenDocument(path.c_str());
    const bool inFront = frame && open && open == frame->GetActiveDocument();
    OpenDocumentFile(path.c_str());
    if (frame && inFront) {
        frame->SetTopAreaPrompt(previousPrompt);
        frame->ShowHelpMessage(previousHelp);
    }
    if (frame)
        frame->RestoreCurrentDirectory();
}

void COrlaApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE, kPrintSetupFlags, m_pMainWnd);
    if (DoPrintDialog(dialog) != IDOK)
        return;
    // The active drawing compares its layout with the new page.
    if (CKVMDIFrame* frame = GetKVMainFrame())
        frame->OnCmdMsg(kCmdAfterPrintSetup, nullptr);
}

void COrlaApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd);
    if (CKVMDIFrame* frame = GetKVMainFrame())
        frame->RunModal(about);
    else
        about.DoModal();
}

void COrlaApp::OnUpdateAppAbout(CCmdUI* ui)
{
    CString text;
    if (LoadLocalisedString(static_cast<UINT>(Profile.AboutMenuTextId), text))
        ui->SetText(text.c_str());
}
