// The 3D effects shape's rebuild (revolve steps, ellipses, interrupted rebuilds), its drawing
// order by depth, comparison, transforms, and the path's share of an extrusion.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/arcs/extrudejoins.h"
#include "shapes/compound/persp.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// A source that records the revolve steps it is asked for and answers with a scripted code.
class StepRecorder : public CShape {
public:
    // The steps are written through a pointer to a vector the test owns, so they can still be read
    // after the effect and its sources are gone. The full turn test depends on this: it drops the
    // effect at the end of the statement that builds it and looks at the steps afterwards.
    explicit StepRecorder(std::vector<std::pair<double, double>>* steps, ShapeResult answer = kResultDone)
        : m_steps(steps), m_answer(answer)
    {
    }
    void Revolve(double a, double b, CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code,
                 CTransformParams*) override
    {
        m_steps->emplace_back(a, b);
        *code = m_answer;
    }
    void Extrude(CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code,
                 CTransformParams*) override
    {
        *code = m_answer;
    }
    // A copy keeps the same vector and the same answer, so steps asked of a copied source land in
    // the one log and a refusing source still refuses.
    CShape* CreateCopy(BOOL) const override { return new StepRecorder(m_steps, m_answer); }
    CKVObject* Duplicate() const override { return CreateCopy(FALSE); }

private:
    std::vector<std::pair<double, double>>* m_steps;
    ShapeResult m_answer;
};

// A drawn image that notes its name when it is drawn.
class DrawRecorder : public CShape {
public:
    DrawRecorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    int Draw(CDrawParams*) override
    {
        // All recorders of one effect share the log, so the order of the names in it is the order
        // of drawing.
        m_log->push_back(m_name);
        return 1;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Builds an effect that turns the source about the y axis and rebuilds it at once. For a revolve,
// startValue is the step angle in degrees and viewFlag switches the ellipses on. The selection is
// local, so the effect returned must not depend on it.
std::unique_ptr<CPersp> Revolve(double step, int ellipses, CShape* source)
{
    CShapeListD selection;
    selection.AddShape(source);
    const CDPoint axis[] = {CDPoint(0, 0), CDPoint(0, 100)};
    CPerspSettings settings;
    settings.startValue = step;
    settings.viewFlag = ellipses;
    auto persp = std::make_unique<CPersp>(kPerspRevolve, axis, &selection, settings, kPen, 1);
    persp->Recalc();
    return persp;
}

// Turns a recorded angle, in radians and a quarter turn ahead, into degrees from the start of the
// turn: pi/2 gives 0 and 5pi/2 gives 360. The ten-decimal pi matters. Against a full-precision pi
// an angle of 450 degrees shifts by about 1.3e-8, more than the 1e-9 allowed below, so the
// constant has to agree with the one the steps are made with.
double Degrees(double sourceAngle) { return sourceAngle * 180.0 / 3.1415926535 - 90.0; }

} // namespace

TEST(PerspRebuild, RevolveStepsEndExactlyAtAFullTurn)
{
    struct Case {
        double step;
        int steps;
        double lastFrom;
    };
    // When the step does not divide 360 the last one is cut short: 50 degrees gives seven whole
    // steps up to 350 and a rest of 10, and 7 degrees gives 51 up to 357 and a rest of 3. A
    // vanishing step is held at the greatest step count, where the last step starts at 359.9, as
    // with 3600 equal steps of 0.1 degree.
    for (const Case& c : {Case{30, 12, 330}, Case{50, 8, 350}, Case{45, 8, 315}, Case{360, 1, 0}, Case{7, 52, 357},
                          Case{1e-9, kPerspMaxRevolveSteps, 359.9}}) {
        std::vector<std::pair<double, double>> steps;
        Revolve(c.step, 0, new StepRecorder(&steps));
        // This has to stop the test on a mismatch, because front() and back() below are undefined
        // on an empty vector.
        ASSERT_EQ(static_cast<int>(steps.size()), c.steps) << c.step;
        EXPECT_NEAR(Degrees(steps.front().first), 0.0, 1e-9) << c.step;
        EXPECT_NEAR(Degrees(steps.back().first), c.lastFrom, 1e-6) << c.step;
        EXPECT_NEAR(Degrees(steps.back().second), 360.0, 1e-9) << c.step;
        // Neighbouring steps must share the very same double, not just a close one, so that the
        // pieces of a turn meet without a gap or an overlap.
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].first, steps[i - 1].second);
    }
}

TEST(PerspRebuild, EllipsesPassBehindAfterHalfATurn)
{
    RegisterShapeKinds();
    // A line from (10, 0) to (20, 0) turned about the y axis: each end draws an ellipse.
    auto line = [] { return new CLine(CDPoint(10, 0), CDPoint(20, 0), &kPen, nullptr, 1); };
    // The two effects differ only in the ellipse flag, so subtracting their image counts leaves
    // the ellipse pieces alone.
    const auto with = Revolve(30, 1, line());
    const auto without = Revolve(30, 0, line());
    // Each end point gives 12 ellipse pieces: 6 up to the half turn, 6 after it.
    EXPECT_EQ(with->Images(kPerspFrontOutlines).CountShapes() - without->Images(kPerspFrontOutlines).CountShapes(),
              12);
    EXPECT_EQ(with->Images(kPerspBackOutlines).CountShapes() - without->Images(kPerspBackOutlines).CountShapes(), 12);
    // The images of the line: angles up to 180 degrees in front, from 180 on behind.
    EXPECT_EQ(without->Images(kPerspFrontOutlines).CountShapes(), 5);
    // With the 5 in front this makes the twelve images of a 30 degree step. The image at 180
    // itself counts as behind, which leaves 30 to 150 for the front.
    EXPECT_EQ(without->Images(kPerspBackOutlines).CountShapes(), 7);
    EXPECT_FALSE(without->Images(kPerspFrontFaces).HasShapes());
}

// Joined, the round pieces of the profile draw an ellipse at every join step along them as well
// as at their ends, inside a path too; unjoined, only at the ends.
TEST(PerspRebuild, JoinedRoundPiecesDrawAnEllipseAtEveryJoinStep)
{
    RegisterShapeKinds();
    // A quarter turn about (40, 0), from (50, 0) to (40, 10). It lies clear of the axis at x = 0,
    // so none of its points is turned with a zero radius.
    auto quarter = [] { return new CArc(CDPoint(40, 0), CDPoint(50, 0), CDPoint(40, 10), 0, &kPen, nullptr, 0, 1); };
    auto circle = [] { return new CCircle(CDPoint(40, 0), CDPoint(50, 0), 0, &kPen, nullptr, 1); };
    auto pathOfQuarter = [&] {
        auto* path = new CPath(1, 0);
        path->AddSegment(quarter());
        path->Recalc();
        return path;
    };
    struct Case {
        const char* what;
        // A factory and not a shape, because each case is revolved twice and each effect gets a
        // source of its own.
        std::function<CShape*()> make;
        int join;
        int ellipses;
    };
    // Joined every 30 degrees, the quarter arc has points at 0, 30, 60 and 90, hence 4 ellipses;
    // unjoined only its two ends count. The circle has 360 / 30 = 12 and not 13, since its start
    // and end are one point, and for the same reason 1 when unjoined.
    const Case cases[] = {{"quarter arc", quarter, 1, 4},      {"quarter arc", quarter, 0, 2},
                          {"circle", circle, 1, 12},           {"circle", circle, 0, 1},
                          {"arc in a path", pathOfQuarter, 1, 4}};
    auto revolve = [](CShape* source, int ellipses, int join) {
        CShapeListD selection;
        selection.AddShape(source);
        const CDPoint axis[] = {CDPoint(0, 0), CDPoint(0, 100)};
        CPerspSettings settings;
        settings.startValue = 30;
        settings.viewFlag = ellipses;
        settings.joinFlag = join;
        settings.arcAngle = 30;
        auto persp = std::make_unique<CPersp>(kPerspRevolve, axis, &selection, settings, kPen, 1);
        persp->Recalc();
        // Front and back are added up, so the count does not depend on where the half turn divides
        // the pieces.
        return persp->Images(kPerspFrontOutlines).CountShapes() + persp->Images(kPerspBackOutlines).CountShapes();
    };
    for (const Case& c : cases) {
        // Each ellipse is drawn as 12 pieces, one per step round.
        const int pieces = revolve(c.make(), 1, c.join) - revolve(c.make(), 0, c.join);
        EXPECT_EQ(pieces, 12 * c.ellipses) << c.what << " join " << c.join;
    }
}

TEST(PerspRebuild, AnInterruptedRebuildShowsTheSourcesFlat)
{
    std::vector<std::pair<double, double>> steps;
    CShapeListD selection;
    // The first source refuses the extrusion and the second would accept it. One refusal is enough
    // to give up the whole rebuild, and then both sources, not just the one that refused, stand
    // flat among the front outlines. The steps vector only satisfies the constructor here, as
    // Extrude records nothing.
    selection.AddShape(new StepRecorder(&steps, kResultCannotApply));
    selection.AddShape(new StepRecorder(&steps));
    const CDPoint p[] = {CDPoint(0, 0), CDPoint(0, 10)};
    CPersp persp(kPerspExtrude, p, &selection, CPerspSettings{}, kPen, 1);
    persp.Recalc();
    EXPECT_EQ(persp.Images(kPerspFrontOutlines).CountShapes(), 2);
    for (int list : {kPerspFrontFaces, kPerspBackFaces, kPerspBackOutlines})
        EXPECT_FALSE(persp.Images(list).HasShapes());
}

TEST(PerspDraw, ImagesAtTheGreaterDepthAreDrawnFirst)
{
    struct Case {
        int type;
        double start;
        double finish;
        std::string order;
    };
    // The names are list numbers, 1 for the front outlines and 4 for the back outlines. The front
    // lies at the start depth and the back at the finish depth: 0 to 50 draws 4 first, 50 to 0
    // draws 1 first, and equal depths draw 1 first. List 3 is filled as well, but only the revolve
    // draws it. For a revolve the 30 is a step angle and not a depth, so its order does not follow
    // the depth rule.
    for (const Case& c : {Case{kPerspExtrude, 0, 50, "4 2 1"}, Case{kPerspRevolve, 30, 0, "2 1 3 4"},
                          Case{kPerspIsometric, 0, 50, "4 2 1"}, Case{kPerspOblique, 50, 0, "1 2 4"},
                          Case{kPerspOnePoint, 10, 10, "1 2 4"}, Case{kPerspTwoPoint, -5, 20, "4 2 1"}}) {
        CPersp persp;
        persp.SetType(c.type);
        persp.SetStartValue(c.start);
        persp.SetFinishDepth(c.finish);
        std::vector<std::string> log;
        // The lists are filled by hand and Recalc is left out, because it would rebuild the images
        // from the sources and this effect has none. The loop needs the four list constants to be
        // consecutive.
        for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list)
            persp.Images(list).AddShape(new DrawRecorder(std::to_string(list), &log));
        persp.RecalcDisplayExtent();
        CDrawParams ctx;
        // Left, top, right, bottom, with the top as the greater y. It is made huge so that no
        // image can be passed over for lying outside the area to redraw.
        ctx.m_updateRect = CDRect(-1e6, 1e6, 1e6, -1e6);
        persp.Draw(&ctx);
        std::string drawn;
        for (const std::string& s : log)
            drawn += (drawn.empty() ? "" : " ") + s;
        EXPECT_EQ(drawn, c.order) << c.type << " " << c.start << " " << c.finish;
    }
}

TEST(PerspRebuild, JoiningLinesAtAVanishingAngleStayBounded)
{
    // Joins asked for every millionth of a degree are taken no closer than the outline's
    // tolerance; an arc angle that would still need more lines than any image holds leaves the
    // sources drawn flat instead of running until memory is gone.
    RegisterShapeKinds();
    // Gives the number of images in all four lists together, so a circle left flat counts as 1.
    auto images = [](double radius, double arcAngle) {
        CShapeListD selection;
        selection.AddShape(new CCircle(CDPoint(0, 0), CDPoint(radius, 0), 0, &kPen, nullptr, 1));
        const CDPoint p[] = {CDPoint(0, 0)};
        CPerspSettings s;
        s.joinFlag = 1;
        s.arcAngle = arcAngle;
        CPersp persp(kPerspIsometric, p, &selection, s, kPen, 1);
        persp.Recalc();
        int count = 0;
        for (int list : {kPerspFrontOutlines, kPerspBackOutlines, kPerspFrontFaces, kPerspBackFaces})
            count += persp.Images(list).CountShapes();
        return count;
    };
    // Taken literally, a millionth of a degree would ask for 360 / 1e-6, or 360 million, lines
    // round the circle.
    const int fine = images(5.0, 1e-6);
    EXPECT_GT(fine, images(5.0, 30.0));
    // The 1000 is slack for the images that are not joining lines, such as the outlines.
    EXPECT_LE(fine, kMaxExtrudeJoins + 1000);
    EXPECT_EQ(images(1e6, 1e-6), 1);   // beyond the bound: the circle itself, flat
}

TEST(PerspCompare, TheJoinFlagCountsAndTheArcAngleDoesNot)
{
    RegisterShapeKinds();
    auto make = [](int join, double arcAngle) {
        CShapeListD selection;
        selection.AddShape(new CCircle(CDPoint(0, 0), CDPoint(5, 0), 0, &kPen, nullptr, 1));
        const CDPoint p[] = {CDPoint(0, 0)};
        CPerspSettings s;
        s.joinFlag = join;
        s.arcAngle = arcAngle;
        auto persp = std::make_unique<CPersp>(kPerspIsometric, p, &selection, s, kPen, 1);
        persp->Recalc();
        return persp;
    };
    // The effects made here are temporaries that live to the end of the whole statement, so the
    // pointer from get() stays valid during the comparison.
    EXPECT_TRUE(make(1, 30)->IsSameAs(make(1, 45).get(), FALSE));
    EXPECT_FALSE(make(1, 30)->IsSameAs(make(0, 30).get(), FALSE));
    CPersp empty;
    // An effect without sources must come through a rebuild too, ending with a null extent.
    empty.Recalc();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.StoredExtent().IsNull());
}

TEST(PerspTransform, RotationKeepsPerspectivesAndEndsIsometricEffects)
{
    RegisterShapeKinds();
    auto make = [](int type) {
        CShapeListD selection;
        selection.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kPen, nullptr, 1));
        const CDPoint p[] = {CDPoint(0, 0), CDPoint(0, 200), CDPoint(400, 200)};
        auto persp = std::make_unique<CPersp>(type, p, &selection, CPerspSettings{}, kPen, 1);
        persp->Recalc();
        return persp;
    };
    for (int type : {kPerspOnePoint, kPerspExtrude}) {
        // The code starts at a value other than the expected one, so a call that never sets it
        // fails the test.
        ShapeResult code = kResultNotSupported;
        CTransformParams params;
        // The source effect is gone once this statement ends, so the checks below also need the
        // turned effect to stand on its own.
        std::unique_ptr<CShape> turned(make(type)->Rotate(CDPoint(0, 0), 90, nullptr, -1, &code, &params));
        ASSERT_EQ(code, kResultDone) << type;
        const CPersp* persp = AsPersp(turned.get());
        ASSERT_NE(persp, nullptr) << type;
        // A quarter turn counterclockwise about the origin takes (0, 200) to (-200, 0).
        EXPECT_NEAR(persp->GetPoint(1).x, -200, 1e-6);
        EXPECT_NEAR(persp->GetPoint(1).y, 0, 1e-6);
        EXPECT_FALSE(persp->IsEmpty());
    }
    for (int type : {kPerspIsometric, kPerspOblique, kPerspRevolve}) {
        ShapeResult code = kResultDone;
        CTransformParams params;
        std::unique_ptr<CShape> turned(make(type)->Rotate(CDPoint(0, 0), 90, nullptr, -1, &code, &params));
        // Only the kind of the result is checked. The code is not, so this loop says nothing about
        // what the call reports.
        EXPECT_EQ(AsPersp(turned.get()), nullptr) << type;
    }
}

TEST(PerspTransform, EqualAndOppositeFactorsFlipAsAMirror)
{
    RegisterShapeKinds();
    auto make = [](int type) {
        CShapeListD selection;
        selection.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kPen, nullptr, 1));
        const CDPoint p[] = {CDPoint(0, 0), CDPoint(0, 200), CDPoint(400, 200)};
        auto persp = std::make_unique<CPersp>(type, p, &selection, CPerspSettings{}, kPen, 1);
        persp->Recalc();
        return persp;
    };
    struct Case {
        double fx, fy;
        CDPoint expected; // where the third reference point goes
        double finishDepth;
    };
    // A flip keeps the depths positive: a scaled flip scales them by the size, not the sign.
    for (const Case& c : {Case{-1, 1, CDPoint(-400, 200), 50}, Case{1, -1, CDPoint(400, -200), 50},
                          Case{-2, 2, CDPoint(-800, 400), 100}}) {
        ShapeResult code = kResultNotSupported;
        CTransformParams params;
        std::unique_ptr<CShape> flipped(
            make(kPerspTwoPoint)->AlterSize(CDPoint(0, 0), c.fx, c.fy, nullptr, nullptr, -1, &code, &params));
        ASSERT_EQ(code, kResultDone) << c.fx;
        const CPersp* persp = AsPersp(flipped.get());
        ASSERT_NE(persp, nullptr) << c.fx;
        EXPECT_TRUE(persp->GetPoint(2).Equals(c.expected)) << c.fx;
        // The depth is 50 before the flip. Factors of -2 and 2 give 100, where using the sign of
        // the x factor would give -100.
        EXPECT_DOUBLE_EQ(persp->GetFinishDepth(), c.finishDepth) << c.fx;
    }
    // An isometric effect cannot be mirrored as an effect, whatever the reshape option says.
    for (int reshape : {0, 1}) {
        ShapeResult code = kResultNotSupported;
        CTransformParams params;
        params.m_options[3] = reshape;
        std::unique_ptr<CShape> flipped(
            make(kPerspIsometric)->AlterSize(CDPoint(0, 0), -1, 1, nullptr, nullptr, -1, &code, &params));
        EXPECT_EQ(code, kResultDone);
        // The flip must still hand back a shape, one that is no longer a 3D effect, so a null
        // result is ruled out before the kind is looked at.
        ASSERT_NE(flipped, nullptr);
        EXPECT_EQ(AsPersp(flipped.get()), nullptr) << reshape;
    }
}

TEST(PerspPath, AClosedPathExtrudesToOneFrontAndOneBackOutline)
{
    RegisterShapeKinds();
    auto* path = new CPath(&kPen, nullptr, 1, kPathTrackArea);
    path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kPen, nullptr, 1));
    path->AddSegment(new CLine(CDPoint(10, 0), CDPoint(10, 10), &kPen, nullptr, 1));
    // This line ends where the first one starts, which closes the path.
    path->AddSegment(new CLine(CDPoint(10, 10), CDPoint(0, 0), &kPen, nullptr, 1));
    path->Recalc();
    CShapeListD selection;
    selection.AddShape(path);
    const CDPoint p[] = {CDPoint(0, 0), CDPoint(5, 5)};
    CPersp persp(kPerspExtrude, p, &selection, CPerspSettings{}, kPen, 1);
    persp.Recalc();
    for (int list : {kPerspFrontOutlines, kPerspBackOutlines}) {
        ASSERT_EQ(persp.Images(list).CountShapes(), 1) << list;
        // The three lines of one pen stand as one poly-curve.
        const CShape* image = persp.Images(list).GetFirstShape();
        ASSERT_NE(image, nullptr) << list;
        // The class is compared by its runtime name, so renaming the class breaks this check
        // without a compile error.
        EXPECT_STREQ(image->GetRuntimeClass()->m_lpszClassName, "CPolyCurve") << list;
        EXPECT_EQ(image->CountMembers(), 3);
    }
    // Three corners, each joined once.
    EXPECT_EQ(persp.Images(kPerspFrontFaces).CountShapes(), 3);
    CDRect back;
    persp.Images(kPerspBackOutlines).GetFirstShape()->GetStoredExtent(&back);
    // The path's box runs from 0 to 10 both ways; moved by (5, 5) it has left 5, top 15, right 15
    // and bottom 5.
    EXPECT_TRUE(back.Equals(CDRect(5, 15, 15, 5)));
}
