#pragma once
// What the drawing view tells the program's main frame, kept apart from the document's headers,
// whose names the frame's headers use for something else. Without a main frame (a view on its
// own) nothing is told.
#include "platform/base/wintypes.h"

class CDocument;

namespace viewframe {
// The first view's client rectangle, measured against the two left-hand tool boxes.
void NoteFirstView(const RECT& client);
// A click key (Enter or F11 for the left button, Space or F12 for the right) pressed or
// released while the pointer is over a tool box or its fly-out, or while one holds the capture:
// the box takes it as that mouse button at the pointer. The left key over an edit field, a
// button or a tool bar clicks that control. TRUE when a box or a control was the target.
BOOL KeyClickOverToolBox(BOOL rightButton, BOOL down);
// The pointer is over a view of this document while another drawing is the active one: the
// help bar says that a click activates it. TRUE when it said so.
BOOL PromptIfInactive(const CDocument* document);
// Whether the help bar still says so.
BOOL ShowsActivatePrompt();
}  // namespace viewframe
