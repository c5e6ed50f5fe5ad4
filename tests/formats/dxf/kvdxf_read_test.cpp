// The DXF reader: groups and sections, units, entities, tables, blocks and refusals.
#include <cmath>
#include <gtest/gtest.h>

#include "dimensions/dim.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/drawing/layer.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "text/text.h"

using namespace dxftest;

namespace {
// Tolerance for lengths that come straight from numbers in the file. Checks on extents, distances
// and angles in degrees use looser bounds such as 1e-6 or 1e-3, since those results pass through
// trigonometry or curve outlines.
constexpr double kEps = 1e-9;

// Works through the base class, so the tests can ask a line, an arc or a path segment for its
// start without first casting it to its own type.
CDPoint Start(CShape* s)
{
    CDPoint p;
    s->GetStartPoint(&p);
    return p;
}
CDPoint End(CShape* s)
{
    CDPoint p;
    s->GetEndPoint(&p);
    return p;
}

// A line from (0,0) to (1,0) as bare groups, code and value on alternating lines. It has no
// section around it and ends in a line feed, so it can be joined to other entities or put inside a
// block. It names no layer, colour or weight, so those come from the defaults.
const char* kLine = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n";
}  // namespace

TEST(DxfReader, LengthsFollowTheUnitAndScale)
{
    // The line is one unit long in the file, so the expected length is the factor itself: an mm of
    // 0 takes units as inches and gives 25.4, and a scale is in per cent, so 50 gives 0.5.
    struct Case {
        int mm;
        double scale;
        double length;
    } cases[] = {{0, 100.0, 25.4}, {1, 50.0, 0.5}, {1, 100.0, 1.0}};
    for (const Case& c : cases) {
        CDrawing d;
        ASSERT_EQ(Import(Entities(kLine), d, {c.mm, c.scale}), 0);
        auto shapes = Shapes(d.m_shapes);
        // This must stop the test rather than only report, because the next lines index the
        // vector.
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(KindOf(shapes[0]), "CLine");
        EXPECT_NEAR(End(shapes[0]).x, c.length, kEps) << c.mm << " " << c.scale;
    }
    // Within the coordinate limit as written, past it once taken as inches.
    CDrawing inches;
    // Taken as inches the end lies at 3e38 times 25.4, about 7.6e39, so the limit has to be tested
    // on the converted value and not on the number as read.
    EXPECT_EQ(Import(Entities("0\nLINE\n10\n0\n20\n0\n11\n3e38\n21\n0\n"), inches, {0, 100.0}), kDxfInvalidValue);
    EXPECT_EQ(inches.m_shapes.CountShapes(), 0);
}

TEST(DxfReader, GroupsAreReadLooselyWhereTheFormatAllowsIt)
{
    // Codes padded to three columns, CR LF line ends, points without z (the next code is read
    // back once), and a last line without its line feed.
    const std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1.5\r\n 20\r\n2\r\n"
                             " 11\r\n3\r\n 21\r\n4e0\r\n 31\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF";
    // The text carries its own section and EOF, so that the padding, the line ends and the missing
    // last line feed reach the reader exactly as written.
    CDrawing d;
    ASSERT_EQ(Import(text, d), 0);
    auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    // The first point has no z: after code 20 comes 11, which the reader has already taken when it
    // learns that there is no 30. Were that code lost, the end point would be lost with it. The
    // second point does have its z, under code 31.
    EXPECT_NEAR(Start(shapes[0]).x, 1.5, kEps);
    EXPECT_NEAR(Start(shapes[0]).y, 2.0, kEps);
    // The end's y is written as 4e0, so this also covers a real with an exponent.
    EXPECT_NEAR(End(shapes[0]).y, 4.0, kEps);
}

TEST(DxfReader, ArcsTakeTheirSweepFromTheAngles)
{
    // The sweep runs from the start angle up to the end angle and wraps past 360: from 30 to 10 is
    // -20, so 340. The order matters for a whole turn: 0 to 360 is a circle, while 360 to 0 is no
    // sweep at all and yields no shape.
    struct Case {
        double start, end;
        int shapes;
        double sweepDegrees;
    } cases[] = {{30, 10, 1, 340}, {0, 360, 1, 360}, {360, 0, 0, 0}, {0, 90, 1, 90}};
    // A whole turn is its circle.
    for (const Case& c : cases) {
        CDrawing d;
        // std::to_string writes a double with six decimals, so 30 goes into the file as 30.000000.
        // That is exact for the whole degrees used here.
        const std::string arc = "0\nARC\n10\n0\n20\n0\n40\n10\n50\n" + std::to_string(c.start) + "\n51\n" +
                                std::to_string(c.end) + "\n";
        ASSERT_EQ(Import(Entities(arc), d), 0);
        auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(static_cast<int>(shapes.size()), c.shapes) << c.start << " " << c.end;
        // The case without a shape passes both branches, because there is nothing to index.
        if (c.shapes && c.sweepDegrees == 360) {
            EXPECT_EQ(KindOf(shapes[0]), "CCircle");
        } else if (c.shapes) {
            auto* a = dynamic_cast<CArc*>(shapes[0]);
            ASSERT_NE(a, nullptr);
            // The sweep is held in radians, the file's angles are in degrees.
            EXPECT_NEAR(a->Sweep() * 180.0 / M_PI, c.sweepDegrees, 1e-6);
            EXPECT_NEAR(a->Radius(), 10.0, kEps);
        }
    }
}

TEST(DxfReader, ExtrusionDownwardsMirrorsCirclesAndArcs)
{
    CDrawing d;
    // Both entities have the normal (0, 0, -1). The plane's own x axis then points along the
    // drawing's negative x, so the stored coordinates and angles have to be turned over before
    // they are used.
    const std::string text = Entities("0\nCIRCLE\n10\n5\n20\n0\n40\n1\n210\n0\n220\n0\n230\n-1\n"
                                      "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-1\n");
    ASSERT_EQ(Import(text, d), 0);
    auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 2u);
    auto* c = dynamic_cast<CCircle*>(shapes[0]);
    ASSERT_NE(c, nullptr);
    // The centre is stored as x = 5 in the plane's coordinates and lands at -5.
    EXPECT_NEAR(c->Centre().x, -5.0, kEps);
    EXPECT_EQ(c->Direction(), 1);
    auto* a = dynamic_cast<CArc*>(shapes[1]);
    ASSERT_NE(a, nullptr);
    // Mirroring in the y axis takes an angle a to 180 - a. The arc from 0 to 90 therefore starts
    // at 180 and runs back to 90: the start is pi, the turn is reversed and the sweep stays a
    // quarter turn. Swapping only the centre would leave the arc on the wrong side.
    EXPECT_NEAR(a->StartAngle(), M_PI, 1e-9);
    EXPECT_EQ(a->Direction(), 1);
    EXPECT_NEAR(a->Sweep(), M_PI / 2, 1e-9);
}

// A circle and a half circle on a plane standing upright (normal along x) are seen edge-on in
// plan: lines over their reach, raised off the plane's origin by their elevation.
TEST(DxfReader, RoundsOnAnUprightPlaneShowAsLines)
{
    CDrawing d;
    // With the normal along x, the plane's x axis is the drawing's y, its y axis is the drawing's
    // z, and the elevation runs along the drawing's x. The centre (5, 2, 3) thus becomes (3, 5,
    // 2), which is (3, 5) in plan.
    const std::string text = Entities("0\nCIRCLE\n10\n5\n20\n2\n30\n3\n40\n4\n210\n1\n220\n0\n230\n0\n"
                                      "0\nARC\n10\n5\n20\n2\n30\n3\n40\n4\n50\n0\n51\n90\n210\n1\n220\n0\n230\n0\n");
    ASSERT_EQ(Import(text, d), 0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 2u);
    // The circle of radius 4 about y = 5 reaches from 1 to 9. The arc from 0 to 90 degrees goes
    // from 5 + 4 = 9 back to 5, and its line is expected from the lower end to the upper one, not
    // in the arc's own direction.
    const CDPoint ends[][2] = {{{3, 1}, {3, 9}}, {{3, 5}, {3, 9}}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* line = dynamic_cast<const CLine*>(shapes[i]);
        ASSERT_NE(line, nullptr) << KindOf(shapes[i]);
        EXPECT_LT(line->Start().Distance(ends[i][0]), 1e-6) << i;
        EXPECT_LT(line->End().Distance(ends[i][1]), 1e-6) << i;
    }
}

TEST(DxfReader, ExtrusionDownwardsMirrorsPolylinesWithTheirBulges)
{
    // A half circle below the chord from (0,0) to (10,0), then a line up; the plane, given after
    // the vertices as the format orders it, mirrors the whole in the y axis, the bulge's bow
    // staying below.
    const char* vertices = "10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n10\n10\n20\n10\n";
    const std::string lw = std::string("0\nLWPOLYLINE\n90\n3\n70\n0\n") + vertices + "210\n0\n220\n0\n230\n-1\n";
    // The older form gives its plane in the head, before the VERTEX entities, so the reader meets
    // it ahead of the points here and after them in the lightweight form. Both must end in the
    // same path.
    const std::string old = "0\nPOLYLINE\n66\n1\n70\n0\n210\n0\n220\n0\n230\n-1\n"
                            "0\nVERTEX\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n10\n10\n20\n0\n"
                            "0\nVERTEX\n10\n10\n20\n10\n0\nSEQEND\n";
    for (const std::string& entity : {lw, old}) {
        CDrawing d;
        ASSERT_EQ(Import(Entities(entity), d), 0) << entity;
        auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u);
        auto* path = dynamic_cast<CPath*>(shapes[0]);
        ASSERT_NE(path, nullptr);
        auto segments = Shapes(path->Segments());
        // Three vertices of an open polyline make two segments. A third would mean that it had
        // been closed.
        ASSERT_EQ(segments.size(), 2u);
        auto* arc = dynamic_cast<CArc*>(segments[0]);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(Start(arc).x, 0.0, kEps);
        EXPECT_NEAR(End(arc).x, -10.0, kEps);
        // The chord now runs from (0, 0) to (-10, 0), and the centre is still its midpoint.
        EXPECT_NEAR(arc->Centre().x, -5.0, kEps);
        CDRect box;
        ASSERT_TRUE(arc->GetStoredExtent(&box));
        // The smaller of top and bottom is the lower edge whichever member holds it. A bow on the
        // wrong side of the chord would give 0 here, since the chord lies at y = 0. The end points
        // alone could not show that.
        EXPECT_NEAR(std::min(box.top, box.bottom), -5.0, 1e-6) << "the bow stays below the chord";
        EXPECT_TRUE(End(segments[1]).Equals(CDPoint(-10, 10)));
    }
}

TEST(DxfReader, SolidsPolylinesAndEllipses)
{
    CDrawing d;
    // Four entities in one file, of which three make a shape. The expected indices below follow
    // the order of the file with the one-vertex polyline left out.
    const std::string text = Entities(
        // A solid's corners 3 and 4 are crossed.
        "0\nSOLID\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n"
        // Half circle up from (0,0) to (10,0), a line up, a line back.
        "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n10\n10\n20\n10\n"
        // A polyline of one vertex makes nothing.
        "0\nPOLYLINE\n66\n1\n70\n0\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n"
        "0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307\n");
    ASSERT_EQ(Import(text, d), 0);
    auto shapes = Shapes(d.m_shapes);
    std::string kinds;
    for (CShape* s : shapes)
        kinds += KindOf(s) + " ";
    // The kinds are gathered first so that a wrong count tells which entity went missing or came
    // in twice.
    ASSERT_EQ(shapes.size(), 3u) << kinds;
    auto* solid = dynamic_cast<CPolyCurve*>(shapes[0]);
    ASSERT_NE(solid, nullptr);
    std::vector<CDPoint> nodes;
    // GetNext returns the node at the position and moves the position on, so the loop ends when it
    // becomes null after the last node.
    for (POSITION pos = solid->Nodes().GetHeadPosition(); pos;) {
        auto* n = static_cast<CDPointType*>(solid->Nodes().GetNext(pos));
        nodes.emplace_back(n->x, n->y);
    }
    // The file gives the corners as (0,0), (10,0), (0,10), (10,10). Joined in that order they
    // would make a bow tie, so the last two are exchanged, and the first node is repeated to close
    // the outline: five nodes for four corners.
    const std::vector<CDPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    ASSERT_EQ(nodes.size(), square.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_TRUE(nodes[i].Equals(square[i])) << i;
    // A solid is a filled area, so its outline has to come with a brush.
    EXPECT_FALSE(solid->GetBrush().IsEmpty());

    auto* path = dynamic_cast<CPath*>(shapes[1]);
    ASSERT_NE(path, nullptr);
    auto segments = Shapes(path->Segments());
    // Group 70 is 1, which closes the polyline: three vertices give three segments, and the last
    // one returns to the first vertex.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(KindOf(segments[0]), "CArc");
    // A bulge of 1 gives four times atan(1), which is pi.
    EXPECT_NEAR(dynamic_cast<CArc*>(segments[0])->Sweep(), M_PI, 1e-9);
    EXPECT_EQ(KindOf(segments[1]), "CLine");
    EXPECT_TRUE(End(segments[2]).Equals(CDPoint(0, 0)));

    CDRect extent;
    // Group 11 holds the end of the major axis measured from the centre, so 10 is half the width,
    // and the ratio 0.5 makes the height 10. The parameters run from 0 to just under two pi and
    // have to give the full extent.
    ASSERT_TRUE(shapes[2]->GetStoredExtent(&extent));
    EXPECT_NEAR(extent.Width(), 20.0, 1e-3);
    // The height can carry either sign, depending on which way top and bottom lie, so only its
    // size is compared.
    EXPECT_NEAR(std::fabs(extent.Height()), 10.0, 1e-3);
}

// A line weight (group 370) is one of the format's fixed set: a value outside it (a damaged
// or hostile one) leaves the pen as a line without one, and the rest of the file comes in.
TEST(DxfReader, LineWeightsOutsideTheFormatsSetLeaveThePen)
{
    // Weights are in hundredths of a millimetre: 50 is 0.5 and 211 is 2.11. The value 37 lies
    // between valid ones, so a plain range test would let it through, and the two extremes are the
    // ends of a 32-bit integer.
    const struct {
        const char* weight;
        double width;   // -1: as a line without a weight
    } cases[] = {{"50", 0.5}, {"211", 2.11}, {"2147483647", -1}, {"37", -1}, {"-3", -1}, {"-2147483648", -1}};
    // The first line has no group 370 and serves as the reference. That is why the weighted lines
    // are read from index i + 1 below.
    std::string groups = kLine;
    for (const auto& c : cases)
        groups += std::string("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n370\n") + c.weight + "\n";
    CDrawing d;
    ASSERT_EQ(Import(Entities(groups), d), 0);
    const auto shapes = Shapes(d.m_shapes);
    // Every line arrives, whatever its weight: a bad weight costs the weight and not the shape.
    ASSERT_EQ(shapes.size(), std::size(cases) + 1);
    // The width without a weight is taken from the import itself, so the test holds whatever
    // default pen the import was given.
    const double plain = shapes[0]->GetPen().m_width;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(shapes[i + 1]->GetPen().m_width, cases[i].width < 0 ? plain : cases[i].width, kEps)
            << cases[i].weight;
}

// A closed polyline of two half turns one way round is a circle; turning back, or left open,
// it stays a polyline of two arcs.
TEST(DxfReader, TwoHalfTurnsClosedAreACircle)
{
    // The vertices (13, 5) and (7, 5) are the two ends of a diameter, hence the centre (10, 5) and
    // the radius 3. Equal signs of the two bulges keep turning the same way and complete the
    // circle, opposite signs turn back.
    const struct {
        const char* bulges[2];
        int closed;
        bool circle;
        // Only read when a circle is expected, so the 0 of the other two cases is never compared.
        int direction;
    } cases[] = {{{"1", "1"}, 1, true, kArcAnticlockwise},
                 {{"-1", "-1"}, 1, true, kArcClockwise},
                 {{"1", "-1"}, 1, false, 0},
                 {{"1", "1"}, 0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bulges[0]) + " " + c.bulges[1] + (c.closed ? " closed" : " open"));
        CDrawing d;
        // Group 43 gives the whole polyline one width, 0.4, which has to reach the pen. Each 42
        // follows the vertex whose segment it bends, and the second one bends the segment that
        // closes the figure.
        const std::string text = Entities(std::string("0\nLWPOLYLINE\n90\n2\n70\n") + std::to_string(c.closed) +
                                          "\n43\n0.4\n10\n13\n20\n5\n42\n" + c.bulges[0] + "\n10\n7\n20\n5\n42\n" +
                                          c.bulges[1] + "\n");
        ASSERT_EQ(Import(text, d), 0);
        const auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u);
        // Checked before the kind, so the width is covered both for the circle and for the shapes
        // that stay polylines.
        EXPECT_NEAR(shapes[0]->GetPen().m_width, 0.4, kEps);
        const auto* circle = dynamic_cast<const CCircle*>(shapes[0]);
        // Compares whether the cast worked with what the case expects, so an unwanted circle fails
        // just as a missing one does. The remaining checks apply to circles only.
        ASSERT_EQ(circle != nullptr, c.circle) << KindOf(shapes[0]);
        if (!circle)
            continue;
        EXPECT_TRUE(circle->Centre().Equals(CDPoint(10, 5)));
        EXPECT_NEAR(circle->Radius(), 3.0, kEps);
        EXPECT_EQ(circle->Direction(), c.direction);
    }
}

TEST(DxfReader, TablesGiveLayersColoursAndLineTypes)
{
    // The four lines each test one way to a layer: Blue with an explicit colour by layer (256),
    // Off and Frozen without a colour of their own, and one line that names no layer. The layer
    // Off has the colour -3, where the minus sign switches it off and the 3 remains its colour.
    // Frozen is marked by the flag 1 in its group 70 instead.
    const std::string text =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASH\n70\n0\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nBlue\n70\n0\n62\n5\n6\nDASH\n"
        "0\nLAYER\n2\nOff\n70\n0\n62\n-3\n6\nCONTINUOUS\n0\nLAYER\n2\nUnused\n62\n1\n"
        "0\nLAYER\n2\nFrozen\n70\n1\n62\n3\n0\nENDTAB\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\nBlue\n62\n256\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLINE\n8\nOff\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLINE\n8\nFrozen\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    CDrawing d;
    ASSERT_EQ(Import(text, d), 0);
    auto shapes = Shapes(d.m_shapes);
    // Hidden layers keep their shapes, so all four lines are there.
    ASSERT_EQ(shapes.size(), 4u);
    // Switched off and frozen layers both arrive hidden; the blue one shows.
    for (const char* name : {"Off", "Frozen", "Blue"}) {
        // The lookup by name gives 0 for a name the drawing does not hold, so a missing layer
        // shows up in the next check.
        const CLayer* layer = d.m_layers.FindById(d.m_layers.FindIdByName(name));
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->m_visible != 0, std::string(name) == "Blue") << name;
    }
    const int blue = d.m_layers.FindIdByName("Blue");
    ASSERT_GT(blue, 0);
    EXPECT_EQ(shapes[0]->GetLayer(), blue);
    // Colour 256 sends the line to its layer, whose colour 5 is blue.
    EXPECT_EQ(shapes[0]->GetPen().m_colour, RGB(0, 0, 0xFF));
    // The line names no line type of its own: its style is that of its layer, DASH, found through
    // the id in the pen.
    const CLineType* dash = d.m_lineTypes.FindById(shapes[0]->GetPen().m_style);
    ASSERT_NE(dash, nullptr);
    // The pattern is 0.5 drawn and 0.25 open over a length of 0.75. The two numbers add up to 128:
    // two thirds of that is 85.3 and one third is 42.7, which round to 85 and 43. The gap is
    // stored without its minus sign.
    EXPECT_EQ(dash->m_lengths[0], 85);
    EXPECT_EQ(dash->m_lengths[1], 43);
    // Colour 3, green, is what remains of -3 once the sign has been read as the switch.
    EXPECT_EQ(shapes[1]->GetPen().m_colour, RGB(0, 0xFF, 0));
    // An entity without a group 8 goes to the layer with id 1.
    EXPECT_EQ(shapes[2]->GetLayer(), 1);
    // A layer no entity used is taken out again.
    EXPECT_EQ(d.m_layers.FindIdByName("Unused"), 0);
}

TEST(DxfReader, PruningKeepsWhatAShapeUses)
{
    // Two entries of one layer name, and two line types of one pattern: each pair is one
    // layer or line type of the drawing, used through its first entry only.
    const std::string text =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASH\n73\n2\n40\n1\n49\n0.5\n49\n-0.5\n"
        "0\nLTYPE\n2\nSAME\n73\n2\n40\n1\n49\n0.5\n49\n-0.5\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nW\n62\n5\n0\nLAYER\n2\nW\n62\n1\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nW\n6\nDASH\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    CDrawing d;
    ASSERT_EQ(Import(text, d), 0);
    // The at() throws on an empty vector, so a missing line ends this test instead of reading past
    // the end.
    const CShape* line = Shapes(d.m_shapes).at(0);
    // The second entry W is unused, but it stands for the same layer as the first. Pruning entry
    // by entry would remove the layer from under the line, so what counts is whether a shape uses
    // the layer, not whether an entry was used.
    ASSERT_NE(d.m_layers.FindById(line->GetLayer()), nullptr);
    EXPECT_EQ(d.m_layers.FindIdByName("W"), line->GetLayer());
    // The two entries disagree on the colour, 5 against 1. The first one counts, so the line is
    // blue and not red.
    EXPECT_EQ(line->GetPen().m_colour, RGB(0, 0, 0xFF));
    // The line uses DASH, and SAME has the same pattern. Dropping the unused SAME must not take
    // the shared line type along.
    ASSERT_NE(d.m_lineTypes.FindById(line->GetPen().m_style), nullptr);
}

TEST(DxfReader, ARefusedImportTakesItsLayersAndLineTypesAway)
{
    // The first line is sound and uses both New and ODD, so the layer and the line type are in use
    // when the second line fails on its x. That makes the refusal undo them and not merely prune
    // what was idle.
    const std::string text =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nODD\n73\n2\n40\n1\n49\n0.3\n49\n-0.7\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nNew\n0\nLAYER\n2\nKeep\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nNew\n6\nODD\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLINE\n10\nbad\n20\n0\n0\nENDSEC\n0\nEOF\n";
    CDrawing d;
    WithDefaultLineTypes(d);
    // The drawing already has a layer of a name that the file also lists. Removing layers by the
    // file's names would delete it.
    d.m_layers.AddLayer(CLayerList::NewLayer("Keep", "mine"));
    // Both counts are taken after the drawing is set up and before the import, so they stand for
    // exactly what a refusal has to restore.
    const int layers = d.m_layers.GetCount();
    const int lineTypes = d.m_lineTypes.GetCount();
    EXPECT_EQ(Import(text, d), kDxfInvalidValue);
    EXPECT_EQ(d.m_shapes.CountShapes(), 0);
    EXPECT_EQ(d.m_layers.FindIdByName("New"), 0);
    // What the drawing had stays, though the file named it and used it not.
    EXPECT_NE(d.m_layers.FindIdByName("Keep"), 0);
    // The counts catch what the lookups by name cannot: an extra layer or line type left under
    // some other name.
    EXPECT_EQ(d.m_layers.GetCount(), layers);
    EXPECT_EQ(d.m_lineTypes.GetCount(), lineTypes);
}

// Aligned and fitted texts are centred between their two points.
TEST(DxfReader, CentredAndRightAlignedTextsStandOnTheirPoint)
{
    // Indexed by the justification in group 72. Only 0, the plain left one, stands on its first
    // point without an anchor. The other five make use of the second point, given here as (5, 0).
    const int anchored[] = {0, 1, 1, 1, 1, 1};
    for (int h = 0; h <= 5; ++h) {
        CDrawing d;
        ASSERT_EQ(Import(Entities("0\nTEXT\n10\n0\n20\n0\n11\n5\n21\n0\n40\n2\n72\n" + std::to_string(h) +
                                  "\n1\nabc\n"),
                         d),
                  0);
        auto* t = dynamic_cast<CText*>(Shapes(d.m_shapes).at(0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_anchored, anchored[h]) << "justification " << h;
    }
}

TEST(DxfReader, ColourNumbersBothWays)
{
    // Black takes number 7, so white cannot have it as well and is expected at 51.
    EXPECT_EQ(CKVDXF::IndexFromColour(RGB(0xFF, 0xFF, 0xFF)), 51);
    EXPECT_EQ(CKVDXF::IndexFromColour(RGB(0, 0, 0)), 7);
    EXPECT_EQ(CKVDXF::IndexFromColour(RGB(0xFF, 0, 0)), 1);
    EXPECT_EQ(CKVDXF::ColourFromIndexTable(163), RGB(0x52, 0x7C, 0xA5));
    EXPECT_EQ(CKVDXF::ColourFromIndexTable(195), RGB(0x60, 0x3F, 0x7F));
    // The two directions are not inverses of each other: 255 reads as black, and black is written
    // as 7.
    EXPECT_EQ(CKVDXF::ColourFromIndexTable(255), RGB(0, 0, 0));
}

namespace {
// The blocks go before the entities, so every definition has been read when the insert asks for
// it. Both arguments are whole groups ending in a line feed, because the next code is appended
// directly, and the second may hold any entities, not only inserts.
std::string BlocksAndInsert(const std::string& blocks, const std::string& insert)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + Entities(insert);
}
// The line starts on the block's base point (5, 5), so measured from there it runs from (0, 0) to
// (1, 0). An import that forgot to subtract the base would be off by 5 in both directions. Its
// colour 0 means the colour of the insert.
const char* kUnitBlock = "0\nBLOCK\n2\nB\n10\n5\n20\n5\n0\nLINE\n62\n0\n10\n5\n20\n5\n11\n6\n21\n5\n0\nENDBLK\n";
}  // namespace

TEST(DxfReader, InsertsPlaceTransformAndColourTheirBlocks)
{
    // The block is scaled before it is turned: with 2 in x and 90 degrees, the end (1, 0) goes to
    // (2, 0) and then to (0, 2). Turning first would give (0, 1). Seen from below, the mirror
    // comes last: the end (10, 1) of the turned insert at 10 becomes (-10, 1).
    struct Case {
        const char* insert;
        // One start for each copy, columns before rows: with 3 columns 10 apart and 2 rows 20
        // apart, the x runs through 0, 10, 20 before the y moves to 20.
        std::vector<CDPoint> starts;
        // The end of the first copy. The start sits on the base point and does not move under
        // scaling or turning, so only the end can show them.
        CDPoint end0;
    } cases[] = {
        {"0\nINSERT\n2\nB\n10\n10\n20\n0\n62\n1\n", {{10, 0}}, {11, 0}},
        {"0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n2\n42\n1\n50\n90\n", {{0, 0}}, {0, 2}},
        {"0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n3\n71\n2\n44\n10\n45\n20\n",
         {{0, 0}, {10, 0}, {20, 0}, {0, 20}, {10, 20}, {20, 20}},
         {1, 0}},
        // Seen from below (extrusion 0, 0, -1): the point, the block and the array's steps are
        // all mirrored in the y axis, as ezdxf places them.
        {"0\nINSERT\n2\nB\n10\n10\n20\n0\n210\n0\n220\n0\n230\n-1\n", {{-10, 0}}, {-11, 0}},
        {"0\nINSERT\n2\nB\n10\n10\n20\n0\n50\n90\n210\n0\n220\n0\n230\n-1\n", {{-10, 0}}, {-10, 1}},
        {"0\nINSERT\n2\nB\n10\n10\n20\n0\n70\n2\n44\n10\n210\n0\n220\n0\n230\n-1\n",
         {{-10, 0}, {-20, 0}},
         {-11, 0}},
    };
    for (const Case& c : cases) {
        CDrawing d;
        ASSERT_EQ(Import(BlocksAndInsert(kUnitBlock, c.insert), d), 0) << c.insert;
        auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u);
        // An array is still one insert: all its copies are members of a single group and not
        // shapes of their own.
        auto* group = dynamic_cast<CGroup*>(shapes[0]);
        ASSERT_NE(group, nullptr);
        auto members = Shapes(group->GetMembers());
        ASSERT_EQ(members.size(), c.starts.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_NEAR(Start(members[i]).x, c.starts[i].x, 1e-9) << c.insert << i;
            EXPECT_NEAR(Start(members[i]).y, c.starts[i].y, 1e-9) << c.insert << i;
        }
        EXPECT_NEAR(End(members[0]).x, c.end0.x, 1e-9);
        EXPECT_NEAR(End(members[0]).y, c.end0.y, 1e-9);
    }
    // Colour by block takes the insert's colour.
    CDrawing d;
    ASSERT_EQ(Import(BlocksAndInsert(kUnitBlock, cases[0].insert), d), 0);
    auto* group = dynamic_cast<CGroup*>(Shapes(d.m_shapes)[0]);
    // The line in the block has colour 0 and the insert has 62 with 1, so the member comes out
    // red.
    EXPECT_EQ(Shapes(group->GetMembers())[0]->GetPen().m_colour, RGB(0xFF, 0, 0));
}

TEST(DxfReader, NestedBlocksResolveInnermostFirst)
{
    // Each block has its insert moved by its own amount, so the offsets add up: (1, 0) in B, (0,
    // 1) in A and (10, 10) in the drawing put the line at (11, 11). A level left out would show in
    // one of the coordinates.
    const std::string blocks = "0\nBLOCK\n2\nC\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
                               "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nINSERT\n2\nC\n10\n1\n20\n0\n0\nENDBLK\n"
                               "0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nINSERT\n2\nB\n10\n0\n20\n1\n0\nENDBLK\n";
    CDrawing d;
    ASSERT_EQ(Import(BlocksAndInsert(blocks, "0\nINSERT\n2\nA\n10\n10\n20\n10\n"), d), 0);
    CShape* s = Shapes(d.m_shapes)[0];
    // Goes down through the first member of each group until it reaches something that is not a
    // group, so it does not depend on how many levels there are.
    while (auto* g = dynamic_cast<CGroup*>(s))
        s = Shapes(g->GetMembers())[0];
    EXPECT_NEAR(Start(s).x, 11.0, 1e-9);
    EXPECT_NEAR(Start(s).y, 11.0, 1e-9);
}

TEST(DxfReader, ABlockThatInsertsItselfIsCutAndTheRestComesIn)
{
    // A and B insert each other, and S inserts itself directly. A and B also hold a line each, so
    // there is something to keep once the loop has been cut.
    const std::string loop = "0\nBLOCK\n2\nA\n0\nINSERT\n2\nB\n10\n0\n20\n0\n" + std::string(kLine) + "0\nENDBLK\n"
                             "0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n10\n5\n20\n0\n" + std::string(kLine) + "0\nENDBLK\n"
                             "0\nBLOCK\n2\nS\n0\nINSERT\n2\nS\n10\n0\n20\n0\n0\nENDBLK\n";
    struct Case {
        const char* what;
        std::string entities;
        std::size_t shapes;
    } cases[] = {
        {"nothing inserts the loop", kLine, 1},
        {"the loop inserted", std::string(kLine) + "0\nINSERT\n2\nA\n10\n0\n20\n0\n", 2},
    };
    for (const Case& c : cases) {
        CDrawing d;
        // The message is not a refusal: it reports the cut while the shapes stay in the drawing.
        // It comes even when no entity uses the looping blocks, because the loop is found among
        // the definitions.
        EXPECT_EQ(Import(BlocksAndInsert(loop, c.entities), d), kDxfBlockLoopCut) << c.what;
        EXPECT_EQ(Shapes(d.m_shapes).size(), c.shapes) << c.what;
    }
    // A inserts B, whose insert of A closed the loop: A holds B's line and its own.
    CDrawing d;
    ASSERT_EQ(Import(BlocksAndInsert(loop, cases[1].entities), d), kDxfBlockLoopCut);
    // Index 1, because the plain line of this case comes first.
    auto* a = dynamic_cast<CGroup*>(Shapes(d.m_shapes).at(1));
    ASSERT_NE(a, nullptr);
    // The insert of B stands first in A, then A's line, and the members keep that order. B has
    // lost only its insert of A, so one line is left in it.
    const auto members = Shapes(a->GetMembers());
    ASSERT_EQ(members.size(), 2u);
    auto* b = dynamic_cast<CGroup*>(members[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Shapes(b->GetMembers()).size(), 1u);
}

TEST(DxfReader, AttributesFillFromTheirDefinitions)
{
    // The ATTRIB has no group 40 and so no height of its own. It finds the ATTDEF through the tag
    // they share and takes the 7 from there, while its text stays its own and does not become the
    // default. The 66 with 1 announces that attributes follow the insert, up to SEQEND.
    const std::string text =
        BlocksAndInsert(kUnitBlock, "0\nATTDEF\n2\nTAG\n1\ndefault\n10\n0\n20\n0\n40\n7\n"
                                    "0\nINSERT\n2\nNONE\n66\n1\n10\n0\n20\n0\n"
                                    "0\nATTRIB\n2\nTAG\n1\nvalue\n10\n3\n20\n4\n0\nSEQEND\n");
    CDrawing d;
    ASSERT_EQ(Import(text, d), 0);
    auto shapes = Shapes(d.m_shapes);
    // The insert names no block, yet its attribute is read, with the definition's height.
    ASSERT_EQ(shapes.size(), 1u);
    auto* t = dynamic_cast<CText*>(shapes[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_string, CString("value"));
    EXPECT_NEAR(t->m_style.Style().m_height, 7.0, kEps);
}

TEST(DxfReader, DimensionsBecomeDimensionShapesOrTheirBlocksGeometry)
{
    // The drawn form: a line and the value text with a diameter sign.
    const std::string block = "0\nBLOCK\n2\n*D1\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n"
                              "0\nTEXT\n10\n0\n20\n0\n40\n2.5\n1\n%%c10\n0\nENDBLK\n";
    const auto dimension = [](const std::string& groups) { return "0\nDIMENSION\n2\n*D1\n" + groups; };
    struct Case {
        const char* name;
        std::string groups;
        int kind;                       // 0: the exploded group
        // Two measured points and then the place of the dimension line or of the text. With the
        // text outside, the third x follows the text to 50 while the y stays on the dimension line
        // at -10. For a radius it lies beyond the arc by the length in group 40: from (8, 9) a
        // further 5 along the direction 3 to 4 gives (11, 13). Only the points listed are
        // compared, so an empty list checks none.
        std::vector<CDPoint> points;
        // What the dimension measures from its own points: (0, 0) to (30, 40) gives 50 when
        // aligned. The angular one is in degrees.
        double value;
    } cases[] = {
        {"horizontal", "70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n11\n20\n21\n-8\n", kDimHorizontal,
         {{0, 0}, {40, 0}, {20, -10}}, 40},
        {"horizontal, text outside", "70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n11\n50\n21\n-8\n",
         kDimHorizontal, {{0, 0}, {40, 0}, {50, -10}}, 40},
        {"vertical", "70\n0\n50\n90\n13\n0\n23\n0\n14\n0\n24\n30\n10\n-10\n20\n15\n11\n-8\n21\n15\n", kDimVertical,
         {{0, 0}, {0, 30}, {-10, 15}}, 30},
        {"aligned", "70\n1\n13\n0\n23\n0\n14\n30\n24\n40\n10\n-8\n20\n6\n11\n7\n21\n26\n", kDimParallel,
         {{0, 0}, {30, 40}, {-8, 6}}, 50},
        {"radius", "70\n4\n10\n5\n20\n5\n15\n8\n25\n9\n40\n5\n", kDimRadius1, {{5, 5}, {8, 9}, {11, 13}}, 5},
        {"diameter", "70\n3\n10\n0\n20\n0\n15\n6\n25\n8\n40\n10\n", kDimDiameter1, {{3, 4}, {6, 8}, {12, 16}}, 10},
        {"angular", "70\n2\n13\n0\n23\n0\n14\n10\n24\n0\n10\n0\n20\n0\n15\n0\n25\n10\n16\n5\n26\n0\n11\n3\n21\n3\n",
         kDimAngular, {}, 90},
        // The type is the low bits: a block of the dimension's own (32) and a text placed by the
        // user (128) are flags.
        {"with added flags", "70\n160\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n11\n20\n21\n-8\n",
         kDimHorizontal, {{0, 0}, {40, 0}, {20, -10}}, 40},
        {"radius with flags", "70\n36\n10\n5\n20\n5\n15\n8\n25\n9\n40\n5\n", kDimRadius1, {{5, 5}, {8, 9}, {11, 13}}, 5},
        {"ordinate", "70\n6\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n", 0, {}, 0},
    };
    for (const Case& c : cases) {
        CDrawing d;
        // Dimensions are exploded unless this option is 0, as the import without options further
        // down shows.
        ASSERT_EQ(Import(BlocksAndInsert(block, dimension(c.groups)), d, {.explodedDimensions = 0}), 0) << c.name;
        const auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u) << c.name;
        // An ordinate dimension, type 6, has no counterpart among the shapes, so it comes in as
        // the group of its block although dimension shapes were asked for.
        if (c.kind == 0) {
            ASSERT_NE(dynamic_cast<CGroup*>(shapes[0]), nullptr) << c.name;
            continue;
        }
        const auto* dim = dynamic_cast<const CDim*>(shapes[0]);
        ASSERT_NE(dim, nullptr) << c.name;
        EXPECT_EQ(dim->m_kind, c.kind) << c.name;
        // None of these cases has a typed text, so the value is to be measured from the points.
        EXPECT_EQ(dim->m_autoMeasure, 1) << c.name;
        EXPECT_NEAR(dim->MeasuredValue(), c.value, kEps) << c.name;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(dim->PointAt(static_cast<int>(i)).x, c.points[i].x, kEps) << c.name << i;
            EXPECT_NEAR(dim->PointAt(static_cast<int>(i)).y, c.points[i].y, kEps) << c.name << i;
        }
    }
    // The style's arrowhead and text height, scaled; a typed text is kept as typed.
    CDrawing styled;
    // The extended data holds pairs of a style variable's number and its value: 41 is the arrow
    // with 4, and 140 is the text height with 3. At a scale of 50 per cent they become 2.0 and
    // 1.5, so the sizes are scaled like the geometry.
    ASSERT_EQ(Import(BlocksAndInsert(block, dimension("1\nabout 40\n70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n"
                                                     "1002\n{\n1070\n41\n1040\n4\n1070\n140\n1040\n3\n1002\n}\n")),
                     styled, {.scale = 50.0, .explodedDimensions = 0}),
              0);
    const auto* dim = dynamic_cast<const CDim*>(Shapes(styled.m_shapes).at(0));
    ASSERT_NE(dim, nullptr);
    // The typed text has to switch the measuring off, or the measured value would replace it.
    EXPECT_EQ(dim->m_autoMeasure, 0);
    EXPECT_NEAR(dim->m_arrowLength, 2.0, kEps);
    EXPECT_NEAR(dim->m_text.m_style.Style().m_height, 1.5, kEps);

    // A dimension takes the style it names, the later of two entries of one name; an unknown
    // name leaves the head's.
    const std::string styles = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nS\n41\n2\n"
                               "0\nDIMSTYLE\n2\nT\n41\n3\n0\nDIMSTYLE\n2\nS\n41\n4\n0\nENDTAB\n0\nENDSEC\n";
    const std::pair<const char*, double> arrows[] = {{"S", 4.0}, {"T", 3.0}, {"U", 5.0}};
    for (const auto& [name, arrow] : arrows) {
        CDrawing named;
        // Group 3 of the dimension names its style.
        ASSERT_EQ(Import(styles + BlocksAndInsert(block, dimension("3\n" + std::string(name) + "\n" + cases[0].groups)),
                         named, {.explodedDimensions = 0}),
                  0);
        const auto* d = dynamic_cast<const CDim*>(Shapes(named.m_shapes).at(0));
        ASSERT_NE(d, nullptr) << name;
        EXPECT_NEAR(d->m_arrowLength, arrow, kEps) << name;
    }

    // Exploded: the block's lines and texts, the diameter sign spelt out.
    CDrawing exploded;
    // The same dimension as in the first case, this time with the default options.
    ASSERT_EQ(Import(BlocksAndInsert(block, dimension(cases[0].groups)), exploded), 0);
    auto* group = dynamic_cast<CGroup*>(Shapes(exploded.m_shapes).at(0));
    ASSERT_NE(group, nullptr);
    const auto members = Shapes(group->GetMembers());
    ASSERT_EQ(members.size(), 2u);
    auto* text = dynamic_cast<CText*>(members[1]);
    ASSERT_NE(text, nullptr);
    // The format's %%c stands for the diameter sign and becomes a plain D, so %%c10 reads D10.
    EXPECT_STREQ(text->m_string, "D10");
}

TEST(DxfReader, TextIsReadInTheFilesCodePage)
{
    // The same test for each way a character can be encoded. Without a code page the byte E9 is
    // read as a Western é, which is C3 A9 in UTF-8. Under ANSI_1251 the bytes C4 and E0 are two
    // Cyrillic letters. With AC1021 the file is already in UTF-8, and decoding it a second time
    // would spoil it. The escape \U+03A9 is written in plain ASCII and works under any of them.
    struct Case {
        std::string header;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"", "caf\xE9", "caf\xC3\xA9"},
        {"9\n$DWGCODEPAGE\n3\nANSI_1251\n", "\xC4\xE0", "\xD0\x94\xD0\xB0"},
        {"0\nENDSEC\n9\n$DWGCODEPAGE\n3\nANSI_1251\n", "\xC4\xE0", "\xD0\x94\xD0\xB0"},   // after a stray ENDSEC
        {"9\n$ACADVER\n1\nAC1021\n", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"", "x\\U+03A9y", "x\xCE\xA9y"},
    };
    for (const Case& c : cases) {
        CDrawing d;
        // The header comes first, so the code page is settled before any text is read.
        const std::string text = "0\nSECTION\n2\nHEADER\n" + c.header + "0\nENDSEC\n" +
                                 Entities("0\nTEXT\n10\n0\n20\n0\n40\n2\n1\n" + c.bytes + "\n");
        ASSERT_EQ(Import(text, d), 0);
        auto* t = dynamic_cast<CText*>(Shapes(d.m_shapes).at(0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_string.str(), c.utf8) << c.header;
    }
}

namespace {
// Blocks D1 .. Dn, each inserting the one below twice; D0 is one line. D20 stands for 2^20 lines.
std::string Doubling(int depth)
{
    // D0 holds the only line. Everything above it consists of inserts, so the text grows by one
    // short block per level while the number of lines doubles.
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nD0\n" + std::string(kLine) + "0\nENDBLK\n";
    for (int i = 1; i <= depth; ++i) {
        // Both inserts stand at the origin. The copies lie on top of each other, which does not
        // matter, as only their number is tested.
        const std::string below = "0\nINSERT\n2\nD" + std::to_string(i - 1) + "\n10\n0\n20\n0\n";
        text += "0\nBLOCK\n2\nD" + std::to_string(i) + "\n" + below + below + "0\nENDBLK\n";
    }
    // Without an EOF: the caller appends the entities, which follow the blocks.
    return text + "0\nENDSEC\n";
}

// Counts the leaves of the group tree. Whatever is not a group counts as one, so it gives the
// number of lines only for files made of lines.
std::size_t LinesIn(const CShapeList& list)
{
    std::size_t n = 0;
    for (CShape* s : Shapes(list))
        n += dynamic_cast<CGroup*>(s) ? LinesIn(dynamic_cast<CGroup*>(s)->GetMembers()) : 1;
    return n;
}
}  // namespace

TEST(DxfReader, NestedInsertsAreCountedBeforeTheyAreMade)
{
    // Below the limit every copy is made: 2^4 lines through four levels of groups.
    CDrawing d;
    ASSERT_EQ(Import(Doubling(4) + Entities("0\nINSERT\n2\nD4\n10\n0\n20\n0\n70\n3\n44\n5\n"), d), 0);
    // The insert is an array of three columns, and each copy holds the 16 lines of D4, so the file
    // makes 48.
    EXPECT_EQ(LinesIn(d.m_shapes), 3u * 16u);
}

namespace {
// A block of one polyline of this many vertices.
std::string LongPolylineBlock(int vertices)
{
    // The y alternates between 0 and 1, so no three neighbouring vertices lie on one straight line
    // and none can be merged away as superfluous.
    std::string block = "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLWPOLYLINE\n";
    for (int i = 0; i < vertices; ++i)
        block += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n";
    return block + "0\nENDBLK\n";
}
}  // namespace

TEST(DxfReader, BrokenOrHostileFilesAreRefusedWhole)
{
    // A chain of 40 inserts above B0, each block holding just one. It makes a single line and
    // cannot be refused for its size, only for its depth, and that has to happen although no
    // entity inserts it.
    std::string deep = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n" + std::string(kLine) + "0\nENDBLK\n";
    for (int i = 1; i <= 40; ++i)
        deep += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" + std::to_string(i - 1) +
                "\n10\n0\n20\n0\n0\nENDBLK\n";
    deep += "0\nENDSEC\n";
    // Many of these texts start with a sound line, so there is already a shape to take back when
    // the fault is met.
    struct Case {
        const char* what;
        // The counts are chosen to need care: 2000000 by 2000000 copies is 4e12, beyond a 32-bit
        // integer. D20 stands for 1048576 lines, and the array of the long polyline for 25 by 20
        // by 2000, a million vertices. In the insert past the limit, a line to 1e30 is scaled by
        // 1e30, so both numbers pass on their own and only the product 1e60 does not.
        std::string text;
        // The message has to match exactly, so a file that is refused for another reason than the
        // intended one fails too.
        int message;
    } cases[] = {
        {"x then x2", Entities("0\nLINE\n10\n0\n11\n1\n"), kDxfGroupCodeUnknown},
        {"bad real", Entities(std::string(kLine) + "0\nLINE\n10\nabc\n20\n0\n"), kDxfInvalidValue},
        {"infinite real", Entities(std::string(kLine) + "0\nLINE\n10\ninf\n20\n0\n"), kDxfInvalidValue},
        {"bad code", Entities(std::string(kLine) + "x\nLINE\n"), kDxfInvalidValue},
        {"unknown code", Entities(std::string(kLine) + "5000\nLINE\n"), kDxfGroupCodeUnknown},
        {"header value missing", "0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n0\nENDSEC\n" + Entities(kLine),
         kDxfGroupCodeUnknown},
        {"polyline 66 not 1", Entities(std::string(kLine) + "0\nPOLYLINE\n66\n2\n"), kDxfInvalidValue},
        {"deep nesting", deep + Entities(kLine), kDxfInvalidValue},
        {"huge array", BlocksAndInsert(kUnitBlock, std::string(kLine) +
                                                       "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n2000000\n71\n2000000\n"),
         kDxfTooManyShapes},
        {"doubling 20 deep", Doubling(20) + Entities(std::string(kLine) + "0\nINSERT\n2\nD20\n10\n0\n20\n0\n"),
         kDxfTooManyShapes},
        {"doubling 30 deep, not inserted", Doubling(30) + Entities(kLine), kDxfTooManyShapes},
        {"text beyond the coordinate limit", Entities("0\nTEXT\n10\n0\n20\n0\n40\n1e99\n1\nA\n"), kDxfInvalidValue},
        {"point beyond the coordinate limit", Entities(std::string(kLine) + "0\nLINE\n10\n0\n20\n0\n11\n4e38\n21\n0\n"),
         kDxfInvalidValue},
        {"insert carrying a shape past the limit",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nF\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1e30\n21\n0\n"
         "0\nENDBLK\n0\nENDSEC\n" + Entities("0\nINSERT\n2\nF\n10\n0\n20\n0\n41\n1e30\n"),
         IDS_IMPORT_OUT_OF_RANGE},
        {"insert carrying a shape past the coordinate range",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nF\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
         "0\nENDBLK\n0\nENDSEC\n" + Entities("0\nINSERT\n2\nF\n10\n0\n20\n0\n41\n2e7\n"),
         IDS_IMPORT_OUT_OF_RANGE},
        // Few copies, each making much: counted by their vertices and characters.
        {"array of a long polyline",
         BlocksAndInsert(LongPolylineBlock(2000), "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n25\n71\n20\n"),
         kDxfTooManyShapes},
        {"array of a long text",
         BlocksAndInsert("0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nTEXT\n10\n0\n20\n0\n40\n1\n1\n" +
                             std::string(250, 'W') + "\n0\nENDBLK\n",
                         "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n100\n71\n100\n"),
         kDxfTooManyShapes},
        // Characters under the bound by their count, far past it by their outlines: each is
        // laid out again in its copy.
        {"array of a short text",
         BlocksAndInsert("0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nTEXT\n10\n0\n20\n0\n40\n1\n1\n" +
                             std::string(50, 'W') + "\n0\nENDBLK\n",
                         "0\nINSERT\n2\nB\n10\n0\n20\n0\n50\n30\n70\n100\n71\n150\n"),
         kDxfTooManyShapes},
        {"nested array", "0\nSECTION\n2\nBLOCKS\n" + std::string(kUnitBlock) +
                             "0\nBLOCK\n2\nA\n0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n1000\n71\n1001\n0\nENDBLK\n"
                             "0\nENDSEC\n" + Entities(kLine),
         kDxfTooManyShapes},
    };
    for (const Case& c : cases) {
        CDrawing d;
        // A failure here is only recorded, so the other cases still run.
        EXPECT_EQ(Import(c.text, d), c.message) << c.what;
        EXPECT_EQ(d.m_shapes.CountShapes(), 0) << c.what;
    }
}

// A file that breaks off keeps the shapes read before its end, not the one it broke off in,
// and only the layers they use.
TEST(DxfReader, AFileThatBreaksOffKeepsWhatWasRead)
{
    // Two layers, of which the line uses one: the difference between used and idle is what the
    // checks at the end look at.
    const std::string layers = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nUsed\n0\nLAYER\n2\nIdle\n"
                               "0\nENDTAB\n0\nENDSEC\n";
    const std::string line = "0\nLINE\n8\nUsed\n10\n0\n20\n0\n11\n1\n21\n0\n";
    const struct {
        const char* what;
        // The second text is cut 40 characters plus one line's length after the tables. That has
        // to cover the head of the entities and the first line and end within the second, so
        // changing the line means checking the cut again. The third stops after 60 characters,
        // behind the code 2 of the second layer and before its name.
        std::string text;
        int kept;
    } cases[] = {
        {"no EOF", layers + "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n", 1},
        {"cut inside a line", (layers + Entities(line + line)).substr(0, layers.size() + 40 + line.size()), 1},
        {"cut inside the tables", layers.substr(0, 60), 0},
    };
    for (const auto& c : cases) {
        CDrawing d;
        WithDefaultLineTypes(d);
        // Taken after the default line types are set, so that only the import can change it.
        const int layersBefore = d.m_layers.GetCount();
        // Breaking off is reported but is not a refusal: unlike a bad value, it leaves the shapes
        // that were complete.
        EXPECT_EQ(Import(c.text, d), kDxfEndOfFile) << c.what;
        EXPECT_EQ(d.m_shapes.CountShapes(), c.kept) << c.what;
        // The number kept serves for the layers as well, because one kept line brings exactly its
        // layer Used and no line brings none.
        EXPECT_EQ(d.m_layers.GetCount(), layersBefore + c.kept) << c.what;
        EXPECT_EQ(d.m_layers.FindByName("Idle"), nullptr) << c.what;
    }
}

// A refusal takes back what the file added in one pass: counting the list for every shape it
// removes made this take half a minute.
TEST(DxfReader, ALongFileIsRefusedInOnePass)
{
    // The fault comes after 100000 sound lines, so all of them have been added when the refusal
    // starts. No time is checked: a return to counting the list for each shape would show only in
    // how long the test runs.
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += kLine;
    CDrawing refused;
    EXPECT_EQ(Import(Entities(lines + "0\nLINE\n10\nabc\n20\n0\n"), refused), kDxfInvalidValue);
    EXPECT_EQ(refused.m_shapes.CountShapes(), 0);
}

// Files of many names: each is looked up through a map, not by walking the entries before it.
TEST(DxfReader, ManyNamesAreEachLookedUpOnce)
{
    // Large enough that walking all earlier entries for each new one would mean some five thousand
    // million steps.
    constexpr int kMany = 100000;
    std::string layers = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    // The colours stay between 1 and 200, so every layer has a valid number of its own.
    for (int i = 0; i < kMany; ++i)
        layers += "0\nLAYER\n2\nL" + std::to_string(i) + "\n62\n" + std::to_string(1 + i % 200) + "\n";
    layers += "0\nENDTAB\n0\nENDSEC\n";
    CDrawing named;
    const int before = named.m_layers.GetCount();
    // The line uses the last layer of the table, the one that a search from the front would reach
    // last.
    ASSERT_EQ(Import(layers + Entities("0\nLINE\n8\nL99999\n10\n0\n20\n0\n11\n1\n21\n0\n"), named), 0);
    // Of the 100000 layers only the used one stays, so the pruning has to cope with the number as
    // well.
    EXPECT_EQ(named.m_layers.GetCount(), before + 1);
    EXPECT_EQ(Shapes(named.m_shapes).at(0)->GetLayer(), named.m_layers.FindIdByName("L99999"));

    std::string blocks, inserts;
    for (int i = 0; i < kMany; ++i) {
        blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n" + kLine + "0\nENDBLK\n";
        // Every thousandth block is inserted, which gives 100 inserts spread over the whole range
        // of names.
        if (i % 1000 == 0)
            inserts += "0\nINSERT\n2\nB" + std::to_string(i) + "\n10\n0\n20\n0\n";
    }
    CDrawing placed;
    ASSERT_EQ(Import(BlocksAndInsert(blocks, inserts), placed), 0);
    EXPECT_EQ(placed.m_shapes.CountShapes(), kMany / 1000);

    constexpr int kPairs = 50000;
    std::string defs, attribs;
    // All definitions come before all attributes, so each of the 50000 attributes has to find its
    // own among the full set.
    for (int i = 0; i < kPairs; ++i) {
        defs += "0\nATTDEF\n2\nT" + std::to_string(i) + "\n40\n" + std::to_string(1 + i % 7) + "\n";
        attribs += "0\nATTRIB\n2\nT" + std::to_string(i) + "\n1\nv\n10\n0\n20\n0\n";
    }
    CDrawing filled;
    ASSERT_EQ(Import(Entities(defs + "0\nINSERT\n2\nNONE\n66\n1\n10\n0\n20\n0\n" + attribs + "0\nSEQEND\n"), filled), 0);
    const auto texts = Shapes(filled.m_shapes);
    // The definitions make no shapes, and the insert of the unknown block makes none either: what
    // remains is one text for each attribute.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(kPairs));
    // The last pair has the index 49999, which leaves 5 when divided by 7, so its height is 6. An
    // attribute matched to the wrong definition would most likely miss that.
    EXPECT_NEAR(dynamic_cast<CText*>(texts.back())->m_style.Style().m_height, 1 + (kPairs - 1) % 7, kEps);
}

TEST(DxfReader, TheHeadNamesTheFilesUnit)
{
    // The variable counts only in the header and only with its value in group 70. The same words
    // among the entities, a value under code 1, and a file that ends right after the name each
    // give -1, the answer for no unit.
    struct Case {
        const char* what;
        std::string text;
        int units;
    } cases[] = {
        {"millimetres", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n" + Entities(kLine),
         CKVDXF::kUnitsMillimetres},
        {"inches", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n0\nEOF\n", CKVDXF::kUnitsInches},
        {"after a stray ENDSEC",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n" + Entities(kLine),
         CKVDXF::kUnitsMillimetres},
        {"no unit named", "0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n40\n2\n0\nENDSEC\n" + Entities(kLine), -1},
        {"no head", Entities("0\nTEXT\n9\n$INSUNITS\n70\n4\n"), -1},
        {"value of another code", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n1\n4\n0\nENDSEC\n0\nEOF\n", -1},
        {"cut short", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n", -1},
    };
    for (const Case& c : cases) {
        CMemFile file(c.text.data(), c.text.size());
        CArchive ar(&file, CArchive::load);
        // Called without a reader object or a drawing, so the unit can be asked for before
        // anything is imported. The text cut short has to give -1 as well and not an error.
        EXPECT_EQ(CKVDXF::HeaderUnits(ar, c.text.size()), c.units) << c.what;
    }
}

// A unit other than millimetres and inches is read at its size; those two, and a file that
// names none, follow the import's choice.
TEST(DxfReader, LengthsAreReadInTheUnitTheHeadNames)
{
    // The line is 10 units long. Metres give 10 times 1000 whether the import chose millimetres or
    // inches, and half that at 50 per cent. For millimetres, inches, no unit and the undefined 99,
    // the choice decides: 10 as millimetres and 254 as inches. The survey foot is 304.8006096
    // millimetres, so over 10 feet it differs from the ordinary one by 0.006096, well above the
    // tolerance.
    struct Case {
        const char* what;
        int units;
        int mm;
        double scale;
        double length;   // of a line 10 units long
    } cases[] = {
        {"metres", 6, 1, 100.0, 10000.0},   {"metres chosen as inches", 6, 0, 100.0, 10000.0},
        {"metres at half size", 6, 1, 50.0, 5000.0}, {"centimetres", 5, 1, 100.0, 100.0},
        {"feet", 2, 1, 100.0, 3048.0},      {"US survey feet", 21, 1, 100.0, 3048.006096},
        {"millimetres chosen as inches", 4, 0, 100.0, 254.0}, {"inches chosen as millimetres", 1, 1, 100.0, 10.0},
        {"unitless", 0, 1, 100.0, 10.0},    {"a number the format does not define", 99, 0, 100.0, 254.0},
    };
    for (const Case& c : cases) {
        const std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(c.units) +
                                 "\n0\nENDSEC\n" + Entities("0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n");
        CDrawing d;
        ASSERT_EQ(Import(text, d, {c.mm, c.scale}), 0) << c.what;
        const auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u) << c.what;
        auto* line = dynamic_cast<CLine*>(shapes[0]);
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_NEAR(line->End().x, c.length, 1e-6) << c.what;
    }
}

// Entities of kinds the reader does not read are left out and counted by kind, in blocks too;
// the parts of a polyline left out with it are not counted apart.
TEST(DxfReader, KindsLeftOutAreCounted)
{
    // The block is never inserted, so its hatch can only be counted while the definitions are
    // read.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nHATCH\n8\n0\n"
                               "0\nENDBLK\n0\nENDSEC\n";
    // The second hatch is here, next to the two MTEXT and the spline. The two lines around them
    // show that leaving a kind out does not disturb the entities that follow it.
    const std::string text = blocks + Entities(std::string(kLine) + "0\nMTEXT\n1\nhello\n10\n0\n20\n0\n" +
                                               "0\nHATCH\n2\nSOLID\n0\nMTEXT\n1\nx\n0\nSPLINE\n70\n8\n" +
                                               "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n0\nSEQEND\n" + kLine);
    CDrawing d;
    WithDefaultLineTypes(d);
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    // The reader is driven directly here, because the list of kinds is asked of the object after
    // its import.
    CKVDXF dxf;
    dxf.m_mmFlag = 1;
    CShapePen pen;
    pen.SetDefault();
    ASSERT_EQ(dxf.Import(ar, text.size(), 100.0, &d, 1, pen, CShapeBrush()), 0);
    EXPECT_EQ(d.m_shapes.CountShapes(), 2);
    // One hatch from the block and one from the entities make 2. The polyline, its vertex and its
    // SEQEND do not appear at all.
    EXPECT_EQ(dxf.SkippedKinds(), "HATCH 2, MTEXT 2, SPLINE 1");

    // A second import with the same reader tells only its own.
    const std::string plain = Entities(kLine);
    CMemFile again(plain.data(), plain.size());
    CArchive second(&again, CArchive::load);
    CDrawing other;
    WithDefaultLineTypes(other);
    // The same reader with a new file, archive and drawing: the counts of the first import have to
    // be cleared when the second begins, or the old list would be reported again for a file that
    // leaves nothing out.
    ASSERT_EQ(dxf.Import(second, plain.size(), 100.0, &other, 1, pen, CShapeBrush()), 0);
    EXPECT_EQ(dxf.SkippedKinds(), "");
}

TEST(DxfReader, HeaderValuesOfAnotherCodeArePassedOver)
{
    // The value of $DIMBLK is a text under code 1, which has to be stepped over so that the next
    // variable is still found. The LINE in the section OTHER must not become a shape, because that
    // section is passed over as a whole.
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$DIMBLK\n1\nX\n9\n$LTSCALE\n40\n2\n0\nENDSEC\n"
                             "0\nSECTION\n2\nOTHER\n0\nLINE\n0\nENDSEC\n" +
                             Entities(kLine);
    CDrawing d;
    EXPECT_EQ(Import(text, d), 0);
    // One shape, the line from the entities. A second would have come from the unknown section.
    EXPECT_EQ(d.m_shapes.CountShapes(), 1);
}

