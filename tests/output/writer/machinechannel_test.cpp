// The writer's channel to a device: port time-outs and Escape, echoes, bounded replies and
// the pages of a printer's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "output/odevice.h"
#include "output/plotterlanguage.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"

namespace {


// A port that refuses every write until told otherwise, on a clock the test moves.
class StuckPort : public CMemFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        ++attempts;
        if (*clock < unblockAt)
            throw CFileException(CFileException::diskFull);
        CMemFile::Write(buffer, count);
    }
    std::int64_t* clock = nullptr;
    std::int64_t unblockAt = 0;
    int attempts = 0;
};

// A port whose device goes away once, after taking the given number of bytes; what it took
// before and after is kept apart.
class VanishingPort : public CMemFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        if (!gone && Data().size() + count > takes) {
            gone = true;
            throw CFileException(CFileException::hardIO, ENODEV);
        }
        CMemFile::Write(buffer, count);
    }
    std::string Taken() const { return std::string(Data().begin(), Data().end()); }
    std::size_t takes = 0;
    bool gone = false;
};

class CountingPrompt : public COutputTimeOutPrompt {
public:
    BOOL AskRetry(const CString& port, const CString&) override
    {
        ++asked;
        lastPort = port;
        return asked <= retries;
    }
    BOOL AskRetryLostPort(const CString& port, const CString&, UINT message, int) override
    {
        lostMessage = message;
        ++askedLost;
        lastPort = port;
        return askedLost <= retries;
    }
    int asked = 0;
    int askedLost = 0;
    UINT lostMessage = 0;
    int retries = 0;
    CString lastPort;
};

class RecordingTextPrinter : public CTextPrinter {
public:
    BOOL TextOut(int x, int y, const CString& text) override
    {
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text.str());
        return TRUE;
    }
    int DrawText(const CString&, const RECT&, UINT) override { return 1; }
    int SaveDC() override { return 1; }
    BOOL RestoreDC(int) override { return TRUE; }
    int EndPage() override { ++pages; return 1; }
    int StartPage() override { return 1; }
    std::vector<std::string> calls;
    int pages = 0;
};

TEST(MachineChannel, WritesNothingOnceFailed)
{
    CPlotterLanguage type;
    CMemFile sink;
    type.m_pOutPort = &sink;
    type.WriteString(CString(std::string("a\0b", 3)));
    type.m_nError = IDS_PRINTER_SHORT_WRITE;
    type.WriteString("more");
    EXPECT_EQ(std::string(sink.Data().begin(), sink.Data().end()), std::string("a\0b", 3));
}

// The device of the port went away in the third command of the pass: Retry sends the pass again
// from its first command, never the rest of the one that was cut; Abort ends the output with the
// lost port's code, without the time-out question.
TEST(MachineChannel, ALostPortGetsThePassAgainFromItsStart)
{
    for (const int retries : {1, 0}) {
        SCOPED_TRACE(retries ? "Retry" : "Abort");
        VanishingPort port;
        port.takes = 12;
        CountingPrompt prompt;
        prompt.retries = retries;
        CPlotterLanguage type;
        type.m_pOutPort = &port;
        type.m_bPortTimeOut = TRUE;
        type.m_strPortName = "COM3";
        type.m_pTimeOutPrompt = &prompt;
        type.StartPassRecord();
        bool ended = false;
        try {
            for (const char* command : {"IN;", "SP1;", "PU10,20;", "PD30,40;"})
                type.WriteString(command);
        } catch (const CUserException&) {
            ended = true;
        }
        EXPECT_EQ(prompt.askedLost, 1);
        EXPECT_EQ(prompt.asked, 0);
        EXPECT_EQ(prompt.lastPort, "COM3");
        if (retries) {
            EXPECT_FALSE(ended);
            EXPECT_EQ(type.m_nError, 0);
            EXPECT_EQ(port.Taken(), "IN;SP1;PU10,IN;SP1;PU10,20;PD30,40;");
        } else {
            EXPECT_TRUE(ended);
            EXPECT_EQ(type.m_nError, static_cast<int>(IDS_PORT_LOST_JOB_ENDED));
            EXPECT_EQ(port.Taken(), "IN;SP1;PU10,");
        }
    }
}

// A directly controlled machine: it echoes every character (a carriage return as CR LF) and
// answers each line but a motion line with "ok"; its device goes away once, at the given read.
class EchoingMachine : public CMemFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        const std::string bytes(static_cast<const char*>(buffer), count);
        CMemFile::Write(buffer, count);
        for (const char c : bytes) {
            if (c != '\r') {
                replies += c;
                line += c;
                continue;
            }
            // A motion line is not answered: the machine is asked where it stands.
            replies += line.rfind("G0", 0) == 0 ? "\r\n" : "\r\nok\r\n";
            line.clear();
        }
    }
    UINT Read(void* buffer, UINT count) override
    {
        if (++reads == vanishAtRead) {
            replies.clear();
            // The operator clears the half line it held before Retry, as the question asks.
            line.clear();
            throw CFileException(CFileException::hardIO, ENODEV);
        }
        const UINT n = std::min<UINT>(count, static_cast<UINT>(replies.size()));
        replies.copy(static_cast<char*>(buffer), n);
        replies.erase(0, n);
        return n;
    }
    std::string Taken() const { return std::string(Data().begin(), Data().end()); }
    std::string replies;
    std::string line;
    int reads = 0;
    int vanishAtRead = 0;
};

// Gone while its reply was awaited: the pass goes again from its first line, and the reply that
// reaches the writer is the one to the line it asked with.
TEST(MachineChannel, ALostPortWhileAwaitingAReplyGetsThePassAgain)
{
    EchoingMachine machine;
    machine.vanishAtRead = 5;   // the echo of "A", CR and LF, the reply's first letter, then gone
    CountingPrompt prompt;
    prompt.retries = 1;
    CPlotterLanguage type;
    type.m_pOutPort = &machine;
    type.m_pInPort = &machine;
    type.m_bPortTimeOut = TRUE;
    type.m_pTimeOutPrompt = &prompt;
    type.StartPassRecord();
    CString reply;
    type.WriteStringWithEcho("A\r");
    type.ReadLine(reply);
    EXPECT_EQ(reply, "ok");
    type.WriteStringWithEcho("B\r");
    type.ReadLine(reply);
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(prompt.askedLost, 1);
    EXPECT_EQ(type.m_nError, 0);
    EXPECT_EQ(machine.Taken(), "A\rA\rB\r");
}

// A Conect mill under direct control whose line is cut inside its second command: nothing could
// make it forget the half line, so the question asks the operator to clear it first; Retry then
// sends no line end before the lift that could complete the half line, and the pass again.
TEST(MachineChannel, ALostConectLineAsksForTheMachineToBeClearedFirst)
{
    EchoingMachine machine;
    machine.vanishAtRead = 10;   // A, 1, CR, LF, "ok" CR LF, B, then gone at the echo of 2
    CountingPrompt prompt;
    prompt.retries = 1;
    CODevice device;
    device.m_nKind = kDeviceMiller;
    device.m_languageSetup.SetLanguage(kLangConectM1, kDeviceMiller);
    CPlotterLanguage type;
    type.m_pDevice = &device;
    type.m_strTerminator = "\r";
    type.m_strG = "G0";
    type.m_dZUpSent = 1500;
    type.m_pOutPort = &machine;
    type.m_pInPort = &machine;
    type.m_bPortTimeOut = TRUE;
    type.m_pTimeOutPrompt = &prompt;
    type.StartPassRecord();
    CString reply;
    type.WriteStringWithEcho("A1\r");
    type.ReadLine(reply);
    type.WriteStringWithEcho("B22\r");
    type.ReadLine(reply);
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(prompt.askedLost, 1);
    EXPECT_EQ(prompt.lostMessage, static_cast<UINT>(IDS_PORT_LOST_RETRY_CLEAR));
    EXPECT_EQ(type.m_nError, 0);
    EXPECT_EQ(machine.Taken(), "A1\rB2G00Z1500\rA1\rB22\r");
}

TEST(MachineChannel, PortTimeOutRetriesSilentlyThenAsks)
{
    std::int64_t now = 1000;
    StuckPort port;
    port.clock = &now;
    port.unblockAt = now + 500;
    CountingPrompt prompt;
    prompt.retries = 1;
    CPlotterLanguage type;
    type.SetClock([&] { return now++; });  // every look at the clock is one second later
    type.m_pOutPort = &port;
    type.m_bPortTimeOut = TRUE;
    type.m_strPortName = "COM2";
    type.m_pTimeOutPrompt = &prompt;
    // 240 seconds of silent retries, then the prompt; Retry gives another 240, then Abort.
    EXPECT_THROW(type.WriteString("x"), CUserException);
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_EQ(prompt.lastPort, "COM2");
    EXPECT_EQ(type.m_nError, kOutputCancelled);
    EXPECT_GE(port.attempts, 2 * 120);
}

TEST(MachineChannel, EscapeEndsAPortWrite)
{
    CMemFile port;
    CPlotterLanguage type;
    type.m_pOutPort = &port;
    type.m_bPortTimeOut = TRUE;
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_THROW(type.WriteString("abc"), CUserException);
    EXPECT_EQ(port.Data().size(), 1u);
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);
}

TEST(MachineChannel, EchoExpectsLineFeedAfterCarriageReturn)
{
    CMemFile out;
    CMemFile in(std::vector<std::uint8_t>{'o', '\r', '\n', 'k', '\r', 'x'});
    CPlotterLanguage type;
    type.m_pOutPort = &out;
    type.m_pInPort = &in;
    type.m_bPortTimeOut = TRUE;
    type.WriteStringWithEcho("o\r");
    EXPECT_THROW(type.WriteStringWithEcho("k\r"), CUserException);
    EXPECT_EQ(type.m_nError, static_cast<int>(IDS_REMOTE_SENSING_FAILED));
}

TEST(MachineChannel, ReplyLinesAreBounded)
{
    std::vector<std::uint8_t> flood(CMachineChannel::kMaxReplyLength * 3, 'a');
    CMemFile out;
    CMemFile in(flood);
    CPlotterLanguage type;
    type.m_pOutPort = &out;
    type.m_pInPort = &in;
    type.m_bPortTimeOut = TRUE;
    CString line;
    type.ReadLine(line);
    EXPECT_EQ(line.GetLength(), CMachineChannel::kMaxReplyLength);
}

TEST(MachineChannel, TextPagesByCharacterCount)
{
    RecordingTextPrinter printer;
    CPlotterLanguage type;
    type.m_pTextDC = &printer;
    type.WriteString("first");
    type.WriteString("second");
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0], "20,21:first");
    EXPECT_EQ(printer.calls[1], "20,22:second");
    const CString chunk(std::string(999, 'z'));
    type.WriteString(chunk);  // 6 + 7 + 1000 characters
    type.WriteString(chunk);  // 2013: a new page
    EXPECT_EQ(printer.pages, 1);
    EXPECT_EQ(type.m_nLinesOnPage, 0);
    type.WriteString("next");
    EXPECT_EQ(printer.calls.back(), "20,21:next");
}

}  // namespace
