#pragma once
// One command may lay out many texts (a drawing opened, an array of texts, a paste): a font or
// glyph failure is then the same failure for each. While a scope lives, each text layout
// message is shown once; later showings of it answer as the first did. Other messages pass.
// The scope stands in front of the message presenter for its lifetime; scopes nest.
#include <map>

#include "platform/base/messageservice.h"

class CTextMessageScope : public IMessagePresenter {
public:
    CTextMessageScope();
    ~CTextMessageScope() override;
    CTextMessageScope(const CTextMessageScope&) = delete;
    CTextMessageScope& operator=(const CTextMessageScope&) = delete;

    int Show(const MessageRequest& request) override;
    void Beep(UINT type) override;

private:
    IMessagePresenter* m_previous;
    std::map<UINT, int> m_shown;   // message id -> the answer it got
};
