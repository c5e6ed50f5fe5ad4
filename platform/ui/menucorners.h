#pragma once
// Where a maximised child window's icon and buttons stand on its frame's menu bar.
#include "platform/base/wintypes.h"

class CFrameWnd;

// Screen rectangles of the maximised child's icon (at the left end of the frame's menu bar) and
// of its three buttons (at the right end); FALSE while no child is maximised there.
BOOL GetMenuBarCorners(const CFrameWnd& frame, RECT* icon, RECT* buttons);
