// File/CNC Output on a drawing view: the output dialog, the drawing's stored output options
// and the output job of the view; and the operations Make PCB shares with it.
#include "view/cncoutput_view.h"

#include <algorithm>

#include "dialogs/board/boardsetupdlg.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/output/ofilldlg.h"
#include "dialogs/output/outputdlg.h"
#include "dialogs/output/rolandopasdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/ui/commondialogs.h"
#include "shapes/core/kvfiletype.h"
#include "document/settings/globalobjects.h"
#include "view/devicesdialog_view.h"
#include "view/orlaview.h"

// Connects a drawing view to the output dialog and the output job. The drawing's device sheet goes
// into the dialog as a layout record; after OK the edited record waits in the site until
// KeepDialogLayout puts it into the drawing, so that call has to follow the dialog. The run
// options travel separately, through the values structure the command passes in. Just before the
// job starts, the options a drawing file keeps are copied into the document and the frame's
// folders are lent to the view.
BOOL ResetSheetIfDeviceMissing(CShPreset& sheet, const CODevices& devices)
{
    // Only a sheet of the device kind depends on the list; the other kinds are left alone even if
    // no device bears their name.
    if (sheet.m_kind != kSheetDevice || devices.FindByName(sheet.m_name) != nullptr)
        return FALSE;
    sheet.SetCustom();
    return TRUE;
}

BOOL InitialOutputRotation(COrlaDoc& doc, const CODevices& devices, UINT templateId, BOOL current)
{
    BOOL rotated = current;
    // The orientation is read after the reset, so it is whatever SetCustom leaves in the record.
    // The sheet flag is updated with it because the plain templates read that flag further down.
    if (ResetSheetIfDeviceMissing(doc.m_drawSet.m_deviceSheet, devices)) {
        doc.m_drawVar.m_sheetFlag = doc.m_drawSet.m_deviceSheet.m_rotated;
        rotated = doc.m_drawSet.m_deviceSheet.m_rotated ? TRUE : FALSE;
    }
    // The result is not used: resetting the current sheet has no say in the rotation.
    ResetSheetIfDeviceMissing(doc.m_drawSet.m_sheet, devices);
    // The plain dialogs have no Rotated box: the sheet's orientation is the only say.
    if (templateId == kTemplateOutputPlain || templateId == kTemplateOutputFeed)
        rotated = doc.m_drawVar.m_sheetFlag ? TRUE : FALSE;
    // For example, with the device still listed, current FALSE and the sheet flag 1, a plain
    // template starts rotated, while the full one starts unrotated.
    return rotated;
}

void CopyDeviceToDocument(COrlaDoc& doc, const CODevice* device)
{
    // A null device leaves the stored copy as it is, and the document's own copy is not copied
    // onto itself.
    if (device && device != &doc.Output().device)
        doc.Output().device.CopyFrom(*device);
}

// ---- the common part of the two sites -----------------------------------------------------

COrlaDoc* CViewOutputCommon::Doc() { return m_view.GetDocument(); }

BOOL CViewOutputCommon::IsCommandAvailable(int commandId)
{
    // Without a document the command is unavailable, even where there is no frame to filter it.
    return Doc() && outputframe::IsCommandAvailable(commandId);
}

void CViewOutputCommon::EndTool() { outputframe::EndTool(); }

void CViewOutputCommon::StartCommand(int commandId)
{
    COrlaDoc* doc = Doc();
    if (!doc)
        return;
    doc->ToolState().curTool = commandId;
    doc->ShowHelpMessage(commandId);
    doc->SetPrompt(commandId);
}

// A key pressed before the command must not abort its job.
void CViewOutputCommon::ClearEscapeState() { m_view.PrintContext().ResetAbort(); }

BOOL CViewOutputCommon::HasSelection() { return Doc() && Doc()->Selection().GetCount() > 0; }

BOOL CViewOutputCommon::InitialRotation(BOOL current)
{
    COrlaDoc* doc = Doc();
    return doc ? InitialOutputRotation(*doc, OfferedDevices(), m_template, current) : current;
}

namespace {

// A user-defined board layout (layout source 3) becomes one set for the device (1) when the
// device record it was laid out for changes.
constexpr int kLayoutSourceDevice = 1;
constexpr int kLayoutSourceUser = 3;

}  // namespace

// This and FromDialogLayout must carry the same fields. One copied only here would lose the
// dialog's edit; one copied only on the way back would overwrite the drawing with a value that
// never came from it. Flags are reduced to true or false, so a nonzero flag returns as 1.
COutputLayout ToDialogLayout(const CShPreset& sheet)
{
    COutputLayout l;
    l.kind = sheet.m_kind;
    l.name = sheet.m_name;
    l.width = sheet.m_width;
    l.height = sheet.m_height;
    l.guideWidth = sheet.m_guideWidth;
    l.guideHeight = sheet.m_guideHeight;
    l.guideX = sheet.m_guideX;
    l.guideY = sheet.m_guideY;
    l.rotated = sheet.m_rotated != 0;
    l.turnedOrigin = sheet.m_deviceOption != 0;
    l.useMarks = sheet.m_useRegMarks != 0;
    l.markKind = sheet.m_regMarkStyle;
    l.markApartX = sheet.m_regApartX;
    l.markApartY = sheet.m_regApartY;
    l.markOffsetX = sheet.m_regOffsetX;
    l.markOffsetY = sheet.m_regOffsetY;
    l.markSize = sheet.m_regSize;
    l.markLineWidth = sheet.m_regLineWidth;
    return l;
}

// The fields the dialog does not carry (units, rotary attachment) stay as the drawing had them.
void FromDialogLayout(const COutputLayout& l, CShPreset& sheet)
{
    sheet.m_kind = l.kind;
    sheet.m_name = l.name;
    sheet.m_width = l.width;
    sheet.m_height = l.height;
    sheet.m_guideWidth = l.guideWidth;
    sheet.m_guideHeight = l.guideHeight;
    sheet.m_guideX = l.guideX;
    sheet.m_guideY = l.guideY;
    sheet.m_rotated = l.rotated ? 1 : 0;
    sheet.m_deviceOption = l.turnedOrigin ? 1 : 0;
    sheet.m_useRegMarks = l.useMarks ? 1 : 0;
    sheet.m_regMarkStyle = l.markKind;
    sheet.m_regApartX = l.markApartX;
    sheet.m_regApartY = l.markApartY;
    sheet.m_regOffsetX = l.markOffsetX;
    sheet.m_regOffsetY = l.markOffsetY;
    sheet.m_regSize = l.markSize;
    sheet.m_regLineWidth = l.markLineWidth;
}

// Fills the dialog, runs it, and copies its values back whatever the answer was, so the returned
// result alone tells whether they were accepted. The drawing's output-to-file setting and the
// layout record are taken over on IDOK only.
int CViewOutputCommon::RunOutputDialog(COutputRunValues& values, CMakePcbValues* board)
{
    COutputDlg dialog(m_template, &m_view);
    // Dropped first, so that a cancelled dialog cannot leave an earlier record for
    // KeepDialogLayout to store.
    m_bDialogLayout = FALSE;
    if (COrlaDoc* doc = Doc())
        dialog.m_layout = ToDialogLayout(doc->m_drawSet.m_deviceSheet);
    // A reference into the dialog: the same name supplies the starting values here and reads the
    // answers after the run.
    COutputRunOptions& o = dialog.m_options;
    o.outputRange = values.selectionOnly ? 1 : 0;
    o.copies = values.copies;
    o.rotated = values.rotated;
    o.pageFeed = values.pageFeedAtEnd;
    o.gap = values.gapAfterPageFeed;
    o.preFeed = values.preFeed;
    o.origin = values.originMode;
    // "Output to file" is the drawing's setting, kept with it and with the default setup: a
    // device reached through a printer driver this computer lacks stays with its file.
    o.outputToFile = Doc() ? Doc()->m_drawVar.m_outputToFile != 0 : values.outputToFile;
    o.useOperationPanel = values.useOperationPanelZ0;
    o.tile = values.tile;
    o.fit = values.fit;
    if (board) {
        dialog.m_bBoardMode = TRUE;
        o.boardSides = board->productionMethod;
        o.fullCopperRemoval = board->fullCopperRemoval;
    }
    dialog.m_pDevices = &OfferedDevices();
    dialog.m_operationPanelPath = outputframe::OperationPanelPath;
    // The callbacks hold the dialog by reference. They are stored in that same dialog, so they
    // must not be copied to anything that outlives this call.
    dialog.m_printSetup = [&dialog](const CString&, CString& chosen) { return outputframe::ChoosePrinter(&dialog, chosen); };
    if (COrlaDoc* doc = Doc())
        dialog.Units = &doc->m_drawSet.m_units;
    COrlaDoc* drawingDoc = Doc();
    dialog.m_runSetup = [&dialog, drawingDoc](CODevice& device, BOOL boardMode, BOOL& boardSetupChanged) {
        if (!boardMode) {
            // The drawing set-up has no board part, so the flag is cleared here; the board set-up
            // below reports through it instead.
            boardSetupChanged = FALSE;
            if (!drawingDoc)
                return RunDrawingSetupDialog(device, dialog.Units, &dialog);
            return RunDrawingSetupDialog(device, dialog.Units, &dialog, DrawColoursOf(*drawingDoc));
        }
        return RunBoardSetupDialog(device, boardMode, boardSetupChanged, &dialog);
    };
    // The document's output fill, edited through Fill settings...; what was confirmed there
    // stays whatever the output dialog's answer.
    COutputFillValues fill;
    if (drawingDoc) {
        const CDeviceOutputValues& d = drawingDoc->Output().deviceValues;
        // The dialog knows only outline and solid, so each display mode other than outlines-only
        // is shown as solid.
        fill.fillMode = d.displayMode == kPrintOutlinesOnly ? kOutputFillOutline : kOutputFillSolid;
        fill.global = d.solidFill ? 1 : 0;
        fill.angle = d.fillAngle;
        // The stored flag has the opposite sense: noToolLift TRUE is shown as toolLift 0, and the
        // write-back turns it round again.
        fill.toolLift = d.noToolLift ? 0 : 1;
        fill.alternate = d.alternate;
        fill.optimise = d.optimiseOrder;
        // The dialog edits this local structure directly, so it has to stay alive until the modal
        // run has ended.
        dialog.m_pOutputFill = &fill;
        dialog.m_runFillSettings = [&dialog](COutputFillValues& values) {
            return RunOutputFillDialog(values, dialog.Units, &dialog);
        };
    }
    const int result = outputframe::RunModal(dialog);
    // This is not tied to IDOK, because the fill dialog has its own confirmation.
    if (drawingDoc) {
        CDeviceOutputValues& d = drawingDoc->Output().deviceValues;
        if (fill.fillMode == kOutputFillOutline)
            d.displayMode = kPrintOutlinesOnly;
        else if (d.displayMode == kPrintOutlinesOnly)
            d.displayMode = kPrintFillsThenOutlines;
        d.solidFill = fill.global;
        d.fillAngle = fill.angle;
        d.noToolLift = fill.toolLift ? FALSE : TRUE;
        d.alternate = fill.alternate;
        d.optimiseOrder = fill.optimise;
    }
    values.selectionOnly = o.outputRange == 1;
    values.copies = o.copies;
    values.rotated = o.rotated;
    values.pageFeedAtEnd = o.pageFeed;
    values.gapAfterPageFeed = o.gap;
    values.preFeed = o.preFeed;
    values.originMode = o.origin;
    values.outputToFile = o.outputToFile;
    values.useOperationPanelZ0 = o.useOperationPanel;
    values.tile = o.tile;
    values.fit = o.fit;
    values.deviceListChanged = dialog.m_bSetupChanged;
    // Both sides are compared as 0 or 1, and the drawing is marked modified only when the setting
    // really differs.
    if (COrlaDoc* doc = Doc(); doc && result == IDOK && doc->m_drawVar.m_outputToFile != (o.outputToFile ? 1 : 0)) {
        doc->m_drawVar.m_outputToFile = o.outputToFile ? 1 : 0;
        doc->SetModifiedFlag(TRUE);
    }
    if (COrlaDoc* doc = Doc(); doc && result == IDOK) {
        // Starts from the drawing's own record so that the fields the dialog does not carry are
        // kept, then lays the dialog's fields over it.
        m_dialogLayout = doc->m_drawSet.m_deviceSheet;
        FromDialogLayout(dialog.m_layout, m_dialogLayout);
        m_bDialogLayout = TRUE;
    }
    if (board) {
        board->productionMethod = o.boardSides;
        board->fullCopperRemoval = o.fullCopperRemoval;
        // The dialog's flag says unchanged, the board value says changed, hence the negation.
        board->boardSetupChanged = !dialog.m_bBoardSetupUnchanged;
    }
    return result;
}

void CViewOutputCommon::ReadPrinterSetupIfPending()
{
    if (COrlaDoc* doc = Doc())
        doc->EnsurePrinterSheet();
}

void CViewOutputCommon::KeepDialogLayout(BOOL boardMaking)
{
    COrlaDoc* doc = Doc();
    // Does nothing unless the last dialog run ended with IDOK.
    if (!doc || !m_bDialogLayout)
        return;
    CDrawSet& settings = doc->m_drawSet;
    // The names must be compared before the record is replaced below, since afterwards they would
    // be equal. For example, source 3 with a record going from device A to device B becomes source
    // 1; if the name stays A, it remains 3.
    if (boardMaking && settings.m_layoutSource == kLayoutSourceUser &&
        m_dialogLayout.m_name != settings.m_deviceSheet.m_name)
        settings.m_layoutSource = kLayoutSourceDevice;
    settings.m_deviceSheet = m_dialogLayout;
}

void CViewOutputCommon::StoreCustomColours()
{
    COrlaDoc* doc = Doc();
    if (!doc)
        return;
    const COLORREF* saved = CColorDialog::GetSavedCustomColors();
    // The length comes from the drawing's array. The common dialog keeps 16 colours, so that array
    // must not be longer than 16.
    std::copy(saved, saved + doc->m_drawSet.m_customColours.size(), doc->m_drawSet.m_customColours.begin());
}

void CViewOutputCommon::DeviceListChanged()
{
    if (COrlaDoc* doc = Doc())
        doc->InvalidateToolPaths(TRUE);
}

void CViewOutputCommon::CopyCurrentDeviceToDocument()
{
    if (COrlaDoc* doc = Doc())
        CopyDeviceToDocument(*doc, GetDeviceList().GetCurrentDevice());
}

void CViewOutputCommon::MakeCurrentDeviceTheViewsDevice() { m_view.SetOutputDevice(GetDeviceList().GetCurrentDevice()); }

BOOL CViewOutputCommon::CropMarksRefused()
{
    COrlaDoc* doc = Doc();
    // The check uses the view's device, so MakeCurrentDeviceTheViewsDevice has to run first if the
    // dialog's choice is to count.
    const CODevice* device = m_view.OutputDevice();
    if (!doc || !device)
        return FALSE;
    const CShPreset& sheet = doc->m_drawSet.m_sheet;
    // The question comes up only for a cutter with crop marks switched on and a sheet that uses
    // marks of the OPAS style; otherwise nothing is refused and the job can go on.
    if (device->m_nKind != kDeviceCutter || !sheet.m_useRegMarks || sheet.m_regMarkStyle != kRegMarksOpas ||
        !device->m_bCropMarks)
        return FALSE;
    // The cutter measures the marks from its own media corner, not from the sheet's.
    const COMedium& medium = device->CurrentMedium();
    CRolandOpasDlg dialog(&m_view);
    // With a mark offset of 30 and a left medium margin of 5, for example, the dialog shows 25.
    dialog.m_baseX = sheet.m_regOffsetX - medium.m_dLeft;
    dialog.m_baseY = sheet.m_regOffsetY - medium.m_dBottom;
    dialog.m_width = sheet.m_regApartX;
    dialog.m_length = sheet.m_regApartY;
    dialog.m_pUnits = &doc->m_drawSet.m_units;
    // Any answer other than IDOK counts as a refusal.
    return outputframe::RunModal(dialog) != IDOK;
}

int CViewOutputCommon::RunOutputJob(int fixedFill, int keepDatumMode)
{
    // The drawing file keeps these; the job reads them back from there.
    if (COrlaDoc* doc = Doc()) {
        const COutputOptions& o = m_view.OutputOptions();
        // Only range, copies, page feed, gap and pre-feed are stored here; the other run options,
        // such as tile, fit and origin, are not part of this copy.
        CDocOutputOptions& stored = doc->Output().options;
        stored.m_outputRange = o.selectionOnly ? 1 : 0;
        stored.m_outputCopies = o.copies;
        stored.m_pageFeed = o.pageFeedAtEnd ? 1 : 0;
        stored.m_pageFeedGap = o.gapAfterPageFeed;
        stored.m_preFeed = o.preFeed ? 1 : 0;
    }
    // This is the view's own folder set, which the job can change while it runs. An exception
    // leaving the job skips the write-back, so the frame then keeps the folders it had.
    COutputFolders& folders = m_view.OutputFolders();
    outputframe::TakeOutputFolders(folders);
    const int result = m_view.RunOutputJob(fixedFill, keepDatumMode);
    outputframe::KeepOutputFolders(folders);
    return result;
}

void CViewOutputCommon::SetOutputRunning(BOOL running) { m_view.SetOutputRunning(running); }

// ---- File/CNC Output ----------------------------------------------------------------------

namespace {

using CViewCncOutputSite = CViewOutputSite<CCncOutputSite>;

}  // namespace

void COrlaView::OnCNCOutput()
{
    // The site lives for this one command, so a layout record held in it cannot reach a later run.
    CViewCncOutputSite site(*this, outputframe::EditionCncOutputTemplate());
    CCncOutputCommand(site, m_outputOptions).OnCNCOutput();
}

int COrlaView::RunCNCOutput()
{
    CViewCncOutputSite site(*this, outputframe::EditionCncOutputTemplate());
    return CCncOutputCommand(site, m_outputOptions).RunCNCOutput();
}
