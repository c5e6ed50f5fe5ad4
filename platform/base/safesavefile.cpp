#include "platform/base/safesavefile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/exceptions.h"

CSafeSaveFile::~CSafeSaveFile()
{
    if (!m_committed)
        Abort();
}

BOOL CSafeSaveFile::Open(const char* target, UINT, CFileException* error)
{
    m_target = target ? target : "";
    m_committed = false;
    std::string templ = m_target.str() + ".XXXXXX";
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(errno), errno, m_target);
        return FALSE;
    }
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
    if (m_committed || m_fd < 0)
        return;
    try {
        CFile::Flush();
        CFile::Close();
    } catch (...) {
        Abort();
        throw;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        AfxThrowFileException(CFileException::CauseFromErrno(err), err, m_target);
    }
    m_committed = true;
}

void CSafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_temp.IsEmpty() && !m_committed) {
        ::unlink(m_temp.c_str());
        m_temp.Empty();
    }
}
