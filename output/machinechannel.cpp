// The output channel: raw spooler, printer text, port with time-out and Escape, or file.
#include "output/machinechannel.h"

#include <algorithm>
#include <chrono>

#include "output/odevices.h"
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
// How long a stopped job's ending may take to leave the port.
constexpr DWORD kSafeEndingMs = 200;
// How long the job's own commands still in the port and the ending may take to reach a machine
// that reads.
constexpr DWORD kSafeEndingDrainMs = 500;
// How long the wait for a pass to leave the port goes without looking at the windows and Escape.
constexpr DWORD kPassDrainSliceMs = 50;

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
    if (!archive)
        m_passRecord.push_back({CString(), FALSE, TRUE});
    while (ReadReplyLine(text, error) == Sent::PortReopened) {
        // The pass again up to the command this reply answers, whose answer is then awaited anew.
        text.Empty();
        while (ResendPass(error, TRUE) == Sent::PortReopened) {
        }
    }
}

void CMachineChannel::EndRead(ReadStep step, int& error)
{
    if (step == ReadStep::PortLost) {
        error = IDS_PORT_LOST_JOB_ENDED;
        AfxThrowUserException();
    }
    AbandonOutput(error);
}

CMachineChannel::Sent CMachineChannel::ReadReplyLine(CString& text, int& error)
{
    for (;;) {
        BYTE b = 0;
        const ReadStep step = ReadByteTimed(b);
        if (step == ReadStep::Reopened)
            return Sent::PortReopened;
        if (step != ReadStep::Got)
            EndRead(step, error);
        if (b == '\n')
            return Sent::Whole;
        if (b == '\r')
            continue;
        text += static_cast<char>(b);
        if (text.GetLength() >= kMaxReplyLength)
            return Sent::Whole;
    }
}

void CMachineChannel::WriteToPrinter(const CString& text, int& error)
{
    DWORD written = 0;
    const auto length = static_cast<DWORD>(text.GetLength());
    if (!m_pPrinter->WritePrinter(text.c_str(), length, &written)) {
        const CString reason = SystemErrorText(GetLastError());
        AfxMessageBox(CString("WritePrinter: ") + reason, MB_OK | MB_ICONEXCLAMATION);
        // Told already: the job ends without being called the user's abort.
        error = kOutputFailureReported;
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
        // A device that is gone does not come back by waiting: the question comes at once. What
        // the dead line still held is lost, so its Retry never carries on from here.
        if (CCommPort::IsDeviceGone(e) && !archive) {
            retryPending = FALSE;
            return ReconnectLostPort(0, 0) ? PortStep::Reopened : PortStep::PortLost;
        }
        if (Now() - startTime < m_nTimeOutSeconds) {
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

CMachineChannel::ReadStep CMachineChannel::ReadByteTimed(BYTE& out)
{
    std::int64_t start = Now();
    for (;;) {
        try {
            if (m_pInPort->Read(&out, 1) == 1)
                return ReadStep::Got;
        } catch (const CFileException& e) {
            // As on a write: what the dead line held is lost, so the pass starts again.
            if (CCommPort::IsDeviceGone(e))
                return ReconnectLostPort(0, 0) ? ReadStep::Reopened : ReadStep::PortLost;
        } catch (const CException&) {
            // A failed read is repeated like an empty one, within the same time-out.
        }
        PumpInput();
        if (PollEscapeKey())
            return ReadStep::Aborted;
        // Silence is bounded by the time-out as failures are, so a device that never
        // answers ends in the time-out prompt instead of an endless wait.
        if (Now() - start >= m_nTimeOutSeconds) {
            if (!TimeOutSaysRetry())
                return ReadStep::Aborted;
            start = Now();
        }
    }
}

BOOL CMachineChannel::ReconnectLostPort(UINT question, int pass)
{
    auto* port = dynamic_cast<CCommPort*>(m_pOutPort);
    // Without an instruction that discards the half command the machine may hold, only the
    // operator can clear it, and is asked to before Retry.
    if (question == 0 && !CanDiscardHalfCommand())
        question = IDS_PORT_LOST_RETRY_CLEAR;
    for (;;) {
        if (!m_pTimeOutPrompt ||
            !m_pTimeOutPrompt->AskRetryLostPort(m_strPortName, DeviceNameForPrompt(), question, pass))
            return FALSE;
        if (!port)
            return TRUE;
        try {
            port->Reconnect();
            return TRUE;
        } catch (const CFileException&) {
            // Not back yet, or taken by another program meanwhile: asked again.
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
    if (!archive)
        m_passRecord.push_back({text, withEcho, FALSE});
    if (SendTimed(text, withEcho, archive, error) == Sent::Whole)
        return;
    // The record ends with this text: the pass sent again from its start covers it.
    while (ResendPass(error) == Sent::PortReopened) {
    }
}

CMachineChannel::Sent CMachineChannel::ResendPass(int& error, BOOL skipLastReply)
{
    // A machine that echoes the pass echoes its lead-in too.
    const BOOL echo = std::any_of(m_passRecord.begin(), m_passRecord.end(),
                                  [](const PassPiece& piece) { return piece.withEcho; });
    // The machine may hold the command the lost line cut in two, and whatever it reads next
    // would complete it: it is told to discard it where its language can; otherwise the
    // operator was asked to clear the machine before Retry.
    if (SendTimed(DiscardHalfCommand() + LiftWhereItStands(), echo, nullptr, error) == Sent::PortReopened)
        return Sent::PortReopened;
    m_nCommandsSent = 0;
    m_strLastCommand.Empty();
    m_strInProgress.Empty();
    const std::size_t count = m_passRecord.size() - (skipLastReply && !m_passRecord.empty() ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
        const PassPiece& piece = m_passRecord[i];
        if (piece.reply) {
            // The machine answers as it did the first time; the pass already acted on that.
            CString ignored;
            if (ReadReplyLine(ignored, error) == Sent::PortReopened)
                return Sent::PortReopened;
        } else if (SendTimed(piece.text, piece.withEcho, nullptr, error) == Sent::PortReopened) {
            return Sent::PortReopened;
        }
    }
    return Sent::Whole;
}

CMachineChannel::Sent CMachineChannel::SendTimed(const CString& text, BOOL withEcho, CArchive* archive, int& error)
{
    const int length = text.GetLength();
    std::int64_t startTime = 0;
    BOOL retryPending = FALSE;
    // Keeps what the machine has not been sent of the text, for the ending of a stopped job.
    auto stopAt = [&](int next) { m_strUnsent = text.Mid(next); };
    m_strUnsent.Empty();
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        for (;;) {
            const PortStep step = WriteCharTimed(c, archive, startTime, retryPending);
            if (step == PortStep::Aborted) {
                stopAt(i);
                AbandonOutput(error);
            }
            if (step == PortStep::PortLost) {
                error = IDS_PORT_LOST_JOB_ENDED;
                AfxThrowUserException();
            }
            if (step == PortStep::Reopened)
                return Sent::PortReopened;
            if (step == PortStep::Done)
                break;
            // A device that does not take the character may keep the job here for minutes:
            // the window goes on painting and Escape is heard meanwhile.
            PumpInput();
            if (PollEscapeKey()) {
                stopAt(i);
                AbandonOutput(error);
            }
        }
        if (!archive)
            NoteSent(c);
        PumpInput();
        if (PollEscapeKey()) {
            stopAt(i + 1);
            AbandonOutput(error);
        }
        if (!withEcho)
            continue;
        BYTE echo = 0;
        ReadStep step = ReadByteTimed(echo);
        char expected = c;
        if (step == ReadStep::Got && c == '\r') {
            step = ReadByteTimed(echo);
            expected = '\n';
        }
        if (step == ReadStep::Reopened)
            return Sent::PortReopened;
        if (step != ReadStep::Got) {
            stopAt(i + 1);
            EndRead(step, error);
        }
        if (echo != static_cast<BYTE>(expected)) {
            error = IDS_REMOTE_SENSING_FAILED;
            AfxThrowUserException();
        }
    }
    return Sent::Whole;
}

void CMachineChannel::WaitUntilPassSent(int pass, int& error)
{
    auto* port = dynamic_cast<CCommPort*>(m_pOutPort);
    if (!port || !m_bPortTimeOut || m_pPrinter || m_pTextDC)
        return;
    std::int64_t start = Now();
    for (;;) {
        try {
            if (port->WaitUntilSent(kPassDrainSliceMs))
                return;
        } catch (const CFileException& e) {
            if (!CCommPort::IsDeviceGone(e))
                throw;
            // The bytes still in the port went with it: the pass may have reached the machine
            // cut off anywhere, so it is told and, on Retry, sent again from its beginning.
            const UINT question =
                CanDiscardHalfCommand() ? IDS_PORT_LOST_AT_PASS_END : IDS_PORT_LOST_AT_PASS_END_CLEAR;
            if (!ReconnectLostPort(question, pass)) {
                m_bLostAtPassEnd = TRUE;
                error = IDS_PORT_LOST_JOB_ENDED;
                AfxThrowUserException();
            }
            while (ResendPass(error) == Sent::PortReopened) {
            }
            start = Now();
            continue;
        }
        PumpInput();
        if (PollEscapeKey())
            AbandonOutput(error);
        // A machine that holds the line for good is asked about as one that takes nothing.
        if (Now() - start >= m_nTimeOutSeconds) {
            if (!TimeOutSaysRetry())
                AbandonOutput(error);
            start = Now();
        }
    }
}

void CMachineChannel::StartPassRecord()
{
    m_bLostAtPassEnd = FALSE;
    m_passRecord.clear();
    m_nCommandsSent = 0;
    m_strLastCommand.Empty();
    m_strInProgress.Empty();
    m_strUnsent.Empty();
}

void CMachineChannel::NoteSent(char c)
{
    const char end = CommandEnd();
    if (!end)
        return;
    if (c == end) {
        if (m_bCountCommands) {
            ++m_nCommandsSent;
            m_strLastCommand = m_strInProgress;
        }
        m_strInProgress.Empty();
    } else if (m_strInProgress.GetLength() < kMaxReplyLength) {
        m_strInProgress += c;
    }
}

BOOL CMachineChannel::RestOfCommand(CString& rest) const
{
    rest.Empty();
    const char end = CommandEnd();
    if (m_strInProgress.IsEmpty())
        return TRUE;
    const int at = end ? m_strUnsent.Find(end) : -1;
    if (at < 0)
        return FALSE;
    rest = m_strUnsent.Left(at + 1);
    return TRUE;
}

BOOL CMachineChannel::MayHoldHalfCommand(const CString& portName) const
{
    return !portName.IsEmpty() && GetDeviceList().MayHoldHalfCommand(portName);
}

void CMachineChannel::ForgetHalfCommand()
{
    GetDeviceList().SetMayHoldHalfCommand(m_strPortName, FALSE);
}

void CMachineChannel::DiscardHeldHalfCommand(int& error)
{
    if (!m_pOutPort || !MayHoldHalfCommand(m_strPortName))
        return;
    const CString discard = DiscardHalfCommand();
    if (!discard.IsEmpty())
        WriteToPortOrFile(discard, FALSE, nullptr, error);
    ForgetHalfCommand();
}

BOOL CMachineChannel::SendSafeEnding(CCommPort& target, int stopError)
{
    CCommPort* port = &target;
    // Whatever the machine reads next may complete a half command it holds: it is remembered
    // until the operator has cleared it or the language's discard has been sent.
    GetDeviceList().SetMayHoldHalfCommand(m_strPortName, TRUE);
    if (!port->IsOpen())
        return FALSE;
    const CString discard = DiscardHalfCommand();
    CString ending;
    // A machine that stopped the job itself (a wrong echo, its emergency stop, a reply that
    // makes no sense) is to be reset by the operator: it is sent nothing more.
    const BOOL machineFailed = stopError != 0 && stopError != kOutputCancelled;
    if (machineFailed) {
        port->DiscardPending();
        return FALSE;
    }
    if (!discard.IsEmpty()) {
        // What the port still holds is thrown away with the machine's half command.
        port->DiscardPending();
        ending = discard + LiftWhereItStands();
    } else {
        // What the port holds is whole commands of the job, perhaps ending in the command in
        // progress: that one is finished from the job's own bytes, and then the tool lifted.
        // A language whose commands have no end of their own gives no way to tell where the
        // machine stands in one: nothing is sent.
        CString rest;
        if (!CommandEnd() || !RestOfCommand(rest)) {
            port->DiscardPending();
            return FALSE;
        }
        ending = rest + LiftWhereItStands();
    }
    COMMTIMEOUTS timeouts;
    if (ending.IsEmpty() || !port->GetCommTimeouts(timeouts)) {
        port->DiscardPending();
        return FALSE;
    }
    BOOL sent = FALSE;
    COMMTIMEOUTS brief = timeouts;
    brief.WriteTotalTimeoutMultiplier = 0;
    brief.WriteTotalTimeoutConstant = kSafeEndingMs;
    port->SetCommTimeouts(brief);
    try {
        port->Write(ending.c_str(), static_cast<UINT>(ending.GetLength()));
        sent = port->WaitUntilSent(kSafeEndingDrainMs);
    } catch (const CException&) {
        // A machine that takes nothing more is left as it is.
    }
    port->SetCommTimeouts(timeouts);
    if (sent)
        ForgetHalfCommand();
    else
        port->DiscardPending();
    return sent;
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
