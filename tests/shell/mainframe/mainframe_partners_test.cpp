// The frame's side of the partner links, against partners played by local sockets of the test.
// Waits are for outcomes and order, never for something not to happen by a given time: where
// a message must be ignored, a later message or the end of the connection marks that the
// frame has seen it.
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <unistd.h>

#include "platform/base/messageservice.h"
#include "platform/io/partnerlink.h"
#include "shell/partnermessages.h"
#include "tests/shell/mainframe/mainframefixture.h"

namespace {

constexpr int kWaitMs = 10000;   // generous: a busy machine may be slow, a pass is quick

struct Frame {
    CString name;
    std::int64_t w = 0, l = 0;
};

class FakePartner {
public:
    // Connects and waits until the link has taken the connection in.
    explicit FakePartner(const CPartnerLink& link)
    {
        const std::size_t before = link.Partners().size();
        m_socket.connectToServer(QString::fromStdString(link.SocketPath()));
        m_connected = m_socket.waitForConnected(kWaitMs);
        if (m_connected) ProcessUntil([&] { return link.Partners().size() > before; }, kWaitMs);
        m_connected = m_connected && link.Partners().size() > before;
    }
    bool Connected() const { return m_connected; }
    void Send(const char* name, std::int64_t w, std::int64_t l)
    {
        const std::string f = CPartnerLink::EncodeFrame(name, w, l);
        m_socket.write(f.data(), static_cast<qint64>(f.size()));
        m_socket.flush();
    }
    // The next message from the frame, letting the frame run meanwhile.
    bool Next(Frame& out)
    {
        bool got = false;
        ProcessUntil(
            [&] {
                Take();
                got = CPartnerLink::DecodeFrame(m_buffer, out.name, out.w, out.l) == 1;
                return got;
            },
            kWaitMs);
        return got;
    }
    // Leaves, and returns once the link has let the connection go: everything sent before
    // has been handled by then.
    void LeaveAndWait(const CPartnerLink& link, std::size_t remaining)
    {
        m_socket.disconnectFromServer();
        ProcessUntil([&] { return link.Partners().size() == remaining; }, kWaitMs);
    }
    // Waits until the frame drops this connection and gives what it had sent before.
    std::string DroppedAndRest()
    {
        ProcessUntil([&] { Take(); return m_socket.state() == QLocalSocket::UnconnectedState; }, kWaitMs);
        Take();
        return m_buffer;
    }
    bool Dropped() const { return m_socket.state() == QLocalSocket::UnconnectedState; }

private:
    void Take()
    {
        const QByteArray data = m_socket.readAll();
        m_buffer.append(data.constData(), static_cast<std::size_t>(data.size()));
    }
    QLocalSocket m_socket;
    std::string m_buffer;
    bool m_connected = false;
};

// Records each message with what the frame had done by the time it was shown.
class RecordingPresenter : public IMessagePresenter {
public:
    explicit RecordingPresenter(TestMainFrame& frame) : m_frame(frame), m_previous(SetMessagePresenter(this)) {}
    ~RecordingPresenter() override { SetMessagePresenter(m_previous); }
    int Show(const MessageRequest& r) override
    {
        shown.push_back({r.stringId, m_frame.document.endedWith.size(), m_frame.TopArea().GetPrompt()});
        return IDOK;
    }
    void Beep(UINT) override {}
    struct Shown {
        UINT id;
        std::size_t toolsEnded;
        int topPrompt;
    };
    std::vector<Shown> shown;

private:
    TestMainFrame& m_frame;
    IMessagePresenter* m_previous;
};

bool IsMessage(const Frame& f, const char* name, std::int64_t w, std::int64_t l) { return f.name == name && f.w == w && f.l == l; }

class PartnerLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.Start());
        frame().document.endedWith.clear();
    }
    TestMainFrame& frame() { return app.Frame(); }
    // Starts the embroidery hand-off with a stand-in program, then lets this process play the
    // started partner.
    void StartEmbroidery()
    {
        frame().EmbroideryPartnerPath = "/bin/true";
        ASSERT_EQ(frame().StartEmbroideryPartner(), 0);
        frame().EmbroideryLink().RestrictToProcess(::getpid());
    }
    MainFrameApp app;
};

}  // namespace

TEST_F(PartnerLinks, MillerTakesTheDrawingAndIsAcknowledged)
{
    RecordingPresenter messages(frame());
    CPartnerLink& link = frame().MillerLink();
    FakePartner miller(link), bystander(link);
    ASSERT_TRUE(miller.Connected() && bystander.Connected());
    ProcessUntil([&] { return link.Partners().size() == 2; }, kWaitMs);

    frame().BeginMillerHandOff();
    Frame f;
    for (FakePartner* p : {&miller, &bystander}) {   // the offer goes to everyone listening
        ASSERT_TRUE(p->Next(f));
        EXPECT_TRUE(IsMessage(f, "ProcessIt", 0, 1));
    }
    // Only (0, 2) answers the offer; the program's own broadcasts and other pairs do not.
    for (auto [w, l] : {std::pair<std::int64_t, std::int64_t>{0, 1}, {0, 3}, {1, 2}, {0, 0}}) {
        frame().OnProcessItMessage(link.Partners()[0], w, l);
        EXPECT_TRUE(frame().document.endedWith.empty()) << w << "," << l;
    }
    miller.Send("ProcessIt", 0, 2);
    for (FakePartner* p : {&miller, &bystander}) {
        ASSERT_TRUE(p->Next(f));
        EXPECT_TRUE(IsMessage(f, "ProcessIt", 0, 3));
    }
    ProcessUntil([&] { return !frame().document.endedWith.empty(); }, kWaitMs);
    EXPECT_EQ(frame().document.endedWith.size(), 1u);

    // With no hand-off pending an answer means nothing.
    miller.Send("ProcessIt", 0, 2);
    miller.LeaveAndWait(link, 1);
    EXPECT_EQ(frame().document.endedWith.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PartnerLinks, SilentMillerTimesOutWith1078)
{
    RecordingPresenter messages(frame());
    frame().TopArea().SetPrompt(511);
    frame().BeginMillerHandOff();
    ProcessUntil([&] { return !frame().document.endedWith.empty(); }, kWaitMs);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 1078u);
    EXPECT_EQ(messages.shown[0].toolsEnded, 0u);    // the message comes before the tool ends
    EXPECT_EQ(messages.shown[0].topPrompt, 20032);   // with the calling prompt cleared
    EXPECT_EQ(frame().document.endedWith.size(), 1u);

    // An answer after the time-out is too late: the hand-off is over.
    FakePartner late(frame().MillerLink());
    ASSERT_TRUE(late.Connected());
    late.Send("ProcessIt", 0, 2);
    late.LeaveAndWait(frame().MillerLink(), 0);
    EXPECT_EQ(frame().document.endedWith.size(), 1u);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(PartnerLinks, EmbroideryPartnerConversation)
{
    RecordingPresenter messages(frame());
    CPartnerLink& link = frame().EmbroideryLink();
    const std::int64_t self = CMainFrame::PartnerSelfId();
    StartEmbroidery();
    FakePartner partner(link);
    ASSERT_TRUE(partner.Connected());
    ProcessUntil([&] { return link.Partners().size() == 1; }, kWaitMs);
    const std::intptr_t partnerId = link.Partners()[0];

    // Before the partner is known the frame's size changes tell nobody: the first thing the
    // partner hears is the answer to its announcement.
    frame().OnSize(1, 0, 0);
    frame().OnSize(0, 800, 600);
    partner.Send("EmbrosaIt", 4242, 0);
    Frame f;
    ASSERT_TRUE(partner.Next(f));
    EXPECT_TRUE(IsMessage(f, "EmbrosaIt", self, 0));
    EXPECT_EQ(frame().EmbroideryConnected, 1);
    EXPECT_EQ(frame().EmbroideryPartner(), partnerId);

    partner.Send("EmbrosaIt", 4242, 2);
    ASSERT_TRUE(partner.Next(f));
    EXPECT_TRUE(IsMessage(f, "EmbrosaIt", self, 3));

    // Another connection can neither query, end the tool nor close the partner.
    FakePartner other(link);
    ASSERT_TRUE(other.Connected());
    ProcessUntil([&] { return link.Partners().size() == 2; }, kWaitMs);
    other.Send("EmbrosaIt", 4242, 2);
    other.Send("EmbrosaIt", 4242, 4);
    other.Send("EmbrosaIt", 4242, 99);
    other.LeaveAndWait(link, 1);
    EXPECT_TRUE(frame().document.endedWith.empty());
    EXPECT_EQ(frame().EmbroideryPartner(), partnerId);
    partner.Send("EmbrosaIt", 4242, 2);
    ASSERT_TRUE(partner.Next(f));
    EXPECT_TRUE(IsMessage(f, "EmbrosaIt", self, 3));

    // Minimising tells the partner once, restoring tells it again.
    frame().OnSize(1, 0, 0);
    frame().OnSize(1, 0, 0);
    frame().OnSize(2, 1280, 800);
    ASSERT_TRUE(partner.Next(f));
    EXPECT_TRUE(IsMessage(f, "EmbrosaIt", self, 22));
    ASSERT_TRUE(partner.Next(f));
    EXPECT_TRUE(IsMessage(f, "EmbrosaIt", self, 21));

    partner.Send("EmbrosaIt", 4242, 4);
    ProcessUntil([&] { return !frame().document.endedWith.empty(); }, kWaitMs);
    EXPECT_EQ(frame().document.endedWith.size(), 1u);

    // After closing, the partner is forgotten and hears nothing more.
    partner.Send("EmbrosaIt", 4242, 99);
    ProcessUntil([&] { return frame().EmbroideryPartner() == 0; }, kWaitMs);
    EXPECT_EQ(frame().EmbroideryPartner(), 0);
    EXPECT_EQ(frame().EmbroideryConnected, 0);
    frame().OnSize(1, 0, 0);
    frame().OnSize(0, 800, 600);
    // A new hand-off drops the old connection; it must have had nothing more to read.
    StartEmbroidery();
    EXPECT_EQ(partner.DroppedAndRest(), "");

    // The time-out of the embroidery link was stopped by the announcement.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PartnerLinks, EmbroideryLinkListensOnlyToTheStartedProgram)
{
    RecordingPresenter messages(frame());
    CPartnerLink& link = frame().EmbroideryLink();
    // Without a hand-off an announcement is not taken.
    FakePartner early(link);
    ASSERT_TRUE(early.Connected());
    early.Send("EmbrosaIt", 1, 0);
    early.LeaveAndWait(link, 0);
    EXPECT_EQ(frame().EmbroideryPartner(), 0);
    EXPECT_EQ(frame().EmbroideryConnected, 0);

    // Once a program is started, a connection of any other process is dropped, so its
    // announcement is never heard and the hand-off times out with 1088.
    FakePartner stranger(link);
    ASSERT_TRUE(stranger.Connected());
    ProcessUntil([&] { return link.Partners().size() == 1; }, kWaitMs);
    frame().EmbroideryPartnerPath = "/bin/true";
    ASSERT_EQ(frame().StartEmbroideryPartner(), 0);
    stranger.Send("EmbrosaIt", 1, 0);
    EXPECT_EQ(stranger.DroppedAndRest(), "");
    ProcessUntil([&] { return !frame().document.endedWith.empty(); }, kWaitMs);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 1088u);
    EXPECT_EQ(messages.shown[0].toolsEnded, 0u);
    EXPECT_EQ(frame().document.endedWith.size(), 1u);
    EXPECT_EQ(frame().EmbroideryPartner(), 0);
}
