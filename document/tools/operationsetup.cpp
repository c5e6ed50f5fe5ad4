// Setup > Customise > Operation: the display settings' operation and output options and the
// main frame's window options through the Operation Setup dialog.
#include "dialogs/setup/winopdlg.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/tools/setupcommands.h"
#include "document/tools/setupcontext.h"
#include "shell/commandids.h"
#include "shell/kvmdiframe.h"

namespace {

// The bitmap modes are stored as the combo index + 1.
constexpr int kBitmapModeOffset = 1;

CWinOpValues OperationValuesOf(const CDrawDisplay& d)
{
    CWinOpValues v;
    v.m_rightButton = d.m_rightButtonUse;
    v.m_autoPopUp = d.m_autoPopUp;
    v.m_permanentlyOnScreen = d.m_modalDialogs ? 0 : 1;
    v.m_forceLock = d.m_forceLock;
    v.m_boundaryFill = d.m_boundaryFillRoutine;
    v.m_groupOnPaste = d.m_pasteGrouping;
    v.m_printerArcs = d.m_printArcs;
    v.m_metafileArcs = d.m_metaArcs;
    v.m_metafileEndPoints = d.m_metaEndPoints;
    v.m_printerWidePaths = d.m_printWidePaths;
    v.m_metafileWidePaths = d.m_metaWidePaths;
    v.m_metafileTightness = d.m_metaTightness;
    v.m_printerTightness = d.m_printTightness;
    v.m_cncTightness = d.m_cncTightness;
    v.m_clipOnScreen = d.m_screenClipVectors;
    v.m_clipOnPrint = d.m_printClipVectors;
    v.m_clipOnMetafile = d.m_metaClipVectors;
    v.m_renderModes = {d.m_screenVector, d.m_screenBitmap - kBitmapModeOffset, d.m_printVector,
                       d.m_printBitmap - kBitmapModeOffset, d.m_metaVector, d.m_metaBitmap - kBitmapModeOffset};
    v.m_fillModes = {d.m_screenGraduated, d.m_screenPattern, d.m_printGraduated,    d.m_printPattern,
                     d.m_metaGraduated,   d.m_metaPattern,   d.m_fillGraduatedMode, d.m_fillPatternMode};
    v.m_clipboardFormats = {d.m_clipOwnV1, d.m_clipBoardV1, d.m_clipWmf, d.m_clipEmf};
    v.m_explodeText = d.m_printKeepText ? 0 : 1;
    return v;
}

void StoreOperationValues(const CWinOpValues& v, CDrawDisplay& d)
{
    d.m_rightButtonUse = v.m_rightButton;
    d.m_autoPopUp = v.m_autoPopUp;
    d.m_modalDialogs = v.m_permanentlyOnScreen ? 0 : 1;
    d.m_forceLock = v.m_forceLock;
    d.m_boundaryFillRoutine = v.m_boundaryFill;
    d.m_pasteGrouping = v.m_groupOnPaste;
    d.m_printArcs = v.m_printerArcs;
    d.m_metaArcs = v.m_metafileArcs;
    d.m_metaEndPoints = v.m_metafileEndPoints;
    d.m_printWidePaths = v.m_printerWidePaths;
    d.m_metaWidePaths = v.m_metafileWidePaths;
    d.m_metaTightness = v.m_metafileTightness;
    d.m_printTightness = v.m_printerTightness;
    d.m_cncTightness = v.m_cncTightness;
    d.m_screenClipVectors = v.m_clipOnScreen;
    d.m_printClipVectors = v.m_clipOnPrint;
    d.m_metaClipVectors = v.m_clipOnMetafile;
    d.m_screenVector = v.m_renderModes[0];
    d.m_screenBitmap = v.m_renderModes[1] + kBitmapModeOffset;
    d.m_printVector = v.m_renderModes[2];
    d.m_printBitmap = v.m_renderModes[3] + kBitmapModeOffset;
    d.m_metaVector = v.m_renderModes[4];
    d.m_metaBitmap = v.m_renderModes[5] + kBitmapModeOffset;
    d.m_screenGraduated = v.m_fillModes[0];
    d.m_screenPattern = v.m_fillModes[1];
    d.m_printGraduated = v.m_fillModes[2];
    d.m_printPattern = v.m_fillModes[3];
    d.m_metaGraduated = v.m_fillModes[4];
    d.m_metaPattern = v.m_fillModes[5];
    d.m_fillGraduatedMode = v.m_fillModes[6];
    d.m_fillPatternMode = v.m_fillModes[7];
    d.m_clipOwnV1 = v.m_clipboardFormats[0];
    d.m_clipBoardV1 = v.m_clipboardFormats[1];
    d.m_clipWmf = v.m_clipboardFormats[2];
    d.m_clipEmf = v.m_clipboardFormats[3];
    d.m_printKeepText = v.m_explodeText ? 0 : 1;
    // Export flattens curves as the metafile does.
    d.m_exportUseTightness = d.m_metaUseTightness;
    d.m_exportTightness = d.m_metaTightness;
}

}  // namespace

void CSetupCommands::OnSetupOperation(CSetupContext& ctx)
{
    ctx.EndCurrentTool();
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    CKVMDIFrame* frame = ctx.MainFrame();
    CWinOpDlg dlg(kWinOpTemplate);
    dlg.Units = &ctx.Settings().m_units;
    static_cast<CWinOpValues&>(dlg) = OperationValuesOf(*display);
    {
        CDrawDisplay defaults;
        defaults.SetDefaults();
        dlg.Defaults = OperationValuesOf(defaults);
        dlg.Defaults.m_maximizeNew = 1;
        dlg.Defaults.m_tileNew = 1;
        dlg.Defaults.m_cursorSensitive = 1;
        dlg.Defaults.m_oneDrawingOnly = frame ? frame->FrameOptionA : 0;
    }
    if (frame) {
        dlg.m_maximizeNew = frame->MaximiseFirstChild;
        dlg.m_tileNew = frame->TileChildren;
        dlg.m_oneDrawingOnly = frame->FrameOptionA;
        dlg.m_cursorSensitive = frame->HelpMessagesOn;
    }
    if (ctx.RunModal(dlg) != IDOK)
        return;
    StoreOperationValues(dlg, *display);
    if (frame) {
        frame->MaximiseFirstChild = dlg.m_maximizeNew;
        frame->TileChildren = dlg.m_tileNew;
        frame->FrameOptionA = dlg.m_oneDrawingOnly;
        frame->HelpMessagesOn = dlg.m_cursorSensitive;
    }
    CDrawSet& settings = ctx.Settings();
    if (display->m_forceLock && !settings.m_gridLock && !settings.m_stepLock) {
        settings.m_stepLock = 1;
        ctx.RefreshToolPalette();
    }
    ctx.SendCommand(kCmdRedrawViews);
}
