#pragma once
// The Tools... entry of the output and device dialogs for board making: it opens the board
// set-up dialog that fits the device (the engrave set-up of a mill or engraver, the plot
// set-up of a pen plotter or cutter) on a copy of its board set-up and puts the copy back
// only when the user confirms.
#include "platform/base/wintypes.h"

class CODevice;
class CWnd;

// Answers IDOK when the device's board set-up was replaced, IDCANCEL otherwise; sets
// boardSetupChanged when the new set-up differs from the one it replaced.
int RunBoardSetupDialog(CODevice& device, BOOL boardMode, BOOL& boardSetupChanged, CWnd* parent = nullptr);
