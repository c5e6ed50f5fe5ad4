/*
 * Runs the two output commands, plain output of the drawing and the making of a circuit board, as
 * ordered calls on a site object that does the actual work. Both copy the stored options into a
 * run record, let a dialog edit it and store it back only on IDOK. The plain command then starts
 * one job. The board command walks through the sides its production method asks for, making tool
 * paths where needed, collecting the side's shapes and asking before output.
 */
#include "view/cncoutput.h"

#include "platform/base/exceptions.h"
#include <string>
#include <vector>

#include "output/outputjobids.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

namespace {

// The output dialog starts from the drawing's stored output options.
COutputRunValues DialogValuesFrom(const COutputOptions& o, BOOL rotated)
{
    // Rotation comes from the caller, not from the stored option, and selectionOnly is not taken
    // over: both commands set it themselves afterwards.
    COutputRunValues values;
    values.copies = o.copies;
    values.pageFeedAtEnd = o.pageFeedAtEnd;
    values.gapAfterPageFeed = o.gapAfterPageFeed;
    values.preFeed = o.preFeed;
    values.originMode = o.originMode;
    values.rotated = rotated;
    values.tile = o.tile;
    values.fit = o.fit;
    values.outputToFile = o.outputToFile;
    values.useOperationPanelZ0 = o.useOperationPanelZ0;
    return values;
}

// The dialog's answer goes back into the drawing's output options.
void StoreDialogValues(const COutputRunValues& values, COutputOptions& o)
{
    o.copies = values.copies;
    o.pageFeedAtEnd = values.pageFeedAtEnd;
    o.gapAfterPageFeed = values.gapAfterPageFeed;
    o.preFeed = values.preFeed;
    o.originMode = values.originMode;
    o.rotated = values.rotated;
    o.tile = values.tile;
    o.fit = values.fit;
    o.outputToFile = values.outputToFile;
    o.useOperationPanelZ0 = values.useOperationPanelZ0;
    o.selectionOnly = values.selectionOnly;
}

}  // namespace

void CCncOutputCommand::OnCNCOutput()
{
    if (!m_site.IsCommandAvailable(ID_FILE_CNC_OUTPUT))
        return;
    m_site.EndTool();
    m_site.StartCommand(ID_FILE_CNC_OUTPUT);
    try {
        RunCNCOutput();
    } catch (const CException&) {
        // The operator cancelled the Z datum question: that is an answer, not a failure.
    }
    // Placed after the catch so that a normal end, a cancelled dialog and a thrown CException all
    // leave the tool ended and the running state off.
    m_site.EndTool();
    m_site.SetOutputRunning(FALSE);
}

int CCncOutputCommand::RunCNCOutput()
{
    m_site.ReadPrinterSetupIfPending();
    m_site.ClearEscapeState();
    m_site.SetOutputRunning(TRUE);

    COutputRunValues values = DialogValuesFrom(m_options, m_site.InitialRotation(m_options.rotated));
    // Output starts limited to the selection whenever there is one, whatever the last run stored.
    values.selectionOnly = m_site.HasSelection();

    const int answer = m_site.RunOutputDialog(values);
    // Custom colours and device list changes are taken over before the answer is looked at, so
    // they survive a cancelled dialog.
    m_site.StoreCustomColours();
    if (values.deviceListChanged)
        m_site.DeviceListChanged();
    if (answer != IDOK) {
        m_site.CopyCurrentDeviceToDocument();
        return 0;
    }
    StoreDialogValues(values, m_options);
    m_site.KeepDialogLayout(FALSE);
    m_site.CopyCurrentDeviceToDocument();
    m_site.MakeCurrentDeviceTheViewsDevice();
    // By now the options are stored, so refusing here stops the job but keeps the dialog's values.
    if (m_site.CropMarksRefused())
        return 0;
    return m_site.RunOutputJob(0, 0);
}

namespace {

constexpr int kSolderSide = 0;
constexpr int kComponentSide = 1;
constexpr int kDoubleSided = 2;
constexpr UINT IDS_REGENERATE_TOOL_PATHS = 1108;
constexpr UINT IDS_OUTPUT_SOLDER_SIDE = 1109;
constexpr UINT IDS_OUTPUT_COMPONENT_SIDE = 1111;
constexpr UINT IDS_NOTHING_ON_MAKE_LAYERS = 1113;
constexpr UINT IDS_COPPER_OUTSIDE_SHEET = 62490;
constexpr UINT IDS_ONE_COPPER_OUTSIDE_SHEET = 62491;

int Ask(UINT id, UINT captionId)
{
    MessageRequest request;
    request.stringId = id;
    request.text = LoadStringOrMissing(id);
    // A captionId of 0 leaves the request's caption at its default.
    if (captionId)
        request.caption = LoadStringOrMissing(captionId);
    request.type = MB_YESNO | MB_ICONQUESTION;
    return ShowMessage(request);
}

// The board reaches beyond the sheet: the user hears how much of it will be left out before any
// of it goes, and may stop. TRUE to go on.
BOOL AcceptCopperOutsideSheet(int count)
{
    MessageRequest request;
    // The singular has its own string: a count of 1 takes 62491, a count of 3 takes 62490 with "3"
    // put in.
    request.stringId = count == 1 ? IDS_ONE_COPPER_OUTSIDE_SHEET : IDS_COPPER_OUTSIDE_SHEET;
    request.text = FormatPlaceholders(LoadStringOrMissing(request.stringId), {CString(std::to_string(count))});
    request.caption = LoadStringOrMissing(IDS_PROMPT_QUESTION);
    request.type = MB_OKCANCEL | MB_ICONEXCLAMATION;
    return ShowMessage(request) == IDOK;
}

}  // namespace

void CMakePcbCommand::OnMakePCB(const std::function<int(COutputRunValues&, CMakePcbValues&)>& runDialog)
{
    if (!m_site.IsCommandAvailable(ID_FILE_MAKE_PCB))
        return;
    m_site.EndTool();
    m_site.ClearSelection();
    m_site.StartCommand(ID_FILE_MAKE_PCB);
    m_site.ReadPrinterSetupIfPending();
    m_site.ClearEscapeState();
    // Remembered before the dialog, where another device may be chosen, and used only for the
    // comparison below.
    const void* deviceBefore = m_site.CurrentDeviceId();

    // A board is never tiled or fitted, and only the make layer collected for a side goes out.
    COutputRunValues values = DialogValuesFrom(m_options, m_site.InitialRotation(m_options.rotated));
    values.tile = FALSE;
    values.fit = FALSE;
    values.selectionOnly = TRUE;
    // The dialog edits a copy, so a cancel leaves m_board as it was. The flag is cleared first so
    // that it reports changes of this run only.
    CMakePcbValues board = m_board;
    board.boardSetupChanged = FALSE;
    const int answer = runDialog(values, board);
    if (values.deviceListChanged) {
        m_site.DeviceListChanged();
        // This happens before the answer is tested: a changed device list invalidates the tool
        // paths even when the dialog is cancelled.
        m_site.SetToolPathsValid(FALSE);
    }
    if (answer != IDOK) {
        m_site.CopyCurrentDeviceToDocument();
        // The command is over: its prompt would stay with no tool to answer it.
        m_site.EndTool();
        return;
    }
    m_site.Repaint();
    m_site.ResetWorkLists();
    m_site.MakeCurrentDeviceTheViewsDevice();
    // Compares the dialog's values with the stored ones, so it must come before the stores below,
    // which would make both sides equal and hide the change.
    if (values.rotated != m_options.rotated || board.productionMethod != m_board.productionMethod ||
        board.fullCopperRemoval != m_board.fullCopperRemoval || m_site.CurrentDeviceId() != deviceBefore ||
        board.boardSetupChanged)
        m_site.SetToolPathsValid(FALSE);
    StoreDialogValues(values, m_options);
    m_options.tile = FALSE;
    m_options.fit = FALSE;
    m_options.selectionOnly = TRUE;
    m_board.productionMethod = board.productionMethod;
    m_board.fullCopperRemoval = board.fullCopperRemoval;
    m_site.CopyCurrentDeviceToDocument();
    m_site.KeepDialogLayout(TRUE);

    std::vector<int> sides;
    switch (board.productionMethod) {
    case kSolderSide: sides = {kSolderSide}; break;
    case kComponentSide: sides = {kComponentSide}; break;
    // Any method other than 0 or 1 takes both sides. Solder comes first, and the turn-over step in
    // the loop relies on that order.
    default: sides = {kSolderSide, kComponentSide}; break;
    }
    BOOL foundSomething = FALSE;
    try {
        m_site.AdoptDeviceSetup();
        m_site.SetBoardMaking(TRUE);
        m_site.ClearSelection();
        BOOL regenerate = FALSE;
        if (!m_site.ToolPathsValid()) {
            regenerate = TRUE;
            // Only when the site wants the question and there are paths to lose is the user asked.
            // A No keeps the old paths for this run and leaves them marked invalid, so the next
            // run comes here again.
            if (m_site.AskBeforeRegenerating() && m_site.HasToolPathShapes()) {
                if (Ask(IDS_REGENERATE_TOOL_PATHS, IDS_PROMPT_QUESTION) == IDYES)
                    m_site.DeleteToolPaths();
                else
                    regenerate = FALSE;
            } else {
                m_site.DeleteToolPaths();
            }
        }
        BOOL generated = FALSE;
        BOOL solderDone = FALSE;
        for (const int side : sides) {
            if (regenerate) {
                // A result of 0 ends the whole loop. Clearing generated keeps the paths from being
                // marked valid, even if the first side had succeeded.
                if (m_site.MakeToolPath(board.productionMethod, side) == 0) {
                    generated = FALSE;
                    break;
                }
                generated = TRUE;
            }
            m_site.StartCommand(ID_FILE_MAKE_PCB);
            m_site.ClearSelection();
            // An empty side is passed over without a question; the other side may still have
            // something to output.
            if (m_site.CollectSide(side) == 0)
                continue;
            foundSomething = TRUE;
            if (const int outside = m_site.CountCopperOutsideSheet(board.productionMethod, side);
                outside > 0 && !AcceptCopperOutsideSheet(outside))
                break;
            // The turn-over dialog replaces the yes/no question only if the solder side really
            // went out. With method 2 and a No for solder, solderDone stays FALSE and the
            // component side gets its ordinary question.
            if (board.productionMethod == kDoubleSided && solderDone) {
                if (!m_site.RunTurnOverDialog())
                    break;
                m_site.SetOutputRunning(TRUE);
                m_site.RunOutputJob(1, 1);
                continue;
            }
            const UINT question = side == kSolderSide ? IDS_OUTPUT_SOLDER_SIDE : IDS_OUTPUT_COMPONENT_SIDE;
            m_site.ShowPromptLines(static_cast<int>(question), static_cast<int>(question));
            if (Ask(question, 0) == IDYES) {
                m_site.SetOutputRunning(TRUE);
                m_site.RunOutputJob(1, 0);
                if (side == kSolderSide)
                    solderDone = TRUE;
            }
        }
        m_site.ClearSelection();
        // Validity is granted only for paths made in this run; reused ones keep the state they
        // had.
        if (generated)
            m_site.SetToolPathsValid(TRUE);
    } catch (const CException&) {
        // The Z datum question's cancel, or a failed pass already reported: the command
        // still tidies up below.
    }
    // Reached after a normal end, a break and a caught CException alike, so neither state stays on
    // after the command.
    m_site.SetBoardMaking(FALSE);
    m_site.SetOutputRunning(FALSE);
    m_site.EndTool();
    m_site.Repaint();
    if (!foundSomething) {
        MessageRequest request;
        request.stringId = IDS_NOTHING_ON_MAKE_LAYERS;
        request.text = LoadStringOrMissing(IDS_NOTHING_ON_MAKE_LAYERS);
        request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
        request.type = MB_OK | MB_ICONEXCLAMATION;
        ShowMessage(request);
    }
}
