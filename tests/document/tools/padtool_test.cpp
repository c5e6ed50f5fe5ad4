// The pad commands driven by scripted mouse events: the pad each one hangs on the cursor and
// adds at every click, from the remembered pad of its kind and orientation.
#include <vector>

#include "board/pad.h"
#include "document/tools/padtoolids.h"
#include "toolfixture.h"

namespace {

class PadToolTest : public ToolDocTest {
protected:
    std::vector<CPad*> Pads()
    {
        std::vector<CPad*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* pad = dynamic_cast<CPad*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(pad);
        return out;
    }
    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
};

} // namespace

TEST_F(PadToolTest, EveryCommandPlacesItsKindAndAngleFromItsRememberedPad)
{
    // The vertical smooth-corner pad is remembered apart from the horizontal one.
    doc.m_drawVar.m_pads[3].m_sizeX = 5.0;
    doc.m_drawVar.m_pads[3].m_sizeY = 2.5;
    doc.m_drawVar.m_pads[3].m_holeDiameter = 1.1;
    for (const CPadCommand& c : kPadCommands) {
        SCOPED_TRACE(c.command);
        doc.m_drawing.m_shapes.DeleteAll();
        doc.SelectTool(c.command, 33415, 1);
        frame.m_event = kEventNone;
        frame.SendCommand(static_cast<UINT>(c.command));
        EXPECT_EQ(frame.m_prompt, kPromptLocatePad);
        Move(3, 4);
        Click(3, 4);
        const auto pads = Pads();
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_EQ(pads[0]->m_kind, c.kind);
        EXPECT_EQ(pads[0]->m_angle, c.angle);
        EXPECT_EQ(pads[0]->m_centre.x, 3.0);
        EXPECT_EQ(pads[0]->GetLayer(), kLayerSolderSide);
        ASSERT_NE(pads[0]->GetOutline(), nullptr);
        if (c.kind == kPadRoundRect && c.angle == 90) {
            EXPECT_EQ(pads[0]->m_sizeX, 5.0);
            EXPECT_EQ(pads[0]->m_holeDiameter, 1.1);
        }
        if (c.kind == kPadEdgeConnector) {
            EXPECT_FALSE(pads[0]->m_drilled);
        }
    }
}

TEST_F(PadToolTest, ThePadHangsOnTheCursorAfterEveryClickUntilCancelled)
{
    doc.SelectTool(kToolPadSquareMenu, 33415, 1);
    frame.m_event = kEventNone;
    frame.SendCommand(kToolPadSquareMenu);
    for (double x : {1.0, 7.0, 13.0}) {
        Move(x, 2);
        Click(x, 2);
    }
    // The next pad already hangs where the last one went.
    ASSERT_NE(doc.Ghost(0), nullptr);
    EXPECT_TRUE(doc.Ghost(0)->IsAtPoint(CDPoint(13, 2), nullptr));
    Event(20, 2, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
    const auto pads = Pads();
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads[1]->m_centre.x, 7.0);
    EXPECT_EQ(pads[2]->m_kind, kPadSquare);
}
