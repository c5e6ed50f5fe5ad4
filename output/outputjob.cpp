/*
 * Drives an output job from the chosen device to its closing message. Run walks the tiles, RunTile
 * repeats passes over one tile until no further pen or tool group is due, and RunPass sends one
 * pass through a fresh COutputChannel picked by the route. The writer's pass fields carry state
 * between these levels: a walk sets the pending flag and target, and RunPass decides from them
 * whether to walk again. Finish then starts the partner program or names the files written.
 */
#include "output/outputjob.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "output/changeprompts.h"
#include "output/odevice.h"
#include "output/outputchannel.h"
#include "output/outputjobids.h"
#include "output/plotterlanguage.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

// Gives 0 for a status without a text of its own, which Run takes as nothing to show.
UINT COutputJob::StatusMessage(int status)
{
    switch (status) {
    case kSpoolGeneralError: return IDS_OUTPUT_GENERAL_ERROR;
    case kSpoolOutOfDisk: return IDS_OUTPUT_NO_DISK_SPACE;
    case kSpoolOutOfMemory: return IDS_OUTPUT_NO_MEMORY;
    default: return 0;
    }
}

// Returns 0 when there is no device, the mapping is refused or a pass fails. A job that the
// writer's error or the operator's abort ended still returns 1. The two link sub-routes hand the
// whole job to the site and return its result, before any mapping is set.
int COutputJob::Run(BOOL fixedFill, BOOL keepDatumMode)
{
    CODevice* device = m_site.Device();
    if (!device)
        return 0;
    COutputOptions& options = m_site.Options();
    if (device->m_nKind == kDeviceLink) {
        if (device->m_nSubRoute == kSubRouteMillerSoftware)
            return m_site.SendToMill(options.selectionOnly);
        if (device->m_nSubRoute == kSubRouteEmbroidery)
            return m_site.SendToEmbroidery(options.selectionOnly);
    }
    if (!m_site.SetDeviceMapping(fixedFill, keepDatumMode))
        return 0;
    m_nPassesRun = 0;

    CPlotterLanguage& writer = m_site.Writer();
    int first = 1;
    int last = 1;
    if (m_site.IsTiledMapping()) {
        first = options.firstTile;
        last = options.lastTile;
    }
    // After a skip the next tile goes out without a question: skipping at tile 2 moves on to 3 and
    // writes it at once, and the prompt returns at 4.
    BOOL afterSkip = FALSE;
    for (int tile = first; tile <= last && writer.m_nError == 0;) {
        writer.m_nPass = 0;
        writer.m_nPassTarget = 0;
        writer.m_bPassPending = FALSE;
        writer.m_bSkipTool = FALSE;
        if (tile == first && writer.m_nDatumMode == 0)
            writer.AskZDatum();
        // Tests the tile's number, not its place in the job, so a job starting at tile 3 asks
        // before its first tile too.
        if (tile > 1 && !afterSkip) {
            MessageBeep(MB_ICONEXCLAMATION);
            const OutputAnswer answer = m_prompts.AskTileChange(tile);
            if (answer == OutputAnswer::Abort)
                break;
            if (answer == OutputAnswer::Skip) {
                ++tile;
                afterSkip = TRUE;
                continue;
            }
        }
        afterSkip = FALSE;
        m_site.SetOutputTile(tile);
        if (!RunTile())
            return 0;
        ++tile;
    }

    if (writer.m_nError != 0) {
        if (const UINT message = StatusMessage(writer.m_nError))
            AfxMessageBox(message);
        // Cleared because the tile loop runs only while the error is 0; a leftover code would keep
        // the next job from writing anything.
        writer.m_nError = 0;
    } else {
        Finish(device->m_nRoute, device->GetLanguage());
    }
    m_site.SetOutputRunning(FALSE);
    return 1;
}

BOOL COutputJob::RunTile()
{
    for (BOOL first = TRUE;; first = FALSE) {
        CPlotterLanguage& writer = m_site.Writer();
        if (!first) {
            // Each walk counts the groups from the start again and writes the one it is
            // asked for.
            writer.m_nPass = 0;
            writer.m_bPassPending = FALSE;
        }
        switch (RunPass()) {
        case PassEnd::NextPass: continue;
        case PassEnd::EndTile: return TRUE;
        case PassEnd::Failed: return FALSE;
        }
    }
}

// Turns one rendering into the decision whether the tile needs another.
COutputJob::PassEnd COutputJob::RunPass()
{
    CODevice& device = *m_site.Device();
    CPlotterLanguage& writer = m_site.Writer();
    writer.m_bViaPrinterDriver = FALSE;
    const int targetBefore = writer.m_nPassTarget;
    // The count runs on across tiles, so two tiles of two passes each are numbered 1 to 4 and
    // their proposed file names differ.
    COutputChannel channel(m_site, m_prompts, ++m_nPassesRun);
    const int route = device.m_nRoute;
    COutputChannel::Result result = COutputChannel::Result::Done;
    // Output to file overrides every route but the partner's.
    if ((m_site.Options().outputToFile && route != kRoutePartner) || route == kRouteFile) {
        result = channel.FilePass();
    } else {
        switch (route) {
        case kRoutePrinterDriver: result = channel.PrinterDriverPass(); break;
        case kRoutePort: result = channel.PortPass(); break;
        case kRouteSpooler: result = channel.SpoolerPass(); break;
        case kRouteMachineControl: result = channel.MachineSoftwarePass(); break;
        default: break;   // the partner program is given nothing to read
        }
    }
    if (result == COutputChannel::Result::Failed)
        return PassEnd::Failed;
    const CString& written = m_site.Options().outputFilePath;
    // A path chosen again for a later pass is listed once.
    if ((route == kRouteFile || m_site.Options().outputToFile) &&
        std::find(m_writtenFiles.begin(), m_writtenFiles.end(), written) == m_writtenFiles.end())
        m_writtenFiles.push_back(written);

    int abort = 1;
    // A walk that asks for a group it was already given would ask for ever.
    const BOOL progressed = writer.m_nPassTarget > targetBefore;
    if (writer.m_bPassPending && progressed)
        abort = AskPenOrToolChange(device, writer, m_prompts);
    // Tested after the pen or tool prompt and ahead of its answer: a datum answer of 0 leads to
    // another pass whatever that answer was.
    if (writer.m_bDatumOnly && writer.AskZDatum() == 0)
        return PassEnd::NextPass;
    if (abort == 0 && writer.m_nError == 0)
        return PassEnd::NextPass;
    return PassEnd::EndTile;
}

void COutputJob::Finish(int route, int language)
{
    const COutputOptions& options = m_site.Options();
    // The partner route comes here even with output to file set, since RunPass writes no file for
    // it.
    if ((route == kRouteMachineControl && !options.outputToFile) || route == kRoutePartner) {
        m_site.StartPartnerProgram(language);
        return;
    }
    // A device whose route is a machining file says where its file went and what to do with it;
    // "Output to file" on any other route saves where the user has just chosen.
    if (route != kRouteFile)
        return;
    const UINT message = COutputChannel::MachiningFileMessage(language);
    if (!message)
        return;
    const CString folder(std::filesystem::path(options.outputFilePath.str()).parent_path().string().c_str());
    CString files = options.outputFilePath;
    if (m_writtenFiles.size() > 1) {
        // A job split into several files names each of them, in the order they were written.
        CString list;
        // The leading line break puts the first path on a line of its own, below the text that
        // introduces the list.
        for (const CString& path : m_writtenFiles)
            list += "\n" + path;
        files = FormatPlaceholders(LoadStringOrMissing(IDS_MACHINING_FILES_LIST),
                                   {CString(std::to_string(m_writtenFiles.size()).c_str()), list});
    }
    MessageRequest request;
    request.stringId = message;
    request.text = FormatPlaceholders(LoadStringOrMissing(message), {files, folder});
    request.caption = LoadStringOrMissing(IDS_PROMPT_INFORMATION);
    request.type = MB_OK | MB_ICONINFORMATION;
    ShowMessage(request);
}
