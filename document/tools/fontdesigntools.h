#pragma once
// The Font Grid's tools keep here what they carry between the events of one use and between
// uses: the frame box being dragged, the width markers picked and dragged, and the values
// Character Cell Adjustment and Add Characters remember.
#include "document/core/tool.h"
#include "foundation/dpoint.h"
#include "text/kvfont.h"

// Character Cell Adjustment's values, kept between uses.
struct CCellAdjustValues {
    int mode = 0;
    int leftAbsOn = 0;
    int rightAbsOn = 0;
    int leftPercentOn = 0;
    int rightPercentOn = 0;
    double leftAbs = 0.0;
    double rightAbs = 0.0;
    double leftPercent = 0.0;
    double rightPercent = 0.0;
};

// The box press of the frame selection and the width controls: where it started and the keys
// held then.
struct CFramePress {
    int picking = 0;
    int shift = 0;
    int ctrl = 0;
    CDPoint at;
};

class CFontDesignTools final : public CTool {
public:
    // The width markers picked, and the drag that moves them; the views draw them.
    CWidthDragRequest& WidthDrag() { return m_widthDrag; }
    const CWidthDragRequest& WidthDrag() const { return m_widthDrag; }
    CFramePress& FramePress() { return m_framePress; }
    CCellAdjustValues& CellValues() { return m_cells; }
    // Add Characters' replace option.
    int& AddOverwrite() { return m_addOverwrite; }

private:
    CWidthDragRequest m_widthDrag;
    CFramePress m_framePress;
    CCellAdjustValues m_cells;
    int m_addOverwrite = 0;
};
