/*
 * Saves and loads one brush behind a signature and a version, and resets pattern and texture fills
 * from such files. Both directions go through CKVFillFile::SerializeEx, with LoadFillFile and
 * SaveFillFile supplying the archive and turning exceptions into FALSE. LoadDefaultFill builds on
 * the loader and finds its file through DefaultFillFolder.
 */
#include "fills/fillfile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "fills/tilefillvar.h"
#include "foundation/exceptionreport.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"

namespace {

// Set by the shell or a test; the running program's folder otherwise.
std::optional<CString>& FolderOverride()
{
    // A function-local static is built on first use, so the override is ready even if another
    // static's initialiser asks for it.
    static std::optional<CString> folder;
    return folder;
}

}  // namespace

void CKVFillFile::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    // Signature, version and brush must be written in the order the loading half reads them.
    if (ar.IsStoring()) {
        ar << CString(kFillFileSignature) << kFillFileVersion;
        brush.SerializeEx(ar, abortMode, abortFlag);
        return;
    }
    CString signature;
    ar >> signature;
    // Compared byte for byte: a name that differs only in letter case is another file.
    if (std::string(signature.c_str()) != kFillFileSignature) {
        AfxMessageBox(IDS_NOT_A_FILL_FILE, MB_OK | MB_ICONEXCLAMATION);
        AfxThrowUserException();
    }
    ReadSchema(ar, kFillFileVersion, this);
    brush.SerializeEx(ar, abortMode, abortFlag);
}

BOOL LoadFillFile(const char* path, CShapeBrush* brush, BOOL report)
{
    CFile file;
    CFileException openError;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        if (report)
            CExceptionReport().ReportSaveLoadException(path, &openError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The file is read into a temporary, so a failure halfway leaves the caller's brush unchanged.
    CKVFillFile fillFile;
    // The CUserException handler must stay ahead of the one for its base class CException, or a
    // wrong signature would be reported twice.
    try {
        CArchive ar(&file, CArchive::load, 4096);
        fillFile.SerializeEx(ar, 0, nullptr);
        ar.Close();
    } catch (CUserException&) {
        // Already reported (the wrong signature).
        file.Abort();
        return FALSE;
    } catch (CException& e) {
        file.Abort();
        if (report)
            CExceptionReport().ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, TRUE);
        return FALSE;
    }
    // A null brush is allowed and only tests whether the file can be read.
    if (brush)
        brush->CopyFrom(fillFile.brush);
    return TRUE;
}

BOOL SaveFillFile(const char* path, const CShapeBrush& brush)
{
    CSafeSaveFile file;
    CFileException openError;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite, &openError)) {
        CExceptionReport().ReportSaveLoadException(path, &openError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    CKVFillFile fillFile;
    fillFile.brush.CopyFrom(brush);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        fillFile.SerializeEx(ar, 0, nullptr);
        // Close flushes the archive's buffered bytes, so it must come before Commit, and inside
        // the try so that a failed write reaches the handler.
        ar.Close();
        file.Commit();
    } catch (CException& e) {
        file.Abort();
        CExceptionReport().ReportSaveLoadException(path, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC, TRUE);
        return FALSE;
    }
    return TRUE;
}

CString DefaultFillFolder()
{
    if (FolderOverride())
        return *FolderOverride();
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString(self.parent_path().string().c_str());
}

void SetDefaultFillFolder(const CString& folder) { FolderOverride() = folder; }

BOOL LoadDefaultFill(const char* fileName, CFillVar* fill)
{
    if (!fill)
        return FALSE;
    // Set before the file is read, so a fill whose file fails to load keeps these values.
    fill->SetDefaults(TRUE);
    const std::string path = (std::filesystem::path(DefaultFillFolder().c_str()) / fileName).string();
    CShapeBrush read;
    if (!LoadFillFile(path.c_str(), &read))
        return FALSE;
    // CopyFrom is reached only with a fill of the same kind. A file holding a solid fill (1) read
    // for a pattern fill (5) changes nothing, yet the result is still TRUE.
    if (read.GetKind() == fill->GetKind() && read.GetFill())
        fill->CopyFrom(*read.GetFill());
    return TRUE;
}

BOOL CPatternFillVar::ResetDefaults() { return LoadDefaultFill(kDefaultPatternFile, this); }
BOOL CTextureFillVar::ResetDefaults() { return LoadDefaultFill(kDefaultTextureFile, this); }
