// Pens, tools, steps and the setups built from a device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "archivehelpers.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"

namespace {

// The fixture holds one guard, so gtest builds a fresh one before each test body and destroys it
// after the body, even when an assertion ends the test early.
class SetupsTest : public ::testing::Test {
protected:
    SettingsGuard guard;
};

// Appends a heap-allocated pen to the setup's list and returns the same pointer, so a test can
// compare what a search returns by identity. SetDefaults also chooses a colour, so the caller's
// colour and diameter have to be assigned after it.
CPlotterPen* AddPen(CPlotterSetup& s, int number, COLORREF colour, double diameter)
{
    auto* pen = new CPlotterPen;
    pen->SetDefaults(number, 300, 0);
    pen->m_colour = colour;
    pen->m_dDiameter = diameter;
    s.m_pens.AddTail(pen);
    return pen;
}

TEST_F(SetupsTest, FindPenForColourPrefersColourThenFit)
{
    CPlotterSetup s;
    CPlotterPen* wide = AddPen(s, 1, RGB(0, 0, 0), 0.5);
    CPlotterPen* fine = AddPen(s, 2, RGB(0, 0, 0), 0.25);
    CPlotterPen* red = AddPen(s, 3, RGB(255, 0, 0), 0.3);
    // For a width of 0.3 the black 0.25 pen beats the black 0.5 pen. The red pen matches the
    // diameter exactly but loses, because colour is weighed before width.
    EXPECT_EQ(s.FindPenForColour(0.3, RGB(0, 0, 0), -1, -1), fine);
    // The last two arguments are pen numbers to leave out, with -1 for none. Without pen 2 the
    // remaining black pen wins although it is wider than the line.
    EXPECT_EQ(s.FindPenForColour(0.3, RGB(0, 0, 0), 2, -1), wide);
    // No pen has this colour exactly, so the nearest one, red, is taken instead of returning null.
    EXPECT_EQ(s.FindPenForColour(0.3, RGB(200, 10, 10), -1, -1), red);
    // With both black pens left out, a pen of the wrong colour is still returned. A null result is
    // expected below for a setup that has no pens.
    EXPECT_EQ(s.FindPenForColour(0.3, RGB(0, 0, 0), 1, 2), red);
    // Among pens narrower than the width, the closest; an exact fit counts as zero.
    CPlotterPen* exact = AddPen(s, 4, RGB(0, 0, 0), 0.3 + 1e-8);
    // The new pen is 1e-8 wider than the requested 0.3, so this passes only while diameters are
    // compared with a small tolerance. A strict comparison would treat it as too wide.
    EXPECT_EQ(s.FindPenForColour(0.3, RGB(0, 0, 0), -1, -1), exact);
    CPlotterSetup empty;
    EXPECT_EQ(empty.FindPenForColour(0.3, 0, -1, -1), nullptr);
}

TEST_F(SetupsTest, PenDefaultsAndClamps)
{
    CPlotterPen pen;
    // The arguments are number, speed and force. The speed of 500 is cut to 300 and the force of
    // 10 is raised to 30, so out-of-range defaults are moved to the nearest limit.
    pen.SetDefaults(300, 500, 10);
    EXPECT_EQ(pen.m_colour, RGB(0, 0, 0));
    EXPECT_DOUBLE_EQ(pen.m_dSpeed, 300);
    EXPECT_DOUBLE_EQ(pen.m_dForce, 30);
    // Number 0 is a special pen: it becomes white and is marked by m_bPenZero, whereas number 300
    // above gets black.
    pen.SetDefaults(0, 100, 50);
    EXPECT_EQ(pen.m_colour, RGB(255, 255, 255));
    EXPECT_TRUE(pen.m_bPenZero);

    CODevice d;
    d.m_nKind = kDeviceCutter;
    d.m_nPressureControl = 2;
    d.m_dMaxSpeed = 100;
    CPlotterSetup s(d);
    ASSERT_EQ(s.m_pens.GetCount(), 8);
    // A force of 500 is planted on a pen that survives the reduction to four pens, so one clamp
    // shows both the removal of pens 5 to 8 and the force limit of 200.
    s.m_pens.FindById(1)->m_dForce = 500;
    d.m_nHighestPen = 4;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_pens.GetCount(), 4);
    EXPECT_EQ(s.m_pens.FindById(5), nullptr);
    EXPECT_DOUBLE_EQ(s.m_pens.FindById(1)->m_dForce, 200);
    // Raising the highest pen makes the clamp add the missing pens. Pen 10 starts at speed 100,
    // the device maximum, and the cutter takes the number just above the pens, 10 + 1 = 11.
    d.m_nHighestPen = 10;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_pens.GetCount(), 10);
    ASSERT_NE(s.m_pens.FindById(10), nullptr);
    EXPECT_DOUBLE_EQ(s.m_pens.FindById(10)->m_dSpeed, 100);
    EXPECT_EQ(s.m_nCutterNumber, 11);
}

// With a programmable pen change the cutter and the crease tool take numbers from the pen range
// itself, here 8 and 7, so the clamp has to keep the two from meeting.
TEST_F(SetupsTest, ProgrammablePenChangeKeepsToolsApart)
{
    CODevice d;
    d.m_nKind = kDeviceCutter;
    d.m_nToolChangeMode = kToolChangeProgrammablePen;
    CPlotterSetup s(d);
    EXPECT_EQ(s.m_nCutterNumber, 8);
    EXPECT_EQ(s.m_nCreaseToolNumber, 7);
    // The crease tool now collides with cutter 8. The clamp moves the crease tool down to 7 and
    // leaves the cutter where it is.
    s.m_nCreaseToolNumber = 8;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_nCreaseToolNumber, 7);
    // At number 1 there is no room below the cutter, so the crease tool moves up to 2 instead.
    s.m_nCutterNumber = s.m_nCreaseToolNumber = 1;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_nCreaseToolNumber, 2);
    // A plotter always draws with pens.
    d.m_nKind = kDevicePenPlotter;
    s.m_nOutputMode = kOutputCutterOnly;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_nOutputMode, kOutputPensOnly);
}

TEST_F(SetupsTest, ParkPointFollowsOriginAndLanguage)
{
    CODevice d;
    CODeviceSetup s;
    // Origin kind 1 gives negative park coordinates: -148.5 is minus half of the 297 that appears
    // as the y value further down.
    d.m_nOriginKind = 1;
    s.SetDefaultParkPoint(&d);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.x, -210);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.y, -148.5);
    d.m_nOriginKind = 0;
    d.m_languageSetup.SetLanguage(12, 3);
    s.SetDefaultParkPoint(&d);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.x, 418);
    d.m_languageSetup.SetLanguage(3, 3);
    // The device's park choice overrides the position that follows from origin and language: x
    // goes to 0 and y to 297.
    d.m_nDefXYPark = 1;
    s.SetDefaultParkPoint(&d);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.x, 0);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.y, 297);
    // A changed datum mode brings the device's datum defaults.
    d.m_nZDatumMode = 2;
    s.ClampToDevice(d);
    EXPECT_EQ(s.m_nZDatumMode, 2);
    EXPECT_DOUBLE_EQ(s.m_datumPoint.x, 418);
    EXPECT_DOUBLE_EQ(s.m_dDatumZ, 2);
}

TEST_F(SetupsTest, ToolAndStepNumbersStayWithinTheRecord)
{
    CMillerTool tool;
    // A refused number returns false and leaves the old one in place, which is why GetNumber still
    // gives 1 after both failures. 255 is accepted and 256 is not.
    EXPECT_FALSE(tool.SetNumber(256));
    EXPECT_FALSE(tool.SetNumber(-1));
    EXPECT_EQ(tool.GetNumber(), 1);
    EXPECT_TRUE(tool.SetNumber(255));
    CMillerStep step;
    EXPECT_FALSE(step.SetToolNumber(300));
    EXPECT_EQ(step.GetToolNumber(), 1);
    // A device whose range starts above one byte still leaves the step a number it can store.
    CODevice d;
    d.m_nLowestTool = 300;
    d.m_nHighestTool = 400;
    // Clamping to 300..400 alone would give a number above kMaxToolNumber, so the storage limit
    // has to win over the device's range. The check fixes the upper bound and not an exact value.
    step.ClampToDevice(d);
    EXPECT_LE(step.GetToolNumber(), kMaxToolNumber);
}

TEST_F(SetupsTest, ToolAndStepLists)
{
    CODevice d;
    CMillerToolListD tools;
    for (int n : {1, 2, 4}) {
        auto* t = new CMillerTool;
        t->SetNumber(n);
        tools.AddTail(t);
    }
    // The search fills the first gap: with 1, 2 and 4 taken the answer is 3, and after 3 is
    // inserted it becomes 5.
    EXPECT_EQ(tools.NextFreeNumber(d), 3);
    auto* three = new CMillerTool;
    three->SetNumber(3);
    tools.InsertById(three);
    auto* replacement = new CMillerTool;
    replacement->SetNumber(3);
    // Inserting a number that is already present replaces the earlier tool. The count stays at 4
    // and the pointer named three no longer stands for an entry of the list, so it is not used
    // again.
    tools.InsertById(replacement);
    EXPECT_EQ(tools.GetCount(), 4);
    EXPECT_EQ(tools.FindById(3), replacement);
    EXPECT_EQ(tools.NextFreeNumber(d), 5);

    CMillerStepListD steps;
    for (int order : {3, 1, 2, 1}) {
        auto* s = new CMillerStep;
        s->m_nOrder = order;
        // The clearance encodes order and insertion index, because GetCount is read before the
        // step is added. Orders 3, 1, 2, 1 become 30, 11, 22 and 13.
        s->m_dClearance = order * 10 + steps.GetCount();
        steps.AddTail(s);
    }
    // The sort has to be stable: the two steps of order 1 must stay as 11 then 13, the sequence in
    // which they were added.
    steps.SortByOrder();
    std::vector<double> clearances;
    // GetStep moves pos on to the next entry, so the loop header has no increment and pos must not
    // be advanced again in the body.
    for (POSITION pos = steps.GetHeadPosition(); pos;)
        clearances.push_back(steps.GetStep(pos)->m_dClearance);
    EXPECT_EQ(clearances, (std::vector<double>{11, 13, 22, 30}));
    // Equal orders are skipped, so after 1 comes 2 and not the second 1. Past the highest order
    // the result is -1.
    EXPECT_EQ(steps.NextOrderAfter(1), 2);
    EXPECT_EQ(steps.NextOrderAfter(3), -1);
    auto* two = new CMillerStep;
    two->m_nOrder = 2;
    // The orders are 1, 1, 2, 3 at this point. With TRUE the new step goes ahead of the existing
    // 2, which puts it at zero-based index 2.
    steps.InsertInOrder(two, TRUE);
    POSITION pos = steps.FindIndex(2);
    EXPECT_EQ(steps.GetAt(pos), two);
}

TEST_F(SetupsTest, StepAndToolClampToDevice)
{
    CODevice d;
    d.m_languageSetup.SetLanguage(3, 3);
    CMillerStep step;
    step.m_dFinalDepth = -15;
    step.m_nCoolant = kCoolantOn;
    // Coolant control 2 does not keep kCoolantOn; the clamp turns the request into kCoolantReduced
    // instead of switching it off.
    d.m_nCoolantControl = 2;
    step.ClampToDevice(d);
    EXPECT_DOUBLE_EQ(step.m_dFinalDepth, -8);
    EXPECT_EQ(step.m_nCoolant, kCoolantReduced);
    CMillerTool tool;
    tool.m_dToolOffset = 0.5;
    tool.ClampToDevice(d);
    EXPECT_DOUBLE_EQ(tool.m_dToolOffset, 0);
}

TEST_F(SetupsTest, MultiSetupAdoptsTheBoardTools)
{
    CODevice d;
    d.m_nKind = kDeviceMiller;
    d.m_languageSetup.SetLanguage(3, 3);
    // The device kind has to be set before the setups are created, because it decides their types.
    // The static_casts below check nothing at run time and rely on it.
    d.CreateSetups();
    auto* board = static_cast<CPCBEngraveSetup*>(d.GetBoardSetup());
    board->m_bEngraver = TRUE;
    board->m_bSlotDrill = FALSE;
    board->m_drills[0].m_bEnabled = TRUE;
    board->m_drills[0].m_dDiameter = 1.0;
    board->m_drills[2].m_bEnabled = TRUE;
    auto* setup = static_cast<CMillerMultiSetup*>(d.GetDrawingSetup());
    // Enabled board tools become numbered mill tools: the engraver is 100 and drill index i is 102
    // + i, giving 102 and 104. The disabled slot drill and drill 1 add nothing, and the sequence
    // still runs 1, 2, 3 without gaps.
    setup->AdoptDeviceSetup(d);

    std::vector<std::pair<int, int>> tools;
    for (POSITION pos = setup->m_tools.GetHeadPosition(); pos;) {
        const CMillerTool* t = setup->m_tools.GetTool(pos);
        tools.emplace_back(t->GetNumber(), t->m_nSequence);
    }
    EXPECT_EQ(tools, (std::vector<std::pair<int, int>>{{100, 1}, {102, 2}, {104, 3}}));
    EXPECT_EQ(setup->m_tools.FindById(102)->m_nKind, kToolKindDrill);
    EXPECT_DOUBLE_EQ(setup->m_tools.FindById(102)->m_dMaxDepthPerPass, d.m_dMaxZTravel);

    struct Expected {
        int tool;
        COLORREF colour;
    };
    // The rows follow step order, so row order - 1 belongs to the step with that order. A tool
    // comes back in several steps, told apart by colour.
    const Expected expected[] = {
        {100, RGB(255, 0, 0)}, {100, RGB(0, 0, 255)}, {102, RGB(255, 0, 255)}, {104, RGB(164, 200, 240)},
        {100, RGB(0, 0, 0)},   {100, RGB(0, 255, 0)}, {100, RGB(128, 0, 128)}, {102, RGB(0, 255, 255)},
        {104, RGB(128, 128, 128)}, {100, RGB(128, 0, 0)},
    };
    ASSERT_EQ(setup->m_steps.GetCount(), 10);
    int order = 1;
    for (POSITION pos = setup->m_steps.GetHeadPosition(); pos; ++order) {
        const CMillerStep* s = setup->m_steps.GetStep(pos);
        EXPECT_EQ(s->m_nOrder, order);
        EXPECT_EQ(s->GetToolNumber(), expected[order - 1].tool) << order;
        EXPECT_EQ(s->m_colour, expected[order - 1].colour) << order;
        EXPECT_DOUBLE_EQ(s->m_dClearance, 2);
    }
    // Step 3 drills with tool 102, of diameter 1.0, and ends 0.3004 below the 1.6 depth that step
    // 5 reaches.
    EXPECT_NEAR(setup->m_steps.FindByOrder(3)->m_dFinalDepth, -1.9004, 1e-4);
    EXPECT_DOUBLE_EQ(setup->m_steps.FindByOrder(1)->m_dFinalDepth, -0.25);
    EXPECT_DOUBLE_EQ(setup->m_steps.FindByOrder(5)->m_dFinalDepth, -1.6);

    // The board tools lie outside a 1..10 tool range and go with their steps.
    setup->ClampToDevice(d);
    EXPECT_EQ(setup->m_tools.GetCount(), 0);
    EXPECT_EQ(setup->m_steps.GetCount(), 0);
}

TEST_F(SetupsTest, PlotterAdoptsTheBoardPen)
{
    CODevice d;
    d.m_nKind = kDeviceCutter;
    d.CreateSetups();
    auto* board = static_cast<CPCBPlotSetup*>(d.GetBoardSetup());
    board->m_nMode = kBoardModeCutter;
    board->m_dCutterForce = 77;
    board->m_nCutterType = 2;
    auto* plotter = static_cast<CPlotterSetup*>(d.GetDrawingSetup());
    plotter->AdoptDeviceSetup(d);
    EXPECT_TRUE(plotter->m_bBoardCutter);
    EXPECT_DOUBLE_EQ(plotter->m_cutAll.m_dForce, 77);
    EXPECT_EQ(plotter->m_nCutterType, 2);
    EXPECT_EQ(plotter->m_nOutputMode, kOutputCutterOnly);

    // The same plotter adopts again after the board switches to pen mode, so the cutter-only mode
    // from the first call has to be replaced. The board's pen diameter arrives at plotter pen 3.
    board->m_nMode = kBoardModePen;
    board->m_pen.m_dDiameter = 0.7;
    plotter->AdoptDeviceSetup(d);
    EXPECT_EQ(plotter->m_nOutputMode, kOutputPensOnly);
    EXPECT_DOUBLE_EQ(plotter->m_pens.FindById(3)->m_dDiameter, 0.7);
    EXPECT_FALSE(plotter->m_bPenChange);
}

TEST_F(SetupsTest, PlotterCopyEqualsItsSourceButForTheBoardCutterMark)
{
    CPlotterSetup source;
    source.m_strName = "Cutter";
    source.m_dUpSpeed = 55;
    source.m_bPenSorting = TRUE;
    source.m_dGlobalForce = 120;
    source.m_nCutByColour = 1;
    source.m_bCutLines = FALSE;
    source.m_crease = {RGB(1, 2, 3), 40, 2, 90};
    source.m_cutAll.m_nPasses = 3;
    source.m_bBoardCutter = TRUE;
    AddPen(source, 4, RGB(0, 0, 255), 0.5);

    CPlotterSetup copy;
    // The target starts with a pen of its own. Copying has to drop pen 7 and not merely add pen 4,
    // which the count of 1 confirms.
    AddPen(copy, 7, RGB(255, 0, 0), 1.0);
    copy.CopyFrom(source);
    // The marks differ at this point and the values still compare equal, so Values leaves the mark
    // out.
    EXPECT_TRUE(copy.Values() == source.Values());
    EXPECT_EQ(copy.m_strName, "Cutter");
    EXPECT_DOUBLE_EQ(copy.m_dUpSpeed, 55);
    ASSERT_EQ(copy.m_pens.GetCount(), 1);
    EXPECT_NE(copy.m_pens.FindById(4), nullptr);
    // The mark says where the setup came from and is never copied.
    EXPECT_FALSE(copy.m_bBoardCutter);
}

// Moves every base value of a setup away from its default.
void MovePlacement(CODeviceSetup& s)
{
    s.m_strName = "Moved";
    s.m_parkPoint = CDPoint(12, 34);
    s.m_nZDatumMode = 2;
    s.m_datumPoint = CDPoint(5, 6);
    s.m_dDatumZ = 7;
    s.m_dUpSpeed = 8;
    s.m_nUnits = 0;
    s.m_cutterPasses.depthStyle = 1;
    s.m_cutterPasses.roughingStep[1] = 0.4;
}

// A clone stores what its source stores at every save setting, and keeps the passes that no
// record carries.
template <class Setup>
void ExpectCloneStoresTheSame(Setup& source)
{
    std::unique_ptr<CODeviceSetup> copy(source.Clone());
    // The clone must have the source's own type, not just the base type. A failed ASSERT here
    // leaves this helper, while the calling test carries on.
    ASSERT_NE(dynamic_cast<Setup*>(copy.get()), nullptr);
    for (int setting : {0, 1, 2})
        EXPECT_EQ(ToHex(Store(*copy, setting)), ToHex(Store(source, setting))) << setting;
    // The stored bytes cannot reveal a lost cutter pass, so these fields are compared directly.
    EXPECT_EQ(copy->m_cutterPasses.depthStyle, 1);
    EXPECT_DOUBLE_EQ(copy->m_cutterPasses.roughingStep[1], 0.4);
}

TEST_F(SetupsTest, ClonesStoreWhatTheirSourcesStore)
{
    CODevice d;
    {
        // The trace lasts until the end of its block and names the setup in failures reported from
        // the shared helper.
        SCOPED_TRACE("single-tool miller");
        CMillerSingleSetup single(&d);
        MovePlacement(single);
        single.m_step.m_nOrder = 4;
        single.m_step.SetToolNumber(7);
        single.m_step.m_nCoolant = kCoolantOn;
        single.m_tool.SetNumber(7);
        single.m_tool.SetDiameter(1.5);
        single.m_tool.m_dSpindleSpeed = 9000;
        ExpectCloneStoresTheSame(single);
    }
    {
        SCOPED_TRACE("multi-tool miller");
        CMillerMultiSetup multi(&d);
        MovePlacement(multi);
        multi.m_bMultiTool = FALSE;
        multi.m_singleStep.m_dFinalDepth = -2;
        multi.m_singleTool.SetNumber(9);
        multi.m_tools.FindById(1)->m_nSequence = 3;
        multi.m_tools.AddDefault(&d)->SetDiameter(2.5);
        multi.m_steps.FindByOrder(1)->m_colour = RGB(1, 2, 3);
        multi.m_dParkZ = 5;
        multi.m_changePosition = CDPointz(1, 2, 3);
        ExpectCloneStoresTheSame(multi);
    }
    {
        SCOPED_TRACE("board engraving");
        CPCBEngraveSetup board(&d);
        MovePlacement(board);
        board.m_bSlotDrill = TRUE;
        board.m_slotDrill.m_dDiameter = 1.2;
        board.m_nSlotDrillForTracks = 1;
        board.m_drills[3] = CBoardDrill{TRUE, 2.5, 3, 4000};
        board.m_dSpotDepth = 0.7;
        board.m_dClearance = 3;
        board.m_dParkZ = 6;
        board.m_changePosition = CDPointz(4, 5, 6);
        ExpectCloneStoresTheSame(board);

        // Taking another setup's placement keeps the setup's own name.
        CMillerMultiSetup adopted(&d);
        adopted.m_strName = "Own";
        // The placement passes between different setup types, here from a board engraving setup to
        // a multi-tool one, so it can cover only what both have in common.
        adopted.CopyPlacementFrom(board);
        EXPECT_EQ(adopted.m_strName, "Own");
        EXPECT_DOUBLE_EQ(adopted.m_parkPoint.y, 34);
        EXPECT_EQ(adopted.m_nUnits, 0);
        EXPECT_EQ(adopted.m_cutterPasses.depthStyle, 1);
    }
    {
        SCOPED_TRACE("board plotting");
        CPCBPlotSetup plot(&d);
        MovePlacement(plot);
        plot.m_nMode = kBoardModeCutter;
        plot.m_pen.m_nNumber = 5;
        plot.m_pen.m_dForce = 150;
        plot.m_nCutterType = 1;
        plot.m_dCutterForce = 180;
        ExpectCloneStoresTheSame(plot);
    }
}

TEST_F(SetupsTest, BoardSetupsAnswerForHoles)
{
    CPCBEngraveSetup e;
    e.m_bSlotDrill = TRUE;
    EXPECT_TRUE(e.CanDrillHole(0.9));
    EXPECT_FALSE(e.CanDrillHole(1.25));
    e.m_drills[2].m_bEnabled = TRUE;
    EXPECT_TRUE(e.CanDrillHole(1.25));
    // The slot drill and drill 2 are still enabled, yet a 0.1 hole is refused once the engraver is
    // gone.
    e.m_bEngraver = FALSE;
    EXPECT_FALSE(e.CanDrillHole(0.1));

    CPCBEngraveSetup f;
    CPCBEngraveSetup g;
    g.m_drills[1].m_dDiameter = 9;   // disabled: not compared
    EXPECT_TRUE(f.IsSameAs(g));
    g.m_drills[1].m_bEnabled = TRUE;
    EXPECT_FALSE(f.IsSameAs(g));

    CODevice d;
    CPCBPlotSetup p(&d);
    p.m_pen.m_nNumber = 12;
    p.ClampToDevice(d);
    // Pen 12 is outside the device's range and falls back to pen 1, not to the nearest permitted
    // number.
    EXPECT_EQ(p.m_pen.m_nNumber, 1);
    EXPECT_FALSE(p.CanDrillHole(1));
}

TEST_F(SetupsTest, MultiSetupOldRecords)
{
    CODevice d;
    CMillerMultiSetup setup(&d);
    // The name has to be set before storing, since it selects the corrections applied on loading.
    // A stored park height of 0 then comes back as 60.
    setup.m_strName = "Roland Modela MDX-20";
    setup.m_dParkZ = 0;
    CMillerMultiSetup back;
    // Setting 0 writes version 5: no single step and tool, model corrections apply.
    Load(back, Store(setup, 0));
    EXPECT_TRUE(back.m_bMultiTool);
    EXPECT_DOUBLE_EQ(back.m_parkPoint.x, 200);
    EXPECT_DOUBLE_EQ(back.m_parkPoint.y, 150);
    EXPECT_DOUBLE_EQ(back.m_dParkZ, 60);
    EXPECT_DOUBLE_EQ(back.m_changePosition.z, 60);
    EXPECT_EQ(back.m_nZDatumMode, 1);
    // Setting 2 writes version 8: kept as stored.
    Load(back, Store(setup, 2));
    EXPECT_DOUBLE_EQ(back.m_dParkZ, 0);
}

} // namespace
