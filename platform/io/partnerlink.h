#pragma once
// The link to partner programs. Partners take drawings from the clipboard and talk to the
// program with named link messages ("ProcessIt", "EmbrosaIt") carrying two numbers. The link
// is a local socket in the user's runtime folder (a folder only the user can enter); a
// connection is accepted only from a process of the same user, and a link can be narrowed to
// the one partner process that the program started. Each connection is a partner "window":
// its id is the sender of every message that arrives on it, whatever the message claims.
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/base/cstring.h"

class CPartnerLink {
public:
    // name, sender (connection id), wParam, lParam
    using Handler = std::function<void(const CString&, std::intptr_t, std::int64_t, std::int64_t)>;

    CPartnerLink();
    ~CPartnerLink();
    CPartnerLink(const CPartnerLink&) = delete;
    CPartnerLink& operator=(const CPartnerLink&) = delete;

    // $XDG_RUNTIME_DIR (or a per-user folder under /tmp) + "/ostrela/partner-link".
    static std::string DefaultSocketPath();
    // Listens at the path; FALSE when that fails. Every folder on the way that the program
    // makes or reuses (below $XDG_RUNTIME_DIR or the shared temporary folder, else the socket's
    // own folder) is made with mode 0700 and must be a real folder of this user with mode 0700:
    // one that another user made first, or that others may enter, is refused (and said once on
    // the error output), since its owner could later swap in a socket of their own. A socket at
    // the path that still answers belongs to a running instance and is left alone.
    BOOL Listen(const std::string& socketPath = DefaultSocketPath());
    const std::string& SocketPath() const { return m_path; }
    // Why the last Listen failed; empty after a success.
    const std::string& Refusal() const { return m_refusal; }

    // Messages are delivered from the user-interface thread's event loop.
    void SetHandler(Handler handler);
    // Only this process may stay connected from now on (0: any process of the user).
    void RestrictToProcess(pid_t pid);

    // Sends to every connected partner.
    void Broadcast(const CString& name, std::int64_t wParam, std::int64_t lParam);
    // Sends to one partner; FALSE when it is gone.
    BOOL SendTo(std::intptr_t partner, const CString& name, std::int64_t wParam, std::int64_t lParam);
    std::vector<std::intptr_t> Partners() const;

    // One link frame: u32 length of what follows, u16 name length, the name, i64 wParam,
    // i64 lParam, all little-endian. Exposed for partner programs and tests.
    static std::string EncodeFrame(const CString& name, std::int64_t wParam, std::int64_t lParam);
    // Takes one complete frame from the front of buffer. Returns 1 with the values, 0 when
    // more bytes are needed, -1 when the data is not a frame (the connection is dropped).
    static int DecodeFrame(std::string& buffer, CString& name, std::int64_t& wParam, std::int64_t& lParam);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    std::string m_refusal;
};

// Starts a program with an argument list, never through a shell. Returns the process id,
// or -1 with errno set (ENOENT for a missing program).
pid_t LaunchProgram(const std::string& program, const std::vector<std::string>& arguments);
