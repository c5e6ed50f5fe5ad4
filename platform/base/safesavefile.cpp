#include "platform/base/safesavefile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/base/exceptions.h"

namespace {

// The temporary beside "name" is "name.~ostrela-save-" and six characters that mkostemp chooses:
// a name nobody gives a file of their own. The name alone proves nothing, though: a temporary
// also carries an extended attribute naming the file it was to replace, and only a file with
// both is ever removed as stale. Where the file system keeps no such attributes at all, the name,
// the owner and the lock are all there is to go by.
constexpr const char* kTempMarker = ".~ostrela-save-";
constexpr std::size_t kTempRandomLength = 6;
constexpr const char* kTempAttribute = "user.ostrela.save-temporary";
// A temporary that vanishes between its creation and its lock (another instance took it for a
// stale one) is made again; more misses than this mean something else is wrong.
constexpr int kCreateAttempts = 8;

// The longest name a folder entry may have; a temporary of a long name keeps only the start of
// it, and its mark still names the target whole.
constexpr std::size_t kNameMax = NAME_MAX;
// How many links a save follows to the file it replaces, as the system does when it opens one.
constexpr int kMaxLinks = 40;
// Another save holds the folder only for its last look and its rename; one that holds it longer
// than this has hung, and the save waiting for it fails rather than hangs with it.
constexpr std::chrono::seconds kReplaceLockWait{10};
constexpr std::chrono::milliseconds kReplaceLockPoll{5};

bool IsTempChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A file the user has marked read-only keeps its contents: the rename would otherwise replace
// it whenever its folder is writable. The write bits count even for a user whom the system
// would let write (the superuser), as a read-only attribute does.
bool IsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

constexpr std::size_t TempSuffixLength()
{
    return std::char_traits<char>::length(kTempMarker) + kTempRandomLength;
}

// What of a target's file name its temporaries carry: all of it, or as much as fits.
std::string TemporaryStem(const std::string& targetName)
{
    return targetName.substr(0, std::min(targetName.size(), kNameMax - TempSuffixLength()));
}

// The stem of the target's file name when a name is a temporary of ours for any file of its
// folder (a name, then the marker and the six characters mkostemp chose), else empty.
std::string StemOfTemporaryName(const std::string& name)
{
    if (name.size() <= TempSuffixLength())
        return {};
    std::string stem = name.substr(0, name.size() - TempSuffixLength());
    return CSafeSaveFile::IsTemporaryName(name, stem) ? stem : std::string();
}

// Whether an open file carries the mark of a temporary made for a target whose name begins with
// the stem (is the stem, when the stem is not cut short). On a file system that keeps no such
// marks at all, the name, the owner and the lock have to do.
bool IsMarkedTemporaryOf(int fd, const std::string& stem)
{
    const bool cut = stem.size() + TempSuffixLength() == kNameMax;
    char value[kNameMax + 1];
    const ssize_t length = ::fgetxattr(fd, kTempAttribute, value, sizeof value);
    if (length < 0)
        return errno == ENOTSUP;
    const auto size = static_cast<std::size_t>(length);
    return (cut ? size >= stem.size() : size == stem.size()) && stem.compare(0, stem.size(), value, stem.size()) == 0;
}

// The file a save through this path replaces: the path itself, or where its links lead (the
// file need not exist yet). A save through a link writes the linked file and keeps the link.
std::string FileBehindLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p.string();
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return p.string();
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

// Removes the temporaries in the target's folder that no running save holds, whichever file they
// were to replace. A save holds an exclusive lock on its temporary from creation to rename, so an
// unlocked one belongs to a save that died; one without our mark, not a plain file of this
// user's, or replaced meanwhile, is left alone. Where the file system keeps no marks, only the
// temporaries named for the target itself go: a name alone is not proof enough for another's.
void RemoveStaleTemporariesOf(const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    const std::string ownStem = TemporaryStem(target.filename().string());
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const std::string stem = StemOfTemporaryName(name);
        // Most files named so and left alone are found so by their name alone: one look, no open.
        char mark[kNameMax + 1];
        if (stem.empty())
            continue;
        if (::lgetxattr(entry.path().c_str(), kTempAttribute, mark, sizeof mark) < 0
            && (errno != ENOTSUP || stem != ownStem))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
            && IsMarkedTemporaryOf(fd, stem) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            // Still the file that the name shows: not replaced since it was opened.
            && ::lstat(entry.path().c_str(), &named) == 0 && named.st_ino == held.st_ino
            && named.st_dev == held.st_dev)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// The exclusive lock on a folder that a save holds from its last look at the target to the rename
// over it. Without a folder it can open (one the user may enter but not list) the save goes on
// unlocked: the look just before the rename still narrows the gap to nothing a person could hit.
class CReplaceLock {
public:
    explicit CReplaceLock(const std::filesystem::path& file)
    {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + kReplaceLockWait;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                ::close(m_fd);
                m_fd = -1;
                m_timedOut = true;
                return;
            }
            std::this_thread::sleep_for(kReplaceLockPoll);
        }
    }
    ~CReplaceLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CReplaceLock(const CReplaceLock&) = delete;
    CReplaceLock& operator=(const CReplaceLock&) = delete;
    bool TimedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};

} // namespace

CSafeSaveFile::~CSafeSaveFile()
{
    if (!m_committed)
        Abort();
}

void CSafeSaveFile::RemoveStaleTemporaries(const char* target)
{
    if (target && *target)
        RemoveStaleTemporariesOf(std::filesystem::path(target));
}

bool CSafeSaveFile::IsTemporaryName(const std::string& name, const std::string& targetName)
{
    const std::string prefix = targetName + kTempMarker;
    if (targetName.empty() || name.size() != prefix.size() + kTempRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!IsTempChar(name[i]))
            return false;
    return true;
}

BOOL CSafeSaveFile::Open(const char* target, UINT, CFileException* error)
{
    m_target = target ? target : "";
    m_committed = false;
    const auto fail = [&](int err) {
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(err), err, m_target);
        return FALSE;
    };
    if (IsReadOnlyFile(m_target.str()))
        return fail(EACCES);
    const std::filesystem::path file(m_followLinks ? FileBehindLinks(m_target.str()) : m_target.str());
    m_file = file.string();
    RemoveStaleTemporariesOf(file);

    const std::string targetName = file.filename().string();
    const std::filesystem::path stem = file.parent_path() / TemporaryStem(targetName);
    int fd = -1;
    std::string templ;
    for (int attempt = 0; attempt < kCreateAttempts && fd < 0; ++attempt) {
        templ = stem.string() + kTempMarker + std::string(kTempRandomLength, 'X');
        fd = ::mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        // The lock tells other instances that this temporary is in use. Another instance may
        // have taken it for stale in the moment before the lock: then it is no longer ours.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(templ.c_str(), &named) != 0
            || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return fail(EAGAIN);
    // Without the mark (a file system that keeps no attributes) the save goes on; only a clean-up
    // after a crash is lost.
    ::fsetxattr(fd, kTempAttribute, targetName.data(), targetName.size(), 0);
    // Keep the target's permissions; a new file gets the usual ones.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    m_fd = fd;
    m_temp = templ;
    m_strFileName = m_target;
    return TRUE;
}

void CSafeSaveFile::Commit()
{
    CommitIf([] { return true; });
}

bool CSafeSaveFile::CommitIf(const std::function<bool()>& replaceable, const std::function<void()>& replaced)
{
    if (m_committed || m_fd < 0)
        return true;
    try {
        CFile::Flush();
    } catch (...) {
        Abort();
        throw;
    }
    const CReplaceLock lock{std::filesystem::path(m_file)};
    if (lock.TimedOut()) {
        Abort();
        AfxThrowFileException(CFileException::sharingViolation, EBUSY, m_target);
    }
    if (!replaceable())
        return false;
    // Renamed while still open and locked, so that no other instance takes it for stale.
    if (::rename(m_temp.c_str(), m_file.c_str()) != 0) {
        const int err = errno;
        Abort();
        AfxThrowFileException(CFileException::CauseFromErrno(err), err, m_target);
    }
    m_committed = true;
    m_temp.Empty();
    if (replaced)
        replaced();
    // The file is no temporary now: a copy of it that keeps its attributes and happens to be
    // named like one is the user's.
    ::fremovexattr(m_fd, kTempAttribute);
    // The data is on disk under its name; closing can lose nothing more.
    CFile::Abort();
    return true;
}

void CSafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_temp.IsEmpty() && !m_committed) {
        ::unlink(m_temp.c_str());
        m_temp.Empty();
    }
}
