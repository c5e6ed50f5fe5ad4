// The main frame's part of CNC Output and Make PCB.
#include "dialogs/board/pcboverdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "document/settings/settingsenv.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvdialog.h"
#include "shell/kvproginfo.h"
#include "shell/kvwinapp.h"
#include "shell/mainframe.h"
#include "view/cncoutput_view.h"

UINT CncOutputTemplate(int profileTemplate)
{
    switch (profileTemplate) {
    case kTemplateOutputPlain:
    case kTemplateOutputFeed:
    case kTemplateOutputFull:
        return static_cast<UINT>(profileTemplate);
    default:
        return kTemplateOutputFull;
    }
}

namespace outputframe {

BOOL IsCommandAvailable(int commandId)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->IsCommandAvailable(commandId) : TRUE;
}

void EndTool()
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->EndTool();
}

int RunModal(CDialog& dialog)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(dialog) : static_cast<int>(dialog.DoModal());
}

BOOL AsksBeforeRegenerating()
{
    const auto* frame = dynamic_cast<const CMainFrame*>(KVMainFrame());
    return frame && frame->FullyAutomatic == 0;
}

void Repaint()
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->UpdateWindow();
}

UINT EditionCncOutputTemplate() { return CncOutputTemplate(EditionProfile().OutputDlgId); }

BOOL RunTurnOverDialog(CWnd* parent)
{
    CPCBOverDlg dialog(parent);
    return RunModal(dialog) == IDOK;
}

BOOL ChoosePrinter(CWnd* parent, CString& chosen)
{
    // All pages, the driver's own copies, no page numbers, no selection, no printing to a file.
    constexpr DWORD kPrintSetupFlags = 0x0014000C;
    CPrintDialog dialog(TRUE, kPrintSetupFlags, parent);
    CKVWinApp* app = CKVWinApp::Current();
    const int answer = app ? app->DoPrintDialog(dialog) : static_cast<int>(dialog.DoModal());
    if (answer != IDOK || dialog.GetDeviceName().IsEmpty())
        return FALSE;
    chosen = dialog.GetDeviceName();
    return TRUE;
}

}  // namespace outputframe
