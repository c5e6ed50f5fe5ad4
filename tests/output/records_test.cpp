// Stored forms of the device records against bytes laid out by hand from the record layouts.
#include <gtest/gtest.h>

#include "archivehelpers.h"
#include "output/devicelists.h"
#include "output/odevice.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plotterlanguagesetup.h"
#include "output/plottersetup.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"

namespace {

// Doubles used below, little-endian IEEE.
#define D_0 "00 00 00 00 00 00 00 00"
#define D_0_25 "00 00 00 00 00 00 d0 3f"
#define D_0_27 "48 e1 7a 14 ae 47 d1 3f"
#define D_0_3 "33 33 33 33 33 33 d3 3f"
#define D_0_35 "66 66 66 66 66 66 d6 3f"
#define D_MINUS_0_3 "33 33 33 33 33 33 d3 bf"
#define D_1 "00 00 00 00 00 00 f0 3f"
#define D_2 "00 00 00 00 00 00 00 40"
#define D_5 "00 00 00 00 00 00 14 40"
#define D_10 "00 00 00 00 00 00 24 40"
#define D_30 "00 00 00 00 00 00 3e 40"
#define D_40 "00 00 00 00 00 00 44 40"
#define D_100 "00 00 00 00 00 00 59 40"
#define D_200 "00 00 00 00 00 00 69 40"
#define D_297 "00 00 00 00 00 90 72 40"
#define D_300 "00 00 00 00 00 c0 72 40"
#define D_420 "00 00 00 00 00 40 7a 40"
#define D_432 "00 00 00 00 00 00 7b 40"
#define D_640 "00 00 00 00 00 00 84 40"
#define D_8000 "00 00 00 00 00 40 bf 40"
#define D_12000 "00 00 00 00 00 70 c7 40"
#define D_MIN "00 00 00 00 7e 84 2e c1"   // -999999
#define D_MAX "00 00 00 00 7e 84 2e 41"   // 999999

class RecordsTest : public ::testing::Test {
protected:
    SettingsGuard guard;
    CScriptedAnswerer answers;
};

TEST_F(RecordsTest, LanguageRecordByVersion)
{
    CPlotterLanguageSetup lang;
    ASSERT_TRUE(lang.SetLanguage(22, 3));
    // Settings 0 and 1: version 3, the newer language written as language 2, no real-coordinates
    // byte, the obsolete flag written as 0.
    const std::string v3 = "03 00" "02 00" D_1 D_MIN D_MAX "00" "00" "01" "00" "01";
    EXPECT_EQ(ToHex(Store(lang, 0)), ToHex(FromHex(v3)));
    EXPECT_EQ(ToHex(Store(lang, 1)), ToHex(FromHex(v3)));
    // Settings 2 and 3: version 5 with the language and the real-coordinates byte.
    const std::string v5 = "05 00" "16 00" D_1 "01" D_MIN D_MAX "00" "00" "01" "01";
    EXPECT_EQ(ToHex(Store(lang, 2)), ToHex(FromHex(v5)));
    EXPECT_EQ(lang.m_nLanguage, 22);

    CPlotterLanguageSetup back;
    Load(back, FromHex(v5));
    EXPECT_EQ(back.m_nLanguage, 22);
    EXPECT_TRUE(back.m_bRealCoords);
    EXPECT_TRUE(back.m_bFastInitialZFeed);
}

TEST_F(RecordsTest, LanguageVersion2DropsObsoleteFields)
{
    // Version 2: an obsolete double after units per mm, an obsolete byte before fast Z.
    const std::string v2 = "02 00" "05 00" D_40 D_1 D_MIN D_MAX "03 61 62 63" "00" "01" "09" "01";
    CPlotterLanguageSetup lang;
    lang.m_bRealCoords = TRUE;
    Load(lang, FromHex(v2));
    EXPECT_EQ(lang.m_nLanguage, 5);
    EXPECT_DOUBLE_EQ(lang.m_dUnitsPerMm, 40);
    EXPECT_FALSE(lang.m_bRealCoords);
    EXPECT_DOUBLE_EQ(lang.m_dMinCoord, -999999);
    EXPECT_EQ(lang.m_strFirstCommand, "abc");
    EXPECT_TRUE(lang.m_bUseArcCommand);
    EXPECT_TRUE(lang.m_bFastInitialZFeed);
}

TEST_F(RecordsTest, LanguageRefusesLaterData)
{
    for (const char* bytes : {"06 00", "00 00", "05 00 19 00"}) {   // version 6, version 0, language 25
        answers.Clear();
        CPlotterLanguageSetup lang;
        EXPECT_THROW(Load(lang, FromHex(bytes)), CUserException) << bytes;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20150}) << bytes;
    }
}

TEST_F(RecordsTest, PenToolAndStepRecords)
{
    CPlotterPen pen;
    pen.SetDefaults(2, 500, 0);
    EXPECT_EQ(ToHex(Store(pen, 0)),
              ToHex(FromHex("03 00" "02 00" "ff 00 00 00" D_0_3 D_0_27 D_300 D_30 "00")));

    CMillerTool tool;
    EXPECT_EQ(ToHex(Store(tool, 2)),
              ToHex(FromHex("01 00" "01 00" "01 00" "01 00" D_0_3 D_0_3 D_0_27 D_0 D_5 D_5 D_8000)));

    CMillerStep step;
    step.m_nOrder = 3;
    step.m_colour = RGB(0, 0, 255);
    ASSERT_TRUE(step.SetToolNumber(7));
    step.m_nCoolant = kCoolantOn;
    // Tool number in the low byte, coolant in the high byte.
    const std::string stepBytes = "01 00" "03 00" "00" "00 00 ff 00" "07 02" D_2 D_0 D_MINUS_0_3;
    EXPECT_EQ(ToHex(Store(step, 0)), ToHex(FromHex(stepBytes)));
    CMillerStep back;
    Load(back, FromHex(stepBytes));
    EXPECT_EQ(back.GetToolNumber(), 7);
    EXPECT_EQ(back.m_nCoolant, kCoolantOn);
}

TEST_F(RecordsTest, OldPenKeepsDefaultForce)
{
    // Version 2: no force, pen-zero flag present.
    CPlotterPen pen;
    Load(pen, FromHex("02 00" "00 00" "00 00 00 00" D_0_3 D_0_27 D_40 "01"));
    EXPECT_EQ(pen.m_nNumber, 0);
    EXPECT_DOUBLE_EQ(pen.m_dForce, 30);
    EXPECT_TRUE(pen.m_bPenZero);
}

TEST_F(RecordsTest, SetupBaseRecordBySaveSetting)
{
    CODeviceSetup setup;
    setup.m_strName = "Dev";
    setup.m_parkPoint = CDPoint(1, 2);
    setup.m_nZDatumMode = 1;
    setup.m_datumPoint = CDPoint(5, 5);
    setup.m_dDatumZ = 2;
    setup.m_dUpSpeed = 30;
    EXPECT_EQ(ToHex(Store(setup, 0)), ToHex(FromHex("01 00" "03 44 65 76" D_1 D_2)));
    EXPECT_EQ(ToHex(Store(setup, 1)),
              ToHex(FromHex("04 00" "03 44 65 76" "01 00" D_1 D_2 "01 00" D_5 D_5 D_2)));
    EXPECT_EQ(ToHex(Store(setup, 2)),
              ToHex(FromHex("05 00" "03 44 65 76" "01 00" D_1 D_2 "01 00" D_5 D_5 D_2 D_30)));
}

TEST_F(RecordsTest, SetupBaseVersion1StripsOldSuffixes)
{
    CODeviceSetup setup;
    // "A (multi)" in version 1 loses the suffix; in version 2 it keeps it.
    Load(setup, FromHex("01 00" "09 41 20 28 6d 75 6c 74 69 29" D_1 D_2));
    EXPECT_EQ(setup.m_strName, "A");
    Load(setup, FromHex("02 00" "09 41 20 28 6d 75 6c 74 69 29" "00 00" D_1 D_2));
    EXPECT_EQ(setup.m_strName, "A (multi)");
    EXPECT_EQ(setup.m_nUnits, 0);
}

// A version-1 base record with an empty name and park point (0, 0).
#define BASE_V1 "01 00" "00" D_0 D_0
// An empty type-coded object list.
#define EMPTY_LIST "01 00" "00 00 00 00"

TEST_F(RecordsTest, PlotterSetupVersion7WithCreasingTool)
{
    const std::string bytes = BASE_V1 "14 00" "07 00" EMPTY_LIST
        "01" "00" "01" D_300          // pen sorting, pen change, global speed on and its value
        "01" D_30                     // global force
        "00 00" "09 00"               // output mode, cutter number
        D_0_25 D_0_3                  // cutter offset and diameter
        "01 00"                       // cut by colour
        "02"                          // score lines drawn with the creasing tool
        "01"                          // cut lines
        "00 00 00 00" D_100 "02 00" D_200   // the crease group (stored in the score place)
        "ff 00 00 00" D_40 "01 00" D_100    // cut group
        D_300 "01 00" D_30;                 // cut all
    CPlotterSetup setup;
    Load(setup, FromHex(bytes));
    EXPECT_TRUE(setup.m_bScoreLines);
    EXPECT_TRUE(setup.m_bUseCreasingTool);
    EXPECT_EQ(setup.m_crease.m_nPasses, 2);
    EXPECT_DOUBLE_EQ(setup.m_crease.m_dForce, 200);
    // The score group is not stored: black, the global speed, 1 pass, force 100.
    EXPECT_DOUBLE_EQ(setup.m_score.m_dSpeed, 300);
    EXPECT_EQ(setup.m_score.m_nPasses, 1);
    EXPECT_DOUBLE_EQ(setup.m_score.m_dForce, 100);
    EXPECT_EQ(setup.m_nCreaseToolNumber, 10);
    EXPECT_EQ(setup.m_nCutterType, 0);
    EXPECT_EQ(setup.m_cut.m_colour, RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(setup.m_cutAll.m_dForce, 30);
}

TEST_F(RecordsTest, PlotterSetupVersion1)
{
    // Without a kind marker; the extra byte 1 selects "Cutter Only".
    const std::string bytes = BASE_V1 "01 00" EMPTY_LIST "00" "01" "01" D_40 "01" "00";
    CPlotterSetup setup;
    Load(setup, FromHex(bytes));
    EXPECT_EQ(setup.m_nOutputMode, kOutputCutterOnly);
    EXPECT_EQ(setup.m_nCutterNumber, 9);
    EXPECT_DOUBLE_EQ(setup.m_cut.m_dSpeed, 40);
    EXPECT_EQ(setup.m_crease.m_nPasses, 2);
}

TEST_F(RecordsTest, PlotterSetupRefusesOtherKinds)
{
    for (const char* marker : {"15 00", "03 00"}) {   // a miller marker; version 3
        answers.Clear();
        CPlotterSetup setup;
        EXPECT_THROW(Load(setup, FromHex(std::string(BASE_V1) + marker)), CUserException);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20189});
    }
}

TEST_F(RecordsTest, PlotterSetupAtSetting1LosesNewerFields)
{
    CODevice device;
    device.m_nKind = kDeviceCutter;
    CPlotterSetup setup(device);
    setup.m_nCreaseToolNumber = 4;
    setup.m_nCutterType = 2;
    setup.m_score.m_dForce = 77;
    setup.m_crease.m_dForce = 88;
    CPlotterSetup back;
    Load(back, Store(setup, 1));
    EXPECT_EQ(back.m_nCreaseToolNumber, back.m_nCutterNumber + 1);
    EXPECT_EQ(back.m_nCutterType, 0);
    EXPECT_DOUBLE_EQ(back.m_score.m_dForce, 77);
    EXPECT_DOUBLE_EQ(back.m_crease.m_dForce, 200);
    EXPECT_EQ(back.m_pens.GetCount(), 8);

    Load(back, Store(setup, 2));
    EXPECT_EQ(back.m_nCreaseToolNumber, 4);
    EXPECT_EQ(back.m_nCutterType, 2);
    EXPECT_DOUBLE_EQ(back.m_crease.m_dForce, 88);
}

TEST_F(RecordsTest, BoardPlotSetupKeepsCutterTypeFromSetting2)
{
    CPCBPlotSetup setup;
    setup.m_nCutterType = 3;
    CPCBPlotSetup back;
    Load(back, Store(setup, 1));
    EXPECT_EQ(back.m_nCutterType, 0);
    Load(back, Store(setup, 2));
    EXPECT_EQ(back.m_nCutterType, 3);
    answers.Clear();
    EXPECT_THROW(Load(back, FromHex(BASE_V1 "19 00")), CUserException);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20233});
}

// A link device of the defaults written at each save setting. A link writes no setups.
class LinkDeviceRecord : public RecordsTest {
protected:
    LinkDeviceRecord()
    {
        device.m_strName = "L";
        device.m_nKind = kDeviceLink;
        device.m_nSubRoute = 3;
    }
    CODevice device;
};

#define MATERIAL D_10 D_432 D_10 D_297 D_420 D_297
#define MARGINS_0 "00" D_0 D_0 D_0 D_0
#define LANG_V3 "03 00" "00 00" D_10 D_MIN D_MAX "00" "00" "01" "00" "00"

TEST_F(LinkDeviceRecord, Version6)
{
    const std::string v6 = "06 00" "01 4c" "04 00" "00"   // version, name, old kind 4, user flag
        MATERIAL "00 00"                                  // material, origin kind
        MARGINS_0                                         // the one medium's margins
        "01" "01 00" "08 00" D_640                        // pens
        "00" "00" D_0_35 "00"                             // card, cutter offset flag and value, filled areas
        "01"                                              // old programmable-pen byte
        "00 00" "00 00" D_30 D_200                        // tool change, pressure control and range
        "00 00"                                           // page feed
        D_420 D_297                                       // working area
        "01" "01" "01" "01"                               // crop marks, border, tiling, fit
        D_420 D_297                                       // tile
        "01 00" "0a 00" D_10 D_30 D_10                    // tools, Z travel, speeds
        "00" "00"                                         // old spindle bytes
        D_12000 D_0_25                                    // spindle, pass margin
        "00 00"                                           // route 2 written as 0
        "04 4c 50 54 31"                                  // port
        LANG_V3;
    EXPECT_EQ(ToHex(Store(device, 0)), ToHex(FromHex(v6)));
}

TEST_F(LinkDeviceRecord, Version10)
{
    const std::string v10 = "0a 00" "01 4c" "04 00" "00" "01 00"
        MATERIAL "00 00"
        "00 00"                                           // Z datum mode
        MARGINS_0
        "01" "01 00" "08 00" D_640
        "00" "00" D_0_35 "00"
        "01"
        "00 00" "00 00" D_30 D_200
        "00 00"
        D_420 D_297
        "01" "01" "01" "01"
        D_420 D_297
        "01 00" "0a 00" D_10 D_30 D_10
        "00 00"                                           // spindle and coolant word
        D_12000 D_0 D_0_25                                // spindle range, pass margin
        "00 00" "04 4c 50 54 31"
        LANG_V3;
    EXPECT_EQ(ToHex(Store(device, 1)), ToHex(FromHex(v10)));
}

TEST_F(LinkDeviceRecord, Version18)
{
    device.m_nProgCutterType = 1;
    device.m_nProgPenSpeed = 2;
    const std::string v18 = "12 00" "01 4c" "04 00" "00" "01 00"
        MATERIAL "00 00"
        "00 00" "00 00" "00 00"                           // park and change choices
        "00 00" "00 00" D_0                               // Z datum mode, dialog, origin offset
        "01 00" "00 00" "00 00" MARGINS_0 D_420 D_297 D_420 D_297
        "01" "01 00" "08 00" D_640
        "00" "00" "00" "00"                               // up speed, card, creasing tool, offset flag
        "01 02"                                           // cutter type, pen speed in the high byte
        D_0_35 "00"
        "00 00" "00 00" "00 00" D_30 D_200                // tool change, pressure control, levels
        "00" "00 00" "00" "00 00"                         // page feed, pre-feed
        "01" "01" "01" "01"
        "01 00" "0a 00" D_10 D_30 D_10
        "00 00" D_12000 D_0 D_0_25
        "02 00" "03 00" "04 4c 50 54 31" "00"             // route, sub-route, port, printer
        "00 00" "00" "00" "00 00"                         // panel, argument, by default, map count
        "05 00" "00 00" D_10 "00" D_MIN D_MAX "00" "00" "01" "00";
    EXPECT_EQ(ToHex(Store(device, 2)), ToHex(FromHex(v18)));
    CODevice back;
    Load(back, FromHex(v18));
    EXPECT_EQ(back.m_nProgCutterType, 1);
    EXPECT_EQ(back.m_nProgPenSpeed, 2);
    EXPECT_EQ(back.m_nKind, kDeviceLink);
    EXPECT_EQ(back.m_nSubRoute, 3);
    // A miller link receives miller setups.
    EXPECT_NE(dynamic_cast<const CPCBEngraveSetup*>(back.GetBoardSetup()), nullptr);
}

TEST_F(LinkDeviceRecord, CorruptMediaIsRefused)
{
    const std::string head = "12 00" "01 4c" "04 00" "00" "01 00" MATERIAL "00 00"
                             "00 00" "00 00" "00 00" "00 00" "00 00" D_0;
    // Media count 5; count 0; current index beyond the count.
    for (const std::string media : {"05 00 00 00 00 00", "00 00 00 00 00 00", "02 00 00 00 02 00"}) {
        answers.Clear();
        CODevice back;
        EXPECT_THROW(Load(back, FromHex(head + media)), CUserException) << media;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20150});
    }
}

} // namespace
