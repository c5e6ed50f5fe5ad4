/*
 * Drives a serial or printer port as a file over a non-blocking descriptor, keeping time-outs with
 * poll and a deadline of its own. Open finds the device by name, takes it exclusively and puts a
 * terminal into raw mode; the line settings and time-outs given afterwards shape Read and Write.
 * When a call finds the device gone, DeviceGone closes the port, sets m_gone and throws, and the
 * next Read, Write or Reconnect goes through Reopen. Calls meant for serial lines are made only
 * where IsTerminal holds.
 */
#include "platform/io/commport.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

#include "platform/base/exceptions.h"
#include "platform/base/lasterror.h"
#include "platform/io/portnames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kNoWaitInterval = 0xFFFFFFFF;  // MAXDWORD: reads return what is there
// WaitUntilSent sleeps this long between looks at the queue, so it can overrun its limit by about
// 5 ms.
constexpr useconds_t kSentPollMicroseconds = 5000;

struct BaudEntry {
    DWORD baud;
    speed_t speed;
};

constexpr BaudEntry kBauds[] = {
    {110, B110},     {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
    {115200, B115200},
};

// B0 stands for a rate outside the table. As a termios speed it means hang up, so SetCommState
// must refuse it before setting anything.
speed_t SpeedFor(DWORD baud)
{
    for (const BaudEntry& e : kBauds) {
        if (e.baud == baud)
            return e.speed;
    }
    return B0;
}

// 0 stands for a speed outside the table; Open then leaves the default rate in m_dcb.
DWORD BaudFor(speed_t speed)
{
    for (const BaudEntry& e : kBauds) {
        if (e.speed == speed)
            return e.baud;
    }
    return 0;
}

// Milliseconds left until the deadline; -1 waits without end.
int MillisecondsLeft(const std::optional<Clock::time_point>& deadline)
{
    if (!deadline)
        return -1;
    // The cast drops fractions: with 0.9 ms left the answer is 0, which Read and Write take as
    // expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One counter shared by all ports, empty until SetQueueCounter fills it. Nothing locks it.
CCommPort::QueueCounter& InstalledQueueCounter()
{
    static CCommPort::QueueCounter counter;
    return counter;
}

int QueuedBytes(int fd)
{
    if (const CCommPort::QueueCounter& counter = InstalledQueueCounter())
        return counter(fd);
    int pending = 0;
    if (::ioctl(fd, TIOCOUTQ, &pending) != 0)
        return -1;
    return pending;
}

} // namespace

CCommPort::~CCommPort()
{
    ReleaseExclusive();
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        // The base class destructor runs next and must not find the number of a closed descriptor.
        m_fd = -1;
    }
}

// Known from the open: a line that was hung up answers no terminal call, and would pass for a
// plain device just when its going away must be seen.
bool CCommPort::IsTerminal() const { return m_fd >= 0 && m_terminal; }

bool CCommPort::IsDeviceGone(const CFileException& error)
{
    return error.m_lOsError == EIO || error.m_lOsError == ENXIO || error.m_lOsError == ENODEV;
}

// The error code comes by value, so the calls below cannot change it through errno. The exclusive
// use is given up first because that needs the open descriptor.
void CCommPort::DeviceGone(int osError)
{
    ReleaseExclusive();
    CFile::Abort();
    m_gone = true;
    AfxThrowFileException(CFileException::hardIO, osError, m_portName);
}

void CCommPort::Reopen()
{
    // Copied before Open, which clears m_hasLineSettings and, on a terminal, overwrites m_dcb with
    // what the device reports.
    const DCB settings = m_dcb;
    const COMMTIMEOUTS timeouts = m_timeouts;
    // Without a successful SetCommState there is nothing to send again, and the line stays as Open
    // set it up.
    const bool hadSettings = m_hasLineSettings;
    if (!Open(m_portName.c_str(), m_openFlags)) {
        // Still away, or taken by another program meanwhile: either way waiting on the write
        // cannot bring it back, so it is told as the write that found it gone was, and the
        // settings wait for the next try.
        m_gone = true;
        m_dcb = settings;
        m_timeouts = timeouts;
        m_hasLineSettings = hadSettings;
        AfxThrowFileException(CFileException::hardIO, ENODEV, m_portName);
    }
    m_timeouts = timeouts;
    if (hadSettings && !SetCommState(settings))
        DeviceGone(EIO);
}

// A port that was never opened, or whose Open failed, has m_gone false: it is not reopened here
// but throws invalidFile.
void CCommPort::Reconnect()
{
    if (m_fd < 0 && m_gone)
        Reopen();
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_portName);
}

void CCommPort::DiscardPending()
{
    // Only the output queue is emptied; bytes already received stay readable, unlike in Abort.
    if (IsTerminal())
        ::tcflush(m_fd, TCOFLUSH);
}

void CCommPort::SetQueueCounter(QueueCounter counter) { InstalledQueueCounter() = std::move(counter); }

BOOL CCommPort::WaitUntilSent(DWORD milliseconds)
{
    if (!IsTerminal())
        return TRUE;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const int pending = QueuedBytes(m_fd);
        if (pending < 0) {
            // A line that was hung up answers no terminal call: whatever it held is lost.
            if (errno == EIO || errno == ENXIO || errno == ENODEV)
                DeviceGone(errno);
            // Any other failure means the count cannot be had, and waiting longer would not supply
            // it.
            return TRUE;
        }
        if (pending == 0) {
            // A hang-up empties the queue too, so a count of 0 alone proves nothing. The zero
            // time-out makes this a look without a wait, and poll reports POLLHUP even though it
            // is not asked for.
            pollfd pfd {m_fd, POLLOUT, 0};
            if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP))
                DeviceGone(EIO);
            return TRUE;
        }
        // Tested after the count, so a limit of 0 still gets one look. A limit of 12 ms gives
        // looks at about 0, 5, 10 and 15 ms, and FALSE after the last.
        if (Clock::now() >= deadline)
            return FALSE;
        ::usleep(kSentPollMicroseconds);
    }
}

BOOL CCommPort::Open(const char* portName, UINT flags, CFileException* error)
{
    // Whatever port this object still held is closed and its unsent bytes dropped. The name and
    // flags are stored before anything can fail.
    Abort();
    m_gone = false;
    m_hasLineSettings = false;
    m_openFlags = flags;
    m_portName = portName ? portName : "";
    m_strFileName = m_portName;
    // Takes err by value, since close may change errno before it is reported.
    auto fail = [&](int cause, int err) {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        SetLastError(ErrorFromErrno(err));
        if (error)
            *error = CFileException(cause, err, m_portName);
        return FALSE;
    };

    const std::optional<std::string> path = CPortNameTable::Current().DevicePath(m_portName);
    if (!path)
        return fail(CFileException::badPath, ENOENT);

    const int access = (flags & 3) == modeRead ? O_RDONLY : (flags & 3) == modeWrite ? O_WRONLY : O_RDWR;
    // O_NONBLOCK keeps the open from waiting for a carrier and makes reads and writes return
    // EAGAIN, on which their deadlines depend. O_NOCTTY keeps the line from becoming the program's
    // controlling terminal.
    m_fd = ::open(path->c_str(), access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 && access == O_RDWR && !CPortNameTable::IsSerialName(m_portName))
        m_fd = ::open(path->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);  // printer ports may be write-only
    if (m_fd < 0)
        return fail(CFileException::CauseFromErrno(errno), errno);

    // Asked of the open descriptor, not the path, so the device tested is the one used.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return fail(CFileException::accessDenied, EACCES);
    // This lock stops only programs that also use flock; TIOCEXCL below makes later opens of a
    // terminal fail as well.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return fail(CFileException::sharingViolation, EBUSY);
    m_terminal = ::isatty(m_fd) != 0;
    if (IsTerminal()) {
        ::ioctl(m_fd, TIOCEXCL);
        termios tio {};
        if (::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            // CLOCAL ignores the carrier line, so a device that does not raise it still works;
            // CREAD turns the receiver on.
            tio.c_cflag |= CLOCAL | CREAD;
            ::tcsetattr(m_fd, TCSANOW, &tio);
            m_dcb = DCB();
            if (const DWORD baud = BaudFor(::cfgetospeed(&tio)))
                m_dcb.BaudRate = baud;
            // Raw mode has just set eight bits without parity, but leaves the stop bits alone, so
            // those are read back.
            m_dcb.ByteSize = 8;
            m_dcb.Parity = NOPARITY;
            m_dcb.StopBits = (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Pseudo-terminals do not keep every line setting, so the port answers with the settings it
// was last given, starting from what the device reported when it was opened.
BOOL CCommPort::GetCommState(DCB& dcb) const
{
    // Fetched only to see that the line still answers; the values returned come from m_dcb.
    termios tio {};
    if (!IsTerminal() || ::tcgetattr(m_fd, &tio) != 0) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    dcb = m_dcb;
    return TRUE;
}

BOOL CCommPort::SetCommState(const DCB& dcb)
{
    termios tio {};
    if (!IsTerminal() || ::tcgetattr(m_fd, &tio) != 0) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    const speed_t speed = SpeedFor(dcb.BaudRate);
    // Checked before anything is changed, so refused settings leave the line as it was. Mark and
    // space parity are refused here.
    if (speed == B0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > EVENPARITY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    // The size is a field of several bits, so it must be cleared before the new value is OR-ed in.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // ByteSize 7 picks kSizes[2], which is CS7; the range check above keeps the index within 0 to
    // 3.
    tio.c_cflag |= kSizes[dcb.ByteSize - 5] | CLOCAL | CREAD;
    if (dcb.Parity == EVENPARITY || dcb.Parity == ODDPARITY)
        tio.c_cflag |= PARENB | (dcb.Parity == ODDPARITY ? PARODD : 0);
    if (dcb.StopBits == TWOSTOPBITS)
        tio.c_cflag |= CSTOPB;
    // CRTSCTS switches both directions together, so either request turns on the whole RTS/CTS
    // handshake.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (dcb.fOutX)
        tio.c_iflag |= IXON;
    if (dcb.fInX)
        tio.c_iflag |= IXOFF;
    if (dcb.fParity)
        tio.c_iflag |= INPCK;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    // Modem lines: pseudo-terminals have none, so failures here are not errors.
    int dtr = TIOCM_DTR;
    ::ioctl(m_fd, dcb.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
    // Under the handshake the driver moves RTS itself, and setting it by hand would interfere.
    if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) {
        int rts = TIOCM_RTS;
        ::ioctl(m_fd, dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
    }
    // Stored only once the device has taken them, so after a failure GetCommState still gives the
    // earlier settings.
    m_dcb = dcb;
    m_hasLineSettings = true;
    return TRUE;
}

BOOL CCommPort::GetCommTimeouts(COMMTIMEOUTS& timeouts) const
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    timeouts = m_timeouts;
    return TRUE;
}

BOOL CCommPort::SetCommTimeouts(const COMMTIMEOUTS& timeouts)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    m_timeouts = timeouts;
    return TRUE;
}

void CCommPort::Write(const void* buffer, UINT count)
{
    if (m_fd < 0 && m_gone)
        Reopen();
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_portName);
    std::optional<Clock::time_point> deadline;
    // With a multiplier of 2, a constant of 500 and 100 bytes, the whole call has 700 ms. The sum
    // is made in 64 bits so that large values do not wrap; 0 sets no deadline.
    const std::uint64_t total = std::uint64_t(m_timeouts.WriteTotalTimeoutMultiplier) * count +
                                m_timeouts.WriteTotalTimeoutConstant;
    if (total)
        deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n > 0) {
            done += static_cast<UINT>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV))
            DeviceGone(errno);
        if (n < 0 && errno != EAGAIN)
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_portName);
        // Reached when the device takes nothing now. A poll cut short by a signal leaves revents
        // at 0, and the loop simply tries the write again.
        pollfd pfd {m_fd, POLLOUT, 0};
        const int left = MillisecondsLeft(deadline);
        if (left == 0 || ::poll(&pfd, 1, left) == 0) {
            // The device did not take the bytes in time: a short write, reported as the
            // framework reports one.
            AfxThrowFileException(CFileException::diskFull, EAGAIN, m_portName);
        }
        if ((pfd.revents & POLLHUP) && IsTerminal())
            DeviceGone(EIO);
        if (pfd.revents & (POLLERR | POLLHUP))
            AfxThrowFileException(CFileException::hardIO, EIO, m_portName);
    }
}

UINT CCommPort::Read(void* buffer, UINT count)
{
    if (m_fd < 0 && m_gone)
        Reopen();
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_portName);
    const bool noWait = m_timeouts.ReadIntervalTimeout == kNoWaitInterval &&
                        m_timeouts.ReadTotalTimeoutMultiplier == 0 && m_timeouts.ReadTotalTimeoutConstant == 0;
    std::optional<Clock::time_point> deadline;
    const std::uint64_t total =
        std::uint64_t(m_timeouts.ReadTotalTimeoutMultiplier) * count + m_timeouts.ReadTotalTimeoutConstant;
    // A deadline of now still lets the loop read what has arrived; the first empty read then ends
    // it.
    if (noWait)
        deadline = Clock::now();
    else if (total)
        deadline = Clock::now() + std::chrono::milliseconds(total);
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n > 0) {
            done += static_cast<UINT>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV))
            DeviceGone(errno);
        if (n < 0 && errno != EAGAIN)
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_portName);
        // On a plain device an empty read is the end of the data; on a terminal it may be a
        // hang-up, which the poll below tells apart.
        if (n == 0 && !IsTerminal())
            break;
        pollfd pfd {m_fd, POLLIN, 0};
        const int left = MillisecondsLeft(deadline);
        // Running out of time is no error here: the bytes read so far are returned, perhaps none.
        if (left == 0 || ::poll(&pfd, 1, left) == 0)
            break;
        // A line that was hung up reads as empty at once, for ever: its device is gone.
        if ((pfd.revents & POLLHUP) && IsTerminal())
            DeviceGone(EIO);
        // While POLLIN is set there are still bytes to fetch, so an error ends the loop only after
        // they are read.
        if ((pfd.revents & (POLLERR | POLLHUP)) && !(pfd.revents & POLLIN))
            break;
    }
    return done;
}

void CCommPort::ReleaseExclusive()
{
    if (IsTerminal())
        ::ioctl(m_fd, TIOCNXCL);
}

void CCommPort::Abort()
{
    // Must come before the close, which could otherwise wait for queued output to drain.
    if (IsTerminal())
        ::tcflush(m_fd, TCIOFLUSH);
    ReleaseExclusive();
    CFile::Abort();
}

void CCommPort::Close()
{
    ReleaseExclusive();
    CFile::Close();
}

void CCommPort::Flush()
{
    // Waits with no time limit, so a device stopped by its handshake can hold the caller here;
    // WaitUntilSent is the bounded wait.
    if (IsTerminal())
        ::tcdrain(m_fd);
}
