// Running out of memory part way through a path operation fails the whole operation: it reports
// failure and leaves its source as it was, or it gets through and gives the whole result. Each
// row of the table is tried with every allocation refused in turn until it needs no more.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/shapelist.h"
#include "tests/shapes/compound/contour_testsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace contourtest;

namespace {

// Runs a table of path operations, first undisturbed and then with allocations refused, and
// compares what is left behind. A row's make fills an Input, its op works on it and answers
// whether it got through, and OutcomeOf boils the state down to comparable numbers. The
// undisturbed run supplies two yardsticks, the state before and the whole result; an attempt must
// match the second if it reports success and the first if it reports failure. The wide pen here
// serves the rows whose outline is a band instead of a hairline.
const CShapePen kWide(kPenStylePlain, 2.0, 10.0, RGB(0, 0, 0), 0);

// What an operation works on and what it gives.
struct Input {
    std::unique_ptr<CPath> source;
    // Owned here until an operation takes it over; some rows also lend it to the boundary list.
    std::unique_ptr<CPath> other;          // a path handed over to the source
    CShapeListD out;                       // paths the operation appends
    std::unique_ptr<CDblLine> band;        // a double line built around the source
    CShapeList boundary;                   // other shapes the operation cuts against (not owned)
    bool ok = false;                       // what the operation answered
    ~Input()
    {
        // The boundary holds borrowed shapes that belong to other, so it is emptied without
        // deleting them. This body runs before the members are destroyed, while those shapes still
        // exist.
        boundary.RemoveAll();
        out.DeleteAll();
    }
};

// Enough of a path to tell it from a part of it.
struct Print {
    // The defaults are also the print of a null path, so "nothing there" compares equal to
    // "nothing there".
    int segments = 0;
    double area = 0.0;
    CDRect extent;

    bool operator==(const Print& o) const
    {
        // The area is compared within 1e-6, but count and extent must agree exactly, which works
        // because both sides come from the same steps on the same input.
        return segments == o.segments && std::fabs(area - o.area) < 1e-6 && extent.left == o.extent.left &&
               extent.right == o.extent.right && extent.top == o.extent.top && extent.bottom == o.extent.bottom;
    }
};

Print PrintOf(const CPath* path)
{
    Print p;
    if (!path)
        return p;
    p.segments = path->Segments().CountShapes();
    p.area = SampledArea(*path);
    p.extent = path->StoredExtent();
    return p;
}

std::string Describe(const Print& p)
{
    return std::to_string(p.segments) + " segments, area " + std::to_string(p.area);
}

struct Outcome {
    Print source, other, out, band;
    int outCount = 0;
};

Outcome OutcomeOf(Input& in)
{
    Outcome o;
    o.source = PrintOf(in.source.get());
    o.other = PrintOf(in.other.get());
    for (POSITION pos = in.out.GetHeadPosition(); pos;) {
        // With several paths appended, out ends up as the print of the last one, and outCount
        // tells how many there were.
        o.out = PrintOf(AsPath(in.out.GetNextShape(pos)));
        ++o.outCount;
    }
    // Rows without a double line, and a double line that has no outline yet, both give the zero
    // print.
    o.band = PrintOf(in.band ? in.band->GetOutline() : nullptr);
    return o;
}

struct Case {
    const char* name;
    // Kept apart from op so that the state before the operation can be recorded between the two.
    std::function<void(Input&)> make;
    // TRUE when the operation says it got through.
    std::function<bool(Input&)> op;
};

std::unique_ptr<CPath> Chain(const std::vector<CDPoint>& points, const CShapePen& pen = kBlack)
{
    auto path = std::make_unique<CPath>(&pen, nullptr, 1, kPathDrawing);
    // Joins neighbouring points, so n points give n - 1 lines. The chain is closed only if the
    // last point repeats the first.
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i - 1], points[i], &pen, nullptr, 1));
    path->Recalc();
    return path;
}

// An eight crossing itself, and a square with a square hole.
std::unique_ptr<CPath> EightAndRing(const CShapePen& pen)
{
    // The two diagonals cross at (5,5).
    auto path = Chain({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, pen);
    // The outer square is 20 wide and the inner one 10, lying 5 inside it on all sides. Both run
    // the same way round.
    for (auto [x0, y0, x1, y1] : {std::array<double, 4>{20, 0, 40, 20}, std::array<double, 4>{25, 5, 35, 15}}) {
        const CDPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        // The modulo leads the fourth side from p[3] back to p[0], so both squares are closed.
        for (int i = 0; i < 4; ++i)
            path->AddSegment(new CLine(p[i], p[(i + 1) % 4], &pen, nullptr, 1));
    }
    path->Recalc();
    return path;
}

int AppendOutline(Input& in)
{
    // The abort flag and the parameters are local, so nothing carries over from one attempt to the
    // next.
    int abort = 0;
    CIntersectParams params;
    return in.source->AppendOutlineSegments(&in.out, &params, 0, 0, &abort);
}

const std::vector<Case>& Cases()
{
    // Built once, on the first call, and handed out by reference afterwards. The operations report
    // success in different ways, as 1, as TRUE or through what they leave behind, and each op
    // turns that into one bool.
    static const std::vector<Case> cases = {
        {"wide pen band of an open chain",
         [](Input& in) { in.source = Chain({{0, 0}, {20, 0}, {20, 12}, {6, 16}}, kWide); },
         [](Input& in) { return AppendOutline(in) == 1; }},
        {"wide pen band of a closed square",
         [](Input& in) { in.source = Chain({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}, kWide); },
         [](Input& in) { return AppendOutline(in) == 1; }},
        {"hairline loops of an eight and a ring",
         [](Input& in) { in.source = EightAndRing(kBlack); },
         [](Input& in) { return AppendOutline(in) == 1; }},
        {"double line around a wide pen",
         [](Input& in) {
             in.source = Chain({{0, 0}, {20, 0}, {20, 12}, {6, 16}}, kWide);
             in.band = std::make_unique<CDblLine>(1);
         },
         [](Input& in) {
             if (!in.band->CreateFromShape(in.source.get(), TRUE, nullptr, nullptr, nullptr))
                 return false;
             // The answer of CreateFromShape is not enough: the row counts as done only if the
             // outline is there and not empty after Recalc.
             in.band->Recalc();
             return in.band->GetOutline() && !in.band->GetOutline()->IsEmpty();
         }},
        {"cut at self-crossings",
         [](Input& in) { in.source = Chain({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}); },
         [](Input& in) {
             // The closed eight has a single crossing, at (5,5).
             CIntersectParams params;
             int abort = 0;
             return in.source->SplitAtSelfCrossings(&params, 0, &abort) == TRUE;
         }},
        {"rebuilt at self-crossings",
         [](Input& in) { in.source = Chain({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {3, 0}}); },
         [](Input& in) {
             // This chain ends at (3,0) and stays open. Its last line also meets the first
             // diagonal, near (2.31, 2.31), so there are two crossings.
             int abort = 0;
             return in.source->SplitAtIntersections(0, &abort) == 1;
         }},
        {"line stroke",
         [](Input& in) { in.source = Rect(0, 0, 4, 4); },
         [](Input& in) {
             // The stroke replaces what the source held. Starting from a square instead of an
             // empty path makes a failure that had already cleared the source show up.
             const CLine line(CDPoint(0, 0), CDPoint(10, 5), &kBlack, nullptr, 1);
             return in.source->SetToLineStroke(line, 1.0) == 1;
         }},
        {"arc stroke",
         [](Input& in) { in.source = Rect(0, 0, 4, 4); },
         [](Input& in) {
             const CArc arc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), kArcAnticlockwise, &kBlack, nullptr,
                            kArcOpen, 1);
             return in.source->SetToArcStroke(arc, 1.0) == 1;
         }},
        {"circle stroke",
         [](Input& in) { in.source = Rect(0, 0, 4, 4); },
         [](Input& in) {
             const CCircle circle(CDPoint(0, 0), CDPoint(5, 0), 0, &kBlack, nullptr, 1);
             return in.source->SetToCircleStroke(circle, 1.0) == 1;
         }},
        {"point stroke",
         [](Input& in) { in.source = Rect(0, 0, 4, 4); },
         [](Input& in) {
             const CSinglePoint point(CDPoint(1, 1), kBlack, CShapeBrush(), 1, 0);
             return in.source->SetToPointStroke(point, 1.0) == 1;
         }},
        {"flattening a path of paths",
         [](Input& in) {
             in.source = Rect(0, 0, 4, 4);
             in.other = Rect(10, 0, 14, 4);
             // AddSegment takes the raw pointer over, so the square is released into it. The path
             // now holds four lines and one nested path.
             in.other->AddSegment(Rect(20, 0, 24, 4).release());
             in.other->Recalc();
         },
         [](Input& in) {
             if (!in.source->AddFlattened(in.other.get()))
                 return false;
             // Only after success do the pieces belong to the source, and then this pointer must
             // let go. After a failure the Input still owns the path, and the test checks that it
             // is unchanged.
             in.other.release();
             in.source->Recalc();
             return true;
         }},
        {"delete part between two crossings, runs apart kept",
         [](Input& in) {
             // The long run comes first; the two short runs added below touch neither it nor each
             // other and have to survive the cut.
             in.source = Chain({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {10, 2}, {10, 4}});
             in.source->AddSegment(new CLine(CDPoint(20, 0), CDPoint(22, 0), &kBlack, nullptr, 1));
             in.source->AddSegment(new CLine(CDPoint(22, 0), CDPoint(22, 2), &kBlack, nullptr, 1));
             in.source->AddSegment(new CLine(CDPoint(-9, 9), CDPoint(-9, 7), &kBlack, nullptr, 1));
             in.source->AddSegment(new CLine(CDPoint(-9, 7), CDPoint(-7, 7), &kBlack, nullptr, 1));
             in.source->Recalc();
             // Two cutters cross the run at x = 3 and x = 5. The point picked is (4,0), a join, so
             // the part between them covers pieces of two segments.
             in.other = Chain({{3, -1}, {3, 1}});
             in.other->AddSegment(new CLine(CDPoint(5, -1), CDPoint(5, 1), &kBlack, nullptr, 1));
             in.other->Recalc();
             // Lent, not given: other keeps ownership.
             in.boundary.AddShape(in.other.get());
         },
         [](Input& in) {
             CIntersectParams params;
             return in.source->DeletePart(CDPoint(4, 0), &in.boundary, &in.out, &params) == 1;
         }},
        {"trimmed back to a boundary from the start",
         [](Input& in) {
             in.source = Chain({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {10, 2}, {10, 4}});
             // The cutter crosses the run at (3,0), inside its second segment.
             in.other = Chain({{3, -1}, {3, 1}});
             in.boundary.AddShape(in.other.get());
         },
         [](Input& in) {
             CIntersectParams params;
             int atStart = 0, atEnd = 0;
             return in.source->ExtendToShape(&in.boundary, &in.out, &params, &atStart, &atEnd) == TRUE;
         }},
        {"merging collinear lines",
         [](Input& in) {
             // Eight lines along the sides of a 15 by 10 rectangle, which merge to four. Area and
             // extent are the same before and after, so only the segment count tells a partial
             // merge from a whole one.
             in.source = Chain({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {15, 5}, {15, 10}, {0, 10}, {0, 5}, {0, 0}});
         },
         [](Input& in) {
             CIntersectParams params;
             int abort = 0;
             return in.source->MergeSegments(0, FALSE, &params, 0, &abort) == TRUE;
         }},
    };
    return cases;
}

} // namespace

TEST(PathMemory, EveryOperationFailsWholeOrGivesTheWholeResult)
{
    RegisterShapeKinds();
    int refusedInAll = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Input reference;
        c.make(reference);
        // Taken before the operation runs on the same input; afterwards this state is gone.
        const Outcome before = OutcomeOf(reference);
        // Without a successful undisturbed run there would be no whole result to compare with, so
        // the test stops here.
        ASSERT_TRUE(c.op(reference));
        const Outcome whole = OutcomeOf(reference);
        const int refused = refusal::EveryAllocationFails(
            [&] {
                // A new input for each attempt, so that an earlier failure cannot affect a later
                // one.
                auto in = std::make_unique<Input>();
                c.make(*in);
                return in;
            },
            [&](std::unique_ptr<Input>& in) { in->ok = c.op(*in); },
            [&](std::unique_ptr<Input>& in, bool hit) {
                const Outcome now = OutcomeOf(*in);
                // Success is allowed even when an allocation was refused, but then the result must
                // be complete. The operation's own answer, not the refusal, picks the yardstick.
                if (in->ok) {
                    EXPECT_TRUE(now.source == whole.source) << Describe(now.source) << " for " << Describe(whole.source);
                    EXPECT_EQ(now.outCount, whole.outCount);
                    EXPECT_TRUE(now.out == whole.out) << Describe(now.out) << " for " << Describe(whole.out);
                    EXPECT_TRUE(now.band == whole.band) << Describe(now.band) << " for " << Describe(whole.band);
                } else {
                    // After a failure the source and the other path are as make left them, nothing
                    // has been appended and no band exists.
                    EXPECT_TRUE(now.source == before.source) << Describe(now.source);
                    EXPECT_TRUE(now.other == before.other) << Describe(now.other);
                    EXPECT_EQ(now.outCount, 0);
                    EXPECT_EQ(now.band.segments, 0);
                }
                // With nothing refused there is no excuse for failing.
                if (!hit) {
                    EXPECT_TRUE(in->ok);
                }
            });
        refusedInAll += refused;
    }
    // The stroke of a single line, arc, circle or point may take nothing from the general heap
    // (list nodes come from shared blocks, shapes from the shape heap), so only the table as a
    // whole must have met refusals.
    EXPECT_GT(refusedInAll, 0);
}
