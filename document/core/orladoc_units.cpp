// Setup > Drawing > Units: the drawing's length and angle units, their precisions and how
// numbers are written, through the edition's units dialog.
#include "document/core/orladoc.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "shell/unitsdlg.h"

void COrlaDoc::OnSetupUnits()
{
    const CKVAppBase* app = CKVAppBase::Current();
    const int templateId = app != nullptr ? app->Profile.UnitsDlgId : static_cast<int>(kUnitsTemplateFull);
    // An edition without the dialog offers no command for it either.
    if (templateId <= 0 || templateId == kNoCommand)
        return;
    const int tool = m_toolState.curTool;
    const int prompt = m_toolState.curPrompt;
    m_toolState.curTool = kUnitsCommand;
    SetPromptAndHelp(IDS_EMPTY_PROMPT, kUnitsCommand);
    CUnitsDlg dialog(static_cast<UINT>(templateId));
    dialog.LoadFrom(m_drawSet.m_units);
    if (dialog.DoModal() == IDOK) {
        dialog.ApplyTo(m_drawSet.m_units);
        SetModifiedFlag(TRUE);
        // Dimensions that follow the drawing's units measure again in the new ones.
        m_drawing.ApplyUnits(m_drawSet.m_units);
        // Every value on show is written again in the new units.
        ShowAttributes();
        RedrawAllViews();
    }
    m_toolState.curTool = tool;
    SetPromptAndHelp(prompt, tool);
}
