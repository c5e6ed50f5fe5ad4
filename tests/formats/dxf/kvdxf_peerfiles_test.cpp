// Files another DXF program wrote (ezdxf, tests/formats/dxf/ezdxf_fixtures.py), read where that
// program places their points: ellipses seen from below, line types taken from layers named in
// another case, dimensions with their flags, arcs of mirrored inserts, a file that breaks off,
// turned arrays, 3D faces, true colours and widths, tilted planes and inserts before their blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dimensions/dim.h"
#include "dimensions/dimconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "text/text.h"

using namespace dxftest;

namespace {

std::string Fixture(const char* name)
{
    std::ifstream in(std::filesystem::path(OSTRELA_TEST_DATA) / "dxf" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every shape, the members of groups in their place, in the drawing's order.
void Flatten(const CShapeList& list, std::vector<CShape*>& out)
{
    for (CShape* s : Shapes(list)) {
        if (auto* group = dynamic_cast<CGroup*>(s))
            Flatten(group->GetMembers(), out);
        else
            out.push_back(s);
    }
}

template <typename T>
std::vector<T*> OfKind(const CShapeList& list)
{
    std::vector<CShape*> all;
    Flatten(list, all);
    std::vector<T*> out;
    for (CShape* s : all)
        if (auto* t = dynamic_cast<T*>(s))
            out.push_back(t);
    return out;
}

constexpr double kPeerTolerance = 0.01;

}  // namespace

// Partial ellipses whose plane is seen from below: their centre and major axis are the drawing's
// own, so they run clockwise from the major axis. The points are ezdxf's, at nine parameters
// from the start to the end.
TEST(DxfPeerFiles, PartialEllipsesSeenFromBelowRunWhereThePeerDrawsThem)
{
    const std::vector<std::vector<CDPoint>> peer = {
        {{10.0, 0.0}, {9.807852804, -0.97545161}, {9.238795325, -1.913417162}, {8.314696123, -2.777851165},
         {7.071067812, -3.535533906}, {5.55570233, -4.157348062}, {3.826834324, -4.619397663},
         {1.95090322, -4.903926402}, {0.0, -5.0}},
        {{36.677683596, 11.933443417}, {36.775425145, 10.408334922}, {36.363996172, 8.476792195},
         {35.474315402, 6.283969909}, {34.173241993, 3.994657791}, {32.558551099, 1.780896744},
         {30.7515861, -0.190949967}, {28.888139703, -1.772698839}, {27.108249168, -2.84548207}},
    };
    CDrawing d;
    ASSERT_EQ(Import(Fixture("ellipse_below.dxf"), d), 0);
    const std::vector<CShape*> shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), peer.size());
    for (std::size_t i = 0; i < peer.size(); ++i) {
        SCOPED_TRACE(i);
        CDPoint start, end;
        ASSERT_TRUE(shapes[i]->GetStartPoint(&start));
        ASSERT_TRUE(shapes[i]->GetEndPoint(&end));
        // Either way round, the ends are the peer's.
        const bool forward = start.Distance(peer[i].front()) < start.Distance(peer[i].back());
        EXPECT_LT(start.Distance(forward ? peer[i].front() : peer[i].back()), kPeerTolerance);
        EXPECT_LT(end.Distance(forward ? peer[i].back() : peer[i].front()), kPeerTolerance);
        CIntersectParams tol;
        for (const CDPoint& p : peer[i])
            EXPECT_LT(shapes[i]->DistanceTo(p, &tol, 0), kPeerTolerance) << p.x << " " << p.y;
    }
}

// Line types and layers named in another case than their table's (ByLayer, ByBlock, a layer's
// "dashed" for DASHED, an insert of "PART" for Part) are the table's: the lines come in dashed
// but the one on layer 0, whose line type is continuous.
TEST(DxfPeerFiles, NamesMatchWithoutRegardToCase)
{
    CDrawing d;
    ASSERT_EQ(Import(Fixture("bylayer_linetype.dxf"), d), 0);
    const std::vector<CLine*> lines = OfKind<CLine>(d.m_shapes);
    ASSERT_EQ(lines.size(), 4u);
    const int dashed = lines[0]->GetPen().m_style;
    EXPECT_GT(dashed, kPenStylePlain);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->GetPen().m_style, dashed) << i;
        EXPECT_GT(lines[i]->GetPen().m_pitch, 0.0) << i;
    }
    EXPECT_EQ(lines[1]->GetLayer(), d.m_layers.FindIdByName("Dashed"));
    EXPECT_EQ(lines[3]->GetPen().m_style, kPenStylePlain);
}

// ezdxf writes every dimension's type with the flag of a block of its own (32): a linear, an
// aligned, a radius and a diameter dimension become dimension shapes measuring what the peer
// measured; exploded, their blocks' numbers (MTEXT there) come in as texts in their places.
TEST(DxfPeerFiles, DimensionsWithFlagsBecomeDimensionsOrKeepTheirNumbers)
{
    const std::string file = Fixture("dimensions.dxf");
    CDrawing shapes;
    ImportOptions nearest;
    nearest.explodedDimensions = 0;
    ASSERT_EQ(Import(file, shapes, nearest), 0);
    std::vector<CDim*> dims;
    for (CShape* s : Shapes(shapes.m_shapes))
        if (auto* dim = dynamic_cast<CDim*>(s))
            dims.push_back(dim);
    ASSERT_EQ(dims.size(), 4u);
    const struct {
        int kind;
        double value;
    } expected[] = {{kDimHorizontal, 4000.0}, {kDimParallel, 3605.551275}, {kDimRadius1, 1000.0},
                    {kDimDiameter1, 2000.0}};
    for (std::size_t i = 0; i < dims.size(); ++i) {
        EXPECT_EQ(dims[i]->m_kind, expected[i].kind) << i;
        EXPECT_NEAR(dims[i]->MeasuredValue(), expected[i].value, 1e-3) << i;
    }

    CDrawing exploded;
    ASSERT_EQ(Import(file, exploded), 0);
    std::vector<std::string> numbers;
    const std::vector<CText*> texts = OfKind<CText>(exploded.m_shapes);
    for (const CText* t : texts)
        numbers.push_back(t->m_string.str());
    EXPECT_EQ(numbers, (std::vector<std::string>{"4000", "3605.55", "R1000", "D2000"}));
    ASSERT_FALSE(texts.empty());
    // The linear one's number is centred on the point the peer gave its MTEXT.
    EXPECT_EQ(texts[0]->m_alignment, kAlignCentred);
    EXPECT_NEAR(texts[0]->m_insertion.x, 2000.0, kPeerTolerance);
    EXPECT_NEAR(texts[0]->m_insertion.y, 1000.0 - 50.0, kPeerTolerance);
}

// A dimension's own text: its measurement where it says "<>" or nothing, its words around it,
// nothing for a lone blank.
TEST(DxfPeerFiles, ADimensionsOwnTextTakesItsMeasurement)
{
    const std::string file = Fixture("dimensions.dxf");
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {{"<>", "4000"}, {"Span <> mm", "Span 4000 mm"}, {"fixed", "fixed"}, {" ", nullptr}};
    for (const auto& c : cases) {
        std::string text = file;
        const std::size_t at = text.find("\n  1\n<>\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 8, std::string("\n  1\n") + c.given + "\n");
        CDrawing d;
        ASSERT_EQ(Import(text, d), 0) << c.given;
        const std::vector<CText*> texts = OfKind<CText>(d.m_shapes);
        ASSERT_EQ(texts.size(), c.shown ? 4u : 3u) << c.given;
        if (c.shown)
            EXPECT_EQ(texts[0]->m_string.str(), c.shown);
        else
            EXPECT_EQ(texts[0]->m_string.str(), "3605.55");
    }
}

// A block's arcs and circles placed mirrored (a negative scale, a plane seen from below, a
// mirrored insert inside a scaled one) stay arcs and circles, where ezdxf puts them.
TEST(DxfPeerFiles, ArcsOfMirroredInsertsStayArcs)
{
    const struct {
        double cx, cy, r, sx, sy, ex, ey;
    } arcs[] = {{14.669872981, -0.767949192, 3.0, 11.850795119, -1.794009622, 13.643812551, 2.05112867},
                {-45.0, 2.0, 3.0, -47.954423259, 2.520944533, -44.479055467, 4.954423259},
                {50.0, 4.0, 6.0, 44.091153482, 5.041889066, 51.041889066, 9.908846518}};
    const struct {
        double cx, cy, r;
    } circles[] = {{22.964101615, 2.866025404, 2.0}, {-36.0, 1.0, 2.0}, {68.0, 2.0, 4.0}};
    CDrawing d;
    ASSERT_EQ(Import(Fixture("mirrored_arcs.dxf"), d), 0);
    std::vector<CShape*> all;
    Flatten(d.m_shapes, all);
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* arc = dynamic_cast<const CArc*>(all[2 * i]);
        const auto* circle = dynamic_cast<const CCircle*>(all[2 * i + 1]);
        ASSERT_NE(arc, nullptr) << KindOf(all[2 * i]);
        ASSERT_NE(circle, nullptr) << KindOf(all[2 * i + 1]);
        EXPECT_LT(arc->Centre().Distance(CDPoint(arcs[i].cx, arcs[i].cy)), 1e-6);
        EXPECT_NEAR(arc->Radius(), arcs[i].r, 1e-6);
        // The same ends, either way round, and the quarter between them, not the rest.
        const CDPoint s(arcs[i].sx, arcs[i].sy), e(arcs[i].ex, arcs[i].ey);
        const bool forward = arc->Start().Distance(s) < arc->Start().Distance(e);
        EXPECT_LT(arc->Start().Distance(forward ? s : e), 1e-6);
        EXPECT_LT(arc->End().Distance(forward ? e : s), 1e-6);
        EXPECT_NEAR(arc->Sweep(), 90.0 * M_PI / 180.0, 1e-9);
        EXPECT_LT(circle->Centre().Distance(CDPoint(circles[i].cx, circles[i].cy)), 1e-6);
        EXPECT_NEAR(circle->Centre().Distance(circle->RadiusPoint()), circles[i].r, 1e-6);
    }
}

// A file that breaks off before its end keeps what was read: the two lines, and the message
// that the file ended early.
TEST(DxfPeerFiles, AFileThatBreaksOffKeepsWhatWasRead)
{
    CDrawing d;
    EXPECT_EQ(Import(Fixture("no_eof.dxf"), d), kDxfEndOfFile);
    EXPECT_EQ(OfKind<CLine>(d.m_shapes).size(), 2u);
}

// A 2 x 2 array turned 30 degrees: its rows and columns run along the insert's turned axes,
// where ezdxf puts the four copies.
TEST(DxfPeerFiles, ATurnedArrayRunsAlongTheInsertsAxes)
{
    const CDPoint peer[] = {{0.0, 0.0}, {25.980762114, 15.0}, {-10.0, 17.320508076}, {15.980762114, 32.320508076}};
    CDrawing d;
    ASSERT_EQ(Import(Fixture("minsert_turned.dxf"), d), 0);
    const std::vector<CCircle*> circles = OfKind<CCircle>(d.m_shapes);
    ASSERT_EQ(circles.size(), 4u);
    for (const CDPoint& p : peer) {
        const bool found = std::any_of(circles.begin(), circles.end(),
                                       [&](const CCircle* c) { return c->Centre().Distance(p) < 1e-6; });
        EXPECT_TRUE(found) << p.x << " " << p.y;
    }
}

// 3D faces come in as the edges ezdxf draws in plan: a face of shown edges as one closed,
// unfilled outline (a triangle's repeated corner adds no edge), the shown edges of another
// alone, and nothing of a face whose edges are all hidden.
TEST(DxfPeerFiles, ThreeDFacesComeInAsTheirShownEdges)
{
    CDrawing d;
    ASSERT_EQ(Import(Fixture("faces3d.dxf"), d), 0);
    const std::vector<CShape*> shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 4u);
    const struct {
        std::vector<CDPoint> corners;
    } closed[] = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {{{20, 0}, {30, 0}, {25, 8}}}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // A closed outline of lines is the program's closed polygon.
        const auto* outline = dynamic_cast<const CPolyCurve*>(shapes[i]);
        ASSERT_NE(outline, nullptr) << KindOf(shapes[i]);
        EXPECT_TRUE(outline->GetBrush().IsEmpty());
        std::vector<CDPoint> nodes;
        for (POSITION pos = outline->Nodes().GetHeadPosition(); pos;) {
            const auto* node = static_cast<const CDPointType*>(outline->Nodes().GetNext(pos));
            nodes.emplace_back(node->x, node->y);
        }
        const std::vector<CDPoint>& corners = closed[i].corners;
        ASSERT_EQ(nodes.size(), corners.size() + 1);
        for (std::size_t k = 0; k < nodes.size(); ++k)
            EXPECT_LT(nodes[k].Distance(corners[k % corners.size()]), 1e-9) << k;
    }
    const CDPoint edges[][2] = {{{50, 0}, {50, 10}}, {{40, 10}, {40, 0}}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* line = dynamic_cast<const CLine*>(shapes[2 + i]);
        ASSERT_NE(line, nullptr) << KindOf(shapes[2 + i]);
        EXPECT_LT(line->Start().Distance(edges[i][0]), 1e-9) << i;
        EXPECT_LT(line->End().Distance(edges[i][1]), 1e-9) << i;
    }
}

// True colours on a layer and on entities (over a colour number too) come in as those colours; a
// locked layer comes in shown but locked; each polyline segment keeps its own mean width; a trace
// is filled as a solid is.
TEST(DxfPeerFiles, TrueColoursLockedLayersSegmentWidthsAndTraces)
{
    CDrawing d;
    ASSERT_EQ(Import(Fixture("colours_widths.dxf"), d), 0);
    const std::vector<CShape*> shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 7u);
    const COLORREF colours[] = {RGB(200, 100, 50), RGB(10, 200, 30), RGB(0, 0, 160)};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(shapes[i]->GetPen().m_colour, colours[i]) << i;
    const CLayer* fixed = d.m_layers.FindByName("Fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(shapes[3]->GetLayer(), fixed->m_id);
    EXPECT_TRUE(fixed->m_visible);
    EXPECT_FALSE(fixed->m_editable);
    EXPECT_TRUE(d.m_layers.FindByName("Warm")->m_editable);

    // Widths (start, end) 1 to 3 and 0.5 to 0.5; and 0.5 to 1.5 and 4 to 4.
    const double widths[][2] = {{2.0, 0.5}, {1.0, 4.0}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* group = dynamic_cast<const CGroup*>(shapes[4 + i]);
        ASSERT_NE(group, nullptr) << KindOf(shapes[4 + i]);
        const std::vector<CShape*> parts = Shapes(group->GetMembers());
        ASSERT_EQ(parts.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(KindOf(parts[k]), "CLine");
            EXPECT_NEAR(parts[k]->GetPen().m_width, widths[i][k], 1e-9) << k;
        }
    }
    const auto* trace = dynamic_cast<const CPolyCurve*>(shapes[6]);
    ASSERT_NE(trace, nullptr) << KindOf(shapes[6]);
    EXPECT_FALSE(trace->GetBrush().IsEmpty());
}

// A polyline's bulge seen from below in a block inserted turned stays an arc, where ezdxf puts
// it; a circle and an arc on tilted planes are the ellipses ezdxf shows in plan.
TEST(DxfPeerFiles, PlanesSeenFromBelowOrTiltedShowAsThePeerShowsThem)
{
    CDrawing d;
    ASSERT_EQ(Import(Fixture("planes.dxf"), d), 0);
    const std::vector<CShape*> shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 3u);
    // The insert's polyline: a path of the bulge's arc and a line.
    const auto* insert = dynamic_cast<const CGroup*>(shapes[0]);
    ASSERT_NE(insert, nullptr) << KindOf(shapes[0]);
    const std::vector<CShape*> members = Shapes(insert->GetMembers());
    ASSERT_EQ(members.size(), 1u);
    const auto* polyline = dynamic_cast<const CPath*>(members[0]);
    ASSERT_NE(polyline, nullptr) << KindOf(members[0]);
    const std::vector<CShape*> segments = Shapes(polyline->Segments());
    ASSERT_EQ(segments.size(), 2u);
    const auto* arc = dynamic_cast<const CArc*>(segments[0]);
    ASSERT_NE(arc, nullptr) << "the bulge is an arc, not " << KindOf(segments[0]);
    EXPECT_LT(arc->Centre().Distance(CDPoint(43.794872981, 50.747595264)), 1e-6);
    EXPECT_NEAR(arc->Radius(), 6.25, 1e-6);
    const CDPoint s(50.0, 50.0), e(41.339745962, 45.0);
    const bool forward = arc->Start().Distance(s) < arc->Start().Distance(e);
    EXPECT_LT(arc->Start().Distance(forward ? s : e), 1e-6);
    EXPECT_LT(arc->End().Distance(forward ? e : s), 1e-6);

    const std::vector<std::vector<CDPoint>> peer = {
        {{-14.0, -2.8}, {-12.828427125, -5.0627417}, {-10.0, -6.0}, {-7.171572875, -5.0627417}, {-6.0, -2.8},
         {-7.171572875, -0.5372583}, {-10.0, 0.4}, {-12.828427125, -0.5372583}},
        {{-18.700161089, 0.638155725}, {-20.057338036, -0.239879958}, {-21.127803346, -1.558541382},
         {-21.812468221, -3.195765203}, {-22.047955904, -5.0}, {-21.812468221, -6.804234797},
         {-21.127803346, -8.441458618}, {-20.057338036, -9.760120042}, {-18.700161089, -10.638155725}}};
    for (std::size_t i = 0; i < peer.size(); ++i) {
        SCOPED_TRACE(i);
        CShape* shape = shapes[1 + i];
        CIntersectParams tol;
        for (const CDPoint& p : peer[i])
            EXPECT_LT(shape->DistanceTo(p, &tol, 0), kPeerTolerance) << p.x << " " << p.y;
        CDRect box;
        ASSERT_TRUE(shape->GetStoredExtent(&box));
        // The circle is 8 wide and 6.4 high in plan; the arc spans its points' heights.
        EXPECT_NEAR(std::fabs(box.Height()), i == 0 ? 6.4 : 11.276311450, kPeerTolerance);
    }
    CDPoint start, end;
    ASSERT_TRUE(shapes[2]->GetStartPoint(&start));
    ASSERT_TRUE(shapes[2]->GetEndPoint(&end));
    const bool along = start.Distance(peer[1].front()) < start.Distance(peer[1].back());
    EXPECT_LT(start.Distance(along ? peer[1].front() : peer[1].back()), kPeerTolerance);
    EXPECT_LT(end.Distance(along ? peer[1].back() : peer[1].front()), kPeerTolerance);
}

// An INSERT whose block comes later in the file (ENTITIES before BLOCKS) is placed where ezdxf
// places it, in its turn among the shapes; one of a block the file does not hold is counted
// among what was left out.
TEST(DxfPeerFiles, AnInsertBeforeItsBlockIsPlacedAndAMissingOneIsTold)
{
    const std::string text = Fixture("late_block.dxf");
    CDrawing d;
    WithDefaultLineTypes(d);
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CKVDXF dxf;
    dxf.m_mmFlag = 1;
    CShapePen pen;
    pen.SetDefault();
    ASSERT_EQ(dxf.Import(ar, text.size(), 100.0, &d, 1, pen, CShapeBrush()), 0);
    EXPECT_EQ(dxf.SkippedKinds(), "INSERT (block missing) 1");
    const std::vector<CShape*> shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 2u);
    const std::vector<CLine*> placed = OfKind<CLine>(d.m_shapes);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(dynamic_cast<CGroup*>(shapes[0]), nullptr) << "the insert keeps its place before the line";
    EXPECT_LT(placed[0]->Start().Distance(CDPoint(10.0, 0.0)), 1e-9);
    EXPECT_LT(placed[0]->End().Distance(CDPoint(13.0, 0.0)), 1e-9);
    EXPECT_LT(placed[1]->Start().Distance(CDPoint(0.0, 5.0)), 1e-9);
}
