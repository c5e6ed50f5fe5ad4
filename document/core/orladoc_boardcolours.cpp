// Setup/Customise/PCB Colours: the colours of the board's sides and pad holes.
#include <algorithm>

#include "dialogs/board/pcbopdlg.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "platform/ui/commondialogs.h"

void COrlaDoc::OnSetupBoardColours()
{
    CDrawDisplay& display = *Display();
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = kCmdSetupBoardColours;
    CPcbOpDlg dlg;
    dlg.Units = &m_drawSet.m_units;
    dlg.m_colours[kBoardColourSolder] = display.m_solderColour;
    dlg.m_colours[kBoardColourComponent] = display.m_componentColour;
    dlg.m_colours[kBoardColourBoth] = display.m_bothSidesColour;
    dlg.m_colours[kBoardColourPadHole] = display.m_padHoleColour;
    if (dlg.RunThroughFrame() == IDOK) {
        display.m_solderColour = dlg.m_colours[kBoardColourSolder];
        display.m_componentColour = dlg.m_colours[kBoardColourComponent];
        display.m_bothSidesColour = dlg.m_colours[kBoardColourBoth];
        display.m_padHoleColour = dlg.m_colours[kBoardColourPadHole];
        // Shapes take their layer's style again even when no colour changed, so a drawing whose
        // shapes had drifted from their layers is brought back in line by confirming.
        m_drawing.m_layers.SetBoardLayerColours(display.m_solderColour, display.m_componentColour,
                                                display.m_bothSidesColour);
        m_drawing.m_shapes.ApplyLayerStyle(&m_drawing.m_layers);
        m_drawing.InvalidateIndex();   // pen widths change the display extents
        UpdateAllViews(nullptr);
    }
    // The colour dialog's custom colours belong to the drawing, whatever the answer.
    const COLORREF* saved = CColorDialog::GetSavedCustomColors();
    std::copy(saved, saved + m_drawSet.m_customColours.size(), m_drawSet.m_customColours.begin());
    // The tool the dialog interrupted shows its own prompt and help again.
    m_toolState.curTool = tool;
    SetPromptAndHelp(prompt, tool);
}
