#pragma once
// Help of the program's own edit and combo-box controls: the hover prompt in the main frame
// and the context-help id that goes with the control id.
#include "platform/ui/uitypes.h"

// Context-help ids of controls are their control ids moved into the help file's control band.
inline constexpr UINT kControlHelpOffset = 0x50000;

inline constexpr UINT ControlHelpId(UINT controlId) { return controlId + kControlHelpOffset; }

// Shows the prompt on the main frame's help-prompt bar, when there is a main frame.
void ShowControlPrompt(int promptId);
