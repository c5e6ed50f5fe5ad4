// The double line tool driven by scripted mouse events through the document's dispatcher.
#include "dialogs/tools/toolids.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "toolfixture.h"

namespace {

class DblLineToolTest : public ToolDocTest {
protected:
    std::vector<CDblLine*> DoubleLines()
    {
        std::vector<CDblLine*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* line = AsDblLine(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(line);
        return out;
    }
};

} // namespace

TEST_F(DblLineToolTest, PointsMakeTheCentrePathAndTheCurrentSettingsTheBand)
{
    struct Case {
        int tool;
        int finish;
        int pieces;
        bool closed;
    };
    for (const Case& c : {Case{kToolDoubleLineOpen, kEventCancel, 2, false},
                          Case{kToolDoubleLinePath, kEventDoubleClick, 2, false},
                          Case{kToolDoubleLineClosed, kEventCancel, 3, true}}) {
        doc.m_drawVar.m_dblWidth = 2.0;
        doc.m_drawVar.m_dblStartCap = kDblCapRound;
        doc.m_drawVar.m_dblStartCapWidth = 2.0;
        Select(c.tool, kSettingsDoubleLine);
        doc.m_drawVar.m_pen.m_colour = 0x00FF00;
        const size_t before = DoubleLines().size();
        EXPECT_EQ(frame.m_prompt, 296);
        Click(0, 0);
        EXPECT_EQ(frame.m_prompt, 345);
        Click(0, 0);   // the same point again adds nothing
        Click(20, 0);
        Click(20, 10);
        Event(20, 10, c.finish);
        const auto lines = DoubleLines();
        ASSERT_EQ(lines.size(), before + 1) << c.tool;
        CDblLine* line = lines.back();
        ASSERT_NE(line->GetCentrePath(), nullptr);
        EXPECT_EQ(line->GetCentrePath()->CountMembers(), c.pieces) << c.tool;
        EXPECT_EQ(line->GetCentrePath()->IsClosed() != FALSE, c.closed) << c.tool;
        EXPECT_EQ(line->GetSettings().width, 2.0);
        EXPECT_EQ(line->GetSettings().startCap, kDblCapRound);
        EXPECT_EQ(line->GetPen().m_colour, 0x00FF00u);
        ASSERT_NE(line->GetOutline(), nullptr);
        // The band lies one unit either side of the path; the closed one's mitred corners reach
        // further out.
        if (c.closed) {
            EXPECT_GT(line->StoredExtent().top, 11.0) << c.tool;
        } else {
            EXPECT_NEAR(line->StoredExtent().top, 10.0, 1e-6) << c.tool;
            EXPECT_NEAR(line->StoredExtent().bottom, -1.0, 1e-6) << c.tool;
        }
        // Finished, the tool waits for a new start.
        EXPECT_EQ(frame.m_prompt, 296);
    }
    // Cancel before a second point leaves nothing behind.
    const size_t before = DoubleLines().size();
    Select(kToolDoubleLineOpen, kSettingsDoubleLine);
    Click(5, 5);
    Event(5, 5, kEventCancel);
    EXPECT_EQ(DoubleLines().size(), before);
}
