#pragma once
// Font design in a drawing: the Font Grid of the drawing's design font, the commands that change
// its frames and cells, adding characters from other fonts, saving it as a font, and the tools
// that select frames and drag the character width controls. The family keeps what its tools
// carry between the events of one use and between uses: the frame box being dragged, the width
// markers picked and dragged, and the values Character Cell Adjustment and Add Characters
// remember. The design font itself is the drawing's (CToolContext::FontDesign).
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

class CText;

class CFontDesignTools final : public CTool {
public:
    // The design font's grid shown in the drawing, with the characters of the request (a text
    // whose style names the font) placed in its frames; 0 or a message id.
    int BeginFontDesign(CToolContext& ctx, const CText& request);
    void OnSaveAsFont(CToolContext& ctx);
    // Font Grid Settings: the frames' sizes and the code range; the characters move with their
    // cells.
    void OnAdjustDesignFrames(CToolContext& ctx);
    // Character Cell Adjustment: the cells centred on their characters or fitted round them.
    void OnAdjustCharacterCells(CToolContext& ctx);
    void OnAddCharacters(CToolContext& ctx);
    void OnWidthControlsOn(CToolContext& ctx);
    void OnEndWidthControls(CToolContext& ctx);
    // The Font Grid's tool: frames selected by click or box, or, while the width controls are
    // on, the markers picked and dragged (WidthControlTool).
    void FrameSelectTool(CToolContext& ctx);
    void WidthControlTool(CToolContext& ctx);
    // The selected shapes' fills made again from their outlines.
    void OnRegenerateFill(CToolContext& ctx);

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
