// An independent HP-GL reader (hp2xx) takes every file the writer makes, and the reader takes
// the plain vectors hp2xx writes of files with the drawing commands (hp2xx misplaces the whole
// plot after a three-point arc, so that one is left to the reader's own tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/curves/polycurve.h"
#include "tests/formats/hpgl/hpgltestsupport.h"
#include "text/text.h"

using namespace hpgltest;

namespace {
std::string OutputPath(const std::string& name) { return std::string(OSTRELA_TEST_OUTPUT) + "/hpgl_" + name; }

int Hp2xx(const std::string& mode, const std::string& in, const std::string& out)
{
    const std::string command = "hp2xx -q -t -m " + mode + " -f " + out + " " + in + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CDRect Extent(CDrawing& d)
{
    d.RecalcExtent();
    return d.m_extent;
}
}  // namespace

TEST(HpglPeer, Hp2xxRendersWhatTheWriterWrites)
{
    CDrawing d;
    CShapePen pen;
    pen.SetDefault();
    pen.m_width = 0.0;
    CShapePen dashed(pen);
    dashed.m_style = 3;
    dashed.m_colour = RGB(0, 0, 255);
    CShapeBrush none;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(120, 0), &pen, &none, 1));
    d.AddShape(new CLine(CDPoint(0, 10), CDPoint(120, 10), &dashed, &none, 1));
    d.AddShape(new CArc(CDPoint(30, 50), TRUE, 20.0, 0.0, 270.0, 0, &pen, &none, kArcOpen, 1));
    d.AddShape(new CCircle(CDPoint(90, 50), 20.0, 0.0, 0, &dashed, &none, 1));
    auto* ellipse = new CPolyCurve(pen, none, 1);
    ellipse->SetEllipse(CDPoint(0, 80), CDPoint(120, 100));
    d.AddShape(ellipse);
    const std::string text = Export(d);
    const std::string plt = OutputPath("written.plt"), png = OutputPath("written.png"), vectors = OutputPath("written_hp2xx.plt");
    std::ofstream(plt, std::ios::binary) << text;
    ASSERT_EQ(Hp2xx("png", plt, png), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // hp2xx's own reading of the file, as plain vectors, covers what was drawn, and starts with a
    // move to the first line's start at the origin: a plotter's pen may stand anywhere at first.
    ASSERT_EQ(Hp2xx("hpgl", plt, vectors), 0);
    const std::string peerText = ReadFile(vectors);
    const std::size_t firstMove = peerText.find("PU0"), firstDraw = peerText.find("PD");
    ASSERT_NE(firstDraw, std::string::npos);
    EXPECT_LT(firstMove, firstDraw) << peerText.substr(0, 80);
    CDrawing peer;
    EXPECT_EQ(Import(ReadFile(vectors), peer), 0);
    const CDRect drawn = Extent(d), read = Extent(peer);
    EXPECT_NEAR(read.left, drawn.left, 0.05);
    EXPECT_NEAR(read.right, drawn.right, 0.05);
    EXPECT_NEAR(read.top, drawn.top, 0.05);
    EXPECT_NEAR(read.bottom, drawn.bottom, 0.05);
}

TEST(HpglPeer, ReadsHp2xxVectorsOfEveryDrawingCommand)
{
    const std::string text =
        "IN;SP1;PU0,0;PD2000,0,2000,1000;PR;PD-500,0;PA;PU3000,0;PD;AA3000,500,180;PU4000,500;CI300;"
        "PU0,2000;EA1000,2500;PU2000,2000;PD;AR0,500,90;"
        "PU0,4000;PM0;PD800,4000,400,4600;PM2;EP;LT2;PU2000,4000;PD4000,4000;LT;";
    const std::string plt = OutputPath("commands.plt"), vectors = OutputPath("commands_hp2xx.plt");
    std::ofstream(plt, std::ios::binary) << text;
    ASSERT_EQ(Hp2xx("hpgl", plt, vectors), 0);
    ASSERT_EQ(Hp2xx("png", plt, OutputPath("commands.png")), 0);
    CDrawing ours, peer;
    EXPECT_EQ(Import(text, ours), 0);
    EXPECT_EQ(Import(ReadFile(vectors), peer), 0);
    EXPECT_GT(Lines(peer).size(), 50u);
    const CDRect a = Extent(ours), b = Extent(peer);
    EXPECT_NEAR(a.left, b.left, 0.1);
    EXPECT_NEAR(a.right, b.right, 0.1);
    EXPECT_NEAR(a.top, b.top, 0.1);
    EXPECT_NEAR(a.bottom, b.bottom, 0.1);
}
