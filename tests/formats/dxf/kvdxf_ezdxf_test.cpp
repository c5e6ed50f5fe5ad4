// Every DXF the writer makes is read and audited by an independent reader (ezdxf), and the
// entities it finds are compared with what was drawn.
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "text/text.h"

using namespace dxftest;

namespace {
struct Entity {
    std::string kind;
    std::string layer;
    std::vector<double> numbers;
};

// Runs the checker on a written file; the audit's error count and the entities.
bool RunEzdxf(const std::string& dxf, int& auditErrors, std::vector<Entity>& entities)
{
    // A file of the running test's own: the tests run side by side.
    const std::string path = std::string(OSTRELA_TEST_OUTPUT) + "/dxf_ezdxf_check_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dxf";
    std::ofstream(path, std::ios::binary) << dxf;
    const std::string command = std::string("/usr/bin/python3 ") + OSTRELA_EZDXF_CHECK + " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    if (pclose(pipe) != 0)
        return false;
    std::istringstream lines(out);
    std::string line;
    auditErrors = -1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Entity e;
        words >> e.kind;
        if (e.kind == "AUDIT") {
            words >> auditErrors;
            continue;
        }
        words >> e.layer;
        for (double v; words >> v;)
            e.numbers.push_back(v);
        entities.push_back(e);
    }
    return auditErrors >= 0;
}

// Coordinates within 1e-9; the angles of arcs (the last two numbers) within 1e-7 degrees, which
// is the arc's own precision and well below 1e-9 of its end points' coordinates.
void ExpectNumbers(const Entity& e, const std::vector<double>& expected)
{
    ASSERT_EQ(e.numbers.size(), expected.size()) << e.kind;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const bool angle = e.kind == "ARC" && i >= 3;
        EXPECT_NEAR(e.numbers[i], expected[i], angle ? 1e-7 : 1e-9) << e.kind << " " << i;
    }
}
}  // namespace

TEST(DxfEzdxf, ADrawingOfEveryKindIsAuditedCleanAndComparedEntityByEntity)
{
    CDrawing d;
    CLayer* named = CLayerList::NewLayer("Outline parts", "");
    d.m_layers.AddLayer(named);
    const int layer = named->m_id;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 5), &pen, &none, layer));
    d.AddShape(new CArc(CDPoint(20, 0), TRUE, 5.0, 30.0, 90.0, 0, &pen, &none, kArcOpen, layer));
    d.AddShape(new CCircle(CDPoint(40, 0), 3.0, 0.0, 0, &pen, &none, layer));
    d.AddShape(new CSinglePoint(CDPoint(1, 2), pen, none, layer, 0));
    auto* path = new CPath(&pen, &none, layer, 0);
    path->AddSegment(new CLine(CDPoint(50, 0), CDPoint(60, 0), &pen, &none, layer));
    path->AddSegment(new CLine(CDPoint(60, 0), CDPoint(60, 10), &pen, &none, layer));
    path->Recalc();
    d.AddShape(path);
    auto* curve = new CPolyCurve(pen, none, layer);
    curve->AddTailNode(new CDPointType(70, 0, kNodeMoveTo));
    curve->AddTailNode(new CDPointType(75, 5, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(80, 5, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(85, 0, kNodeCubicEnd));
    curve->Recalc();
    d.AddShape(curve);
    auto* group = new CGroup();
    group->GetMembers().AddShape(new CLine(CDPoint(0, 20), CDPoint(5, 20), &pen, &none, layer));
    group->GetMembers().AddShape(new CCircle(CDPoint(0, 30), 2.0, 0.0, 0, &pen, &none, layer));
    group->Recalc();
    d.AddShape(group);

    for (int arcMode : {0, 1}) {
        int errors = -1;
        std::vector<Entity> entities;
        ASSERT_TRUE(RunEzdxf(Export(d, arcMode), errors, entities)) << "ezdxf could not read the file";
        EXPECT_EQ(errors, 0);
        ASSERT_GE(entities.size(), 8u);
        for (const Entity& e : entities)
            EXPECT_EQ(e.layer, "Outline_parts") << e.kind;
        EXPECT_EQ(entities[0].kind, "LINE");
        ExpectNumbers(entities[0], {0, 0, 10, 5});
        if (arcMode == 0) {
            EXPECT_EQ(entities[1].kind, "ARC");
            ExpectNumbers(entities[1], {20, 0, 5, 30, 120});
        } else {
            EXPECT_EQ(entities[1].kind, "POLYLINE");
            EXPECT_NEAR(entities[1].numbers.front(), 20 + 5 * std::cos(M_PI / 6), 1e-9);
        }
        EXPECT_EQ(entities[2].kind, "CIRCLE");
        ExpectNumbers(entities[2], {40, 0, 3});
        EXPECT_EQ(entities[3].kind, "POINT");
        ExpectNumbers(entities[3], {1, 2});
        EXPECT_EQ(entities[4].kind, "LINE");
        ExpectNumbers(entities[4], {50, 0, 60, 0});
        EXPECT_EQ(entities[5].kind, "LINE");
        ExpectNumbers(entities[5], {60, 0, 60, 10});
        // The curve as a point list from its start to its end.
        EXPECT_EQ(entities[6].kind, "POLYLINE");
        ASSERT_GE(entities[6].numbers.size(), 4u);
        EXPECT_NEAR(entities[6].numbers[0], 70, 1e-9);
        EXPECT_NEAR(entities[6].numbers[entities[6].numbers.size() - 2], 85, 1e-9);
        EXPECT_EQ(entities[7].kind, "LINE");
        ExpectNumbers(entities[7], {0, 20, 5, 20});
        EXPECT_EQ(entities[8].kind, "CIRCLE");
    }
}

TEST(DxfEzdxf, ImportedPeerFilesWrittenAgainAreAuditedClean)
{
    for (const char* release : {"R12", "R2000", "R2007", "R2018"}) {
        std::ifstream in(std::string(OSTRELA_TEST_DATA) + "/dxf/peer_" + release + ".dxf", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CDrawing d;
        ASSERT_EQ(Import(text.str(), d), 0) << release;
        int errors = -1;
        std::vector<Entity> entities;
        ASSERT_TRUE(RunEzdxf(Export(d), errors, entities)) << release;
        EXPECT_EQ(errors, 0) << release;
        EXPECT_GE(entities.size(), 10u) << release;
    }
}
