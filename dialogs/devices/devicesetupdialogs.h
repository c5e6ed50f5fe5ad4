#pragma once
// Tools... of the device and output dialogs outside board making: the set-up dialog that fits
// the device (pens and cutter of a plotter or cutter, tools and steps of a mill) on a copy of
// its drawing set-up. IDOK when the device's set-up was replaced by the edited copy. A mill's
// Add draw colours asks drawColours for the drawing's colours.
#include <functional>
#include <vector>

#include "platform/base/wintypes.h"

class CODevice;
class CWnd;
class CUnits;

int RunDrawingSetupDialog(CODevice& device, CUnits* units, CWnd* parent,
                          const std::function<std::vector<COLORREF>()>& drawColours = {});
