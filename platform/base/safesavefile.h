#pragma once
// A file written beside its target and moved over the target only when complete, so that a
// failed or cancelled save never destroys the file that was there.
#include "platform/base/cfile.h"

class CSafeSaveFile : public CFile {
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile() override;

    // Opens a new temporary file in the target's folder. FALSE (with the cause) on failure.
    BOOL Open(const char* target, UINT flags, CFileException* error = nullptr) override;
    // Flushes, closes and renames the temporary file over the target; throws CFileException.
    void Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Abort() override;
    void Close() override { Commit(); }

    const CString& TargetPath() const { return m_target; }

private:
    CString m_target;
    CString m_temp;
    bool m_committed = false;
};
