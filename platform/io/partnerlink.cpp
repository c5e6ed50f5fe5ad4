/*
 * Runs a local socket for partner processes, cuts the incoming bytes into frames and passes each
 * decoded message to one handler. Listen checks the folders and the socket path, then connects the
 * Qt signals that admit peers, collect their bytes and call DecodeFrame until no full frame is
 * left. SendTo and Broadcast go the other way through EncodeFrame. Both directions share the peer
 * map in Impl, keyed by connection id. LaunchProgram stands apart: it starts a process whose id
 * can be given to RestrictToProcess.
 */
#include "platform/io/partnerlink.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t kMaxNameLength = 64;
// 82 bytes: the name length field (2), the longest name (64) and two 8-byte numbers. The 4-byte
// length in front is not counted.
constexpr std::uint32_t kMaxFrameLength = 2 + kMaxNameLength + 16;
constexpr const char* kLinkFolder = "ostrela";
constexpr const char* kLinkName = "partner-link";

// Lowest byte first, whatever the machine's own byte order: 27 in 4 bytes becomes 1B 00 00 00.
void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads no bounds of its own: the caller must know that at + bytes lies within the string.
std::uint64_t GetLE(const std::string& in, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    // The step through unsigned char matters: a byte such as 0xFF in a signed char would widen to
    // all ones and overwrite the higher bytes.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// The kernel supplies the peer's user and process id, so nothing that the peer sends enters the
// decision. A failed query, as on a socket already closed, counts as not allowed. onlyPid 0 admits
// any process of this user.
bool PeerIsAllowed(int fd, pid_t onlyPid)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    if (cred.uid != ::getuid())
        return false;
    return onlyPid == 0 || cred.pid == onlyPid;
}

constexpr mode_t kPrivateFolderMode = 0700;

// The first folder of the link that the program itself makes or reuses: the one below the
// user's runtime folder or the shared temporary folder that holds the socket. Anywhere else
// only the socket's own folder is the program's.
std::filesystem::path PrivateRoot(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> bases;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        bases.emplace_back(run);
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (!ec)
        bases.push_back(temp);
    // The runtime folder is tried first. With /tmp as base, /tmp/ostrela-1000/ostrela gives the
    // relative path ostrela-1000/ostrela and so the root /tmp/ostrela-1000. A folder equal to the
    // base, or outside it (".."), moves on to the next base.
    for (const fs::path& base : bases) {
        const fs::path normal = base.lexically_normal();
        const fs::path rel = folder.lexically_normal().lexically_relative(normal);
        if (rel.empty() || rel == "." || *rel.begin() == "..")
            continue;
        return normal / *rel.begin();
    }
    return folder;
}

// Makes (mode 0700) or reuses each folder from the private root down to the socket's folder
// and checks each: a real folder, this user's, closed to everyone else. Empty when all pass,
// else why not.
std::string MakePrivateFolders(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path root = PrivateRoot(folder);
    const fs::path rel = folder.lexically_normal().lexically_relative(root.parent_path());
    // Starts one level above the root, so that the root itself is the first part made and checked.
    // Going downwards means a folder's parent has passed before anything is made inside it.
    fs::path current = root.parent_path();
    for (const fs::path& part : rel) {
        current /= part;
        // An existing folder is no failure here; the checks below decide whether it can be used.
        if (::mkdir(current.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
            return current.string() + ": " + std::strerror(errno);
        struct stat st {};
        // lstat does not follow a symbolic link, so a link put in the folder's place fails the
        // folder test instead of passing for its target.
        if (::lstat(current.c_str(), &st) != 0)
            return current.string() + ": " + std::strerror(errno);
        if (!S_ISDIR(st.st_mode))
            return current.string() + " is not a folder";
        if (st.st_uid != ::geteuid())
            return current.string() + " belongs to another user";
        // Earlier releases left the outer folder readable by others (never writable): closing
        // such a folder of ours is safe, as nobody else could have put anything into it.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return current.string() + " may be written by other users";
        // Also covers a folder just made under a umask that took away some of the owner's own
        // bits.
        if ((st.st_mode & 07777) != kPrivateFolderMode && ::chmod(current.c_str(), kPrivateFolderMode) != 0)
            return current.string() + " may be entered by other users";
    }
    return {};
}

// Whether a program listens at the socket: a second instance must not take over a live
// instance's link, and only a socket that nobody answers may be removed.
bool SocketAnswers(const std::string& path)
{
    sockaddr_un address {};
    // The path must fit together with its closing zero byte, which the copy below includes.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file left behind by an ended program refuses the connection, and a missing file
    // fails as well; both count as unanswered.
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Each refusal is said once per process: the program works on without the link, and a message
// at every attempt would only repeat itself.
void SayOnce(const std::string& text)
{
    static std::set<std::string> said;
    // insert reports true only for a text not yet in the set.
    if (said.insert(text).second)
        std::fprintf(stderr, "Partner link not opened: %s\n", text.c_str());
}

} // namespace

// State behind the link. The key in peers is the connection id that the handler and SendTo use;
// buffers holds, under the same id, the bytes received but not yet decoded, and gets its entry
// when the first data arrives.
struct CPartnerLink::Impl {
    QLocalServer server;
    std::map<std::intptr_t, QLocalSocket*> peers;
    std::map<std::intptr_t, std::string> buffers;
    // Only counts up, so an id that a caller still holds never comes to mean a later connection.
    std::intptr_t nextId = 1;
    Handler handler;
    // 0 admits any process of the user.
    pid_t onlyPid = 0;

    // Forgets one connection. The entries go first, so a repeated call for the same id returns
    // early. The signals are cut before abort, which would otherwise report the disconnection back
    // into this method. Deletion waits for the event loop, because the call may come from inside
    // one of the socket's own signals.
    void Drop(std::intptr_t id)
    {
        auto it = peers.find(id);
        if (it == peers.end())
            return;
        QLocalSocket* s = it->second;
        peers.erase(it);
        buffers.erase(id);
        s->disconnect();
        s->abort();
        s->deleteLater();
    }
};

CPartnerLink::CPartnerLink() : m_impl(std::make_unique<Impl>()) {}

CPartnerLink::~CPartnerLink()
{
    // Signals are cut first here too: a disconnected signal would run Drop, which erases from the
    // map this loop is walking.
    for (auto& [id, s] : m_impl->peers) {
        s->disconnect();
        s->abort();
        delete s;
    }
    m_impl->peers.clear();
    m_impl->server.close();
}

std::string CPartnerLink::DefaultSocketPath()
{
    std::filesystem::path base;
    // An empty variable counts as unset. For user 1000 and a temporary folder of /tmp the fallback
    // gives /tmp/ostrela-1000/ostrela/partner-link; the user id keeps the users of the shared
    // folder apart.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        base = run;
    else
        base = std::filesystem::temp_directory_path() / ("ostrela-" + std::to_string(::getuid()));
    return (base / kLinkFolder / kLinkName).string();
}

// The order matters: the folders are checked before anything in them is touched, and a live socket
// is looked for before removeServer deletes the file at the path.
BOOL CPartnerLink::Listen(const std::string& socketPath)
{
    m_path = socketPath;
    m_refusal.clear();
    const auto refuse = [this](std::string why) {
        m_refusal = std::move(why);
        SayOnce(m_refusal);
        return FALSE;
    };
    const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
    if (std::string why = MakePrivateFolders(folder); !why.empty())
        return refuse(why);
    if (SocketAnswers(socketPath))
        return refuse(socketPath + " is in use by another running instance");
    // A leftover socket file would make listen fail because the address is taken.
    QLocalServer::removeServer(QString::fromStdString(socketPath));
    // Has to be set before listen, which creates the socket with these access rights.
    m_impl->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_impl->server.listen(QString::fromStdString(socketPath)))
        return FALSE;
    QObject::connect(&m_impl->server, &QLocalServer::newConnection, [this] {
        // Empties the whole queue, so a further signal for a connection already taken finds
        // nothing and does no harm.
        while (QLocalSocket* s = m_impl->server.nextPendingConnection()) {
            if (!PeerIsAllowed(static_cast<int>(s->socketDescriptor()), m_impl->onlyPid)) {
                s->abort();
                s->deleteLater();
                continue;
            }
            const std::intptr_t id = m_impl->nextId++;
            m_impl->peers[id] = s;
            QObject::connect(s, &QLocalSocket::disconnected, [this, id] { m_impl->Drop(id); });
            QObject::connect(s, &QLocalSocket::readyRead, [this, id, s] {
                std::string& buf = m_impl->buffers[id];
                const QByteArray data = s->readAll();
                buf.append(data.constData(), static_cast<std::size_t>(data.size()));
                // Data arrives in arbitrary pieces: one read may hold part of a frame or several
                // frames. Complete ones are delivered in order and the rest stays in the buffer
                // for the next read.
                for (;;) {
                    CString name;
                    std::int64_t w = 0, l = 0;
                    const int r = DecodeFrame(buf, name, w, l);
                    if (r < 0) {
                        // Drop erases the buffer that buf refers to, so nothing may use buf after
                        // this.
                        m_impl->Drop(id);
                        return;
                    }
                    if (r == 0)
                        return;
                    if (m_impl->handler)
                        m_impl->handler(name, id, w, l);
                    // The handler may have dropped this very connection, for instance through
                    // RestrictToProcess; buf would then refer to an erased entry.
                    if (!m_impl->peers.count(id))
                        return;
                }
            });
        }
    });
    return TRUE;
}

void CPartnerLink::SetHandler(Handler handler) { m_impl->handler = std::move(handler); }

// The new limit is stored first and so also holds for connections accepted later. With 0 the peers
// already connected stay.
void CPartnerLink::RestrictToProcess(pid_t pid)
{
    m_impl->onlyPid = pid;
    if (pid == 0)
        return;
    // Collected first, because Drop erases from the map and would upset the loop over it.
    std::vector<std::intptr_t> strangers;
    for (const auto& [id, s] : m_impl->peers) {
        if (!PeerIsAllowed(static_cast<int>(s->socketDescriptor()), pid))
            strangers.push_back(id);
    }
    for (std::intptr_t id : strangers)
        m_impl->Drop(id);
}

void CPartnerLink::Broadcast(const CString& name, std::int64_t wParam, std::int64_t lParam)
{
    // Walks a copy of the ids, so a peer lost while sending cannot disturb the loop; SendTo
    // returns FALSE for it and the others still get the message.
    for (std::intptr_t id : Partners())
        SendTo(id, name, wParam, lParam);
}

// TRUE means that the id was known and the frame was handed to its socket, not that the partner
// has read it.
BOOL CPartnerLink::SendTo(std::intptr_t partner, const CString& name, std::int64_t wParam, std::int64_t lParam)
{
    const auto it = m_impl->peers.find(partner);
    if (it == m_impl->peers.end())
        return FALSE;
    const std::string frame = EncodeFrame(name, wParam, lParam);
    it->second->write(frame.data(), static_cast<qint64>(frame.size()));
    it->second->flush();
    return TRUE;
}

std::vector<std::intptr_t> CPartnerLink::Partners() const
{
    std::vector<std::intptr_t> ids;
    for (const auto& [id, s] : m_impl->peers)
        ids.push_back(id);
    return ids;
}

// A name over 64 bytes is cut, which keeps the frame within what DecodeFrame accepts. "ProcessIt"
// has 9 bytes: the length field says 2 + 9 + 16 = 27 and the frame takes 31 bytes.
std::string CPartnerLink::EncodeFrame(const CString& name, std::int64_t wParam, std::int64_t lParam)
{
    const std::string n = name.str().substr(0, kMaxNameLength);
    std::string out;
    PutLE(out, static_cast<std::uint32_t>(2 + n.size() + 16), 4);
    PutLE(out, n.size(), 2);
    out += n;
    PutLE(out, static_cast<std::uint64_t>(wParam), 8);
    PutLE(out, static_cast<std::uint64_t>(lParam), 8);
    return out;
}

int CPartnerLink::DecodeFrame(std::string& buffer, CString& name, std::int64_t& wParam, std::int64_t& lParam)
{
    if (buffer.size() < 4)
        return 0;
    const auto length = static_cast<std::uint32_t>(GetLE(buffer, 0, 4));
    // 18 is a frame with an empty name. Checking the length before waiting for the data keeps a
    // senseless value from making the buffer grow while the rest is awaited.
    if (length < 18 || length > kMaxFrameLength)
        return -1;
    if (buffer.size() < 4 + length)
        return 0;
    const auto nameLength = static_cast<std::size_t>(GetLE(buffer, 4, 2));
    // The two lengths must agree, which also keeps the reads below inside the frame.
    if (nameLength + 18 != length)
        return -1;
    // With a 9-byte name: the name is at 6, wParam at 15, lParam at 23, and 31 bytes are removed.
    // The buffer and the results change only on this successful path.
    name = CString(buffer.substr(6, nameLength));
    wParam = static_cast<std::int64_t>(GetLE(buffer, 6 + nameLength, 8));
    lParam = static_cast<std::int64_t>(GetLE(buffer, 14 + nameLength, 8));
    buffer.erase(0, 4 + length);
    return 1;
}

// The program is taken as a path, without a search through PATH, and gets this process's
// environment. The caller has to wait for the child, as LaunchAndReap does.
pid_t LaunchProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn is done.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawn returns its error code instead of setting errno, so it is copied there for
        // the caller.
        errno = rc;
        return -1;
    }
    return pid;
}
