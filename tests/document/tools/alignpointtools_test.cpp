// Align and the point tools driven through a fake tool context, without a document.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "document/tools/alignids.h"
#include "document/tools/aligntools.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtools.h"
#include "document/tools/roundids.h"
#include "faketoolcontext.h"
#include "foundation/promptids.h"
#include "shapes/core/singlepoint.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

// Runs the align, match-size, space-evenly and point tools one call at a time against a
// FakeToolContext that takes the place of the user, the settings dialog and the drawing. A test
// fills in the settings, calls a tool method once to start it, injects an event with ctx.Press and
// calls the same method again to handle it. The start must come before the press, because the tool
// keeps its place in ctx.step between calls. Results are read from what the context recorded
// (messages, prompts, beeps, ended tools, undo steps) and from the shapes left in the selection or
// drawing.
CLine* Vertical(double x, double bottom, double top)
{
    return new CLine(CDPoint(x, bottom), CDPoint(x, top), nullptr, nullptr, 1);
}

// Takes the smaller x of the two ends, so the direction a line was drawn in does not matter. The
// values come in list order, which the expected vectors rely on; shapes that are no lines are left
// out.
std::vector<double> LeftEdges(const CShapeList& list)
{
    std::vector<double> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (const auto* line = dynamic_cast<const CLine*>(list.GetNextShape(pos)))
            out.push_back(std::min(line->Start().x, line->End().x));
    return out;
}

TEST(AlignTools, TooFewSelectedIsToldAndEndsTheTool)
{
    struct Case {
        AlignKind kind;
        int selected;
        int message;
    };
    // Spacing is refused even with two lines selected, while aligning and matching are tried here
    // with nothing selected.
    for (const Case& c : {Case{AlignKind::kAlign, 0, kMsgNothingToAlign}, Case{AlignKind::kMatchSize, 0, kMsgNothingToMatch},
                          Case{AlignKind::kSpaceEvenly, 2, kMsgTooFewToSpace}}) {
        // A fresh context for each case starts the counters at zero, so the exact counts below
        // belong to one call.
        FakeToolContext ctx;
        CAlignTools tools;
        for (int i = 0; i < c.selected; ++i)
            ctx.AddSelected(Vertical(i * 10.0, 0, 5));
        if (c.kind == AlignKind::kAlign)
            tools.OnAlign(ctx);
        else if (c.kind == AlignKind::kMatchSize)
            tools.OnMatchSize(ctx);
        else
            tools.OnSpaceEvenly(ctx);
        EXPECT_EQ(ctx.messages, std::vector<int>{c.message});
        EXPECT_EQ(ctx.toolsEnded, 1);
        EXPECT_EQ(ctx.step, kFinishedStep);
        // The refusal comes before the settings dialog is shown.
        EXPECT_EQ(ctx.dialogsRun, 0);
    }
}

TEST(AlignTools, TheSelectionGoesToTheLocatedReferenceOnlyAfterTheDialogIsApplied)
{
    FakeToolContext ctx;
    CAlignTools tools;
    // The reference is put in the drawing but not in the selection, so its own left edge does not
    // appear in LeftEdges.
    CLine* reference = Vertical(0, 0, 5);
    ctx.drawing.AddShape(reference);
    ctx.AddSelected(Vertical(5, 0, 5));
    ctx.AddSelected(Vertical(12, 0, 5));
    ctx.variables.m_alignKind = 0;   // left edges
    ctx.variables.m_alignLocation = 0;

    // With the dialog dismissed the tool ends at once and both lines keep their edges at 5 and 12.
    ctx.dialogApplies = false;
    tools.OnAlign(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(LeftEdges(ctx.selection), (std::vector<double>{5, 12}));

    ctx.dialogApplies = true;
    // The first run has ended, so the step goes back to 0 to make the next call a start and not a
    // continuation.
    ctx.step = 0;
    tools.OnAlign(ctx);
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateAlignReference});
    ctx.Press(CDPoint(50, 50));   // nothing there
    tools.OnAlign(ctx);
    EXPECT_EQ(ctx.beeps, 1);
    // From here on a press finds the reference, whose left edge at x = 0 becomes the left edge of
    // both selected lines.
    ctx.located = reference;
    ctx.Press(CDPoint(0, 2));
    tools.OnAlign(ctx);
    EXPECT_EQ(LeftEdges(ctx.selection), (std::vector<double>{0, 0}));
    // The count includes the dismissed run above.
    EXPECT_EQ(ctx.toolsEnded, 2);
}

TEST(PointTools, EachClickPlacesAPointAndTheToolWaitsForTheNext)
{
    FakeToolContext ctx;
    CPointTools tools;
    tools.OnDrawConstructionPoint(ctx);
    ctx.Press(CDPoint(3, 4));
    tools.OnDrawConstructionPoint(ctx);
    // One prompt comes from the start and one from the click, which places its point and asks for
    // the next.
    EXPECT_EQ(ctx.prompts, (std::vector<int>{kPromptLocatePoint, kPromptLocatePoint}));
    EXPECT_EQ(ctx.step, 1);
    ASSERT_EQ(ctx.drawing.m_shapes.GetCount(), 1);
    const auto* point = dynamic_cast<const CSinglePoint*>(ctx.drawing.m_shapes.GetLastShape());
    ASSERT_NE(point, nullptr);
    CDPoint at;
    ASSERT_TRUE(point->GetReferencePoint(&at));
    EXPECT_DOUBLE_EQ(at.x, 3.0);
    EXPECT_DOUBLE_EQ(at.y, 4.0);

    // The cancel event ends the tool; its point plays no part.
    ctx.Press(CDPoint(), kEventCancel);
    tools.OnDrawConstructionPoint(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST(PointTools, DividingRowsAreOneStepAndRefuseACountThatAddsNothing)
{
    FakeToolContext ctx;
    CPointTools tools;
    CLine* line = new CLine(CDPoint(0, 0), CDPoint(12, 0), nullptr, nullptr, 1);
    ctx.drawing.AddShape(line);
    ctx.candidates = {line};

    ctx.variables.m_ptDivCount = 0;
    tools.OnPointsDividingObject(ctx);
    ctx.Press(CDPoint(6, 0));
    tools.OnPointsDividingObject(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{IDS_INVALID_VALUE});
    EXPECT_EQ(ctx.undoSteps, 0);

    ctx.variables.m_ptDivCount = 3;
    // No new press is needed: the click at (6, 0) still stands in the context and the refusal left
    // the tool at its waiting step, so this call handles it again with the valid count.
    tools.OnPointsDividingObject(ctx);
    // However many points the row has, they are undone together.
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_GT(ctx.drawing.m_shapes.GetCount(), 1);
    EXPECT_EQ(ctx.step, 1);   // waiting for the next object
}

// The settings dialog passes any whole number; a row of no points is the tool's to refuse.
TEST(PointTools, RowsAlongOrAroundRefuseNoPoints)
{
    FakeToolContext ctx;
    CPointTools tools;
    CLine* line = new CLine(CDPoint(0, 0), CDPoint(12, 0), nullptr, nullptr, 1);
    ctx.drawing.AddShape(line);
    ctx.candidates = {line};

    ctx.variables.m_ptDistCount = 0;
    tools.OnPointsAlongObject(ctx);
    ctx.Press(CDPoint(6, 0));
    tools.OnPointsAlongObject(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{IDS_INVALID_VALUE});
    EXPECT_EQ(ctx.undoSteps, 0);
}

// With "take single lines" a poly-curve or a path is measured along the piece round the pick: a
// straight piece alone, a Bezier piece with its smooth run; otherwise along the whole shape.
TEST(PointTools, SingleLinesMeasureOnlyThePieceRoundThePick)
{
    // The same singleLines value is given to the settings of both tools, and dividing chooses
    // which tool runs. The expected point is the only one the run may add.
    struct Case {
        bool dividing;
        int singleLines;
        CDPoint pick;
        CDPoint expected;
    };
    // Straight 0..10, a symmetric Bezier arch 10..20 peaking at y = 2.25, straight 20..30.
    const Case cases[] = {
        {true, 1, {5, 0}, {5, 0}},     {true, 1, {25, 0}, {25, 0}},  {true, 1, {15, 2}, {15, 2.25}},
        {false, 1, {9, 0}, {6, 0}},    {false, 0, {9, 0}, {4, 0}},
    };
    // The second straight piece follows the Bezier directly, so all three pieces form one shape
    // with its nodes in a single run.
    auto polyCurve = [] {
        auto* poly = new CPolyCurve(1);
        poly->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
        poly->InsertNodes(CDPoint(10, 0), kNodeLineTo);
        poly->InsertNodes(CDPoint(13, 3), kNodeCubicControl);
        poly->InsertNodes(CDPoint(17, 3), kNodeCubicControl);
        poly->InsertNodes(CDPoint(20, 0), kNodeCubicEnd);
        poly->InsertNodes(CDPoint(30, 0), kNodeLineTo);
        poly->Recalc();
        return static_cast<CShape*>(poly);
    };
    // The same outline as the poly-curve, built from separate segment shapes, so that both kinds
    // of compound shape must give the same answers.
    auto path = [] {
        auto* p = new CPath(nullptr, nullptr, 1, kPathDrawing);
        p->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, 1));
        const CDPoint arch[] = {{10, 0}, {13, 3}, {17, 3}, {20, 0}};
        p->AddSegment(CCurve::Make(kCurveCubic, arch, CShapePen(), CShapeBrush(), 1));
        p->AddSegment(new CLine(CDPoint(20, 0), CDPoint(30, 0), nullptr, nullptr, 1));
        p->Recalc();
        return static_cast<CShape*>(p);
    };
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two lambdas have different types and cannot share one initializer list.
    for (const auto& make : {+polyCurve, +path}) {
        for (const Case& c : cases) {
            FakeToolContext ctx;
            CPointTools tools;
            CShape* poly = make();
            ctx.drawing.AddShape(poly);
            ctx.candidates = {poly};
            // Dividing in 2 gives a single point in the middle: x = 5 on the piece 0..10, and the
            // top of the arch at (15, 2.25).
            ctx.variables.m_ptDivCount = 2;
            ctx.variables.m_ptDivPaths = c.singleLines;
            // One point is set 4 units from the end nearer the pick. Picked at x = 9, the piece
            // 0..10 is measured from 10 and gives 6, while the whole shape 0..30 is measured from
            // 0 and gives 4.
            ctx.variables.m_ptDistDistance = 4;
            ctx.variables.m_ptDistCount = 1;
            ctx.variables.m_ptDistPaths = c.singleLines;
            // Called twice, first to start the tool and then to handle the press.
            auto run = [&] { c.dividing ? tools.OnPointsDividingObject(ctx) : tools.OnPointsAlongObject(ctx); };
            run();
            ctx.Press(c.pick);
            run();
            // The shape itself and exactly one new point; a second point would mean the wrong
            // count or that more than one piece was used.
            ASSERT_EQ(ctx.drawing.m_shapes.GetCount(), 2) << c.pick.x << " " << c.singleLines;
            const auto* point = dynamic_cast<const CSinglePoint*>(ctx.drawing.m_shapes.GetLastShape());
            ASSERT_NE(point, nullptr);
            CDPoint at;
            ASSERT_TRUE(point->GetReferencePoint(&at));
            EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.pick.x << " " << c.singleLines;
            EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.pick.x << " " << c.singleLines;
        }
    }
}

}  // namespace
