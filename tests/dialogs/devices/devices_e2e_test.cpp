// A pen plotter from install to job, over two processes. The first installs an HP-GL plotter
// through the device list, sets its first command through the language set-up, gives pen 1 a
// new speed through Tools... and Edit pen..., and saves the pens to a set-up file and the device
// to a record. The second reads the record, loads the set-up file through the set-up dialog and
// sends two lines to a file: the job carries the edited first command and pen speed, and hp2xx
// reads it. The driving script runs the two stages as two processes; alone, the second skips.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/devices/odinsdlg.h"
#include "dialogs/devices/pendlg.h"
#include "dialogs/devices/plsetdlg.h"
#include "dialogs/devices/pltsetdlg.h"
#include "output/odevices.h"
#include "output/plottersetup.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "tests/support/externaltools.h"
#include "tests/view/output/fakeoutputsite.h"
#include "output/outputjob.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder()
{
    const char* set = std::getenv("OSTRELA_DEVICES_E2E");
    return set ? fs::path(set) : fs::path(OSTRELA_TEST_OUTPUT) / "devices-e2e";
}

// What the first process leaves for the second.
fs::path DeviceRecord() { return Folder() / "plotter.dev"; }
fs::path PenFile() { return Folder() / "pens.plo"; }

class DevicesEndToEnd : public DeviceDlgTest<CPltSetDlg> {
protected:
    // Answers the file dialogs with the set-up file, the invalid-number reports with OK, and
    // every other dialog with the script.
    void Answer(const std::function<int(CDialogDriver&, CDialog&)>& script)
    {
        hook.reset();   // hooks nest: the old one goes before the new one comes
        hook = std::make_unique<CModalDialogHook>([script](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                ADD_FAILURE() << "refused: " << drive.Text(kInvNoLowerText) << ".." << drive.Text(kInvNoUpperText);
                return IDOK;
            }
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(PenFile().string().c_str());
                return IDOK;
            }
            return script(drive, d);
        });
    }
    std::unique_ptr<CModalDialogHook> hook;
};

TEST_F(DevicesEndToEnd, InstallSetUpAndSaveThePens)
{
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    CODevices devices;
    auto* placeholder = new CODevice;
    placeholder->m_strName = "Placeholder";
    devices.Append(placeholder);
    devices.m_strCurrentName = "Placeholder";

    CODevsDlg list(frame);
    list.m_pDevices = &devices;
    list.Units = &units;
    list.m_runSetup = [&](CODevice& device) { return RunDrawingSetupDialog(device, &units, &list); };
    CString model;
    Answer([&](CDialogDriver& drive, CDialog& d) -> int {
        if (auto* devicesDlg = dynamic_cast<CODevsDlg*>(&d)) {
            EXPECT_TRUE(devicesDlg->BuildCatalogue());
            for (const CODevice* m : devicesDlg->Catalogue().Devices())
                if (model.IsEmpty() && m->m_nKind == kDevicePenPlotter && m->GetLanguage() == kLangHpGl && m->m_bPens)
                    model = m->m_strName;
            EXPECT_FALSE(model.IsEmpty());
            drive.Click(kCtlDevReinstall);
            drive.Click(kCtlDevTools);
            return IDOK;
        }
        if (auto* install = dynamic_cast<CODInsDlg*>(&d)) {
            install->m_selectedName = model;
            install->UpdateData(FALSE);
            return IDOK;
        }
        if (dynamic_cast<CPltSetDlg*>(&d)) {
            if (drive.IsChecked(kCtlGlobalSpeedOn))
                drive.Click(kCtlGlobalSpeedOn);
            auto* pens = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlPenList));
            for (int i = 0; pens && i < pens->GetCount(); ++i)
                if (pens->GetItemData(i) == 1)
                    drive.SelectItem(kCtlPenList, i);
            drive.Click(kCtlEditPen);
            drive.Click(kCtlPlotterSave);
            return IDOK;
        }
        if (dynamic_cast<CPenDlg*>(&d)) {
            drive.SetText(kCtlPenSpeed, "150");
            return IDOK;
        }
        return IDCANCEL;
    });
    ASSERT_EQ(list.DoModal(), IDOK);
    CODevice* plotter = devices.FindByName(model);
    ASSERT_NE(plotter, nullptr);
    EXPECT_EQ(devices.m_strCurrentName, model);

    // The language set-up of the installed plotter: a first command of its own.
    CPLSetDlg language(frame);
    language.Units = &units;
    language.m_setup.CopyFrom(plotter->m_languageSetup);
    Answer([&](CDialogDriver& drive, CDialog&) {
        drive.SetText(kCtlFirstCommand, "IN;");
        return IDOK;
    });
    ASSERT_EQ(language.DoModal(), IDOK);
    plotter->m_languageSetup.CopyFrom(language.m_setup);
    hook.reset();

    ASSERT_TRUE(fs::exists(PenFile()));
    plotter->m_nRoute = kRouteFile;
    CFile file(DeviceRecord().string().c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    int aborted = 0;
    plotter->SerializeEx(ar, 0, &aborted);
    ar.Close();
}

void TwoLines(outputtest::FakeSite& s)
{
    CDrawing drawing;
    // Drawn in the colour of pen 1, the pen whose speed was edited.
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, CPlotterPen::DefaultColour(1), 0);
    drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 10), &pen, nullptr, 0));
    drawing.AddShape(new CLine(CDPoint(60, 10), CDPoint(60, 40), &pen, nullptr, 0));
    CPlotterLanguage& w = s.writer;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Two lines", s.options.outputFilePath);
    CDrawParams ctx;
    w.PrepareContext(&ctx, 1.0, 0);
    const double units = s.device.m_languageSetup.m_dUnitsPerMm;
    ctx.m_map.worldToDeviceX = units;
    ctx.m_map.worldToDeviceY = units;
    ctx.m_map.deviceMin = -2000000000;
    ctx.m_map.deviceMax = 2000000000;
    drawing.Draw(&ctx);
    w.WriteJobTrailer();
}

TEST_F(DevicesEndToEnd, ReloadedInANewProcessTheJobCarriesTheEdits)
{
    // Only the two-process run hands a first stage's files over.
    if (!std::getenv("OSTRELA_DEVICES_E2E") || !fs::exists(DeviceRecord()))
        GTEST_SKIP() << "the first stage has not run";
    outputtest::FakeSite site;
    {
        CFile file(DeviceRecord().string().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        int aborted = 0;
        site.device.SerializeEx(ar, 0, &aborted);
    }
    EXPECT_EQ(site.device.m_languageSetup.m_strFirstCommand, "IN;");
    // A fresh set-up of the device, then the saved pens loaded through its set-up dialog.
    site.device.SetDrawingSetup(std::make_unique<CPlotterSetup>(site.device));
    Answer([&](CDialogDriver& drive, CDialog&) {
        drive.Click(kCtlPlotterLoad);
        return IDOK;
    });
    ASSERT_EQ(RunDrawingSetupDialog(site.device, &units, frame), IDOK);
    hook.reset();
    const auto* setup = dynamic_cast<const CPlotterSetup*>(site.device.GetDrawingSetup());
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->m_pens.FindById(1), nullptr);
    EXPECT_DOUBLE_EQ(setup->m_pens.FindById(1)->m_dSpeed, 150);

    outputtest::FakePrompts prompts;
    prompts.log = &site.log;
    const fs::path job = Folder() / "Two lines.plt";
    prompts.savePath = CString(job.string());
    site.title = "Two lines.osd";
    site.pass = TwoLines;
    ASSERT_EQ(COutputJob(site, prompts).Run(FALSE, FALSE), 1);
    std::ifstream in(job, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(out.rfind("IN;", 0), 0u) << out;
    EXPECT_NE(out.find("SP1;"), std::string::npos) << out;
    EXPECT_NE(out.find("VS15;"), std::string::npos) << out;
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(job, "devices_e2e.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

}  // namespace
