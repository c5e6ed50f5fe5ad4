// Text in an area through the document: the boundary around the click envelopes the text typed
// in Text Entry; a cancelled entry, a click on an edge and Esc during the search add
// nothing and leave the tool ready for the next click.
#include <vector>

#include "dialogs/text/textdlgids.h"
#include "dialogs/tools/toolids.h"
#include "document/core/makepcbconst.h"
#include "document/tools/boundaryids.h"
#include "kinds/registerkinds.h"
#include "platform/base/inputqueue.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "text/text.h"
#include "toolfixture.h"

namespace {

// Puts a closed outline in the document and selects the tool before a test body runs, so the tests
// begin with the tool waiting for its click. Each test then clicks while a hook stands in for the
// user in Text Entry, and reads the result back from the drawing and the frame. Both finish a
// click by checking that the tool is waiting again.
class AreaTextTest : public ToolDocTest {
protected:
    AreaTextTest()
    {
        RegisterShapeKinds();
        // A square of four lines from (0, 0) to (40, 40).
        const CDPoint corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
        // The index wraps round: for i = 3 the end is corner 0, so the last line runs from (0, 40)
        // back to (0, 0). Without it the outline would stay open on the left.
        for (int i = 0; i < 4; ++i)
            doc.m_drawing.AddShape(new CLine(corners[i], corners[(i + 1) % 4], &doc.m_drawVar.m_pen, &doc.m_noBrush,
                                             doc.CurrentLayer()));
        Select(kToolTextInArea, kSettingsEnvelopeText);
    }

    std::vector<CText*> Texts() const { return ShapesOf<CText>(); }
    void ExpectReadyForARegion()
    {
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_EQ(doc.ToolState().previewCount, 0);
        EXPECT_EQ(frame.m_endTool, 0);
    }
};

TEST_F(AreaTextTest, TheTracedBoundaryEnvelopesTheTypedText)
{
    EXPECT_EQ(frame.m_prompt, kPromptLocateFillEdge);
    // Counted outside the hook, because the expectations inside it would be skipped without notice
    // if Text Entry never opened.
    int runs = 0;
    {
        CModalDialogHook hook([&runs](CDialog& d) -> int {
            ++runs;
            EXPECT_EQ(d.GetTemplateId(), kTemplateTextEntry);
            CDialogDriver(d).SetText(kCtlTextEdit, "In a square");
            return IDOK;
        });
        Click(5, 20);
    }
    ASSERT_EQ(runs, 1);
    const std::vector<CText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    const CText& t = *texts[0];
    EXPECT_STREQ(t.m_string.c_str(), "In a square");
    EXPECT_EQ(t.m_kind, kTextEnveloped);
    ASSERT_TRUE(t.IsEnveloped());
    ASSERT_NE(t.GetEnvelope(), nullptr);
    EXPECT_TRUE(t.GetEnvelope()->IsClosed());
    const CDRect e = t.GetEnvelope()->StoredExtent();
    EXPECT_NEAR(e.Width(), 40.0, 1e-6);
    // The sign of the height depends on which way top and bottom run, so its size alone is
    // compared.
    EXPECT_NEAR(std::abs(e.Height()), 40.0, 1e-6);
    EXPECT_EQ(t.GetLayer(), doc.CurrentLayer());
    ExpectReadyForARegion();
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(Texts().empty());
}

TEST_F(AreaTextTest, NothingIsAddedWhenNoTextOrNoRegionComes)
{
    // A message of 0 means that none is expected; the Esc case has 0 because its reason shows as
    // the prompt instead.
    struct Case {
        const char* name;
        CDPoint click;
        bool escape;
        int prompt;
        int message;
    };
    const Case cases[] = {
        {"entry cancelled", {5, 20}, false, kPromptLocateFillEdge, 0},
        {"click on an edge", {20, 0}, false, kPromptLocateFillEdge, kStrPointOnEdge},
        {"Esc during the search", {5, 20}, true, kStrAbortedByEsc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.m_messages.clear();
        const int beeps = frame.m_beeps;
        // Esc has to be in the queue before the click, since the search runs while the click is
        // being handled.
        if (c.escape)
            CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
        {
            CModalDialogHook hook([](CDialog&) -> int { return IDCANCEL; });
            Click(c.click.x, c.click.y);
        }
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(frame.m_prompt, c.prompt);
        if (c.message) {
            EXPECT_EQ(frame.m_messages, std::vector<int>{c.message});
        } else {
            EXPECT_TRUE(frame.m_messages.empty());
        }
        // The beep counter runs on through the loop, unlike the messages, so it is compared with
        // its value at the start of the round.
        EXPECT_EQ(frame.m_beeps > beeps, c.message != 0 || c.escape);
        ExpectReadyForARegion();
    }
    frame.m_event = kEventCancel;
    frame.SendCommand(kToolTextInArea);
    EXPECT_EQ(frame.m_endTool, 1);
}

}  // namespace
