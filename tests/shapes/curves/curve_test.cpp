// The curve's record, rebuild, copies, evaluation, subdivision, tangents and merges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/curves/bezier.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

using recordfixture::kBrushNew;
using recordfixture::kBrushOld;
using recordfixture::kShapePart;

// Small curves with hand-worked coordinates go through the curve class, and the results are
// compared with hand-made record bytes, closed-form values or a second way of computing the same
// thing. Two builders give each test a curve whose points are set and whose derived data is then
// recalculated, and the tests question that curve directly. The record tests assemble hex strings,
// turn them into bytes and load or store them through the archive helpers. Merges, joins and
// copies hand back new objects, which the tests take into unique_ptr or delete. The pen is shared,
// and its values and layer 7 have to agree with the fixture's stored shape bytes.
const CShapePen kPen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
const auto Refused = &recordfixture::Refused<CCurve>;

// These are IEEE doubles as they lie in the record, low byte first. 1.0 is 3FF0000000000000 as a
// number, so its bytes read 00 six times, then F0 3F.
const char* kZero = "0000000000000000";
const char* kOne = "000000000000F03F";
const char* kTwo = "0000000000000040";
const char* kThree = "0000000000000840";
const char* kFour = "0000000000001040";

// Cubic (0, 0) (1, 2) (3, 2) (4, 0) and quadratic (0, 0) (2, 4) (4, 0) of kind 0.
std::string CubicPart(const std::string& kind = "0000")
{
    // The layout in hex digits is schema (4), kind (4), degree (4), then x and y of each point at
    // 16 digits apiece. The refusal tests patch single fields by these offsets, so a change of
    // layout here has to be followed there.
    return "0100" + kind + "0300" + kZero + kZero + kOne + kTwo + kThree + kTwo + kFour + kZero;
}
std::string QuadraticPart() { return std::string("0100") + "0000" + "0200" + kZero + kZero + kTwo + kFour + kFour + kZero; }

// The default layer 7 is what the record tests read back, and it is part of the expected shape
// bytes.
CCurve Cubic(CDPoint a, CDPoint b, CDPoint c, CDPoint d, int layer = 7)
{
    CCurve curve(kCurveBezier, kCurveCubic, &kPen, nullptr, layer);
    const CDPoint p[4] = {a, b, c, d};
    // SetPoints gets no count, so the array has to hold one point more than the degree: four here,
    // three in the quadratic builder.
    curve.SetPoints(p);
    // Recalc has to come after the points, because the extent is derived from them. It also reads
    // the exact-extent option at this moment, which the extent test relies on.
    curve.Recalc();
    return curve;
}

CCurve Quadratic(CDPoint a, CDPoint b, CDPoint c)
{
    CCurve curve(kCurveBezier, kCurveQuadratic, &kPen, nullptr, 7);
    const CDPoint p[3] = {a, b, c};
    curve.SetPoints(p);
    curve.Recalc();
    return curve;
}

// A failure is reported at the two lines in here and not at the caller, so a loop that calls this
// does not show which index went wrong.
void ExpectNear(const CDPoint& a, const CDPoint& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

} // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(CurveRecord, RoundTripsAtEverySaveLevelAgainstHandMadeBytes)
{
    const CCurve cubic = Cubic(CDPoint(0, 0), CDPoint(1, 2), CDPoint(3, 2), CDPoint(4, 0));
    const CCurve quadratic = Quadratic(CDPoint(0, 0), CDPoint(2, 4), CDPoint(4, 0));
    // The pairs hold pointers to the two curves, so the bytes expected by hand and the curve they
    // describe stay side by side without copying the curve.
    for (const auto& [curve, part] : {std::pair{&cubic, CubicPart()}, std::pair{&quadratic, QuadraticPart()}}) {
        for (WORD level : {0, 1, 2, 3}) {
            CCurve source(*curve);
            const Bytes bytes = Store(source, level);
            // Only the brush part depends on the save level: levels 0 and 1 write the old form, 2
            // and 3 the new one. The curve's own part is the same at all four.
            EXPECT_EQ(bytes, Hex(kShapePart + (level <= 1 ? kBrushOld : kBrushNew) + part)) << level;
            CCurve back;
            Load(back, bytes);
            EXPECT_EQ(back.Degree(), curve->Degree());
            EXPECT_EQ(back.Kind(), kCurveBezier);
            EXPECT_EQ(back.GetLayer(), 7);
            // Exact equality is meant here: the coordinates are stored as full doubles, so nothing
            // may be lost on the way out and back.
            for (int i = 0; i <= curve->Degree(); ++i) {
                EXPECT_EQ(back.Point(i).x, curve->Point(i).x);
                EXPECT_EQ(back.Point(i).y, curve->Point(i).y);
            }
            EXPECT_TRUE(back.StoredExtent().Equals(curve->StoredExtent()));
            // Storing the loaded curve again catches a field that is read wrongly but not looked
            // at by the checks above.
            EXPECT_EQ(Store(back, level), bytes);
        }
    }
}

TEST(CurveRecord, CarriesOtherKindsAndRefusesWhatItCannotRead)
{
    // A kind without Bezier geometry is carried as it is, read back sign-extended.
    const Bytes other = Hex(kShapePart + kBrushNew + CubicPart("FFFF"));
    CCurve carried;
    Load(carried, other);
    EXPECT_EQ(carried.Kind(), -1);
    EXPECT_EQ(Store(carried, 2), other);
    // Its extent is the box of its end points; nothing evaluates it.
    EXPECT_TRUE(carried.StoredExtent().Equals(CDRect(0, 0, 4, 0)));
    // The odd starting value shows that a refused evaluation returns null and also leaves the
    // caller's point alone.
    CDPoint untouched(9, 9);
    EXPECT_EQ(carried.PointAt(0.5, &untouched), nullptr);
    EXPECT_EQ(untouched.x, 9.0);

    const std::string good = kShapePart + kBrushNew + CubicPart();
    // The unpatched record has to load first. Otherwise the refusals below could come from a
    // mistake in the common bytes and would prove nothing.
    EXPECT_FALSE(Refused(Hex(good)));
    // This is the offset of the curve's own part, counted in hex digits and not in bytes. From
    // here the schema is at +0, the kind at +4, the degree at +8 and the first coordinate at +12.
    const std::size_t at = (kShapePart + kBrushNew).size();
    for (const char* schema : {"0000", "0200"}) {
        std::string bad = good;
        bad.replace(at, 4, schema);
        EXPECT_TRUE(Refused(Hex(bad))) << schema;
    }
    // The degree counts the points and indexes a four-point array: only 2 and 3 are read.
    for (const char* degree : {"0000", "0100", "0400", "FFFF", "FF7F"}) {
        std::string bad = good;
        bad.replace(at + 8, 4, degree);
        EXPECT_TRUE(Refused(Hex(bad))) << degree;
    }
    // In order these are a quiet NaN, plus infinity and minus infinity, so a check for NaN alone
    // would not be enough to pass.
    for (const char* nan : {"000000000000F87F", "000000000000F07F", "000000000000F0FF"}) {
        std::string bad = good;
        // Five coordinates of 16 digits come before it (P0.x, P0.y, P1.x, P1.y, P2.x), which makes
        // the sixth one P2.y.
        bad.replace(at + 12 + 5 * 16, 16, nan);   // P2.y
        EXPECT_TRUE(Refused(Hex(bad))) << nan;
    }
    // Cuts start after one byte and move on by seven, so they fall at bytes 1, 8, 15 and so on,
    // inside fields as well as between them. Both numbers have to stay even, or a cut would leave
    // half a byte of hex.
    for (std::size_t cut = 2; cut < good.size(); cut += 14)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}

TEST(CurveRecord, ADrawingOfLinesArcsCirclesAndCurvesReopensByteForByte)
{
    RegisterShapeKinds();
    recordfixture::SampleDrawing sample;
    // The names are bound by reference, so shapes added to drawing go into the sample that is
    // stored and reopened below.
    auto& [pen, dashed, solid, drawing] = sample;
    drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(20, 10), &pen, nullptr, 1));
    drawing.AddShape(new CArc(CDPoint(5, 5), CDPoint(10, 5), CDPoint(5, 10), kArcAnticlockwise, &pen, nullptr,
                              kArcOpen, 1));
    drawing.AddShape(new CCircle(CDPoint(3, 3), CDPoint(6, 3), 0, &dashed, &solid, 1));
    const CDPoint cubic[4] = {CDPoint(0, 0), CDPoint(2, 8), CDPoint(9, -3), CDPoint(12, 5)};
    drawing.AddShape(CCurve::Make(kCurveCubic, cubic, dashed, CShapeBrush(), 1));
    // The first and last points coincide while the handles stand well away, which makes a real
    // loop and not a degenerate curve.
    const CDPoint closed[4] = {CDPoint(0, 0), CDPoint(5, 9), CDPoint(-5, 9), CDPoint(0, 0)};
    drawing.AddShape(CCurve::Make(kCurveCubic, closed, pen, solid, 1));
    const CDPoint quadratic[3] = {CDPoint(1, 1), CDPoint(4, 7), CDPoint(8, 1)};
    drawing.AddShape(CCurve::Make(kCurveQuadratic, quadratic, pen, CShapeBrush(), 1));
    sample.ExpectReopensByteForByte({0, 2, 3}, [](const CDrawing& back, WORD level) {
        // An ASSERT that fails in here leaves only the lambda, so the remaining save levels may
        // still run; the level is printed to tell them apart.
        ASSERT_EQ(back.m_shapes.GetCount(), 6) << level;
        POSITION pos = back.m_shapes.GetHeadPosition();
        // Steps over the line, the arc and the circle. The shapes come back in the order they were
        // added, so the next two are the open cubic and the closed one.
        for (int i = 0; i < 3; ++i)
            back.m_shapes.GetNextShape(pos);
        const auto* curve = dynamic_cast<const CCurve*>(back.m_shapes.GetNextShape(pos));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->Point(2).y, -3.0);
        const auto* loop = dynamic_cast<const CCurve*>(back.m_shapes.GetNextShape(pos));
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->IsClosed());
    });
}

// ---- rebuild, copies, small answers ------------------------------------------------------------

TEST(CurveRebuild, ExactExtentDegeneracyAndZoomExtent)
{
    // Handles well outside the curve: the exact box is smaller than the control points' box.
    const CCurve bulge = Cubic(CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0));
    // At t = 0.5 each handle weighs 3/8, so y = 3/8 * 4 + 3/8 * 4 = 3. The zoom extent takes in
    // the handles too and therefore reaches 4.
    EXPECT_DOUBLE_EQ(bulge.StoredExtent().top, 3.0);
    EXPECT_DOUBLE_EQ(bulge.StoredExtent().bottom, 0.0);
    CDRect zoom;
    bulge.GetZoomExtent(&zoom);
    EXPECT_DOUBLE_EQ(zoom.top, 4.0);

    // The box of a quadratic whose x never turns is the end points' box in x.
    const CCurve even = Quadratic(CDPoint(0, 0), CDPoint(1, 3), CDPoint(2, 0));
    EXPECT_DOUBLE_EQ(even.StoredExtent().left, 0.0);
    EXPECT_DOUBLE_EQ(even.StoredExtent().right, 2.0);
    // The highest point is at t = 0.5, where the handle weighs 1/2: 0.5 * 3 = 1.5.
    EXPECT_DOUBLE_EQ(even.StoredExtent().top, 1.5);

    // Without the exact-extent option the extent is the box of the control points.
    CKVAppSettings settings;
    settings.m_exactExtent = 0;
    // The settings are installed by address, so they have to be taken out again before the local
    // object ends. They are needed only while the curve is built; the extent it computed then is
    // kept.
    InstallAppSettings(&settings);
    const CCurve loose = Cubic(CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0));
    InstallAppSettings(nullptr);
    EXPECT_DOUBLE_EQ(loose.StoredExtent().top, 4.0);

    // All points lie within 5e-7 of each other on each axis, which counts as one point. Such a
    // curve has no direction, and -1 is the answer for that. It is not closed either, although its
    // first and last points are equal.
    const CCurve point = Cubic(CDPoint(1, 1), CDPoint(1 + 5e-7, 1), CDPoint(1, 1 - 5e-7), CDPoint(1, 1));
    EXPECT_TRUE(point.IsDegenerate());
    EXPECT_EQ(point.GetStartAngle(), -1.0);
    EXPECT_EQ(point.GetEndAngleBack(), -1.0);
    EXPECT_FALSE(point.IsClosed());
    EXPECT_FALSE(bulge.IsDegenerate());
}

TEST(CurveRebuild, CopiesKeepEverythingButGeneratedFill)
{
    CCurve curve = Cubic(CDPoint(0, 0), CDPoint(1, 2), CDPoint(3, 2), CDPoint(4, 0));
    std::unique_ptr<CShape> raw(curve.CreateCopy(TRUE));
    auto* copy = dynamic_cast<CCurve*>(raw.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Point(3).x, 4.0);
    EXPECT_EQ(copy->GetLayer(), 7);
    EXPECT_TRUE(copy->GetBrush().IsEmpty());
    std::unique_ptr<CKVObject> dup(curve.Duplicate());
    EXPECT_TRUE(static_cast<CShape*>(dup.get())->StoredExtent().Equals(curve.StoredExtent()));

    // Both start at -1 so that the zeros checked below must have been written by SplitFirst.
    int stop = -1, failed = -1;
    std::unique_ptr<CShape> first(curve.SplitFirst(&stop, &failed));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(failed, 0);
}

TEST(CurveRebuild, HandlesEndsAndLegAngles)
{
    CCurve curve = Cubic(CDPoint(0, 0), CDPoint(0, 1), CDPoint(1, 1), CDPoint(1, 0));
    CDPoint at;
    double angle = 0.0;
    EXPECT_EQ(curve.GetStartPointAndAngle(&at, &angle, nullptr), 2);
    EXPECT_NEAR(angle, kHalfPi, 1e-9);
    EXPECT_EQ(curve.GetEndPointAndAngle(&at, &angle, nullptr), 2);
    // The leg runs from the end (1, 0) to its handle (1, 1), straight up, hence a quarter turn.
    // The forward direction at this end would point down.
    EXPECT_NEAR(angle, kHalfPi, 1e-9);   // pointing back into the curve
    ExpectNear(at, CDPoint(1, 0));
    CDPoint ref;
    curve.GetReferencePoint(&ref);
    ExpectNear(ref, CDPoint(1, 0));

    curve.SetEndPoint(CDPoint(5, 5));   // raw: only the point changes
    EXPECT_EQ(curve.Point(3).x, 5.0);
    // The extent still belongs to the old points, whose right edge is 1. Whoever moves a point
    // this way has to call Recalc before relying on the extent.
    EXPECT_TRUE(curve.StoredExtent().right < 5.0);
}

// ---- evaluation and subdivision ------------------------------------------------------------------

TEST(CurveEvaluation, PointsStraightCurvesAndPieces)
{
    const CCurve curve = Cubic(CDPoint(0, 0), CDPoint(0, 1), CDPoint(1, 1), CDPoint(1, 0));
    // The weights at one half are 1/8, 3/8, 3/8, 1/8: x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 =
    // 0.75.
    ExpectNear(curve.PointAt(0.5), CDPoint(0.5, 0.75));
    ExpectNear(curve.PointAt(0.0), CDPoint(0, 0));
    ExpectNear(curve.PointAt(1.0), CDPoint(1, 0));

    CCurve cubic(kCurveBezier, kCurveCubic, -1);
    // A straight curve gets its handles at even steps along the chord: at the thirds for a cubic,
    // in the middle for a quadratic. Equal ends leave no direction and are refused.
    EXPECT_TRUE(cubic.SetStraight(CDPoint(0, 0), CDPoint(3, 6)));
    ExpectNear(cubic.Point(1), CDPoint(1, 2));
    ExpectNear(cubic.Point(2), CDPoint(2, 4));
    CCurve quadratic(kCurveBezier, kCurveQuadratic, -1);
    EXPECT_TRUE(quadratic.SetStraight(CDPoint(0, 0), CDPoint(3, 6)));
    ExpectNear(quadratic.Point(1), CDPoint(1.5, 3));
    EXPECT_FALSE(quadratic.SetStraight(CDPoint(2, 2), CDPoint(2, 2)));

    // Halves and pieces: (0, 1) is the curve, (0.5, 1) the second half, and a piece taken
    // backwards runs from b to a.
    const CCurve wavy = Cubic(CDPoint(0, 0), CDPoint(2, 7), CDPoint(6, -5), CDPoint(9, 2));
    CCurve first, second, whole, back;
    wavy.SplitAtHalf(&first, &second);
    ASSERT_TRUE(wavy.GetSubCurve(0.0, 1.0, &whole));
    ASSERT_TRUE(wavy.GetSubCurve(1.0, 0.5, &back));
    for (int i = 0; i < 4; ++i) {
        ExpectNear(whole.Point(i), wavy.Point(i));
        // Taken from 1 to 0.5, the piece has the control points of the second half in reverse
        // order, so index i matches 3 - i.
        ExpectNear(back.Point(i), second.Point(3 - i));
    }
    for (double t : {0.0, 0.3, 0.5, 0.8, 1.0}) {
        // Each half has its own parameter from 0 to 1, so t on the first half is t / 2 on the
        // whole curve, and on the second half 0.5 + t / 2.
        ExpectNear(first.PointAt(t), wavy.PointAt(t / 2));
        ExpectNear(second.PointAt(t), wavy.PointAt(0.5 + t / 2));
    }
}

TEST(CurveEvaluation, FlatnessLengthAndBounds)
{
    CIntersectParams params;
    // A straight cubic is flat at once and measures its chord exactly.
    const CCurve straight = Cubic(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2), CDPoint(3, 3));
    // The tolerance is scaled to the curve's extent, so this has to be repeated for each curve
    // before IsFlat is asked.
    params.ScaleToRect(straight.StoredExtent(), FALSE);
    EXPECT_TRUE(straight.IsFlat(&params));
    EXPECT_DOUBLE_EQ(straight.GetLength(), std::sqrt(18.0));
    // Handles on the chord's line but beyond its end fail the span test.
    const CCurve beyond = Cubic(CDPoint(0, 0), CDPoint(5, 0), CDPoint(2, 0), CDPoint(3, 0));
    params.ScaleToRect(beyond.StoredExtent(), FALSE);
    EXPECT_FALSE(beyond.IsFlat(&params));
    // Within the tolerance of P0 in both axes counts as flat even with the chord test.
    const CCurve tiny = Cubic(CDPoint(0, 0), CDPoint(0.0001, 0.0002), CDPoint(-0.0003, 0), CDPoint(0.0002, 0.0001));
    // Set by hand in place of scaling: the largest offset from P0 is 0.0003, well within 0.001.
    params.m_tolerance = 0.001;
    EXPECT_TRUE(tiny.IsFlat(&params));

    // A quarter circle made of one cubic is within a few parts in ten thousand of its length.
    const double k = 0.55228475;
    const CCurve quarter = Cubic(CDPoint(1, 0), CDPoint(1, k), CDPoint(k, 1), CDPoint(0, 1));
    EXPECT_NEAR(quarter.GetLength(), kHalfPi, 1e-3);
    EXPECT_NEAR(quarter.StoredExtent().top, 1.0, 1e-12);
    EXPECT_NEAR(quarter.StoredExtent().right, 1.0, 1e-12);
}

TEST(CurveEvaluation, CurvatureSignsAndCusps)
{
    const double k = 0.55228475;
    // Anticlockwise around the origin: bends left.
    const CCurve left = Cubic(CDPoint(1, 0), CDPoint(1, k), CDPoint(k, 1), CDPoint(0, 1));
    const CDPoint mid = left.PointAt(0.5);
    // The arc has radius 1, so the curvature is close to 1. The last argument turns the sign
    // round, as if the curve were travelled the other way.
    EXPECT_NEAR(left.SignedCurvatureAt(mid, 0.5, FALSE), 1.0, 0.01);
    EXPECT_NEAR(left.SignedCurvatureAt(mid, 0.5, TRUE), -1.0, 0.01);
    // A cusp: zero speed reports practically no curvature.
    const CCurve cusp = Cubic(CDPoint(0, 0), CDPoint(2, 2), CDPoint(0, 2), CDPoint(2, 0));
    EXPECT_LE(std::fabs(cusp.SignedCurvatureAt(cusp.PointAt(0.5), 0.5, FALSE)), 1e-6);
}

TEST(CurveEvaluation, ACurveThatNeverTurnsFlatEndsWithOneWarning)
{
    // It has to be alive before the walk starts, since it records the messages that are shown. The
    // sum itself is not checked, only the warning and the depth counter.
    CScriptedAnswerer answers;
    // Coordinates at the ends of the number range never get within any tolerance: every walk
    // stops at the depth limit and its piece budget, and says so once.
    const CCurve wild = Cubic(CDPoint(-1e300, 1e300), CDPoint(1e300, 1e300), CDPoint(-1e300, -1e300),
                              CDPoint(1e300, -1e300));
    CIntersectParams params;
    params.m_tolerance = 1e-300;
    double sum = 0.0;
    wild.AddChordLengths(&sum, &params);
    // The depth counter has to be back at zero even when the limit cut the walk short, so that the
    // same parameters can serve the next walk.
    EXPECT_EQ(params.m_depth, 0);
    ASSERT_EQ(answers.ShownIds().size(), 1u);
    EXPECT_EQ(answers.ShownIds()[0], static_cast<UINT>(IDS_ITERATION_TOO_DEEP));
}

TEST(CurveEvaluation, FlatteningGivesTheChordsOfTheGeneralWalk)
{
    // Flattening has a walk of its own; its chord ends and parameters are those of the walk
    // every other question runs on, with the tolerance scaled to the curve, the chord test on
    // or off, and a depth limit that cuts it short (one warning then). The caller's parameters
    // are left as they were.
    const double k = 0.55228475;
    // One setting for the comparison: chordTest turns the chord test on or off, depthLimit bounds
    // the halvings, and absolute is the tolerance used because the relative mode is switched off.
    struct Case {
        const char* name;
        CCurve curve;
        int chordTest;
        int depthLimit;
        double absolute;
    };
    const Case cases[] = {
        {"quarter circle", Cubic(CDPoint(1, 0), CDPoint(1, k), CDPoint(k, 1), CDPoint(0, 1)), 1, 100, 0.0001},
        {"loop", Cubic(CDPoint(0, 0), CDPoint(40, 30), CDPoint(-10, 30), CDPoint(30, 0)), 1, 100, 0.01},
        {"box test only", Cubic(CDPoint(0, 0), CDPoint(40, 30), CDPoint(-10, 30), CDPoint(30, 0)), 0, 100, 0.5},
        {"quadratic", Quadratic(CDPoint(0, 0), CDPoint(2, 4), CDPoint(4, 0)), 1, 100, 0.001},
        {"depth limit", Cubic(CDPoint(0, 0), CDPoint(40, 30), CDPoint(-10, 30), CDPoint(30, 0)), 1, 3, 1e-9},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        CScriptedAnswerer answers;
        CIntersectParams params;
        params.m_relative = 0;
        params.m_absTolA = tc.absolute;
        params.m_curveSwitch = tc.chordTest;
        params.m_depthLimit = tc.depthLimit;
        // A marker that scaling would overwrite. If it is still there after Flatten, the caller's
        // parameters were not touched.
        params.m_tolerance = 123.0;
        std::vector<CDPoint> points;
        std::vector<double> ts;
        tc.curve.Flatten(&points, &params, &ts);
        EXPECT_EQ(params.m_tolerance, 123.0);
        EXPECT_EQ(params.m_depth, 0);
        // Counted before the comparison walk runs, so that nothing shown by that walk is mixed in
        // with the warnings from Flatten.
        const std::size_t warnings = answers.ShownIds().size();

        CIntersectParams local(params);
        local.ScaleToRect(tc.curve.StoredExtent(), FALSE);
        // The walk reports only the end of each piece, so the curve's start point and its
        // parameter 0 are put in by hand.
        std::vector<CDPoint> walked{tc.curve.PointAt(0.0)};
        std::vector<double> walkedTs{0.0};
        CBezierWalk walk(&local);
        walk.Walk(tc.curve.Piece(), 0.0, 1.0, [&](const BezierPiece& b, double, double tb) {
            walked.push_back(ToCDPoint(b.End()));
            walkedTs.push_back(tb);
            // False lets the walk go on to the next piece; the comparison needs all of them.
            return false;
        });
        ASSERT_EQ(points.size(), walked.size());
        EXPECT_GT(points.size(), 2u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Compared exactly, not within a tolerance: both walks have to halve and evaluate with
            // the same arithmetic, so reordering a sum in one of them can fail here.
            EXPECT_EQ(points[i].x, walked[i].x) << i;
            EXPECT_EQ(points[i].y, walked[i].y) << i;
            EXPECT_EQ(ts[i], walkedTs[i]) << i;
        }
        EXPECT_EQ(warnings, walk.Approximated() ? 1u : 0u);
        if (tc.depthLimit == 3) {
            // Three halvings give 2 * 2 * 2 = 8 pieces, whose 8 ends and the start point make 9.
            EXPECT_EQ(points.size(), 9u);   // every piece at the limit is taken as it is
        }
    }
}

// ---- tangents, smooth joins and merges -----------------------------------------------------------

TEST(CurveTangents, DirectionsPastVanishingDerivatives)
{
    const CCurve right = Cubic(CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0));
    EXPECT_EQ(right.GetStartAngle(), 0.0);
    EXPECT_EQ(right.GetEndAngle(), 0.0);
    EXPECT_DOUBLE_EQ(right.GetEndAngleBack(), kPi);
    const CCurve leftward = Cubic(CDPoint(3, 0), CDPoint(2, 0), CDPoint(1, 0), CDPoint(0, 0));
    EXPECT_DOUBLE_EQ(leftward.GetStartAngle(), std::atan2(0.0, -1.0));
    // The system's pi is shorter than atan2's: the way back is a hair above zero.
    EXPECT_NEAR(leftward.GetEndAngleBack(), std::atan2(0.0, -1.0) + kPi - kTwoPi, 1e-15);
    EXPECT_GT(leftward.GetEndAngleBack(), 0.0);

    // A handle on its end point: the direction comes from one step inside.
    const CCurve start = Cubic(CDPoint(0, 0), CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 1));
    // With P0 = P1 the derivative at 0 vanishes. Just inside, at t = 0.01 for example, it is
    // proportional to (0.0199, 0.0198), an angle a little under 45 degrees, which is why the upper
    // bound is strict.
    EXPECT_GT(start.GetStartAngle(), 0.7);
    EXPECT_LT(start.GetStartAngle(), kQuarterPi);
    const CCurve end = Cubic(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 1), CDPoint(2, 1));
    EXPECT_NEAR(end.GetEndAngle(), end.TangentAngleAt(0.99, FALSE), 1e-15);

    CDPoint beside;
    // The offset starts from the point passed in, not from the curve at 0.3, so x stays 1. Side 1
    // is to the right of the direction of travel and side 0 to the left.
    right.OffsetPointAt(2.0, 1, CDPoint(1, 0), 0.3, &beside);
    ExpectNear(beside, CDPoint(1, -2), 1e-9);
    right.OffsetPointAt(2.0, 0, CDPoint(1, 0), 0.3, &beside);
    ExpectNear(beside, CDPoint(1, 2), 1e-9);
}

TEST(CurveTangents, SmoothHandlesAtEitherEnd)
{
    CCurve curve = Cubic(CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0));
    // The end moves to (3, 3), giving a chord of sqrt(18). P1 is set a third of that from the
    // start, pointing away from (-1, 0), and P2 goes to two thirds of the new chord, (2, 2).
    ASSERT_TRUE(curve.SetStartTangentFrom(CDPoint(3, 3), CDPoint(-1, 0)));
    ExpectNear(curve.Point(1), CDPoint(std::sqrt(18.0) / 3.0, 0), 1e-12);
    ExpectNear(curve.Point(2), CDPoint(2, 2), 1e-12);
    ExpectNear(curve.Point(3), CDPoint(3, 3));
    EXPECT_FALSE(curve.SetEndTangentFrom(CDPoint(5, 5), 1));
    ExpectNear(curve.Point(2), CDPoint(2, 2), 1e-12);
    ASSERT_TRUE(curve.SetEndTangentFrom(CDPoint(3, 4), kCurveJoinCubicStart));
    // P2 lies a third of the chord from the end (3, 3), on the side opposite (3, 4): straight down
    // by about 1.414. The refused call before it left the points as they were.
    ExpectNear(curve.Point(2), CDPoint(3, 3 - std::sqrt(18.0) / 3.0), 1e-12);
    CCurve quadratic = Quadratic(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 0));
    EXPECT_FALSE(quadratic.SetStartTangentFrom(CDPoint(3, 3), CDPoint(-1, 0)));
}

TEST(CurveTangents, MergingTheHalvesOfASplitGivesTheCurveBack)
{
    const CCurve curve = Cubic(CDPoint(0, 0), CDPoint(2, 9), CDPoint(7, -6), CDPoint(10, 3));
    CCurve a, b;
    ASSERT_TRUE(curve.GetSubCurve(0.0, 0.3, &a));
    ASSERT_TRUE(curve.GetSubCurve(0.3, 1.0, &b));
    CShape* raw = nullptr;
    // On success the result is a new object that the caller owns, so it goes into a unique_ptr at
    // once.
    ASSERT_TRUE(a.MergeCubic(b, nullptr, &raw));
    std::unique_ptr<CShape> merged(raw);
    auto* m = dynamic_cast<CCurve*>(merged.get());
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 4; ++i)
        ExpectNear(m->Point(i), curve.Point(i), 1e-9);

    // Two nearly straight cubics become one straight cubic with its handles at the thirds.
    const CCurve s1 = Cubic(CDPoint(0, 0), CDPoint(1, 0.01), CDPoint(2, -0.01), CDPoint(3, 0));
    const CCurve s2 = Cubic(CDPoint(3, 0), CDPoint(4, 0.01), CDPoint(5, 0.02), CDPoint(6, 0));
    ASSERT_TRUE(s1.MergeCubic(s2, nullptr, &raw));
    merged.reset(raw);
    m = dynamic_cast<CCurve*>(merged.get());
    ASSERT_NE(m, nullptr);
    ExpectNear(m->Point(1), CDPoint(2, 0), 1e-12);
    ExpectNear(m->Point(2), CDPoint(4, 0), 1e-12);
    // Curves that do not meet do not merge.
    EXPECT_FALSE(s2.MergeCubic(s1, nullptr, &raw));
    EXPECT_EQ(raw, nullptr);
}

TEST(CurveTangents, QuadraticMergesRefuseANodeOnAControlPoint)
{
    // The halves of one quadratic merge back into it.
    const CCurve q = Quadratic(CDPoint(0, 0), CDPoint(4, 8), CDPoint(8, 0));
    CCurve a, b;
    q.SplitAtHalf(&a, &b);
    CShape* raw = nullptr;
    ASSERT_TRUE(a.MergeQuadratic(b, nullptr, &raw));
    std::unique_ptr<CShape> merged(raw);
    ASSERT_NE(merged, nullptr);
    // The halves are (0, 0) (2, 4) (4, 4) and (4, 4) (6, 4) (8, 0). The node lies midway between
    // the handles, so the first leg is stretched to twice its length: (4, 8).
    ExpectNear(static_cast<CCurve*>(merged.get())->Point(1), CDPoint(4, 8), 1e-12);
    std::unique_ptr<CCurve> joined(a.JoinQuadratic(b, nullptr));
    ASSERT_NE(joined, nullptr);
    ExpectNear(joined->Point(1), CDPoint(4, 8), 1e-12);

    // r = 0 (the node on the first curve's handle) and r = 1 have no finite merged handle.
    const CCurve onHandle = Quadratic(CDPoint(0, 0), CDPoint(2, 2), CDPoint(2, 2));
    const CCurve after = Quadratic(CDPoint(2, 2), CDPoint(4, 2), CDPoint(6, 0));
    raw = nullptr;
    EXPECT_FALSE(onHandle.MergeQuadratic(after, nullptr, &raw));
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(onHandle.JoinQuadratic(after, nullptr), nullptr);
    // Here the node (2, 2) is the second curve's own handle, the r = 1 case.
    const CCurve before = Quadratic(CDPoint(0, 0), CDPoint(1, 3), CDPoint(2, 2));
    const CCurve fromHandle = Quadratic(CDPoint(2, 2), CDPoint(2, 2), CDPoint(6, 0));
    EXPECT_FALSE(before.MergeQuadratic(fromHandle, nullptr, &raw));
    EXPECT_EQ(before.JoinQuadratic(fromHandle, nullptr), nullptr);
}

TEST(CurveJoins, SplitHalvesJoinBackAndLinesMergeAsStraightCurves)
{
    const CCurve curve = Cubic(CDPoint(0, 0), CDPoint(2, 9), CDPoint(7, -6), CDPoint(10, 3));
    CCurve a, b;
    ASSERT_TRUE(curve.GetSubCurve(0.0, 0.4, &a));
    ASSERT_TRUE(curve.GetSubCurve(0.4, 1.0, &b));
    // JoinCubic returns the new curve, or null when the pieces do not join, while MakeJoinCurve
    // reports success and hands the curve out through a pointer.
    std::unique_ptr<CShape> joined(a.JoinCubic(b, nullptr));
    auto* j = dynamic_cast<CCurve*>(joined.get());
    ASSERT_NE(j, nullptr);
    for (int i = 0; i < 4; ++i)
        ExpectNear(j->Point(i), curve.Point(i), 1e-9);
    CShape* raw = nullptr;
    ASSERT_TRUE(a.MakeJoinCurve(&b, nullptr, &raw));
    delete raw;

    // Straight pieces at an angle stay apart; collinear ones become one straight cubic.
    const CCurve s1 = Cubic(CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0));
    const CCurve up = Cubic(CDPoint(3, 0), CDPoint(3, 1), CDPoint(3, 2), CDPoint(3, 3));
    EXPECT_EQ(s1.JoinCubic(up, nullptr), nullptr);
    const CCurve on = Cubic(CDPoint(3, 0), CDPoint(4, 0), CDPoint(5, 0), CDPoint(9, 0));
    joined.reset(s1.JoinCubic(on, nullptr));
    j = dynamic_cast<CCurve*>(joined.get());
    ASSERT_NE(j, nullptr);
    // The joined chord runs from (0, 0) to (9, 0), so the handle at its first third is (3, 0).
    // That this is also the old node is chance.
    ExpectNear(j->Point(1), CDPoint(3, 0));
    ExpectNear(j->Point(3), CDPoint(9, 0));
    // Degrees never mix.
    CCurve q = Quadratic(CDPoint(3, 0), CDPoint(4, 1), CDPoint(5, 0));
    CCurve cubic = s1;
    EXPECT_FALSE(cubic.MakeJoinCurve(&q, nullptr, &raw));

    // A line from the curve's end merges like the straight cubic along it.
    CCurve first = Cubic(CDPoint(0, 0), CDPoint(1, 0.01), CDPoint(2, -0.01), CDPoint(3, 0));
    CLine line(CDPoint(3, 0), CDPoint(6, 0), &kPen, nullptr, 7);
    ASSERT_TRUE(first.ExtendTo(&line, CDPoint(3, 0), 0, &raw));
    joined.reset(raw);
    j = dynamic_cast<CCurve*>(joined.get());
    ASSERT_NE(j, nullptr);
    ExpectNear(j->Point(3), CDPoint(6, 0));
    // This line starts one unit past the curve's end at (3, 0), so there is no common point to
    // extend from.
    CLine away(CDPoint(4, 0), CDPoint(6, 0), &kPen, nullptr, 7);
    EXPECT_FALSE(first.ExtendTo(&away, CDPoint(3, 0), 0, &raw));
}

TEST(CurveJoins, ReduceToLinePullsHandlesBeyondTheEndsBack)
{
    CCurve beyond = Cubic(CDPoint(0, 0), CDPoint(-1, 0), CDPoint(2, 0), CDPoint(3, 0));
    ASSERT_TRUE(beyond.ReduceToLine());
    // The handle at x = -1 lies before the start and is moved onto it; the one at x = 2 lies
    // within the chord and stays.
    ExpectNear(beyond.Point(1), CDPoint(0, 0));
    ExpectNear(beyond.Point(2), CDPoint(2, 0));
    // P1 is one unit off the chord, so the curve is not a line and the reduction is refused.
    CCurve bent = Cubic(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 0), CDPoint(3, 0));
    EXPECT_FALSE(bent.ReduceToLine());
}
