// The outlines a thick pen sweeps, the outer outline of a fill made of adjoining pieces, and
// the masked group a clip path becomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fills/fillids.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/groupconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"

namespace {

// Width 0 makes this a hairline. The SetTo...Stroke tests pass the half width as an argument of
// its own, so a shape carrying this pen can still be given a thick outline.
const CShapePen kStrokePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// The expectations compare whole strings, so rounding residue must not reach the text. Anything
// nearer to zero than 1e-9 prints as 0, which also removes a minus sign: -6e-17 gives "0", not
// "-6e-17". %g keeps six significant digits, so 0.99999999999 prints as "1".
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return text;
}

std::string Pt(const CDPoint& p) { return Num(p.x) + "," + Num(p.y); }

// Each segment as its class, its ends, and the centre and radius of the round ones.
std::vector<std::string> DescribeStroke(const CPath& path)
{
    std::vector<std::string> out;
    for (CShape* s : path.SegmentPointers()) {
        CDPoint a, b, c;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        std::string text = std::string(s->GetRuntimeClass()->m_lpszClassName) + " " + Pt(a) + " " + Pt(b);
        double r = 0.0;
        // Only a segment that yields both a centre and a radius gets the "@" part, so a straight
        // line shows just its ends. A full circle shows the same point twice, as in "CCircle 5,3
        // 5,3 @3,3 r2".
        if (s->GetCentre(&c) && s->GetRadius(&r))
            text += " @" + Pt(c) + " r" + Num(r);
        out.push_back(text);
    }
    return out;
}

// Starts a path on layer 1 with a solid brush and no segments. A test can therefore read an empty
// description as "nothing was written", and a changed layer or pen as taken from the source shape.
CPath Target()
{
    CShapeBrush solid;
    solid.SetSolid();
    return CPath(&kStrokePen, &solid, 1, kPathDrawing);
}

} // namespace

TEST(PathStroke, LineAndPoint)
{
    RegisterShapeKinds();
    CPath path = Target();
    const CLine line(CDPoint(0, 0), CDPoint(10, 0), &kStrokePen, nullptr, 1);
    // The second argument is half the band's width: 1.0 puts the long sides at y = 1 and y = -1.
    ASSERT_EQ(path.SetToLineStroke(line, 1.0), 1);
    // The outline goes along one side, round the far end, back along the other side and round the
    // near end. Each segment starts where the one before it stops, and the last returns to 0,1,
    // which is what closes the path.
    EXPECT_EQ(DescribeStroke(path), (std::vector<std::string>{"CLine 0,1 10,1", "CArc 10,1 10,-1 @10,0 r1",
                                                        "CLine 10,-1 0,-1", "CArc 0,-1 0,1 @0,0 r1"}));
    EXPECT_TRUE(path.IsClosed());
    // The half circles bulge outwards, beyond the ends.
    double sweep = 0.0;
    // The descriptions above can't show which way a half circle bulges, because its ends, centre
    // and radius are the same either way. The sign of the sweep can: from 10,1 through 11,0 to
    // 10,-1 the turn is clockwise, while a cap dented inwards through 9,0 would turn
    // anticlockwise.
    ASSERT_TRUE(path.GetSignedSweep(&sweep));
    EXPECT_LT(sweep, 0.0) << "the outline runs clockwise";

    // A line of no length has no direction to offset, so its outline is one whole circle round the
    // point, starting at x = 3 + 2 = 5. The path still holds the four segments from before; the
    // single circle expected here shows that setting a stroke replaces them.
    const CLine dot(CDPoint(3, 3), CDPoint(3, 3), &kStrokePen, nullptr, 1);
    ASSERT_EQ(path.SetToLineStroke(dot, 2.0), 1);
    EXPECT_EQ(DescribeStroke(path), (std::vector<std::string>{"CCircle 5,3 5,3 @3,3 r2"}));

    CSinglePoint point(CDPoint(1, 2), kStrokePen, CShapeBrush(), 1, 0);
    ASSERT_EQ(path.SetToPointStroke(point, 0.5), 1);
    EXPECT_EQ(DescribeStroke(path), (std::vector<std::string>{"CCircle 1.5,2 1.5,2 @1,2 r0.5"}));
}

// A line's stroke outline: its outline at half the pen width, a hairline outline and a solid
// body in the pen's colour; none for a line without a pen or with a hairline.
TEST(PathStroke, LineCopiesItsStrokeIntoAPath)
{
    RegisterShapeKinds();
    // Width 2 gives a half width of 1, hence the same four segments as in LineAndPoint. The pen's
    // style and colour and the line's layer 4 all differ from those of Target(), so the checks
    // below can tell copied values from ones the path already had.
    const CShapePen dashed(5, 2.0, 10.0, RGB(200, 0, 0), 0);
    CLine line(CDPoint(0, 0), CDPoint(10, 0), &dashed, nullptr, 4);
    CPath path = Target();
    ASSERT_TRUE(line.CopyGeometryFrom(&path));
    EXPECT_EQ(DescribeStroke(path), (std::vector<std::string>{"CLine 0,1 10,1", "CArc 10,1 10,-1 @10,0 r1",
                                                        "CLine 10,-1 0,-1", "CArc 0,-1 0,1 @0,0 r1"}));
    EXPECT_EQ(path.GetLayer(), 4);
    EXPECT_TRUE(path.GetPen().IsPlain()) << "a patterned pen's outline is drawn plain";
    EXPECT_EQ(path.GetPen().m_width, 0.0);
    EXPECT_EQ(path.GetPen().m_colour, RGB(200, 0, 0));
    EXPECT_TRUE(path.GetBrush().IsSolid());
    EXPECT_EQ(path.GetBrush().GetFillColour(), RGB(200, 0, 0));

    // This pen has a width but is invisible, while kStrokePen is visible but has no width. Each
    // lacks one of the two things a stroke needs, so each condition is tested separately.
    CShapePen none;
    none.SetInvisible();
    none.m_width = 2.0;
    for (const CShapePen& pen : {kStrokePen, none}) {
        CLine thin(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, 1);
        CPath untouched = Target();
        EXPECT_FALSE(thin.CopyGeometryFrom(&untouched));
        EXPECT_TRUE(DescribeStroke(untouched).empty());
    }
}

TEST(PathStroke, ArcsByTheirHalfWidth)
{
    RegisterShapeKinds();
    struct Case {
        const char* what;
        double radius, w;
        std::vector<std::string> want;
    };
    // The outer radius is radius + w and the inner one radius - w. With 5 and 1 that gives arcs of
    // 6 and 4, joined by caps of radius 1 centred on the arc's ends. With 5 and 5 the inner radius
    // is 0: the inner arc shrinks to the centre, and two straight lines through it take the place
    // of the caps.
    const Case cases[] = {
        {"band with round ends", 5, 1,
         {"CArc 6,0 0,6 @0,0 r6", "CArc 0,6 0,4 @0,5 r1", "CArc 0,4 4,0 @0,0 r4", "CArc 4,0 6,0 @5,0 r1"}},
        {"a pie when the half width is the radius", 5, 5,
         {"CArc 10,0 0,10 @0,0 r10", "CLine 0,10 0,0", "CLine 0,0 10,0"}},
    };
    for (const Case& c : cases) {
        CPath path = Target();
        // A quarter arc round the origin, from the x axis to the y axis. The inner side of the
        // expected band runs back from the y axis, so that the band closes on itself.
        const CArc arc(CDPoint(0, 0), CDPoint(c.radius, 0), CDPoint(0, c.radius), kArcAnticlockwise, &kStrokePen, nullptr,
                       kArcOpen, 1);
        ASSERT_EQ(path.SetToArcStroke(arc, c.w), 1) << c.what;
        EXPECT_EQ(DescribeStroke(path), c.want) << c.what;
    }

    // Past the radius the two caps meet where their circles cross.
    CPath wide = Target();
    // Here radius - w is 1 - 3 = -2, so there is no inner arc at all. The outline is the outer arc
    // of radius 1 + 3 = 4 and the two caps, three segments in all.
    const CArc small(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, 1), kArcAnticlockwise, &kStrokePen, nullptr, kArcOpen, 1);
    ASSERT_EQ(wide.SetToArcStroke(small, 3.0), 1);
    const std::vector<std::string> got = DescribeStroke(wide);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "CArc 4,0 0,4 @0,0 r4");
    CDPoint x;
    // Segment 1 is the first cap, so its end is the point where the caps meet. That point must lie
    // on both cap circles, 3 away from 0,1 and from 1,0. Such points have x = y = (1 ± √17) / 2,
    // about 2.56 or -1.56, which is awkward to write as text; the distances are checked instead.
    wide.SegmentPointers()[1]->GetEndPoint(&x);
    EXPECT_NEAR(x.Distance(CDPoint(0, 1)), 3.0, 1e-9);
    EXPECT_NEAR(x.Distance(CDPoint(1, 0)), 3.0, 1e-9);
    EXPECT_TRUE(wide.IsClosed());
}

TEST(PathStroke, CirclesByTheirHalfWidth)
{
    RegisterShapeKinds();
    const CCircle circle(CDPoint(0, 0), CDPoint(2, 0), kCircleAnticlockwise, &kStrokePen, nullptr, 1);
    CPath ring = Target();
    // The stroke of a circle is two whole circles, at 2 + 0.5 and 2 - 0.5. Once the half width
    // reaches the radius, as in the disc below, the inner radius is 0 and only the outer circle of
    // 4 remains.
    ASSERT_EQ(ring.SetToCircleStroke(circle, 0.5), 1);
    EXPECT_EQ(DescribeStroke(ring), (std::vector<std::string>{"CCircle 2.5,0 2.5,0 @0,0 r2.5", "CCircle 1.5,0 1.5,0 @0,0 r1.5"}));
    CPath disc = Target();
    ASSERT_EQ(disc.SetToCircleStroke(circle, 2.0), 1);
    EXPECT_EQ(DescribeStroke(disc), (std::vector<std::string>{"CCircle 4,0 4,0 @0,0 r4"}));
}

namespace {

// A square of four triangles that meet at its centre: each inner diagonal comes twice.
std::unique_ptr<CPath> PiecedSquare(const CShapeBrush& brush)
{
    auto pieces = std::make_unique<CPath>(&kStrokePen, &brush, 1, kPathDrawing);
    const CDPoint c(2, 2);
    const CDPoint corners[] = {CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4)};
    // Each turn adds the triangle side, centre, back to the corner. The line from b to the centre
    // comes again in the next triangle as the line from the centre to a, running the other way.
    // The first triangle has 4,0 to 2,2 and the second 2,2 to 4,0. In all that makes 4 sides and 8
    // diagonal lines, 12 segments; the modulo joins the last triangle to the first corner.
    for (int i = 0; i < 4; ++i) {
        const CDPoint& a = corners[i];
        const CDPoint& b = corners[(i + 1) % 4];
        pieces->AddSegment(new CLine(a, b, &kStrokePen, nullptr, 1));
        pieces->AddSegment(new CLine(b, c, &kStrokePen, nullptr, 1));
        pieces->AddSegment(new CLine(c, a, &kStrokePen, nullptr, 1));
    }
    pieces->Recalc();
    return pieces;
}

}  // namespace

TEST(PathOutline, SharedEdgesOfAdjoiningPiecesGo)
{
    RegisterShapeKinds();
    CShapeBrush solid;
    solid.SetSolid();
    const std::unique_ptr<CPath> pieces = PiecedSquare(solid);
    ASSERT_TRUE(pieces->IsClosed());
    std::unique_ptr<CShape> outline(pieces->ExtractOutline(0, kAbortNever, nullptr));
    auto* group = dynamic_cast<CGroup*>(outline.get());
    ASSERT_TRUE(group);
    // The result splits the path in two: first a fill without a pen, then an edge without a fill.
    // The fill loses the 8 diagonal lines and keeps 12 - 8 = 4, while the edge keeps all 12, so
    // the pen still follows the inner diagonals.
    ASSERT_EQ(group->GetMembers().CountShapes(), 2);
    auto* fill = AsPath(group->GetMembers().GetFirstShape());
    auto* edge = AsPath(group->GetMembers().GetLastShape());
    ASSERT_TRUE(fill && edge);
    EXPECT_EQ(fill->CountMembers(), 4) << "only the square's sides are left of the fill";
    EXPECT_TRUE(fill->GetPen().IsNone());
    EXPECT_FALSE(fill->GetBrush().IsEmpty());
    EXPECT_EQ(edge->CountMembers(), 12);
    EXPECT_TRUE(edge->GetBrush().IsEmpty());
    EXPECT_EQ(pieces->CountMembers(), 12) << "the source is left alone";

    // No shared edge, an open path or no fill: nothing to extract.
    CPath square(&kStrokePen, &solid, 1, kPathDrawing);
    square.SetToRectangle(CDRect(0, 4, 4, 0));
    square.Recalc();
    EXPECT_EQ(square.ExtractOutline(0, kAbortNever, nullptr), nullptr);
    // The first two lines run out and back over the same edge, so this path does have a shared
    // one. The third leads off to 0,1 and nothing returns from there, which leaves the path open;
    // that alone must be enough to refuse it.
    CPath open(&kStrokePen, &solid, 1, kPathDrawing);
    open.AddSegment(new CLine(CDPoint(0, 0), CDPoint(1, 0), &kStrokePen, nullptr, 1));
    open.AddSegment(new CLine(CDPoint(1, 0), CDPoint(0, 0), &kStrokePen, nullptr, 1));
    open.AddSegment(new CLine(CDPoint(0, 0), CDPoint(0, 1), &kStrokePen, nullptr, 1));
    open.Recalc();
    EXPECT_EQ(open.ExtractOutline(0, kAbortNever, nullptr), nullptr);
    // An abort already pending leaves the path as it is.
    int aborted = 1;
    EXPECT_EQ(pieces->ExtractOutline(0, kAbortOnEscape, &aborted), nullptr);
}

TEST(PathOutline, SolidOnlyLeavesOtherFillsWhole)
{
    // Older drawings and imported metafiles rebuild solid fills only (mode 1); the fill
    // dialog's sample takes every filled shape apart (mode 0). Through the drawing, as a load
    // and an import ask it.
    RegisterShapeKinds();
    struct Case {
        int kind;
        int mode;
        bool extracted;
    };
    // Mode 0 accepts the solid, hatched and graduated fills, mode 1 only the solid one. kFillNone
    // is tried in mode 0, the more generous of the two, to show that a path without a fill is
    // refused for that reason and not because of the mode.
    const Case cases[] = {
        {kFillSolid, 1, true},   {kFillSolid, 0, true},      {kFillHatch, 1, false},
        {kFillHatch, 0, true},   {kFillGraduated, 1, false}, {kFillGraduated, 0, true},
        {kFillPattern, 1, false}, {kFillNone, 0, false},
    };
    for (const Case& c : cases) {
        CShapeBrush brush(c.kind);
        CDrawing drawing;
        // After release() the smart pointer no longer owns the path, which now belongs with the
        // drawing. From here on the test reaches it only through the drawing's list.
        drawing.AddShape(PiecedSquare(brush).release());
        int aborted = 0;
        EXPECT_EQ(drawing.ExtractOutlines(c.mode, kAbortNever, &aborted) != FALSE, c.extracted)
            << "fill " << c.kind << " mode " << c.mode;
        // Extracted, the pieced path gives way to the group of its fill and its outline.
        EXPECT_EQ(dynamic_cast<CGroup*>(drawing.m_shapes.GetFirstShape()) != nullptr, c.extracted)
            << "fill " << c.kind << " mode " << c.mode;
        // The count is 1 whether or not anything was extracted: the group takes the path's place
        // in the list and isn't added beside it.
        EXPECT_EQ(drawing.m_shapes.CountShapes(), 1);
    }
}

TEST(PathClipGroup, AClipPathWithItsTargetBecomesAMaskedGroup)
{
    RegisterShapeKinds();
    // The circle reaches from -1 to 5, beyond the square clip path of 0 to 4, so the clip really
    // cuts it. The clip path refers to it by pointer; declared first, the circle is destroyed
    // last.
    CCircle target(CDPoint(2, 2), CDPoint(5, 2), kCircleAnticlockwise, &kStrokePen, nullptr, 1);
    target.Recalc();
    CPath clip(&kStrokePen, nullptr, 2, kPathClip);
    clip.SetToRectangle(CDRect(0, 4, 4, 0));
    clip.SetClipTarget(&target);
    clip.Recalc();
    int failed = 0;
    std::unique_ptr<CShape> made(clip.MakeClipGroup(0, &failed));
    EXPECT_EQ(failed, 0);
    auto* group = dynamic_cast<CGroup*>(made.get());
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->GetMask());
    // The mask carries no clip target, because the clipped shape is now held as a member of the
    // group.
    EXPECT_EQ(group->GetMask()->GetClipTarget(), nullptr);
    EXPECT_EQ(group->GetMaskSense(), kMaskOutside) << "the member shows inside the mask";
    ASSERT_EQ(group->GetMembers().CountShapes(), 1);
    EXPECT_NE(group->GetMembers().GetFirstShape(), &target) << "the group owns a copy";
    EXPECT_TRUE(group->GetMembers().GetFirstShape()->IsSameAs(&target, 0));
    EXPECT_EQ(clip.GetClipTarget(), &target) << "the source is left alone";

    // A drawing path, or a clip path that clips nothing, makes no group.
    CPath plain(&kStrokePen, nullptr, 2, kPathDrawing);
    plain.SetToRectangle(CDRect(0, 4, 4, 0));
    plain.SetClipTarget(&target);
    plain.Recalc();
    EXPECT_EQ(plain.MakeClipGroup(0, &failed), nullptr);
    clip.SetClipTarget(nullptr);
    EXPECT_EQ(clip.MakeClipGroup(0, &failed), nullptr);
    EXPECT_EQ(failed, 0);
}

TEST(PathOutline, HairlineLoopsRunOppositeWaysWhenOneHoldsTheOther)
{
    RegisterShapeKinds();
    CPath two(&kStrokePen, nullptr, 1, kPathDrawing);
    two.SetToRectangle(CDRect(0, 10, 10, 0));
    two.SetToRectangle(CDRect(3, 7, 7, 3));   // appended: a second square inside the first
    two.Recalc();
    ASSERT_EQ(two.CountMembers(), 8);
    // Both values of side must give opposite senses. The senses are compared with each other and
    // not with a fixed direction, so it doesn't matter which of the two squares runs clockwise.
    for (int side : {0, 1}) {
        CShapeListD out;
        int abortFlag = 0;
        ASSERT_EQ(two.AppendOutlineSegments(&out, nullptr, side, 0, &abortFlag), 1);
        CPath* outline = AsPath(out.GetFirstShape());
        ASSERT_TRUE(outline);
        CShapeListD loops, open;
        int loopCount = 0, openCount = 0;
        outline->SplitIntoLoops(&loops, &open, &loopCount, &openCount, 0, &abortFlag, FALSE);
        ASSERT_EQ(loopCount, 2);
        std::vector<int> senses;
        for (POSITION pos = loops.GetHeadPosition(); pos;) {
            CShape* loop = loops.GetNextShape(pos);
            loop->Recalc();
            senses.push_back(loop->GetSweepSense(nullptr));
        }
        EXPECT_NE(senses[0], senses[1]) << "the inner loop runs the other way round, side " << side;
    }
}

// What a path covers as drawn: a wide pen's band with round ends, an open hairline run closed by
// running back along it, and the segments themselves for a path without a pen.
TEST(PathOutline, OutlineSegmentsFollowThePen)
{
    RegisterShapeKinds();
    const CShapePen wide(kPenStylePlain, 2.0, 10.0, RGB(0, 0, 0), 0);
    CShapePen none;
    none.m_style = kPenStyleNone;
    struct Case {
        const char* what;
        const CShapePen* pen;
        int kind;
        CDRect extent;   // left, top, right, bottom
        int segments;    // 0: any number
        bool closed;
    };
    // The wide pen's half width is 1, so the line from 0 to 10 grows to -1 to 11 across and -1 to
    // 1 in height. With a hairline the path's kind decides: a drawing path gets a second segment
    // running back and is closed, but a track keeps its one open segment.
    const Case cases[] = {
        {"wide track: the band", &wide, kPathTrack, CDRect(-1, 1, 11, -1), 0, true},
        {"wide drawing path: the band", &wide, kPathDrawing, CDRect(-1, 1, 11, -1), 0, true},
        {"hairline: out and back", &kStrokePen, kPathDrawing, CDRect(0, 0, 10, 0), 2, true},
        {"hairline track: as it is", &kStrokePen, kPathTrack, CDRect(0, 0, 10, 0), 1, false},
        {"no pen: as it is", &none, kPathDrawing, CDRect(0, 0, 10, 0), 1, false},
    };
    for (const Case& c : cases) {
        CPath path(c.pen, nullptr, 1, c.kind);
        path.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), c.pen, nullptr, 1));
        path.Recalc();
        CShapeListD out;
        int abortFlag = 0;
        ASSERT_EQ(path.AppendOutlineSegments(&out, nullptr, 0, 0, &abortFlag), 1) << c.what;
        CPath* outline = AsPath(out.GetFirstShape());
        ASSERT_TRUE(outline) << c.what;
        const CDRect& e = outline->StoredExtent();
        EXPECT_NEAR(e.left, c.extent.left, 1e-6) << c.what;
        EXPECT_NEAR(e.right, c.extent.right, 1e-6) << c.what;
        // The extent may hold its top and bottom in either order, so the larger and the smaller
        // are picked before comparing.
        EXPECT_NEAR(std::max(e.top, e.bottom), c.extent.top, 1e-6) << c.what;
        EXPECT_NEAR(std::min(e.top, e.bottom), c.extent.bottom, 1e-6) << c.what;
        if (c.segments) {
            EXPECT_EQ(outline->CountMembers(), c.segments) << c.what;
        }
        EXPECT_EQ(outline->IsClosed() != FALSE, c.closed) << c.what;
        EXPECT_EQ(abortFlag, 0);
    }
    // A set abort flag with an abort mode gives nothing.
    CPath path(&wide, nullptr, 1, kPathTrack);
    path.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &wide, nullptr, 1));
    path.Recalc();
    CShapeListD out;
    int abortFlag = 1;
    EXPECT_EQ(path.AppendOutlineSegments(&out, nullptr, 0, 1, &abortFlag), 0);
    EXPECT_FALSE(out.HasShapes());
}

TEST(PathOutline, ATrackAreaWithoutPenWidthBecomesAFilledBand)
{
    RegisterShapeKinds();
    CPath area(&kStrokePen, nullptr, 1, kPathTrackArea);
    area.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kStrokePen, nullptr, 1));
    area.Recalc();
    // The path is changed in place: the open line becomes the closed outline of a band and gains a
    // fill, while the pen stays a hairline. As the pen has no width to take, the band is 0.3 wide.
    area.OutlineTrackArea();
    EXPECT_FALSE(area.GetBrush().IsEmpty());
    EXPECT_EQ(area.GetPen().m_width, 0.0);
    EXPECT_TRUE(area.IsClosed());
    CDRect extent;
    ASSERT_TRUE(area.GetExtent(&extent));
    EXPECT_NEAR(std::max(extent.top, extent.bottom), 0.15, 1e-6) << "half of 0.3 either side";
    EXPECT_NEAR(std::min(extent.top, extent.bottom), -0.15, 1e-6);
}
