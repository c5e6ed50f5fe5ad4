#include "platform/base/inputqueue.h"

#include <chrono>

namespace {

// Enough to hold what a user types during one long operation; older input is dropped.
constexpr std::size_t kQueueLimit = 1024;
// Often enough for a window to follow the pointer, seldom enough to cost a device loop nothing.
constexpr std::chrono::milliseconds kPumpInterval{20};

void (*g_pump)() = nullptr;
int g_captureDepth = 0;
// A paint that polls for Escape inside a pump must not pump again: the windows would be asked
// to paint while they paint.
bool g_pumping = false;
std::chrono::steady_clock::time_point g_lastPump{};

} // namespace

CInputQueue& CInputQueue::Instance()
{
    static CInputQueue queue;
    return queue;
}

void CInputQueue::Post(const MSG& msg)
{
    if (m_messages.size() >= kQueueLimit)
        m_messages.pop_front();
    m_messages.push_back(msg);
}

bool CInputQueue::Peek(MSG* out, UINT first, UINT last, UINT flags)
{
    const bool any = first == 0 && last == 0;
    for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
        if (any || (it->message >= first && it->message <= last)) {
            if (out)
                *out = *it;
            if (flags & PM_REMOVE)
                m_messages.erase(it);
            return true;
        }
    }
    return false;
}

BOOL PeekMessage(MSG* msg, UINT first, UINT last, UINT flags)
{
    return CInputQueue::Instance().Peek(msg, first, last, flags) ? TRUE : FALSE;
}

void SetInputPump(void (*pump)()) { g_pump = pump; }

void PumpInput()
{
    if (!g_pump || g_pumping)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - g_lastPump < kPumpInterval)
        return;
    g_lastPump = now;
    struct Pumping {
        Pumping() { g_pumping = true; }
        ~Pumping() { g_pumping = false; }
    } pumping;
    g_pump();
}

void BeginInputCapture() { ++g_captureDepth; }
void EndInputCapture() { --g_captureDepth; }
bool InputCaptured() { return g_captureDepth > 0; }

void PumpCapturedInput()
{
    if (InputCaptured())
        PumpInput();
}
