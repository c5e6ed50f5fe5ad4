// The pad tools driven through a fake tool context, without a document: the pad that hangs on
// the cursor and joins the drawing at each click, and the Pad Size and Track settings.
#include <gtest/gtest.h>

#include "board/pad.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/trackpropsdlg.h"
#include "document/tools/padtoolids.h"
#include "document/tools/padtools.h"
#include "faketoolcontext.h"

namespace {

TEST(PadToolsTest, APadHangsAtTheCursorAndEveryClickAddsOneUntilCancel)
{
    FakeToolContext ctx;
    CPadTools tools;
    ctx.variables.m_pads[5].m_sizeX = 4.0;   // the upright sharp-corner pad
    ctx.cursor = CDPoint(7, 8);
    tools.OnPlacePad(ctx, kPadRect, 90);
    auto* hanging = dynamic_cast<CPad*>(ctx.Ghost(0));
    ASSERT_NE(hanging, nullptr);
    EXPECT_TRUE(hanging->m_centre.Equals(CDPoint(7, 8)));
    EXPECT_EQ(hanging->m_sizeX, 4.0);
    EXPECT_EQ(ctx.rubber, kRubberKindMoveGhost);
    for (int i = 0; i < 2; ++i) {
        ctx.Press(CDPoint(1, 2));
        tools.OnPlacePad(ctx, kPadRect, 90);
        EXPECT_NE(ctx.Ghost(0), nullptr);   // the next one hangs at once
    }
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);
    ctx.Press(CDPoint(1, 2), kEventCancel);
    tools.OnPlacePad(ctx, kPadRect, 90);
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST(PadToolsTest, PadSizeEditsThePadOfTheRunningCommandAndTrackWidensThePen)
{
    FakeToolContext ctx;
    CPadTools tools;
    ctx.tool = kToolPadEllipseVerticalMenu;
    CShapeList sizes;
    CEditPadDlg pad(kTemplatePadSize, &sizes);
    tools.ExchangePad(ctx, pad, false);
    EXPECT_NE(pad.Position, nullptr);
    pad.m_pad.m_sizeX = 9.0;
    tools.ExchangePad(ctx, pad, true);
    EXPECT_EQ(ctx.variables.m_pads[7].m_sizeX, 9.0);   // the upright ellipse's, no other
    EXPECT_NE(ctx.variables.m_pads[6].m_sizeX, 9.0);

    CEditTrackDlg track(kTemplateTrackWidth, kTrackDlgToolSettings);
    tools.ExchangeTrack(ctx, track, false);
    track.m_width = 0.6;
    tools.ExchangeTrack(ctx, track, true);
    EXPECT_EQ(ctx.variables.m_trackWidth, 0.6);
    EXPECT_EQ(ctx.variables.m_pen.m_width, 0.6);
    EXPECT_EQ(ctx.variableChanges, 2);
}

} // namespace
