#pragma once
// A box shown from inside a paint runs its own event loop in the middle of the paint, which the
// toolkit cannot take. While a hold lasts (the windowing layer sets one round every paint), a
// message is kept instead of shown, each text once, and answered with its box's first button.
#include <vector>

#include "platform/base/messageservice.h"

class CMessageHold {
public:
    CMessageHold();
    ~CMessageHold();
    CMessageHold(const CMessageHold&) = delete;
    CMessageHold& operator=(const CMessageHold&) = delete;
};
bool MessagesHeld();
// The messages kept since the last call that no earlier call has given, in the order they came;
// what it gives is remembered, so that paints that meet the same limit again and again give
// their message once.
std::vector<MessageRequest> TakeHeldMessages();
// Forgets what TakeHeldMessages has given: a new drawing gives its own messages again.
void ForgetGivenHeldMessages();
