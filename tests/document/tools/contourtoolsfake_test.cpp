// The contour and outline tools driven through a fake tool context, without a document: the
// traced region contoured inside, the outline that ends its tool, a trace that finds nothing,
// and the selection contour with its settings dialog.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "document/core/arrangeids.h"
#include "document/tools/boundaryids.h"
#include "document/tools/contourtools.h"
#include "faketoolcontext.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/text.h"
#include "pathchecks.h"
#include "tests/support/archiveio.h"

namespace {

class ContourToolsFakeTest : public ::testing::Test {
protected:
    ContourToolsFakeTest() { RegisterShapeKinds(); }

    // A closed square path from (0, 0) to (size, size), clockwise as the tracer hands a region over.
    CPath* Square(double size)
    {
        auto* path = new CPath(&pen, &brush, ctx.CurrentLayer(), kPathDrawing);
        const CDPoint corners[] = {{0, 0}, {0, size}, {size, size}, {size, 0}};
        for (int i = 0; i < 4; ++i) {
            CLine side(corners[i], corners[(i + 1) % 4], &pen, &brush, ctx.CurrentLayer());
            path->AddFlattened(static_cast<CShape*>(side.Duplicate()));
        }
        path->Recalc();
        return path;
    }
    std::vector<CShape*> Outlines() { return OutlinesOf(ctx.drawing.m_shapes); }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CContourTools tools;
};

} // namespace

// The region's contours nest inside it and join the drawing as one step, and the tool waits for
// the next region; a region the tracer cannot find is told and adds nothing.
TEST_F(ContourToolsFakeTest, ClosedContoursNestInsideTheTracedRegionOrTellWhyNot)
{
    ctx.variables.m_contClosedSpacing = 1.0;
    ctx.variables.m_contClosedMax = 3;
    ctx.variables.m_contClosedPath = 1;   // square corners: the contours are squares again
    tools.OnContour(ctx, kContourClosed);
    EXPECT_EQ(ctx.tool, kToolContourClosed);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateContourEdge);
    EXPECT_TRUE(ctx.picking);
    ASSERT_EQ(ctx.step, 1);

    ctx.boundary = Square(20);
    ctx.Press(CDPoint(1, 5));
    tools.OnContour(ctx, kContourClosed);
    EXPECT_EQ(ctx.lastWalk, CToolContext::TraceWalk::kContour);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 3u);
    for (size_t i = 0; i < paths.size(); ++i) {
        const double d = static_cast<double>(i + 1);
        ExpectExtent(*paths[i], d, d, 20 - d, 20 - d);
    }
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.previews[0], nullptr);   // the traced region is not left behind
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_EQ(ctx.step, 1);
    EXPECT_EQ(ctx.toolsEnded, 0);

    ctx.traceMessage = kStrNotClosedBoundary;
    tools.OnContour(ctx, kContourClosed);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrNotClosedBoundary});
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(Outlines().size(), 3u);
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_EQ(ctx.step, 1);

    ctx.Press(CDPoint(0, 0), kEventCancel);
    tools.OnContour(ctx, kContourClosed);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.step, 0);
}

TEST_F(ContourToolsFakeTest, OutlineAddsTheRegionsOwnOutlineWithItsPenAndEnds)
{
    ctx.variables.m_outlinePen.SetPlainColour(RGB(255, 0, 0));
    tools.OnContour(ctx, kContourOutline);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateOutlineEdge);
    ctx.boundary = Square(10);
    ctx.Press(CDPoint(5, 5));
    tools.OnContour(ctx, kContourOutline);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    ExpectExtent(*paths[0], 0, 0, 10, 10);
    EXPECT_EQ(paths[0]->GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(ctx.toolsEnded, 1);
}

// The selection contour needs a selection, then its settings: cancelled, nothing is made.
TEST_F(ContourToolsFakeTest, SelectionContourNeedsASelectionAndItsSettings)
{
    tools.OnContour(ctx, kContourSelection);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrNothingSelected});
    EXPECT_EQ(ctx.toolsEnded, 1);

    ctx.AddSelected(Square(10));
    ctx.variables.m_contSelSpacing = 2.0;
    ctx.variables.m_contSelOutside = 1;
    ctx.variables.m_contSelMax = 1;
    ctx.variables.m_contSelPath = 1;
    ctx.dialogApplies = false;
    tools.OnContour(ctx, kContourSelection);
    EXPECT_EQ(ctx.dialogIds, std::vector<int>{kSettingsContourSelection});
    EXPECT_EQ(Outlines().size(), 1u);   // the selected square alone
    EXPECT_EQ(ctx.toolsEnded, 2);

    ctx.dialogApplies = true;
    tools.OnContour(ctx, kContourSelection);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 2u);
    ExpectExtent(*paths[1], -2, -2, 12, 12);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.toolsEnded, 3);
}

// Inside contours of outlines with curves: the sense of a line-and-cubic path and of an ellipse
// comes from their curves' own turning, so the contour is made and lies inside.
TEST_F(ContourToolsFakeTest, SelectionContourGoesInsideCurvedOutlines)
{
    ctx.variables.m_contSelSpacing = 1.0;
    ctx.variables.m_contSelOutside = 0;
    ctx.variables.m_contSelMax = 1;
    ctx.variables.m_contSelPath = 0;
    ctx.dialogApplies = true;

    auto* arch = new CPath(&pen, &brush, ctx.CurrentLayer(), kPathDrawing);
    arch->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, ctx.CurrentLayer()));
    const CDPoint controls[4] = {{10, 0}, {10, 8}, {0, 8}, {0, 0}};
    arch->AddSegment(CCurve::Make(3, controls, pen, brush, ctx.CurrentLayer()));
    arch->Recalc();
    auto* ellipse = new CPolyCurve;
    ellipse->SetEllipse(CDPoint(20, 0), CDPoint(30, 6));

    struct Case {
        const char* name;
        CShape* shape;
        CDRect source;   // left, top, right, bottom
        double lean;
    };
    const Case cases[] = {
        {"line and cubic", arch, CDRect(0, 6, 10, 0), 0.06},
        {"ellipse", ellipse, CDRect(20, 6, 30, 0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Outlines().size();
        ctx.selection.RemoveAll();
        ctx.AddSelected(c.shape);
        tools.OnContour(ctx, kContourSelection);
        EXPECT_EQ(ctx.beeps, 0);
        const auto paths = Outlines();
        ASSERT_EQ(paths.size(), before + 2);   // the source and its contour
        // A unit inside: at the bottom, top and sides (the arch's sides lean in above its feet).
        const CDRect& made = paths.back()->StoredExtent();
        EXPECT_NEAR(made.left, c.source.left + 1.0 + c.lean, 0.05);
        EXPECT_NEAR(made.right, c.source.right - 1.0 - c.lean, 0.05);
        EXPECT_NEAR(std::min(made.top, made.bottom), c.source.bottom + 1.0, 0.05);
        EXPECT_NEAR(std::max(made.top, made.bottom), c.source.top - 1.0, 0.05);
        // The curves' contour is curves again: the nodes Edit Mode shows are a few, not the
        // hundreds of a flattening.
        int nodes = 0, curvePieces = 0;
        auto count = [&](CShape* shape) {
            auto* poly = dynamic_cast<CPolyCurve*>(shape);
            if (!poly) {
                ++nodes;
                return;
            }
            for (POSITION at = poly->Nodes().GetHeadPosition(); at;) {
                const int type = poly->Nodes().GetNextNode(at)->type;
                nodes += type != kNodeCubicControl;
                curvePieces += type == kNodeCubicEnd;
            }
        };
        if (auto* contour = AsPath(paths.back()))
            for (POSITION pos = contour->Segments().GetHeadPosition(); pos;)
                count(contour->Segments().GetNextShape(pos));
        else
            count(paths.back());
        EXPECT_GT(curvePieces, 0);
        EXPECT_LT(nodes, 60);
    }
}

// A ring of cubics bulging alternately out and in, contoured either side through the settings:
// the contour is made and lies about the distance inside or around the ring.
TEST_F(ContourToolsFakeTest, SelectionContourOfARingOfBulgingCubics)
{
    constexpr int kPieces = 40;
    constexpr double kRadius = 10.0, kBulge = 0.8, kSpacing = 0.5;
    auto at = [](double angle, double r) { return CDPoint(r * std::cos(angle), r * std::sin(angle)); };
    auto* ring = new CPolyCurve;
    ring->InsertNodes(at(0.0, kRadius), kNodeMoveTo);
    for (int i = 0; i < kPieces; ++i) {
        const double step = 2.0 * M_PI / kPieces, a0 = step * i;
        const double r = i % 2 ? kRadius - kBulge : kRadius + kBulge;
        ring->InsertNodes(at(a0 + step / 3.0, r), kNodeCubicControl);
        ring->InsertNodes(at(a0 + 2.0 * step / 3.0, r), kNodeCubicControl);
        ring->InsertNodes(at(i + 1 == kPieces ? 0.0 : a0 + step, kRadius), kNodeCubicEnd);
    }
    ring->Recalc();
    ctx.AddSelected(ring);
    ctx.variables.m_contSelSpacing = kSpacing;
    ctx.variables.m_contSelMax = 1;
    ctx.variables.m_contSelPath = 0;
    ctx.dialogApplies = true;
    for (const int outside : {0, 1}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        ctx.variables.m_contSelOutside = outside;
        const std::size_t before = Outlines().size();
        tools.OnContour(ctx, kContourSelection);
        EXPECT_EQ(ctx.beeps, 0);
        const auto paths = Outlines();
        ASSERT_EQ(paths.size(), before + 1);
        const CDRect& made = paths.back()->StoredExtent();
        // The ring reaches from kRadius less three quarters of the bulge to as much more.
        const double reach = outside ? kRadius + 0.75 * kBulge + kSpacing : kRadius - kSpacing;
        EXPECT_NEAR(made.right, reach, 0.75 * kBulge);
        EXPECT_NEAR(made.left, -reach, 0.75 * kBulge);
        EXPECT_GT(made.right - made.left, outside ? 2.0 * kRadius : 2.0 * (kRadius - kBulge - kSpacing));
    }
}

// A text's contour keeps the curves of its letters: Edit Mode shows a few nodes per letter, not
// the hundreds of a flattening, and the contour reads back from a file as it was saved.
TEST_F(ContourToolsFakeTest, SelectionContourOfATextKeepsItsCurves)
{
    auto* text = new CText();
    text->m_string = "OS";
    text->m_style.EditStyle().m_height = 10.0;
    text->Recalc();
    ctx.AddSelected(text);
    ctx.variables.m_contSelSpacing = 0.5;
    ctx.variables.m_contSelOutside = 1;
    ctx.variables.m_contSelMax = 1;
    ctx.variables.m_contSelPath = 0;
    ctx.dialogApplies = true;
    tools.OnContour(ctx, kContourSelection);
    EXPECT_EQ(ctx.beeps, 0);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    CPath* contour = AsPath(paths.back());
    ASSERT_TRUE(contour);
    struct Tally {
        int nodes = 0, cubics = 0;
    };
    auto tally = [](CPath& path) {
        Tally t;
        for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
            auto* poly = dynamic_cast<CPolyCurve*>(path.Segments().GetNextShape(pos));
            if (!poly) {
                ++t.nodes;
                continue;
            }
            for (POSITION at = poly->Nodes().GetHeadPosition(); at;) {
                const int type = poly->Nodes().GetNextNode(at)->type;
                t.nodes += type != kNodeCubicControl;
                t.cubics += type == kNodeCubicEnd;
            }
        }
        return t;
    };
    const Tally made = tally(*contour);
    EXPECT_GT(made.cubics, 0);
    EXPECT_LT(made.nodes, 200);
    CPath back;
    archiveio::Load(back, archiveio::Store(*contour, 2));
    const Tally reread = tally(back);
    EXPECT_EQ(reread.nodes, made.nodes);
    EXPECT_EQ(reread.cubics, made.cubics);
    const CDRect& a = contour->StoredExtent();
    const CDRect& b = back.StoredExtent();
    EXPECT_NEAR(a.left, b.left, 1e-9);
    EXPECT_NEAR(a.right, b.right, 1e-9);
    EXPECT_NEAR(a.top, b.top, 1e-9);
    EXPECT_NEAR(a.bottom, b.bottom, 1e-9);
}
