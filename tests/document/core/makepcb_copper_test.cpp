// The copper of a board side as Make PCB hands it to the outline route: pads as they are, every
// track as the closed outline of the area its pen covers, at half its width from its line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "board/pad.h"
#include "document/core/makepcbcopper.h"
#include "kinds/programcompoundkinds.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

CPath* Track(double width)
{
    const CShapePen pen(kPenStylePlain, width, kDefaultPenPitch, RGB(255, 0, 0), 0);
    auto* track = new CPath(&pen, nullptr, kLayerSolderSide, kPathTrack);
    track->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, kLayerSolderSide));
    // A clockwise quarter turning down to the right, and an anticlockwise one back up.
    track->AddSegment(new CArc(CDPoint(10, -5), CDPoint(10, 0), CDPoint(15, -5), kArcClockwise, &pen, nullptr,
                               kArcOpen, kLayerSolderSide));
    track->AddSegment(new CArc(CDPoint(20, -5), CDPoint(15, -5), CDPoint(20, -10), kArcAnticlockwise, &pen, nullptr,
                               kArcOpen, kLayerSolderSide));
    track->Recalc();
    return track;
}

// Every point of a piece's outline lies half the width from the piece.
void ExpectAtHalfWidth(CShape& outline, CShape& piece, double r)
{
    const double length = outline.GetLength();
    ASSERT_GT(length, 0.0);
    constexpr int kSamples = 400;
    for (int i = 0; i < kSamples; ++i) {
        CDPoint p;
        double angle = 0.0;
        ASSERT_TRUE(outline.PointAtDistance(length * i / kSamples, &p, &angle, nullptr));
        EXPECT_NEAR(piece.DistanceTo(p, nullptr, 0), r, 1e-6) << p.x << ", " << p.y;
    }
}

} // namespace

TEST(MakePcbCopper, TracksBecomeTheAreaTheirWidthCoversAndPadsStayThemselves)
{
    RegisterShapeKinds();
    std::unique_ptr<CPath> track(Track(1.0));
    CPad pad;
    pad.Recalc();
    CShapeList copper;
    copper.AddShape(&pad);
    copper.AddShape(track.get());

    CShapeList outlines;
    CShapeListD made;
    GatherCopperOutlines(ProgramCompoundKinds(), copper, &outlines, &made);
    copper.RemoveAll();

    // The pad, then one outline per piece of the track.
    ASSERT_EQ(outlines.CountShapes(), 4);
    EXPECT_EQ(outlines.GetFirstShape(), &pad);
    EXPECT_EQ(made.CountShapes(), 3);
    POSITION piecePos = track->Segments().GetHeadPosition();
    for (POSITION pos = made.GetHeadPosition(); pos;) {
        CShape* outline = made.GetNextShape(pos);
        CShape* piece = track->Segments().GetNextShape(piecePos);
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->IsClosed());
        EXPECT_EQ(outline->GetLayer(), kLayerSolderSide);
        EXPECT_EQ(outline->GetPen().m_width, 0.0);
        ExpectAtHalfWidth(*outline, *piece, 0.5);
    }
    const CDRect slot = made.GetFirstShape()->StoredExtent();
    EXPECT_NEAR(slot.left, -0.5, 1e-9);
    EXPECT_NEAR(slot.right, 10.5, 1e-9);
    EXPECT_NEAR(slot.top, 0.5, 1e-9);
    EXPECT_NEAR(slot.bottom, -0.5, 1e-9);
    outlines.RemoveAll();
}

TEST(MakePcbCopper, ATrackWithoutWidthIsItsOwnOutline)
{
    RegisterShapeKinds();
    std::unique_ptr<CPath> track(Track(0.0));
    CShapeList copper;
    copper.AddShape(track.get());
    CShapeList outlines;
    CShapeListD made;
    GatherCopperOutlines(ProgramCompoundKinds(), copper, &outlines, &made);
    copper.RemoveAll();
    ASSERT_EQ(outlines.CountShapes(), 1);
    EXPECT_EQ(outlines.GetFirstShape(), track.get());
    EXPECT_EQ(made.CountShapes(), 0);
    outlines.RemoveAll();
}
