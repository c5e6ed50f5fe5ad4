/*
 * Tests the writer's dialogue with a Conect mill, whose part is played by a thread at the far end
 * of a pseudo-terminal. ConectRig maps COM7 to that terminal and gives the writer one port for
 * both directions, so the writer reads back the echo of what it sent. A test queues position
 * replies, runs a writer call, then checks m_nError, the lines the mill logged or its count of
 * queries. Queue, log and count are shared by the two threads under one mutex. The mill has to
 * exist before its rig, and replies must be queued before the call that uses them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/io/commport.h"
#include "platform/io/portnames.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;

namespace {

// A Conect mill on the far end of a pseudo-terminal: echoes every character (a carriage
// return as CR LF), keeps a position that the homing and motion commands set, and answers
// "xz?" with it unless the test queued replies of its own.
class FakeMill {
public:
    // WrongEcho sends # for every character but the carriage return, yet still logs and answers
    // the line. Silent reads and drops its input, so nothing is echoed, logged or answered.
    enum class Mode { Normal, WrongEcho, Silent };

    explicit FakeMill(Mode mode = Mode::Normal) : m_mode(mode)
    {
        // The slave descriptor is closed again at once, because the port opens that end itself
        // through m_path.
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        ::close(slave);
        m_path = name;
        // Raw mode stops the terminal layer from echoing or changing line ends, so the port sees
        // just the bytes that Run sends.
        termios tio {};
        ::tcgetattr(m_master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_master, TCSANOW, &tio);
        // Started last: Run uses m_master, and the raw settings must be in place before the first
        // byte.
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeMill()
    {
        // The thread is joined before the descriptor is closed, so Run never polls a closed one.
        // An idle thread notices m_stop within about 20 ms, the time-out of its poll.
        m_stop = true;
        m_thread.join();
        ::close(m_master);
    }
    const std::string& Path() const { return m_path; }
    void QueueReply(const std::string& reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies.push_back(reply);
    }
    std::vector<std::string> Lines()
    {
        // Returns a copy made under the lock, so a test can search it while the mill goes on
        // logging.
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    int Queries()
    {
        std::lock_guard lock(m_mutex);
        return m_queries;
    }

private:
    void Send(const std::string& s) { (void)!::write(m_master, s.data(), s.size()); }
    void Run()
    {
        std::string line;
        while (!m_stop) {
            pollfd p {m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char c = 0;
            if (::read(m_master, &c, 1) != 1)
                continue;
            if (m_mode == Mode::Silent)
                continue;
            if (m_mode == Mode::WrongEcho)
                Send(c == '\r' ? "\r\n" : "#");
            else
                Send(c == '\r' ? "\r\n" : std::string(1, c));
            if (c != '\r') {
                line += c;
                continue;
            }
            // The echo of the carriage return has already gone out, so a reply follows it on the
            // wire. The line is passed on without that character.
            Answer(line);
            line.clear();
        }
    }
    void Answer(const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
        if (line == "xz?") {
            ++m_queries;
            std::string reply;
            // A queued reply is used once and leaves m_x, m_y and m_z alone. With the queue empty
            // the mill reports its own position: after zdZ16000 from the start it says x0y0z16000.
            if (!m_replies.empty()) {
                reply = m_replies.front();
                m_replies.pop_front();
            } else {
                reply = "x" + Num(m_x) + "y" + Num(m_y) + "z" + Num(m_z);
            }
            Send(reply + "\r\n");
            return;
        }
        // strtod stops at the next letter, so G01X100Y0Z0F60 gives 100, 0 and 0. An axis missing
        // from the line becomes 0 instead of keeping its value.
        auto valueAfter = [&](char axis) {
            const auto at = line.find(axis);
            return at == std::string::npos ? 0.0 : std::strtod(line.c_str() + at + 1, nullptr);
        };
        if (line.rfind("zdZ", 0) == 0)
            m_z = std::strtod(line.c_str() + 3, nullptr);
        else if (line.rfind("ydY", 0) == 0)
            m_y = std::strtod(line.c_str() + 3, nullptr);
        else if (line.rfind("xdX", 0) == 0)
            m_x = std::strtod(line.c_str() + 3, nullptr);
        else if (line.rfind("G0", 0) == 0) {
            m_x = valueAfter('X');
            m_y = valueAfter('Y');
            m_z = valueAfter('Z');
        }
    }
    // Drops the fraction, so a position of 100.5 is reported as 100.
    static std::string Num(double v) { return std::to_string(static_cast<long long>(v)); }

    Mode m_mode;
    int m_master = -1;
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::mutex m_mutex;
    std::deque<std::string> m_replies;
    std::vector<std::string> m_lines;
    int m_queries = 0;
    double m_x = 0, m_y = 0, m_z = 0;
};

class ScriptedDatum : public CZDatumPrompt {
public:
    BOOL Run(CPlotterLanguage&, CZDatumExchange& exchange) override
    {
        ++runs;
        // Copied before the datum is filled in, so seen holds what the writer passed to the
        // prompt.
        seen = exchange;
        exchange.m_dDatumZ = 1.5;
        return answer;
    }
    int runs = 0;
    BOOL answer = TRUE;
    CZDatumExchange seen;
};

class AbortOnTimeOut : public COutputTimeOutPrompt {
public:
    BOOL AskRetry(const CString&, const CString&) override
    {
        ++asked;
        // Declines the retry, which the writer reports as kOutputCancelled.
        return FALSE;
    }
    int asked = 0;
};

// A Conect writer talking to the fake mill through a real port object.
struct ConectRig {
    explicit ConectRig(FakeMill& mill, int language = 12) : rig(kDeviceMiller, language)
    {
        table.SetDevicePath("COM7", mill.Path());
        use = std::make_unique<CPortNameTable::Install>(table);
        if (!port.Open("COM7", CFile::modeReadWrite))
            throw std::runtime_error("port");
        COMMTIMEOUTS t;
        t.ReadIntervalTimeout = 20;
        t.ReadTotalTimeoutConstant = 50;
        t.WriteTotalTimeoutConstant = 500;
        port.SetCommTimeouts(t);
        CPlotterLanguage& w = rig.writer;
        w.m_pOutPort = &port;
        w.m_pInPort = &port;
        w.m_bPortTimeOut = TRUE;
        w.m_nTimeOutSeconds = 1;
        w.m_strTerminator = "\r";
        w.m_strM = "M0";
        w.m_strG = "G0";
        w.m_pTimeOutPrompt = &timeOut;
    }
    // Members are destroyed in reverse order: the port goes first, then the installation, and the
    // table it refers to last.
    CPortNameTable table;
    std::unique_ptr<CPortNameTable::Install> use;
    Rig rig;
    CCommPort port;
    AbortOnTimeOut timeOut;
};

// Turns a failed query into the writer's error code. 0 means that no CUserException came, so a
// case that expects an error also fails when the query succeeds.
int ErrorAfterQuery(CPlotterLanguage& w)
{
    double x = 0, y = 0, z = 0;
    try {
        w.QueryPosition(x, y, z);
    } catch (const CUserException&) {
        return w.m_nError;
    }
    return 0;
}

TEST(ConectControl, PositionReplies)
{
    FakeMill mill;
    ConectRig c(mill);
    CPlotterLanguage& w = c.rig.writer;
    double x = 0, y = 0, z = 0;
    mill.QueueReply("x100y200z300");
    EXPECT_EQ(w.QueryPosition(x, y, z), 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(z, 300);

    // A G in place of the Z value makes the writer ask again: the first reply is used up and the
    // result comes from the second, still with return value 1.
    mill.QueueReply("x100y200zG");
    mill.QueueReply("x1y2z3");
    EXPECT_EQ(w.QueryPosition(x, y, z), 1);
    EXPECT_EQ(z, 3);

    // A question mark after z makes the writer send "clear" and query again. The coordinates are
    // then those of the second reply, but the return value is 0.
    mill.QueueReply("x100y200z?");
    mill.QueueReply("x4y5z6");
    EXPECT_EQ(w.QueryPosition(x, y, z), 0);
    EXPECT_EQ(x, 4);
    const auto lines = mill.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "clear"), lines.end());
}

TEST(ConectControl, MalformedRepliesAndEmergencyStop)
{
    struct Case {
        const char* reply;
        int error;
    } cases[] = {
        {"x100y200", IDS_CONECT_BAD_REPLY},
        {"x100y200z", IDS_CONECT_BAD_REPLY},
        {"", IDS_CONECT_BAD_REPLY},
        {"y1x2z3", IDS_CONECT_BAD_REPLY},
        {"x1y2zabc", IDS_CONECT_BAD_REPLY},
        {"x1y2z1e999", IDS_CONECT_BAD_REPLY},
        {"goes?", IDS_CONECT_EMERGENCY_STOP},
        {"xyzes?", IDS_CONECT_EMERGENCY_STOP},
    };
    // A new mill and rig for each case, so no reply or error code carries over. The empty reply
    // goes out as a bare CR LF, and 1e999 is too large for a double.
    for (const auto& k : cases) {
        FakeMill mill;
        ConectRig c(mill);
        mill.QueueReply(k.reply);
        EXPECT_EQ(ErrorAfterQuery(c.rig.writer), k.error) << "reply " << k.reply;
    }
}

TEST(ConectControl, GuardOpenAsksAndCancelEnds)
{
    FakeMill mill;
    ConectRig c(mill);
    CScriptedAnswerer answers;
    // The answer must be queued before the query, which shows the guard message while it runs. The
    // list of shown ids also proves that it was asked once.
    answers.QueueAnswer(IDCANCEL);
    mill.QueueReply("x1y2zgo?");
    EXPECT_EQ(ErrorAfterQuery(c.rig.writer), kOutputCancelled);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_CONECT_CLOSE_GUARD});
}

TEST(ConectControl, EchoMismatchEndsTheJob)
{
    FakeMill mill(FakeMill::Mode::WrongEcho);
    ConectRig c(mill);
    EXPECT_THROW(c.rig.writer.SendConectCommand("man\r"), CUserException);
    EXPECT_EQ(c.rig.writer.m_nError, IDS_REMOTE_SENSING_FAILED);
}

TEST(ConectControl, SilentMillEndsInTheTimeOutPrompt)
{
    FakeMill mill(FakeMill::Mode::Silent);
    ConectRig c(mill);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.rig.writer.SendConectCommand("man\r"), CUserException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(c.timeOut.asked, 1);
    EXPECT_EQ(c.rig.writer.m_nError, kOutputCancelled);
}

TEST(ConectControl, MotionLineToleranceAndRetries)
{
    FakeMill mill;
    ConectRig c(mill);
    CPlotterLanguage& w = c.rig.writer;
    // 100.5 is half a unit from the target of 100 and still accepted, so one query is enough.
    mill.QueueReply("x100.5y0z0");
    w.SendConectLine("G01X100Y0Z0F60\r", 100, 0, 0);
    EXPECT_EQ(mill.Queries(), 1);
    // 100.6 is outside the tolerance, so the writer queries again without resending the line: 1 +
    // 2 = 3 queries so far.
    mill.QueueReply("x100.6y0z0");
    mill.QueueReply("x100y0z0");
    w.SendConectLine("G01X100Y0Z0F60\r", 100, 0, 0);
    EXPECT_EQ(mill.Queries(), 3);
    // Three misses send the line again.
    for (int i = 0; i < 3; ++i)
        mill.QueueReply("x90y0z0");
    // After the third x90 the queue is empty, and the repeated line is answered from the mill's
    // own position, x100. The line is thus logged once for each of the first two calls and twice
    // here, four in all.
    w.SendConectLine("G01X100Y0Z0F60\r", 100, 0, 0);
    const auto lines = mill.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G01X100Y0Z0F60"), 4);
}

TEST(ConectControl, HomingAndDatum)
{
    FakeMill mill;
    ConectRig c(mill, 12);
    CPlotterLanguage& w = c.rig.writer;
    c.rig.device.m_nSpindleControl = 1;
    ScriptedDatum datum;
    w.SetZDatumPrompt(&datum);
    w.ResetForPass(0);
    w.m_nDatumMode = 3;
    w.WriteJobHeader(100, 50, "Mill", "mill.cnc");
    EXPECT_EQ(w.m_nError, 0);
    const auto lines = mill.Lines();
    // The park commands do not move the fake mill; zdZ, ydY and xdX do, so its own replies satisfy
    // the checks. These moves are followed by two queries, one to wait and one to compare the
    // position.
    const std::vector<std::string> homing = {"mill", "xz?", "M04 S12000", "xz?", "M08", "xz?", "park-z", "xz?",
                                             "zdZ16000", "xz?", "xz?", "park-y", "xz?", "ydY10000", "xz?", "xz?",
                                             "park-x", "xz?", "xdX10000", "xz?", "xz?", "M09", "xz?", "M05", "xz?",
                                             "man", "xz?", "xz?", "auto", "xz?"};
    EXPECT_EQ(lines, homing);
    EXPECT_EQ(datum.runs, 1);
    EXPECT_EQ(datum.seen.m_dHomeZ, 16000);
    // The home height less 100 times the 1.5 that ScriptedDatum enters: 16000 - 150 = 15850.
    EXPECT_EQ(w.m_dZOffset, 16000 - 100 * 1.5);
    EXPECT_EQ(w.m_dZ, 16000);
    EXPECT_EQ(w.m_ptToolChange.x, 10000);
}

TEST(ConectControl, HomingPositionNotMet)
{
    FakeMill mill;
    ConectRig c(mill, 9);
    ScriptedDatum datum;
    c.rig.writer.SetZDatumPrompt(&datum);
    c.rig.writer.ResetForPass(0);
    // mill, the three spindle commands, park-z and zdZ15000 each wait for a position; the
    // check that follows finds the Z axis elsewhere.
    for (int i = 0; i < 6; ++i)
        mill.QueueReply("x0y0z0");
    // The first six replies need only be readable positions. This one is compared with the 15000
    // just sent, and z1 ends the job.
    mill.QueueReply("x0y0z1");
    EXPECT_THROW(c.rig.writer.WriteJobHeader(100, 50, "Mill", "mill.cnc"), CUserException);
    EXPECT_EQ(c.rig.writer.m_nError, IDS_CONECT_INIT_FAILED);
}

TEST(ConectControl, ToAFileNothingWaits)
{
    Rig rig(kDeviceMiller, 13);
    rig.writer.ResetForPass(0);
    rig.writer.WriteJobHeader(100, 50, "Mill", "mill.cnc");
    // Without a port, the whole output is the one travel line, so the job header added nothing to
    // it. The 500 set here comes back as the line's Z.
    rig.writer.m_dZUpSent = 500;
    rig.writer.PenUpTo(CDPoint(10, 10), 0, 0);
    EXPECT_EQ(rig.Out(), "G00X10Y10Z500F1000\r");
}

}  // namespace
