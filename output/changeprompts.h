#pragma once
// What the operator is asked between two passes of an output job: change the pen, the pen
// and its pressure, or the machining tool, and what the answer does to the writer.
#include "platform/base/wintypes.h"

class CODevice;
class CPlotterLanguage;
class CPlotterSetup;
class COutputPrompts;

enum class ChangePromptKind {
    Pen,            // pen plotters and cutters
    PenPressure,    // pen plotters and cutters whose force is set by hand
    Tool,           // mills, engravers and data links
};

// The contents of one pen, pressure or tool prompt.
struct CChangeRequest {
    ChangePromptKind kind = ChangePromptKind::Pen;
    int number = 0;              // pen or tool number
    // FALSE for a cutter on its cutter or creasing pen: the prompt names the tool instead.
    BOOL showNumber = TRUE;
    BOOL creasingTool = FALSE;
    // The plotter set-up's pass the next group belongs to (pens, cutting, score or cut lines): a
    // prompt that asks for a force asks for that pass's.
    int pass = 0;
    COLORREF colour = 0;
    double pressure = 0;
    const CPlotterSetup* plotterSetup = nullptr;
};

// The prompt the writer's next group needs on this device.
CChangeRequest BuildChangeRequest(const CODevice& device, const CPlotterLanguage& writer);

// Beeps, asks, and on Continue or Skip stores the skip choice in the writer. 1 when the
// operator chose Abort, else 0.
int AskPenOrToolChange(const CODevice& device, CPlotterLanguage& writer, COutputPrompts& prompts);
