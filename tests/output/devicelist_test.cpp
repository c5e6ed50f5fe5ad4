// The device list: catalogue, Denford machines, lookups and merging a stored list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archivehelpers.h"
#include "output/devicepage.h"
#include "output/odevices.h"
#include "output/outputids.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"

namespace {

namespace fs = std::filesystem;

// The catalogue's models in build order.
const char* const kCatalogueNames[] = {
"Boxford Miller (link)",
"Conect Contour Minor",
"Conect mill CNC M-10",
"Conect mill CNC M-20",
"Conect router 250",
"Conect router CNC R-10",
"Conect router CNC R-20",
"Conect router CNC R-50",
"CamCut",
"Denford fnc file",
"Emco Concept Mill 55",
"Fanuc",
"RoradeDIZ 700",
"RoradeDIZ 1220",
"RoradeDIZ 1000",
"RoradeDIZ 1200",
"RoradeDIZ 1500",
"DazedoDIZ 1000",
"General HPGL plotter",
"Graphtec 3000 series",
"Graphtec MP4100/4200",
"Graphtec MP4300/4400",
"Graphtec MP5100/5200",
"Graphtec MP5300",
"Graphtec CE5000-60",
"Graphtec CE5000-120",
"Graphtec Craft ROBO CC100-20",
"Graphtec Craft ROBO CC200-20",
"Graphtec Craft ROBO CC330-20",
"Graphtec Craft ROBO Pro CE5000-40",
"Embrosa 500 (link)",
"Roland DXY-880A",
"Roland DXY-885/980A/990",
"Roland DXY-1100/1200/1300",
"Roland DXY-1150/1250/1350",
"Roland GRX-350",
"Roland A4 SketchMate RP11/12",
"Roland A3 SketchMate RP21/22",
"Roland Stika, SCP 85W/G",
"Roland Stika, STX-7",
"Roland Stika, STX-8",
"Roland Stika, SX-8",
"Roland Stika, SX-12",
"Roland Stika, SX-15 (narrow)",
"Roland Stika, SX-15 (wide)",
"Roland Stika, SV-8",
"Roland Stika, SV-12",
"Roland Stika, SV-15 (narrow)",
"Roland Stika, SV-15 (wide)",
"Roland Camm 1, CX12",
"Roland Camm 1, CX24",
"Roland Camm 1, CX24EO",
"Roland Camm 1, CX300",
"Roland Camm 1, CX400",
"Roland Camm 1, CX500",
"Roland Camm 1, CM12",
"Roland Camm 1, CM24",
"Roland Camm 1, CM300",
"Roland Camm 1, PNC900",
"Roland Camm 1, PNC910",
"Roland Camm 1, PNC950",
"Roland Camm 1, PNC960",
"Roland Camm 1, PNC1000/A",
"Roland Camm 1, PNC1100",
"Roland Camm 1, PNC1200",
"Roland Camm 1, PNC1210",
"Roland Camm 1, GX-24",
"Roland Camm 1, GX-300",
"Roland Camm 1, GX-500",
"Roland ColorCamm, PC50 (A2/roll)",
"Roland ColorCamm, PC50 (A3/A4)",
"Roland ColorCamm, PC60",
"Roland ColorCamm, PC600",
"Roland ColorCamm, PNC5000 (roll)",
"Roland ColorCamm, PNC5000 (A4)",
"Roland Modela MDX-3",
"Roland Modela MDX-15",
"Roland Modela MDX-20",
"Roland Camm 2, PNC2000",
"Roland Camm 2, PNC2100",
"Roland Camm 2, PNC2100A",
"Roland Camm 2, PNC2200",
"Roland Camm 2, PNC2200A",
"Roland Camm 2, PNC2300",
"Roland Camm 2, PNC2300A",
"Roland Camm 2, EGX300",
"Roland Engraver, EGX20",
"Roland Engraver Pro, EGX400",
"Roland Engraver Pro, EGX600",
"Roland EGX-350",
"Roland MDX-40",
"Roland Camm 3, PNC2500",
"Roland Camm 3, PNC2700",
"Roland Camm 3, PNC300",
"Roland Camm 3, PNC3000",
"Roland Camm 3, PNC3100",
"Roland Camm 3, PNC3200",
"Roland MDX-500",
"Roland MDX-650",
"Roland MDX-40A",
"Roland MDX-540",
"Velquor KV-30",
"Velquor KV-400",
"Velquor MDX-40",
"Velquor MDX-40A",
"Qen Cutter",
};

// A profile whose ini files name a Denford folder (or none: the default folder does not exist).
CDeviceProfile ProfileWithDenford(const fs::path& folder, const char* iniName)
{
    // The ini file is written below the build's test output folder, and a test that reuses a name
    // overwrites the earlier file.
    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "output";
    fs::create_directories(dir);
    const fs::path ini = dir / iniName;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a list reads it.
    std::ofstream(ini) << "[Links]\nDenfordProgramDirectory=" << folder.string() << "\n";
    CDeviceProfile profile;
    profile.m_programIni = ini;
    // This file is never written, so the settings of whoever runs the tests cannot influence the
    // result.
    profile.m_userIni = dir / "missing-user.ini";
    return profile;
}

// Sample machine files kept with the test data; the tests only read from this folder.
const fs::path kDenfordFolder = fs::path(OSTRELA_TEST_DATA) / "output" / "denford";

// Besides resetting the save settings, the fixture records the id of each message shown. The
// record grows for the length of one test, so every check of ShownIds covers all that happened
// since the test began.
class DeviceListTest : public ::testing::Test {
protected:
    SettingsGuard guard;
    CScriptedAnswerer answers;
};

TEST_F(DeviceListTest, CatalogueHoldsEveryModelInOrder)
{
    CODevices list(ProfileWithDenford("/nonexistent-denford", "none.ini"));
    ASSERT_TRUE(list.SetDefaultList());
    std::vector<std::string> names;
    for (CODevice* d : list.Devices())
        names.push_back(d->m_strName.str());
    // Comparing whole vectors catches a missing, an extra and a misplaced model alike, and prints
    // both lists when they differ.
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kCatalogueNames), std::end(kCatalogueNames)));
    // SetDefaultList also chooses the current device; with no special edition in the profile it is
    // this plotter.
    EXPECT_EQ(list.m_strCurrentName, "General HPGL plotter");
    ASSERT_NE(list.GetCurrentDevice(), nullptr);
    // Every model but the two links carries both of its setups.
    for (CODevice* d : list.Devices()) {
        // Both setups are asked of each device in the list, the link models included, so a new
        // model has to be given both.
        EXPECT_NE(d->GetDrawingSetup(), nullptr) << d->m_strName.str();
        EXPECT_NE(d->GetBoardSetup(), nullptr) << d->m_strName.str();
    }
    // The Denford package is optional: its absence goes without a word.
    EXPECT_TRUE(answers.ShownIds().empty());
}

TEST_F(DeviceListTest, DenfordListInTheDataFolderOrReportedWhenItHoldsNoMachines)
{
    // No ini file names the folder: the package's folder in the user's data holds the list.
    CDeviceProfile profile = ProfileWithDenford("", "unnamed.ini");
    // The list looks for a folder named denford below the data folder, so the profile gets the
    // parent and not the machine folder itself.
    profile.m_dataFolder = kDenfordFolder.parent_path();
    CODevices found(profile);
    ASSERT_TRUE(found.SetDefaultList());
    EXPECT_NE(found.FindByName("Denford Router X (link)"), nullptr);
    EXPECT_TRUE(answers.ShownIds().empty());

    // A machine file that lists no milling machines is a package not set up: said once.
    const fs::path empty = fs::path(OSTRELA_TEST_OUTPUT) / "output" / "denford-empty";
    fs::create_directories(empty);
    // The machine file exists but has only a turning section. That separates a package without
    // milling machines, which is reported, from a missing folder, which is passed over in silence.
    std::ofstream(empty / "MACHDATA.INI") << "[TURNING]\nLathe (metric)=lathe.ini\n";
    CODevices none(ProfileWithDenford(empty, "empty.ini"));
    ASSERT_TRUE(none.SetDefaultList());
    // The first list added no message, so exactly one id must be on record, and it belongs to the
    // second.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_DENFORD_NOT_INITIALISED});
}

TEST_F(DeviceListTest, CatalogueValuesFollowThePaperSetting)
{
    CDeviceProfile profile = ProfileWithDenford("/nonexistent-denford", "none.ini");
    profile.m_nPaperSize = kPaperUS;
    CODevices list(profile);
    list.SetDefaultList();
    const CODevice* gx = list.FindByName("Roland Camm 1, GX-24");
    ASSERT_NE(gx, nullptr);
    // Paper size affects only the default material. The sheet of 584 by 24998 describes the
    // machine and stays the same under US paper.
    EXPECT_DOUBLE_EQ(gx->m_dDefMaterialWidth, 431.8);
    EXPECT_DOUBLE_EQ(gx->GetSheetWidth(), 584);
    EXPECT_DOUBLE_EQ(gx->GetSheetHeight(), 24998);
    const CODevice* sv8 = list.FindByName("Roland Stika, SV-8");
    ASSERT_NE(sv8, nullptr);
    // This cutter takes the 11-inch side, 11 times 25.4 or 279.4 mm, where the wider one above
    // takes the 17-inch side.
    EXPECT_DOUBLE_EQ(sv8->m_dDefMaterialWidth, 279.4);
    EXPECT_EQ(sv8->GetLanguage(), 7);
}

TEST_F(DeviceListTest, StikaEditionMakesTheSV8Current)
{
    CDeviceProfile profile = ProfileWithDenford("/nonexistent-denford", "none.ini");
    // The edition moves the starting device away from the general HPGL plotter that a plain
    // profile gives.
    profile.m_nCatalogueChoice = kCatalogueStikaSV8;
    CODevices list(profile);
    list.SetDefaultList();
    EXPECT_EQ(list.m_strCurrentName, "Roland Stika, SV-8");
}

TEST_F(DeviceListTest, DenfordMachinesFromTheirIniFiles)
{
    CODevices list(ProfileWithDenford(kDenfordFolder, "denford.ini"));
    ASSERT_TRUE(list.SetDefaultList());
    EXPECT_TRUE(answers.ShownIds().empty());
    const CODevice* router = list.FindByName("Denford Router X (link)");
    ASSERT_NE(router, nullptr);
    EXPECT_DOUBLE_EQ(router->m_dMaxMaterialWidth, 500);
    EXPECT_DOUBLE_EQ(router->m_dMaxMaterialHeight, 300);
    EXPECT_DOUBLE_EQ(router->m_dMaxZTravel, 120);
    // Both speeds are checked apart although they are equal here, so a reader that fills only one
    // of them fails.
    EXPECT_DOUBLE_EQ(router->m_dMaxHorizSpeed, 50);
    EXPECT_DOUBLE_EQ(router->m_dMaxVertSpeed, 50);
    EXPECT_DOUBLE_EQ(router->m_dMaxSpindleSpeed, 8000);   // not a number: the default
    EXPECT_DOUBLE_EQ(router->m_dMinSpindleSpeed, 100);
    EXPECT_EQ(router->GetLanguage(), 10);
    EXPECT_EQ(router->m_nRoute, kRouteMachineControl);
    // The inch key is skipped; a data file outside the Denford folder is not read.
    const CODevice* micro = list.FindByName("Denford Micro Mill (link)");
    ASSERT_NE(micro, nullptr);
    EXPECT_DOUBLE_EQ(micro->m_dMaxMaterialWidth, 125);
    // Both ends of the name are tested because the catalogue's own "Denford fnc file" shares the
    // prefix without being a link. Each match adds 1, and two machines are expected.
    int denford = 0;
    for (CODevice* d : list.Devices())
        denford += d->m_strName.str().starts_with("Denford ") && d->m_strName.str().ends_with("(link)");
    EXPECT_EQ(denford, 2);
    // They come after the file-based Denford model's predecessor, in the family's place.
    EXPECT_EQ(list.Devices()[9]->m_strName, "Denford Router X (link)");
}

TEST_F(DeviceListTest, LookupsByName)
{
    CODevices list;
    for (const char* port : {"A", "B"}) {
        // The list takes over the new device, so nothing here deletes it.
        auto* d = new CODevice;
        d->m_strName = "Twin";
        d->m_strPort = port;
        list.Append(d);
    }
    list.m_strCurrentName = "Twin";
    // With two devices of one name the lookups differ: FindByName returns the first and
    // GetCurrentDevice the last. Making one call the other would change which twin is used.
    EXPECT_EQ(list.FindByName("Twin")->m_strPort, "A");
    EXPECT_EQ(list.GetCurrentDevice()->m_strPort, "B");
    // Names are compared with regard to case.
    EXPECT_EQ(list.FindByName("twin"), nullptr);

    CDevicePage page;
    page.m_nType = kSheetDevice;
    page.m_strName = "Gone";
    page.m_bRotated = TRUE;
    // TRUE means the page had to be changed: its device is unknown, so it becomes a user sheet and
    // loses its rotation.
    EXPECT_TRUE(list.FindMatchingDevice(page));
    EXPECT_EQ(page.m_nType, kSheetUser);
    EXPECT_FALSE(page.m_bRotated);
    // The call above rewrote the type, so it must be set again before the page can name a device
    // that exists. Now nothing needs changing and the answer is FALSE.
    page.m_nType = kSheetDevice;
    page.m_strName = "Twin";
    EXPECT_FALSE(list.FindMatchingDevice(page));
}

// What an edition offers is what its list would keep of a stored device: its own models, and
// any device the user made. Asking does not build the catalogue again for every device.
TEST_F(DeviceListTest, AnEditionOffersItsModelsAndTheUsersDevices)
{
    // A folder of its own keeps this test independent of the other one that writes an empty
    // machine file.
    const fs::path empty = fs::path(OSTRELA_TEST_OUTPUT) / "output" / "denford-offer-empty";
    fs::create_directories(empty);
    std::ofstream(empty / "MACHDATA.INI") << "[TURNING]\nLathe (metric)=lathe.ini\n";
    const CDeviceProfile withoutDenford = ProfileWithDenford(empty, "offer-empty.ini");
    const CDeviceProfile withDenford = ProfileWithDenford(kDenfordFolder, "offer-denford.ini");
    struct Case {
        const char* name;
        BOOL user;
        bool denford;
        BOOL notOffered;
    };
    // The order of the rows matters for the message count at the end: only the third has the
    // package, so the profile changes once on the way in and once on the way back.
    const Case cases[] = {
        {"General HPGL plotter", FALSE, false, FALSE},
        {"Denford Router X (link)", FALSE, false, TRUE},   // the package is not installed
        {"Denford Router X (link)", FALSE, true, FALSE},
        {"My cutter", TRUE, false, FALSE},
        {"My cutter", FALSE, false, TRUE},
    };
    CODevices list(withoutDenford);
    ASSERT_TRUE(list.SetDefaultList());
    for (const Case& c : cases) {
        // Setting a profile equal to the present one must keep the catalogue already built. Rows
        // one and two reuse the first build, row three builds silently with the package, row four
        // builds again and reports, and row five reuses that, which makes two messages.
        list.SetProfile(c.denford ? withDenford : withoutDenford);
        CODevice device;
        device.m_strName = c.name;
        device.m_bUserDevice = c.user;
        // The device is never added to the list; its name and user flag alone decide. "My cutter"
        // is offered with the flag and refused without it.
        EXPECT_EQ(device.IsNotOffered(list), c.notOffered) << c.name << (c.denford ? " with Denford" : "");
    }
    // The empty machine file is reported by each build of the catalogue without the package: by
    // the list's own and once more after the profile changed back, not once for every question.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>(2, IDS_DENFORD_NOT_INITIALISED));
}

// Stores a short list of devices and loads it into another list with the same profile, so that
// what changes comes from the merge with the catalogue and not from different settings.
class DeviceListMergeTest : public DeviceListTest {
protected:
    DeviceListMergeTest() : profile(ProfileWithDenford("/nonexistent-denford", "none.ini")) {}
    std::vector<std::uint8_t> StoredList(const std::vector<CODevice*>& devices, const char* current)
    {
        CODevices stored(profile);
        // The temporary list takes over the devices, so callers pass newly made ones and must not
        // use the pointers after this call.
        for (CODevice* d : devices)
            stored.Append(d);
        stored.m_strCurrentName = current;
        return Store(stored, 2);
    }
    CDeviceProfile profile;
};

TEST_F(DeviceListMergeTest, ShortStoredListKeepsOnlyItsDevices)
{
    auto* plotter = new CODevice;
    // This call also creates the setup, which is why the cast two lines down works without
    // CreateSetups.
    plotter->SetGeneralHPGLPlotter();
    plotter->m_strPort = "COM2";
    static_cast<CPlotterSetup*>(plotter->GetDrawingSetup())->m_dGlobalSpeed = 123;
    const auto bytes = StoredList({plotter}, "General HPGL plotter");
    CODevices list(profile);
    Load(list, bytes);
    // The catalogue has over a hundred models, but a list this short removes those it does not
    // name, leaving just the stored one with its port and speed.
    ASSERT_EQ(list.GetCount(), 1);
    const CODevice* current = list.GetCurrentDevice();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_strPort, "COM2");
    EXPECT_DOUBLE_EQ(static_cast<CPlotterSetup*>(current->GetDrawingSetup())->m_dGlobalSpeed, 123);
}

TEST_F(DeviceListMergeTest, UserDevicesSurviveAndRetiredModelsGo)
{
    auto* user = new CODevice;
    // This marks the device as the user's, and the mark is what saves it: neither name is in the
    // catalogue, yet only the unmarked device is dropped. The wanted name is set afterwards so
    // that it is the one stored.
    user->UserDeviceName();
    user->m_strName = "My plotter";
    user->CreateSetups();
    auto* retired = new CODevice;
    retired->m_strName = "Retired model";
    retired->CreateSetups();
    const auto bytes = StoredList({user, retired}, "Retired model");
    CODevices list(profile);
    Load(list, bytes);
    EXPECT_NE(list.FindByName("My plotter"), nullptr);
    EXPECT_EQ(list.FindByName("Retired model"), nullptr);
    // Two stored devices: every catalogue device they do not name was dropped, so the
    // current name, which names nothing, falls to the first device.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_strCurrentName, "My plotter");
}

TEST_F(DeviceListMergeTest, LongStoredListOnlyUpdates)
{
    CODevices catalogue(profile);
    catalogue.SetDefaultList();
    std::vector<CODevice*> stored;
    for (CODevice* d : catalogue.Devices()) {
        // Eleven devices are enough to count as a long list, from which nothing is removed. The
        // last one copied is "Emco Concept Mill 55" at index 10, and "Fanuc" at index 11 is the
        // first left out.
        if (stored.size() == 11)
            break;
        // The catalogue still owns its device, and StoredList hands what it gets to another list,
        // so each needs an object of its own.
        auto* copy = static_cast<CODevice*>(d->Duplicate());
        copy->m_strPrinterName = "Shared printer";
        stored.push_back(copy);
    }
    const auto bytes = StoredList(stored, "Emco Concept Mill 55");
    CODevices list(profile);
    Load(list, bytes);
    // The full count shows that no model was dropped. The printer name then reaches the last
    // stored model, while the first one not stored keeps its empty name.
    EXPECT_EQ(list.GetCount(), catalogue.GetCount());
    EXPECT_EQ(list.FindByName("Emco Concept Mill 55")->m_strPrinterName, "Shared printer");
    EXPECT_EQ(list.FindByName("Fanuc")->m_strPrinterName, "");
    EXPECT_EQ(list.m_strCurrentName, "Emco Concept Mill 55");
}

TEST_F(DeviceListMergeTest, EmptyListGetsOneDevice)
{
    CODevices list(profile);
    list.m_strCurrentName = "Nothing";
    profile.m_families = 0;
    // The list was built with the earlier profile, so the change to the families has to be passed
    // on before Validate is called.
    list.SetProfile(profile);
    EXPECT_TRUE(list.Validate());
    // A list must not stay empty: Validate adds the general plotter and moves the current name,
    // which named no device, onto it.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_strCurrentName, "General HPGL plotter");
}

TEST_F(DeviceListMergeTest, OldListsJoinSingleAndMultiDevices)
{
    CODevices list(profile);
    // The two names differ only in their ending, the mark that old lists used for the tool form of
    // one machine.
    for (const char* name : {"Roland Camm 2, PNC2000 (single)", "Roland Camm 2, PNC2000 (multi)"}) {
        auto* d = new CODevice;
        d->m_strName = name;
        d->m_nKind = kDeviceMiller;
        d->CreateSetups();
        list.Append(d);
    }
    list.m_strCurrentName = "Roland Camm 2, PNC2000 (single)";
    list.MergeSingleMulti();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Devices()[0]->m_strName, "Roland Camm 2, PNC2000");
    // The current name must lose its ending together with the device, or it would no longer name
    // anything in the list.
    EXPECT_EQ(list.m_strCurrentName, "Roland Camm 2, PNC2000");
}

} // namespace
