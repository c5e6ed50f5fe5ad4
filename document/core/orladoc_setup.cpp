// Setup files, Set As Default, Restore Factory Defaults and the menu-customisation restore.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "dialogs/setup/passworddlg.h"
#include "dialogs/setup/setupdlg.h"
#include "document/core/orladoc.h"
#include "foundation/promptids.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/globalobjects.h"
#include "document/settings/settingsenv.h"
#include "document/settings/settingsids.h"
#include "shell/settingslock.h"
#include "document/settings/setupfile.h"
#include "foundation/appsettings.h"
#include "output/odevices.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/view.h"
#include "shapes/drawing/paddefinitions.h"
#include "shell/kvdialog.h"
#include "document/core/setupframe.h"

namespace {

// Settings that gave the drawing another page leave its views showing the page whole.
void ZoomViewsToChangedPage(COrlaDoc& doc, const CDRect& pageBefore)
{
    if (doc.m_sheetRect.Equals(pageBefore))
        return;
    for (CView* view : doc.GetViews())
        if (auto* link = dynamic_cast<CDocViewLink*>(view))
            link->ZoomToLayout();
}

// A device that feeds its media by itself says how the drawing's device output feeds it.
void TakeDeviceFeedOptions(CDocOutputOptions& options)
{
    if (const CODevice* current = GetDeviceList().GetCurrentDevice()) {
        options.m_pageFeed = current->m_bPageFeedOption ? 1 : 0;
        options.m_preFeed = current->m_bPreFeedDefault ? 1 : 0;
    }
}

// The setup file's records that belong to the main frame, the program and this drawing.
class CDocSetupParts : public CSetupFileParts {
public:
    explicit CDocSetupParts(COrlaDoc& doc) : m_doc(doc) {}

    void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag) override
    {
        setupframe::SerializeFrameState(ar, abortMode, abortFlag);
    }
    void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag) override
    {
        setupframe::SerializeMenuCustomisation(ar, abortMode, abortFlag);
    }
    CDrawDisplay& Display() override { return *m_doc.Display(); }
    CShapeList& PadSizes() override { return m_doc.m_drawing.m_padDefinitions; }
    CODevices& Devices() override { return GetDeviceList(); }
    void PadSizesLoaded() override
    {
        // Pads of a listed size, placed and in the pad tools, take the sizes the setup brought.
        CDrawing& drawing = m_doc.m_drawing;
        CPadDefinitions definitions(drawing.m_padDefinitions);
        drawing.m_shapes.ApplyPadDefinitions(&definitions);
        m_doc.m_drawVar.ApplyPadDefinitions(&definitions);
        drawing.InvalidateIndex();
        drawing.RecalcExtent();
    }
    void DeviceOptionsLoaded() override { TakeDeviceFeedOptions(m_doc.Output().options); }
    void BoardLayerColoursLoaded() override
    {
        const CDrawDisplay& display = Display();
        CDrawing& drawing = m_doc.m_drawing;
        if (drawing.m_layers.SetBoardLayerColours(display.m_solderColour, display.m_componentColour,
                                                  display.m_bothSidesColour))
        {
            drawing.m_shapes.ApplyLayerStyle(&drawing.m_layers);
            drawing.InvalidateIndex();   // pen widths change the display extents
        }
    }

private:
    COrlaDoc& m_doc;
};

// The edition's default save level for every setup write.
struct CDefaultSaveLevel {
    CDefaultSaveLevel() : m_saved(AppSettings().m_saveAsVersion) { AppSettings().m_saveAsVersion = kSaveLevelCurrent; }
    ~CDefaultSaveLevel() { AppSettings().m_saveAsVersion = m_saved; }
    CDefaultSaveLevel(const CDefaultSaveLevel&) = delete;
    CDefaultSaveLevel& operator=(const CDefaultSaveLevel&) = delete;
    WORD m_saved;
};

// The drawing settings in their own stored form, to be put back when a load is given up.
std::vector<std::uint8_t> SnapshotDrawSet(CDrawSet& set)
{
    const CDefaultSaveLevel level;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int aborted = 0;
    set.SerializeEx(ar, kAbortNever, &aborted, 0);
    ar.Close();
    return file.Data();
}

void RestoreDrawSet(CDrawSet& set, const std::vector<std::uint8_t>& snapshot)
{
    CMemFile file(snapshot);
    CArchive ar(&file, CArchive::load);
    int aborted = 0;
    set.SerializeEx(ar, kAbortNever, &aborted, 0);
}

} // namespace

BOOL COrlaDoc::SerializeSetup(CArchive& ar, int type, int abortMode, int* abortFlag)
{
    const CKVProgInfo& profile = EditionProfile();
    CDocSetupParts parts(*this);
    CSetupFile file(profile, m_drawSet, parts, SetupOptions());
    const BOOL defaultFile = type == kFileTypeDefaultSetup;
    if (ar.IsStoring()) {
        if (defaultFile) {
            file.WriteDefault(ar, abortMode, abortFlag);
        } else {
            BeginWait(TRUE, IDS_SAVING_WAIT, 0);
            file.Write(ar, abortMode, abortFlag);
        }
        return TRUE;
    }
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    const int result = defaultFile ? file.ReadDefault(ar, abortMode, abortFlag) : file.Read(ar, abortMode, abortFlag);
    if (result == kSetupWrongSignature)
        ErrorBox(file.WrongSignatureMessage(defaultFile));
    return result == kSetupReadDone ? TRUE : FALSE;
}

BOOL COrlaDoc::LoadSetupFile(const char* path, int type)
{
    CFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead, &openError)) {
        // A missing default setup is no error: the drawing keeps the program's defaults.
        if (type != kFileTypeDefaultSetup)
            ReportSaveLoadException(path, &openError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // A refused or damaged file leaves the drawing settings as they were.
    const std::vector<std::uint8_t> before = SnapshotDrawSet(m_drawSet);
    const CSetupOptions optionsBefore = SetupOptions();
    BOOL done = FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        int aborted = 0;
        done = SerializeSetup(ar, type, kAbortOnEscape, &aborted);
    } catch (CUserException&) {
        // already reported
    } catch (CException& e) {
        ReportSaveLoadException(path, &e, FALSE, IDS_FAILED_TO_LOAD_FILE);
    }
    if (!done) {
        RestoreDrawSet(m_drawSet, before);
        SetupOptions() = optionsBefore;
    } else {
        // A setup brings its own devices and board setups.
        m_output.toolPathsValid = FALSE;
    }
    BeginWait(FALSE, 0, 0);
    return done;
}

BOOL COrlaDoc::SaveSetupFile(const char* path, int type)
{
    const CDefaultSaveLevel level;
    CSafeSaveFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &openError)) {
        ReportSaveLoadException(path, &openError, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    BOOL done = FALSE;
    try {
        CArchive ar(&file, CArchive::store);
        int aborted = 0;
        SerializeSetup(ar, type, kAbortOnEscape, &aborted);
        ar.Close();
        if (aborted == 0) {
            file.Commit();
            done = TRUE;
        }
    } catch (CException& e) {
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    }
    if (!done)
        file.Abort();
    BeginWait(FALSE, 0, 0);
    return done;
}

CString COrlaDoc::DefaultSetupPath() const
{
    const setupframe::CSetupEdition edition = setupframe::Edition();
    const CString folder = setupframe::HasFrame() ? setupframe::DefaultSetupFolder() : edition.programFolder;
    return folder + "/" + LoadStringOrMissing(IDS_SETUP_DEFAULT_NAME) + "." + edition.extension;
}

void COrlaDoc::ReadDefaultSetup(BOOL firstOnly)
{
    if (!setupframe::NewDocumentsReadDefaultSetup())
        return;
    const BOOL first = setupframe::FirstSetupPending();
    if (firstOnly && !first)
        return;
    const CString path = setupframe::Edition().hasSetupFiles ? DefaultSetupPath() : CString();
    // A missing default setup is no error: the drawing keeps the program's defaults.
    const BOOL present = !path.IsEmpty() && CFile::Exists(path.c_str());
    if (first) {
        ResetGlobalSettings();
        // The devices stored with the setup (those the user made among them) merge into the
        // edition's own list, which is made for the edition's machine families first.
        if (present) {
            OfferedDevices();
            LoadSetupFile(path.c_str(), kFileTypeSetup);
        }
        setupframe::ClearFirstSetupPending();
    } else if (present) {
        LoadSetupFile(path.c_str(), kFileTypeDefaultSetup);
    }
}

int COrlaDoc::LoadSetup()
{
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
    m_toolState.curTool = kCmdLoadSetup;
    const setupframe::CSetupEdition edition = setupframe::Edition();
    int result = 0;
    if (edition.hasSetupFiles) {
        CFileDialog dlg(TRUE, edition.extension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, edition.filter);
        dlg.m_ofn.lpstrTitle = LoadStringOrMissing(IDS_SETUP_LOAD_TITLE);
        dlg.m_ofn.lpstrInitialDir = setupframe::LoadSetupFolder();
        dlg.m_ofn.folderKind = FileFolderKind::Setups;
        const CDRect pageBefore = m_sheetRect;
        if (dlg.DoModal() == IDOK && LoadSetupFile(dlg.GetPathName(), kFileTypeSetup)) {
            setupframe::ApplyLoadedSetup();
            UpdateSheetGeometry(TRUE);
            ZoomViewsToChangedPage(*this, pageBefore);
            MarkModified(TRUE);
            result = 1;
        }
    }
    BeginWait(FALSE, 0, 0);
    m_toolState.curTool = kCmdSelectATool;
    // The help bar said what the menu item does while it was chosen; the command is over.
    SetPromptAndHelp(IDS_SELECT_A_TOOL, IDS_SELECT_A_TOOL);
    return result;
}

void COrlaDoc::OnSaveSetup()
{
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = kCmdSaveSetup;
    SetPromptAndHelp(kCmdSaveSetup, kCmdSaveSetup);
    CSetupDlg options(kSetupSaveTemplate);
    const setupframe::CSetupEdition edition = setupframe::Edition();
    if (options.DoModal() == IDOK && edition.hasSetupFiles) {
        setupframe::SetExcludeOnSave(options.IncludeMenuItem ? 0 : static_cast<int>(kCmdSaveSetup));
        CFileDialog dlg(FALSE, edition.extension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, edition.filter);
        dlg.m_ofn.lpstrTitle = LoadStringOrMissing(IDS_SETUP_SAVE_TITLE);
        dlg.m_ofn.lpstrInitialDir = setupframe::SaveSetupFolder();
        dlg.m_ofn.folderKind = FileFolderKind::Setups;
        if (dlg.DoModal() == IDOK) {
            // The default setup is written by Set As Default alone.
            if (dlg.GetFileTitle().CompareNoCase(LoadStringOrMissing(IDS_SETUP_DEFAULT_NAME)) == 0) {
                BeginWait(FALSE, 0, 0);
                if (CDocFrameLink* f = Frame())
                    f->MessageBoxTitled(IDS_SETUP_DEFAULT_REFUSED, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
            } else
                SaveSetupFile(dlg.GetPathName(), kFileTypeSetup);
        }
        setupframe::SetExcludeOnSave(0);
    }
    m_toolState.curTool = tool;
    SetPromptAndHelp(prompt, tool);
}

void COrlaDoc::OnSetAsDefault()
{
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = kCmdSetAsDefault;
    SetPromptAndHelp(kCmdSetAsDefault, kCmdSetAsDefault);
    setupframe::SetExcludeOnSave(0);
    const setupframe::CSetupEdition edition = setupframe::Edition();
    BOOL go = TRUE;
    if (edition.setAsDefaultMode == kSetAsDefaultQuestion) {
        go = KVMessageBoxId(IDS_SET_AS_DEFAULT_QUESTION, IDS_PROMPT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
    } else if (edition.setAsDefaultMode == kSetAsDefaultDialog) {
        CSetupDlg options(kSetAsDefaultTemplate);
        go = options.DoModal() == IDOK;
        if (go && !options.IncludeMenuItem)
            setupframe::SetExcludeOnSave(kCmdSetAsDefault);
    }
    // A failed write leaves the old default file as it was (the save goes through a file
    // beside it), so nothing is deleted here.
    if (go && edition.hasSetupFiles)
        SaveSetupFile(DefaultSetupPath(), kFileTypeSetup);
    setupframe::SetExcludeOnSave(0);
    BeginWait(FALSE, 0, 0);
    m_toolState.curTool = tool;
    SetPromptAndHelp(prompt, tool);
}

void COrlaDoc::ResetGlobalSettings()
{
    setupframe::ResetEditionProfile();
    ResetProgramSettings();
    GetDeviceList().ResetToDefaults();
    m_output.toolPathsValid = FALSE;
    m_drawVar.SetDefaults(1);
    Display()->SetDefaults();
    ResetImportSettings();
    TakeDeviceFeedOptions(m_output.options);
    m_fileState.extension = setupframe::Edition().docExtension;
}

int COrlaDoc::RestoreFactoryDefaults()
{
    const int warning = setupframe::Edition().factoryWarningId;
    if (warning != 0 && KVMessageBoxId(warning, IDS_PROMPT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    if (CheckSettingsPassword(kLockRestoreFactoryDefaults, "") == 0)
        return 0;
    m_toolState.curTool = kCmdRestoreFactoryDefaults;
    const CDRect pageBefore = m_sheetRect;
    setupframe::RestoreFactoryState();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ResetToolState();
    ResetGlobalSettings();
    m_drawing.m_background = 0;
    m_drawing.m_backgroundFill.SetNone();
    m_drawSet.ResetToApplicationDefaults();
    m_toolState.pathState = 0;
    UpdateSheetGeometry(TRUE);
    // The factory sheet is no font's design sheet: the Font Grid goes.
    CKVFont& font = m_fontDesign.Font();
    font.DeselectAllFrames(nullptr);
    font.m_showFrames = 0;
    m_fontDesign.FollowFont();
    ZoomViewsToChangedPage(*this, pageBefore);
    if (!m_drawing.m_shapes.IsEmpty())
        MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
    m_toolState.curTool = kCmdSelectATool;
    SetPrompt(IDS_SELECT_A_TOOL);
    ShowAttributes();
    return 1;
}

void COrlaDoc::OnRestoreMenuCustom()
{
    if (KVMessageBoxId(IDS_RESTORE_MENU_QUESTION, IDS_PROMPT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (CheckSettingsPassword(kLockRestoreMenuCustom, "") == 0)
        return;
    setupframe::RestoreMenuCustomisationCommand();
}

void COrlaDoc::InstallSetupCommands()
{
    OnCommandId(kCmdLoadSetup, [this] { LoadSetup(); });
    OnCommandId(kCmdSaveSetup, [this] { OnSaveSetup(); });
    OnCommandId(kCmdSetAsDefault, [this] { OnSetAsDefault(); });
    // The drawing's command, not the frame's: only here are the warning and the settings lock.
    OnCommandId(kCmdRestoreFactoryDefaults, [this] { RestoreFactoryDefaults(); });
    OnCommandId(kCmdRestoreMenuCustomisation, [this] { OnRestoreMenuCustom(); });
}
