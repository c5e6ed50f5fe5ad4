/*
 * Routes message boxes to the installed presenter, or to standard error when there is none. Both
 * AfxMessageBox forms build a request and pass it to ShowMessage, which first checks for a hold:
 * while one lasts, the request is queued and answered at once with DefaultAnswer. TakeHeldMessages
 * later drains the queue, leaving out what it has given before. The queue and the given list share
 * one lock, since paint threads may add messages; the presenter and the caption have none.
 */
#include "platform/base/messageservice.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>

#include "platform/base/messagehold.h"
#include "platform/base/stringtable.h"

namespace {

IMessagePresenter* g_presenter = nullptr;
CString g_caption;

// Paints may hand their work to other threads, which meet the same limits.
std::atomic<int> g_holds{0};
std::mutex g_heldLock;
std::vector<MessageRequest> g_held;
std::vector<MessageRequest> g_given;

// Caption and help context do not count. The text is compared as well as the id, since composed
// texts have id 0.
bool SameMessage(const MessageRequest& a, const MessageRequest& b)
{
    return a.stringId == b.stringId && a.text == b.text && a.type == b.type;
}

bool Listed(const std::vector<MessageRequest>& list, const MessageRequest& r)
{
    return std::any_of(list.begin(), list.end(), [&](const MessageRequest& m) { return SameMessage(m, r); });
}

} // namespace

IMessagePresenter* SetMessagePresenter(IMessagePresenter* presenter)
{
    IMessagePresenter* old = g_presenter;
    g_presenter = presenter;
    return old;
}

IMessagePresenter* GetMessagePresenter() { return g_presenter; }

int DefaultAnswer(UINT type)
{
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24, masked
    // to 0x4, which gives IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

// A count, not a flag, so that holds may nest or overlap.
CMessageHold::CMessageHold() { ++g_holds; }

CMessageHold::~CMessageHold() { --g_holds; }

bool MessagesHeld() { return g_holds.load() > 0; }

std::vector<MessageRequest> TakeHeldMessages()
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    std::vector<MessageRequest> fresh;
    // If A and B were given before and B and C are held now, only C is returned.
    for (MessageRequest& r : g_held)
        if (!Listed(g_given, r)) {
            g_given.push_back(r);
            fresh.push_back(std::move(r));
        }
    g_held.clear();
    return fresh;
}

void ForgetGivenHeldMessages()
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    g_given.clear();
}

int ShowMessage(const MessageRequest& request)
{
    if (MessagesHeld()) {
        const std::lock_guard<std::mutex> lock(g_heldLock);
        try {
            if (!Listed(g_held, request))
                g_held.push_back(request);
        } catch (const std::bad_alloc&) {
            // Without room to keep it the message is lost, not the paint.
        }
        return DefaultAnswer(request.type);
    }
    if (g_presenter)
        return g_presenter->Show(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return DefaultAnswer(request.type);
}

void MessageBeep(UINT type)
{
    if (g_presenter)
        g_presenter->Beep(type);
}

void SetMessageCaption(const CString& applicationName) { g_caption = applicationName; }
const CString& MessageCaption() { return g_caption; }

int AfxMessageBox(UINT stringId, UINT type, UINT helpContext)
{
    MessageRequest r;
    r.stringId = stringId;
    r.text = LoadStringOrMissing(stringId);
    r.caption = g_caption;
    r.type = type;
    // A help context of 0 falls back to the string id; the text overload has no id to use.
    r.helpContext = helpContext ? helpContext : stringId;
    return ShowMessage(r);
}

int AfxMessageBox(const char* text, UINT type, UINT helpContext)
{
    MessageRequest r;
    r.text = text;
    r.caption = g_caption;
    r.type = type;
    r.helpContext = helpContext;
    return ShowMessage(r);
}

// Answerers may nest if destroyed in reverse order, as each puts back the presenter it found.
CScriptedAnswerer::CScriptedAnswerer() : m_previous(SetMessagePresenter(this)) {}

CScriptedAnswerer::~CScriptedAnswerer() { SetMessagePresenter(m_previous); }

int CScriptedAnswerer::Show(const MessageRequest& request)
{
    m_shown.push_back(request);
    if (m_answers.empty())
        return DefaultAnswer(request.type);
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::vector<UINT> CScriptedAnswerer::ShownIds() const
{
    std::vector<UINT> ids;
    ids.reserve(m_shown.size());
    for (const auto& r : m_shown)
        ids.push_back(r.stringId);
    return ids;
}
