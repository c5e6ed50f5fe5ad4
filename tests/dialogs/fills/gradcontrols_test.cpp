// The colour stops, blend markers and colour bar of the graduated page, on a graduated brush.
#include <gtest/gtest.h>

#include "dialogs/fills/gradcontrols.h"
#include "fills/tilefillvar.h"

namespace {

struct Gradient {
    Gradient(std::vector<float> positions)
    {
        brush.SetGraduated();
        fill = dynamic_cast<CGraduatedFillVar*>(brush.EditFill());
        fill->m_stopPositions = positions;
        fill->m_stopColours.clear();
        for (size_t i = 0; i < positions.size(); ++i)
            fill->m_stopColours.push_back(0xFF000000u | static_cast<DWORD>(i + 1));
    }
    CShapeBrush brush;
    CGraduatedFillVar* fill = nullptr;
};

TEST(GradientStops, AddRemoveAndMoveKeepTheOrder)
{
    Gradient g({0.0f, 0.5f, 1.0f});
    CGradFillPaintPotsButton stops;
    stops.SetBrush(&g.brush);
    // With the last stop selected the new stop goes between the last two, at their middle.
    stops.Selected = 2;
    ASSERT_TRUE(stops.AddStop(RGB(0, 0, 255)));
    EXPECT_EQ(stops.Selected, 2);
    EXPECT_EQ(g.fill->m_stopPositions, (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(g.fill->m_stopColours[2], 0xFF0000FFu);   // blue as ARGB, opaque
    EXPECT_EQ(stops.GetSelectedColour(), RGB(0, 0, 255));

    // Dragged past its neighbour, the stop moves with its colour and stays selected.
    stops.Selected = 1;
    const DWORD moved = g.fill->m_stopColours[1];
    ASSERT_TRUE(stops.MoveSelected(0.9f));
    EXPECT_EQ(stops.Selected, 2);
    EXPECT_EQ(g.fill->m_stopPositions, (std::vector<float>{0.0f, 0.75f, 0.9f, 1.0f}));
    EXPECT_EQ(g.fill->m_stopColours[2], moved);
    // Onto the position of another it lands after it; beyond the ends it is clamped.
    ASSERT_TRUE(stops.MoveSelected(0.75f));
    EXPECT_EQ(stops.Selected, 2);
    ASSERT_TRUE(stops.MoveSelected(-3.0f));
    EXPECT_EQ(stops.Selected, 1);
    EXPECT_EQ(g.fill->m_stopPositions[1], 0.0f);

    // Removing stops down to two, and no further.
    EXPECT_TRUE(stops.RemoveSelected());
    EXPECT_TRUE(stops.RemoveSelected());
    EXPECT_EQ(g.fill->m_stopPositions.size(), 2u);
    EXPECT_FALSE(stops.RemoveSelected());
    EXPECT_EQ(g.fill->m_stopPositions.size(), 2u);
}

TEST(GradientStops, TwoStopModeAndTheCountLimit)
{
    Gradient g({0.0f, 0.3f, 0.6f, 1.0f});
    CGradFillPaintPotsButton stops;
    stops.SetBrush(&g.brush);
    stops.TakeGeometry(RECT{0, 0, 217, 20});
    // A linear gradient with blends shows only the end stops, which cannot move.
    g.fill->m_useBlend = 1;
    stops.Selected = 3;
    EXPECT_EQ(stops.GetSelectedPosition(), 1.0f);
    EXPECT_FALSE(stops.MoveSelected(0.5f));
    EXPECT_FALSE(stops.AddStop(0));
    unsigned hit = 99;
    EXPECT_TRUE(stops.HitTest(stops.Strip.originX + 3, 5, &hit));
    EXPECT_EQ(hit, 0u);
    EXPECT_TRUE(stops.HitTest(stops.Strip.originX + stops.Strip.stripWidth + 3, 5, &hit));
    EXPECT_EQ(hit, 3u);
    EXPECT_FALSE(stops.HitTest(stops.Strip.LeftEdge(0.3f) + 3, 5, &hit));
    // Radial gradients keep every stop even with blends.
    g.fill->m_gradientType = kGradientRadial;
    EXPECT_TRUE(stops.HitTest(stops.Strip.LeftEdge(0.3f) + 3, 5, &hit));
    EXPECT_EQ(hit, 1u);

    g.fill->m_useBlend = 0;
    while (g.fill->m_stopPositions.size() < kMaxGradientPoints)
        ASSERT_TRUE(stops.AddStop(0));
    EXPECT_FALSE(stops.AddStop(0));
    EXPECT_EQ(g.fill->m_stopPositions.size(), static_cast<size_t>(kMaxGradientPoints));
}

TEST(BlendMarkers, AddRemoveMoveAndBlendsOff)
{
    Gradient g({0.0f, 1.0f});
    g.fill->m_useBlend = 1;
    g.fill->m_blendMode = kBlendCustom;
    g.fill->m_blendPositions = {0.0f, 0.5f, 1.0f};
    g.fill->m_blendFactors = {0.0f, 0.2f, 1.0f};
    CGradFillBlendMarkersButton markers;
    markers.SetBrush(&g.brush);
    markers.Selected = 2;
    ASSERT_TRUE(markers.AddMarker());
    EXPECT_EQ(markers.Selected, 2);
    EXPECT_FLOAT_EQ(g.fill->m_blendPositions[2], 0.75f);
    EXPECT_FLOAT_EQ(g.fill->m_blendFactors[2], 0.6f);
    EXPECT_FLOAT_EQ(markers.GetSelectedFactor(), 0.6f);

    markers.Selected = 1;
    ASSERT_TRUE(markers.MoveSelected(0.9f));
    EXPECT_EQ(markers.Selected, 2);
    EXPECT_FLOAT_EQ(g.fill->m_blendFactors[2], 0.2f);   // the factor travels with the marker
    EXPECT_TRUE(markers.RemoveSelected());
    EXPECT_TRUE(markers.RemoveSelected());
    EXPECT_FALSE(markers.RemoveSelected());   // two markers stay
    EXPECT_EQ(g.fill->m_blendPositions.size(), 2u);

    while (g.fill->m_blendPositions.size() < kMaxGradientPoints)
        ASSERT_TRUE(markers.AddMarker());
    EXPECT_FALSE(markers.AddMarker());

    // A bell blend still lets a marker be hit; blends off read 0.5 and hit nothing.
    markers.TakeGeometry(RECT{0, 0, 217, 20});
    g.fill->m_blendMode = kBlendBell;
    unsigned hit = 0;
    EXPECT_TRUE(markers.HitTest(markers.Strip.LeftEdge(g.fill->m_blendPositions[0]) + 2, 15, &hit));
    g.fill->m_useBlend = 0;
    EXPECT_FLOAT_EQ(markers.GetSelectedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(markers.GetSelectedFactor(), 0.5f);
    EXPECT_FALSE(markers.HitTest(markers.Strip.LeftEdge(g.fill->m_blendPositions[0]) + 2, 15, &hit));
    EXPECT_FALSE(markers.MoveSelected(0.3f));
}

TEST(ColourBar, ShowsTheColourSequenceLeftToRight)
{
    // A radial gradient of three stops: linear, all three colours kept, no rotation or tiling.
    Gradient radial({0.0f, 0.4f, 1.0f});
    radial.fill->m_gradientType = kGradientRadial;
    radial.fill->m_angle = 30.0;
    radial.fill->m_sizeMode = kTileRepeats;
    CShapeBrush bar;
    CGradFillColourBarButton::MakeBarBrush(radial.brush, bar);
    const auto* b = dynamic_cast<const CGraduatedFillVar*>(bar.GetFill());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_gradientType, kGradientLinear);
    EXPECT_EQ(b->m_stopColours.size(), 3u);
    EXPECT_EQ(b->m_angle, 0.0);
    EXPECT_EQ(b->m_sizeMode, kTileFitOnce);
    EXPECT_EQ(radial.fill->m_gradientType, kGradientRadial);   // the edited fill is untouched

    // A bell blend with four stops: a plain two-colour gradient from the first to the last.
    Gradient bell({0.0f, 0.2f, 0.7f, 0.9f});
    bell.fill->m_useBlend = 1;
    bell.fill->m_blendMode = kBlendBell;
    CGradFillColourBarButton::MakeBarBrush(bell.brush, bar);
    b = dynamic_cast<const CGraduatedFillVar*>(bar.GetFill());
    EXPECT_EQ(b->m_useBlend, 0);
    EXPECT_EQ(b->m_stopPositions, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(b->m_stopColours, (std::vector<DWORD>{0xFF000001u, 0xFF000004u}));
}

}  // namespace
