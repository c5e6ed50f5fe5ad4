// Texts reach machines as strokes of their outlines, bracketed once as a text, and the
// streams read back through independent HP-GL and G-code readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "shapes/core/kvfiletype.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "text/text.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// Counts what a text hands to its output target.
class CountingTarget : public CKVFileType {
public:
    int OutputLine(CLine*, CDrawParams*) override { return ++lines, 0; }
    int BeginText(CShape*, CDrawParams*) override
    {
        ++begun;
        EXPECT_EQ(lines, 0);
        return 1;
    }
    int EndText(CShape*, CDrawParams*) override
    {
        ++ended;
        linesAtEnd = lines;
        return 0;
    }
    int lines = 0;
    int begun = 0;
    int ended = 0;
    int linesAtEnd = -1;
};

CText* NewText(const char* string)
{
    auto* t = new CText;
    t->m_string = string;
    t->m_insertion = CDPoint(10, 10);
    t->m_style.EditStyle().m_height = 10.0;
    t->Recalc();
    return t;
}

fs::path Save(const std::string& name, const std::string& bytes)
{
    const fs::path dir = TestOutputFolder("text");
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

} // namespace

TEST(TextOutput, OneTextIsOpenedAndClosedOnceAroundItsStrokes)
{
    std::unique_ptr<CText> text(NewText("Ok"));
    CountingTarget target;
    CDrawParams ctx;
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &target;
    ctx.m_updateRect = CDRect(-1000, 1000, 1000, -1000);
    text->Draw(&ctx);
    EXPECT_EQ(target.begun, 1);
    EXPECT_EQ(target.ended, 1);
    EXPECT_GT(target.lines, 20);
    EXPECT_EQ(target.linesAtEnd, target.lines);
}

TEST(TextOutput, HpglPenDrawsTheOutlinesAndHp2xxReadsThem)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    CDrawing drawing;
    drawing.AddShape(NewText("Hi"));
    const std::string out = WalkDrawing(rig, drawing, "Text", "text.out");
    // Every contour is one pen-down run: "H" one, "i" two.
    const std::regex penUp("PU");
    const std::ptrdiff_t penDowns = std::distance(std::sregex_iterator(out.begin(), out.end(), penUp),
                                                  std::sregex_iterator());
    EXPECT_GE(penDowns, 3) << out;
    EXPECT_NE(out.find("PD"), std::string::npos) << out;
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    const fs::path plt = Save("text_hi.plt", out);
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(plt, "text_hi.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

TEST(TextOutput, GcodeFeedsAlongTheOutlinesAndRs274ReadsThem)
{
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    CDrawing drawing;
    drawing.AddShape(NewText("L"));
    const std::string out = WalkDrawing(rig, drawing, "Text", "text.out");
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const fs::path ngc = Save("text_l.ngc", out);
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    // The solid fill is cut first (strokes inside the stem), then the outline: "L" is six
    // straight sides, the plunge and six feeds at the cutting depth, the last one back at the
    // start, a 10 mm capital standing on the base line at y 10.
    const std::size_t outline = said.find("STRAIGHT_FEED(11.1923, 10.0000, -1.0000");
    ASSERT_NE(outline, std::string::npos) << said;
    const std::string tail = said.substr(outline);
    const std::regex feed("STRAIGHT_FEED\\([^)]*-1\\.0000");
    const std::ptrdiff_t feeds =
        std::distance(std::sregex_iterator(tail.begin(), tail.end(), feed), std::sregex_iterator());
    EXPECT_EQ(feeds, 7) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(11.1923, 20.0000, -1.0000"), std::string::npos) << said;
    EXPECT_NE(said.find("PROGRAM_END"), std::string::npos) << said;
}
