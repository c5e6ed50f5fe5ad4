// The board conversions of paths, their replacement by a single segment, and Explode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kConvertPen(kPenStylePlain, 0.3, 10.0, RGB(0, 0, 0), 0);

std::unique_ptr<CPath> ConvertPolyline(std::vector<CDPoint> points, int kind, int layer = 1)
{
    auto path = std::make_unique<CPath>(&kConvertPen, nullptr, layer, kind);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i - 1], points[i], &kConvertPen, nullptr, layer));
    path->Recalc();
    return path;
}

} // namespace

TEST(PathConvert, BoardPathsAndBack)
{
    RegisterShapeKinds();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 200, 0));
    auto filled = ConvertPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, kPathDrawing);
    filled->SetBrushRecalc(solid);
    CShapeListD out;
    ASSERT_EQ(filled->ConvertToPath(&out, nullptr, nullptr), 1);
    const CPath* area = AsPath(out.GetLastShape());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetKind(), kPathTrackArea);
    EXPECT_FALSE(area->HasFill());
    EXPECT_EQ(ConvertPolyline({{0, 0}, {4, 0}}, kPathDrawing)->ConvertToPath(&out, nullptr, nullptr), -1);

    // A track leaves the board on the Drawing layer with the colour its copper layer showed.
    CLayerListD layers;
    layers.ResetToDefaults();
    layers.EnsureBoardLayers(TRUE);
    CLayer* solder = layers.FindById(kLayerSolderSide);
    ASSERT_NE(solder, nullptr);
    solder->m_usesColour = 1;
    solder->m_colour = RGB(200, 0, 0);
    auto track = ConvertPolyline({{0, 0}, {4, 0}, {4, 4}}, kPathTrack, kLayerSolderSide);
    ASSERT_EQ(track->MakeBoardCopy(&out, &layers, kLayerAny), 1);
    const CPath* drawing = AsPath(out.GetLastShape());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetKind(), kPathDrawing);
    EXPECT_EQ(drawing->GetLayer(), kLayerDrawing);
    EXPECT_EQ(drawing->GetPen().m_colour, RGB(200, 0, 0));
    EXPECT_NE(layers.FindById(kLayerDrawing), nullptr);
    EXPECT_EQ(ConvertPolyline({{0, 0}, {4, 0}}, kPathDrawing)->MakeBoardCopy(&out, &layers, kLayerAny), 0);

    // A track on a copper layer with its own colour keeps its pen width and has no fill.
    auto onCopper = ConvertPolyline({{0, 0}, {4, 0}}, kPathTrack, kLayerSolderSide);
    EXPECT_TRUE(onCopper->ApplyLayerStyle(&layers));
    EXPECT_EQ(onCopper->GetPen().m_width, 0.3);
    EXPECT_EQ(onCopper->GetPen().m_colour, RGB(200, 0, 0));
    EXPECT_FALSE(onCopper->HasFill());
}

TEST(PathConvert, ReplacementAndExplode)
{
    RegisterShapeKinds();
    std::unique_ptr<CShape> line(ConvertPolyline({{0, 0}, {4, 0}}, kPathDrawing)->MakeReplacement(kLayerAny, nullptr));
    EXPECT_NE(dynamic_cast<CLine*>(line.get()), nullptr);
    EXPECT_EQ(ConvertPolyline({{0, 0}, {4, 0}}, kPathTrack)->MakeReplacement(kLayerAny, nullptr), nullptr);

    // Lines of one pen join into a poly-curve that carries the path's fill; a poly-curve of one
    // piece is that piece; a second pen keeps the path.
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 200, 0));
    const CShapePen otherPen(kPenStylePlain, 0.5, 10.0, RGB(0, 0, 0), 0);
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        bool filled;
        bool secondPen;
        const char* result;   // the class of the replacement, or null for none
        int members;
    };
    const Case cases[] = {
        {"open lines", {{0, 0}, {4, 0}, {4, 4}}, false, false, "CPolyCurve", 2},
        {"filled lines", {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, true, false, "CPolyCurve", 3},
        {"one filled line", {{0, 0}, {4, 0}}, true, false, "CLine", 1},
        {"two pens", {{0, 0}, {4, 0}, {4, 4}}, false, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = ConvertPolyline(c.points, kPathDrawing);
        if (c.secondPen)
            path->AddSegment(new CLine(c.points.back(), CDPoint(9, 9), &otherPen, nullptr, 1));
        if (c.filled)
            path->SetBrushRecalc(solid);
        std::unique_ptr<CShape> replacement(path->MakeReplacement(kLayerAny, nullptr));
        if (!c.result) {
            EXPECT_EQ(replacement, nullptr);
            continue;
        }
        ASSERT_NE(replacement, nullptr);
        EXPECT_STREQ(replacement->GetRuntimeClass()->m_lpszClassName, c.result);
        EXPECT_EQ(replacement->CountMembers(), c.members);
        EXPECT_FALSE(replacement->GetPen().Differs(kConvertPen));
        if (c.filled && c.members > 1) {
            EXPECT_FALSE(replacement->GetBrush().Differs(solid));
        }
    }

    CExplodeSettings settings;
    CShapeListD out;
    // One level: a track becomes one-segment tracks, a drawing path its segments, a path of two
    // runs its runs; a track area does not explode.
    EXPECT_EQ(ConvertPolyline({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, kPathTrack)->Explode(&out, &settings, nullptr), 3);
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const CPath* piece = AsPath(out.GetNextShape(pos));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetKind(), kPathTrack);
        EXPECT_EQ(piece->CountMembers(), 1);
    }
    out.DeleteAll();
    EXPECT_EQ(ConvertPolyline({{0, 0}, {1, 0}, {1, 1}}, kPathDrawing)->Explode(&out, &settings, nullptr), 2);
    EXPECT_NE(dynamic_cast<CLine*>(out.GetFirstShape()), nullptr);
    out.DeleteAll();
    auto runs = ConvertPolyline({{0, 0}, {1, 0}, {1, 1}}, kPathDrawing);
    runs->AddSegment(new CLine(CDPoint(5, 5), CDPoint(6, 5), &kConvertPen, nullptr, 1));
    runs->Recalc();
    EXPECT_EQ(runs->Explode(&out, &settings, nullptr), 2);
    EXPECT_EQ(out.GetFirstShape()->CountMembers(), 2);
    out.DeleteAll();
    EXPECT_EQ(ConvertPolyline({{0, 0}, {1, 0}, {0, 0}}, kPathTrackArea)->Explode(&out, &settings, nullptr), -1);
}
