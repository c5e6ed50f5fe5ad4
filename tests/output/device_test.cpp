// The device record: defaults, language parameters, writer queries and round trips through the
// stored forms of each save setting.
#include <gtest/gtest.h>

#include <cmath>

#include "archivehelpers.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the guard's destructor undoes the save
// setting that Store leaves behind, even when an ASSERT ends the test early.
class DeviceTest : public ::testing::Test {
protected:
    SettingsGuard guard;
};

TEST_F(DeviceTest, NewDeviceDefaults)
{
    CODevice d;
    EXPECT_EQ(d.m_strName, "");
    EXPECT_EQ(d.m_nKind, kDevicePenPlotter);
    EXPECT_EQ(d.m_strPort, "LPT1");
    EXPECT_EQ(d.m_nRoute, kRouteSpooler);
    EXPECT_EQ(d.m_nMediaCount, 1);
    // Without a profile the sheet is A3 lying down, 420 by 297 mm.
    EXPECT_DOUBLE_EQ(d.GetSheetWidth(), 420);
    EXPECT_DOUBLE_EQ(d.GetPlotHeight(), 297);
    EXPECT_EQ(d.m_nLowestPen, 1);
    EXPECT_EQ(d.m_nHighestPen, 8);
    EXPECT_DOUBLE_EQ(d.m_dMinPressure, 30);
    EXPECT_DOUBLE_EQ(d.m_dMaxPressure, 200);
    EXPECT_EQ(d.m_nHighestTool, 10);
    EXPECT_DOUBLE_EQ(d.m_dMaxSpindleSpeed, 12000);
    EXPECT_DOUBLE_EQ(d.m_dPassDepthMargin, 0.25);
    EXPECT_DOUBLE_EQ(d.m_dMarkLineWidth, 0.5);
    EXPECT_DOUBLE_EQ(d.m_markLimits.m_dXDistanceMax, 99999);
    EXPECT_EQ(d.GetDrawingSetup(), nullptr);
    EXPECT_DOUBLE_EQ(d.m_dDefMaterialWidth, 420);

    // The profile's paper size decides the default material: 17 by 11 inches, at 25.4 mm each, is
    // 431.8 by 279.4.
    CDeviceProfile us;
    us.m_nPaperSize = kPaperUS;
    CODevice u(us);
    EXPECT_DOUBLE_EQ(u.m_dDefMaterialWidth, 431.8);
    EXPECT_DOUBLE_EQ(u.m_dDefMaterialHeight, 279.4);
}

// What SetLanguage must leave in the setup for one language code: scale, coordinate limits, first
// command and two switches.
struct LanguageCase {
    int language;
    double unitsPerMm, minCoord, maxCoord;
    const char* first;
    BOOL arc, real;
};

TEST_F(DeviceTest, SetLanguageCoversEveryLanguage)
{
    // Codes 0 to 24 are the whole accepted range; the next test tries 25 and -1, the nearest
    // values outside it. Language 8 is the one row with limits other than plus and minus 999999.
    const LanguageCase cases[] = {
        {0, 10, -999999, 999999, "", 1, 0},        {1, 10, -999999, 999999, "", 0, 0},
        {2, 40, -999999, 999999, "PA;PA;", 1, 0},  {3, 100, -999999, 999999, "PA;PA;", 1, 0},
        {4, 100, -999999, 999999, "PA;PA;", 1, 0}, {5, 40, -999999, 999999, "PA;PA;", 1, 0},
        {6, 13.12335958, -999999, 999999, "PA;PA;", 0, 0}, {7, 40, -999999, 999999, "PA;PA;", 0, 0},
        {8, 10, 0, 22399, "", 0, 0},               {9, 100, -999999, 999999, "", 0, 0},
        {10, 1, -999999, 999999, "", 1, 1},        {11, 1, -999999, 999999, "", 1, 1},
        {12, 100, -999999, 999999, "", 0, 0},      {13, 100, -999999, 999999, "", 0, 0},
        {14, 20, -999999, 999999, "", 0, 0},       {15, 40, -999999, 999999, "PA;PA;", 1, 0},
        {16, 100, -999999, 999999, "", 1, 0},      {17, 1, -999999, 999999, "", 0, 1},
        {18, 1, -999999, 999999, "", 1, 1},        {19, 1, -999999, 999999, "", 1, 1},
        {20, 40, -999999, 999999, "", 1, 0},       {21, 10, -999999, 999999, "", 0, 0},
        {22, 1, -999999, 999999, "", 1, 1},        {23, 20, -999999, 999999, "", 0, 0},
        {24, 1, -999999, 999999, "", 1, 1},
    };
    for (const LanguageCase& c : cases) {
        CPlotterLanguageSetup lang;
        // A leftover command shows that SetLanguage clears the field, rather than that the field
        // merely started out empty.
        lang.m_strLastCommand = "old";
        ASSERT_TRUE(lang.SetLanguage(c.language, 1));
        EXPECT_EQ(lang.m_nLanguage, c.language);
        EXPECT_DOUBLE_EQ(lang.m_dUnitsPerMm, c.unitsPerMm) << c.language;
        EXPECT_DOUBLE_EQ(lang.m_dMinCoord, c.minCoord) << c.language;
        EXPECT_DOUBLE_EQ(lang.m_dMaxCoord, c.maxCoord) << c.language;
        EXPECT_EQ(lang.m_strFirstCommand, c.first) << c.language;
        EXPECT_EQ(lang.m_strLastCommand, "") << c.language;
        EXPECT_EQ(lang.m_bUseArcCommand, c.arc) << c.language;
        EXPECT_EQ(lang.m_bRealCoords, c.real) << c.language;
    }
}

TEST_F(DeviceTest, SetLanguageDeviceKindAndRefusal)
{
    CPlotterLanguageSetup lang;
    EXPECT_EQ(lang.m_nLanguage, 0);
    EXPECT_DOUBLE_EQ(lang.m_dUnitsPerMm, 10);
    // The second argument is the device kind, and the order of these calls matters: kind 3 turns
    // the switch on, so that kind 2 has something to leave alone before kind 0 turns it off.
    lang.SetLanguage(3, 3);
    EXPECT_TRUE(lang.m_bFastInitialZFeed);
    lang.SetLanguage(6, 2);   // kind 2 leaves the switch alone
    EXPECT_TRUE(lang.m_bFastInitialZFeed);
    lang.SetLanguage(6, 0);
    EXPECT_FALSE(lang.m_bFastInitialZFeed);
    // A refused code must change nothing. Kind 3 would have turned the fast feed on, so language 6
    // and a switch still off show that the code is checked before any field is written.
    EXPECT_FALSE(lang.SetLanguage(25, 3));
    EXPECT_FALSE(lang.SetLanguage(-1, 3));
    EXPECT_EQ(lang.m_nLanguage, 6);
    EXPECT_FALSE(lang.m_bFastInitialZFeed);
    EXPECT_EQ(lang.GetToolOffsetMode(), 0);
    lang.SetLanguage(4, 3);
    EXPECT_EQ(lang.GetToolOffsetMode(), 2);
}

// Turns a plain device into a miller and returns the same object, so calls can be chained. The
// kind must be set before CreateSetups, which builds setups to match it: a device left at its
// default kind gets a CPlotterSetup instead.
CODevice& MakeMiller(CODevice& d)
{
    d.m_nKind = kDeviceMiller;
    d.m_languageSetup.SetLanguage(3, kDeviceMiller);
    d.CreateSetups();
    return d;
}

TEST_F(DeviceTest, StepDepthsCountPasses)
{
    CODevice d;
    auto* setup = dynamic_cast<CMillerMultiSetup*>(MakeMiller(d).GetDrawingSetup());
    ASSERT_NE(setup, nullptr);
    // A freshly created setup already holds a step and a tool, so the heads can be changed in
    // place without adding any.
    CMillerStep* step = static_cast<CMillerStep*>(setup->m_steps.GetHead());
    CMillerTool* tool = static_cast<CMillerTool*>(setup->m_tools.GetHead());
    step->m_dStartOffset = 0;
    step->m_dFinalDepth = -2.5;
    step->m_nCoolant = 2;
    tool->m_dMaxDepthPerPass = 1;
    tool->m_dToolOffset = 0.1;
    double a, b, c, pass, margin, toolValue, stepValue;
    // The cut runs from 0 down to -2.5 with at most 1 per pass, so it takes three passes of 2.5 /
    // 3, about 0.8333, plus the 1e-6 that the device adds. The margin is the device's default of
    // 0.25.
    d.GetStepDepths(1, a, b, c, pass, margin, toolValue, stepValue);
    EXPECT_DOUBLE_EQ(a, 2);
    EXPECT_DOUBLE_EQ(c, -2.5);
    EXPECT_DOUBLE_EQ(pass, 2.5 / 3 + 1e-6);
    EXPECT_DOUBLE_EQ(margin, 0.25);
    EXPECT_DOUBLE_EQ(toolValue, 0.1);
    EXPECT_DOUBLE_EQ(stepValue, 2);

    // A tool without a usable depth per pass cuts in one pass.
    for (double depth : {0.0, -1.0}) {
        // Neither value can serve as a divisor for counting passes, so the full 2.5 becomes one
        // pass, still with the 1e-6 added.
        tool->m_dMaxDepthPerPass = depth;
        d.GetStepDepths(1, a, b, c, pass, margin, toolValue, stepValue);
        EXPECT_DOUBLE_EQ(pass, 2.5 + 1e-6);
    }
    // Equal depths need no passes; an unknown order gives zeros.
    step->m_dFinalDepth = 0;
    // Start and final depth are now both 0. The margin drops to 0 along with the pass, although
    // the device's own setting is still 0.25, so it is given only where there is something to cut.
    d.GetStepDepths(1, a, b, c, pass, margin, toolValue, stepValue);
    EXPECT_DOUBLE_EQ(pass, 0);
    EXPECT_DOUBLE_EQ(margin, 0);
    // The output must be written even when no step has that order, because callers pass variables
    // that hold old or unset values.
    d.GetStepDepths(9, a, b, c, pass, margin, toolValue, stepValue);
    EXPECT_DOUBLE_EQ(a, 0);
}

TEST_F(DeviceTest, PenSelectionOnPlotter)
{
    CODevice d;
    d.CreateSetups();
    auto* setup = dynamic_cast<CPlotterSetup*>(d.GetDrawingSetup());
    ASSERT_NE(setup, nullptr);
    int used = -1;
    // No exact match is needed: a red of 250 settles on pen 2, and the last argument returns that
    // pen's own colour, 255, instead of the one asked for.
    EXPECT_EQ(d.SelectPen(0.3, RGB(250, 0, 0), used), 2);
    EXPECT_EQ(used, static_cast<int>(RGB(255, 0, 0)));
    EXPECT_EQ(d.GetCurrentPenNumber(), 2);
    EXPECT_DOUBLE_EQ(d.GetCurrentSpeed(), setup->m_dGlobalSpeed);
    EXPECT_DOUBLE_EQ(d.GetCurrentForce(), 0);   // a pen plotter has no force
    double dx, dy;
    // This is more than a query: it also forgets the selected pen, so the number goes from 2 to -1
    // and the next output has to select its pen again.
    d.GetOriginOffset(dx, dy, 100, 50, FALSE);
    EXPECT_EQ(d.GetCurrentPenNumber(), -1);
    EXPECT_TRUE(d.HasOutputOriginChoice() == FALSE);
}

TEST_F(DeviceTest, CopyFromMakesOwnSetups)
{
    CODevice miller;
    MakeMiller(miller).m_strName = "M";
    // The thickness is changed so that equality later proves the values were copied; a setup newly
    // built by the copy would hold the default.
    static_cast<CPCBEngraveSetup*>(miller.GetBoardSetup())->m_dBoardThickness = 3.2;
    CODevice copy;
    copy.CopyFrom(miller);
    ASSERT_NE(copy.GetBoardSetup(), nullptr);
    // Each device needs its own setup object. With a shared pointer, editing the copy would also
    // change the original.
    EXPECT_NE(copy.GetBoardSetup(), miller.GetBoardSetup());
    EXPECT_DOUBLE_EQ(static_cast<CPCBEngraveSetup*>(copy.GetBoardSetup())->m_dBoardThickness, 3.2);
    EXPECT_TRUE(copy.GetBoardSetup()->IsSameAs(*miller.GetBoardSetup()));
    EXPECT_TRUE(copy.HasOutputOriginChoice());

    CODevice link;
    link.m_nKind = kDeviceLink;
    // The target already holds miller setups here. A source without setups must clear them, or the
    // link device would carry on with the setups of the kind it replaced.
    copy.CopyFrom(link);
    EXPECT_EQ(copy.GetDrawingSetup(), nullptr);
    EXPECT_EQ(copy.GetBoardSetup(), nullptr);
}

TEST_F(DeviceTest, CopyEqualsItsSourceAndStoresTheSameBytes)
{
    CODevice source;
    MakeMiller(source).m_strName = "Router";
    // A count of no media still stores the first medium, so the copy must hold every one.
    source.m_nMediaCount = 0;
    // The changes are spread over slots far beyond the media count, such as medium 3 and map entry
    // 9, so a copy that stopped at the count would fail.
    source.m_media[0].m_dWorkWidth = 610;
    source.m_media[3].m_dTileHeight = 77;
    source.m_mediaMap[9] = {2, 3};
    source.m_markLimits.m_dWidthMax = 2.5;
    source.m_strPanelArgument = "--panel";
    source.m_dMarkLength = 12;
    source.m_nPressureLevels = 4;

    CODevice copy;
    copy.CopyFrom(source);
    // Values() compares the members in memory, and the stored bytes then bring in the setups as
    // well. Hex text makes a mismatch readable in the test output.
    EXPECT_TRUE(copy.Values() == source.Values());
    for (int setting : {0, 1, 2})
        EXPECT_EQ(ToHex(Store(copy, setting)), ToHex(Store(source, setting))) << setting;
}

TEST_F(DeviceTest, MillerRoundTripsAtEverySetting)
{
    CODevice d;
    MakeMiller(d).m_strName = "Mill";
    d.m_dMaxZTravel = 42;
    d.m_nCoolantControl = 2;
    d.m_nSpindleControl = 2;
    auto* setup = static_cast<CMillerMultiSetup*>(d.GetDrawingSetup());
    setup->m_dParkZ = 7;
    // Setting 0 writes version 6, setting 1 version 10 and setting 2 version 18, so one loop
    // covers an old, a middle and the newest form.
    for (int setting : {0, 1, 2}) {
        CODevice back;
        Load(back, Store(d, setting));
        // The oldest form names the multi-tool device as older releases did.
        EXPECT_EQ(back.m_strName, setting == 0 ? "Mill (multi)" : "Mill") << setting;
        EXPECT_EQ(back.m_nKind, kDeviceMiller) << setting;
        EXPECT_DOUBLE_EQ(back.m_dMaxZTravel, 42) << setting;
        EXPECT_EQ(back.m_nSpindleControl, 2) << setting;
        // Coolant control travels from version 9 on.
        EXPECT_EQ(back.m_nCoolantControl, setting == 0 ? 0 : 2) << setting;
        // The dynamic casts check that the reader rebuilt setups of the right class for the kind,
        // and not merely some setup.
        auto* backSetup = dynamic_cast<CMillerMultiSetup*>(back.GetDrawingSetup());
        ASSERT_NE(backSetup, nullptr);
        EXPECT_DOUBLE_EQ(backSetup->m_dParkZ, 7);
        EXPECT_NE(dynamic_cast<CPCBEngraveSetup*>(back.GetBoardSetup()), nullptr);
    }
}

TEST_F(DeviceTest, SingleToolMillerAtVersion6)
{
    CODevice d;
    MakeMiller(d).m_strName = "Mill";
    auto* setup = static_cast<CMillerMultiSetup*>(d.GetDrawingSetup());
    // A new miller setup is multi-tool, so FALSE after loading can only have come from the stored
    // bytes.
    setup->m_bMultiTool = FALSE;
    setup->m_singleTool.SetDiameter(1.5);
    const auto bytes = Store(d, 0);
    CODevice back;
    Load(back, bytes);
    // Version 6 tells the two tool forms apart by an ending on the name. Loading a single device
    // keeps that ending; joining such names is left to the list's MergeSingleMulti.
    EXPECT_EQ(back.m_strName, "Mill (single)");
    EXPECT_EQ(back.m_nKind, kDeviceMiller);
    auto* backSetup = dynamic_cast<CMillerMultiSetup*>(back.GetDrawingSetup());
    ASSERT_NE(backSetup, nullptr);
    EXPECT_FALSE(backSetup->m_bMultiTool);
    EXPECT_DOUBLE_EQ(backSetup->m_singleTool.m_dDiameter, 1.5);
}

TEST_F(DeviceTest, ConectMillAtVersion6)
{
    CODevice d;
    d.m_strName = "Conect mill CNC M-10";
    d.m_nKind = kDeviceMiller;
    d.m_languageSetup.SetLanguage(12, kDeviceMiller);
    d.m_nRoute = kRoutePort;
    d.m_nSubRoute = 2;
    d.m_strPort = "LPT2";
    d.CreateSetups();
    const auto bytes = Store(d, 0);
    // The version takes 2 bytes and the name 21, one for its length and 20 for its characters, so
    // the kind stands at index 23. An ending on the name would move it.
    EXPECT_EQ(bytes[2 + 21], 6);   // after the version and the name: the old kind 6
    CODevice back;
    Load(back, bytes);
    EXPECT_EQ(back.m_nKind, kDeviceMiller);
    EXPECT_EQ(back.m_nRoute, kRoutePort);
    EXPECT_EQ(back.m_nSubRoute, 2);
    // The port is the one routing value that does not survive here: LPT2 was stored, yet this old
    // kind always loads with COM1, while the route and sub-route come back unchanged.
    EXPECT_EQ(back.m_strPort, "COM1");
}

TEST_F(DeviceTest, Version18KeepsEveryMedium)
{
    CODevice d;
    d.CreateSetups();
    // Each medium gets its own height, 100 to 103, so a lost or swapped slot shows up as a wrong
    // number.
    d.m_nMediaCount = 4;
    for (int i = 0; i < 4; ++i)
        d.m_media[i].m_dTileHeight = 100 + i;
    d.m_nDefaultMedia = 2;
    d.m_nMediaMapCount = 2;
    d.m_mediaMap[1] = CMediaMapPair{1, 3};
    d.m_markLimits.m_dLengthMax = 33;
    CODevice back;
    Load(back, Store(d, 2));
    ASSERT_EQ(back.m_nMediaCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(back.m_media[i].m_dTileHeight, 100 + i);
    EXPECT_EQ(back.m_nDefaultMedia, 2);
    EXPECT_EQ(back.m_mediaMap[1].m_nMedia, 3);
    EXPECT_DOUBLE_EQ(back.m_markLimits.m_dLengthMax, 33);

    // Version 10 keeps the current medium only and the mark defaults.
    d.m_nCurrentMedia = 3;
    // The same object is loaded again, so the reader must also shrink what it held: four media
    // become one and two map entries become none. The current medium, number 3 with height 103,
    // lands in slot 0.
    Load(back, Store(d, 1));
    EXPECT_EQ(back.m_nMediaCount, 1);
    EXPECT_DOUBLE_EQ(back.m_media[0].m_dTileHeight, 103);
    EXPECT_EQ(back.m_nMediaMapCount, 0);
}

} // namespace
