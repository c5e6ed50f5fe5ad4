// The draw walks of shape lists: which members are called, in which order, and how an abort or
// the view ends a walk.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/inputqueue.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/perpendevice.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// Records every draw call it receives in a shared log, by its one-letter name.
class CLoggedShape : public CExtentShape {
public:
    CLoggedShape(char name, CDRect extent, std::string* log) : m_name(name), m_log(log)
    {
        m_storedExtent = extent;
        m_displayExtent = extent;
    }
    int Draw(CDrawParams* ctx) override
    {
        *m_log += m_name;
        if (ctx->IsPerPen())
            *m_log += std::to_string(ctx->CurrentPen());
        if (m_abortAfterDraw)
            ctx->m_abortFlag = 1;
        return 1;
    }
    int DrawForDrag(CDrawParams*, CShapeList*) override
    {
        *m_log += '[';
        *m_log += m_name;
        *m_log += ']';
        return 1;
    }
    void DrawBoardDetails(CDrawParams*, int) override { *m_log += static_cast<char>(std::toupper(m_name)); }
    bool HasBoardDetails() const override { return m_boardDetails; }
    void DrawHandles(CDrawParams*, CDPointList*) override { *m_log += m_name; }
    void DispatchHandles(CDrawParams*, CControlsParams*, CShapeList*, CDPointList*) override
    {
        *m_log += '<';
        *m_log += m_name;
        *m_log += '>';
    }
    char m_name;
    std::string* m_log;
    bool m_abortAfterDraw = false;
    bool m_boardDetails = true;
};

struct WalkFixture : ::testing::Test {
    CLoggedShape* Add(char name, CDRect extent)
    {
        auto* s = new CLoggedShape(name, extent, &log);
        list.AddShape(s);
        return s;
    }
    void SetUp() override { ctx.m_updateRect = CDRect(0, 10, 10, 0); }
    std::string log;
    CShapeListD list;
    CDrawParams ctx;
};

}  // namespace

TEST_F(WalkFixture, DrawCallsOnlyMembersThatMeetTheView)
{
    Add('a', CDRect(1, 2, 2, 1));
    list.AddShape(nullptr);
    Add('b', CDRect(20, 30, 30, 20));      // wholly outside
    Add('c', CDRect(10, 12, 12, 10));      // touches the corner
    Add('d', CDRect(-5, 5, -0.001, 4));    // just left of the view
    Add('e', CDRect(5, 5, 5, 5));          // a point inside
    Add('f', CDRect(-50, 50, 50, -50));    // covers the view
    EXPECT_FALSE(list.Draw(&ctx));
    EXPECT_EQ(log, "acef");
    log.clear();
    EXPECT_FALSE(list.DrawBoardDetails(&ctx, 0));
    EXPECT_EQ(log, "ACEF");

    // The passes of one paint: the first gathers what is in view and the later ones walk only
    // that (a member added meanwhile waits for the next paint).
    CShapesInView inView;
    log.clear();
    EXPECT_FALSE(list.DrawExcept(&ctx, nullptr, &inView));
    EXPECT_TRUE(inView.gathered);
    EXPECT_EQ(inView.shapes.size(), 4u);
    Add('g', CDRect(1, 2, 2, 1));
    EXPECT_FALSE(list.DrawBoardDetails(&ctx, 0, nullptr, &inView));
    EXPECT_EQ(log, "acefACEF");
}

TEST_F(WalkFixture, ExcludedMembersAreSkippedAndAbortEndsTheWalk)
{
    Add('a', CDRect(1, 2, 2, 1));
    CLoggedShape* b = Add('b', CDRect(1, 2, 2, 1));
    Add('c', CDRect(1, 2, 2, 1));
    CShapeList exclude;
    exclude.AddShape(b);
    EXPECT_FALSE(list.DrawExcept(&ctx, &exclude));
    EXPECT_EQ(log, "ac");

    // An abort raised while a member draws stops the walk before the next one.
    log.clear();
    ctx.m_abortMode = kAbortOnEscape;
    b->m_abortAfterDraw = true;
    CShapesInView inView;
    EXPECT_TRUE(list.DrawExcept(&ctx, nullptr, &inView));
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(inView.gathered);   // a walk cut short has not seen everything in view
    // A context that is aborted already draws nothing.
    log.clear();
    EXPECT_TRUE(list.Draw(&ctx));
    EXPECT_EQ(log, "");
}

TEST_F(WalkFixture, EscapeDuringTheWalkStopsItAfterTheMemberDrawn)
{
    Add('a', CDRect(1, 2, 2, 1));
    Add('b', CDRect(1, 2, 2, 1));
    ctx.m_abortMode = kAbortOnEscape;
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_TRUE(list.Draw(&ctx));
    EXPECT_EQ(log, "a");
}

TEST_F(WalkFixture, EscapeEndsAHandleWalkButNotADragPicture)
{
    Add('a', CDRect(1, 2, 2, 1));
    Add('b', CDRect(1, 2, 2, 1));
    ctx.m_abortMode = kAbortOnEscape;
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    list.DrawHandles(&ctx, nullptr);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(ctx.m_abortFlag, 0);   // the handle walk keeps its abort to itself
    // A drag picture is always finished; the abort is left for the caller.
    log.clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_TRUE(list.DrawForDrag(&ctx, nullptr));
    EXPECT_EQ(log, "[a][b]");
}

TEST_F(WalkFixture, SelectedMembersDrawInTheirDragForm)
{
    CLoggedShape* a = Add('a', CDRect(1, 2, 2, 1));
    Add('b', CDRect(1, 2, 2, 1));
    CLoggedShape* c = Add('c', CDRect(1, 2, 2, 1));
    CShapeList selection;
    selection.AddShape(a);
    selection.AddShape(c);
    CControlsParams request;
    request.m_selection = &selection;
    EXPECT_FALSE(list.DrawSelectionAware(&ctx, &request));
    EXPECT_EQ(log, "[a]b[c]");
    log.clear();
    list.DrawSelectionHandles(&ctx, &request);
    EXPECT_EQ(log, "<a>b<c>");
    // Without a selection every member draws plainly.
    log.clear();
    request.m_selection = nullptr;
    EXPECT_FALSE(list.DrawSelectionAware(&ctx, &request));
    EXPECT_EQ(log, "abc");
}

TEST(PerPenDrawing, PlottersThatChangePensDrawOncePerPen)
{
    struct Case {
        int kind, penToolFlag, optionWord;
        BOOL penChange, perPen;
        const char* expected;
    };
    const Case cases[] = {
        // Each pass draws the shapes, then their board details.
        {kPerPenPenPlotter, 0, 5, TRUE, TRUE, "a2Aa3Aa4A"},
        {kPerPenCutter, 1, 5, TRUE, TRUE, "a2Aa3Aa4A"},
        {kPerPenCutter, 0, 0, TRUE, TRUE, "a2Aa3Aa4A"},
        {kPerPenCutter, 0, 5, TRUE, TRUE, "aA"},       // a cutter without pens
        {kPerPenPenPlotter, 0, 0, FALSE, TRUE, "aA"},  // no pen changes
        {kPerPenPenPlotter, 0, 0, TRUE, FALSE, "aA"},  // not asked for
        {2, 1, 0, TRUE, TRUE, "aA"},                   // neither plotter nor cutter
    };
    for (const Case& c : cases) {
        std::string log;
        CDrawing drawing;
        drawing.AddShape(new CLoggedShape('a', CDRect(1, 2, 2, 1), &log));
        CDrawParams ctx;
        ctx.m_updateRect = CDRect(0, 10, 10, 0);
        CPerPenDevice device;
        device.kind = c.kind;
        device.penToolFlag = c.penToolFlag;
        device.optionWord = c.optionWord;
        device.penChange = c.penChange;
        device.firstPen = 2;
        device.lastPen = 4;
        EXPECT_FALSE(drawing.DrawPerPen(&ctx, device, c.perPen, FALSE, nullptr));
        EXPECT_EQ(log, c.expected) << "kind " << c.kind << " tool " << c.penToolFlag << " option " << c.optionWord;
    }
}

TEST(PerPenDrawing, AnAbortEndsThePenPassesAndAListCanStandInForTheDrawing)
{
    std::string log;
    CDrawing drawing;
    drawing.AddShape(new CLoggedShape('a', CDRect(1, 2, 2, 1), &log));
    CShapeListD other;
    auto* b = new CLoggedShape('b', CDRect(1, 2, 2, 1), &log);
    other.AddShape(b);
    CDrawParams ctx;
    ctx.m_updateRect = CDRect(0, 10, 10, 0);
    CPerPenDevice device;
    device.kind = kPerPenPenPlotter;
    device.penChange = TRUE;
    device.firstPen = 1;
    device.lastPen = 3;
    EXPECT_FALSE(drawing.DrawPerPen(&ctx, device, TRUE, TRUE, &other));
    EXPECT_EQ(log, "b1Bb2Bb3B");
    log.clear();
    ctx.m_abortMode = kAbortOnEscape;
    b->m_abortAfterDraw = true;
    EXPECT_TRUE(drawing.DrawPerPen(&ctx, device, TRUE, TRUE, &other));
    EXPECT_EQ(log, "b1");
}

TEST(DrawOrder, TheWalkOfALargeListFollowsEveryChangeOfIt)
{
    std::string log;
    CShapeListD list;
    CDrawParams ctx;
    ctx.m_updateRect = CDRect(0, 10, 10, 0);
    // Enough members that the walk reads a copy of the entries.
    for (int i = 0; i < 300; ++i)
        list.AddShape(new CLoggedShape('x', CDRect(50, 60, 60, 50), &log));
    auto* a = new CLoggedShape('a', CDRect(1, 2, 2, 1), &log);
    list.AddShape(a);
    auto drawn = [&]() {
        log.clear();
        list.Draw(&ctx);
        return log;
    };
    EXPECT_EQ(drawn(), "a");
    list.NullOutEntry(a);   // as an edit leaves a placeholder for undo
    EXPECT_EQ(drawn(), "");
    list.GetAt(list.GetTailPosition()) = a;   // and undo puts it back
    EXPECT_EQ(drawn(), "a");
    list.AddHeadShape(new CLoggedShape('b', CDRect(1, 2, 2, 1), &log));
    EXPECT_EQ(drawn(), "ba");
    list.RemoveAndDeleteShape(list.GetFirstShape());
    list.InsertAfter(list.GetHeadPosition(), new CLoggedShape('c', CDRect(1, 2, 2, 1), &log));
    EXPECT_EQ(drawn(), "ca");
    list.DeleteAll();
    EXPECT_EQ(drawn(), "");
}

TEST(DrawOrder, ALargeListDrawsExactlyItsMembersInViewInOrder)
{
    // Each member's view test is made a few places ahead of drawing it: the first members, the
    // last and every mix of in and out of view between must still pair each answer with its own
    // member.
    std::string log;
    std::string expected;
    CShapeListD list;
    CDrawParams ctx;
    ctx.m_updateRect = CDRect(0, 10, 10, 0);
    constexpr int kMembers = 300;
    for (int i = 0; i < kMembers; ++i) {
        const char name = static_cast<char>('a' + i % 26);
        const bool inView = i < 2 || i >= kMembers - 3 || i % 3 == 0 || i % 7 == 1;
        list.AddShape(new CLoggedShape(name, inView ? CDRect(1, 2, 2, 1) : CDRect(50, 60, 60, 50), &log));
        if (inView)
            expected += name;
    }
    list.Draw(&ctx);
    EXPECT_EQ(log, expected);
    // The later passes of a paint walk the members gathered by the first, in the same order.
    CShapesInView inView;
    for (int pass = 0; pass < 2; ++pass) {
        log.clear();
        list.DrawExcept(&ctx, nullptr, &inView);
        EXPECT_TRUE(inView.gathered);
        EXPECT_EQ(log, expected) << "pass " << pass;
    }
}

TEST(BoardDetailsPass, WaitsForAMemberWithBoardDetailsAndEndsWithIt)
{
    std::string log;
    CDrawing drawing;
    auto* plain = new CLoggedShape('a', CDRect(1, 2, 2, 1), &log);
    plain->m_boardDetails = false;
    drawing.AddShape(plain);
    CDrawParams ctx;
    ctx.m_updateRect = CDRect(0, 10, 10, 0);
    EXPECT_FALSE(drawing.Draw(&ctx));
    EXPECT_EQ(log, "a");
    // The answer kept for the list goes with the list's change.
    auto* detailed = new CLoggedShape('b', CDRect(1, 2, 2, 1), &log);
    drawing.AddShape(detailed);
    log.clear();
    EXPECT_FALSE(drawing.Draw(&ctx));
    EXPECT_EQ(log, "abAB");
    drawing.NullOutEntry(detailed);
    drawing.RemoveNullEntries();
    delete detailed;
    log.clear();
    EXPECT_FALSE(drawing.Draw(&ctx));
    EXPECT_EQ(log, "a");
}

TEST(BoardDetailsPass, TheDrawsOfOnePaintShareTheShapesInViewTheFirstGathered)
{
    std::string log;
    CDrawing drawing;
    drawing.AddShape(new CLoggedShape('a', CDRect(1, 2, 2, 1), &log));
    drawing.AddShape(new CLoggedShape('b', CDRect(50, 60, 60, 50), &log));
    CDrawParams ctx;
    ctx.m_updateRect = CDRect(0, 10, 10, 0);
    CShapesInView inView;
    EXPECT_FALSE(drawing.DrawExcept(&ctx, nullptr, &inView));
    EXPECT_TRUE(inView.gathered);
    EXPECT_EQ(log, "aA");
    // A member added between two draws of one paint waits for the next paint; a draw of its
    // own gathers afresh.
    drawing.AddShape(new CLoggedShape('c', CDRect(3, 4, 4, 3), &log));
    log.clear();
    EXPECT_FALSE(drawing.DrawExcept(&ctx, nullptr, &inView));
    EXPECT_EQ(log, "aA");
    log.clear();
    EXPECT_FALSE(drawing.DrawExcept(&ctx, nullptr));
    EXPECT_EQ(log, "acAC");
}
