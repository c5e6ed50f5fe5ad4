/*
 * Turns each question of an output job into a modal dialog: the request's values are copied into
 * the dialog's members, DoModal runs it, and the result becomes an OutputAnswer or a BOOL. The
 * tile, tool, pressure and pen prompts share one translation of the result, while the file and
 * time-out prompts only tell IDOK from the rest.
 */
#include "view/changeprompts_dialogs.h"

#include "dialogs/output/outputprompts.h"
#include "output/changeprompts.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"

namespace {

// Continue and Skip both close with OK; the dialog's skip flag tells them apart.
OutputAnswer AnswerOf(int result, int skip)
{
    // The result is tested before the skip flag, so a closed or failed dialog aborts even if skip
    // was set.
    if (result != IDOK)
        return OutputAnswer::Abort;
    return skip ? OutputAnswer::Skip : OutputAnswer::Continue;
}

}  // namespace

OutputAnswer CDialogOutputPrompts::AskTileChange(int tile)
{
    CTileChangeDlg dialog(m_parent);
    dialog.m_tile = tile;
    const int result = static_cast<int>(dialog.DoModal());
    return AnswerOf(result, dialog.m_skip);
}

OutputAnswer CDialogOutputPrompts::AskChange(const CChangeRequest& request)
{
    switch (request.kind) {
    case ChangePromptKind::Tool: {
        CToolChangeDlg dialog(m_parent);
        // The cast gives null when the setup is of another type. The dialog then opens with a null
        // tool, as it does without a device.
        const auto* miller = m_device ? dynamic_cast<const CMillerMultiSetup*>(m_device->GetDrawingSetup()) : nullptr;
        dialog.m_pTool = miller ? miller->m_tools.FindById(request.number) : nullptr;
        dialog.m_colour = request.colour;
        const int result = static_cast<int>(dialog.DoModal());
        return AnswerOf(result, dialog.m_skip);
    }
    case ChangePromptKind::PenPressure: {
        CPenPresChangeDlg dialog(m_parent);
        dialog.m_pen = request.number;
        dialog.m_colour = request.colour;
        dialog.m_pSetup = request.plotterSetup;
        dialog.m_pass = request.pass;
        const int result = static_cast<int>(dialog.DoModal());
        return AnswerOf(result, dialog.m_skip);
    }
    case ChangePromptKind::Pen:
        break;
    }
    // Plain pen changes leave the switch by break and arrive here, as would a kind without a case
    // of its own.
    CPenChangeDlg dialog(m_parent);
    dialog.m_pen = request.number;
    dialog.m_colour = request.colour;
    dialog.m_pSetup = request.plotterSetup;
    dialog.m_penMode = request.showNumber;
    // Without a number to show, the pass tells the operator which tool is meant; otherwise m_pass
    // keeps the dialog's own initial value.
    if (!request.showNumber)
        dialog.m_pass = request.creasingTool ? kPromptPassScore : kPromptPassCutting;
    const int result = static_cast<int>(dialog.DoModal());
    return AnswerOf(result, dialog.m_skip);
}

BOOL CDialogOutputPrompts::AskOutputFile(COutputFileRequest& request)
{
    // FALSE makes this a Save dialog. OFN_NOCHANGEDIR keeps browsing from moving the process's
    // current folder.
    CFileDialog dialog(FALSE, request.defaultExtension.c_str(), request.defaultName.c_str(),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, request.filter.c_str(), m_parent);
    dialog.m_ofn.lpstrInitialDir = request.initialFolder;
    dialog.m_ofn.folderKind = FileFolderKind::Transfers;
    dialog.m_ofn.lpstrTitle = LoadStringOrMissing(request.titleId);
    // On cancel request.path stays as the caller set it.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    request.path = dialog.GetPathName();
    return TRUE;
}

BOOL CDialogTimeOutPrompt::AskRetry(const CString& portName, const CString& deviceName)
{
    COutputTimeOutDlg dialog(m_parent);
    dialog.m_portName = portName;
    dialog.m_deviceName = deviceName;
    return dialog.DoModal() == IDOK;
}

BOOL CDialogTimeOutPrompt::AskRetryLostPort(const CString& portName, const CString& deviceName, UINT messageId,
                                            int pass)
{
    COutputTimeOutDlg dialog(m_parent);
    dialog.m_portName = portName;
    dialog.m_deviceName = deviceName;
    // This flag sets the lost-port question apart from the plain time-out above; IDOK means retry
    // in both.
    dialog.m_bPortLost = TRUE;
    dialog.m_nLostMessage = messageId;
    dialog.m_nPass = pass;
    return dialog.DoModal() == IDOK;
}
