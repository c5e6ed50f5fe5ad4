#pragma once
// A long operation whose presses are its own: while it runs they go to the abort polls, and
// whatever it left unread goes with it, so that no press stops the next operation at once.
#include "platform/base/inputqueue.h"
#include "platform/ui/winapp.h"

class CCapturedOperation {
public:
    CCapturedOperation() = default;
    ~CCapturedOperation() { CInputQueue::Instance().Clear(); }
    CCapturedOperation(const CCapturedOperation&) = delete;
    CCapturedOperation& operator=(const CCapturedOperation&) = delete;

private:
    CLongOperation m_capture;
};
