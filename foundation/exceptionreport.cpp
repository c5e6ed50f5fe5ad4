#include "foundation/exceptionreport.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

namespace {
// The folder, not the file, stopped the save: a new file's folder that may not be written, or a
// writable file's. A file that exists and may not be written is the file's own fault, unless
// nothing on its disk may be written.
bool FolderRefusesSave(const char* pathName)
{
    if (pathName == nullptr || *pathName == '\0')
        return false;
    const std::filesystem::path path(pathName);
    std::error_code error;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A folder that is not there at all is not one the user may not write: that is a bad path.
    if (::access(folder.c_str(), W_OK) == 0 || errno == ENOENT || errno == ENOTDIR)
        return false;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    return std::filesystem::is_regular_file(status) && (::access(pathName, W_OK) == 0 || errno == EROFS);
}
}  // namespace

void CExceptionReport::ReportSaveLoadException(const char* pathName, CException& e, BOOL saving,
                                               UINT defaultPromptId, BOOL show) const
{
    CString prompt;
    UINT promptId = defaultPromptId;
    UINT helpContext = defaultPromptId;

    if (dynamic_cast<CUserException*>(&e))
        return;   // the user has already been told
    if (dynamic_cast<CMemoryException*>(&e)) {
        promptId = IDS_MEMORY_EXCEPTION;
        prompt = LoadStringOrMissing(IDS_MEMORY_EXCEPTION);
        helpContext = IDS_MEMORY_EXCEPTION;
    } else if (auto* archive = dynamic_cast<CArchiveException*>(&e)) {
        switch (archive->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            promptId = IDS_PROMPT_INVALID_FORMAT;
            break;
        default:
            break;
        }
    } else if (auto* file = dynamic_cast<CFileException*>(&e)) {
        if (file->m_strFileName.IsEmpty() && pathName)
            file->m_strFileName = pathName;
        UINT ownHelp = 0;
        if (file->GetErrorMessage(prompt, &ownHelp)) {
            helpContext = ownHelp;
        } else {
            prompt.Empty();
            switch (file->m_cause) {
            case CFileException::fileNotFound:
            case CFileException::badPath:
                promptId = saving ? IDS_PROMPT_SAVE_INVALID_PATH : IDS_PROMPT_INVALID_PATH;
                break;
            case CFileException::accessDenied:
                promptId = saving ? (FolderRefusesSave(pathName) ? IDS_PROMPT_SAVE_FOLDER_READ_ONLY : IDS_PROMPT_ACCESS_WRITE)
                                  : IDS_PROMPT_READ_NOT_PERMITTED;
                break;
            case CFileException::diskFull:
                promptId = IDS_PROMPT_DISK_FULL;
                break;
            case CFileException::sharingViolation:
                if (saving)
                    promptId = IDS_PROMPT_SAVE_FOLDER_BUSY;
                break;
            default:
                break;
            }
        }
    }
    if (!show)
        return;

    MessageRequest request;
    if (!prompt.IsEmpty()) {
        request.stringId = dynamic_cast<CMemoryException*>(&e) ? promptId : 0;
    } else if (pathName && *pathName && promptId != 0) {
        request.stringId = promptId;
        prompt = FormatPlaceholders(LoadStringOrMissing(promptId), {CString(pathName)});
    } else {
        request.stringId = IDS_EXCEPTION_OCCURRED;
        prompt = LoadStringOrMissing(IDS_EXCEPTION_OCCURRED);
    }
    request.text = prompt;
    request.caption = MessageCaption();
    request.type = MB_OK | MB_ICONEXCLAMATION;
    request.helpContext = helpContext;
    ShowMessage(request);
}

void CExceptionReport::ReportSaveLoadException(const char* pathName, const CException* e, BOOL saving,
                                               UINT defaultPromptId) const
{
    if (e == nullptr) {
        CException none;
        ReportSaveLoadException(pathName, none, saving, defaultPromptId, TRUE);
        return;
    }
    // Caught exceptions are never const objects: the report may give a file exception its path.
    ReportSaveLoadException(pathName, const_cast<CException&>(*e), saving, defaultPromptId, TRUE);
}
