// Dialogs with no help of their own beyond their name grey their Help button, as every dialog
// without a help text does: a button that only repeats the dialog's name helps nobody.
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shell/internationaldlg.h"
#include "shell/layerdlg.h"

namespace {

constexpr UINT kHelpButton = 57670;

class HelpButtonTest : public DialogTest {};

TEST_F(HelpButtonTest, InternationalSettingsAndLayersGreyTheirHelp)
{
    CLayerProfile profile;
    InstallLayerProfile(&profile);
    CLayerList layers;
    layers.AddLayer(CLayerList::NewLayer("Walls", "Walls of the plan"));
    layers.SetCurrentByName("Walls");

    std::vector<BOOL> helpEnabled;
    CModalDialogHook hook([&](CDialog& d) {
        const CDialogDriver drive(d);
        EXPECT_NE(d.GetDlgItem(kHelpButton), nullptr) << d.GetTemplateId();
        helpEnabled.push_back(drive.IsEnabled(kHelpButton));
        return IDCANCEL;
    });
    CInternationalDlg international(frame);
    frame->RunModal(international);
    for (UINT templateId : {kLayersTemplateBoard, kLayersTemplatePlain}) {
        CLayerDlg dlg(templateId, frame);
        dlg.Layers = &layers;
        frame->RunModal(dlg);
    }
    EXPECT_EQ(helpEnabled, (std::vector<BOOL>{FALSE, FALSE, FALSE}));

    layers.DeleteAll();
    InstallLayerProfile(nullptr);
}

} // namespace
