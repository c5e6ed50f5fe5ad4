#include "view/devicesdialog_view.h"

#include "dialogs/board/boardsetupdlg.h"
#include "dialogs/setup/tiledlg.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicelayout.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/devices/odevdlg.h"
#include "dialogs/devices/odevsdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "view/cncoutput_view.h"
#include "view/orlaview.h"

namespace {

constexpr UINT kCmdCncDevices = 33155;

// A user-defined board layout (source 3) becomes one set for the device (1) when the device
// it was laid out for changes.
constexpr int kLayoutSourceDevice = 1;
constexpr int kLayoutSourceUser = 3;

BOOL IsBoardEdition() { return EditionProfile().IsBoardEdition(); }

// The device list as stored: every sub-dialog commits into the list at once, so comparing the
// list before and after is the one sure way to know whether anything changed.
std::vector<std::uint8_t> DeviceListImage(CODevices& devices)
{
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        int aborted = 0;
        devices.SerializeEx(ar, 0, &aborted);
        ar.Close();
    } catch (const CException&) {
        return {};
    }
    return memory.Data();
}

// The sheet the device lays out for its default medium; what the layout does not carry (units,
// rotary attachment) is the drawing's.
CShPreset SheetOfDevice(CODevice& device, const CShPreset& drawingSheet)
{
    COutputLayout layout = ToDialogLayout(drawingSheet);
    LayOutForDevice(device, layout);
    CShPreset sheet(drawingSheet);
    FromDialogLayout(layout, sheet);
    return sheet;
}

}  // namespace

std::function<std::vector<COLORREF>()> DrawColoursOf(COrlaDoc& doc)
{
    COrlaDoc* target = &doc;
    return [target] {
        std::vector<COLORREF> colours;
        int count = 0;
        const CShapeList& shapes =
            target->Selection().IsEmpty() ? target->m_drawing.m_shapes : target->Selection();
        shapes.CollectColours(colours, &count, kMaxDrawColours);
        return colours;
    };
}

int RunDevicesDialog(COrlaDoc& doc, CWnd* parent)
{
    CODevices& devices = OfferedDevices();
    const BOOL board = IsBoardEdition();
    CODevsDlg dialog(parent);
    dialog.Units = &doc.m_drawSet.m_units;
    dialog.m_pDevices = &devices;
    dialog.m_layout = ToDialogLayout(doc.m_drawSet.m_deviceSheet);
    dialog.m_bBoardEdition = board;
    // Board editions do not tile.
    dialog.m_bShowTiling = board ? FALSE : TRUE;
    dialog.m_runSpecification = [&dialog](CODevSpecRun& run) {
        return RunDeviceSpecification(run, dialog.Units, &dialog);
    };
    dialog.m_runTileSize = [&dialog](double& width, double& height) {
        CTileDlg tile(&dialog);
        tile.Units = dialog.Units;
        tile.Width = width;
        tile.Height = height;
        const int result = tile.DoModal();
        if (result == IDOK) {
            width = tile.Width;
            height = tile.Height;
        }
        return result;
    };
    dialog.m_runSetup = [&dialog, &doc, board](CODevice& device) {
        if (board) {
            BOOL changed = FALSE;
            return RunBoardSetupDialog(device, TRUE, changed, &dialog);
        }
        return RunDrawingSetupDialog(device, dialog.Units, &dialog, DrawColoursOf(doc));
    };
    dialog.m_printSetup = [&dialog](const CString&, CString& chosen) { return outputframe::ChoosePrinter(&dialog, chosen); };
    doc.EnsurePrinterSheet();
    const std::vector<std::uint8_t> before = DeviceListImage(devices);
    const int result = outputframe::RunModal(dialog);
    const BOOL changed = DeviceListImage(devices) != before;
    if (changed)
        doc.InvalidateToolPaths(TRUE);
    BOOL layoutTaken = FALSE;
    if (result == IDOK) {
        CDrawSet& settings = doc.m_drawSet;
        if (CODevice* current = devices.GetCurrentDevice()) {
            layoutTaken = doc.CheckDeviceLayout(SheetOfDevice(*current, settings.m_sheet));
            // The drawing feeds the medium as the chosen device does by default.
            CDocOutputOptions& options = doc.Output().options;
            options.m_pageFeed = current->m_bPageFeedOption ? 1 : 0;
            options.m_preFeed = current->m_bPreFeedDefault ? 1 : 0;
            doc.m_drawVar.m_deviceFlag = current->m_bPanelByDefault ? 1 : 0;
        }
        if (settings.m_layoutSource == kLayoutSourceUser && !(settings.m_deviceSheet.m_name == dialog.m_layout.name))
            settings.m_layoutSource = kLayoutSourceDevice;
        FromDialogLayout(dialog.m_layout, settings.m_deviceSheet);
        doc.InvalidateToolPaths(FALSE);
    }
    CopyDeviceToDocument(doc, devices.GetCurrentDevice());
    return layoutTaken;
}

void InstallDeviceCommands(COrlaView& view)
{
    view.OnCommandId(kCmdCncDevices, [&view] {
        COrlaDoc* doc = view.GetDocument();
        if (doc == nullptr)
            return;
        // A drawing that took the device's sheet is shown whole on its new page.
        if (RunDevicesDialog(*doc, &view))
            view.ZoomToLayoutRect();
        doc->RedrawAllViews();
    });
}
