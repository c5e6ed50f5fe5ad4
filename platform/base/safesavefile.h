#pragma once
// A file written beside its target and moved over the target only when complete, so that a
// failed or cancelled save never destroys the file that was there.
#include <functional>
#include <string>

#include "platform/base/cfile.h"

class CSafeSaveFile : public CFile {
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile() override;

    // Opens a new temporary file in the target's folder. FALSE (with the cause) on failure,
    // also when the target exists but may not be written: a read-only file is never replaced.
    // Temporaries left in that folder by interrupted saves are removed first.
    BOOL Open(const char* target, UINT flags, CFileException* error = nullptr) override;
    // Flushes and renames the temporary file over the target, then closes it; throws
    // CFileException.
    void Commit();
    // Commit, with the question whether the target may still be replaced asked just before the
    // rename, under a lock on the target's folder that every save of this program holds for its
    // rename: another copy of the program cannot replace the target between the answer and the
    // rename. False when the answer is no: the temporary is kept (another try, or Abort) and the
    // target untouched. Once renamed, and still under the lock, replaced runs (when given): what
    // it sees of the target is this save's file. A lock another save holds too long throws
    // CFileException.
    bool CommitIf(const std::function<bool()>& replaceable, const std::function<void()>& replaced = {});
    // Closes and removes the temporary file; the target is untouched.
    void Abort() override;
    void Close() override { Commit(); }

    const CString& TargetPath() const { return m_target; }
    // Before Open: a target that is a symbolic link is saved through it, the file it leads to
    // replaced and the link kept (a drawing the user opened through a link). Otherwise a link
    // in the target's place is replaced by the file, never written through: a link planted where
    // the program writes a file of a fixed name must not send its bytes elsewhere.
    void FollowLinks() { m_followLinks = true; }

    // Whether a file name is one of the temporaries this class makes for the target's file name
    // (both without folder).
    static bool IsTemporaryName(const std::string& name, const std::string& targetName);
    // Removes the temporaries in the target's folder that no running save holds: what saves and
    // exports killed midway left behind, whichever file they were writing. A file goes only when
    // both its name and the mark each temporary carries show that this program made it. Done as a file opens
    // and is saved, and for the recent files' folders as the program starts.
    static void RemoveStaleTemporaries(const char* target);

private:
    CString m_target;
    std::string m_file;   // what the target's links lead to: the file the rename replaces
    CString m_temp;
    bool m_committed = false;
    bool m_followLinks = false;
};
