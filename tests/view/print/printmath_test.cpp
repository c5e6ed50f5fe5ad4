// The arithmetic of printing and device output, without a view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/orlaview_print.h"

namespace {

TEST(PrintMapping, ScaleAndUnitsGiveDeviceUnitsPerDrawingUnit)
{
    struct Case {
        double percent;
        int units;
        double k;
        double perMm;
    };
    const Case cases[] = {
        {50, kPrintUnitsLoMetric, 1, 5},    // half size in tenths of a millimetre
        {100, kPrintUnitsHiMetric, 1, 100},
        {200, kPrintUnitsLoMetric, 2, 10},  // a drawing at 1:2 doubled again prints full size
    };
    const CDRect media(0, 100, 100, 0);
    for (const Case& c : cases) {
        CPrintValues v;
        v.percent = c.percent;
        v.unitFactor = c.units;
        const CPrintMapping m = ComputePrintMapping(v, media, media, c.k);
        CDPoint p(1.0, media.top);   // one drawing unit right of the top-left corner
        POINT out{};
        CIV::WorldToDevicePoints(&p, &out, 1, m.map);
        EXPECT_EQ(out.x, static_cast<LONG>(c.perMm)) << c.percent << " " << c.units;
        EXPECT_EQ(out.y, 0);
    }
}

TEST(PrintMapping, CentringPutsTheExtentInTheMiddleOfTheUsablePage)
{
    CPrintValues v;
    v.centre = TRUE;
    v.pageWidth = 200;
    v.pageHeight = 100;
    v.marginLeft = 10;
    v.marginRight = 30;   // usable width 160
    v.percent = 50;
    const CDRect media(0, 300, 400, 0);
    const CDRect extent(100, 120, 140, 80);   // centre (120, 100)
    const CPrintMapping m = ComputePrintMapping(v, media, extent, 1.0);
    const CDPoint centre(120, 100);
    POINT out{};
    CIV::WorldToDevicePoints(&centre, &out, 1, m.map);
    // Page millimetres (80 across the usable width, 50 down) in tenths, y downwards negative.
    EXPECT_EQ(out.x, 800);
    EXPECT_EQ(out.y, -500);
}

TEST(PrintMapping, PrinterOffsetsAreSpreadOverTheScale)
{
    CPrintValues v;
    v.percent = 50;
    v.pageOffsetX = 4;
    v.printerOffsetX = 3;   // page millimetres: six at half size
    v.printerOffsetY = -1;
    const CPrintMapping m = ComputePrintMapping(v, CDRect(0, 10, 10, 0), CDRect(), 1.0);
    EXPECT_DOUBLE_EQ(m.offsetX, 10.0);
    EXPECT_DOUBLE_EQ(m.offsetY, -2.0);
}

TEST(PrintMapping, FitTakesTheTighterDirection)
{
    CPrintValues v;
    v.pageWidth = 210;
    v.pageHeight = 297;
    EXPECT_DOUBLE_EQ(FitToPageScale(v, CDRect(0, 297, 420, 0), 1.0), 0.5);
    EXPECT_DOUBLE_EQ(FitToPageScale(v, CDRect(0, 594, 105, 0), 1.0), 0.5);
    EXPECT_DOUBLE_EQ(FitToPageScale(v, CDRect(0, 0, 0, 0), 1.0), 1.0);   // nothing to fit
}

TEST(PrintTiles, TilesRunDownEachColumnAndStopAtTheMedia)
{
    const CDRect media(0, 250, 250, 0);
    // Tile 5 of a layout with two tiles down each column: the third column, the top row.
    const CTileCell fifth = TileCellOf(4, 2, 100, 200, media, 1.0);
    EXPECT_EQ(fifth.column, 2);
    EXPECT_EQ(fifth.row, 0);
    EXPECT_DOUBLE_EQ(fifth.rect.left, 200);
    EXPECT_DOUBLE_EQ(fifth.rect.right, 250);   // cut at the media
    EXPECT_DOUBLE_EQ(fifth.rect.top, 250);
    EXPECT_DOUBLE_EQ(fifth.rect.bottom, 50);
    const CTileCell second = TileCellOf(1, 2, 100, 200, media, 1.0);
    EXPECT_EQ(second.column, 0);
    EXPECT_EQ(second.row, 1);
    EXPECT_DOUBLE_EQ(second.rect.top, 50);
    EXPECT_DOUBLE_EQ(second.rect.bottom, 0);
}

TEST(PrintTiles, CornerMarksPointOutwardsAlongTheEdges)
{
    const std::vector<CMarkStroke> marks = CornerMarkStrokes(CDRect(0, 10, 20, 0), 2);
    ASSERT_EQ(marks.size(), 8u);
    for (const CMarkStroke& m : marks) {
        // Each stroke starts at a corner and ends outside the rectangle.
        const bool outside = m.to.x < 0 || m.to.x > 20 || m.to.y < 0 || m.to.y > 10;
        EXPECT_TRUE(outside) << m.to.x << "," << m.to.y;
        EXPECT_DOUBLE_EQ(m.from.Distance(m.to), 2.0);
    }
}

TEST(ToolDepthLoop, StepsDownToTheFinalDepthWithoutPassingIt)
{
    struct Case {
        CToolDepths tool;
        std::vector<double> depths;
    };
    const Case cases[] = {
        {{1, 0.0, -1.0, 0.3}, {-0.3, -0.6, -0.9, -1.0}},
        {{1, 0.0, -0.9, 0.3}, {-0.3, -0.6, -0.9}},   // lands exactly on the final depth
        {{1, -0.2, -1.0, 2.0}, {-1.0}},               // one step beyond: the final depth only
        {{1, 0.0, -1.0, 0.0}, {-1.0}},                // no step would never arrive
        {{1, 0.0, -1.0, -0.3}, {-1.0}},               // nor would a step upwards
        {{1, -1.0, 0.0, 0.3}, {0.0}},                 // final above the start
    };
    for (const Case& c : cases) {
        const std::vector<double> got = ToolDepths(c.tool);
        ASSERT_EQ(got.size(), c.depths.size()) << c.tool.step << " " << c.tool.finalDepth;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.depths[i], 1e-9);
    }
}

// Records what the walks do, one word per call.
class Recorder : public CDeviceWalkTarget {
public:
    void SetPassKind(int kind) override { passKind = kind; }
    void SetDepthPass(BOOL, double value) override { log.push_back("value " + Num(value)); }
    void SelectTool(const CToolDepths& tool) override { log.push_back("tool " + std::to_string(tool.tool)); }
    void SetDepth(double depth) override { log.push_back("depth " + Num(depth)); }
    BOOL Stopped() override { return walks >= stopAfter; }
    void Walk(int mode) override
    {
        ++walks;
        log.push_back("walk " + std::to_string(mode) + " kind " + std::to_string(passKind));
    }
    static std::string Num(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    std::vector<std::string> log;
    int passKind = -1;
    int walks = 0;
    int stopAfter = 1000;
};

TEST(DeviceWalks, CutterWithRoughingAndFinishingWalksFourMoreTimes)
{
    CDeviceWalkPlan plan;
    plan.kind = kWalkCutter;
    plan.passStyle = 2;
    plan.multipleDepths = TRUE;
    plan.roughing = TRUE;
    plan.roughingStep = 0.4;
    plan.roughingCount = 3;
    plan.finishing = TRUE;
    plan.finishingStep = 0.1;
    plan.finishingCount = 1;
    Recorder r;
    RunDeviceWalks(plan, r);
    const std::vector<std::string> expected = {
        "walk 1 kind 0", "walk 2 kind 0",   // the output style's walks
        "value 0.4",     "walk 2 kind 2", "walk 2 kind 2", "walk 2 kind 2",
        "value 0.1",     "walk 2 kind 3",
    };
    EXPECT_EQ(r.log, expected);
}

TEST(DeviceWalks, WalksByKindAndStyle)
{
    struct Case {
        const char* name;
        CDeviceWalkPlan plan;
        std::vector<std::string> log;
    };
    CDeviceWalkPlan pen;
    pen.outputStyle = 1;
    CDeviceWalkPlan outlinesShown = pen;
    outlinesShown.outputStyle = 0;
    outlinesShown.displayMode = kPrintOutlinesOnly;
    CDeviceWalkPlan plainCutter;
    plainCutter.kind = kWalkCutter;
    plainCutter.passStyle = 0;
    plainCutter.plainCount = 2;
    CDeviceWalkPlan fillRounds = plainCutter;
    fillRounds.fillPassOption = TRUE;
    fillRounds.plainCount = 1;
    CDeviceWalkPlan singleDepth = plainCutter;
    singleDepth.passStyle = 2;
    singleDepth.outputStyle = 2;
    CDeviceWalkPlan link;
    link.kind = kWalkDataLink;
    const Case cases[] = {
        {"pen, each shape whole", pen, {"walk 0 kind 0"}},
        {"pen, outlines shown", outlinesShown, {"walk 2 kind 0"}},
        {"cutter, plain passes", plainCutter, {"walk 2 kind 1", "walk 2 kind 1"}},
        {"cutter, fill rounds", fillRounds, {"walk 1 kind 1", "walk 2 kind 1"}},
        {"cutter, single depth", singleDepth, {"walk 2 kind 0", "walk 2 kind 1"}},
        {"data link", link, {}},
    };
    for (const Case& c : cases) {
        Recorder r;
        RunDeviceWalks(c.plan, r);
        EXPECT_EQ(r.log, c.log) << c.name;
    }
}

TEST(DeviceWalks, MultiToolMillerCutsEachToolDownAndStopsWithTheWriter)
{
    CDeviceWalkPlan plan;
    plan.kind = kWalkMultiToolMiller;
    plan.outputStyle = 2;
    plan.tools = {{3, 0.0, -1.0, 0.5}, {7, 0.0, -0.2, 0.3}};
    Recorder all;
    RunDeviceWalks(plan, all);
    const std::vector<std::string> expected = {
        "tool 3", "value 0.5", "depth -0.5", "walk 2 kind -1", "depth -1", "walk 2 kind -1",
        "tool 7", "value 0.3", "depth -0.2", "walk 2 kind -1",
    };
    EXPECT_EQ(all.log, expected);

    Recorder stopped;
    stopped.stopAfter = 1;   // the writer stops during the first walk
    RunDeviceWalks(plan, stopped);
    EXPECT_EQ(stopped.walks, 1);
}

}  // namespace

// The spooler names a printer's driver in its own spelling; the text-only driver is known by
// its name at the start, whatever the spaces, dashes, slashes and case.
TEST(TextOnlyDriver, KnownByTheDriversNameAtTheStart)
{
    const CString driver = "Generic / Text Only";
    const struct {
        const char* makeAndModel;
        BOOL textOnly;
    } cases[] = {
        {"Generic Text-Only Printer", TRUE},
        {"generic / text only", TRUE},
        {"Generic PostScript Printer", FALSE},
        {"Local Raw Printer", FALSE},
        {"Generic Text", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTextOnlyDriver(c.makeAndModel, driver), c.textOnly) << c.makeAndModel;
    EXPECT_FALSE(IsTextOnlyDriver("anything", ""));
}
