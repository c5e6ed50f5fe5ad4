/*
 * Exercises a partner link over real local sockets and real folders, then launches a program with
 * awkward arguments. The fixture listens on a socket in a temporary folder named after the
 * process, and its handler appends what arrives to a list the tests inspect. Link and client
 * sockets live in one thread, so a test has to pump the event loop after it connects or writes
 * before it can look at the result. The folder tests do without the fixture and prepare their own
 * directories, because the state found before listening is what they vary.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/partnerlink.h"

namespace {

struct Received {
    CString name;
    std::intptr_t sender;
    std::int64_t w, l;
};

// Checks the condition before each round of events, so one that already holds processes nothing. A
// timeout is not reported: the callers check the outcome themselves afterwards.
void PumpUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PartnerLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static because QCoreApplication keeps references to argc and argv for as long as it
        // lives. The application is made once and left in place for later tests, as a process may
        // have just one.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        m_dir = std::filesystem::temp_directory_path() / ("ostrela-link-" + std::to_string(::getpid()));
        // Process numbers are reused, so a folder of the same name may remain from an earlier run.
        std::filesystem::remove_all(m_dir);
        // Neither the outer nor the inner folder exists at this point, so Listen has to make both.
        // A failure here is fatal and the test body does not run.
        ASSERT_TRUE(m_link.Listen((m_dir / "ostrela" / "partner-link").string()));
        m_link.SetHandler([this](const CString& n, std::intptr_t s, std::int64_t w, std::int64_t l) {
            m_got.push_back({n, s, w, l});
        });
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
    CPartnerLink m_link;
    std::vector<Received> m_got;
};

} // namespace

TEST_F(PartnerLinkTest, FolderIsPrivateAndFramesArrive)
{
    struct stat st {};
    ASSERT_EQ(::stat((m_dir / "ostrela").c_str(), &st), 0);
    // The mask takes off the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QLocalSocket partner;
    partner.connectToServer(QString::fromStdString(m_link.SocketPath()));
    ASSERT_TRUE(partner.waitForConnected(1000));
    // The client can count as connected before the link has accepted it; that happens in the event
    // loop.
    PumpUntil([&] { return !m_link.Partners().empty(); });
    ASSERT_EQ(m_link.Partners().size(), 1u);

    // Two frames in one write, the second split across writes.
    const std::string a = CPartnerLink::EncodeFrame("ProcessIt", 0, 2);
    const std::string b = CPartnerLink::EncodeFrame("EmbrosaIt", 1234, 99);
    // The first write carries all of a and five bytes of b. The length is given so that the write
    // does not depend on where a zero byte falls in a frame.
    partner.write((a + b.substr(0, 5)).c_str(), static_cast<qint64>(a.size() + 5));
    partner.flush();
    // The rest of b is held back until a has been delivered, so the link must keep the five bytes
    // between two reads and join them to what follows.
    PumpUntil([&] { return !m_got.empty(); });
    partner.write(b.substr(5).c_str(), static_cast<qint64>(b.size() - 5));
    partner.flush();
    PumpUntil([&] { return m_got.size() == 2; });
    ASSERT_EQ(m_got.size(), 2u);
    EXPECT_EQ(m_got[0].name, "ProcessIt");
    EXPECT_EQ(m_got[0].l, 2);
    EXPECT_EQ(m_got[1].name, "EmbrosaIt");
    EXPECT_EQ(m_got[1].w, 1234);  // what the partner claims; the sender is the connection
    EXPECT_EQ(m_got[1].sender, m_link.Partners()[0]);

    // Answers reach the partner.
    m_link.Broadcast("ProcessIt", 0, 3);
    // Waiting on the client socket inside the condition lets it take in bytes while the pump runs
    // the link's side.
    PumpUntil([&] { partner.waitForReadyRead(10); return partner.bytesAvailable() >= 34; });
    std::string buf = partner.readAll().toStdString();
    CString n;
    std::int64_t w = 0, l = 0;
    ASSERT_EQ(CPartnerLink::DecodeFrame(buf, n, w, l), 1);
    EXPECT_EQ(n, "ProcessIt");
    EXPECT_EQ(l, 3);
}

TEST_F(PartnerLinkTest, GarbageAndStrangersAreDropped)
{
    QLocalSocket noisy;
    noisy.connectToServer(QString::fromStdString(m_link.SocketPath()));
    ASSERT_TRUE(noisy.waitForConnected(1000));
    // Without this wait the later wait for an empty list would succeed at once, before the link
    // had ever seen the client.
    PumpUntil([&] { return !m_link.Partners().empty(); });
    // The 13 bytes are the 12 characters and the closing zero. The space also ends the last hex
    // escape.
    noisy.write("\xff\xff\xff\xff garbage", 13);
    noisy.flush();
    PumpUntil([&] { return m_link.Partners().empty(); });
    EXPECT_TRUE(m_link.Partners().empty());
    EXPECT_TRUE(m_got.empty());

    // Narrowed to a process that is not us: our own connection is refused.
    m_link.RestrictToProcess(::getpid() + 100000);
    QLocalSocket stranger;
    stranger.connectToServer(QString::fromStdString(m_link.SocketPath()));
    // The result is not checked, since the socket may connect before the link turns the process
    // away. What counts is that no frame and no partner is recorded.
    stranger.waitForConnected(1000);
    const std::string f = CPartnerLink::EncodeFrame("EmbrosaIt", 1, 0);
    stranger.write(f.data(), static_cast<qint64>(f.size()));
    stranger.flush();
    // A condition that is never true makes this a fixed wait of 200 ms, time in which an unwanted
    // frame would show up.
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(m_got.empty());
    EXPECT_TRUE(m_link.Partners().empty());
}

// The folders of the link in the shared temporary folder, as another user could have prepared
// them before the program first ran. Each case names what is done to the outer folder (the
// per-user one) or the inner one before listening, and whether the link may open.
TEST(PartnerLinkFolders, OnlyFoldersPrivateToTheUserAreUsed)
{
    namespace fs = std::filesystem;
    // Giving a folder to another user takes the superuser, so this decides whether those cases can
    // run.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kStranger = 65534;   // nobody
    // The outer folder does not exist when prepare is called. The refusal is a piece of text to be
    // found in the link's own explanation.
    struct Case {
        const char* name;
        std::function<void(const fs::path& outer, const fs::path& inner)> prepare;
        bool opens;
        const char* refusal;
    };
    // Mode 0755 lets others read but not write: it is accepted and tightened to 0700. Mode 0777
    // would let others replace what is inside, and it is refused.
    const Case cases[] = {
        {"made by the program", [](const fs::path&, const fs::path&) {}, true, ""},
        {"outer left open to others by an earlier release",
         [](const fs::path& outer, const fs::path&) { fs::create_directory(outer); ::chmod(outer.c_str(), 0755); },
         true, ""},
        {"outer writable by everyone",
         [](const fs::path& outer, const fs::path&) { fs::create_directory(outer); ::chmod(outer.c_str(), 0777); },
         false, "written by other users"},
        {"outer made by another user",
         [](const fs::path& outer, const fs::path&) {
             // The mode is set by a separate chmod because the one given at creation is cut down
             // by the process's umask.
             fs::create_directory(outer);
             ::chmod(outer.c_str(), 0700);
             EXPECT_EQ(::chown(outer.c_str(), kStranger, kStranger), 0);
         },
         false, "another user"},
        {"inner made by another user in an outer folder of ours",
         [](const fs::path& outer, const fs::path& inner) {
             fs::create_directories(inner);
             ::chmod(outer.c_str(), 0700);
             ::chmod(inner.c_str(), 0700);
             EXPECT_EQ(::chown(inner.c_str(), kStranger, kStranger), 0);
         },
         false, "another user"},
        {"inner is a link to a folder elsewhere",
         [](const fs::path& outer, const fs::path& inner) {
             fs::create_directory(outer);
             ::chmod(outer.c_str(), 0700);
             // The target is created before prepare runs, so the link leads to a real folder and
             // the refusal must come from its being a link.
             fs::create_directory_symlink(outer.string() + "-elsewhere", inner);
         },
         false, "not a folder"},
    };
    for (const Case& c : cases) {
        // The case's name decides this, so a new case that changes the owner needs "another user"
        // in its name.
        const bool needsRoot = std::string(c.name).find("another user") != std::string::npos;
        if (needsRoot && !root) {
            std::printf("skipped \"%s\": giving a folder to another user needs the superuser\n", c.name);
            continue;
        }
        const fs::path outer = fs::temp_directory_path() / ("ostrela-folders-" + std::to_string(::getpid()));
        const fs::path inner = outer / "ostrela";
        fs::remove_all(outer);
        fs::create_directory(outer.string() + "-elsewhere");
        c.prepare(outer, inner);
        CPartnerLink link;
        EXPECT_EQ(link.Listen((inner / "partner-link").string()), c.opens ? TRUE : FALSE) << c.name;
        EXPECT_NE(link.Refusal().find(c.refusal), std::string::npos) << c.name << ": " << link.Refusal();
        if (c.opens) {
            struct stat st {};
            for (const fs::path& folder : {outer, inner}) {
                // lstat describes the entry itself and does not follow a link. The wider mask
                // below also covers the set-id and sticky bits.
                ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name << " " << folder;
            }
        }
        fs::remove_all(outer);
        // Removing the outer folder deletes a link inside it but not the link's target, so the
        // target is removed separately.
        fs::remove_all(outer.string() + "-elsewhere");
    }
}

TEST(PartnerLinkFolders, ARefusalIsSaidOnce)
{
    namespace fs = std::filesystem;
    const fs::path outer = fs::temp_directory_path() / ("ostrela-said-" + std::to_string(::getpid()));
    fs::remove_all(outer);
    fs::create_directory(outer);
    ::chmod(outer.c_str(), 0777);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // A new object each round shows that the message is held back across instances and not
        // just within one.
        CPartnerLink link;
        EXPECT_FALSE(link.Listen((outer / "ostrela" / "partner-link").string()));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(outer.string()), std::string::npos) << said;
    // First and last occurrence at the same place means one occurrence. Both searches would also
    // agree if the text were absent, which the check of the folder name above helps to rule out.
    EXPECT_EQ(said.find("Partner link"), said.rfind("Partner link")) << said;
    fs::remove_all(outer);
}

TEST_F(PartnerLinkTest, ASecondInstanceLeavesALiveLinkAlone)
{
    CPartnerLink second;
    EXPECT_FALSE(second.Listen(m_link.SocketPath()));
    EXPECT_NE(second.Refusal().find("in use"), std::string::npos) << second.Refusal();

    // The first instance still hears its partners.
    QLocalSocket partner;
    // Connecting by path shows that the second instance neither removed nor replaced the first
    // one's socket file.
    partner.connectToServer(QString::fromStdString(m_link.SocketPath()));
    ASSERT_TRUE(partner.waitForConnected(1000));
    const std::string f = CPartnerLink::EncodeFrame("ProcessIt", 0, 2);
    partner.write(f.data(), static_cast<qint64>(f.size()));
    partner.flush();
    PumpUntil([&] { return !m_got.empty(); });
    EXPECT_EQ(m_got.size(), 1u);
}

TEST(PartnerLinkFolders, ASocketNobodyAnswersIsTakenOver)
{
    namespace fs = std::filesystem;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // There is no fixture here, so the test makes the application itself in case it runs first or
    // alone.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    const fs::path outer = fs::temp_directory_path() / ("ostrela-stale-" + std::to_string(::getpid()));
    fs::remove_all(outer);
    fs::create_directories(outer / "ostrela");
    ::chmod(outer.c_str(), 0700);
    ::chmod((outer / "ostrela").c_str(), 0700);
    const std::string path = (outer / "ostrela" / "partner-link").string();
    // A socket left by an instance that died: bound, never listened to, closed.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file and close does not remove it. The path therefore stays occupied
    // while connections to it are refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    CPartnerLink link;
    EXPECT_TRUE(link.Listen(path)) << link.Refusal();
    fs::remove_all(outer);
}

TEST(LaunchProgram, ArgumentsNeverPassThroughAShell)
{
    const auto dir = std::filesystem::temp_directory_path() / ("ostrela-launch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A shell would split this at the semicolon and run a second touch, leaving "pwned" in the
    // current directory. Passed as one argument, it is simply an odd file name.
    const std::string tricky = (dir / "a; touch pwned").string();
    const pid_t pid = LaunchProgram("/usr/bin/touch", {tricky});
    ASSERT_GT(pid, 0);
    // Waiting for the child makes sure that touch has finished before its file is looked for.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(std::filesystem::exists(tricky));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // A program that cannot be started is reported to the caller as -1 with the cause in errno,
    // which is read before the clean-up can change it.
    EXPECT_EQ(LaunchProgram((dir / "missing").string(), {}), -1);
    EXPECT_EQ(errno, ENOENT);
    std::filesystem::remove_all(dir);
}
