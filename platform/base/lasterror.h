#pragma once
// The calling thread's last system error, as platform calls that answer FALSE leave it.
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_WRITE_FAULT = 29,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INVALID_PRINTER_NAME = 1801,
};

DWORD GetLastError();
void SetLastError(DWORD error);
// Maps an errno value to the nearest system error code.
DWORD ErrorFromErrno(int err);
// The system's text for an error code.
CString SystemErrorText(DWORD error);
