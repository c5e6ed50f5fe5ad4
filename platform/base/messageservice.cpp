#include "platform/base/messageservice.h"

#include <cstdio>

#include "platform/base/stringtable.h"

namespace {

IMessagePresenter* g_presenter = nullptr;
CString g_caption;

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
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

int ShowMessage(const MessageRequest& request)
{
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
