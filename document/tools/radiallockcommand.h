#pragma once
// Setup > Drawing > Radial Lock: the Radial Lock Settings dialog on the drawing settings.
#include "dialogs/tools/radiallockdlg.h"

class COrlaDoc;

// The command shows its own id as its prompt.
inline constexpr unsigned kCmdRadialLockSettings = kPromptRadialLock;
inline constexpr unsigned kCmdRadialLockSettingsShort = 33294;     // Setup/Radial Lock...
inline constexpr unsigned kCmdRadialLockButtonSettings = 33137;    // the tool box button's settings

// Runs the dialog modally with the drawing's radial lock values; on OK they go back and the
// views are drawn again.
void RunRadialLockSettings(COrlaDoc& doc);
