#pragma once
// Setup/CNC Devices... on a drawing view: the device list dialog over the application's device
// list and the drawing's device layout record.
#include <functional>
#include <vector>

#include "platform/base/wintypes.h"

class COrlaDoc;
class COrlaView;
class CWnd;

// Runs the dialog; after OK the drawing may take the device's sheet as its layout, which the
// answer says (1). Whatever the answer, the drawing takes the current device into its own record.
int RunDevicesDialog(COrlaDoc& doc, CWnd* parent);
void InstallDeviceCommands(COrlaView& view);
// The colours a mill's Add draw colours turns into steps: those of the selection, or of the
// whole drawing when nothing is selected.
std::function<std::vector<COLORREF>()> DrawColoursOf(COrlaDoc& doc);
