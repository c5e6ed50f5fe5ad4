// The device description dialog driven as a user would: what each type shows, the refusals
// with their limits, the units, the layout styles, the language and its set-up, the name
// checks, and what a catalogue model allows.
#include <QApplication>
#include <string>
#include <utility>
#include <vector>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevdlg.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/devices/plsetdlg.h"
#include "output/millersetups.h"
#include "output/odevices.h"
#include "output/plottersetup.h"
#include "platform/io/portnames.h"
#include "tests/shell/scratchfolder.h"

namespace {

// Exercises the device description dialog by working its controls and then checking the CODevice
// it leaves behind. Tests adjust the fixture's device before calling RunOn, because the dialog
// gets a copy of it; changes made to the device afterwards reach only the next run. The script
// passed to RunOn acts and checks while the dialog is open, and dlg stays alive after the run so
// that dlg->m_device can be read. The devices and catalogue lists are handed over by address and
// supply the names that a typed name may clash with. One test goes through RunDeviceSpecification
// instead, to check what its caller gets back.
class DeviceSpecTest : public DeviceDlgTest<CODevDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CODevDlg>::SetUp();
        device.m_strName = "My Plotter";
        device.m_bUserDevice = TRUE;
        device.m_nKind = kDevicePenPlotter;
        device.m_nRoute = kRoutePort;
        device.m_strPort = "COM2";
        // The kind goes in along with the language, and both are set before CreateSetups, since
        // the set-ups made depend on the kind: a mill gets a CMillerMultiSetup, a plotter a
        // CPlotterSetup.
        device.m_languageSetup.SetLanguage(2, kDevicePenPlotter);
        device.CreateSetups();
        auto* model = new CODevice;
        model->m_strName = "Catalogue Model";
        catalogue.Append(model);
        auto* user = new CODevice;
        user->m_strName = "Other User";
        // This flag is what separates the two entries in devices: a user device's name may be
        // overwritten after a question, while an installed model's name is refused outright.
        user->m_bUserDevice = TRUE;
        devices.Append(user);
        auto* installed = new CODevice;
        installed->m_strName = "Installed Model";
        devices.Append(installed);
    }
    // Builds a new dialog for each call, so nothing typed in one run carries over to the next. The
    // default entryName equals the name given in SetUp, which lets the device keep its own name
    // without counting as a clash.
    int RunOn(const std::function<int(CDialogDriver&, CODevDlg&)>& script, const char* entryName = "My Plotter")
    {
        dlg = std::make_unique<CODevDlg>(frame);
        dlg->m_device.CopyFrom(device);
        dlg->m_pDevices = &devices;
        dlg->m_pCatalogue = &catalogue;
        dlg->m_entryName = entryName;
        return Run(*dlg, script);
    }
    // Selects a line by its full text, so the tests don't depend on the order of the list. It
    // returns void because the ASSERT macros need that; a failed one leaves only Choose, and the
    // calling script goes on.
    static void Choose(CDialogDriver& drive, CODevDlg& d, UINT id, const char* text)
    {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        // Starting at -1 searches the whole list from its first line. A text that isn't there
        // gives a negative result, which the next assertion reports together with the text.
        const int line = combo->FindStringExact(-1, text);
        ASSERT_GE(line, 0) << text;
        drive.SelectItem(id, line);
    }
    CODevice device;
    CODevices devices, catalogue;
    // Declared after the two lists it points into, so it is destroyed before them.
    std::unique_ptr<CODevDlg> dlg;
};

// Runs the dialog once per type, checks which groups are visible while it is open, and afterwards
// checks the kind and the class of the drawing set-up.
TEST_F(DeviceSpecTest, EachTypeShowsItsGroupsAndMakesItsSetups)
{
    struct Case {
        const char* type;
        BOOL cutter;
        BOOL pens, marks, miller, route, language;
        int kind;
    };
    // The plotter type appears twice because the list has one entry for pens and cutters. The
    // cutter box alone decides between kDevicePenPlotter and kDeviceCutter.
    const Case cases[] = {
        {"Pen/Cutter plotter", FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, kDevicePenPlotter},
        {"Pen/Cutter plotter", TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, kDeviceCutter},
        {"Eng./Miller/Router", FALSE, FALSE, FALSE, TRUE, TRUE, TRUE, kDeviceMiller},
        {"Drawing Data Link", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kDeviceLink},
    };
    for (const Case& c : cases) {
        RunOn([&](CDialogDriver& drive, CODevDlg& d) {
            EXPECT_EQ(frame->topPrompt, kPromptDeviceSpec);
            // Clicked before the type is chosen, so the cutter row also shows that choosing the
            // type again leaves the box ticked.
            if (c.cutter)
                drive.Click(kCtlSpecCutter);
            Choose(drive, d, kCtlSpecType, c.type);
            EXPECT_EQ(drive.Text(kCtlSpecType), c.type);
            EXPECT_EQ(drive.IsVisible(kCtlSpecPenGroup), c.pens) << c.type;
            EXPECT_EQ(drive.IsVisible(kCtlSpecMarkGroup), c.marks) << c.type;
            EXPECT_EQ(drive.IsVisible(kCtlSpecMillGroup), c.miller) << c.type;
            EXPECT_EQ(drive.IsVisible(kCtlSpecRoute), c.route) << c.type;
            EXPECT_EQ(drive.IsVisible(kCtlSpecLanguageGroup), c.language) << c.type;
            // Tiling has no column of its own in the table: it is expected to show exactly where
            // the route does, so it is hidden for the data link.
            EXPECT_EQ(drive.IsVisible(kCtlSpecTile), c.route) << c.type;
            if (c.kind == kDeviceMiller || c.kind == kDeviceCutter) {
                const char* picture = c.kind == kDeviceMiller ? "device_spec_20293_miller.png" : "device_spec_20293_cutter.png";
                EXPECT_TRUE(SaveWindowImage(d, PicturePath(picture).string().c_str()));
            }
            return IDOK;
        });
        const CODevice& d = dlg->m_device;
        EXPECT_EQ(d.m_nKind, c.kind) << c.type;
        if (c.kind == kDeviceMiller) {
            EXPECT_NE(dynamic_cast<CMillerMultiSetup*>(d.GetDrawingSetup()), nullptr);
            // A mill speaks no HP-GL: it takes the engravers' language, which switches the spindle.
            EXPECT_EQ(d.GetLanguage(), 3);
            EXPECT_EQ(d.m_nSpindleControl, 1);
        } else if (c.kind == kDeviceLink) {
            // A data link has no drawing set-up at all, so code that asks for one must be ready
            // for null with this kind.
            EXPECT_EQ(d.GetDrawingSetup(), nullptr);
            EXPECT_FALSE(d.m_bTiling || d.m_bFit || d.m_bCropMarks || d.m_bBorder);
        } else {
            EXPECT_NE(dynamic_cast<CPlotterSetup*>(d.GetDrawingSetup()), nullptr);
        }
    }
}

// Types one value per run and presses OK. A refused value must leave the dialog open, while a row
// with empty limits must be let through.
TEST_F(DeviceSpecTest, BadValuesAreRefusedWithTheirLimits)
{
    struct Case {
        const char* type;
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // Some limits come from other fields: the left margin may go up to 420.00mm, which is the work
    // width, so 421 is just too much. The rows expected to pass hold values that would fail if
    // read, which proves that hidden or disabled fields are skipped.
    const Case cases[] = {
        {"Pen/Cutter plotter", kCtlSpecWidthFrom, "4", "5.00mm..1000000.00mm"},
        {"Pen/Cutter plotter", kCtlSpecWidthTo, "9", "10.00mm..1000000.00mm"},
        {"Pen/Cutter plotter", kCtlSpecMaterialWidth, "433", "10.00mm..432.00mm"},
        {"Pen/Cutter plotter", kCtlSpecMarginLeft, "421", "0.00mm..420.00mm"},
        {"Pen/Cutter plotter", kCtlSpecUpperPen, "101", "0..100"},
        {"Pen/Cutter plotter", kCtlSpecMaxSpeed, "5001", "0..5000"},
        {"Pen/Cutter plotter", kCtlSpecLevels, "x", "0..99999"},
        {"Eng./Miller/Router", kCtlSpecLowerTool, "0", "1..99"},
        {"Eng./Miller/Router", kCtlSpecUpperTool, "0", "1..99"},   // below the lower tool number
        {"Eng./Miller/Router", kCtlSpecZTravel, "0", "0.00mm..10000.00mm"},
        {"Eng./Miller/Router", kCtlSpecHorizFeed, "0", "0.0mm/s..5000.0mm/s"},
        {"Eng./Miller/Router", kCtlSpecUpperPen, "101", ""},       // hidden with the pens
        {"Eng./Miller/Router", kCtlSpecMaxRpm, "x", ""},           // the spindle is manual
    };
    for (const Case& c : cases) {
        // The reports gather in the fixture, so they are emptied here to keep one row's refusal
        // from being counted for the next.
        reported.clear();
        BOOL open = FALSE;
        UINT focus = 0;
        RunOn([&](CDialogDriver& drive, CODevDlg& d) {
            Choose(drive, d, kCtlSpecType, c.type);
            drive.SetText(c.id, c.typed);
            drive.PressOK();
            // Taken inside the script, straight after OK, because the state of the open dialog and
            // its focus can't be asked for once the run is over. The script then cancels, whatever
            // the outcome was.
            open = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        ExpectTypedOutcome(c.id, c.typed, c.limits, open, focus);
    }

    // A work area of 0 has no limits to show: it is simply invalid.
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        drive.SetText(kCtlSpecWorkWidth, "0");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedId(d), kCtlSpecWorkWidth);
        return IDCANCEL;
    });
    // The whole list is compared, so a second message or a different one fails as well.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
}

// Switches from metric to imperial and back, and expects the stored lengths to be unchanged rather
// than rebuilt from the rounded text. The work width shows the difference: 420mm reads 16.535in,
// and 16.535 times 25.4 gives only 419.989mm.
TEST_F(DeviceSpecTest, UnitsTwiceKeepEveryLength)
{
    device.m_media[0].m_dLeft = 12.7;
    device.m_dMaxCutterOffset = 0.3;
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        EXPECT_EQ(drive.Text(kCtlSpecMarginLeft), "12.70mm");
        drive.Click(kCtlImperial);
        EXPECT_EQ(drive.Text(kCtlSpecMarginLeft), "0.500in");
        EXPECT_EQ(drive.Text(kCtlSpecWorkWidth), "16.535in");
        drive.Click(kCtlMetric);
        EXPECT_EQ(drive.Text(kCtlSpecMarginLeft), "12.70mm");
        return IDOK;
    });
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_DOUBLE_EQ(dlg->m_device.m_media[0].m_dLeft, 12.7);
    EXPECT_DOUBLE_EQ(dlg->m_device.m_media[0].m_dWorkWidth, 420);
    // The device also keeps the unit chosen last; 1 goes with metric here.
    EXPECT_EQ(dlg->m_device.m_nUnits, 1);
}

// With a bed style the margins group gives way to a material offset, which is stored in the left
// and bottom margins while the right and top ones become zero.
TEST_F(DeviceSpecTest, BedStylesTakeTheMaterialOffsetIntoTheMargins)
{
    // Right and top start at 7 so that the zeros expected at the end must have been written by the
    // dialog.
    device.m_media[0].m_dRight = 7;
    device.m_media[0].m_dTop = 7;
    device.m_dDefMaterialWidth = 200;
    device.m_dDefMaterialHeight = 100;
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        EXPECT_TRUE(drive.IsVisible(kCtlSpecMarginGroup));
        EXPECT_FALSE(drive.IsVisible(kCtlSpecOffsetX));
        Choose(drive, d, kCtlSpecStyle, "Camm 2 (by bed)");
        EXPECT_FALSE(drive.IsVisible(kCtlSpecMarginGroup));
        EXPECT_FALSE(drive.IsVisible(kCtlSpecWidthFrom));
        EXPECT_TRUE(drive.IsVisible(kCtlSpecOffsetX));
        drive.SetText(kCtlSpecOffsetX, "20");
        drive.SetText(kCtlSpecOffsetY, "30");
        return IDOK;
    });
    const CODevice& d = dlg->m_device;
    EXPECT_EQ(d.m_nOriginKind, 3);
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dLeft, 20);
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dBottom, 30);
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dRight, 0);
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dTop, 0);
    EXPECT_DOUBLE_EQ(d.m_dMaxMaterialWidth, 420);   // the bed
    // The tile is what the default material leaves after the offset: 200 - 20 = 180 wide and 100 -
    // 30 = 70 high.
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dTileWidth, 180);
    EXPECT_DOUBLE_EQ(d.m_media[0].m_dTileHeight, 70);
}

// Follows the cutter options as they switch each other off, ending on a pen plotter, so the fields
// that belong to cutters have to be disabled by then.
TEST_F(DeviceSpecTest, PenAndCutterChoices)
{
    device.m_nKind = kDeviceCutter;
    device.m_bProgCutterOffset = TRUE;
    device.m_nPressureControl = 1;
    // Differs from the 30 expected at the end, so the test can tell that the minimum isn't carried
    // over when the pressure can't be programmed.
    device.m_dMinPressure = 5;
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        EXPECT_TRUE(drive.IsChecked(kCtlSpecCutter));
        EXPECT_TRUE(drive.IsEnabled(kCtlSpecMaxCutterOffset));
        EXPECT_FALSE(drive.IsEnabled(kCtlSpecPressureMin));
        // The offset and filled areas exclude each other.
        drive.Click(kCtlSpecCutFilled);
        EXPECT_FALSE(drive.IsChecked(kCtlSpecCutterOffsetOn));
        EXPECT_FALSE(drive.IsEnabled(kCtlSpecMaxCutterOffset));
        drive.Click(kCtlSpecCutterOffsetOn);
        EXPECT_FALSE(drive.IsChecked(kCtlSpecCutFilled));
        // Unticks the cutter while its offset box is still ticked. The maximum offset must be
        // disabled even so, because it depends on both boxes.
        drive.Click(kCtlSpecCutter);
        EXPECT_FALSE(drive.IsEnabled(kCtlSpecCardCutting));
        EXPECT_FALSE(drive.IsEnabled(kCtlSpecMaxCutterOffset));
        drive.Click(kCtlSpecPenChange);
        // Text that can't be read as a number would be refused if the field were read, so an empty
        // report list at the end proves it was passed over.
        drive.SetText(kCtlSpecPressureMin, "x");   // not programmable: not read
        return IDOK;
    });
    const CODevice& d = dlg->m_device;
    EXPECT_EQ(d.m_nKind, kDevicePenPlotter);
    EXPECT_EQ(d.m_nToolChangeMode, kToolChangeProgrammablePen);
    EXPECT_DOUBLE_EQ(d.m_dMinPressure, 30);
    EXPECT_DOUBLE_EQ(d.m_dMaxPressure, 200);
    EXPECT_TRUE(reported.empty());
}

// Changes language and returns, checking that the datum and spindle follow the language, and that
// both the edited set-up and the datum mode come back with it.
TEST_F(DeviceSpecTest, TheLanguageSetsTheDatumAndSpindleAndKeepsItsSetup)
{
    device.m_nKind = kDeviceMiller;
    device.m_languageSetup.SetLanguage(9, kDeviceMiller);
    device.m_nZDatumMode = 2;
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        EXPECT_EQ(drive.Text(kCtlSpecLanguage), "CONECT-R1CNC");
        EXPECT_EQ(drive.Text(kCtlSpecDatum), "X,Y,Z set on output");
        // The CONECT set-up edited, then another language and back: the edit stays.
        CModalDialogHook inner([&](CDialog& sub) -> int {
            CDialogDriver language(sub);
            EXPECT_EQ(sub.GetTemplateId(), kTemplateLanguageSetup);
            language.SetText(kCtlUnitsPerMm, "250");
            language.PressOK();
            return IDOK;
        });
        drive.Click(kCtlSpecAdvanced);
        Choose(drive, d, kCtlSpecLanguage, "CAMM-GLI, mode 2 (Roland)");
        EXPECT_EQ(drive.Text(kCtlSpecDatum), "Set on machine");
        EXPECT_EQ(drive.Text(kCtlSpecSpindle), "Program On/Off");
        Choose(drive, d, kCtlSpecLanguage, "CONECT-R1CNC");
        EXPECT_EQ(drive.Text(kCtlSpecSpindle), "Program Speed");
        EXPECT_TRUE(drive.IsEnabled(kCtlSpecMaxRpm));
        return IDOK;
    });
    const CODevice& d = dlg->m_device;
    EXPECT_EQ(d.GetLanguage(), 9);
    // The 250 typed in the inner dialog has survived the visit to the other language and the final
    // OK.
    EXPECT_DOUBLE_EQ(d.m_languageSetup.m_dUnitsPerMm, 250);
    EXPECT_EQ(d.m_nZDatumMode, 2);
    EXPECT_EQ(d.m_nZDatumDialog, kZDatumDialogMaterialDatum);
    EXPECT_EQ(d.m_nSpindleControl, 2);
}

// The list offers every language of the list whatever the type; a new type starts on a language
// of its own kind.
TEST_F(DeviceSpecTest, ANewTypeKeepsTheTypedNameAndStartsOnALanguageOfItsKind)
{
    device.m_strName = "USER_DEVICE";
    device.m_nKind = kDeviceMiller;
    device.m_languageSetup.SetLanguage(19, kDeviceMiller);
    // Gives false when the combo is missing too. The checks that a language is absent mean
    // something because others, on the same combo, require languages to be present.
    const auto offers = [](CODevDlg& d, const char* language) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlSpecLanguage));
        return combo != nullptr && combo->FindStringExact(-1, language) >= 0;
    };
    RunOn(
        [&](CDialogDriver& drive, CODevDlg& d) {
            EXPECT_EQ(drive.Text(kCtlSpecLanguage), "FANUC CNC");
            const auto offersTheList = [&] {
                for (const char* language : {"HP-GL (Hewlett Packard)", "GP-GL (Graphtec)", "FANUC CNC",
                                             "CAMM-GL1,mode 1 (Roland)", "DazedoDIZ", "EMCO-CNC"})
                    EXPECT_TRUE(offers(d, language)) << language;
                for (const char* language : {"Craft ROBO Pro (Graphtec GL)", "RoradeDIZ 1000,1200,1500"})
                    EXPECT_FALSE(offers(d, language)) << language;
            };
            // Repeated after the type changes below, as the list must stay the same while only the
            // selected language moves.
            offersTheList();
            drive.SetText(kCtlSpecName, "Desk Plotter");
            Choose(drive, d, kCtlSpecType, "Pen/Cutter plotter");
            EXPECT_EQ(drive.Text(kCtlSpecName), "Desk Plotter");
            EXPECT_EQ(drive.Text(kCtlSpecLanguage), "HP-GL (Hewlett Packard)");
            offersTheList();
            // Moves the plotter off its starting language, so that the return to a plotter further
            // down can tell a remembered choice from the default.
            Choose(drive, d, kCtlSpecLanguage, "GP-GL (Graphtec)");
            // Back to a mill: the language it spoke before.
            Choose(drive, d, kCtlSpecType, "Eng./Miller/Router");
            EXPECT_EQ(drive.Text(kCtlSpecName), "Desk Plotter");
            offersTheList();
            EXPECT_EQ(drive.Text(kCtlSpecLanguage), "FANUC CNC");
            // A link speaks what it is given; a plotter again takes the plotter's last language.
            Choose(drive, d, kCtlSpecType, "Drawing Data Link");
            Choose(drive, d, kCtlSpecType, "Pen/Cutter plotter");
            EXPECT_EQ(drive.Text(kCtlSpecLanguage), "GP-GL (Graphtec)");
            return IDOK;
        },
        "");
    const CODevice& d = dlg->m_device;
    EXPECT_EQ(d.m_strName, "Desk Plotter");
    EXPECT_EQ(d.m_nKind, kDevicePenPlotter);
    EXPECT_EQ(d.GetLanguage(), 1);
    EXPECT_NE(dynamic_cast<CPlotterSetup*>(d.GetDrawingSetup()), nullptr);
}

// A type change keeps the route and the port chosen before it, through a type without a route.
TEST_F(DeviceSpecTest, ATypeChangeKeepsTheChosenRouteAndPort)
{
    // A scratch folder stands in for the device directory, so the result doesn't depend on the
    // ports of the machine running the test. The links lead to /dev/null so that they have an
    // existing target.
    ScratchFolder dev;
    for (const char* adapter : {"ttyS1", "ttyS3"})
        std::filesystem::create_symlink("/dev/null", dev.Path() / adapter);
    const CPortNameTable table(dev.Path().string());
    // Declared after the table it refers to and therefore destroyed first, with the scratch folder
    // going last.
    CPortNameTable::Install use(table);
    // A line in the port list is the port name, four spaces and the device file. ttyS3 is listed
    // as COM4, one number higher, just as ttyS1 is COM2.
    const std::string com4 = "COM4    " + (dev.Path() / "ttyS3").string();
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        // Moves away from the COM2 set in SetUp; otherwise a dialog that fell back to the device's
        // first port would pass.
        Choose(drive, d, kCtlSpecPort, com4.c_str());
        Choose(drive, d, kCtlSpecType, "Eng./Miller/Router");
        EXPECT_EQ(drive.Text(kCtlSpecPort), com4);
        Choose(drive, d, kCtlSpecType, "Drawing Data Link");
        Choose(drive, d, kCtlSpecType, "Pen/Cutter plotter");
        EXPECT_EQ(drive.Text(kCtlSpecRoute), "Direct to Port");
        EXPECT_EQ(drive.Text(kCtlSpecPort), com4);
        return IDOK;
    });
    EXPECT_EQ(dlg->m_device.m_nRoute, kRoutePort);
    EXPECT_EQ(dlg->m_device.m_strPort, "COM4");
}

// The port chosen is kept by its name, an adapter beyond the table's by its device file; a port
// not plugged in is offered no line and stays the device's.
TEST_F(DeviceSpecTest, ThePortChosenIsKeptByItsNameOrDeviceFile)
{
    ScratchFolder dev;
    for (const char* adapter : {"ttyS1", "ttyUSB6"})
        std::filesystem::create_symlink("/dev/null", dev.Path() / adapter);
    const CPortNameTable table(dev.Path().string());
    CPortNameTable::Install use(table);
    // This adapter has no COM name in the table, so its line in the list is the bare path, and the
    // same path is what the device stores.
    const std::string adapter = (dev.Path() / "ttyUSB6").string();
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        EXPECT_EQ(drive.Text(kCtlSpecPort), "COM2    " + (dev.Path() / "ttyS1").string());
        Choose(drive, d, kCtlSpecPort, adapter.c_str());
        return IDOK;
    });
    EXPECT_EQ(dlg->m_device.m_strPort, adapter.c_str());
    // Puts the stored path back into the fixture's device, so the next run opens as it would for a
    // device saved earlier.
    device.m_strPort = adapter.c_str();
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        EXPECT_EQ(drive.Text(kCtlSpecPort), adapter);
        return IDOK;
    });
    EXPECT_EQ(dlg->m_device.m_strPort, adapter.c_str());
    device.m_strPort = "COM4";
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        // ttyS3 doesn't exist in this folder, so COM4 has no line to select. OK must not turn that
        // empty selection into an empty port name.
        EXPECT_EQ(drive.Text(kCtlSpecPort), "");
        return IDOK;
    });
    EXPECT_EQ(dlg->m_device.m_strPort, "COM4");
}

// The dialog keeps its size, on the screen, while the route and the port change what it shows.
TEST_F(DeviceSpecTest, ChoosingARouteOrAPortKeepsTheDialogsSize)
{
    CPortNameTable table;
    table.SetDevicePath("COM11", "/dev/zero");
    table.SetDevicePath("COM12", "/dev/null");
    CPortNameTable::Install use(table);
    device.m_nRoute = kRouteSpooler;
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        // The window is really shown, since the sizes compared here are those of the dialog on the
        // screen.
        d.ShowWindow(SW_SHOW);
        const auto size = [&] {
            // Layout changes arrive as posted events, and handling one may post another. Without
            // these rounds the rectangle could be measured before the dialog has reacted, and a
            // change of size would be missed.
            for (int settle = 0; settle < 5; ++settle)
                QApplication::processEvents();
            RECT r{};
            d.GetWindowRect(&r);
            return std::pair{r.right - r.left, r.bottom - r.top};
        };
        const auto shown = size();
        Choose(drive, d, kCtlSpecRoute, "Direct to Port");
        EXPECT_EQ(size(), shown);
        Choose(drive, d, kCtlSpecPort, "COM12    /dev/null");
        EXPECT_EQ(size(), shown);
        Choose(drive, d, kCtlSpecRoute, "Through Printer Driver");
        EXPECT_EQ(size(), shown);
        d.ShowWindow(SW_HIDE);
        return IDCANCEL;
    });
}

// Without the user flag the dialog serves for viewing: the values are locked and OK is hidden, but
// the units and the language set-up stay within reach.
TEST_F(DeviceSpecTest, ACatalogueModelIsOnlyShown)
{
    device.m_bUserDevice = FALSE;
    // Starts as TRUE so that the last check also fails if the inner dialog never opens.
    BOOL languageEditable = TRUE;
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        EXPECT_FALSE(drive.IsVisible(IDOK));
        EXPECT_EQ(drive.Text(IDCANCEL), "Close");
        for (UINT id : {kCtlSpecName, kCtlSpecType, kCtlSpecWorkWidth, kCtlSpecPens, kCtlSpecMarkLimits[0][0]})
            EXPECT_FALSE(drive.IsEnabled(id)) << id;
        EXPECT_TRUE(drive.IsEnabled(kCtlImperial));
        EXPECT_TRUE(drive.IsEnabled(kCtlSpecAdvanced));
        CModalDialogHook inner([&](CDialog& sub) -> int {
            languageEditable = CDialogDriver(sub).IsVisible(IDOK);
            return IDCANCEL;
        });
        drive.Click(kCtlSpecAdvanced);
        drive.Click(kCtlImperial);
        // Changing the units rewrites the texts of the fields, and that must not enable them
        // again.
        EXPECT_FALSE(drive.IsEnabled(kCtlSpecWorkWidth));
        return IDCANCEL;
    });
    EXPECT_FALSE(languageEditable);
}

// Tries a name from each source: the catalogue, an installed model, another user device, the
// device's own and an empty one. Only the other user's device leads to a question, and only Yes
// closes the dialog.
TEST_F(DeviceSpecTest, NamesOfOtherDevicesAreRefusedOrOverwrittenOnYes)
{
    struct Case {
        const char* name;
        int answer;          // to the overwrite question; 0: none asked
        UINT message;        // 0: none
        BOOL closed;
    };
    const Case cases[] = {
        {"Catalogue Model", 0, IDS_SPEC_NAME_IN_USE, FALSE},
        {"Installed Model", 0, IDS_SPEC_NAME_IN_USE, FALSE},
        {"Other User", IDNO, IDS_DEV_NAME_EXISTS_OVERWRITE, FALSE},
        {"Other User", IDYES, IDS_DEV_NAME_EXISTS_OVERWRITE, TRUE},
        {"My Plotter", 0, 0, TRUE},
        {"", 0, IDS_INVALID_VALUE, FALSE},
    };
    for (const Case& c : cases) {
        answers.Clear();
        // An answer is queued only for the rows that expect a question, so none is left waiting in
        // the others.
        if (c.answer)
            answers.QueueAnswer(c.answer);
        BOOL closed = FALSE;
        RunOn([&](CDialogDriver& drive, CODevDlg& d) {
            drive.SetText(kCtlSpecName, c.name);
            drive.PressOK();
            closed = d.IsEnded();
            // The focus is checked for plain refusals only; the row answered with No is left out.
            if (!closed && c.answer == 0) {
                EXPECT_EQ(FocusedId(d), kCtlSpecName) << c.name;
            }
            return IDCANCEL;
        });
        EXPECT_EQ(closed, c.closed) << c.name;
        EXPECT_EQ(answers.ShownIds(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{}) << c.name;
    }
}

// Goes through the function the device list calls, which makes its own dialog, so the script
// reaches it by way of a hook. The caller's copy must change on OK and stay as it was on Cancel.
TEST_F(DeviceSpecTest, TheDeviceListTakesTheCopyOnOKOnly)
{
    for (const int answer : {IDCANCEL, IDOK}) {
        CODevice copy;
        copy.CopyFrom(device);
        CODevSpecRun run{copy, devices, catalogue, CString("My Plotter")};
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(kCtlSpecName, "Renamed");
            drive.SetText(kCtlSpecUpperPen, "12");
            if (answer == IDOK)
                drive.PressOK();
            // Reports IDOK only if the dialog really ended, so an OK that was refused shows up as
            // a wrong result below.
            return dynamic_cast<CKVDialog&>(d).IsEnded() ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(RunDeviceSpecification(run, &units, frame), answer);
        EXPECT_EQ(frame->topPrompt, 100);   // the prompt from before the dialog is back
        EXPECT_EQ(copy.m_strName, answer == IDOK ? "Renamed" : "My Plotter");
        // 8 is the highest pen the device had before the run, so the 12 typed into a cancelled
        // dialog has to be dropped.
        EXPECT_EQ(copy.m_nHighestPen, answer == IDOK ? 12 : 8);
    }
}

}  // namespace

namespace {

// A value still being typed when the language changes must not cut the set-up down to its
// fallback: the tools keep their spindle speed once the limit is typed again.
TEST_F(DeviceSpecTest, ASetupIsFittedOnlyToValuesThatPassed)
{
    device.m_nKind = kDeviceMiller;
    device.m_languageSetup.SetLanguage(19, kDeviceMiller);
    // With this spindle control the speed is programmable, so the limit field is in use and its
    // unreadable text matters.
    device.m_nSpindleControl = 2;
    device.m_dMaxSpindleSpeed = 12000;
    // SetUp has already made the set-ups of a pen plotter. They must be deleted and made again
    // after the change of kind, or the cast to a mill's set-up would give null.
    device.DeleteSetups();
    device.CreateSetups();
    auto* mill = dynamic_cast<CMillerMultiSetup*>(device.GetDrawingSetup());
    ASSERT_NE(mill, nullptr);
    // Below the limit of 12000, so it is allowed both before and after. A different speed at the
    // end would mean the set-up had been fitted while the limit was unreadable.
    mill->m_tools.FindById(1)->m_dSpindleSpeed = 9000;
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        drive.SetText(kCtlSpecMaxRpm, "x");
        Choose(drive, d, kCtlSpecLanguage, "DENFORD FNC");
        drive.SetText(kCtlSpecMaxRpm, "12000");
        drive.PressOK();
        return IDOK;
    });
    const auto* kept = dynamic_cast<const CMillerMultiSetup*>(dlg->m_device.GetDrawingSetup());
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->m_tools.FindById(1)->m_dSpindleSpeed, 9000);
    EXPECT_EQ(dlg->m_device.GetLanguage(), 18);
}

}  // namespace

namespace {

// A router made from a catalogue model whose language no other device is offered shows that
// language, and keeps it through OK.
TEST_F(DeviceSpecTest, AModelsOwnLanguageShowsThoughTheListOffersItToNoOther)
{
    constexpr int kRoradeDiz1000 = 22;
    device.m_nKind = kDeviceMiller;
    device.m_languageSetup.SetLanguage(kRoradeDiz1000, kDeviceMiller);
    RunOn([&](CDialogDriver& drive, CODevDlg&) {
        EXPECT_EQ(drive.Text(kCtlSpecLanguage), "RoradeDIZ 1000,1200,1500");
        return IDOK;
    });
    EXPECT_EQ(dlg->m_device.GetLanguage(), kRoradeDiz1000);
    // Another device is not offered it.
    device.m_languageSetup.SetLanguage(19, kDeviceMiller);
    RunOn([&](CDialogDriver& drive, CODevDlg& d) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlSpecLanguage));
        // A negative index means that the text is not in the list.
        EXPECT_LT(combo->FindStringExact(-1, "RoradeDIZ 1000,1200,1500"), 0);
        EXPECT_EQ(drive.Text(kCtlSpecLanguage), "FANUC CNC");
        return IDCANCEL;
    });
}

}  // namespace
