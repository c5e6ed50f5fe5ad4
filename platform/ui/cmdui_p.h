#pragma once
// The first pass of a command update asks only for update handlers: an update handler anywhere
// on the route decides, even behind a target that merely handles the command. Only the second
// pass, when no update handler spoke, enables a command for having a handler.
#include "platform/ui/cmdtarget.h"

class CUpdateHandlersOnlyCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
};

inline bool AsksUpdateHandlersOnly(const CCmdUI* ui)
{
    return dynamic_cast<const CUpdateHandlersOnlyCmdUI*>(ui) != nullptr;
}
