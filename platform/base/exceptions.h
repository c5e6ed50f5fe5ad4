#pragma once
// The framework's exception family. Thrown by value and caught by reference to CException;
// each carries what the reporters need (cause, file name).
#include "platform/base/cstring.h"

class CException {
public:
    virtual ~CException() = default;
    // The exception's own message text and help context; FALSE when it has none.
    virtual BOOL GetErrorMessage(CString& text, UINT* helpContext = nullptr) const;
};

// "The user has already been told": every catcher ends the operation without a message.
class CUserException : public CException {};

class CMemoryException : public CException {};

class CNotSupportedException : public CException {};

class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };
    explicit CArchiveException(int cause = none, CString fileName = {}) : m_cause(cause), m_strFileName(std::move(fileName)) {}
    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, int osError = 0, CString fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
    // Maps an errno value to the framework's cause.
    static int CauseFromErrno(int err);
    int m_cause;
    int m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = {});
[[noreturn]] void AfxThrowFileException(int cause, int osError = 0, const CString& fileName = {});
