/*
 * Stands in for the message presenter from construction to destruction and filters repeats of the
 * layout messages. Nested scopes form a chain through m_previous, so they must end in the reverse
 * order of their start.
 */
#include "text/textmessagescope.h"

#include <algorithm>
#include <iterator>

#include "text/textstringids.h"

namespace {

// The messages a text layout gives.
constexpr UINT kLayoutMessages[] = {IDS_FONT_NOT_LINE_OR_QSPLINE, IDS_FONT_NOT_POLYGON,   IDS_CREATE_FONT_FAILED,
                                    IDS_GLYPH_OUTLINE_FAILED,     IDS_ABC_WIDTHS_FAILED,  IDS_GLOBAL_LOCK_FAILED,
                                    IDS_GLOBAL_ALLOC_FAILED,      IDS_TEXT_METRICS_FAILED, IDS_NO_VECTOR_FONT};

// What a message goes to when nothing stood in front of the scope.
int ShowThrough(IMessagePresenter* presenter, const MessageRequest& request)
{
    if (presenter)
        return presenter->Show(request);
    // With the scope still installed, ShowMessage would lead back into Show, so the presenter is
    // taken out for this one call. With nested scopes the one put back is the innermost, not
    // necessarily this one.
    IMessagePresenter* self = SetMessagePresenter(nullptr);
    const int answer = ShowMessage(request);
    SetMessagePresenter(self);
    return answer;
}

}  // namespace

CTextMessageScope::CTextMessageScope() : m_previous(SetMessagePresenter(this)) {}

CTextMessageScope::~CTextMessageScope() { SetMessagePresenter(m_previous); }

int CTextMessageScope::Show(const MessageRequest& request)
{
    const bool layout = std::find(std::begin(kLayoutMessages), std::end(kLayoutMessages), request.stringId) !=
                        std::end(kLayoutMessages);
    if (!layout)
        return ShowThrough(m_previous, request);
    if (const auto seen = m_shown.find(request.stringId); seen != m_shown.end())
        return seen->second;
    const int answer = ShowThrough(m_previous, request);
    // The id alone is the key: a repeat with a different text still gets the first answer.
    m_shown.emplace(request.stringId, answer);
    return answer;
}

void CTextMessageScope::Beep(UINT type)
{
    if (m_previous)
        m_previous->Beep(type);
}
