// The frame's side of the partner links. A hand-off is a short conversation: the frame acts
// on a partner's message only while it waits for that partner, and on the embroidery link
// only from the process it started; everything else that arrives is ignored.
#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "shell/mainframe.h"
#include "shell/partnermessages.h"
#include "shell/frameprompts.h"
#include "shell/kvwinapp.h"
#include "shell/shellstringids.h"

namespace {
// Codes of the miller link.
constexpr std::int64_t kMillOffered = 1;
// The size kinds of the frame's OnSize.
constexpr UINT kSizeRestored = 0;
constexpr UINT kSizeMinimised = 1;
constexpr UINT kSizeMaximised = 2;
// The miller exchange takes three steps: the frame broadcasts 1, the partner answers 2, and the
// frame confirms with 3.
constexpr std::int64_t kMillTaken = 2;
constexpr std::int64_t kMillAcknowledged = 3;
// Codes of the embroidery link.
constexpr std::int64_t kEmbAnnounce = 0;
constexpr std::int64_t kEmbQuery = 2;
constexpr std::int64_t kEmbAnswer = 3;
constexpr std::int64_t kEmbEndTool = 4;
constexpr std::int64_t kEmbClosing = 99;
// The codes 21, 22 and 25 go from the frame to the partner, whereas 2, 4 and 99 are acted on when
// the partner sends them. Code 0 travels both ways.
constexpr std::int64_t kEmbRestored = 21;
constexpr std::int64_t kEmbMinimising = 22;
constexpr std::int64_t kEmbFrameClosing = 25;
constexpr const char* kMillerSocket = "partner-link";
constexpr const char* kEmbroiderySocket = "embroidery-link";
constexpr const char* kSlaveArgument = "-slave";
}

std::int64_t CMainFrame::PartnerSelfId() { return static_cast<std::int64_t>(::getpid()); }

// An empty folder means the directory of the default socket path. TRUE is returned only if both
// links listen.
BOOL CMainFrame::OpenPartnerLinks(const std::string& folder)
{
    const std::filesystem::path base =
        folder.empty() ? std::filesystem::path(CPartnerLink::DefaultSocketPath()).parent_path() : std::filesystem::path(folder);
    // The handlers are in place before Listen starts, so that no early message finds a link
    // without one. Messages of another name are dropped.
    m_millerLink.SetHandler([this](const CString& name, std::intptr_t sender, std::int64_t w, std::int64_t l) {
        if (name == CString(kPartnerMessageMiller)) OnProcessItMessage(sender, w, l);
    });
    m_embroideryLink.SetHandler([this](const CString& name, std::intptr_t sender, std::int64_t w, std::int64_t l) {
        if (name == CString(kPartnerMessageEmbroidery)) OnEmbrosaItMessage(sender, w, l);
    });
    // Without the links the program works on; only the hand-offs time out.
    const BOOL miller = m_millerLink.Listen((base / kMillerSocket).string());
    // Tried even if the miller link failed, so that one link can work without the other.
    const BOOL embroidery = m_embroideryLink.Listen((base / kEmbroiderySocket).string());
    return miller && embroidery;
}

// State and timer are set before the offer goes out, because an answer is accepted only in the
// waiting state.
void CMainFrame::BeginMillerHandOff()
{
    m_millerState = kPartnerWaiting;
    SetTimer(kMillerAnswerTimerId, kPartnerAnswerTimeoutMs);
    m_millerLink.Broadcast(kPartnerMessageMiller, 0, kMillOffered);
}

// Accepts the first matching answer and goes idle, so a second partner answering the same
// broadcast is ignored. EndTool comes last, when the timer is stopped and the acknowledgement
// sent.
void CMainFrame::OnProcessItMessage(std::intptr_t, std::int64_t wParam, std::int64_t lParam)
{
    if (wParam != 0 || lParam != kMillTaken || m_millerState != kPartnerWaiting) return;
    KillTimer(kMillerAnswerTimerId);
    m_millerState = kPartnerIdle;
    m_millerLink.Broadcast(kPartnerMessageMiller, 0, kMillAcknowledged);
    EndTool();
}

// Returns 0 once the program has been launched, which does not yet mean that it is connected: that
// follows with its announcement. A failure returns a nonzero error code, ENOENT if errno holds
// none.
int CMainFrame::StartEmbroideryPartner()
{
    EmbroideryConnected = 0;
    RestoreCurrentDirectory();
    const pid_t pid = LaunchProgram(EmbroideryPartnerPath.str(), {kSlaveArgument});
    if (pid < 0) return errno != 0 ? errno : ENOENT;
    m_embroideryPid = pid;
    // From here on the link is limited to the new process, before the state below allows an
    // announcement to be accepted.
    m_embroideryLink.RestrictToProcess(pid);
    m_embroideryPartner = 0;
    m_embroideryState = kPartnerWaiting;
    if (!EmbroideryConnected) SetTimer(kEmbroideryAnswerTimerId, kPartnerAnswerTimeoutMs);
    return 0;
}

// Moves the link from waiting to connected on an announcement and from connected to idle on
// closing. The other codes count only from the connected sender. After closing, a new announcement
// is ignored until StartEmbroideryPartner sets the waiting state again.
void CMainFrame::OnEmbrosaItMessage(std::intptr_t sender, std::int64_t, std::int64_t lParam)
{
    if (sender == 0) return;   // never a partner: the frame's own sends carry no connection
    switch (lParam) {
    case kEmbAnnounce:
        if (m_embroideryState != kPartnerWaiting) return;
        KillTimer(kEmbroideryAnswerTimerId);
        EmbroideryConnected = 1;
        m_embroideryPartner = sender;
        m_embroideryState = kPartnerConnected;
        // Answers the announcement with the same code and the frame's own process id.
        m_embroideryLink.SendTo(sender, kPartnerMessageEmbroidery, PartnerSelfId(), kEmbAnnounce);
        break;
    case kEmbQuery:
        if (m_embroideryState == kPartnerConnected && sender == m_embroideryPartner)
            m_embroideryLink.SendTo(sender, kPartnerMessageEmbroidery, PartnerSelfId(), kEmbAnswer);
        break;
    case kEmbEndTool:
        if (m_embroideryState == kPartnerConnected && sender == m_embroideryPartner) EndTool();
        break;
    case kEmbClosing:
        if (m_embroideryState == kPartnerConnected && sender == m_embroideryPartner) {
            m_embroideryPartner = 0;
            m_embroideryState = kPartnerIdle;
            EmbroideryConnected = 0;
        }
        break;
    default:
        break;
    }
}

// Does nothing without a connected partner, so the window handlers below can call it
// unconditionally.
void CMainFrame::SendToEmbroideryPartner(std::int64_t code)
{
    if (m_embroideryPartner != 0) m_embroideryLink.SendTo(m_embroideryPartner, kPartnerMessageEmbroidery, PartnerSelfId(), code);
}

void CMainFrame::PartnerTimedOut(UINT_PTR id)
{
    // Stopped first, since a timer goes on firing and could do so again while the message box is
    // open.
    KillTimer(id);
    if (id == kMillerAnswerTimerId) m_millerState = kPartnerIdle;
    else if (m_embroideryState == kPartnerWaiting) m_embroideryState = kPartnerIdle;
    SetTopAreaPrompt(IDS_EMPTY_PROMPT);
    MessageBoxId(id == kMillerAnswerTimerId ? IDS_MILLER_NO_ANSWER : IDS_EMBROIDERY_NO_ANSWER, -1, MB_OK, 0);
    EndTool();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == kMillerAnswerTimerId || id == kEmbroideryAnswerTimerId) {
        PartnerTimedOut(id);
        return;
    }
    CKVMDIFrame::OnTimer(id);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    if (HelpTitleShown) m_helpTitle.Place();
    // Sent on the change to minimised only, not for each further size message in that state. It
    // therefore has to precede the update of m_minimised.
    if (type == kSizeMinimised && !m_minimised) SendToEmbroideryPartner(kEmbMinimising);
    // Set before the base class and LayoutBars run: LayoutBars does nothing while the flag is set,
    // so a restored frame would otherwise not get its boxes aligned.
    m_minimised = type == kSizeMinimised;
    CKVMDIFrame::OnSize(type, cx, cy);
    if (type == kSizeRestored || type == kSizeMaximised) {
        // Goes out on every restored or maximised size message, plain resizing included.
        SendToEmbroideryPartner(kEmbRestored);
        LayoutBars(kAllBoxes);
        if (CMainFrameDocument* doc = GetToolDocument()) doc->FollowFrame(TRUE);
    }
}

// The boxes do not follow the frame here; they are only kept on the screen. In the minimised state
// or in preview they and the document are left alone.
void CMainFrame::OnMove(int x, int y)
{
    if (HelpTitleShown) m_helpTitle.Place();
    CKVMDIFrame::OnMove(x, y);
    if (!m_minimised && !PreviewMode) {
        for (auto& box : m_boxes)
            if (box->IsWindow()) box->KeepOnScreen();
        if (CMainFrameDocument* doc = GetToolDocument()) doc->FollowFrame(FALSE);
    }
}

void CMainFrame::OnClose()
{
    // The partner is told before the base class handles the close, while the frame and its link
    // still exist.
    SendToEmbroideryPartner(kEmbFrameClosing);
    CKVMDIFrame::OnClose();
}
