/*
 * Carries file operations straight to POSIX calls on one owned descriptor, and offers the same
 * operations over a byte vector for memory files. Open sets m_fd, the other calls work on it, and
 * Close, Abort or the destructor gives it up; -1 stands for no open file. Failed reads, writes and
 * seeks are thrown as CFileException, while Open reports through its return value and the position
 * and length queries answer 0.
 */
#include "platform/base/cfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/exceptions.h"

CFile::CFile(const char* path, UINT flags)
{
    CFileException e;
    // A throw here skips the destructor, so Open must leave no descriptor behind when it fails.
    // Called from the constructor, it is CFile::Open that runs, even for a derived class.
    if (!Open(path, flags, &e))
        throw e;
}

CFile::~CFile()
{
    // A close error is dropped, as a destructor must not throw; call Close first to learn of one.
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CFile::Open(const char* path, UINT flags, CFileException* error)
{
    if (m_fd >= 0)
        Close();
    m_strFileName = path ? path : "";
    int oflags = O_CLOEXEC;
    switch (flags & 3) {
    case modeRead: oflags |= O_RDONLY; break;
    case modeWrite: oflags |= O_WRONLY; break;
    default: oflags |= O_RDWR; break;
    }
    if (flags & modeCreate) {
        // modeCreate | modeWrite empties an existing file; adding modeNoTruncate keeps its
        // contents.
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // A pipe opened for reading would wait for a writer that may never come: it is opened
    // without waiting, and refused as no file.
    const bool reading = (flags & 3) == modeRead;
    m_fd = ::open(m_strFileName.c_str(), oflags | (reading ? O_NONBLOCK : 0), 0666);
    if (m_fd < 0) {
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
        return FALSE;
    }
    struct stat st {};
    // Opening a directory for reading succeeds, so the kind is checked on the descriptor itself.
    if (::fstat(m_fd, &st) == 0 && (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
        if (error)
            *error = CFileException(CFileException::invalidFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, m_strFileName);
        return FALSE;
    }
    // The flag served the open alone; left set, later reads could fail with EAGAIN instead of
    // waiting.
    if (reading)
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may deliver fewer bytes than asked, so it repeats until the count is met or the end
    // is reached; a short result therefore means end of file.
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    return r < 0 ? 0 : static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
}

void CFile::Flush()
{
    // EINVAL and EROFS mean the descriptor cannot be synchronized, as with some special files, and
    // do not count as failures.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        const int fd = m_fd;
        // Cleared before the close, so that an exception leaves the object closed and the
        // destructor does not close the same number again.
        m_fd = -1;
        if (::close(fd) != 0)
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_strFileName);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CString CFile::GetFileName() const
{
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

bool CFile::Exists(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0;
}

void CFile::Remove(const char* path)
{
    if (::unlink(path) != 0)
        AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, path);
}

void CFile::Rename(const char* from, const char* to)
{
    if (::rename(from, to) != 0)
        AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, from);
}

CMemFile::CMemFile(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
{
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Data of 10 bytes at position 8 leaves 2, so a request for 4 returns 2; a position past the
    // end leaves 0.
    const std::size_t left = m_pos < m_data.size() ? m_data.size() - m_pos : 0;
    const std::size_t n = count < left ? count : left;
    if (n)
        std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    // Writing past the end fills the gap with zeros: 4 bytes, position 6 and count 2 grow the data
    // to 8, with bytes 4 and 5 zero.
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    if (count)
        std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_pos) : static_cast<LONGLONG>(m_data.size());
    const LONGLONG target = base + offset;
    // Refused before m_pos changes; a target past the end is accepted.
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_pos = static_cast<std::size_t>(target);
    return m_pos;
}

void CMemFile::SetLength(ULONGLONG length)
{
    m_data.resize(static_cast<std::size_t>(length));
    // Shrinking pulls the position back to the new end, whereas ftruncate leaves a descriptor's
    // position alone.
    if (m_pos > m_data.size())
        m_pos = m_data.size();
}

std::vector<std::uint8_t> CMemFile::Detach()
{
    m_pos = 0;
    return std::exchange(m_data, {});
}
