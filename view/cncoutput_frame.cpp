// The main frame's part of CNC Output and Make PCB.
#include "dialogs/board/pcboverdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "document/settings/settingsenv.h"
#include "output/outputjob.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvdialog.h"
#include "shell/kvproginfo.h"
#include "shell/kvwinapp.h"
#include "shell/mainframe.h"
#include "view/cncoutput_view.h"

// Carries out what the output commands need from the main frame, so the view code can work without
// the frame's headers. The functions look the frame up anew on each call, keep no state, and have
// a fallback for running without a frame. Reading or writing frame settings takes a cast to
// CMainFrame, while plain commands go through the base frame class. The folder functions form a
// pair around an output job: one fills the run's folders from the frame, the other writes them
// back. Template numbers the switch does not know, zero included, end up as the full dialog.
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
    // With no frame, or a frame that is not a CMainFrame, the cast gives null and the answer is
    // FALSE, the same as in the fully automatic setting.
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
    // The TRUE asks for the print set-up dialog instead of the full Print dialog.
    CPrintDialog dialog(TRUE, kPrintSetupFlags, parent);
    CKVWinApp* app = CKVWinApp::Current();
    const int answer = app ? app->DoPrintDialog(dialog) : static_cast<int>(dialog.DoModal());
    // An OK that brings no device name counts as a cancel, and chosen is then left untouched.
    if (answer != IDOK || dialog.GetDeviceName().IsEmpty())
        return FALSE;
    chosen = dialog.GetDeviceName();
    return TRUE;
}

CString OperationPanelPath(int panelIndex)
{
    const CKVProgInfo& profile = EditionProfile();
    switch (panelIndex) {
    case 1: return profile.PartnerPathCutter;
    case 2: return profile.PartnerPathVPanel;
    case 3: return profile.PartnerPathMdx40;
    case 4: return profile.PartnerPathMdx540;
    case 5: return profile.PartnerPathMdx40A;
    default: return CString();
    }
}

void TakeOutputFolders(COutputFolders& folders)
{
    const auto* frame = dynamic_cast<const CMainFrame*>(KVMainFrame());
    // Without a CMainFrame the folders keep the values they came in with.
    if (!frame)
        return;
    folders.drawingsSave = frame->ThirdSaveDrawingsFolder;
    folders.denfordFnc = frame->DenfordFolder;
    folders.fanuc = frame->FanucFolder;
    folders.roradeData = frame->RoradeDataFolder;
    folders.dazedoData = frame->DazedoDataFolder;
    folders.createDenfordFnc = frame->CreateDenfordFolder;
    folders.createFanuc = frame->CreateFanucFolder;
    folders.createRoradeData = frame->CreateRoradeFolder;
    folders.createDazedoData = frame->CreateDazedoFolder;
}

void KeepOutputFolders(const COutputFolders& folders)
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    if (!frame)
        return;
    // Mirrors TakeOutputFolders field by field; a folder added to one must be added to the other,
    // or a run's change to it is lost.
    frame->ThirdSaveDrawingsFolder = folders.drawingsSave;
    frame->DenfordFolder = folders.denfordFnc;
    frame->FanucFolder = folders.fanuc;
    frame->RoradeDataFolder = folders.roradeData;
    frame->DazedoDataFolder = folders.dazedoData;
    frame->CreateDenfordFolder = folders.createDenfordFnc ? 1 : 0;
    frame->CreateFanucFolder = folders.createFanuc ? 1 : 0;
    frame->CreateRoradeFolder = folders.createRoradeData ? 1 : 0;
    frame->CreateDazedoFolder = folders.createDazedoData ? 1 : 0;
}

}  // namespace outputframe
