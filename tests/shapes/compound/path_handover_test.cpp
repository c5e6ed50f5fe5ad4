// The registered path kind makes real paths: the closing outline of chords and pies,
// the circle's track area, tracks made from lines, and Make Path over a selection.
#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include "kinds/registerkinds.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"

namespace {

// Builds shapes, asks them for paths by closing, converting or chaining them, and reads the
// results back. RegisterShapeKinds runs first in each test, since the path kind has to be
// registered before a path can be asked for. A result comes back as a pointer or is appended to a
// list, and AsPath then tells whether the shape really is a path, giving null when it is not. The
// pen here is shared by the test shapes and has width 0; only the track test needs a wider one.
const CShapePen kHandoverPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

} // namespace

TEST(PathHandOver, TheRouteAnswersWithPaths)
{
    RegisterShapeKinds();
    CShapeListD noPieces;
    std::unique_ptr<CShape> track(MakePathOfPieces(kPathTrack, nullptr, nullptr, kLayerAny, noPieces));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->PathKind(), kPathTrack);
    // A path with no pieces still answers with a segment list, while a plain line answers null, so
    // null means "not a path" and not "empty".
    ASSERT_NE(track->PathSegments(), nullptr);
    CLine line(CDPoint(0, 0), CDPoint(1, 0), &kHandoverPen, nullptr, 1);
    EXPECT_EQ(line.PathKind(), -1);
    EXPECT_EQ(line.PathSegments(), nullptr);
    track->SetClipTarget(&line);
    EXPECT_EQ(track->GetClipTarget(), &line);
    // An empty path has nothing to split: "unchanged or empty".
    EXPECT_EQ(track->SplitAtOwnCrossings(0, nullptr), 2);
}

TEST(PathHandOver, ChordsAndPiesFillAndConvertThroughTheirClosingPath)
{
    RegisterShapeKinds();
    CShapeBrush orange;
    orange.SetSolidColour(RGB(250, 160, 40));
    for (int kind : {kArcChord, kArcPie}) {
        // The centre is (10, -10) and the radius 8. Clockwise from (18, -10) to (10, -2) is the
        // long way round, 270 degrees, so the body is the larger part of the disc.
        CArc arc(CDPoint(10, -10), CDPoint(18, -10), CDPoint(10, -2), kArcClockwise, &kHandoverPen, &orange, kind, 1);
        const CPath* closing = AsPath(arc.ClosingShape());
        ASSERT_NE(closing, nullptr) << kind;
        EXPECT_TRUE(closing->IsClosed()) << kind;
        // A chord is closed by the arc and one line between its ends; a pie needs the arc and two
        // radii, which makes three.
        EXPECT_EQ(closing->CountMembers(), kind == kArcChord ? 2 : 3);
        EXPECT_TRUE(arc.StoredExtent().Equals(closing->StoredExtent()));

        std::unique_ptr<CShape> converted(arc.ConvertToPolyCurve(nullptr));
        const CPath* path = AsPath(converted.get());
        ASSERT_NE(path, nullptr) << kind;
        EXPECT_TRUE(path->IsClosed()) << kind;
        EXPECT_TRUE(path->HasFill()) << kind;

        // Drawn, the three-quarter body is filled: a point well inside it takes the fill colour.
        QImage image(100, 100, QImage::Format_RGB32);
        // White first, so that a pixel the drawing never touched can be told from a filled one.
        image.fill(0xFFFFFFFFu);
        // The context draws into the image, so it is declared after it and destroyed before it.
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        drawtest::Map(ctx, dc.get(), 100, 100);
        arc.Draw(&ctx);
        // The point lies 3 below the centre, inside the radius of 8 and on the centre's side of
        // the chord, so one pixel serves both kinds. The mask drops the unused top byte, leaving
        // 250, 160, 40 as FA A0 28.
        EXPECT_EQ(image.pixel(40, 52) & 0xFFFFFFu, 0xFAA028u) << kind;   // (10, -13) in the drawing
        // At four pixels to the unit this is (19, -1), about 12.7 from the centre.
        EXPECT_EQ(image.pixel(76, 4) & 0xFFFFFFu, 0xFFFFFFu) << kind;    // beyond the body
    }
}

TEST(PathHandOver, ConversionsGiveRealPathsAndMakePathChainsTheSelection)
{
    RegisterShapeKinds();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 200, 0));
    CCircle circle(CDPoint(0, 0), CDPoint(2, 0), 0, &kHandoverPen, &solid, 1);
    CShapeListD out;
    ASSERT_TRUE(circle.CanConvertToPath());
    circle.ConvertToPath(&out, nullptr, nullptr);
    const CPath* area = AsPath(out.GetLastShape());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetKind(), kPathTrackArea);
    EXPECT_TRUE(area->IsClosed());
    EXPECT_TRUE(area->IsAreaPath());

    const CShapePen wide(kPenStylePlain, 0.4, 10.0, RGB(0, 0, 0), 0);
    CLine line(CDPoint(0, 0), CDPoint(5, 0), &wide, nullptr, 1);
    // No pen is passed, so the track takes its width of 0.4 from the line, while the layer given
    // here replaces the line's own layer 1.
    line.ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, kLayerSolderSide);
    // The circle's area path is already in the same list, so the newest result is the last one.
    const CPath* track = AsPath(out.GetLastShape());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetKind(), kPathTrack);
    EXPECT_EQ(track->GetPen().m_width, 0.4);
    EXPECT_EQ(track->GetLayer(), kLayerSolderSide);
    EXPECT_EQ(track->Segments().GetFirstShape()->GetPen().m_width, 0.4);

    // Make Path takes the selected lines, in any order and direction, into one chained run;
    // lines drawn with one pen come out as one poly-curve.
    CShapeListD drawing;
    CShapeList selection, removed, added;
    for (auto* l : {new CLine(CDPoint(1, 0), CDPoint(1, 1), &kHandoverPen, nullptr, 3),
                    new CLine(CDPoint(0, 0), CDPoint(1, 0), &kHandoverPen, nullptr, 3),
                    new CLine(CDPoint(0, 1), CDPoint(1, 1), &kHandoverPen, nullptr, 3)}) {
        // Both lists hold the same three objects; the selection only names what the command should
        // take out of the drawing.
        drawing.AddShape(l);
        selection.AddShape(l);
    }
    EXPECT_EQ(drawing.MakePathFromSelection(&selection, &removed, &added, kPathDrawing, 0, 0),
              0);
    const CShape* made = added.GetFirstShape();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CPolyCurve");
    EXPECT_EQ(made->CountMembers(), 3);
    EXPECT_EQ(made->GetLayer(), 3);
    CDPoint start, end;
    made->GetStartPoint(&start);
    made->GetEndPoint(&end);
    // The run goes (0,0), (1,0), (1,1), (0,1), which needs the second line first and the third one
    // reversed. Its open ends are then 1 apart.
    EXPECT_EQ(start.Distance(end), 1.0);   // one run from one open end to the other
    // The command hands the replaced lines back through this list, and freeing them is left to the
    // caller.
    removed.DeleteAll();
}

TEST(PathHandOver, TracksAndMakePathFlattenThePathsTheyTake)
{
    RegisterShapeKinds();
    // A line to (2,0) followed by a half circle about (2,1) that ends at (2,2): two segments, one
    // of them not a line.
    auto bent = [] {
        auto* path = new CPath(&kHandoverPen, nullptr, 3, kPathDrawing);
        path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(2, 0), &kHandoverPen, nullptr, 3));
        path->AddSegment(new CArc(CDPoint(2, 1), CDPoint(2, 0), CDPoint(2, 2), kArcAnticlockwise, &kHandoverPen, nullptr,
                                  kArcOpen, 3));
        path->Recalc();
        return path;
    };
    // Answers true for a shape that is no path at all as well, so the EXPECT_FALSE checks below
    // also demand a path.
    auto nested = [](const CShape* shape) {
        const CPath* path = AsPath(const_cast<CShape*>(shape));
        if (!path)
            return true;
        for (POSITION pos = path->Segments().GetHeadPosition(); pos;)
            if (AsPath(path->Segments().GetNextShape(pos)))
                return true;
        return false;
    };

    std::unique_ptr<CPath> source(bent());
    CShapeListD out;
    source->ConvertToTrack(&out, nullptr, nullptr, nullptr, 0, nullptr, kLayerSolderSide);
    ASSERT_EQ(out.CountShapes(), 1);
    EXPECT_FALSE(nested(out.GetFirstShape()));
    EXPECT_EQ(out.GetFirstShape()->CountMembers(), 2);

    CShapeListD drawing;
    CShapeList selection, removed, added;
    // The casts give the initialiser list one element type, as it cannot mix CPath and CLine
    // pointers.
    for (CShape* s : {static_cast<CShape*>(bent()),
                      static_cast<CShape*>(new CLine(CDPoint(2, 2), CDPoint(0, 2), &kHandoverPen, nullptr, 3))}) {
        drawing.AddShape(s);
        selection.AddShape(s);
    }
    EXPECT_EQ(drawing.MakePathFromSelection(&selection, &removed, &added, kPathDrawing, 0, 0),
              0);
    ASSERT_EQ(added.CountShapes(), 1);
    EXPECT_FALSE(nested(added.GetFirstShape()));
    // Two from the bent path plus the line make 3; a path kept as a single piece would give 2.
    EXPECT_EQ(added.GetFirstShape()->CountMembers(), 3);
    removed.DeleteAll();   // the drawing owns the new path
}
