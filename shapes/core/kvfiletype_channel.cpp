// The output channel: raw spooler, printer text, port with time-out and Escape, or file.
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/lasterror.h"
#include "platform/base/messageservice.h"
#include "platform/io/rawprinter.h"
#include "shapes/core/kvfiletype.h"

namespace {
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
    // An error that is already set stays, so a specific code is not replaced by the cancelled one.
    if (error == 0)
        error = kOutputCancelled;
    AfxThrowUserException();
}
}  // namespace

// Picks one target in a fixed order: the raw printer comes before the text device context, and
// that before port or file. With none of them set the text is dropped without an error.
void CKVFileType::WriteString(const CString& text)
{
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    if (m_pPrinter)
        WriteToPrinter(text);
    else if (m_pTextDC)
        WriteToTextDC(text);
    else if (m_pOutPort || m_pArchive)
        WriteToPortOrFile(text, FALSE);
}

void CKVFileType::WriteStringWithEcho(const CString& text)
{
    // Only a port in direct mode answers with an echo; everything else is a plain write.
    if (!m_pOutPort || !m_bPortTimeOut || m_pPrinter || m_pTextDC) {
        // WriteString makes the failure and pass checks itself, so they are repeated below only
        // for the echo path.
        WriteString(text);
        return;
    }
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    WriteToPortOrFile(text, TRUE);
}

void CKVFileType::ReadLine(CString& text)
{
    // Emptied before the checks, so an early return gives the caller an empty string and not the
    // last reply.
    text.Empty();
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    // A reply needs an input port and time-out mode, as well as an output to which the question
    // could have gone.
    if ((!m_pArchive && !m_pOutPort) || !m_bPortTimeOut || !m_pInPort)
        return;
    for (;;) {
        BYTE b = 0;
        if (!ReadByteTimed(b))
            AbandonOutput(m_nError);
        // A line feed ends the line and carriage returns are dropped, so the bytes "OK\r\n" give
        // "OK".
        if (b == '\n')
            return;
        if (b == '\r')
            continue;
        text += static_cast<char>(b);
        // Bounds the string when a device sends no line feed; whatever follows stays unread for
        // the next call.
        if (text.GetLength() >= kMaxReplyLength)
            return;
    }
}

void CKVFileType::WriteToPrinter(const CString& text)
{
    DWORD written = 0;
    const auto length = static_cast<DWORD>(text.GetLength());
    if (!m_pPrinter->WritePrinter(text.c_str(), length, &written)) {
        // GetLastError is read before the message box opens, since further system calls may
        // overwrite it.
        const CString reason = SystemErrorText(GetLastError());
        AfxMessageBox(CString("WritePrinter: ") + reason, MB_OK | MB_ICONEXCLAMATION);
        m_nError = kOutputCancelled;
        AfxThrowUserException();
    }
    // The spooler can report success and still take fewer bytes than it was given, so the count is
    // checked on its own.
    if (written < length) {
        m_nError = IDS_PRINTER_SHORT_WRITE;
        AfxThrowUserException();
    }
}

void CKVFileType::WriteToTextDC(const CString& text)
{
    // Counted before drawing: after a page break the counter is 0, so the next text in the two
    // offset modes lands at y = 1 + 20 = 21.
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
    // Each string counts one more than its length, so a text of 9 characters adds 10. The page is
    // ended after the string that takes the total past the limit, so a string is not split between
    // pages.
    m_nCharsOnPage += text.GetLength() + 1;
    if (m_nCharsOnPage > kCharsPerTextPage) {
        // The state saved here is restored after StartPage, so the settings of the device context
        // carry over to the new page.
        const int saved = m_pTextDC->SaveDC();
        const int ended = m_pTextDC->EndPage();
        // Page failures are stored, not thrown, and the counters are still reset. If both calls
        // fail, the code from StartPage replaces the one from EndPage.
        if (ended < 0)
            m_nError = ended;
        const int started = m_pTextDC->StartPage();
        if (started < 0)
            m_nError = started;
        m_pTextDC->RestoreDC(saved);
        m_nCharsOnPage = 0;
        m_nLinesOnPage = 0;
    }
}

BOOL CKVFileType::TimeOutSaysRetry()
{
    // With no prompt to ask, the answer is no, so a time-out ends the output.
    if (!m_pTimeOutPrompt)
        return FALSE;
    return m_pTimeOutPrompt->AskRetry(m_strPortName, DeviceNameForPrompt());
}

// Makes one attempt at one character; the caller repeats it on Retry with the same startTime and
// retryPending. The clock starts only when no retry is pending, so repeated failures of a
// character share one time-out.
CKVFileType::PortStep CKVFileType::WriteCharTimed(char c, std::int64_t& startTime, BOOL& retryPending)
{
    if (!retryPending)
        startTime = Now();
    try {
        if (m_pArchive)
            m_pArchive->Write(&c, 1);
        else
            m_pOutPort->Write(&c, 1);
        retryPending = FALSE;
        return PortStep::Done;
    } catch (const CFileException&) {
        // With a time-out of 10, failures after 4 and 9 seconds are retried and one after 10 goes
        // to the prompt.
        if (Now() - startTime < m_nTimeOutSeconds) {
            retryPending = TRUE;
            return PortStep::Retry;
        }
        if (TimeOutSaysRetry()) {
            // Clearing the flag makes the next attempt restart the clock, so the user's retry buys
            // a full time-out.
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

BOOL CKVFileType::ReadByteTimed(BYTE& out)
{
    std::int64_t start = Now();
    for (;;) {
        try {
            // Any count other than 1 means no byte has arrived yet, and the loop goes on to the
            // Escape and time-out checks.
            if (m_pInPort->Read(&out, 1) == 1)
                return TRUE;
        } catch (const CException&) {
            // A failed read is repeated like an empty one, within the same time-out.
        }
        if (PollEscapeKey())
            return FALSE;
        // Silence is bounded by the time-out as failures are, so a device that never
        // answers ends in the time-out prompt instead of an endless wait.
        if (Now() - start >= m_nTimeOutSeconds) {
            if (!TimeOutSaysRetry())
                return FALSE;
            start = Now();
        }
    }
}

void CKVFileType::WriteToPortOrFile(const CString& text, BOOL withEcho)
{
    const int length = text.GetLength();
    // Without time-outs the characters go straight out: no Escape poll, no echo check, and an
    // exception from Write leaves this method.
    if (!m_bPortTimeOut) {
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            if (m_pArchive)
                m_pArchive->Write(&c, 1);
            else
                m_pOutPort->Write(&c, 1);
        }
        return;
    }
    // The zero is not used as a time: with retryPending FALSE, WriteCharTimed sets the clock on
    // its first attempt.
    std::int64_t startTime = 0;
    BOOL retryPending = FALSE;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        for (;;) {
            const PortStep step = WriteCharTimed(c, startTime, retryPending);
            if (step == PortStep::Aborted)
                AbandonOutput(m_nError);
            if (step == PortStep::Done)
                break;
            // Polled between attempts too, so Escape works while the port keeps failing and not
            // just after a character got through.
            if (PollEscapeKey())
                AbandonOutput(m_nError);
        }
        if (PollEscapeKey())
            AbandonOutput(m_nError);
        if (!withEcho)
            continue;
        BYTE echo = 0;
        if (!ReadByteTimed(echo))
            AbandonOutput(m_nError);
        char expected = c;
        // A carriage return is answered by two bytes. The first is read and dropped unchecked; the
        // second replaces it in echo and must be a line feed.
        if (c == '\r') {
            if (!ReadByteTimed(echo))
                AbandonOutput(m_nError);
            expected = '\n';
        }
        // The cast matters where char is signed: for the byte 0xE9, echo is 233 but expected would
        // be -23, and the two would not match.
        if (echo != static_cast<BYTE>(expected)) {
            m_nError = IDS_REMOTE_SENSING_FAILED;
            AfxThrowUserException();
        }
    }
}
