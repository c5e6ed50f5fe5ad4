/*
 * Checks shape conversions, clipping of one shape by another, projected outlines and the linking
 * of hatch lines. COutline plays the closed shape: it answers inside tests, crossings with
 * straight lines and requests for clip pieces from its list of corners. New tracks, paths and
 * groups come from the CFullKinds object, which has to be installed through InstalledKinds before
 * the call under test. Results are mostly compared as strings of whole-number end points made by
 * Segments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fills/fillids.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "fullkinds.h"

namespace {
// A closed polygon outline: inside by ray casting, and the crossings of straight lines with its
// edges (an edge the line runs along gives touching hits at the line's ends).
class COutline : public CExtentShape {
public:
    // Needs at least one corner, because the extent and the end points are read from the first one
    // without a check.
    explicit COutline(std::vector<CDPoint> corners) : m_corners(std::move(corners)) { Recalc(); }
    // Layer and pen go along in either case and the brush only when the fill is wanted. The copy
    // starts with m_flags at -1, whatever this outline has recorded.
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        auto* copy = new COutline(m_corners);
        copy->SetLayer(m_layer, nullptr);
        copy->SetPen(GetPen());
        if (!withoutFill)
            copy->SetBrush(GetBrush());
        return copy;
    }
    // Ignores the parameters and rebuilds the stored extent as the bounding box of the corners.
    // ClipPieces works from that box and not from the true outline.
    void ApplyTransformParams(CTransformParams*) override
    {
        CDPoint lo = m_corners[0], hi = m_corners[0];
        for (const CDPoint& p : m_corners) {
            lo = CDPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = CDPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        m_storedExtent.SetFromPoints(lo, hi);
        RecalcDisplayExtent();
    }
    BOOL IsClosed() const override { return TRUE; }
    BOOL HasExtent() const override { return TRUE; }
    // A closed outline starts and ends at the same corner, so both calls give the first one.
    BOOL GetStartPoint(CDPoint* p) const override { *p = m_corners.front(); return TRUE; }
    BOOL GetEndPoint(CDPoint* p) const override { *p = m_corners.front(); return TRUE; }
    // Counts the edges to the right of p and flips the answer at each one. In the U-shaped outline
    // further down, (5, 5) has the edges at x = 7 and x = 10 to its right, so two flips leave it
    // outside.
    int ContainsPoint(const CDPoint& p, CIntersectParams*, CLocate*) override
    {
        bool inside = false;
        // Here j trails i by one and starts at the last corner, which brings in the closing edge.
        for (std::size_t i = 0, j = m_corners.size() - 1; i < m_corners.size(); j = i++) {
            const CDPoint &a = m_corners[i], &b = m_corners[j];
            // Comparing with > on both ends makes a corner at the height of p count for one side
            // only, and it drops horizontal edges before b.y - a.y could be a zero divisor.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? 1 : 0;
    }
    // Solves p + t * r = q + u * s for every edge, where t runs along the line and u along the
    // edge. Other kinds than TestLine give no hits.
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams*) override
    {
        auto* line = dynamic_cast<TestLine*>(other);
        if (!line)
            return 0;
        int count = 0;
        const CDPoint p = line->m_a, r(line->m_b.x - p.x, line->m_b.y - p.y);
        for (std::size_t i = 0; i < m_corners.size(); ++i) {
            const CDPoint q = m_corners[i], e = m_corners[(i + 1) % m_corners.size()];
            const CDPoint s(e.x - q.x, e.y - q.y);
            const double cross = r.x * s.y - r.y * s.x;
            const double qpx = q.x - p.x, qpy = q.y - p.y;
            if (std::fabs(cross) < 1e-12) {
                // The line is parallel to the edge; a zero product here means that both lie on the
                // same supporting line.
                if (std::fabs(qpx * r.y - qpy * r.x) < 1e-12) {
                    points->AddPoint(line->m_a, kTouchAlong);
                    points->AddPoint(line->m_b, kTouchAlong);
                    count += 2;
                }
                continue;
            }
            const double t = (qpx * s.y - qpy * s.x) / cross;
            const double u = (qpx * r.y - qpy * r.x) / cross;
            // The slack of 1e-9 keeps hits at the very ends. A line through a corner can therefore
            // be counted twice, at u = 1 of one edge and u = 0 of the next.
            if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9)
                continue;
            points->AddPoint(CDPoint(p.x + t * r.x, p.y + t * r.y), kCrossing);
            ++count;
        }
        return count;
    }
    // As a clip: the pieces are the edges of the overlap of the two extents.
    int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams*, CTransformParams*) override
    {
        // Kept so that a test can check which side the clipping code asked for.
        m_flags = flags;
        CDRect o;
        o.Intersect(clipped->StoredExtent(), m_storedExtent);
        // The corners run from bottom left through bottom right, so for extents 0 to 10 and 5 to
        // 20 the first piece is 5,5>10,5 and the last one closes the loop at 5,5.
        const CDPoint c[] = {{o.left, o.bottom}, {o.right, o.bottom}, {o.right, o.top}, {o.left, o.top}};
        for (int i = 0; i < 4; ++i)
            pieces->AddShape(new TestLine(c[i], c[(i + 1) % 4]));
        return 4;
    }
    static constexpr int kTouchAlong = 6;
    static constexpr int kCrossing = 12;
    std::vector<CDPoint> m_corners;
    // Stays -1 until ClipPieces is called, so a 0 read later is a real request.
    int m_flags = -1;
};

// Returns a new outline that the caller must delete or hand to an owner.
COutline* Box(double l, double b, double r, double t) { return new COutline({{l, b}, {r, b}, {r, t}, {l, t}}); }

// A line that agrees to both conversions; a plain TestLine serves as the one that refuses.
class CTrackable : public TestLine {
public:
    using TestLine::TestLine;
    BOOL CanConvertToTrack() const override { return TRUE; }
    BOOL CanConvertToDoubleLine() const override { return TRUE; }
};

// Fractions are cut off by the conversion to int, so this suits whole-number coordinates. Null
// entries and shapes without end points are left out.
std::string Segments(const CShapeList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* s = list.GetNextShape(pos);
        CDPoint a, b;
        if (s && s->GetStartPoint(&a) && s->GetEndPoint(&b))
            out += std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + ">" + std::to_string(int(b.x)) + "," +
                   std::to_string(int(b.y)) + " ";
    }
    return out;
}
}  // namespace

TEST(ShapeConversions, TrackTakesTheSegmentsAndAWidth)
{
    CFullKinds kinds;
    CTrackable line(CDPoint(0, 0), CDPoint(3, 0));
    CShapeListD out;
    EXPECT_EQ(line.ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, 12), 0) << "no kinds installed";

    // Declared after kinds, so it is destroyed first, while the object it refers to still exists.
    InstalledKinds installed(&kinds);
    EXPECT_EQ(line.ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, 12), 1);
    auto* track = dynamic_cast<TestPath*>(out.GetFirstShape());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_kind, 1);
    EXPECT_EQ(track->GetLayer(), 12);
    EXPECT_EQ(Segments(track->m_segments), "0,0>3,0 ");
    EXPECT_DOUBLE_EQ(track->GetPen().m_width, 0.25) << "a source without pen width takes the default";

    CShapePen wide;
    wide.m_width = 0.8;
    line.SetPen(wide);
    line.ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, 12);
    EXPECT_DOUBLE_EQ(out.GetLastShape()->GetPen().m_width, 0.8);

    TestLine plain(CDPoint(0, 0), CDPoint(1, 0));
    // A shape that refuses the conversion gives -1, unlike the 0 for missing kinds above.
    EXPECT_EQ(plain.ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, 12), -1);
}

TEST(ShapeConversions, DoubleLineResultCodes)
{
    CFullKinds kinds;
    InstalledKinds installed(&kinds);
    CTrackable line(CDPoint(0, 0), CDPoint(3, 0));
    line.SetLayer(4, nullptr);
    CShapeListD out;
    EXPECT_EQ(line.ConvertToDoubleLine(&out, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(out.GetFirstShape()->GetLayer(), 4);
    kinds.m_doubleLineBuilds = false;
    // The result is 1 for a double line made, -1 when none is built, and 0 when the failure
    // setting is on as well. The final count of 1 shows that the two later calls added nothing.
    EXPECT_EQ(line.ConvertToDoubleLine(&out, nullptr, nullptr, 0, 0), -1);
    kinds.m_doubleLineFails = 1;
    EXPECT_EQ(line.ConvertToDoubleLine(&out, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(out.GetCount(), 1);
}

TEST(ShapeConversions, FillPatternInfoAsksTheFillOfClosedShapes)
{
    // A texture on an open line still gives 0, so both the closed shape and the fill kind matter.
    struct Case {
        bool closed;
        int fill;
        int expected;
    } cases[] = {{true, kFillTexture, 1}, {true, kFillSolid, 0},
                 {true, kFillNone, 0},    {false, kFillTexture, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<CShape> shape(c.closed ? static_cast<CShape*>(Box(0, 0, 1, 1))
                                               : new TestLine(CDPoint(0, 0), CDPoint(1, 1)));
        shape->SetBrush(CShapeBrush(c.fill));
        EXPECT_EQ(shape->GetFillPatternInfo(), c.expected) << c.closed << " " << c.fill;
    }
}

TEST(ShapeConversions, SideFaceJoinsTheEndsOfTwoCurves)
{
    CFullKinds kinds;
    TestLine front(CDPoint(0, 0), CDPoint(4, 0));
    TestLine back(CDPoint(1, 1), CDPoint(5, 1));
    COutline source({{0, 0}, {1, 0}, {1, 1}});
    source.SetBrush(CShapeBrush(kFillSolid, RGB(1, 2, 3)));
    int failed = 0;
    // Without installed kinds no face can be made, and the failure is reported through the last
    // argument. The call further down has to set that same variable back to 0.
    EXPECT_EQ(front.MakePolyCurveCopy(&front, &back, &source, 0, -1, &failed), nullptr);
    EXPECT_EQ(failed, 1);

    InstalledKinds installed(&kinds);
    front.SetLayer(6, nullptr);
    // The layer comes from the front curve and the fill from the source shape.
    std::unique_ptr<CShape> face(front.MakePolyCurveCopy(&front, &back, &source, 0, -1, &failed));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(face->GetLayer(), 6);
    EXPECT_TRUE(face->GetPen().IsNone());
    EXPECT_EQ(face->GetBrush().GetFillColour(), RGB(1, 2, 3));
    // The nodes lead around the face: from the front's end (4, 0) to the back's end (5, 1), along
    // the reversed back to (1, 1), then to the front's start (0, 0) and along the front to (4, 0)
    // again.
    const std::vector<CDPoint>& nodes = kinds.m_nodes[face.get()];
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_TRUE(nodes[0].Equals(CDPoint(4, 0)));
    EXPECT_TRUE(nodes[1].Equals(CDPoint(5, 1)));
    EXPECT_TRUE(nodes[2].Equals(CDPoint(0, 0)));
    // The stand-in poly-curve keeps its pieces as path segments: the back reversed, then the front.
    EXPECT_EQ(Segments(static_cast<TestPath*>(face.get())->m_segments), "5,1>1,1 0,0>4,0 ");
}

TEST(ClipByShape, OpenPiecesWithoutFillAreDissolvedIntoTheOutput)
{
    CFullKinds kinds;
    InstalledKinds installed(&kinds);
    TestLine source(CDPoint(0, 0), CDPoint(10, 0));
    // The ready-made pieces are what is left of the source outside the clip, which covers x from 2
    // to 8. The two lines should arrive in the output themselves, without the path around them.
    auto* pieces = new TestPath(0);
    pieces->m_segments.AddShape(new TestLine(CDPoint(0, 0), CDPoint(2, 0)));
    pieces->m_segments.AddShape(new TestLine(CDPoint(8, 0), CDPoint(10, 0)));
    COutline clip({{2, -1}, {8, -1}, {8, 1}, {2, 1}});
    CShapeListD out;
    CTransformParams params(FALSE);
    EXPECT_EQ(source.ClipByShape(pieces, &clip, 0, &out, -1, &params, FALSE, FALSE, TRUE, FALSE, 0), 2);
    EXPECT_EQ(Segments(out), "0,0>2,0 8,0>10,0 ");

    // A set abort flag with mode 1 makes the call return 0 and leave the output list empty.
    params.m_abortMode = 1;
    params.m_abortFlag = 1;
    CShapeListD none;
    EXPECT_EQ(source.ClipByShape(new TestPath(0), &clip, 0, &none, -1, &params, FALSE, FALSE, TRUE, FALSE, 0), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(ClipByShape, AFilledShapeGivesTheAreaInsideWithItsFill)
{
    CFullKinds kinds;
    InstalledKinds installed(&kinds);
    std::unique_ptr<COutline> square(Box(0, 0, 10, 10));
    square->SetBrush(CShapeBrush(kFillSolid, RGB(9, 9, 9)));
    square->SetLayer(3, nullptr);
    COutline clip({{5, 5}, {20, 5}, {20, 20}, {5, 20}});
    CShapeListD out;
    CTransformParams params(FALSE);
    // No pieces are passed in, so they come from the clip's ClipPieces: the overlap of 0 to 10
    // with 5 to 20 is the square from 5 to 10. One path is built from its four edges and takes the
    // layer and fill of the clipped shape.
    EXPECT_EQ(square->ClipByShape(nullptr, &clip, 0, &out, -1, &params, TRUE, TRUE, TRUE, FALSE, 0), 1);
    EXPECT_EQ(clip.m_flags, 0) << "keeping the inside asks the clip for the inside pieces";
    auto* area = dynamic_cast<TestPath*>(out.GetFirstShape());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetLayer(), 3);
    EXPECT_EQ(area->GetBrush().GetFillColour(), RGB(9, 9, 9));
    EXPECT_EQ(Segments(area->m_segments), "5,5>10,5 10,5>10,10 10,10>5,10 5,10>5,5 ");

    // Without filled clipping the filled shape gives no area at all.
    CShapeListD plain;
    EXPECT_EQ(square->ClipByShape(nullptr, &clip, 0, &plain, -1, &params, TRUE, TRUE, FALSE, FALSE, 0), 0);
}

TEST(ClipWhole, WhatAShapeThatDoesNotCrossTheClipContributes)
{
    CFullKinds kinds;
    InstalledKinds installed(&kinds);
    COutline clip({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CTransformParams params(FALSE);
    CIntersectParams ctx;
    // A shape that lies wholly on one side of the clip contributes itself when that side is kept,
    // and nothing otherwise. The return value must agree with the number of shapes added.
    struct Case {
        const char* name;
        CDPoint a, b;
        BOOL keepOutside;
        int expected;
    } cases[] = {
        {"inside, keeping the inside", {1, 1}, {2, 2}, FALSE, 1},
        {"inside, keeping the outside", {1, 1}, {2, 2}, TRUE, 0},
        {"outside, keeping the outside", {20, 1}, {22, 2}, TRUE, 1},
        {"outside, keeping the inside", {20, 1}, {22, 2}, FALSE, 0},
    };
    for (const Case& c : cases) {
        TestLine line(c.a, c.b);
        CShapeListD out;
        EXPECT_EQ(line.ClipWhole(&clip, c.keepOutside, &out, &ctx, &params, FALSE), c.expected) << c.name;
        EXPECT_EQ(out.GetCount(), c.expected) << c.name;
    }
}

TEST(ClipWhole, AClipInsideAFilledShapeCutsAHoleOrTakesItsFill)
{
    CFullKinds kinds;
    InstalledKinds installed(&kinds);
    std::unique_ptr<COutline> big(Box(0, 0, 100, 100));
    big->SetBrush(CShapeBrush(kFillSolid, RGB(5, 5, 5)));
    big->SetLayer(8, nullptr);
    auto* clip = new TestPath(3);
    clip->m_segments.AddShape(Box(40, 40, 60, 60));
    clip->Recalc();
    // The clip path answers inside tests through its outline.
    struct CClip : public COutline {
        // Covers the same square as the path above, but as a COutline it can answer ContainsPoint,
        // which ClipWhole needs in order to see that it lies inside the big box.
        CClip() : COutline({{40, 40}, {60, 40}, {60, 60}, {40, 60}}) {}
    } clipShape;
    CTransformParams params(FALSE);
    CIntersectParams ctx;

    CShapeListD outside;
    // Two shapes result: the filled area with the hole, which has no pen, and the outline, which
    // has no fill.
    EXPECT_EQ(big->ClipWhole(&clipShape, TRUE, &outside, &ctx, &params, FALSE), 2);
    auto* holed = dynamic_cast<TestPath*>(outside.GetFirstShape());
    ASSERT_NE(holed, nullptr);
    EXPECT_TRUE(holed->GetPen().IsNone());
    EXPECT_EQ(holed->GetBrush().GetFillColour(), RGB(5, 5, 5));
    EXPECT_EQ(holed->m_segments.GetCount(), 2) << "both outlines, the clip as the hole";
    EXPECT_TRUE(outside.GetLastShape()->GetBrush().IsEmpty()) << "the outline comes without fill";

    CShapeListD grouped;
    // The last argument puts the area and the outline into one group, so the count drops from 2 to
    // 1.
    EXPECT_EQ(big->ClipWhole(&clipShape, TRUE, &grouped, &ctx, &params, TRUE), 1);
    EXPECT_NE(dynamic_cast<TestGroup*>(grouped.GetFirstShape()), nullptr);

    CShapeListD inside;
    EXPECT_EQ(big->ClipWhole(clip, FALSE, &inside, &ctx, &params, FALSE), 0)
        << "the stand-in clip path has no inside of its own";
    // The clip lies wholly within the filled box, so the part to keep is the clip's own outline,
    // given the layer and fill of the box.
    EXPECT_EQ(big->ClipWhole(&clipShape, FALSE, &inside, &ctx, &params, FALSE), 1);
    CShape* taken = inside.GetFirstShape();
    EXPECT_EQ(taken->GetLayer(), 8);
    EXPECT_EQ(taken->GetBrush().GetFillColour(), RGB(5, 5, 5));
    delete clip;
}

// ---- outline builders ---------------------------------------------------------------------------

TEST(ProjectedOutline, FacesGoInPaintersOrderAndEdgesArePlacedOnce)
{
    CFullKinds kinds;
    // Two nodes are enough here, since the left and right limits of a face decide its place in the
    // list.
    auto face = [&](double left, double right) {
        auto* f = new TestPath(kStandInPolyCurveKind);
        kinds.AddPolyCurveNode(f, CDPoint(left, 0));
        kinds.AddPolyCurveNode(f, CDPoint(right, 1));
        return f;
    };
    CShapeListD list;
    CShape* f1 = face(0, 2);
    list.AddShape(f1);
    TestLine e1(CDPoint(0, 0), CDPoint(0, 5));
    TestLine e2(CDPoint(1, 0), CDPoint(1, 5));
    CShape* n = face(5, 7);
    CShape* s = face(5, 7);
    int fail = 0;
    // The new faces span 5 to 7 and the old one 0 to 2, so n and s go ahead of f1, with copies of
    // the two edges in between: n, s, e1, e2, f1.
    list.AddProjectedOutline(&CFullKinds::FaceNodes, n, s, &e1, &e2, FALSE, &fail);
    EXPECT_EQ(fail, 0);
    ASSERT_EQ(list.GetCount(), 5);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNextShape(pos), n) << "a face further right is drawn first";
    EXPECT_EQ(list.GetNextShape(pos), s);
    // Remembered as a pointer so that the second call can be shown to move this very object.
    CShape* placedE1 = list.GetNextShape(pos);
    EXPECT_TRUE(placedE1->IsSameAs(&e1, 0));
    list.GetNextShape(pos);
    EXPECT_EQ(list.GetNextShape(pos), f1);

    // A face further left goes last; the equal edge before it is moved, not copied.
    CShape* m = face(-1, 1);
    // One face is added and the edge is reused, so the count goes from 5 to 6 and the order
    // becomes n, s, e2, f1, m, e1.
    list.AddProjectedOutline(&CFullKinds::FaceNodes, m, nullptr, &e1, nullptr, FALSE, &fail);
    ASSERT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetLastShape(), placedE1);
    POSITION tail = list.GetTailPosition();
    list.GetPrev(tail);
    EXPECT_EQ(list.GetPrevShape(tail), m);
}

TEST(HatchLinks, LinksStayInsideTheOutline)
{
    // A U: the notch between the arms lies outside.
    COutline u({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    CShapeBrush brush(kFillHatch);
    brush.SetFillSpacing(1.0);
    brush.SetOptionC(0);
    CIntersectParams tolerances;
    // A link would run from the end of the first line to the start of the second. In the first
    // case (10, 1) to (10, 2) follows the right edge and is added; (3, 5) to (7, 5) lies in the
    // notch; (9, 1) to (9, 2) is inside but has no contact with the outline.
    struct Case {
        const char* name;
        CDPoint a1, b1, a2, b2;
        int links;
    } cases[] = {
        {"along the outline", {0, 1}, {10, 1}, {10, 2}, {0, 2}, 1},
        {"across the notch", {0, 5}, {3, 5}, {7, 5}, {10, 5}, 0},
        {"through the arms", {0, 8}, {2, 8}, {8, 6}, {10, 6}, 0},
        {"ends already meet", {0, 1}, {5, 1}, {5, 1}, {10, 1}, 0},
        {"inside without meeting the outline", {1, 1}, {9, 1}, {9, 2}, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        CShapeListD lines;
        lines.AddShape(new TestLine(c.a1, c.b1));
        lines.AddShape(new TestLine(c.a2, c.b2));
        lines.LinkHatchLines(brush, &u, tolerances);
        EXPECT_EQ(lines.GetCount(), 2 + c.links) << c.name;
    }
}

TEST(HatchLinks, OrderingPutsNeighboursTogetherAndToolLiftLeavesThemUnlinked)
{
    COutline box({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CShapeBrush brush(kFillHatch);
    brush.SetFillSpacing(1.0);
    brush.SetOptionB(1);
    brush.SetOptionC(0);
    brush.SetOptionD(1);
    CIntersectParams tolerances;
    CShapeListD lines;
    lines.AddShape(new TestLine(CDPoint(0, 1), CDPoint(10, 1)));
    lines.AddShape(new TestLine(CDPoint(10, 5), CDPoint(0, 5)));
    lines.AddShape(new TestLine(CDPoint(10, 2), CDPoint(0, 2)));
    lines.LinkHatchLines(brush, &box, tolerances);
    // From (10, 1) the start (10, 2) is nearer than (10, 5), so the line at height 2 moves up.
    // Lines are not turned: the last link crosses the box from (0, 2) to (10, 5), although (0, 5)
    // would be closer.
    EXPECT_EQ(Segments(lines), "0,1>10,1 10,1>10,2 10,2>0,2 0,2>10,5 10,5>0,5 ");

    // The lines are still put in order with this option at 1, but the result has three segments
    // instead of five because no links are added.
    brush.SetOptionC(1);
    CShapeListD lifted;
    lifted.AddShape(new TestLine(CDPoint(0, 1), CDPoint(10, 1)));
    lifted.AddShape(new TestLine(CDPoint(10, 5), CDPoint(0, 5)));
    lifted.AddShape(new TestLine(CDPoint(10, 2), CDPoint(0, 2)));
    lifted.LinkHatchLines(brush, &box, tolerances);
    EXPECT_EQ(Segments(lifted), "0,1>10,1 10,2>0,2 10,5>0,5 ");
}
