// Text in an area driven through a fake tool context, without a document: the traced boundary
// envelopes the typed text, a failed trace is told and the tool waits for the next region.
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/text/txtindlg.h"
#include "document/core/makepcbconst.h"
#include "document/tools/boundaryids.h"
#include "document/tools/textareatools.h"
#include "faketoolcontext.h"
#include "shapes/arcs/circle.h"
#include "text/text.h"

namespace {

class TextAreaFakeTest : public ::testing::Test {
protected:
    std::vector<CText*> Texts()
    {
        std::vector<CText*> out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* t = dynamic_cast<CText*>(ctx.drawing.m_shapes.GetNextShape(pos)))
                out.push_back(t);
        return out;
    }
    void ExpectReadyForARegion()
    {
        EXPECT_EQ(ctx.step, 1);
        EXPECT_EQ(ctx.previews[0], nullptr);
        EXPECT_TRUE(ctx.picking);
        EXPECT_EQ(ctx.prompts.back(), kPromptLocateFillEdge);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CTextAreaTools tools;
};

TEST_F(TextAreaFakeTest, TheTracedBoundaryEnvelopesTheTypedText)
{
    tools.OnAreaText(ctx);
    ExpectReadyForARegion();
    ctx.boundary = new CCircle(CDPoint(0, 0), 20.0, 0.0, 0, &pen, &brush, ctx.CurrentLayer());
    ctx.modal = [](CDialog& d) {
        dynamic_cast<CTxtInDlg&>(d).m_text.m_string = "Round";
        return IDOK;
    };
    ctx.Press(CDPoint(15, 0));
    tools.OnAreaText(ctx);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "Round");
    ASSERT_TRUE(texts[0]->IsEnveloped());
    EXPECT_TRUE(texts[0]->GetEnvelope()->IsClosed());
    EXPECT_EQ(ctx.waitDepth, 0);
    ExpectReadyForARegion();
}

// A trace that finds nothing, or is stopped with Esc, or a cancelled entry adds nothing; the
// reason is told (an Esc stop on the prompt line) and the tool waits for the next region.
TEST_F(TextAreaFakeTest, NothingIsAddedWhenNoRegionOrNoTextComes)
{
    tools.OnAreaText(ctx);
    const struct {
        int message;
        bool boundary;
    } cases[] = {{kStrNotClosedBoundary, false}, {kStrAbortedByEsc, false}, {0, true}};
    for (const auto& c : cases) {
        ctx.messages.clear();
        const int beeps = ctx.beeps;
        ctx.traceMessage = c.message;
        if (c.boundary)
            ctx.boundary = new CCircle(CDPoint(0, 0), 20.0, 0.0, 0, &pen, &brush, ctx.CurrentLayer());
        ctx.Press(CDPoint(15, 0));
        tools.OnAreaText(ctx);
        EXPECT_TRUE(Texts().empty());
        if (c.message == kStrNotClosedBoundary)
            EXPECT_EQ(ctx.messages, std::vector<int>{c.message});
        else
            EXPECT_TRUE(ctx.messages.empty());
        if (c.message == kStrAbortedByEsc)
            EXPECT_EQ(ctx.prompts.back(), kStrAbortedByEsc);
        else
            ExpectReadyForARegion();
        EXPECT_EQ(ctx.beeps > beeps, c.message != 0);
    }
    ctx.Press(CDPoint(0, 0), kEventCancel);
    tools.OnAreaText(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
}

}  // namespace
