/*
 * Keeps an error code for each thread and translates errno values into such codes and codes into
 * English text. The translation does not touch the stored code; a caller passes the result to
 * SetLastError itself.
 */
#include "platform/base/lasterror.h"

#include <cerrno>
#include <cstring>

namespace {

// Each thread starts at ERROR_SUCCESS and sees only its own code. Reading does not reset it, so it
// stays until the next SetLastError on that thread.
thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

DWORD ErrorFromErrno(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOTTY: return ERROR_INVALID_FUNCTION;
    // Unlisted values count as write faults: ENOSPC, for example, gives code 29.
    default: return ERROR_WRITE_FAULT;
    }
}

CString SystemErrorText(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory resources are available to process this command.";
    case ERROR_WRITE_FAULT: return "The system cannot write to the specified device.";
    case ERROR_SHARING_VIOLATION: return "The process cannot access the file because it is being used by another process.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_INVALID_PRINTER_NAME: return "The printer name is invalid.";
    // Codes without a text here are shown by number, so 1234 reads "System error 1234."
    default: {
        CString s;
        s.Format("System error %u.", static_cast<unsigned>(error));
        return s;
    }
    }
}
