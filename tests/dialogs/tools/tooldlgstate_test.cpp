// The remembered tool states: which fields each tool uses, may leave empty and starts with
// empty, and which settings commands always run modally.
#include <gtest/gtest.h>

#include "dialogs/tools/tooldialogtable.h"
#include "dialogs/tools/tooldlgstate.h"
#include "dialogs/tools/toolids.h"

namespace {

// Resets the remembered states of the line, arc, circle, polygon and length-only dialogs for given
// tools and compares the outcome with the three constants here. No window is opened: the states
// are plain objects, and the last test only looks settings commands up in the dialog table.
// Several tests reset one object for a second tool, which shows whether ResetForTool overwrites
// what the earlier tool left or, for the polygon, keeps it.
constexpr CFreeField kLocated{1, 1, 1};
constexpr CFreeField kTyped{1, 0, 0};
constexpr CFreeField kUnusedFree{0, 1, 1};

TEST(ToolDialogState, LineStateByTool)
{
    struct Case {
        int tool;
        CFreeField length, angle;
    };
    const Case cases[] = {
        {kToolSingleLine, kLocated, kLocated},
        {kToolConnectedLinesMenu, kLocated, kLocated},
        {kToolPolylineClosed, kLocated, kLocated},
        {kToolLinearTrack, kLocated, kLocated},
        {kToolTangentOnObject, kLocated, kUnusedFree},
        {kToolNormalOnObject, kLocated, kUnusedFree},
        {kToolLinePointAngleLength, kTyped, kTyped},
        {kToolNormalAngleLength, kTyped, kTyped},
    };
    CLineDlgState state;
    EXPECT_EQ(state.m_length, kTyped);   // built for no tool
    for (const Case& c : cases) {
        // Both fields are zeroed before each reset so that the expected values can only come from
        // ResetForTool. The first four rows expect the same result, so a reset that did nothing
        // would otherwise pass from the second row on.
        state.m_length = state.m_angle = CFreeField{0, 0, 0};
        state.ResetForTool(c.tool);
        EXPECT_EQ(state.m_length, c.length) << c.tool;
        EXPECT_EQ(state.m_angle, c.angle) << c.tool;
    }
}

TEST(ToolDialogState, ArcCircleAndPolygonStatesByTool)
{
    CArcDlgState arc;
    arc.ResetForTool(kToolArcAngleCentrePoint);
    EXPECT_EQ(arc.m_radius, kUnusedFree);
    EXPECT_EQ(arc.m_included, kTyped);
    EXPECT_EQ(arc.m_directionApplies, 1);
    EXPECT_EQ(arc.m_arcTypeApplies, 0);
    arc.ResetForTool(kToolArcSemicircle);
    // The same object was {1, 0, 0} here after the previous tool, so the reset has to clear the
    // first number as well as set the second.
    EXPECT_EQ(arc.m_included, (CFreeField{0, 1, 0}));
    arc.ResetForTool(kToolFilletArcMenu);
    EXPECT_EQ(arc.m_radius, kTyped);
    EXPECT_EQ(arc.m_arcTypeApplies, 1);

    CCircleDlgState circle;
    // Read before any reset, so these are the constructor's values; the reset below must replace
    // both with {1, 0, 0}.
    EXPECT_EQ(circle.m_radius, (CFreeField{0, 1, 0}));
    EXPECT_EQ(circle.m_start, (CFreeField{1, 1, 0}));
    circle.ResetForTool(kToolCircleCentreRadiusMenu);
    EXPECT_EQ(circle.m_radius, kTyped);
    EXPECT_EQ(circle.m_start, kTyped);
    circle.ResetForTool(kToolClipToCircle);
    EXPECT_EQ(circle.m_radius, kLocated);

    // The polygon state is left alone by tools that are not polygon tools.
    CRegPolyDlgState polygon;
    EXPECT_EQ(polygon.m_side, (CFreeField{0, 0, 0}));
    polygon.ResetForTool(kToolPolygonSideLength);
    EXPECT_EQ(polygon.m_side, kTyped);
    EXPECT_EQ(polygon.m_inner, kUnusedFree);
    // The side keeps the {1, 0, 0} of the polygon tool before it; it does not fall back to the
    // constructed {0, 0, 0}.
    polygon.ResetForTool(kToolSingleLine);
    EXPECT_EQ(polygon.m_side, kTyped);
    EXPECT_EQ(polygon.m_directionApplies, 1);
}

TEST(ToolDialogState, LengthOnlyStatesStartFreeForEveryTool)
{
    CLineAngleLineDlgState atAngle;
    CLineDividerDlgState divider;
    // Cleared first, so that the 1 expected below is the work of ResetForTool and not a value left
    // by the constructor.
    atAngle.m_lengthFree = divider.m_lengthFree = 0;
    atAngle.ResetForTool(kToolAngleToLine);
    divider.ResetForTool(kToolDivideAngle);
    EXPECT_EQ(atAngle.m_lengthFree, 1);
    EXPECT_EQ(divider.m_lengthFree, 1);
}

TEST(ToolDialogTable, TemplatesPromptsAndModalOnlyDialogs)
{
    const auto line = FindToolDialog(kSettingsLine);
    // A fatal check, because the lines after it read through the optional.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->templateId, kTemplateLine);
    EXPECT_FALSE(line->alwaysModal);
    EXPECT_EQ(FindToolDialog(kSettingsLineAtAngle)->templateId, kTemplateLineAtAngle);
    EXPECT_EQ(FindToolDialog(kSettingsLineDivider)->templateId, kTemplateLineDivider);
    EXPECT_EQ(FindToolDialog(kSettingsRegularPolygon)->promptId, 435);
    // The ids must be matched one by one: 33173 and 33176 are modal while 33175 between them,
    // tested below, is not, so a range test would give the wrong answer.
    for (int id : {33173, 33176, 33464, 33670, 33672, 33674, 33226, 33856, 33166})
        EXPECT_TRUE(IsAlwaysModalToolDialog(id)) << id;
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (int id : {33175, 33177, static_cast<int>(kSettingsLine), static_cast<int>(kSettingsNone)})
        EXPECT_FALSE(IsAlwaysModalToolDialog(id)) << id;
    EXPECT_FALSE(FindToolDialog(kSettingsNone).has_value());
}

} // namespace
