// Files another DXF program wrote (ezdxf, tests/formats/dxf/ezdxf_fixtures.py), read where that
// program places their points: ellipses seen from below, line types taken from layers named in
// another case, dimensions with their flags, arcs of mirrored inserts, and a file that breaks off.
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
