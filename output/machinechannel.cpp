// The output channel: raw spooler, printer text, port with time-out and Escape, or file.
#include "output/machinechannel.h"

#include <chrono>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inifile.h"
#include "platform/base/inputqueue.h"
#include "platform/base/lasterror.h"
#include "platform/base/messageservice.h"
#include "platform/io/commport.h"
#include "platform/io/rawprinter.h"
#include "shapes/core/kvfiletype.h"

namespace {
constexpr const char* kGenTextSection = "GenText";
constexpr const char* kGenTextKey = "GenText";
constexpr int kTextModeAtOrigin = 0;
constexpr int kTextModeByLine = 1;
constexpr int kTextModeDrawText = 2;
constexpr int kTextLineOffset = 20;
constexpr UINT kDrawTextNoClip = 0x100;
constexpr int kTextRectExtent = 32000;

// Ends the output: the output job catches the user exception and shows the error code's
// message; a job ended by the user carries the cancelled code.
[[noreturn]] void AbandonOutput(int& error)
{
    if (error == 0)
        error = kOutputCancelled;
    AfxThrowUserException();
}
}  // namespace

void CMachineChannel::Send(const CString& text, BOOL withEcho, CArchive* archive, int& error)
{
    if (withEcho && EchoesCommands())
        WriteToPortOrFile(text, TRUE, archive, error);
    else if (m_pPrinter)
        WriteToPrinter(text, error);
    else if (m_pTextDC)
        WriteToTextDC(text, error);
    else if (m_pOutPort || archive)
        WriteToPortOrFile(text, FALSE, archive, error);
}

void CMachineChannel::Receive(CString& text, CArchive* archive, int& error)
{
    text.Empty();
    if ((!archive && !m_pOutPort) || !m_bPortTimeOut || !m_pInPort)
        return;
    for (;;) {
        BYTE b = 0;
        if (!ReadByteTimed(b))
            AbandonOutput(error);
        if (b == '\n')
            return;
        if (b == '\r')
            continue;
        text += static_cast<char>(b);
        if (text.GetLength() >= kMaxReplyLength)
            return;
    }
}

void CMachineChannel::WriteToPrinter(const CString& text, int& error)
{
    DWORD written = 0;
    const auto length = static_cast<DWORD>(text.GetLength());
    if (!m_pPrinter->WritePrinter(text.c_str(), length, &written)) {
        const CString reason = SystemErrorText(GetLastError());
        AfxMessageBox(CString("WritePrinter: ") + reason, MB_OK | MB_ICONEXCLAMATION);
        error = kOutputCancelled;
        AfxThrowUserException();
    }
    if (written < length) {
        error = IDS_PRINTER_SHORT_WRITE;
        AfxThrowUserException();
    }
}

void CMachineChannel::WriteToTextDC(const CString& text, int& error)
{
    ++m_nLinesOnPage;
    switch (m_nTextMode) {
    case kTextModeByLine:
        m_pTextDC->TextOut(kTextLineOffset, m_nLinesOnPage + kTextLineOffset, text);
        break;
    case kTextModeDrawText: {
        const RECT rect{kTextLineOffset, m_nLinesOnPage + kTextLineOffset, kTextRectExtent, kTextRectExtent};
        m_pTextDC->DrawText(text, rect, kDrawTextNoClip);
        break;
    }
    case kTextModeAtOrigin:
    default:
        m_pTextDC->TextOut(0, 0, text);
        break;
    }
    m_nCharsOnPage += text.GetLength() + 1;
    if (m_nCharsOnPage > kCharsPerTextPage) {
        const int saved = m_pTextDC->SaveDC();
        const int ended = m_pTextDC->EndPage();
        if (ended < 0)
            error = ended;
        const int started = m_pTextDC->StartPage();
        if (started < 0)
            error = started;
        m_pTextDC->RestoreDC(saved);
        m_nCharsOnPage = 0;
        m_nLinesOnPage = 0;
    }
}

BOOL CMachineChannel::TimeOutSaysRetry()
{
    if (!m_pTimeOutPrompt)
        return FALSE;
    return m_pTimeOutPrompt->AskRetry(m_strPortName, DeviceNameForPrompt());
}

CMachineChannel::PortStep CMachineChannel::WriteCharTimed(char c, CArchive* archive, std::int64_t& startTime,
                                                           BOOL& retryPending)
{
    if (!retryPending)
        startTime = Now();
    try {
        if (archive)
            archive->Write(&c, 1);
        else
            m_pOutPort->Write(&c, 1);
        retryPending = FALSE;
        return PortStep::Done;
    } catch (const CFileException& e) {
        // A device that is gone does not come back by waiting: the question comes at once, and
        // its Retry opens the port again.
        if (!CCommPort::IsDeviceGone(e) && Now() - startTime < m_nTimeOutSeconds) {
            retryPending = TRUE;
            return PortStep::Retry;
        }
        if (TimeOutSaysRetry()) {
            retryPending = FALSE;
            return PortStep::Retry;
        }
        return PortStep::Aborted;
    } catch (const CException&) {
        // Any other failure loses this character only.
        retryPending = FALSE;
        return PortStep::Done;
    }
}

BOOL CMachineChannel::ReadByteTimed(BYTE& out)
{
    std::int64_t start = Now();
    for (;;) {
        bool gone = false;
        try {
            if (m_pInPort->Read(&out, 1) == 1)
                return TRUE;
        } catch (const CFileException& e) {
            gone = CCommPort::IsDeviceGone(e);
        } catch (const CException&) {
            // A failed read is repeated like an empty one, within the same time-out.
        }
        PumpInput();
        if (PollEscapeKey())
            return FALSE;
        // Silence is bounded by the time-out as failures are, so a device that never
        // answers ends in the time-out prompt instead of an endless wait.
        if (gone || Now() - start >= m_nTimeOutSeconds) {
            if (!TimeOutSaysRetry())
                return FALSE;
            start = Now();
        }
    }
}

void CMachineChannel::WriteToPortOrFile(const CString& text, BOOL withEcho, CArchive* archive, int& error)
{
    const int length = text.GetLength();
    if (!m_bPortTimeOut) {
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            if (archive)
                archive->Write(&c, 1);
            else
                m_pOutPort->Write(&c, 1);
        }
        return;
    }
    std::int64_t startTime = 0;
    BOOL retryPending = FALSE;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        for (;;) {
            const PortStep step = WriteCharTimed(c, archive, startTime, retryPending);
            if (step == PortStep::Aborted)
                AbandonOutput(error);
            if (step == PortStep::Done)
                break;
            // A device that does not take the character may keep the job here for minutes:
            // the window goes on painting and Escape is heard meanwhile.
            PumpInput();
            if (PollEscapeKey())
                AbandonOutput(error);
        }
        PumpInput();
        if (PollEscapeKey())
            AbandonOutput(error);
        if (!withEcho)
            continue;
        BYTE echo = 0;
        if (!ReadByteTimed(echo))
            AbandonOutput(error);
        char expected = c;
        if (c == '\r') {
            if (!ReadByteTimed(echo))
                AbandonOutput(error);
            expected = '\n';
        }
        if (echo != static_cast<BYTE>(expected)) {
            error = IDS_REMOTE_SENSING_FAILED;
            AfxThrowUserException();
        }
    }
}

std::int64_t CMachineChannel::Now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CMachineChannel::ReadTextMode(const char* iniPath)
{
    CString value;
    GetPrivateProfileString(kGenTextSection, kGenTextKey, "-1", value, iniPath);
    if (value == "0" || value == "1" || value == "2")
        m_nTextMode = value[0] - '0';
}
