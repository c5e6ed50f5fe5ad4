#pragma once
// A serial or parallel port opened by its port name, used as a file: writes obey the
// port's time-outs (a write that cannot finish in time throws the file exception, as a
// short write does), reads return what arrived within the time-outs.
#include <functional>

#include "platform/base/cfile.h"

// The port's line settings: the members the output routes set.
struct DCB {
    DWORD BaudRate = 9600;
    BOOL fBinary = TRUE;
    BOOL fParity = FALSE;
    BOOL fOutxCtsFlow = FALSE;
    BOOL fOutxDsrFlow = FALSE;
    DWORD fDtrControl = 0;       // DTR_CONTROL_*
    BOOL fDsrSensitivity = FALSE;
    BOOL fTXContinueOnXoff = FALSE;
    BOOL fOutX = FALSE;
    BOOL fInX = FALSE;
    BOOL fErrorChar = FALSE;
    BOOL fNull = FALSE;
    DWORD fRtsControl = 0;       // RTS_CONTROL_*
    BOOL fAbortOnError = FALSE;
    WORD XonLim = 2048;
    WORD XoffLim = 512;
    BYTE ByteSize = 8;
    BYTE Parity = 0;             // NOPARITY ...
    BYTE StopBits = 0;           // ONESTOPBIT ...
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

enum : DWORD { DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2 };
enum : DWORD { RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2, RTS_CONTROL_TOGGLE = 3 };
enum : BYTE { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : BYTE { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };

// Milliseconds; all zero means reads and writes wait for as long as they need.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};

class CCommPort : public CFile {
public:
    CCommPort() = default;
    ~CCommPort() override;

    // Opens the device that the port table gives for the name, exclusively. Only character
    // devices are opened. FALSE with the cause (bad path for a name not in the table,
    // sharing violation when another program holds the port).
    BOOL Open(const char* portName, UINT flags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG, UINT) override { return 0; }
    ULONGLONG GetPosition() const override { return 0; }
    ULONGLONG GetLength() const override { return 0; }
    void SetLength(ULONGLONG) override {}
    void Flush() override;
    // Closes at once: whatever the device has not taken yet is thrown away, so an abandoned
    // job neither trickles on to the device nor holds the program in a draining close.
    void Abort() override;
    void Close() override;

    // Line settings; FALSE (last error ERROR_INVALID_FUNCTION) on a port that has none,
    // such as a parallel port.
    BOOL GetCommState(DCB& dcb) const;
    BOOL SetCommState(const DCB& dcb);
    BOOL GetCommTimeouts(COMMTIMEOUTS& timeouts) const;
    BOOL SetCommTimeouts(const COMMTIMEOUTS& timeouts);

    const CString& PortName() const { return m_portName; }

    // Whether a failure says that the device itself is gone (a USB adapter unplugged, the far
    // end of a pseudo-terminal closed): waiting cannot bring it back, opening it again may.
    static bool IsDeviceGone(const CFileException& error);
    // Opens a port whose device went away again, by its name and with its settings; throws the
    // file exception of a gone device while it is not back. Nothing happens to an open port.
    void Reconnect();
    // Throws away what was written but not yet sent.
    void DiscardPending();
    // Waits until everything written has left the port, for at most the milliseconds; FALSE
    // when the device still holds some (a machine stopped by its handshake). An empty queue
    // counts only while the device is still there: one that went away with bytes in its queue
    // has dropped them, and throws the file exception of a gone device.
    BOOL WaitUntilSent(DWORD milliseconds);

    // How many bytes written to an open terminal have not left yet: -1 with errno set when it
    // cannot say. The driver's own count unless another counter is installed; a pseudo-terminal
    // keeps no queue at all, so tests put a model of a driver's queue in its place.
    using QueueCounter = std::function<int(int fd)>;
    static void SetQueueCounter(QueueCounter counter);

private:
    // A port whose device went away is closed; the next write or read opens it again by its
    // name, with the settings it had, and fails at once as long as the device is not back.
    [[noreturn]] void DeviceGone(int osError);
    void Reopen();
    bool IsTerminal() const;
    // Gives up the exclusive use taken at the open: another line holder (a terminal program)
    // may open the port once this program is done with it.
    void ReleaseExclusive();
    CString m_portName;
    UINT m_openFlags = 0;
    bool m_gone = false;
    bool m_terminal = false;
    bool m_hasLineSettings = false;   // SetCommState was given settings to carry to a reopening
    DCB m_dcb;
    COMMTIMEOUTS m_timeouts;
};
