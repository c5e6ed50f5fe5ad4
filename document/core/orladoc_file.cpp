// File operations of the document: the openers and the archive dispatcher that choose what to
// read or write by a type number and the file's extension, the file dialogs in front of them,
// and the Save and Save As commands. Foreign formats join the dispatcher as their drivers are
// built; until then their extensions are reported as not recognised.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <new>

#include "document/core/orladoc.h"
#include "document/core/rasterexport.h"
#include "document/core/rasterimport.h"
#include "formats/dxf/kvdxf.h"
#include "foundation/appsettings.h"
#include "foundation/exceptionreport.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/uitypes.h"
#include "platform/ui/capturedoperation.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/intersecttable.h"
#include "shell/kvfiledialogbmp.h"
#include "shell/kvwinapp.h"
#include "shell/picturefiledialog.h"

namespace {

constexpr DWORD kSaveDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP | OFN_NOCHANGEDIR;
constexpr DWORD kOpenDialogFlags =
    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR;

// The import and export dialogs open on the folder and the file type chosen last time ...
void PresetFileDialog(CFileDialog& dialog, const CString& title, const CString* folder, const int* filterIndex)
{
    dialog.m_ofn.lpstrTitle = title;
    if (folder)
        dialog.m_ofn.lpstrInitialDir = *folder;
    if (filterIndex && *filterIndex > 0)
        dialog.m_ofn.nFilterIndex = static_cast<DWORD>(*filterIndex);
}

// ... and remember the ones chosen now.
void KeepFileDialogChoice(const CFileDialog& dialog, CString* folder, int* filterIndex)
{
    if (folder)
        *folder = dialog.GetFolderPath();
    if (filterIndex)
        *filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
}

// The pictures of a drawing saved without compression.
constexpr int kSaveOptionPlain = 0;

// Pictures and picture fills anywhere in the list, inside groups and paths too.
bool HoldsRasterData(CShapeList& shapes)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        CShape* shape = shapes.GetNextShape(pos);
        if (shape == nullptr)
            continue;
        if (shape->IsKindOf(RUNTIME_CLASS(COSBitmap)) || shape->GetBrush().IsTexture())
            return true;
        if (CShapeList* members = CompoundMembersOf(*shape); members && HoldsRasterData(*members))
            return true;
    }
    return false;
}

// The extensions that hold the drawing-file layout: drawings, boards, board libraries and
// primary-edition drawings.
constexpr const char* kDrawingFileExtensions[] = {"osd", "osb", "osl", "osy"};
constexpr const char* kLibraryExtension = "osl";

// The old-form pairs (save level, partial) that the edition's six export filter entries select.
struct CExportForm {
    WORD level;
    int partial;
};
constexpr CExportForm kExportForms[6] = {{1, 1}, {2, 1}, {0, 0}, {2, 0}, {1, 0}, {2, 0}};

CString LowerTail(const CString& path, int count)
{
    CString tail = path.GetLength() >= count ? path.Right(count) : path;
    tail.MakeLower();
    return tail;
}

template <std::size_t N>
bool OneOf(const CString& value, const char* const (&set)[N])
{
    return std::any_of(std::begin(set), std::end(set), [&](const char* s) { return value == s; });
}

bool IsDrawingFileExtension(const CString& ext3)
{
    return OneOf(ext3, kDrawingFileExtensions);
}

using docfile::LoadText;

int ShowBox(int textId, int captionId, UINT type)
{
    MessageRequest request;
    request.stringId = static_cast<UINT>(textId);
    request.text = LoadText(textId);
    request.caption = LoadText(captionId);
    request.type = type;
    return ShowMessage(request);
}

} // namespace

void COrlaDoc::InstallFileCommands()
{
    OnCommandId(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommandId(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnCommandId(kCmdExportFile, [this] { OnExportFile(); });
    OnCommandId(kCmdImportFile, [this] { OnImportFile(); });
    InstallSetupCommands();
}

void COrlaDoc::ReportResult(int messageId)
{
    // A cancelled output was the user's own doing: nothing to tell.
    if (messageId > 0)
        ErrorBox(messageId);
}

void COrlaDoc::ShowImportResult(int messageId)
{
    switch (messageId) {
    case 0:
    case IDS_FAILED_TO_LOAD_FILE:   // reported by the opener already
    case kStrImportCancelled:
        return;
    case IDS_CANNOT_CREATE_OBJECT:
    case IDS_IMPORT_OUT_OF_RANGE:
        // A reader that could not make what the file holds read only part of it, or read
        // coordinates the drawing cannot hold: nothing of it is placed.
        m_insertion.drawing.DeleteContents();
        BeginWait(FALSE, 0, 0);
        ShowBox(messageId, kStrCaptionNote, MB_ICONEXCLAMATION);
        return;
    case IDS_IMPORT_ABORTED:
        // Escape stopped the reader: the user chose to have none of the file.
        m_insertion.drawing.DeleteContents();
        BeginWait(FALSE, 0, 0);
        ShowBox(messageId, kStrCaptionNote, MB_ICONEXCLAMATION);
        return;
    case kStrImportInvalidData:
    case kStrGroupCodeUnknown:
    case IDS_UNEXPECTED_END_OF_DATA:
    case kStrInvalidValue:
    case kDxfBlockLoopCut: {
        // A reader's warning: continuing inserts what was read, anything else drops it.
        if (ShowBox(messageId, kStrImportWarning, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            m_insertion.drawing.DeleteContents();
        return;
    }
    default:
        BeginWait(FALSE, 0, 0);
        ShowBox(messageId, kStrCaptionNote, MB_ICONEXCLAMATION);
        return;
    }
}

int COrlaDoc::SerializeFile(int type, CArchive& ar, int abortMode, int* aborted)
{
    int result = 0;
    int local = 0;
    if (!aborted)
        aborted = &local;
    AppSettings().m_loadFormatLevel = 2;
    ApplyLoadOption();
    const CString ext3 = LowerTail(m_fileState.lastFileName, 3);
    switch (type) {
    case kFileTypeExport:
        if (ext3 == kLibraryExtension) {
            Serialize(ar);
            m_fileState.partialSave = 0;
        } else if (IsDrawingFileExtension(ext3)) {
            Serialize(ar);
        } else if (const CFileDriver* driver = FindFileDriver(m_fileState.lastFileName); driver && driver->exportFile) {
            result = (this->*driver->exportFile)(ar);
            ReportResult(result);
        } else {
            result = kStrExtensionUnknown;
            ReportResult(result);
        }
        break;
    case kFileTypeImport:
        if (IsDrawingFileExtension(ext3)) {
            // The scale is asked and remembered with the rest, but a drawing comes in at its own size.
            if (AskImportPlacement(*this, m_fileState.importSettings.drawingFile, abortMode))
                LoadMergeFile(ar, abortMode, aborted);
        } else if (const CFileDriver* driver = FindFileDriver(m_fileState.lastFileName); driver && driver->importFile) {
            ShowImportResult((this->*driver->importFile)(ar, abortMode));
        } else {
            ShowImportResult(kStrExtensionUnknown);
        }
        break;
    case kFileTypeMerge:
        LoadMergeFile(ar, abortMode, aborted);
        break;
    case kFileTypeSetup:
    case kFileTypeSetupSettings:
        SerializeSetup(ar, type, abortMode, aborted);
        break;
    default:
        // The vector font joins when its record exists.
        ReportResult(kStrExtensionUnknown);
        break;
    }
    AppSettings().m_loadFormatLevel = 2;
    ApplyLoadOption();
    return result;
}

void COrlaDoc::ReportSaveLoadException(const char* path, const CException* e, BOOL saving, UINT defaultPrompt)
{
    CExceptionReport().ReportSaveLoadException(path, e, saving, defaultPrompt);
}

int COrlaDoc::ImportFileByType(int type, const char* path, BOOL reportMissing)
{
    const CString file(path);
    // A reader that runs out of memory is stopped whole: nothing it read is placed.
    const auto outOfMemory = [this] {
        const CMemoryShortageScope givenBack;
        m_insertion.drawing.DeleteContents();
        ReturnFreeMemoryToSystem();
        BeginWait(FALSE, 0, 0);
        ShowBox(IDS_CANNOT_CREATE_OBJECT, kStrCaptionNote, MB_ICONEXCLAMATION);
        return 0;
    };
    if (type == kFileTypeImport) {
        m_fileState.lastFileName = file;
        if (IsRasterImportPath(file)) {
            try {
                return ImportRasterFile(*this, file);
            } catch (const std::bad_alloc&) {
                return outOfMemory();
            }
        }
    }
    CFile input;
    CFileException openError;
    if (!input.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        BeginWait(FALSE, 0, 0);
        const bool missing = openError.m_cause == CFileException::fileNotFound || openError.m_cause == CFileException::badPath;
        if (reportMissing || !missing)
            ReportSaveLoadException(path, &openError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return 0;
    }
    BeginWait(TRUE, IDS_EMPTY_PROMPT, 0);
    try {
        const ULONGLONG length = input.GetLength();
        m_fileState.fileSizeLow = static_cast<int>(length & 0xFFFFFFFFu);
        m_fileState.fileSizeHigh = static_cast<int>(length >> 32);
        if (length == 0) {
            BeginWait(FALSE, 0, 0);
            ShowBox(kStrFileEmpty, kStrCaptionNote, MB_ICONEXCLAMATION);
            return 1;
        }
        CArchive ar(&input, CArchive::load | CArchive::bNoFlushOnDelete, kImportArchiveBuffer);
        int aborted = 0;
        if (type == kFileTypeImport && !IsDrawingFileExtension(LowerTail(file, 3))) {
            // A foreign file can take long to read: Escape stops it ("Import Aborted!"), so the
            // user's presses go to the reader's abort polls meanwhile, and none is left over.
            CCapturedOperation capture;
            SerializeFile(type, ar, kAbortOnEscape, &aborted);
        } else {
            SerializeFile(type, ar, kAbortNever, &aborted);
        }
        ar.Close();
        input.Close();
    } catch (const CException& e) {
        input.Abort();
        // What the reader had made before it failed is not placed.
        if (type == kFileTypeImport || type == kFileTypeMerge)
            m_insertion.drawing.DeleteContents();
        BeginWait(FALSE, 0, 0);
        ReportSaveLoadException(path, &e, FALSE, IDS_FAILED_TO_LOAD_FILE);
        return 0;
    } catch (const std::bad_alloc&) {
        input.Abort();
        return outOfMemory();
    }
    BeginWait(FALSE, 0, 0);
    return 1;
}

int COrlaDoc::ExportFileByType(int type, const char* path, void* extra)
{
    (void)extra;   // the device context of the metafile and raster exporters
    const CString file(path);
    if (type == kFileTypeExport) {
        m_fileState.lastFileName = file;
        if (IsRasterExportPath(file)) {
            AppSettings().m_saveAsVersion = kEditionSaveLevel;
            return ExportRasterImage(*this, file);
        }
        // Nothing is created for a format that has no writer, or whose options were
        // abandoned: no empty file is left behind.
        const CFileDriver* driver = FindFileDriver(file);
        if (!IsDrawingFileExtension(LowerTail(file, 3)) && !(driver && driver->exportFile)) {
            ReportResult(kStrExtensionUnknown);
            AppSettings().m_saveAsVersion = kEditionSaveLevel;
            return 0;
        }
        if (driver && driver->exportOptions && !(this->*driver->exportOptions)()) {
            AppSettings().m_saveAsVersion = kEditionSaveLevel;
            return 0;
        }
    }
    // The new file is written beside the target and replaces it only when it is complete.
    CSafeSaveFile output;
    CFileException openError;
    if (!output.Open(path, CFile::modeCreate | CFile::modeReadWrite, &openError)) {
        BeginWait(FALSE, 0, 0);
        ReportSaveLoadException(path, &openError, TRUE, AFX_IDP_INVALID_FILENAME);
        AppSettings().m_saveAsVersion = kEditionSaveLevel;
        return 0;
    }
    BeginWait(TRUE, IDS_EMPTY_PROMPT, 0);
    try {
        int stopped = 0;
        {
            CArchive ar(&output, CArchive::store | CArchive::bNoFlushOnDelete, kExportArchiveBuffer);
            int aborted = 0;
            stopped = SerializeFile(type, ar, kAbortNever, &aborted);
            if (stopped == 0)
                ar.Close();
        }
        if (stopped != 0) {
            // An export cut short is no file: the one it would have replaced stays as it was.
            output.Abort();
            BeginWait(FALSE, 0, 0);
            AppSettings().m_saveAsVersion = kEditionSaveLevel;
            return 0;
        }
        output.Commit();
    } catch (const CException& e) {
        output.Abort();
        BeginWait(FALSE, 0, 0);
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        AppSettings().m_saveAsVersion = kEditionSaveLevel;
        return 0;
    }
    BeginWait(FALSE, 0, 0);
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    return 1;
}

int COrlaDoc::ImportWithDialog(int type, int titleId, int extensionId, int filterId, BOOL preview, CString* folder,
                               int* filterIndex, FileFolderKind folderKind)
{
    const CString title = LoadText(titleId);
    const CString extension = LoadText(extensionId);
    const CString filter = LoadText(filterId);
    ShowHelpMessage(m_toolState.curTool);
    SetPrompt(IDS_SELECT_FILE);
    // With the preview the list shows each file beside it, read as this drawing would read it.
    std::unique_ptr<CFileDialog> chooser;
    if (preview) {
        auto pictures = std::make_unique<CPictureFileDialog>(TRUE, extension.c_str(), nullptr, kOpenDialogFlags,
                                                             filter.c_str());
        pictures->Kind = type == kFileTypeImport ? kPictureKindImport : kPictureKindOpenOrImport;
        pictures->Settings = &m_drawSet;
        pictures->ImportPen = &m_drawVar.m_pen;
        pictures->ImportBrush = &m_drawVar.m_brush;
        pictures->ImportLayer = CurrentLayer();
        chooser = std::move(pictures);
    } else {
        chooser = std::make_unique<CFileDialog>(TRUE, extension.c_str(), nullptr, kOpenDialogFlags, filter.c_str());
    }
    CFileDialog& dialog = *chooser;
    PresetFileDialog(dialog, title, folder, filterIndex);
    dialog.m_ofn.folderKind = folderKind;
    if (dialog.DoModal() != IDOK)
        return 0;
    const CString path = dialog.GetPathName();
    SetPrompt(IDS_EMPTY_PROMPT);
    KeepFileDialogChoice(dialog, folder, filterIndex);
    return ImportFileByType(type, path.c_str(), TRUE);
}

int COrlaDoc::ExportWithDialog(int type, int titleId, int extensionId, int filterId, CString* folder,
                               int* filterIndex, void* extra, FileFolderKind folderKind)
{
    const CString title = LoadText(titleId);
    const CString extension = LoadText(extensionId);
    const CString filter = LoadText(filterId);
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    ShowHelpMessage(m_toolState.curTool);
    SetPrompt(IDS_SELECT_FILE_PATH);
    const CString proposed = type == kFileTypeExport ? ProposedExportName() : CString();
    CFileDialog dialog(FALSE, extension.c_str(), proposed.IsEmpty() ? nullptr : proposed.c_str(), kSaveDialogFlags,
                       filter.c_str());
    PresetFileDialog(dialog, title, folder, filterIndex);
    dialog.m_ofn.folderKind = folderKind;
    if (dialog.DoModal() != IDOK)
        return 0;
    const CString path = dialog.GetPathName();
    if (const int setupExt = docfile::SetupExtensionId(); setupExt && extension == LoadText(setupExt)) {
        CString name = dialog.GetFileName();
        name = name.GetLength() > 4 ? name.Left(name.GetLength() - 4) : CString();
        CString reserved = LoadText(IDS_SETUP_DEFAULT_NAME);
        name.MakeLower();
        reserved.MakeLower();
        if (name == reserved) {
            ShowBox(IDS_SETUP_DEFAULT_REFUSED, IDS_PROMPT_INFORMATION, MB_ICONINFORMATION);
            return 0;
        }
    }
    const int chosenIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    KeepFileDialogChoice(dialog, folder, filterIndex);
    if (type == kFileTypeExport) {
        const std::array<int, 6> indexes = docfile::ExportOldFormIndexes();
        for (std::size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i] != -1 && indexes[i] == chosenIndex) {
                AppSettings().m_saveAsVersion = kExportForms[i].level;
                m_fileState.partialSave = kExportForms[i].partial;
            }
    }
    SetPrompt(IDS_EMPTY_PROMPT);
    return ExportFileByType(type, path.c_str(), extra);
}

CString COrlaDoc::ProposedSaveName() const
{
    CString name = GetTitle();
    const int cut = name.FindOneOf(kTitleCutCharacters);
    if (cut >= 0)
        name = name.Left(cut);
    return name + "." + m_fileState.extension;
}

CString COrlaDoc::ProposedExportName() const
{
    const CString path = GetPathName();
    if (path.IsEmpty())
        return GetTitle();
    return CString(std::filesystem::path(path.str()).stem().string());
}

namespace {
// Asks before a save replaces a file another program has changed; No is the default.
bool ConfirmOverwriteChangedFile(const CString& path)
{
    MessageRequest request;
    request.stringId = kStrFileChangedOnDisk;
    request.text = FormatPlaceholders(LoadStringOrMissing(kStrFileChangedOnDisk), {path});
    request.caption = MessageCaption();
    request.type = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    request.helpContext = kStrFileChangedOnDisk;
    return ShowMessage(request) == IDYES;
}
}  // namespace

BOOL COrlaDoc::DoSave(const char* path, BOOL replace)
{
    const CString filter = LoadText(docfile::DocFilterId());
    if (m_fileState.extension.IsEmpty())
        m_fileState.extension = LoadText(docfile::DocExtensionId());
    // A drawing without a file of its own yet has the edition's type (the default setup's reset
    // gives it the extension); one read from a file has that file's type: the Save dialog starts
    // on it, so that a board opened and saved under a new name stays a board.
    CString ownExtension;
    if (!GetPathName().IsEmpty() && CKVAppBase::GetExtension(GetPathName(), ownExtension)) {
        if (const int index = CKVAppBase::FilterIndexOfExtension(filter, ownExtension); index > 0) {
            m_fileState.typeIndex = index;
            m_fileState.extension = ownExtension;
        }
    } else if (GetPathName().IsEmpty()) {
        if (const int index = CKVAppBase::FilterIndexOfExtension(filter, m_fileState.extension); index > 0)
            m_fileState.typeIndex = index;
    }
    CString target(path);
    if (target.IsEmpty()) {
        CString proposed = GetPathName();
        if (proposed.IsEmpty() && replace)
            proposed = ProposedSaveName();
        // A drawing that holds pictures may store them compressed: the dialog asks.
        const bool pictures = HoldsRasterData(m_drawing.m_shapes);
        // The plain dialog adds the extension of the chosen type itself; the one with the
        // compression box shows the name whole.
        if (!pictures && proposed.GetLength() >= 4)
            proposed = proposed.Left(proposed.GetLength() - 4);
        std::unique_ptr<CFileDialog> chooser;
        CKVFileDialogBmp* compression = nullptr;
        if (pictures) {
            auto withBox = std::make_unique<CKVFileDialogBmp>(FALSE, m_fileState.extension.c_str(), proposed.c_str(),
                                                              kSaveDialogFlags, filter.c_str());
            withBox->UseBitmapCompression = m_drawVar.m_saveOption == kSaveOptionCompressed ? 1 : 0;
            compression = withBox.get();
            chooser = std::move(withBox);
        } else {
            chooser = std::make_unique<CFileDialog>(FALSE, m_fileState.extension.c_str(), proposed.c_str(),
                                                    kSaveDialogFlags, filter.c_str());
        }
        CFileDialog& dialog = *chooser;
        dialog.m_ofn.lpstrTitle = LoadText(replace ? kStrSaveAsTitle : kStrSaveCopyAsTitle);
        dialog.m_ofn.nFilterIndex = static_cast<DWORD>(std::max(1, m_fileState.typeIndex));
        if (dialog.DoModal() != IDOK)
            return FALSE;
        if (compression)
            m_drawVar.m_saveOption = compression->UseBitmapCompression ? kSaveOptionCompressed : kSaveOptionPlain;
        target = dialog.GetPathName();
        m_fileState.typeIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
        CString chosenExt;
        if (CKVAppBase::GetExtension(target, chosenExt))
            m_fileState.extension = chosenExt;
    }
    CString extension;
    if (CKVAppBase::GetExtension(target, extension)) {
        const int index = CKVAppBase::FilterIndexOfExtension(filter, extension);
        if (index > 0 && index != m_fileState.typeIndex) {
            m_fileState.typeIndex = index;
            m_fileState.extension = extension;
        }
    }
    // Saving over the drawing's own file that another program has changed since it was read
    // would lose that program's work without a word.
    if (path && *path && target == GetPathName() && FileChangedOnDisk()) {
        if (!ConfirmOverwriteChangedFile(target))
            return FALSE;
        AcceptChangedFile();
    }
    CDocFrameLink* f = Frame();
    if (f)
        f->SetWaitCursor(TRUE);
    // The new file replaces the old one only once it is complete, so a failed save leaves
    // whatever was there before and needs no clean-up.
    const BOOL saved = OnSaveDocument(target.c_str());
    if (f)
        f->SetWaitCursor(FALSE);
    if (!saved)
        return FALSE;
    if (replace) {
        SetPathName(target.c_str());
        // The drawing saved under a new name is offered again in the File menu.
        if (CKVWinApp* app = CKVWinApp::Current())
            app->AddToRecentFileList(CString(target.c_str()));
    }
    return TRUE;
}

BOOL COrlaDoc::ConfirmReplaceChangedFile(const CString& path) { return ConfirmOverwriteChangedFile(path); }

BOOL COrlaDoc::SaveWithDefaultVersion()
{
    if (CDocFrameLink* f = Frame(); f && !f->OffersCommand(ID_FILE_SAVE))
        return FALSE;
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    m_fileState.partialSave = 0;
    const CString path = GetPathName();
    std::error_code error;
    const auto perms = path.IsEmpty() ? std::filesystem::perms::none
                                      : std::filesystem::status(path.c_str(), error).permissions();
    const bool readOnly = !path.IsEmpty() && std::filesystem::exists(path.c_str(), error) &&
                          (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
    if (path.IsEmpty() || readOnly)
        return DoSave(nullptr, TRUE);
    return DoSave(path.c_str(), FALSE);
}

void COrlaDoc::OnFileSave()
{
    if (CDocFrameLink* f = Frame(); f && !f->OffersCommand(ID_FILE_SAVE))
        return;
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = ID_FILE_SAVE;
    ShowHelpMessage(ID_FILE_SAVE);
    SetPrompt(IDS_SELECT_FILE_PATH);
    SaveWithDefaultVersion();
    m_toolState.curTool = tool;
    SetPrompt(prompt);
    ShowHelpMessage(tool);
}

void COrlaDoc::OnFileSaveAs()
{
    if (CDocFrameLink* f = Frame(); f && !f->OffersCommand(ID_FILE_SAVE_AS))
        return;
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = ID_FILE_SAVE_AS;
    ShowHelpMessage(ID_FILE_SAVE_AS);
    SetPrompt(IDS_SELECT_FILE_PATH);
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    m_fileState.partialSave = 0;
    DoSave(nullptr, TRUE);
    m_toolState.curTool = tool;
    SetPrompt(prompt);
    ShowHelpMessage(tool);
}

void COrlaDoc::OnExportFile()
{
    m_toolState.curTool = kCmdExportFile;
    if (m_fileState.exportFilterIndex <= 0)
        m_fileState.exportFilterIndex = docfile::ExportFilterIndex();
    ExportWithDialog(kFileTypeExport, kStrExportFileTitle, docfile::ExportExtensionId(), docfile::ExportFilterId(),
                     &m_fileState.exportFolder, &m_fileState.exportFilterIndex, nullptr);
    m_toolState.curTool = kCmdSelectATool;
    SetPrompt(IDS_SELECT_A_TOOL);
    ShowHelpMessage(kCmdSelectATool);
}
