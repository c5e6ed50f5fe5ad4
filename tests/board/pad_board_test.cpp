// Which drill of a board setup drills a pad's hole.
#include <gtest/gtest.h>

#include "board/pad.h"
#include "output/pcbengravesetup.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {

// Holes either side of each enabled drill. A drill takes a hole less than 0.1 mm from its own
// diameter, never one exactly 0.1 mm away, whichever way the decimal sizes round in binary; of
// two drills in reach the nearer one drills. A hole no drill takes is left to the spot.
TEST(PadHoles, EachHoleIsDrilledOnlyByADrillLessThanATenthAway)
{
    CPCBEngraveSetup setup;
    setup.m_bEngraver = TRUE;
    setup.m_bSlotDrill = TRUE;
    setup.m_slotDrill.m_dDiameter = 0.5;
    const double drills[kBoardDrillCount] = {0.8, 1.0, 1.2, 1.5};
    for (int i = 0; i < kBoardDrillCount; ++i) {
        setup.m_drills[static_cast<size_t>(i)].m_bEnabled = TRUE;
        setup.m_drills[static_cast<size_t>(i)].m_dDiameter = drills[i];
    }
    struct Case {
        double hole;
        int drill;   // index of the drill that drills it, -1 for none
    };
    const Case cases[] = {
        {0.7, -1},  {0.75, 0},   {0.85, 0},   {0.9, -1},   {0.9001, 1}, {0.95, 1}, {1.05, 1},
        {1.0999, 1}, {1.1, -1},  {1.1001, 2}, {1.15, 2},   {1.25, 2},   {1.3, -1}, {1.4, -1},
        {1.45, 3},  {1.55, 3},   {1.6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole);
        CPad pad;
        pad.m_centre = CDPoint(4.0, 3.0);
        pad.m_holeDiameter = c.hole;
        EXPECT_EQ(setup.CanDrillHole(c.hole) != FALSE, c.drill >= 0);
        EXPECT_EQ(setup.DrillForHole(c.hole), c.drill);
        for (int i = 0; i < kBoardDrillCount; ++i) {
            CShapeListD out;
            pad.AddDrillPoints(CShapePen(), drills[i], &setup, kLayerAny, &out);
            EXPECT_EQ(out.CountShapes(), i == c.drill ? 1 : 0) << "drill " << drills[i];
            if (i == c.drill && out.HasShapes()) {
                const auto* point = dynamic_cast<const CSinglePoint*>(out.GetFirstShape());
                ASSERT_NE(point, nullptr);
                EXPECT_TRUE(point->Point().Equals(pad.m_centre));
            }
        }
    }
}

}  // namespace
