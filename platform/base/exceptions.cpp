/*
 * Supplies the default message query, the translation of errno values into file causes, and the
 * functions that throw the framework's exceptions by value.
 */
#include "platform/base/exceptions.h"

#include <cerrno>

// Clears both outputs even though it answers FALSE, so a caller never shows text left from an
// earlier query.
BOOL CException::GetErrorMessage(CString& text, UINT* helpContext) const
{
    text.Empty();
    if (helpContext)
        *helpContext = 0;
    return FALSE;
}

int CFileException::CauseFromErrno(int err)
{
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EISDIR: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;   // past the size the file may have (a file-size limit): no room either
    case EIO: return hardIO;
    case ESPIPE:
    case EINVAL: return badSeek;
    // Any errno not listed, such as ENOMEM, ends up here.
    default: return genericException;
    }
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowArchiveException(int cause, const CString& fileName) { throw CArchiveException(cause, fileName); }
// The cause is taken as given and not derived from osError; CauseFromErrno does that translation.
void AfxThrowFileException(int cause, int osError, const CString& fileName)
{
    throw CFileException(cause, osError, fileName);
}
