// The HP-GL reader: how commands and parameters are cut from the text, what each family of
// commands draws, and the warnings it gives.
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "platform/base/inputqueue.h"
#include "tests/formats/hpgl/hpgltestsupport.h"
#include "text/text.h"
#include "text/textconst.h"

using namespace hpgltest;

namespace {
struct PlotCase {
    const char* name;
    std::string text;
    std::vector<Segment> lines;
    int code;
};
}  // namespace

TEST(HpglReader, CutsCommandsAndParametersAsPlottersDo)
{
    const std::vector<PlotCase> cases = {
        {"semicolons", "IN;PU0,0;PD400,0,400,400;", {{0, 0, 400, 0}, {400, 0, 400, 400}}, 0},
        {"line feed ends a command", "PU0,0;PD400,0\nPD400,400\n", {{0, 0, 400, 0}, {400, 0, 400, 400}}, 0},
        {"sign starts the next value", "PA10-20;PD0,0;", {{10, -20, 0, 0}}, 0},
        {"commands run together", "PA100,100PD200,200", {{100, 100, 200, 200}}, 0},
        {"blanks separate values", "PU 0 0;PD 40 40;", {{0, 0, 40, 40}}, 0},
        {"relative plotting", "PU40,40;PR;PD10,0,0,10;", {{40, 40, 50, 40}, {50, 40, 50, 50}}, 0},
        {"odd value count warns after the pairs", "PD10,10,20;", {{0, 0, 10, 10}}, kHpglInvalidData},
        {"a bad number warns", "PD1x,2;PD40,0;", {{0, 0, 40, 0}}, kHpglInvalidData},
        {"unknown commands are passed over", "ZZ12;xx;PU0,0;PD40,0;", {{0, 0, 40, 0}}, 0},
        {"an encoded polyline is not read and warns at the end", "PU0,0;PE7<=B?;PD40,0;", {{0, 0, 40, 0}},
         kHpglInvalidData},
        {"a Bezier curve is not read and warns", "PU0,0;BZ0,40,40,40,40,0;PD40,0;", {{0, 0, 40, 0}}, kHpglInvalidData},
        {"nothing known at all", "hello world 123", {}, 0},
        {"pen up draws nothing", "PU10,10,20,20;", {}, 0},
        {"scaling maps the user window onto P1 and P2", "SC0,100,0,100;PU0,0;PD100,100;",
         {{0, 0, 16800, 11880}}, 0},
        {"input points move the scaled area", "IP1000,1000,2000,2000;SC0,10,0,10;PU0,0;PD10,10;",
         {{1000, 1000, 2000, 2000}}, 0},
        {"isotropic scaling centres the window", "SC0,100,0,100,1;PU0,0;PD100,100;",
         {{2460, 0, 14340, 11880}}, 0},
        {"a scaling window of no width is refused", "SC0,0,0,100;PU0,0;PD40,0;", {{0, 0, 40, 0}}, kHpglInvalidData},
        {"default then initialise", "SC0,100,0,100;DF;PU0,0;PD40,0;", {{0, 0, 40, 0}}, 0},
    };
    for (const PlotCase& c : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(c.text, drawing), c.code) << c.name;
        EXPECT_EQ(Lines(drawing), c.lines) << c.name;
    }
}

TEST(HpglReader, ReadsCoordinateListsLongerThanOneCommand)
{
    std::string text = "PU0,0;PD";
    const int count = 1500;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i * 10) + "," + std::to_string(i % 2 ? 1000 : 0) + (i < count ? "," : ";");
    ASSERT_GT(text.size(), 3 * CKVHPGL::kMaxCommandLength);
    text += "PU0,0;PD0,40;";
    CDrawing drawing;
    EXPECT_EQ(Import(text, drawing), 0);
    const auto lines = Lines(drawing);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count + 1));
    for (int i = 1; i <= count; ++i)
        ASSERT_EQ(lines[static_cast<std::size_t>(i - 1)].x2, i * 10) << i;
    EXPECT_EQ(lines.back(), (Segment{0, 0, 0, 40}));
}

TEST(HpglReader, ScaleAndPensOfTheDialog)
{
    CDrawing drawing;
    CKVHPGL hpgl;
    CPlotterPen* two = hpgl.Pens().FindById(2);
    ASSERT_NE(two, nullptr);
    two->m_colour = RGB(0, 0, 255);
    two->m_dDiameter = 0.7;
    EXPECT_EQ(Import("SP2;PD40,0;SP0;PD80,0;SP2;PD120,0;SP300;PD160,0;", drawing, hpgl, {50.0, FALSE}), 0);
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 4u);
    auto* first = dynamic_cast<CLine*>(shapes[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->End().x, 0.5, 1e-9);   // 40 units at half size
    EXPECT_EQ(shapes[0]->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_DOUBLE_EQ(shapes[0]->GetPen().m_width, 0.7);
    // Pen 0 is invisible; a visible pen after it draws again.
    EXPECT_TRUE(shapes[1]->GetPen().IsNone());
    EXPECT_FALSE(shapes[2]->GetPen().IsNone());
    // Pen numbers stop at 256, which the table does not hold: the pen stays.
    EXPECT_EQ(shapes[3]->GetPen().m_colour, RGB(0, 0, 255));
}

TEST(HpglReader, PenWidthsAndThicknessUnlessIgnored)
{
    {
        CDrawing drawing;
        CKVHPGL hpgl;
        // Without a pen number every pen takes the width, and the missing number still warns.
        EXPECT_EQ(Import("PW0.5;SP3;PD40,0;PT2;PD80,0;PW0.25,3;SP3;PD120,0;", drawing, hpgl), kHpglInvalidData);
        for (int n : {0, 1, 255})
            EXPECT_DOUBLE_EQ(hpgl.Pens().FindById(n)->m_dDiameter, 0.5) << n;
        EXPECT_DOUBLE_EQ(hpgl.Pens().FindById(3)->m_dDiameter, 0.25);
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), 3u);
        EXPECT_DOUBLE_EQ(shapes[0]->GetPen().m_width, 0.5);
        EXPECT_DOUBLE_EQ(shapes[1]->GetPen().m_width, 2.0);
        EXPECT_DOUBLE_EQ(shapes[2]->GetPen().m_width, 0.25);
    }
    {
        CDrawing drawing;
        CKVHPGL hpgl;
        hpgl.Pens().FindById(3)->m_dDiameter = 0.1;
        EXPECT_EQ(Import("PW0.5;SP3;PT2;PD40,0;", drawing, hpgl, {100.0, TRUE}), 0);
        ASSERT_EQ(Shapes(drawing).size(), 1u);
        EXPECT_DOUBLE_EQ(Shapes(drawing)[0]->GetPen().m_width, 0.1);
    }
    {
        // A pen number the table lacks leaves the pen as it was.
        CDrawing drawing;
        CKVHPGL hpgl;
        hpgl.Pens().FindById(1)->m_colour = RGB(1, 2, 3);
        CPlotterPen* five = hpgl.Pens().FindById(5);
        ASSERT_TRUE(hpgl.Pens().RemoveIfPresent(five));
        delete five;
        EXPECT_EQ(Import("SP1;SP5;PD40,0;", drawing, hpgl), 0);
        ASSERT_EQ(Shapes(drawing).size(), 1u);
        EXPECT_EQ(Shapes(drawing)[0]->GetPen().m_colour, RGB(1, 2, 3));
    }
}

TEST(HpglReader, ArcsCirclesAndTheMovesAfterThem)
{
    CDrawing drawing;
    // A quarter arc about (0,0) from (400,0); the relative move after it starts at its end.
    EXPECT_EQ(Import("PU400,0;PD;AA0,0,90;PR;PD0,-400;PA;PU800,800;CI200;PD;AR400,0,-360;", drawing), 0);
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 4u);
    auto* arc = dynamic_cast<CArc*>(shapes[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Radius(), 10.0, 1e-9);
    EXPECT_NEAR(arc->End().x, 0.0, 1e-9);
    EXPECT_NEAR(arc->End().y, 10.0, 1e-9);
    EXPECT_EQ(Lines(drawing), (std::vector<Segment>{{0, 400, 0, 0}}));
    auto* circle = dynamic_cast<CCircle*>(shapes[2]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->Radius(), 5.0, 1e-9);
    EXPECT_NEAR(circle->Centre().x, 20.0, 1e-9);
    auto* full = dynamic_cast<CCircle*>(shapes[3]);
    ASSERT_NE(full, nullptr);
    EXPECT_NEAR(full->Centre().x, 30.0, 1e-9);
    EXPECT_NEAR(full->Radius(), 10.0, 1e-9);

    // With the pen up an arc only moves the pen to its end, as a plotter moves along it without
    // ink; a circle still draws.
    CDrawing up;
    EXPECT_EQ(Import("PU400,0;AA0,0,90;PD0,0;PU;AR-400,0,-90;CI100;", up), 0);
    const auto moved = Shapes(up);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(Lines(up), (std::vector<Segment>{{0, 400, 0, 0}}));
    auto* still = dynamic_cast<CCircle*>(moved[1]);
    ASSERT_NE(still, nullptr);
    EXPECT_NEAR(still->Centre().x, -10.0, 1e-9);
    EXPECT_NEAR(still->Centre().y, -10.0, 1e-9);

    // Three-point arcs draw only with the pen down; unequal scaling stretches circles.
    CDrawing three;
    EXPECT_EQ(Import("PU0,0;AT400,400,800,0;PD;AT400,400,0,0;SC0,100,0,50;PU50,25;CI10;", three), 0);
    const auto more = Shapes(three);
    ASSERT_EQ(more.size(), 2u);
    auto* through = dynamic_cast<CArc*>(more[0]);
    ASSERT_NE(through, nullptr);
    EXPECT_NEAR(through->Centre().x, 10.0, 1e-9);
    EXPECT_NE(dynamic_cast<CPolyCurve*>(more[1]), nullptr);
    CDRect box = more[1]->StoredExtent();
    EXPECT_NEAR(box.Width(), 2 * 10 * 168 / 40.0, 1e-6);
    EXPECT_NEAR(std::fabs(box.Height()), 2 * 10 * 237.6 / 40.0, 1e-6);
}

TEST(HpglReader, HatchesNoFinerThanOnePlotterUnit)
{
    // A label hatched a thousandth of a unit apart would make millions of hatch lines per
    // character; such a hatch is filled solid, as spacing 0 is.
    const struct {
        const char* fill;
        bool hatch;
    } cases[] = {{"FT3,40;", true}, {"FT4,1;", true}, {"FT3,0.001;", false}, {"FT4,-0.5;", false}, {"FT3,0;", false}};
    for (const auto& c : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(std::string("PU0,0;") + c.fill + "RA400,400;LBMM\x03;", drawing), 0) << c.fill;
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), 2u) << c.fill;
        for (CShape* shape : shapes) {
            EXPECT_EQ(bool(shape->GetBrush().IsHatch()), c.hatch) << c.fill;
            EXPECT_EQ(bool(shape->GetBrush().IsSolid()), !c.hatch) << c.fill;
        }
    }
}

// A fine hatch under long labels of tall characters or of many-curved glyphs, over a large
// rectangle, or over a many-sided polygon, is reckoned before the shapes are made and refused past the file's bound, the shapes before it kept. A
// polygon's copy is a curve whose every hatch line walks all its sides again: a small one of
// many sides hatched one unit apart is past the bound too.
TEST(HpglReader, HatchWorkIsBoundedOverTheFile)
{
    auto zigzag = [](int edges, int width, int height) {
        std::string text = "PU0,0;PM0;PD";
        for (int i = 1; i <= edges; ++i)
            text += std::to_string(i * width / edges) + "," + std::to_string(i % 2 * height) + (i < edges ? "," : ";");
        return text + "PM2;";
    };
    const std::string polygon = zigzag(2000, 20000, 40000);
    const std::string small = zigzag(2000, 800, 800);
    const struct {
        const char* name;
        std::string text;
        int code;
        std::size_t shapes;
    } cases[] = {
        {"hatched label and rectangle", "PU0,0;FT3,4;SI1,1.5;LBHATCHED\x03;RA4000,4000;", 0, 2},
        {"long label of tall characters", "PU0,0;RA40,40;FT3,1;SI0,10;LB" + std::string(2000, 'M') + "\x03;",
         kHpglTooMany, 1},
        {"many-sided polygon", "PU0,0;RA40,40;FT4,1;" + polygon + "FP;", kHpglTooMany, 1},
        {"the same polygon unfilled", "PU0,0;RA40,40;FT4,1;" + polygon + "EP;", 0, 2},
        {"a small polygon of many sides", "PU0,0;RA40,40;FT4,1;" + small + "FP;", kHpglTooMany, 1},
        {"the small polygon hatched wider", "PU0,0;RA40,40;FT4,40;" + small + "FP;", 0, 2},
        // Each hatch line costs its start beside the sides it is cut against, and a glyph of
        // curves costs as its outline has nodes: both were let through at seconds of work.
        {"a large rectangle hatched one unit apart", "PU0,0;RA40,40;FT4,1;PU0,0;RA400000,400000;", kHpglTooMany, 1},
        {"a label of many-curved glyphs", "PU0,0;RA40,40;FT4,1;SI1.5,2.7;LB" + std::string(20, '@') + "\x03;",
         kHpglTooMany, 1},
        {"the same label hatched wider", "PU0,0;RA40,40;FT4,40;SI1.5,2.7;LB" + std::string(20, '@') + "\x03;", 0, 2},
    };
    for (const auto& c : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(c.text, drawing), c.code) << c.name;
        EXPECT_EQ(Shapes(drawing).size(), c.shapes) << c.name;
    }
}

TEST(HpglReader, RectanglesWedgesAndPolygons)
{
    CDrawing drawing;
    const std::string text = "PU0,0;EA400,200;FT1;RR400,200;"
                             "PU1000,0;WG200,0,90;EP;"
                             "PU0,1000;PM0;PD400,1000,400,1400;PM2;FP;EP;PR;PD40,0;";
    EXPECT_EQ(Import(text, drawing), 0);
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 7u);
    CDRect box = shapes[0]->StoredExtent();
    EXPECT_NEAR(box.Width(), 10.0, 1e-6);
    EXPECT_TRUE(shapes[0]->GetBrush().IsEmpty());
    EXPECT_FALSE(shapes[1]->GetBrush().IsEmpty());
    EXPECT_TRUE(shapes[1]->GetPen().IsNone());
    auto* wedge = dynamic_cast<CArc*>(shapes[2]);
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(wedge->Kind(), kArcPie);
    EXPECT_FALSE(wedge->GetBrush().IsEmpty());
    // EP after a wedge outlines it again.
    box = shapes[3]->StoredExtent();
    EXPECT_NEAR(box.Width(), 5.0, 1e-6);
    // The polygon closes and fills; its outline follows; the pen then stands at its start.
    box = shapes[4]->StoredExtent();
    EXPECT_NEAR(box.Width(), 10.0, 1e-6);
    EXPECT_NEAR(std::fabs(box.Height()), 10.0, 1e-6);
    EXPECT_TRUE(shapes[4]->GetPen().IsNone());
    EXPECT_TRUE(shapes[4]->IsClosed());
    EXPECT_FALSE(shapes[5]->GetPen().IsNone());
    EXPECT_EQ(Lines(drawing), (std::vector<Segment>{{0, 1000, 40, 1000}}));
}

// Filling one long polygon again and again stops at the file's bound on copied nodes, with the
// shapes made so far kept and the message that the rest is not loaded. A circle in the polygon
// costs the nodes of its curve, not one.
TEST(HpglReader, PolygonCopiesAreBoundedOverTheFile)
{
    std::string polygon = "PU0,0;PM0;PD";
    for (int i = 1; i <= 100; ++i)
        polygon += std::to_string(i * 10) + "," + std::to_string(i % 2 * 10) + (i < 100 ? "," : ";");
    polygon += "PM2;";
    std::string circles = "PU0,0;PM0;";
    for (int i = 0; i < 10; ++i)
        circles += "PU" + std::to_string(i * 100) + ",0;CI40;";
    circles += "PM2;";
    std::string fills;
    for (int i = 0; i < 10; ++i)
        fills += i % 2 ? "EP;" : "FP;";
    const struct {
        const char* name;
        std::string text;
        std::size_t shapes;
    } cases[] = {{"a polygon of lines", polygon + fills, 4}, {"a polygon of circles", circles + fills, 3}};
    for (const auto& c : cases) {
        CDrawing drawing;
        CKVHPGL hpgl;
        hpgl.m_polygonCopyLimit = 450;
        EXPECT_EQ(Import(c.text, drawing, hpgl), kHpglTooMany) << c.name;
        EXPECT_EQ(Shapes(drawing).size(), c.shapes) << c.name;
    }
}

// Escape is heard inside a long fill, not only between commands: the keys before it are taken by
// the polls between commands, the Escape by the hatch of the fill.
TEST(HpglReader, EscapeStopsALongFill)
{
    std::string polygon = "PU0,0;FT3,1;PM0;PD";
    for (int i = 1; i <= 200; ++i)
        polygon += std::to_string(i * 20) + "," + std::to_string(i % 2 * 4000) + (i < 200 ? "," : ";");
    polygon += "PM2;FP;";
    constexpr int kCommands = 6;
    CInputQueue::Instance().Clear();
    for (int i = 0; i < kCommands; ++i)
        CInputQueue::Instance().PostKeyDown(VK_SPACE);
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    CDrawing drawing;
    CKVHPGL hpgl;
    hpgl.m_abortMode = kAbortOnEscape;
    hpgl.m_hatchWorkLimit = 1e12;
    EXPECT_EQ(Import(polygon, drawing, hpgl), kHpglImportAborted);
    EXPECT_TRUE(Shapes(drawing).empty());
    CInputQueue::Instance().Clear();
}

TEST(HpglReader, LabelsAndTheirOrigin)
{
    CDrawing drawing;
    CKVHPGL hpgl;
    const std::string text = "PU400,400;SI0.2,0.3;LBAB\x03LO7;DT#;LBCD#LO10;LBEF#"
                             "BLGH#PU0,0;PB;LO20;";
    EXPECT_EQ(Import(text, drawing, hpgl), kHpglInvalidData);   // LO 20 is out of range
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 4u);
    std::vector<CText*> texts;
    for (CShape* s : shapes)
        texts.push_back(dynamic_cast<CText*>(s));
    for (CText* t : texts)
        ASSERT_NE(t, nullptr);
    EXPECT_EQ(texts[0]->m_string, CString("AB"));
    EXPECT_NEAR(texts[0]->m_style.Style().m_height, 3.0, 1e-9);
    EXPECT_NEAR(texts[0]->m_insertion.x, 10.0, 1e-9);
    EXPECT_EQ(texts[0]->m_alignment, kAlignLeft);
    // LO 7: the bottom right corner on the pen; LO 10 keeps that alignment without offset.
    EXPECT_EQ(texts[1]->m_string, CString("CD"));
    EXPECT_EQ(texts[1]->m_alignment, kAlignRight);
    EXPECT_NEAR(texts[1]->m_insertion.y, 10.0, 1e-9);
    EXPECT_EQ(texts[2]->m_alignment, kAlignRight);
    // The buffered label is printed where the pen is, on the import layer like the others.
    EXPECT_EQ(texts[3]->m_string, CString("GH"));
    EXPECT_NEAR(texts[3]->m_insertion.x, 0.0, 1e-9);
    for (CText* t : texts)
        EXPECT_EQ(t->GetLayer(), kLayer);
}

// A centred or right label is measured to the end of its last character, as hp2xx measures it:
// a right label ends at the pen, a one-character one wholly before it, and a centred one
// stands about the pen. The pen is at x = 10 mm; characters are 2 mm wide.
TEST(HpglReader, CentredAndRightLabelsAreMeasuredToTheirLastCharacter)
{
    enum Where { kEndsAtPen, kAboutPen };
    const struct {
        const char* commands;
        Where where;
    } cases[] = {
        {"LO7;LBLEFT OF POINT\x03", kEndsAtPen},
        {"LO7;LBX\x03", kEndsAtPen},
        {"LO8;LBE\x03", kEndsAtPen},
        {"LO17;LBX\x03", kEndsAtPen},
        {"LO4;LBX\x03", kAboutPen},
        {"LO5;LBCENTRED\x03", kAboutPen},
        {"LO14;LBE\x03", kAboutPen},
    };
    for (const auto& c : cases) {
        CDrawing drawing;
        ASSERT_EQ(Import(std::string("PU400,400;SI0.2,0.3;") + c.commands, drawing), 0) << c.commands;
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), 1u) << c.commands;
        const CDRect ink = shapes[0]->StoredExtent();
        if (c.where == kEndsAtPen) {
            EXPECT_LE(ink.right, 10.0) << c.commands;
            EXPECT_GT(ink.right, 10.0 - 1.0) << c.commands;
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 10.0, 0.3) << c.commands;
        }
    }
}

// A label after DI or DR turns with its letters: the characters take the text's angle.
TEST(HpglReader, LabelsTurnWithTheirDirection)
{
    const struct {
        const char* direction;
        double angle;
    } cases[] = {{"DI0,1;", 90.0}, {"DI;", 0.0}, {"DR-1,0;", 180.0}};
    for (const auto& c : cases) {
        CDrawing drawing;
        ASSERT_EQ(Import(std::string("PU400,400;SI0.5,1;") + c.direction + "LBI\x03;", drawing), 0) << c.direction;
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), 1u) << c.direction;
        auto* text = dynamic_cast<CText*>(shapes[0]);
        ASSERT_NE(text, nullptr) << c.direction;
        EXPECT_NEAR(text->m_orientation, c.angle, 1e-9) << c.direction;
        EXPECT_NEAR(text->m_style.Style().m_angle, c.angle, 1e-9) << c.direction;
        // An upright I is tall and narrow; turned a quarter, it lies wide and low.
        const CDRect box = text->StoredExtent();
        const bool lying = box.Width() > std::fabs(box.Height());
        EXPECT_EQ(lying, c.angle == 90.0) << c.direction;
    }
}

TEST(HpglReader, LineTypesAndDots)
{
    CDrawing drawing;
    EXPECT_EQ(Import("PU0,0;LT2,5,1;PD40,0;LT0;PD80,0;LT;PD120,0;LT99;PD160,0;", drawing), 0);
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0]->GetPen().m_style, 3);
    EXPECT_DOUBLE_EQ(shapes[0]->GetPen().m_pitch, 5.0);
    EXPECT_NE(dynamic_cast<CSinglePoint*>(shapes[1]), nullptr);
    EXPECT_NE(dynamic_cast<CSinglePoint*>(shapes[2]), nullptr);
    EXPECT_EQ(shapes[3]->GetPen().m_style, kPenStylePlain);
    EXPECT_NE(dynamic_cast<CSinglePoint*>(shapes[4]), nullptr);
}

