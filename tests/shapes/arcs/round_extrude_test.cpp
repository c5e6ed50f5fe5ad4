// The arc's and the circle's share of the 3D effects: one image at each depth, the
// joining lines at the ends (the circle's seam) and at even angles along the outline.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/lines/line.h"
#include "shapes/core/persptarget.h"
#include "shapes/curves/polycurve.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

void MakeExtrusion(CPerspTarget& target, int join, double arcAngle)
{
    target.SetType(kPerspExtrude);
    target.SetPoint(1, CDPoint(30, 40));
    target.SetJoinFlag(join);
    target.SetArcAngle(arcAngle);
}

int SolidShapes(const CShapeListD& list)
{
    int n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        n += list.GetNextShape(pos)->GetBrush().IsSolid() ? 1 : 0;
    return n;
}

} // namespace

TEST(RoundExtrude, ACircleGivesTwoOutlinesItsSeamAndTheJoinsAlongIt)
{
    RegisterShapeKinds();
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &kPen, nullptr, 1);
    struct Case {
        int join;
        double angle;
        int joins;
    };
    for (const Case& c : {Case{0, 30, 1}, Case{1, 30, 12}, Case{1, 90, 4}, Case{1, 0, 1}}) {
        CPerspTarget target;
        MakeExtrusion(target, c.join, c.angle);
        ShapeResult code = kResultNotSupported;
        circle.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
        ASSERT_EQ(code, kResultDone);
        EXPECT_EQ(target.Images(kPerspFrontOutlines).CountShapes(), 1);
        EXPECT_EQ(target.Images(kPerspBackOutlines).CountShapes(), 1);
        EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), c.joins) << c.join << " " << c.angle;
        CDRect back;
        target.Images(kPerspBackOutlines).GetFirstShape()->GetStoredExtent(&back);
        EXPECT_NEAR(back.left, 20, 0.05);
        EXPECT_NEAR(back.right, 40, 0.05);
        EXPECT_NEAR(back.bottom, 30, 0.05);
        EXPECT_NEAR(back.top, 50, 0.05);
    }
}

TEST(RoundExtrude, AnArcJoinsItsEndsAndItsInnerSteps)
{
    RegisterShapeKinds();
    // A half circle: joins at both ends and at 30, 60, ... 150 degrees.
    CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(-10, 0), 0, &kPen, nullptr, 0, 1);
    CPerspTarget target;
    MakeExtrusion(target, 1, 30);
    ShapeResult code = kResultNotSupported;
    arc.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 7);
}

// A pie or a chord, filled or not, extrudes as its closed outline: list by list the images, and
// the filled ones among them, of that outline drawn as a closed path.
TEST(RoundExtrude, APieOrAChordGivesTheImagesOfItsClosedOutline)
{
    RegisterShapeKinds();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 128, 255));
    const CDPoint centre(0, 0), start(10, 0), end(-10, 0);
    auto images = [](CShape& shape) {
        CPerspTarget target;
        MakeExtrusion(target, 1, 30);
        ShapeResult code = kResultNotSupported;
        shape.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
        EXPECT_EQ(code, kResultDone);
        std::vector<int> counts;
        for (int list : {kPerspFrontOutlines, kPerspFrontFaces, kPerspBackFaces, kPerspBackOutlines}) {
            counts.push_back(target.Images(list).CountShapes());
            counts.push_back(SolidShapes(target.Images(list)));
        }
        return counts;
    };
    for (int kind : {kArcPie, kArcChord})
        for (const CShapeBrush* brush : {static_cast<const CShapeBrush*>(nullptr), static_cast<const CShapeBrush*>(&solid)}) {
            CArc arc(centre, start, end, 0, &kPen, brush, kind, 1);
            CPath outline(&kPen, brush, 1, kPathDrawing);
            outline.AddSegment(new CArc(centre, start, end, 0, &kPen, nullptr, kArcOpen, 1));
            if (kind == kArcChord) {
                outline.AddSegment(new CLine(end, start, &kPen, nullptr, 1));
            } else {
                outline.AddSegment(new CLine(end, centre, &kPen, nullptr, 1));
                outline.AddSegment(new CLine(centre, start, &kPen, nullptr, 1));
            }
            outline.SetClosedFlag(TRUE);
            outline.Recalc();
            const std::vector<int> expected = images(outline);
            EXPECT_EQ(images(arc), expected) << kind << " " << (brush ? "filled" : "unfilled");
            if (brush) {
                // The images carry the fill.
                EXPECT_GT(expected[1] + expected[3] + expected[5] + expected[7], 0) << kind;
            }
        }
}

// A filled circle keeps its fill on both images and gains the side face between them, placed
// among the joining lines with the image behind it; the image in front stays an outline.
TEST(RoundExtrude, AFilledArcOrCircleKeepsItsFillAndGainsASideFace)
{
    RegisterShapeKinds();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 128, 255));
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &kPen, &solid, 1);
    struct Case {
        CShape* shape;
        double start, finish;   // depths: the deeper image lies behind
        int behindList, aheadList;
    };
    for (const Case& c : {Case{&circle, 0, 50, kPerspBackOutlines, kPerspFrontOutlines},
                          Case{&circle, 50, 0, kPerspFrontOutlines, kPerspBackOutlines}}) {
        CPerspTarget target;
        MakeExtrusion(target, 0, 30);
        target.SetStartValue(c.start);
        target.SetFinishDepth(c.finish);
        ShapeResult code = kResultNotSupported;
        c.shape->Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
        ASSERT_EQ(code, kResultDone);
        EXPECT_EQ(SolidShapes(target.Images(c.behindList)), 0);
        EXPECT_EQ(SolidShapes(target.Images(c.aheadList)), 1);
        int faces = 0, filledOutlines = 0;
        const CShapeListD& list = target.Images(kPerspFrontFaces);
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CShape* s = list.GetNextShape(pos);
            if (!s->GetBrush().IsSolid())
                continue;
            // The face runs round both images: it spans the circle and its image 30 across, 40 up.
            CDRect e;
            s->GetStoredExtent(&e);
            if (s->GetPen().IsNone() && e.right - e.left > 39 && std::abs(e.top - e.bottom) > 49)
                ++faces;
            else
                ++filledOutlines;
        }
        EXPECT_EQ(faces, 1);
        EXPECT_EQ(filledOutlines, 1);
    }
}
