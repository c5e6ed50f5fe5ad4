/*
 * Binds two command ids to handlers that hold the frame by reference, so it must outlive them; one
 * carries a text set up in a dialog into a new drawing.
 */
#include "app/fontcommands.h"

#include "app/programframe.h"
#include "dialogs/text/fontmanagedlg.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/fontdesigntools.h"

namespace {

void OpenFont(CProgramFrame& frame)
{
    frame.EndCurrentTool(0);
    CTextDlg dlg(kTemplateOpenFont, &frame);
    if (auto* doc = dynamic_cast<COrlaDoc*>(frame.GetActiveDocument())) {
        dlg.m_text.CopyLayoutAndStyle(doc->m_drawVar.m_text, FALSE);
        // Points into the document, which must therefore stay open while the dialog runs.
        dlg.Units = &doc->m_drawSet.m_units;
    }
    if (frame.RunModal(dlg) != IDOK)
        return;
    // Sent, not posted: the command has been handled before the active document is looked up
    // again.
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* doc = dynamic_cast<COrlaDoc*>(frame.GetActiveDocument());
    if (!doc)
        return;
    dlg.m_text.SetLayer(doc->CurrentLayer(), nullptr);
    if (const int error = doc->Tools().Get<CFontDesignTools>().BeginFontDesign(ContextOf(*doc), dlg.m_text))
        doc->ErrorBox(error);
}

} // namespace

void InstallFontCommands(CProgramFrame& frame)
{
    frame.OnCommandId(kCmdManageFonts, [&frame] {
        CManageKVFontsDlg dlg(&frame);
        frame.RunModal(dlg);
    });
    frame.OnCommandId(kCmdOpenFont, [&frame] { OpenFont(frame); });
}
