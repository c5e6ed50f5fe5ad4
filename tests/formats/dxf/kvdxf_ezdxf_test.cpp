// Every DXF the writer makes is read and audited by an independent reader (ezdxf), and the
// entities it finds are compared with what was drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <iterator>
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
#include "tests/formats/closedarccases.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "text/text.h"

using namespace dxftest;

namespace {
struct Entity {
    std::string kind;
    std::string layer;
    std::vector<double> numbers;
    // Thickness, line weight (hundredths of a millimetre, -1 by layer) and a polyline's widths.
    double thickness = 0.0;
    int lineWeight = -1;
    double startWidth = 0.0, endWidth = 0.0;
};

// Runs one of the ezdxf scripts on the text as a file of the running test's own (the tests run
// side by side); its output, or false when it could not run or failed.
bool RunScript(const char* script, const std::string& dxf, std::string& out)
{
    const std::string path = std::string(OSTRELA_TEST_OUTPUT) + "/dxf_ezdxf_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dxf";
    std::ofstream(path, std::ios::binary) << dxf;
    const std::string command = std::string("/usr/bin/python3 ") + script + " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    return pclose(pipe) == 0;
}

// The names of the layers switched off, locked and frozen.
struct LayerStates {
    std::vector<std::string> off, locked, frozen;
};

// Runs the checker on a written file; the audit's error count, the unit the head names, the
// entities and the layers' states.
bool RunEzdxf(const std::string& dxf, int& auditErrors, std::vector<Entity>& entities, int* units = nullptr,
              LayerStates* layers = nullptr)
{
    std::string out;
    if (!RunScript(OSTRELA_EZDXF_CHECK, dxf, out))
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
        if (e.kind == "UNITS") {
            if (units)
                words >> *units;
            continue;
        }
        if (e.kind == "PEN") {
            if (!entities.empty()) {
                Entity& last = entities.back();
                words >> last.thickness >> last.lineWeight >> last.startWidth >> last.endWidth;
            }
            continue;
        }
        if (e.kind == "LAYEROFF" || e.kind == "LAYERLOCKED" || e.kind == "LAYERFROZEN") {
            std::string name;
            words >> name;
            if (layers)
                (e.kind == "LAYEROFF" ? layers->off : e.kind == "LAYERLOCKED" ? layers->locked : layers->frozen)
                    .push_back(name);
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
        int errors = -1, units = -1;
        std::vector<Entity> entities;
        ASSERT_TRUE(RunEzdxf(Export(d, arcMode), errors, entities, &units)) << "ezdxf could not read the file";
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(units, CKVDXF::kUnitsMillimetres);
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

// A pen's width is written where the file's version keeps widths: a wide line, arc or circle
// becomes a polyline of the pen's width (an arc's with its bulge, a circle's of two half turns),
// as a point list is; never a line weight, which the version does not know, nor a thickness,
// which 3D readers take for walls. Read back, each is its own kind again at its exact width.
TEST(DxfEzdxf, APensWidthIsWrittenAsAPolylinesWidthNeverAsWeightOrThickness)
{
    CDrawing d;
    CShapeBrush none;
    const auto penOf = [](double width) {
        CShapePen pen;
        pen.SetDefault();
        pen.m_width = width;
        return pen;
    };
    const CShapePen half = penOf(0.5), two = penOf(2.0), three = penOf(3.0), curveWidth = penOf(0.7);
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &half, &none, 1));
    d.AddShape(new CArc(CDPoint(20, 0), TRUE, 5.0, 30.0, 90.0, 0, &two, &none, kArcOpen, 1));
    d.AddShape(new CCircle(CDPoint(40, 0), 3.0, 0.0, 0, &three, &none, 1));
    auto* curve = new CPolyCurve(curveWidth, none, 1);
    curve->AddTailNode(new CDPointType(70, 0, kNodeMoveTo));
    curve->AddTailNode(new CDPointType(75, 5, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(80, 5, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(85, 0, kNodeCubicEnd));
    curve->Recalc();
    d.AddShape(curve);
    d.AddShape(new CLine(CDPoint(0, 20), CDPoint(10, 20), &curveWidth, &none, 1));
    const CShapePen hairline = penOf(0.0);
    d.AddShape(new CArc(CDPoint(20, 20), TRUE, 5.0, 30.0, 90.0, 0, &hairline, &none, kArcOpen, 1));
    const std::string text = Export(d);
    EXPECT_EQ(text.find("\r\n39\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n370\r\n"), std::string::npos);

    int errors = -1;
    std::vector<Entity> entities;
    ASSERT_TRUE(RunEzdxf(text, errors, entities)) << "ezdxf could not read the file";
    EXPECT_EQ(errors, 0);
    const struct {
        const char* kind;
        double width;
        const char* kindBack;
        std::vector<double> points;   // the polyline's vertices, where they say something
    } expected[] = {{"POLYLINE", 0.5, "CLine", {0, 0, 10, 0}},
                    {"POLYLINE", 2.0, "CArc",
                     {20 + 5 * std::cos(M_PI / 6), 5 * std::sin(M_PI / 6), 20 + 5 * std::cos(2 * M_PI / 3),
                      5 * std::sin(2 * M_PI / 3)}},
                    {"POLYLINE", 3.0, "CCircle", {43, 0, 37, 0, 43, 0}},
                    {"POLYLINE", 0.7, "CPolyCurve", {}},
                    {"POLYLINE", 0.7, "CLine", {0, 20, 10, 20}},
                    {"ARC", 0.0, "CArc", {}}};
    ASSERT_EQ(entities.size(), std::size(expected));
    for (std::size_t i = 0; i < entities.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entities[i].kind, expected[i].kind);
        EXPECT_EQ(entities[i].thickness, 0.0);
        EXPECT_EQ(entities[i].lineWeight, -1);
        EXPECT_NEAR(entities[i].startWidth, expected[i].width, 1e-12);
        EXPECT_NEAR(entities[i].endWidth, expected[i].width, 1e-12);
        if (!expected[i].points.empty())
            ExpectNumbers(entities[i], expected[i].points);
    }

    CDrawing back;
    ASSERT_EQ(Import(text, back), 0);
    const std::vector<CShape*> shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), std::size(expected));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        if (std::string(expected[i].kindBack) != "CPolyCurve") {
            EXPECT_EQ(KindOf(shapes[i]), expected[i].kindBack);
        }
        EXPECT_NEAR(shapes[i]->GetPen().m_width, expected[i].width, 1e-12) << KindOf(shapes[i]);
    }
    // The arc and the circle come back where they were.
    const auto* arc = dynamic_cast<const CArc*>(shapes[1]);
    const auto* circle = dynamic_cast<const CCircle*>(shapes[2]);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(arc->Centre().x, 20.0, 1e-9);
    EXPECT_NEAR(arc->Centre().y, 0.0, 1e-9);
    EXPECT_NEAR(arc->Radius(), 5.0, 1e-9);
    EXPECT_NEAR(arc->End().x, 20 + 5 * std::cos(2 * M_PI / 3), 1e-9);
    EXPECT_NEAR(arc->End().y, 5 * std::sin(2 * M_PI / 3), 1e-9);
    EXPECT_NEAR(circle->Centre().x, 40.0, 1e-9);
    EXPECT_NEAR(circle->Radius(), 3.0, 1e-9);
}

// A layer's state goes with it: switched off with the format's mark (a negative colour), a
// layer that cannot be edited locked, and one neither shown nor editable (the tool paths on the
// make layers) frozen and off. The peer reads them so, and reading the file back gives each
// layer its state again.
TEST(DxfEzdxf, LayerStatesAreWrittenAndComeBack)
{
    struct Case {
        const char* name;
        int visible, editable;
        bool off, locked, frozen;
    };
    const Case cases[] = {{"Tool_paths", 0, 0, true, false, true},
                          {"Locked", 1, 0, false, true, false},
                          {"Hidden", 0, 1, true, false, false},
                          {"Board", 1, 1, false, false, false}};
    CDrawing d;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    double y = 0.0;
    for (const Case& c : cases) {
        CLayer* layer = CLayerList::NewLayer(c.name, "");
        d.m_layers.AddLayer(layer);
        layer->m_visible = c.visible;
        layer->m_editable = c.editable;
        d.AddShape(new CLine(CDPoint(0, y), CDPoint(10, y), &pen, &none, layer->m_id));
        y += 5.0;
    }
    const std::string text = Export(d);

    int errors = -1;
    std::vector<Entity> entities;
    LayerStates states;
    ASSERT_TRUE(RunEzdxf(text, errors, entities, nullptr, &states)) << "ezdxf could not read the file";
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(entities.size(), std::size(cases));
    CDrawing back;
    ASSERT_EQ(Import(text, back), 0);
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(has(states.off, c.name), c.off);
        EXPECT_EQ(has(states.locked, c.name), c.locked);
        EXPECT_EQ(has(states.frozen, c.name), c.frozen);
        const CLayer* layer = back.m_layers.FindByName(c.name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->m_visible, c.visible);
        // A layer switched off is not edited either.
        EXPECT_EQ(layer->m_editable, c.visible ? c.editable : 0);
    }
    // The mark is no colour: every line takes the layer's colour number alike.
    const std::vector<CShape*> shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), std::size(cases));
    for (const CShape* shape : shapes)
        EXPECT_EQ(shape->GetPen().m_colour, shapes[0]->GetPen().m_colour);
}

namespace {
// The shapes of a list, the members of groups and the segments of paths in their place.
void Flatten(const CShapeList& list, std::vector<const CShape*>& out)
{
    for (const CShape* shape : Shapes(list)) {
        if (const auto* group = dynamic_cast<const CGroup*>(shape))
            Flatten(group->GetMembers(), out);
        else if (const auto* path = dynamic_cast<const CPath*>(shape))
            Flatten(path->Segments(), out);
        else
            out.push_back(shape);
    }
}
}  // namespace

// A chord or pie goes out closed, filled or not, alone or in a group, large or small: the peer
// finds its arc once and each straight side once as a line, or the whole closed outline once as
// a polyline (a fill adds its own lines, never a second outline). The program's own reader gets
// the same sides back.
TEST(DxfEzdxf, PiesAndChordsAreWrittenWithTheirSidesOnce)
{
    // All the figures side by side in one file: the peer starts once.
    const std::vector<closedarcs::Case> cases = closedarcs::AllCases();
    CDrawing d;
    for (const closedarcs::Case& c : cases)
        closedarcs::Build(c, d);
    const std::string text = Export(d);
    int errors = -1;
    std::vector<Entity> entities;
    ASSERT_TRUE(RunEzdxf(text, errors, entities)) << "ezdxf could not read the file";
    EXPECT_EQ(errors, 0);
    CDrawing back;
    ASSERT_EQ(Import(text, back), 0);
    std::vector<const CShape*> shapesBack;
    Flatten(back.m_shapes, shapesBack);
    // The figure's end point is made from its angles, a few billionths away from the exact one.
    constexpr double kNear = 1e-6;
    const auto isSide = [](const CDPoint& s, const CDPoint& e, const closedarcs::Side& side) {
        return (s.Distance(side.a) < kNear && e.Distance(side.b) < kNear)
               || (s.Distance(side.b) < kNear && e.Distance(side.a) < kNear);
    };
    for (const closedarcs::Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<closedarcs::Side> sides = c.Sides();
        int arcs = 0, outlines = 0;
        std::vector<int> sideLines(sides.size(), 0);
        for (const Entity& e : entities) {
            const std::vector<double>& n = e.numbers;
            if (e.kind == "ARC" && n.size() == 5 && CDPoint(n[0], n[1]).Distance(c.centre) < kNear
                && std::fabs(n[2] - c.radius) < kNear)
                ++arcs;
            for (std::size_t k = 0; k < sides.size(); ++k)
                if (e.kind == "LINE" && n.size() == 4 && isSide(CDPoint(n[0], n[1]), CDPoint(n[2], n[3]), sides[k]))
                    ++sideLines[k];
            if (e.kind == "POLYLINE" && n.size() >= 6) {
                // Closed, and through every corner of the figure.
                std::vector<CDPoint> corners = {c.Start(), c.End()};
                if (c.kind == kArcPie)
                    corners.push_back(c.centre);
                bool all = CDPoint(n[0], n[1]).Distance(CDPoint(n[n.size() - 2], n.back())) < kNear;
                for (const CDPoint& corner : corners) {
                    bool found = false;
                    for (std::size_t i = 0; i + 1 < n.size(); i += 2)
                        found = found || CDPoint(n[i], n[i + 1]).Distance(corner) < kNear;
                    all = all && found;
                }
                outlines += all ? 1 : 0;
            }
        }
        const bool apart = arcs == 1 && outlines == 0
                           && std::all_of(sideLines.begin(), sideLines.end(), [](int k) { return k == 1; });
        const bool whole = arcs == 0 && outlines == 1
                           && std::all_of(sideLines.begin(), sideLines.end(), [](int k) { return k == 0; });
        EXPECT_TRUE(apart || whole) << "arcs " << arcs << ", closed outlines " << outlines << ", first side "
                                    << sideLines[0];
        // The program's own reader finds every side written as a line once.
        for (const closedarcs::Side& side : apart ? sides : std::vector<closedarcs::Side>{}) {
            int back = 0;
            for (const CShape* shape : shapesBack)
                if (const auto* line = dynamic_cast<const CLine*>(shape); line && isSide(line->Start(), line->End(), side))
                    ++back;
            EXPECT_EQ(back, 1) << "side from " << side.a.x << "," << side.a.y;
        }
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

namespace {
// Texts of every placement the format knows: turned, leaning, fitted between two points, centred
// on their middle, standing on their lowest descender, right-aligned hanging from their top,
// upside down, an attribute turned and leaning, and texts seen from below (turned, and
// right-aligned hanging from their top, leaning).
const char* const kPlacedTexts =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nTEXT\n10\n10\n20\n20\n40\n5\n50\n90\n1\nEF\n"
    "0\nTEXT\n10\n0\n20\n40\n40\n5\n51\n20\n1\nLean\n"
    "0\nTEXT\n10\n0\n20\n60\n11\n80\n21\n60\n40\n5\n72\n5\n1\nFITTED\n"
    "0\nTEXT\n10\n0\n20\n0\n11\n50\n21\n80\n40\n6\n72\n4\n1\nMID\n"
    "0\nTEXT\n10\n0\n20\n0\n11\n50\n21\n100\n40\n6\n72\n1\n73\n1\n1\nBot\n"
    "0\nTEXT\n10\n0\n20\n0\n11\n50\n21\n120\n40\n4\n50\n30\n72\n2\n73\n3\n1\nRT\n"
    "0\nTEXT\n10\n0\n20\n140\n40\n5\n71\n4\n1\nUP\n"
    "0\nINSERT\n2\nB\n66\n1\n10\n0\n20\n0\n"
    "0\nATTRIB\n10\n0\n20\n0\n11\n30\n21\n160\n40\n3\n50\n45\n51\n10\n72\n2\n74\n2\n2\nTAG\n1\nVAL\n"
    "0\nSEQEND\n"
    "0\nTEXT\n10\n10\n20\n180\n40\n5\n50\n30\n1\nBelow\n210\n0\n220\n0\n230\n-1\n"
    "0\nTEXT\n10\n0\n20\n0\n11\n20\n21\n200\n40\n4\n51\n15\n72\n2\n73\n3\n1\nRB\n210\n0\n220\n0\n230\n-1\n"
    "0\nENDSEC\n0\nEOF\n";

double Degrees360(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}
}  // namespace

TEST(DxfEzdxf, TextsStandWhereThePeerPutsThem)
{
    std::string out;
    ASSERT_TRUE(RunScript(OSTRELA_EZDXF_TEXT_PLACEMENT, kPlacedTexts, out)) << out;
    std::istringstream lines(out);
    std::vector<std::array<double, 4>> baselines;
    for (std::array<double, 4> b{}; lines >> b[0] >> b[1] >> b[2] >> b[3];)
        baselines.push_back(b);

    CDrawing d;
    ASSERT_EQ(Import(kPlacedTexts, d), 0);
    std::vector<CText*> texts;
    for (CShape* s : Shapes(d.m_shapes))
        if (auto* t = dynamic_cast<CText*>(s))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), baselines.size());
    // The peer measures letters by a font of its own: where a text starts or ends along its
    // baseline is compared only where the alignment puts the text's own point.
    constexpr double kTolerance = 0.01;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CText& t = *texts[i];
        const auto& b = baselines[i];
        const double share = t.m_alignment == kAlignCentred ? 0.5 : t.m_alignment == kAlignRight ? 1.0 : 0.0;
        EXPECT_NEAR(t.m_insertion.x, b[0] + share * (b[2] - b[0]), kTolerance) << t.m_string;
        EXPECT_NEAR(t.m_insertion.y, b[1] + share * (b[3] - b[1]), kTolerance) << t.m_string;
        // A text of a negative width runs against its angle.
        const double reading = t.m_orientation + (t.m_style.Style().m_widthFactor < 0.0 ? 180.0 : 0.0);
        const double peer = std::atan2(b[3] - b[1], b[2] - b[0]) * 180.0 / M_PI;
        EXPECT_NEAR(std::remainder(reading - peer, 360.0), 0.0, 1e-9) << t.m_string;
        // The letters turn with the text.
        EXPECT_NEAR(Degrees360(t.m_style.Style().m_angle), Degrees360(t.m_orientation), 1e-9) << t.m_string;
    }
    EXPECT_NEAR(texts[1]->m_style.Style().m_slant, 20.0, 1e-9);
    EXPECT_NEAR(texts[1]->m_slope, 20.0, 1e-9);
    EXPECT_NEAR(texts[7]->m_style.Style().m_slant, 10.0, 1e-9);

    // Turned a quarter anticlockwise about its point, the text fills the region left of and
    // above it: its letters lie on their backs, not upright one above the other.
    const CDRect turned = texts[0]->DisplayExtent();
    EXPECT_LT(turned.right, 10.0 + 0.1) << turned.left << " " << turned.right;
    EXPECT_LT(turned.left, 10.0 - 3.0);
    EXPECT_GT(turned.bottom, 20.0 - 0.1);
    EXPECT_GT(turned.top, 20.0 + 5.0);
    // The fitted text's letters advance from one point to the other; its letters lie between
    // them, inside by their side bearings; its height is as given.
    EXPECT_NEAR(std::fabs(texts[2]->m_widestLine), 80.0, 0.01);
    const CDRect fitted = texts[2]->DisplayExtent();
    EXPECT_GT(fitted.left, 0.0);
    EXPECT_LT(fitted.left, 3.0);
    EXPECT_LT(fitted.right, 80.0);
    EXPECT_GT(fitted.right, 77.0);
    EXPECT_NEAR(texts[2]->m_style.Style().m_height, 5.0, 1e-9);
}

// Entities seen from below (extrusion 0, 0, -1), written by ezdxf: an LWPOLYLINE with a bulge
// and an INSERT of a block come in where ezdxf places them, mirrored, the bulge's bow too.
TEST(DxfEzdxf, EntitiesSeenFromBelowComeInWhereThePeerPutsThem)
{
    std::string out;
    ASSERT_TRUE(RunScript(OSTRELA_EZDXF_MIRRORED, "", out)) << out;
    std::map<std::string, std::vector<double>> placed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        for (double v; words >> v;)
            placed[kind].push_back(v);
    }
    ASSERT_EQ(placed["LINE"].size(), 4u) << out;
    ASSERT_EQ(placed["LWPOLYLINE"].size(), 6u) << out;
    ASSERT_EQ(placed["BOW"].size(), 2u) << out;
    const std::string path = std::string(OSTRELA_TEST_OUTPUT) + "/dxf_ezdxf_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dxf";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CDrawing d;
    ASSERT_EQ(Import(text, d), 0);
    const CLine* line = nullptr;
    const CPath* polyline = nullptr;
    for (CShape* s : Shapes(d.m_shapes)) {
        if (auto* group = dynamic_cast<CGroup*>(s))
            for (CShape* member : Shapes(group->GetMembers()))
                line = line ? line : dynamic_cast<const CLine*>(member);
        polyline = polyline ? polyline : dynamic_cast<const CPath*>(s);
    }
    ASSERT_NE(line, nullptr);
    ASSERT_NE(polyline, nullptr);
    const std::vector<double>& l = placed["LINE"];
    EXPECT_NEAR(line->Start().x, l[0], 1e-9);
    EXPECT_NEAR(line->Start().y, l[1], 1e-9);
    EXPECT_NEAR(line->End().x, l[2], 1e-9);
    EXPECT_NEAR(line->End().y, l[3], 1e-9);
    const auto segments = Shapes(polyline->Segments());
    ASSERT_EQ(segments.size(), 2u);
    const std::vector<double>& v = placed["LWPOLYLINE"];
    CDPoint a, b, c;
    segments[0]->GetStartPoint(&a);
    segments[1]->GetStartPoint(&b);
    segments[1]->GetEndPoint(&c);
    for (const auto& [got, i] : {std::pair{a, 0}, std::pair{b, 2}, std::pair{c, 4}}) {
        EXPECT_NEAR(got.x, v[static_cast<std::size_t>(i)], 1e-9) << i;
        EXPECT_NEAR(got.y, v[static_cast<std::size_t>(i) + 1], 1e-9) << i;
    }
    CDRect bow;
    ASSERT_TRUE(segments[0]->GetStoredExtent(&bow));
    EXPECT_NEAR(std::min(bow.top, bow.bottom), placed["BOW"][1], 1e-6) << "the bow lies on the peer's side";
}

