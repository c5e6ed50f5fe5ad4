// The drawing view's side of an output job: the job reaches the view's device mapping, print
// routine and abort handler, the document's wait state and save report, the clipboard and
// the partner programs through this site.
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "document/core/orladoc.h"
#include "output/changeprompts.h"
#include "output/odevice.h"
#include "output/outputjobids.h"
#include "output/plotterlanguage.h"
#include "platform/base/exceptions.h"
#include "platform/base/inifile.h"
#include "platform/base/lasterror.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/capturedoperation.h"
#include "shell/kvappbase.h"
#include "shell/systemfolders.h"
#include "view/changeprompts_dialogs.h"
#include "view/clipboardids.h"
#include "view/orlaview.h"
#include "view/partnerhandoff.h"

namespace {

// Reads the Linux link to the running executable. The error_code overload keeps a failed read from
// throwing, and the result is then an empty string.
std::string ProgramFile()
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// One site serves one job: RunOutputJob builds it on its stack. It holds the view by reference, so
// it must not outlive the view.
class CViewOutputSite : public COutputJobSite {
public:
    // m_programIni is declared before m_handoff and so is ready when handed to it. The empty
    // launcher makes CPartnerHandoff fall back on LaunchProgram. The expander looks up the
    // application at each call and returns the path unchanged when there is none.
    explicit CViewOutputSite(COrlaView& view)
        : m_view(view), m_programIni(ProgramIniFile(ProgramFile()).c_str()),
          m_handoff(m_programIni, CIniFile(), {}, [](const CString& path) {
              const CKVAppBase* app = CKVAppBase::Current();
              return app ? app->Profile.ExpandPathKeyword(path) : path;
          })
    {
    }

    CODevice* Device() override { return m_view.OutputDevice(); }
    // Dereferenced without a test because RunOutputJob returns before building the site when the
    // view has no writer.
    CPlotterLanguage& Writer() override { return *m_view.OutputWriter(); }
    COutputOptions& Options() override { return m_view.OutputOptions(); }
    COutputFolders& Folders() override { return m_view.OutputFolders(); }
    CString DocumentTitle() override { return Doc() ? Doc()->GetTitle() : CString(); }

    BOOL SetDeviceMapping(BOOL fixedFill, BOOL keepDatumMode) override
    {
        // The view's mapping reads the document's output options from its own record.
        const COutputOptions& o = Options();
        // The record is filled again on every call, so an option changed during the job reaches
        // the mapping only through another call here.
        CDeviceOutputValues& d = m_view.DeviceOutputValues();
        d.rotated = o.rotated;
        d.tile = o.tile;
        d.fit = o.fit;
        d.useOperationPanel = o.useOperationPanelZ0;
        d.pageFeed = o.pageFeedAtEnd;
        d.pageFeedGap = o.gapAfterPageFeed;
        d.preFeed = o.preFeed;
        d.originOption = o.originMode;
        // A count of 0 or below becomes 1, so the mapping is given at least one copy.
        d.repeatCount = o.copies > 0 ? o.copies : 1;
        return m_view.SetDeviceMapping(fixedFill, keepDatumMode);
    }
    BOOL IsTiledMapping() override { return m_view.IsTiledMapping(); }
    void SetOutputTile(int tile) override { m_view.SetOutputTile(tile); }
    void RenderPass() override
    {
        m_view.SetDeviceOutput(TRUE);
        // The destructor clears the flag even when OnPrint throws. Without it, an aborted pass
        // would leave the view set to device output.
        struct Off {
            COrlaView& v;
            ~Off() { v.SetDeviceOutput(FALSE); }
        } off{m_view};
        m_view.OnPrint(nullptr, nullptr);
    }
    void RunPrintCommand() override { m_view.PrintDrawing(); }
    BOOL HandleOutputAbort(const CException& e) override { return m_view.HandleOutputAbort(e); }
    void ReportSaveFailure(const CString& path, const CException& e, UINT prompt) override
    {
        if (Doc())
            Doc()->ReportSaveLoadException(path.c_str(), &e, TRUE, prompt);
    }
    void ReportSystemError(const char* callName, DWORD error) override
    {
        AfxMessageBox((CString(callName) + ": " + SystemErrorText(error)).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    void BeginWait(UINT prompt) override
    {
        if (Doc())
            Doc()->BeginWait(TRUE, static_cast<int>(prompt), 0);
    }
    void EndWait() override
    {
        if (Doc())
            Doc()->BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    }
    void ShowHelpMessage(int commandId) override
    {
        if (Doc())
            Doc()->ShowHelpMessage(commandId);
    }
    void ShowPrompt(UINT promptId) override
    {
        if (Doc())
            Doc()->SetPrompt(static_cast<int>(promptId));
    }
    void SetOutputRunning(BOOL running) override { m_view.SetOutputRunning(running); }
    int SendToMill(BOOL selectionOnly) override { return m_view.SendToMill(selectionOnly); }
    int SendToEmbroidery(BOOL selectionOnly) override { return m_view.SendToEmbroidery(selectionOnly); }
    void StartPartnerProgram(int language) override
    {
        // The partner runs under the Windows layer and is told the link in its own form.
        const CString& path = m_partnerLink.IsEmpty() ? Options().outputFilePath : m_partnerLink;
        switch (language) {
        case kLangDenfordGnc:
            m_handoff.StartDenfordProgram(Device()->m_strName, path, DocumentTitle());
            break;
        case kLangEmco:
            m_handoff.StartEmcoProgram();
            break;
        case kLangRoradeDiz700:
            m_handoff.StartPacerProgram(path);
            break;
        default:
            break;
        }
    }
    // Redirects the job's output into the partner's link file by replacing outputFilePath. FALSE
    // means the language has no partner link, and the options are then untouched.
    BOOL PrepareLink(int language) override
    {
        switch (language) {
        case kLangDenfordGnc: m_partnerLink = m_handoff.PrepareDenfordLink(); break;
        // Returns early because PrepareEmcoLink already gives a local path, so the WritePath step
        // below isn't needed.
        case kLangEmco: Options().outputFilePath = m_handoff.PrepareEmcoLink(); return TRUE;
        case kLangRoradeDiz700: m_partnerLink = m_handoff.PreparePacerLink(DocumentTitle()); break;
        default: return FALSE;
        }
        Options().outputFilePath = m_handoff.WritePath(m_partnerLink);
        return TRUE;
    }
    // Returns 0 on success, otherwise the string id of the failure. Once the clipboard is open,
    // both ways out close it again.
    UINT PutTextOnClipboard(const std::vector<BYTE>& text) override
    {
        if (!OpenClipboard(&m_view))
            return IDS_CLIPBOARD_CANNOT_OPEN;
        if (!EmptyClipboard()) {
            CloseClipboard();
            return IDS_CLIPBOARD_EMPTY_FAILED;
        }
        SetClipboardData(CF_TEXT, text);
        CloseClipboard();
        return 0;
    }

private:
    COrlaDoc* Doc() { return m_view.GetDocument(); }

    COrlaView& m_view;
    CIniFile m_programIni;
    CPartnerHandoff m_handoff;
    // The link in the form the partner is told. It stays empty until PrepareLink handles Denford
    // or RoradeDIZ.
    CString m_partnerLink;
};

}  // namespace

// Copies the stored options into the view, then runs the job with a site, prompts and a time-out
// prompt that live on this stack. Without a device or a writer it returns 0 and changes nothing.
int COrlaView::RunOutputJob(int fixedFill, int keepDatumMode)
{
    if (!OutputDevice() || !OutputWriter())
        return 0;
    // The drawing file keeps range, tiles, copies and the feeds; the job reads them from there.
    if (const COrlaDoc* doc = GetDocument()) {
        const CDocOutputOptions& stored = doc->Output().options;
        // Only the stored value 1 selects the selection; any other range value counts as not
        // limited to it.
        m_outputOptions.selectionOnly = stored.m_outputRange == 1;
        m_outputOptions.firstTile = stored.m_outputFirstTile;
        m_outputOptions.lastTile = stored.m_outputLastTile;
        m_outputOptions.copies = stored.m_outputCopies;
        m_outputOptions.pageFeedAtEnd = stored.m_pageFeed != 0;
        m_outputOptions.gapAfterPageFeed = stored.m_pageFeedGap;
        m_outputOptions.preFeed = stored.m_preFeed != 0;
    }
    CViewOutputSite site(*this);
    CDialogOutputPrompts dialogs(this, OutputDevice());
    // Prompts set on the view take precedence over the dialogs. The time-out prompt below is not
    // covered by this choice and is always the dialog.
    COutputPrompts& prompts = m_pOutputPrompts ? *m_pOutputPrompts : dialogs;
    // A port that stops taking data asks Retry or Abort; while the job runs, Escape and the
    // mouse are the job's, not the windows'.
    CDialogTimeOutPrompt timeOut(this);
    CPlotterLanguage* writer = OutputWriter();
    // The writer outlives this call but timeOut does not, so the earlier prompt is put back on
    // every way out, exceptions included. The scope is declared after timeOut and is therefore
    // destroyed before it, which leaves the writer no moment with a dangling pointer.
    struct TimeOutScope {
        CPlotterLanguage* w;
        COutputTimeOutPrompt* previous;
        ~TimeOutScope() { w->m_pTimeOutPrompt = previous; }
    } scope{writer, writer->m_pTimeOutPrompt};
    writer->m_pTimeOutPrompt = &timeOut;
    // Presses made while the job runs are the job's; none is left to stop the next operation.
    CCapturedOperation capture;
    return COutputJob(site, prompts).Run(fixedFill, keepDatumMode);
}

// Returns 1 when there is no device or writer to ask about. The leading :: below is needed, since
// the plain name would find this member instead of the free function.
int COrlaView::AskPenOrToolChange(CPlotterLanguage* writer)
{
    CODevice* device = OutputDevice();
    if (!device || !writer)
        return 1;
    CDialogOutputPrompts dialogs(this, device);
    return ::AskPenOrToolChange(*device, *writer, m_pOutputPrompts ? *m_pOutputPrompts : dialogs);
}
