// Setup > Customise > Operation: the display settings' operation and output options and the
// main frame's window options through the Operation Setup dialog.
#include "dialogs/setup/winopdlg.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/tools/setupcommands.h"
#include "document/tools/settingsexchange.h"
#include "document/tools/setupcontext.h"
#include "shapes/drawing/drawing.h"
#include "shell/commandids.h"
#include "shell/kvmdiframe.h"

namespace {

// The bitmap modes are stored as the combo index + 1.
constexpr int kBitmapModeOffset = 1;

// States each pairing of setting and dialog value once, for both directions: the exchanger passed
// as x decides which side is written. An option added here is therefore both loaded and stored.
void ExchangeOperationValues(const auto& x, auto& d, auto& v)
{
    x(d.m_rightButtonUse, v.m_rightButton);
    x(d.m_autoPopUp, v.m_autoPopUp);
    // The two sides have opposite senses: modal dialogs switched on appear as the on-screen option
    // switched off, and the other way round.
    x.Inverted(d.m_modalDialogs, v.m_permanentlyOnScreen);
    x(d.m_forceLock, v.m_forceLock);
    x(d.m_boundaryFillRoutine, v.m_boundaryFill);
    x(d.m_pasteGrouping, v.m_groupOnPaste);
    x(d.m_printArcs, v.m_printerArcs);
    x(d.m_metaArcs, v.m_metafileArcs);
    x(d.m_metaEndPoints, v.m_metafileEndPoints);
    x(d.m_printWidePaths, v.m_printerWidePaths);
    x(d.m_metaWidePaths, v.m_metafileWidePaths);
    x(d.m_metaTightness, v.m_metafileTightness);
    x(d.m_printTightness, v.m_printerTightness);
    x(d.m_cncTightness, v.m_cncTightness);
    x(d.m_screenClipVectors, v.m_clipOnScreen);
    x(d.m_printClipVectors, v.m_clipOnPrint);
    x(d.m_metaClipVectors, v.m_clipOnMetafile);
    auto& render = v.m_renderModes;
    // The modes lie in pairs for screen, print and metafile, with vector at the even index and
    // bitmap at the odd one. A stored bitmap mode of 3 is index 2 in the dialog.
    x(d.m_screenVector, render[0]);
    x.Offset(d.m_screenBitmap, render[1], kBitmapModeOffset);
    x(d.m_printVector, render[2]);
    x.Offset(d.m_printBitmap, render[3], kBitmapModeOffset);
    x(d.m_metaVector, render[4]);
    x.Offset(d.m_metaBitmap, render[5], kBitmapModeOffset);
    auto& fill = v.m_fillModes;
    // Entries 0 and 1 must stay the screen's modes, because OnSetupOperation compares them by
    // index.
    x(d.m_screenGraduated, fill[0]);
    x(d.m_screenPattern, fill[1]);
    x(d.m_printGraduated, fill[2]);
    x(d.m_printPattern, fill[3]);
    x(d.m_metaGraduated, fill[4]);
    x(d.m_metaPattern, fill[5]);
    x(d.m_fillGraduatedMode, fill[6]);
    x(d.m_fillPatternMode, fill[7]);
    auto& clipboard = v.m_clipboardFormats;
    x(d.m_clipOwnV1, clipboard[0]);
    x(d.m_clipBoardV1, clipboard[1]);
    x(d.m_clipWmf, clipboard[2]);
    x(d.m_clipEmf, clipboard[3]);
    x.Inverted(d.m_printKeepText, v.m_explodeText);
}

// The window options are not display settings and are not filled here; the caller sets them.
CWinOpValues OperationValuesOf(const CDrawDisplay& d)
{
    CWinOpValues v;
    ExchangeOperationValues(kReadSettings, d, v);
    return v;
}

void StoreOperationValues(const CWinOpValues& v, CDrawDisplay& d)
{
    // Has to come first, since the lines below copy the metafile tightness it has just stored.
    ExchangeOperationValues(kStoreSettings, d, v);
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
    // Assigns just the values part of the dialog and leaves its window part alone.
    static_cast<CWinOpValues&>(dlg) = OperationValuesOf(*display);
    {
        CDrawDisplay defaults;
        defaults.SetDefaults();
        dlg.Defaults = OperationValuesOf(defaults);
        dlg.Defaults.m_maximizeNew = 1;
        dlg.Defaults.m_tileNew = 1;
        dlg.Defaults.m_cursorSensitive = 1;
        // The frame's present choice serves as its own default, so going back to the defaults does
        // not change it.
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
    // Compared before the values are stored; afterwards both sides would be equal and no change
    // would be seen. Print and metafile modes do not count here.
    const bool fillModesChanged =
        dlg.m_fillModes[0] != display->m_screenGraduated || dlg.m_fillModes[1] != display->m_screenPattern;
    StoreOperationValues(dlg, *display);
    // The shapes lay their graduated and pattern fills out again for the screen's new modes.
    if (fillModesChanged)
        if (CDrawing* drawing = ctx.Drawing())
            drawing->m_shapes.RefreshAfterSettings();
    // The frame is written only after the dialog was confirmed, so cancelling leaves its options
    // as they were.
    if (frame) {
        frame->MaximiseFirstChild = dlg.m_maximizeNew;
        frame->TileChildren = dlg.m_tileNew;
        frame->FrameOptionA = dlg.m_oneDrawingOnly;
        frame->HelpMessagesOn = dlg.m_cursorSensitive;
    }
    CDrawSet& settings = ctx.Settings();
    // A forced lock needs a lock to hold. If neither grid nor step lock is on, the step lock is
    // switched on; if one is on already, nothing changes.
    if (display->m_forceLock && !settings.m_gridLock && !settings.m_stepLock) {
        settings.m_stepLock = 1;
        ctx.RefreshToolPalette();
    }
    ctx.SendCommand(kCmdRedrawViews);
}
