// Running out of memory anywhere in the contour engine fails the whole operation and leaves the
// source as it was: each test refuses every allocation in turn until the operation gets through.
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/core/shapelist.h"
#include "tests/shapes/compound/contour_testsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace contourtest;
using refusal::EveryAllocationFails;

namespace {

// What is compared to tell that a path was left alone: a lost or added segment changes the count,
// a moved or reversed one can show in the area.
struct Shape {
    int segments;
    double area;
};

Shape Measure(const CPath& path) { return {path.Segments().CountShapes(), SampledArea(path)}; }

} // namespace

TEST(ContourMemory, AContourThatRunsOutOfMemoryIsNoneAndTheSourceStays)
{
    RegisterShapeKinds();
    // Six lines around an L of area 20 * 4 + 4 * 16 = 144.
    auto ell = Polygon({{0, 0}, {20, 0}, {20, 4}, {4, 4}, {4, 20}, {0, 20}});
    const Shape before = Measure(*ell);
    CIntersectParams crossing, sense;
    struct Run {
        std::unique_ptr<CPath> out;
    };
    const int refused = EveryAllocationFails(
        [] { return std::make_unique<Run>(); },
        [&](std::unique_ptr<Run>& run) {
            int abort = 0;
            run->out.reset(
                ell->Contour(1.0, 0, 0, -1, TRUE, FALSE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE));
        },
        [&](std::unique_ptr<Run>& run, bool hit) {
            const Shape after = Measure(*ell);
            EXPECT_EQ(after.segments, before.segments);
            EXPECT_NEAR(after.area, before.area, 1e-9);
            // A run that was refused memory may still return a contour, but then its loops must
            // all be closed; a run without a refusal must return one.
            if (run->out) {
                EXPECT_TRUE(AllLoopsClosed(*run->out));
            }
            if (!hit) {
                EXPECT_TRUE(run->out);
            }
        });
    // Shows that the contour really was refused memory many times; with no refusals the checks
    // above would prove nothing about shortage.
    EXPECT_GT(refused, 10);
}

TEST(ContourMemory, LoopsSelfCrossingsAndUnionFailWhole)
{
    RegisterShapeKinds();
    CIntersectParams crossing, sense;
    // Taking a path apart into loops: all or nothing.
    struct Loops {
        std::unique_ptr<CPath> eight;
        CShapeListD loops, open;
        // Runs after failed attempts too, so whatever loops a run has put in the lists are deleted
        // with its state.
        ~Loops()
        {
            loops.DeleteAll();
            open.DeleteAll();
        }
    };
    EveryAllocationFails(
        [] {
            auto state = std::make_unique<Loops>();
            // The outline passes through (5,5) twice, so its six lines fall into two triangles of
            // three lines each.
            state->eight = Polygon({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
            return state;
        },
        [](std::unique_ptr<Loops>& s) {
            int loopCount = 0, openCount = 0, abort = 0;
            s->eight->SplitIntoLoops(&s->loops, &s->open, &loopCount, &openCount, 0, &abort, FALSE);
        },
        [](std::unique_ptr<Loops>& s, bool hit) {
            const int left = s->eight->Segments().CountShapes();
            const int taken = s->loops.CountShapes() + s->open.CountShapes();
            // Either all six lines are still in the path and nothing was taken, or the path is
            // empty and both loops are out; any other pair of counts means a split stopped
            // halfway.
            EXPECT_TRUE((left == 6 && taken == 0) || (left == 0 && taken == 2)) << left << " " << taken;
            if (!hit) {
                EXPECT_EQ(taken, 2);
            }
        });
    // Cutting at self-crossings: the path keeps its segments or gets all the pieces.
    struct Cut {
        std::unique_ptr<CPath> bow;
        BOOL cut = FALSE;
    };
    EveryAllocationFails(
        [] {
            auto state = std::make_unique<Cut>();
            // The two diagonals cross at (5,5) and the two upright sides cross nothing, so cutting
            // turns four lines into 2 * 2 + 2 = 6.
            state->bow = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
            return state;
        },
        [&](std::unique_ptr<Cut>& s) {
            int abort = 0;
            s->cut = s->bow->SplitAtSelfCrossings(&crossing, 0, &abort);
        },
        [](std::unique_ptr<Cut>& s, bool hit) {
            // The return value has to agree with the path: six pieces with FALSE, or four with
            // TRUE, fails as well as any count between.
            EXPECT_EQ(s->bow->Segments().CountShapes(), s->cut ? 6 : 4);
            if (!hit) {
                EXPECT_TRUE(s->cut);
            }
        });
    // The outline union: the whole outline or none.
    struct Union {
        CShapeListD shapes;
        std::unique_ptr<CPath> outline;
        ~Union() { shapes.DeleteAll(); }
    };
    EveryAllocationFails(
        [] {
            auto state = std::make_unique<Union>();
            state->shapes.AddShape(Rect(0, 0, 10, 10).release());
            state->shapes.AddShape(Rect(5, 5, 15, 15).release());
            state->outline = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
            return state;
        },
        [&](std::unique_ptr<Union>& s) {
            int abort = 0;
            s->outline->BuildOutlineUnion(&s->shapes, &crossing, &sense, 0, &abort);
        },
        [](std::unique_ptr<Union>& s, bool hit) {
            const double area = SampledArea(*s->outline);
            // The squares share a 5 by 5 corner, so the union is 100 + 100 - 25 = 175. An outline
            // never built has area 0, and one square alone would show as 100.
            EXPECT_TRUE(std::fabs(area) < 1e-9 || std::fabs(area - 175.0) < 1e-6) << area;
            if (!hit) {
                EXPECT_NEAR(area, 175.0, 1e-6);
            }
        });
    // The source of a contour built from shapes: every piece or nothing, never a part of it.
    struct Built {
        CShapeListD shapes;
        std::unique_ptr<CPath> source;
        ~Built() { shapes.DeleteAll(); }
    };
    // Used for the reference run and for every refused run, so that their counts and lengths can
    // be compared. The stroke is an open line lying apart from the two overlapping squares.
    auto makeBuilt = [] {
        auto state = std::make_unique<Built>();
        state->shapes.AddShape(Rect(0, 0, 10, 10).release());
        state->shapes.AddShape(Rect(5, 5, 15, 15).release());
        auto* stroke = new CPath(&kBlack, nullptr, 1, kPathDrawing);
        stroke->AddSegment(new CLine(CDPoint(20, 0), CDPoint(30, 0), &kBlack, nullptr, 1));
        stroke->Recalc();
        state->shapes.AddShape(stroke);
        state->source = std::make_unique<CPath>(1, kPathDrawing);
        return state;
    };
    // One run with no memory refused gives the count and length of the full source, so the test
    // need not fix how many pieces the build makes.
    auto whole = makeBuilt();
    int wholeAbort = 0;
    whole->source->BuildFromShapes(&whole->shapes, TRUE, &crossing, 0, &wholeAbort);
    const int wholeCount = whole->source->Segments().CountShapes();
    const double wholeLength = whole->source->GetLength();
    // With a count of 0 here, the check below could not tell a full source from an empty one.
    ASSERT_GT(wholeCount, 0);
    EveryAllocationFails(
        makeBuilt,
        [&](std::unique_ptr<Built>& s) {
            int abort = 0;
            // Unlike the calls tested above, a shortage here may come out as an exception; it is
            // caught so that the check still gets to look at the source.
            try {
                s->source->BuildFromShapes(&s->shapes, TRUE, &crossing, 0, &abort);
            } catch (const std::bad_alloc&) {
                // the shortage goes on to the command, the source left empty
            }
        },
        [&](std::unique_ptr<Built>& s, bool hit) {
            const int count = s->source->Segments().CountShapes();
            // The length is compared too, since the right number of pieces could still hold a
            // wrong one.
            EXPECT_TRUE(count == 0 || (count == wholeCount && std::fabs(s->source->GetLength() - wholeLength) < 1e-6))
                << count << " of " << wholeCount;
            if (!hit) {
                EXPECT_EQ(count, wholeCount);
            }
        });
}
