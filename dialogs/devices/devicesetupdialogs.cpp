#include "dialogs/devices/devicesetupdialogs.h"

#include <memory>

#include "dialogs/devices/millmdlg.h"
#include "dialogs/devices/pltsetdlg.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "platform/ui/dialog.h"

namespace {

// The plotter set-up dialog on a copy of the device's set-up; the copy replaces it on OK.
int RunPlotterSetup(CODevice& device, CUnits* units, CWnd* parent)
{
    const auto* held = dynamic_cast<const CPlotterSetup*>(device.GetDrawingSetup());
    CPlotterSetup fresh(device);
    CPltSetDlg dialog(CPltSetDlg::TemplateFor(device), device, held ? *held : fresh, parent);
    dialog.Units = units;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    auto edited = std::make_unique<CPlotterSetup>();
    edited->CopyFrom(dialog.m_setup);
    device.SetDrawingSetup(std::move(edited));
    return IDOK;
}

// The miller set-up dialog on a copy of the device's set-up; the copy replaces it on OK.
int RunMillerSetup(CODevice& device, CUnits* units, CWnd* parent, const std::function<std::vector<COLORREF>()>& colours)
{
    const auto* held = dynamic_cast<const CMillerMultiSetup*>(device.GetDrawingSetup());
    CMillerMultiSetup fresh(&device);
    CMillMDlg dialog(device, held ? *held : fresh, parent);
    dialog.Units = units;
    dialog.m_drawColours = colours;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    auto edited = std::make_unique<CMillerMultiSetup>();
    edited->CopyFrom(dialog.m_setup);
    device.SetDrawingSetup(std::move(edited));
    return IDOK;
}

}  // namespace

int RunDrawingSetupDialog(CODevice& device, CUnits* units, CWnd* parent,
                          const std::function<std::vector<COLORREF>()>& drawColours)
{
    switch (device.m_nKind) {
    case kDevicePenPlotter:
    case kDeviceCutter:
        return RunPlotterSetup(device, units, parent);
    case kDeviceMiller:
        return RunMillerSetup(device, units, parent, drawColours);
    default:
        // Links have nothing to set up; the old single-tool kind has no set-up dialog.
        return IDCANCEL;
    }
}
