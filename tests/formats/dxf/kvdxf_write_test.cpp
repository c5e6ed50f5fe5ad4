// The DXF writer, the peer files made by another program, and the round trip.
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "text/text.h"

using namespace dxftest;

namespace {
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int AddLayer(CDrawing& d, const char* name)
{
    CLayer* layer = CLayerList::NewLayer(name, "");
    d.m_layers.AddLayer(layer);
    return layer->m_id;
}

CShapePen BlackPen(double width = 0.0)
{
    CShapePen pen;
    pen.SetDefault();
    pen.m_colour = 0;
    pen.m_width = width;
    return pen;
}

// The ENTITIES section's text, without the head.
std::string EntitiesOf(const std::string& file)
{
    const std::string mark = "2\r\nENTITIES\r\n";
    const auto at = file.find(mark);
    return at == std::string::npos ? std::string() : file.substr(at + mark.size());
}
}  // namespace

TEST(DxfWriter, WritesEntitiesAsThePeersExpect)
{
    CDrawing d;
    const int layer = AddLayer(d, "Layer 1");
    const CShapePen pen = BlackPen();
    CShapeBrush none;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 5), &pen, &none, layer));
    EXPECT_EQ(EntitiesOf(Export(d)), "0\r\nLINE\r\n8\r\nLayer_1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n"
                                     "10\r\n0\r\n20\r\n0\r\n11\r\n10\r\n21\r\n5\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");

    // A clockwise arc from 90 to 0 degrees runs anticlockwise from 0 to 90; an unknown layer is
    // "0"; white is colour 51.
    CDrawing e;
    CShapePen white = BlackPen();
    white.m_colour = RGB(0xFF, 0xFF, 0xFF);
    e.AddShape(new CArc(CDPoint(0, 0), TRUE, 10.0, 90.0, 90.0, 1, &white, &none, kArcOpen, 77));
    const std::string arc = EntitiesOf(Export(e));
    EXPECT_NE(arc.find("0\r\nARC\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n62\r\n51\r\n10\r\n"), std::string::npos) << arc;
    const std::string angles = "40\r\n10\r\n50\r\n0\r\n51\r\n";
    const auto end = arc.find(angles);
    ASSERT_NE(end, std::string::npos) << arc;
    EXPECT_NEAR(std::stod(arc.substr(end + angles.size())), 90.0, 1e-6);

    // A wide pen is the width of a polyline, the version's own: the arc is its first vertex's
    // bulge, the tangent of a quarter of the sweep.
    CDrawing w;
    const CShapePen wide = BlackPen(0.5);
    w.AddShape(new CArc(CDPoint(0, 0), TRUE, 10.0, 90.0, 90.0, 1, &wide, &none, kArcOpen, 77));
    const std::string bulged = EntitiesOf(Export(w));
    EXPECT_EQ(bulged.find("370"), std::string::npos) << bulged;
    EXPECT_NE(bulged.find("0\r\nPOLYLINE\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n66\r\n1\r\n"), std::string::npos)
        << bulged;
    EXPECT_NE(bulged.find("40\r\n0.5\r\n41\r\n0.5\r\n"), std::string::npos) << bulged;
    const std::string bulge = "10\r\n10\r\n20\r\n0\r\n42\r\n";
    const auto at = bulged.find(bulge);
    ASSERT_NE(at, std::string::npos) << bulged;
    EXPECT_NEAR(std::stod(bulged.substr(at + bulge.size())), std::tan(M_PI / 8), 1e-9);

    // Without the arc command the arc is a point list.
    const std::string points = EntitiesOf(Export(w, 1));
    EXPECT_EQ(points.find("ARC"), std::string::npos);
    EXPECT_NE(points.find("0\r\nPOLYLINE\r\n"), std::string::npos);
    EXPECT_NE(points.find("40\r\n0.5\r\n41\r\n0.5\r\n"), std::string::npos);
}

TEST(DxfWriter, EmptyDrawingHasEverySection)
{
    CDrawing d;
    const std::string file = Export(d);
    for (const char* part : {"2\r\nHEADER\r\n", "2\r\nTABLES\r\n", "2\r\nLTYPE\r\n", "2\r\nLAYER\r\n",
                             "2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"})
        EXPECT_NE(file.find(part), std::string::npos) << part;
    EXPECT_NE(file.find("2\r\nHIDDEN\r\n70\r\n0\r\n3\r\n_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ \r\n"
                        "72\r\n65\r\n73\r\n2\r\n40\r\n0.375\r\n49\r\n0.25\r\n49\r\n-0.125\r\n"),
              std::string::npos);
}

TEST(DxfWriter, TextTheTargetCannotHoldIsEscaped)
{
    EXPECT_EQ(CKVDXF::EncodeText(CString("caf\xC3\xA9 \xCE\xA9")), "caf\xE9 \\U+03A9");
}

TEST(DxfPeers, FilesOfEveryReleaseImportShapeByShape)
{
    for (const char* release : {"R12", "R2000", "R2007", "R2018"}) {
        const std::string text =
            ReadFile(std::filesystem::path(OSTRELA_TEST_DATA) / "dxf" / (std::string("peer_") + release + ".dxf"));
        ASSERT_FALSE(text.empty()) << release;
        CDrawing d;
        ASSERT_EQ(Import(text, d), 0) << release;
        std::map<std::string, int> kinds;
        auto shapes = Shapes(d.m_shapes);
        for (CShape* s : shapes)
            ++kinds[KindOf(s)];
        // The line on layer "Parts" (colour 5), the arc, the red circle. The later releases'
        // heads name metres, the unit they are read in; the first release names none.
        const double unit = release == std::string("R12") ? 1.0 : 1000.0;
        auto* line = dynamic_cast<CLine*>(shapes.at(0));
        ASSERT_NE(line, nullptr) << release;
        CDPoint end;
        line->GetEndPoint(&end);
        EXPECT_TRUE(end.Equals(CDPoint(10 * unit, 5 * unit))) << release;
        EXPECT_EQ(line->GetLayer(), d.m_layers.FindIdByName("Parts")) << release;
        EXPECT_EQ(line->GetPen().m_colour, RGB(0, 0, 0xFF)) << release;
        auto* arc = dynamic_cast<CArc*>(shapes.at(1));
        ASSERT_NE(arc, nullptr) << release;
        EXPECT_NEAR(arc->Centre().x, 20.0 * unit, 1e-9);
        EXPECT_NEAR(arc->Sweep(), M_PI / 2, 1e-9);
        auto* circle = dynamic_cast<CCircle*>(shapes.at(2));
        ASSERT_NE(circle, nullptr) << release;
        EXPECT_EQ(circle->GetPen().m_colour, RGB(0xFF, 0, 0));
        EXPECT_EQ(kinds["CSinglePoint"], 1) << release;
        // The solid, and the ellipse stretched from its circle.
        EXPECT_EQ(kinds["CPolyCurve"], release == std::string("R12") ? 1 : 2) << release;
        EXPECT_GE(kinds["CText"], 2) << release;       // the text and the attribute
        EXPECT_GE(kinds["CGroup"], 2) << release;      // the insert and the dimension
        EXPECT_GE(kinds["CPath"], release == std::string("R12") ? 1 : 2) << release;
    }
}

TEST(DxfRoundTrip, GeometryComesBackFromItsOwnFile)
{
    for (const char* release : {"R12", "R2018"}) {
        const std::string text =
            ReadFile(std::filesystem::path(OSTRELA_TEST_DATA) / "dxf" / (std::string("peer_") + release + ".dxf"));
        CDrawing first;
        ASSERT_EQ(Import(text, first), 0);
        // What the program writes of a peer's file it reads back as the same entities: every
        // trip after the first writes the same groups, numbers within 1e-9.
        const std::string written = Export(first);
        CDrawing second;
        ASSERT_EQ(Import(written, second), 0);
        const std::string again = Export(second);
        CDrawing third;
        ASSERT_EQ(Import(again, third), 0);
        EXPECT_EQ(FirstDifference(EntitiesOf(Export(third)), EntitiesOf(again), 1e-9), "") << release;
    }
}

TEST(DxfRoundTrip, AMillimetreDrawingComesBackAtItsSizeInTheUnitItsFileNames)
{
    CDrawing d;
    const CShapePen pen = BlackPen();
    CShapeBrush none;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &none, AddLayer(d, "Parts")));
    const std::string file = Export(d);
    CMemFile head(file.data(), file.size());
    CArchive ar(&head, CArchive::load);
    const int units = CKVDXF::HeaderUnits(ar, file.size());
    ASSERT_EQ(units, CKVDXF::kUnitsMillimetres);
    CDrawing back;
    ASSERT_EQ(Import(file, back, {.mm = units == CKVDXF::kUnitsMillimetres ? 1 : 0}), 0);
    const auto shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    CDPoint end;
    shapes[0]->GetEndPoint(&end);
    EXPECT_NEAR(end.x, 10.0, 1e-9);
}
