// The curve tools' drawing steps and the copies with straight pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/intersectparams.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "tests/shapes/curves/polycurve_testsupport.h"

using namespace polycurvetest;

namespace {

void ExpectNodes(const CPolyCurve& poly, const Nodes& expected, const char* what)
{
    const Nodes got = NodesOf(poly);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << what << " #" << i;
        EXPECT_EQ(got[i].type, expected[i].type) << what << " #" << i;
    }
}

}  // namespace

TEST(PolyCurveDrawSteps, TheWorkingCubicIsShapedForSmoothJoins)
{
    CPolyCurve work;
    AddNodes(work, {{0, 0, 0}});
    EXPECT_EQ(work.SetSmoothCubicTo(CDPoint(3, 0), CDPoint(-1, 0)), 1);
    ExpectNodes(work, {{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}}, "straight on from the previous point");
    // With the previous point on the start, a third of the chord.
    EXPECT_EQ(work.SetSmoothCubicTo(CDPoint(0, 3), CDPoint(0, 0)), 1);
    ExpectNodes(work, {{0, 0, 0}, {0, 1, 2}, {0, 2, 2}, {0, 3, 3}}, "previous point on the start");

    EXPECT_EQ(work.AlignEndTangent(CDPoint(0, 3)), 1);
    ExpectNodes(work, {{0, 0, 0}, {0, 1, 2}, {0, 2, 2}, {0, 3, 3}}, "aligned on the end itself");
    EXPECT_EQ(work.AlignEndTangent(CDPoint(3, 3)), 1);
    ExpectNodes(work, {{0, 0, 0}, {0, 1, 2}, {-1, 3, 2}, {0, 3, 3}}, "arriving from the left, heading right");

    // On the extension of the chord and as long as it: a straight continuation.
    work.SetSmoothCubicTo(CDPoint(3, 0), CDPoint(-1, 0));
    EXPECT_EQ(work.AddSmoothCubicTo(CDPoint(6, 0)), 1);
    ExpectNodes(work, {{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {4, 0, 2}, {5, 0, 2}, {6, 0, 3}}, "in line");
    // Back to the start: the tangent at the joint stands square to the chord.
    work.SetSmoothCubicTo(CDPoint(3, 0), CDPoint(-1, 0));
    EXPECT_EQ(work.AddSmoothCubicTo(CDPoint(0, 0)), 1);
    const Nodes back = NodesOf(work);
    ASSERT_EQ(back.size(), 7u);
    EXPECT_NEAR(back[2].x, 3.0, 1e-9);
    EXPECT_NEAR(back[4].x, 3.0, 1e-9);

    // A leading cubic shrunk onto its start: the new piece heads straight for the new point.
    CPolyCurve collapsed;
    AddNodes(collapsed, {{1, 1, 0}, {1, 1, 2}, {1, 1, 2}, {1, 1, 3}});
    EXPECT_EQ(collapsed.AddSmoothCubicTo(CDPoint(4, 1)), 1);
    ExpectNodes(collapsed, {{1, 1, 0}, {1, 1, 2}, {1, 1, 2}, {1, 1, 3}, {2, 1, 2}, {3, 1, 2}, {4, 1, 3}}, "collapsed");

    CPolyCurve noCubic;
    AddNodes(noCubic, {{0, 0, 0}, {1, 0, 1}});
    EXPECT_EQ(noCubic.AddSmoothCubicTo(CDPoint(2, 2)), 0);
    EXPECT_EQ(noCubic.AlignEndTangent(CDPoint(2, 2)), 0);
    ExpectNodes(noCubic, {{0, 0, 0}, {1, 0, 1}}, "left alone");
}

TEST(PolyCurveDrawSteps, FinishedPiecesMoveIntoTheGrowingPolyCurve)
{
    const CShapePen dashed(2, 0.0, 4.0, RGB(0, 0, 0), 0);
    CPolyCurve work(dashed, CShapeBrush(), 1);
    AddNodes(work, {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}, {4, -1, 2}, {5, -1, 2}, {6, 0, 3}});
    CPolyCurve grown;
    grown.TakeLeadingCubic(&work, nullptr);
    ExpectNodes(grown, {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}}, "taken");
    ExpectNodes(work, {{3, 0, 0}, {4, -1, 2}, {5, -1, 2}, {6, 0, 3}}, "what remains");
    EXPECT_NE(work.GetPenFlag(), 0);   // the dashes go on where the taken piece ended

    CPolyCurve chord;
    chord.AppendCubicWithChordEnd(&work);
    ExpectNodes(chord, {{3, 0, 0}, {4, -1, 2}, {5, 0, 2}, {6, 0, 3}}, "arriving along the chord");
}

TEST(PolyCurveCopies, FlattenedAndStraightenedCopies)
{
    const Nodes lines = {{0, 0, 0}, {1, 0, 1}, {5, 5, 0}, {6, 5, 1}};
    std::unique_ptr<CPolyCurve> plain(MakePolyCurve(lines));
    CIntersectParams params;
    std::unique_ptr<CPolyCurve> flat(plain->FlattenCopy(&params));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(NodesOf(*flat), lines);

    std::unique_ptr<CPolyCurve> bulge(MakePolyCurve({{0, 0, 0}, {0, 4, 2}, {4, 4, 2}, {4, 0, 3}}));
    std::unique_ptr<CPolyCurve> chords(bulge->FlattenCopy(&params));
    ASSERT_NE(chords, nullptr);
    EXPECT_GT(chords->GetNodeCount(), 8);
    for (const Node& n : NodesOf(*chords))
        EXPECT_LE(n.type, kNodeLineTo);
    EXPECT_NEAR(chords->GetLength(), bulge->GetLength(), 1e-2);

    // A cubic with its controls on the chord becomes the chord; a bulging one stays.
    std::unique_ptr<CPolyCurve> onChord(MakePolyCurve({{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {3, 3, 2}, {6, 3, 2},
                                                       {6, 0, 3}}));
    int error = -1;
    std::unique_ptr<CPolyCurve> straight(onChord->StraightenFlatCurves(&params, &error, 0, nullptr));
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(error, 0);
    ExpectNodes(*straight, {{0, 0, 0}, {3, 0, 1}, {3, 3, 2}, {6, 3, 2}, {6, 0, 3}}, "straightened");

    // A broken list gives no copy.
    CScriptedAnswerer answers;
    CPolyCurve broken;
    AddNodes(broken, {{0, 0, 0}, {1, 1, 2}, {1, 1, 1}});
    EXPECT_EQ(broken.FlattenCopy(&params), nullptr);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PATH_DATA_CORRUPTED});
}

TEST(PolyCurveCopies, SegmentsHandedOutAsPlainShapes)
{
    const CShapePen dashed(2, 0.0, 4.0, RGB(0, 0, 0), 0);
    std::unique_ptr<CPolyCurve> poly(
        MakePolyCurve({{0, 0, 0}, {3, 0, 1}, {4, 1, 2}, {4, 2, 2}, {3, 3, 3}, {2, 4, 4}, {0, 3, 5}}, dashed));
    CShapeListD out(10);
    int aborted = 0;
    EXPECT_EQ(poly->AppendPathSegments(&out, nullptr, 1, 0, 0, 0, &aborted), 3);
    ASSERT_EQ(out.GetCount(), 3);
    // The later pieces start with the dash phase of a full walk.
    POSITION pos = out.GetHeadPosition();
    CShape* first = out.GetNextShape(pos);
    CShape* second = out.GetNextShape(pos);
    EXPECT_EQ(first->GetPenFlag(), 0);
    EXPECT_EQ(second->GetPenFlag(), static_cast<BYTE>(first->TestEndPoint(0)));
    // Without the segments flag, one copy of the whole.
    EXPECT_EQ(poly->AppendPathSegments(&out, nullptr, 0, 0, 0, 0, &aborted), 1);
    EXPECT_NE(dynamic_cast<CPolyCurve*>(out.GetLastShape()), nullptr);
    // An open outline has no outline to extract.
    EXPECT_EQ(poly->ExtractOutline(0, kAbortNever, nullptr), nullptr);
}
