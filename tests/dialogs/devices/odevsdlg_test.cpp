// The device list dialog driven as a user would: what a device shows, removing, installing,
// creating and renaming devices, the set-up and tile entries, and what OK and Cancel keep.
#include <algorithm>
#include <string>
#include <vector>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/devices/odinsdlg.h"
#include "dialogs/devices/removepresetdlg.h"
#include "output/odevice.h"
#include "output/odevices.h"
#include "platform/io/portnames.h"

namespace {

// The three devices made in SetUp live in the fixture's own collection, and RunList gives the
// dialog that same collection. A script can therefore check a removal or a rename in devices while
// the dialog is still open, and the test can check it again after DoModal returns.
class DeviceListTest : public DeviceDlgTest<CODevsDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CODevsDlg>::SetUp();
        // The three devices differ in kind, route and user flag, so that one fixture covers each
        // set of buttons. The flag of 2 is neither FALSE nor TRUE: Link C gets "Delete..." like
        // Cutter A, but "Properties..." like Plotter B.
        Add("Plotter B", kDevicePenPlotter, kRoutePort, FALSE);
        Add("Cutter A", kDeviceCutter, kRoutePrinterDriver, TRUE);
        Add("Link C", kDeviceLink, kRoutePartner, 2);
        devices.m_strCurrentName = "Plotter B";
    }
    // The new device is handed to the collection and not deleted here. Port and printer name are
    // filled in whatever the route, so a test that finds one of those fields hidden is not just
    // seeing an empty value. Tiling is off, and a test that needs it switches it on itself.
    CODevice& Add(const char* name, int kind, int route, BOOL user)
    {
        auto* d = new CODevice;
        d->m_strName = name;
        d->m_nKind = kind;
        d->m_nRoute = route;
        d->m_bUserDevice = user;
        d->m_strPort = "COM2";
        d->m_strPrinterName = "Office";
        d->m_bTiling = FALSE;
        devices.Append(d);
        return *d;
    }
    // Gives the names in the order the collection holds them, which is the order of appending. The
    // list box shows them sorted, so the two helpers are not interchangeable.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CODevice* d : devices.Devices())
            names.push_back(d->m_strName.c_str());
        return names;
    }
    // Reads the lines as shown, top to bottom. If the control is missing the result is empty, and
    // the comparison in the test fails instead of the helper crashing.
    static std::vector<std::string> ListNames(CODevsDlg& d)
    {
        std::vector<std::string> names;
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlDeviceNames));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            names.push_back(text.c_str());
        }
        return names;
    }
    // The ASSERT lines return from this helper only, so after a failure here the script still runs
    // on with the old selection. The choice goes through the driver because the tests rely on the
    // dialog refreshing its buttons and texts after it.
    static void Select(CDialogDriver& drive, CODevsDlg& d, const char* name)
    {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlDeviceNames));
        ASSERT_NE(list, nullptr);
        const int line = list->FindStringExact(-1, name);
        ASSERT_GE(line, 0) << name;
        drive.SelectItem(kCtlDeviceNames, line);
    }
    // Runs the dialog; dialogs the list opens go to the sub script when there is one.
    int RunList(CODevsDlg& dlg, const std::function<int(CDialogDriver&, CODevsDlg&)>& script,
                const std::function<int(CDialog&)>& sub = {})
    {
        // No copy is made: what the dialog commits is in the fixture's collection at once.
        dlg.m_pDevices = &devices;
        dlg.Units = &units;
        // The hook is called for the list dialog itself and again for a dialog opened from it
        // while the script is still running, so it has to find out which one it was given.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (auto* list = dynamic_cast<CODevsDlg*>(&d))
                return script(drive, *list);
            // Without a sub script a nested dialog is cancelled, so a test that expects none
            // cannot hang in one.
            return sub ? sub(d) : IDCANCEL;
        });
        return dlg.DoModal();
    }
    CODevices devices;
};

// Selects each device in turn and compares the whole set of route-dependent controls, then changes
// a route under the open dialog to see the file route as well.
TEST_F(DeviceListTest, TheSelectedDeviceShowsItsRouteButtonsAndTexts)
{
    struct Case {
        const char* name;
        const char* label;
        BOOL printer, port, driver, tools;
        const char* properties;
        const char* remove;
    };
    // One row for each device of the fixture. The port route shows the port field, the driver
    // route shows the printer name and the change-driver button, and the partner route shows
    // neither and hides the tools button too.
    const Case cases[] = {
        {"Plotter B", "Direct to port:", FALSE, TRUE, FALSE, TRUE, "Properties...", "Remove..."},
        {"Cutter A", "Through printer driver:", TRUE, FALSE, TRUE, TRUE, "Edit...", "Delete..."},
        {"Link C", "To machine software", FALSE, FALSE, FALSE, FALSE, "Properties...", "Delete..."},
    };
    CODevsDlg dlg(frame);
    RunList(dlg, [&](CDialogDriver& drive, CODevsDlg& d) {
        // The devices were appended as Plotter B, Cutter A, Link C, so this order shows that the
        // list sorts its lines.
        EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Cutter A", "Link C", "Plotter B"}));
        // Nothing has been selected yet: the starting line comes from m_strCurrentName, which
        // SetUp set to this device.
        EXPECT_EQ(d.m_selection, "Plotter B");
        EXPECT_EQ(drive.Text(kCtlDevPort), "COM2");
        EXPECT_EQ(frame->topPrompt, kPromptDeviceList);
        for (const Case& c : cases) {
            Select(drive, d, c.name);
            EXPECT_EQ(drive.Text(kCtlDevRouteLabel), c.label) << c.name;
            EXPECT_EQ(drive.IsVisible(kCtlDevPrinterName), c.printer) << c.name;
            EXPECT_EQ(drive.IsVisible(kCtlDevPort), c.port) << c.name;
            EXPECT_EQ(drive.IsVisible(kCtlDevChangeDriver), c.driver) << c.name;
            EXPECT_EQ(drive.IsVisible(kCtlDevTools), c.tools) << c.name;
            EXPECT_EQ(drive.Text(kCtlDevProperties), c.properties) << c.name;
            EXPECT_EQ(drive.Text(kCtlDevRemove), c.remove) << c.name;
            EXPECT_FALSE(drive.IsVisible(kCtlDevTiling)) << c.name;
        }
        // The route is changed in the collection, not through the dialog. Selecting Cutter A
        // again, after the loop ended on Link C, makes the dialog read the device afresh.
        devices.FindByName("Cutter A")->m_nRoute = kRouteFile;
        Select(drive, d, "Cutter A");
        EXPECT_EQ(drive.Text(kCtlDevRouteLabel), "To file");
        EXPECT_FALSE(drive.IsVisible(kCtlDevPrinterName));
        EXPECT_FALSE(drive.IsVisible(kCtlDevPort));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("device_list_220.png").string().c_str()));
        return IDCANCEL;
    });
}

// Goes from three devices down to one and then tries to remove that one as well.
TEST_F(DeviceListTest, RemoveAsksFirstAndTheFirstRemainingDeviceBecomesCurrent)
{
    std::vector<CString> captions;
    // Captured by reference, so the script can change the answer between two clicks: the first
    // question is refused and the later ones are accepted.
    int confirm = IDCANCEL;
    auto sub = [&](CDialog& d) {
        // Caption and name are joined into one string, so a single comparison checks both the
        // wording and the device asked about.
        if (auto* question = dynamic_cast<CRemovePresetDlg*>(&d))
            captions.push_back(question->m_caption + "|" + question->m_name);
        return confirm;
    };
    CODevsDlg dlg(frame);
    EXPECT_EQ(RunList(dlg,
                      [&](CDialogDriver& drive, CODevsDlg& d) {
                          Select(drive, d, "Plotter B");
                          drive.Click(kCtlDevRemove);   // refused at the question
                          EXPECT_EQ(devices.GetCount(), 3);
                          // The refused question changed nothing, so the button still reads
                          // Cancel. It turns to Close once a removal has been carried out, because
                          // from then on leaving the dialog no longer undoes it.
                          EXPECT_EQ(drive.Text(IDCANCEL), "Cancel");
                          confirm = IDOK;
                          drive.Click(kCtlDevRemove);
                          EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Cutter A", "Link C"}));
                          // Plotter B was the current device. With it gone, the first one left in
                          // the collection takes over, here Cutter A ahead of Link C.
                          EXPECT_EQ(devices.m_strCurrentName, "Cutter A");
                          EXPECT_EQ(drive.Text(IDCANCEL), "Close");
                          Select(drive, d, "Link C");
                          drive.Click(kCtlDevRemove);
                          // One device is left, so the button is disabled before a further click
                          // could ask anything.
                          EXPECT_FALSE(drive.IsEnabled(kCtlDevRemove));
                          return IDCANCEL;
                      },
                      sub),
              IDCANCEL);
    // Cancel keeps what was removed.
    EXPECT_EQ(Names(), std::vector<std::string>{"Cutter A"});
    // Plotter B appears twice because its first question was refused. Link C, with a user flag of
    // 2, gets the wording for user devices.
    EXPECT_EQ(captions, (std::vector<CString>{"Remove CNC Device|Plotter B", "Remove CNC Device|Plotter B",
                                               "Delete User Device|Link C"}));

    // The last device cannot go.
    CODevsDlg last(frame);
    RunList(last, [&](CDialogDriver& drive, CODevsDlg&) {
        EXPECT_FALSE(drive.IsEnabled(kCtlDevRemove));
        // The handler is called directly because the disabled button cannot lead to it. It has to
        // refuse by itself, with a message and without removing the device.
        last.OnRemove();
        return IDCANCEL;
    });
    // This holds the messages of the whole test, so it also shows that the earlier removals raised
    // none.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_DEV_CANNOT_REMOVE_LAST});
    EXPECT_EQ(devices.GetCount(), 1);
}

// Installs the same model three times: as a new device, then with the overwrite refused, then with
// it accepted.
TEST_F(DeviceListTest, ReinstallAddsTheChosenModelAndAsksBeforeOverwriting)
{
    CString chosen;
    auto sub = [&](CDialog& d) {
        // This check also makes the static_cast below valid: only the install dialog gets past it.
        if (d.GetTemplateId() != kTemplateInstallDevice)
            return IDCANCEL;
        auto& install = static_cast<CODInsDlg&>(d);
        install.m_selectedName = chosen;
        // Copies the member into the controls, so that reading the controls back on OK gives the
        // chosen name and not the one shown before.
        install.UpdateData(FALSE);
        return IDOK;
    };
    CODevsDlg dlg(frame);
    RunList(dlg,
            [&](CDialogDriver& drive, CODevsDlg& d) -> int {
                // The catalogue is built here because the script needs a model name from it before
                // the install dialog is opened.
                EXPECT_TRUE(d.BuildCatalogue());
                // The entry at index 1 is used below, so there must be at least two. An ASSERT
                // cannot stand here because it returns no value and this lambda returns an int,
                // hence the recorded failure and the explicit return.
                if (d.Catalogue().GetCount() < 2) {
                    ADD_FAILURE() << "the catalogue is too small";
                    return IDCANCEL;
                }
                chosen = d.Catalogue().Devices()[1]->m_strName;
                drive.Click(kCtlDevReinstall);
                // Three devices from SetUp and the new one make 4. The new device also becomes
                // both the current one and the selected line.
                EXPECT_EQ(devices.GetCount(), 4);
                EXPECT_EQ(devices.m_strCurrentName, chosen);
                EXPECT_EQ(d.m_selection, chosen);
                EXPECT_EQ(drive.Text(IDCANCEL), "Close");
                // Installing it again asks; No keeps the device as the user left it.
                devices.FindByName(chosen)->m_dMaxSpeed = 1;
                // The answer is queued before the click because the question is asked and answered
                // while Click is running. The speed of 1 set above serves as a mark: it survives a
                // No and is gone after a Yes.
                answers.QueueAnswer(IDNO);
                drive.Click(kCtlDevReinstall);
                EXPECT_DOUBLE_EQ(devices.FindByName(chosen)->m_dMaxSpeed, 1);
                answers.QueueAnswer(IDYES);
                drive.Click(kCtlDevReinstall);
                // The device is looked up again by name instead of through a kept pointer, since
                // overwriting may put another object in its place. The count stays at 4, so
                // nothing was added beside it.
                EXPECT_NE(devices.FindByName(chosen)->m_dMaxSpeed, 1);
                EXPECT_EQ(devices.GetCount(), 4);
                return IDCANCEL;
            },
            sub);
    // (The catalogue may have reported machines it could not set up before the questions.)
    const std::vector<UINT> shown = answers.ShownIds();
    // Without this check, end() - 2 below would point before the start of a shorter vector.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(std::vector<UINT>(shown.end() - 2, shown.end()),
              (std::vector<UINT>{IDS_DEV_NAME_EXISTS_OVERWRITE, IDS_DEV_NAME_EXISTS_OVERWRITE}));
}

// The specification dialog is replaced by a callback, so the test decides what name comes back
// from it.
TEST_F(DeviceListTest, CreateNewMakesAUserDeviceAndARenameLeavesOneDeviceOfTheName)
{
    CODevsDlg dlg(frame);
    CString newName;
    std::vector<CString> seenNames;
    // An empty newName leaves the device's name alone, which is the case in the first run. The
    // second run sets it to Cutter A and so produces the clash of names.
    dlg.m_runSpecification = [&](CODevSpecRun& run) {
        seenNames.push_back(run.device.m_strName + "|" + run.originalName);
        EXPECT_GT(run.catalogue.GetCount(), 0);
        if (!newName.IsEmpty())
            run.device.m_strName = newName;
        return IDOK;
    };
    RunList(dlg, [&](CDialogDriver& drive, CODevsDlg& d) {
        Select(drive, d, "Plotter B");
        drive.Click(kCtlDevCreateNew);
        const CODevice* made = devices.FindByName("USER_DEVICE");
        EXPECT_NE(made, nullptr);
        // The pointer is tested again because the EXPECT above does not stop the script. The flag
        // must be exactly TRUE, not merely non-zero.
        EXPECT_TRUE(made && made->m_bUserDevice == TRUE);
        EXPECT_EQ(devices.m_strCurrentName, "USER_DEVICE");
        EXPECT_EQ(drive.Text(kCtlDevProperties), "Edit...");
        // Renamed onto the other user device: one device of that name remains.
        newName = "Cutter A";
        drive.Click(kCtlDevProperties);
        EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Cutter A", "Link C", "Plotter B"}));
        return IDOK;
    });
    // A device being created has no original name, so the part after the bar is empty. When it is
    // edited, the part holds the name it had before.
    EXPECT_EQ(seenNames, (std::vector<CString>{"USER_DEVICE|", "USER_DEVICE|USER_DEVICE"}));
    // The old Cutter A stood second and is gone; the renamed device keeps its place at the end.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Plotter B", "Link C", "Cutter A"}));
    // The kind tells which of the two survived: the old Cutter A was a cutter, and this one was
    // created with Plotter B selected.
    EXPECT_EQ(devices.FindByName("Cutter A")->m_nKind, kDevicePenPlotter);
}

// Each row selects a device, types a port if that device is Plotter B, and leaves with the given
// answer.
TEST_F(DeviceListTest, OKAppliesTheRouteAndLaysTheLayoutOutForANewCurrentDevice)
{
    struct Case {
        const char* select;
        int answer;
        const char* port;       // what Plotter B's port holds afterwards
        const char* pageName;   // the layout record's name afterwards
        const char* current;
    };
    // Row one keeps the typed LPT3. Row two types nothing but changes the current device, so the
    // layout takes the name Cutter A. Row three types LPT3 and cancels, so COM2 stays.
    const Case cases[] = {
        {"Plotter B", IDOK, "LPT3", "Plotter B", "Plotter B"},
        {"Cutter A", IDOK, "COM2", "Cutter A", "Cutter A"},
        {"Plotter B", IDCANCEL, "COM2", "Plotter B", "Plotter B"},
    };
    for (const Case& c : cases) {
        // The rows share one collection, and the first leaves LPT3 behind and the second another
        // current device. Both are put back so that no row depends on the one before.
        devices.FindByName("Plotter B")->m_strPort = "COM2";
        devices.m_strCurrentName = "Plotter B";
        CODevsDlg dlg(frame);
        dlg.m_layout.name = "Plotter B";
        EXPECT_EQ(RunList(dlg,
                          [&](CDialogDriver& drive, CODevsDlg& d) {
                              Select(drive, d, c.select);
                              // Wrapping the name in a CString compares the text; comparing the
                              // two plain pointers would not.
                              if (CString(c.select) == "Plotter B")
                                  drive.SetText(kCtlDevPort, "LPT3");
                              return c.answer;
                          }),
                  c.answer);
        EXPECT_EQ(devices.FindByName("Plotter B")->m_strPort, c.port) << c.select;
        EXPECT_EQ(dlg.m_layout.name, c.pageName) << c.select;
        EXPECT_EQ(devices.m_strCurrentName, c.current) << c.select;
    }
}

// Set-up and tile size are replaced by callbacks that write fixed values. The dialog is then
// cancelled and the values are looked for in the device.
TEST_F(DeviceListTest, ToolsAndTilingCommitAtOnceAndCancelKeepsThem)
{
    devices.FindByName("Cutter A")->m_bTiling = TRUE;
    CODevsDlg dlg(frame);
    std::vector<std::string> setUp;
    dlg.m_runSetup = [&](CODevice& device) {
        setUp.push_back(device.m_strName.c_str());
        device.m_dMaxSpeed = 123;
        return IDOK;
    };
    dlg.m_runTileSize = [](double& width, double& height) {
        width = 100;
        height = 50;
        return IDOK;
    };
    RunList(dlg, [&](CDialogDriver& drive, CODevsDlg& d) {
        Select(drive, d, "Link C");
        EXPECT_FALSE(drive.IsVisible(kCtlDevTools));
        // The handler is called although its button is hidden. That setUp ends up with Cutter A
        // alone proves that it did nothing for the link.
        d.OnTools();   // a data link has no set-up
        Select(drive, d, "Cutter A");
        EXPECT_TRUE(drive.IsVisible(kCtlDevTiling));
        drive.Click(kCtlDevTools);
        drive.Click(kCtlDevTiling);
        EXPECT_EQ(drive.Text(IDCANCEL), "Close");
        return IDCANCEL;
    });
    EXPECT_EQ(setUp, std::vector<std::string>{"Cutter A"});
    const CODevice* cutter = devices.FindByName("Cutter A");
    EXPECT_DOUBLE_EQ(cutter->m_dMaxSpeed, 123);
    EXPECT_DOUBLE_EQ(cutter->GetPlotWidth(), 100);
    EXPECT_DOUBLE_EQ(cutter->GetPlotHeight(), 50);
    // The current device was Plotter B at the start. Committing the tools made Cutter A current,
    // and Cancel does not turn that back.
    EXPECT_EQ(devices.m_strCurrentName, "Cutter A");
}

}  // namespace

namespace {

// The port list offers the ports whose device exists here, each with its device file beside it;
// the line chosen gives the device the port's name alone.
TEST_F(DeviceListTest, ThePortListOffersTheExistingPortsWithTheirDevices)
{
    CPortNameTable table;
    table.SetDevicePath("COM5", "/dev/null");               // a character device: offered
    table.SetDevicePath("COM6", "/nonexistent/ttyUSB1");    // unplugged: left out
    table.SetDevicePath("LPT1", "/etc/hostname");           // not a device: left out
    // Puts the table in use for this scope. It is declared after the table and so is destroyed
    // before it.
    CPortNameTable::Install use(table);
    std::vector<std::string> offered;
    CODevsDlg dlg(frame);
    RunList(dlg, [&](CDialogDriver& drive, CODevsDlg& d) {
        Select(drive, d, "Plotter B");
        auto* ports = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlDevPort));
        for (int i = 0; ports && i < ports->GetCount(); ++i) {
            CString text;
            ports->GetLBText(i, text);
            offered.push_back(text.c_str());
        }
        // A line is the port's name, a gap and the device file, so the whole text is needed for an
        // exact match. A missing combo box gives -1, which the next check reports.
        const int line = ports ? ports->FindStringExact(-1, "COM5    /dev/null") : -1;
        EXPECT_GE(line, 0);
        drive.SelectItem(kCtlDevPort, line);
        return IDOK;
    });
    EXPECT_NE(std::find(offered.begin(), offered.end(), "COM5    /dev/null"), offered.end());
    // Other ports may be offered on the machine running the test, so the lines are searched for
    // the two excluded names instead of being compared with a fixed list.
    for (const std::string& line : offered) {
        EXPECT_EQ(line.find("COM6"), std::string::npos) << line;
        EXPECT_EQ(line.find("LPT1"), std::string::npos) << line;
    }
    // The port was COM2 before. The stored value has lost the gap and the path that the chosen
    // line showed.
    EXPECT_EQ(devices.FindByName("Plotter B")->m_strPort, "COM5");
}

}  // namespace
