// The contour entry points: one run (ContourShape), several runs (ContourRuns, Contour) and the
// isolation of a board's copper (ContourForBoard).
#include <memory>
#include <new>
#include <vector>

#include "platform/base/messageservice.h"
#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contour_nesting.h"
#include "shapes/compound/contour_path.h"
#include "shapes/compound/contourconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"

namespace {

// The caller that asks to hear of a failure reports it itself; otherwise the user is told.
void ReportFailure(bool* memoryFailed)
{
    if (memoryFailed)
        *memoryFailed = true;
    else
        AfxMessageBox(kStrContourFailed, MB_OK | MB_ICONEXCLAMATION);
}

// Orients a run copy for the side: 1 anticlockwise (the right-hand side is outside), 0 clockwise;
// -1 and -2 keep it (-2 only with a defined sense). False when the run is to be left out.
bool Orient(CPath& run, int side, double area)
{
    // A positive area is anticlockwise (0), a negative one clockwise (1). Between them lies a
    // narrow band where the run, an open line for instance, encloses too little to have a sense.
    // With side 1 and area -4 the sense is 1, so the run is reversed and then goes anticlockwise.
    const int sense = area > 1e-12 ? 0 : area < -1e-12 ? 1 : -1;
    if (sense == -1)
        return side != 0 && side != -2;
    if ((sense == 0 && side == 0) || (sense == 1 && side == 1))
        run.ReverseDirection(0);
    return true;
}

} // namespace

// Contours the path as a single source. A copy is turned so that the wanted side lies on its
// right, contour::AddRuns turns it into elements and contour::OffsetToPath builds the new path
// from them. The caller owns the result; null stands for an abort, a failure or a contour with
// nothing left.
CPath* CPath::ContourShape(double distance, int cornerStyle, int side, int, BOOL closed, CIntersectParams* crossing,
                           CIntersectParams* sense, int layer, int abortMode, int* abortFlag, BOOL combine,
                           BOOL removeLoops, BOOL addHalfPen, bool* memoryFailed)
{
    if (AbortPending(abortMode, abortFlag))
        return nullptr;
    if (distance == 0.0)
        return static_cast<CPath*>(Duplicate());
    if (distance < 0.0) {
        // The left-hand side of the path is the right-hand side of its reverse.
        distance = -distance;
        // A distance of -3 on side 1 becomes a distance of 3 on side 0.
        side = side == 1 ? 0 : side == 0 ? 1 : side;
    }
    bool failed = false;
    std::unique_ptr<CPath> result;
    try {
        std::unique_ptr<CPath> work(new CPath(*this));
        // A copy with fewer segments than the path is taken for one that ran out of memory.
        // Throwing sends it down the same way as any other allocation failure.
        if (work->Segments().CountShapes() != m_segments.CountShapes())
            throw std::bad_alloc();
        work->Recalc();
        int senseNow = -1;
        if (side != -1) {
            senseNow = GetSweepSense(sense);
            // Sides 0 and -2 need a sense of rotation, and this path has none.
            if (senseNow == -1 && (side == 0 || side == -2))
                return nullptr;
            // Reversing the copy swaps its sense, and senseNow has to follow because the size test
            // below reads it.
            if ((senseNow == 0 && side == 0) || (senseNow == 1 && side == 1)) {
                work->ReverseDirection(0);
                senseNow = 1 - senseNow;
            }
        }
        if (closed && removeLoops) {
            // Side -1 skipped the sense above, but the size test needs it.
            if (side == -1)
                senseNow = work->GetSweepSense(sense);
            const CDRect& box = work->StoredExtent();
            const double limit = 2.0 * (distance - 1e-6);
            // The right of a clockwise path is its inside, so a shape smaller than twice the
            // distance both ways leaves nothing. At distance 5 the limit is 9.999998: a 9 by 9 box
            // ends here, while a 9 by 20 box goes on to the full computation. The small margin
            // leaves a size of exactly twice the distance to that computation too.
            if (senseNow == 1 && box.right - box.left < limit && box.top - box.bottom < limit)
                return nullptr;
        }
        contour::Source source;
        // AddRuns takes the bare distance together with the half-pen flag, whereas OffsetToPath
        // takes the sum. The addition therefore has to come after this call.
        contour::AddRuns(*work, distance, addHalfPen, sense, closed != FALSE, &source);
        if (addHalfPen)
            distance = AddHalfPenWidth(distance);
        // Loops are cleaned up only if the caller asked for it and each run is closed; a single
        // open run turns it off for them all.
        bool cleanup = closed && removeLoops;
        for (const contour::Run& run : source.runs)
            cleanup = cleanup && run.closed;
        result.reset(contour::OffsetToPath(*this, source, distance, cornerStyle, cleanup, layer, abortMode, abortFlag,
                                           &failed));
    } catch (const std::bad_alloc&) {
        failed = true;
        result.reset();
    }
    // Failure is tested before an empty result, since both leave the pointer null and only failure
    // is to be reported.
    if (failed) {
        ReportFailure(memoryFailed);
        return nullptr;
    }
    if (!result || (abortFlag && *abortFlag))
        return nullptr;
    if (combine)
        result->MergeSegments(0, FALSE, sense, abortMode, abortFlag);
    if ((abortFlag && *abortFlag) || !result->Segments().HasShapes())
        return nullptr;
    (void)crossing;
    return result.release();
}

// Tries the path run by run first and takes it as one whole only when it does not divide into
// runs. The caller owns the path returned.
CPath* CPath::Contour(double distance, int cornerStyle, int side, int expectedSense, BOOL closed, BOOL explodeRuns,
                      CIntersectParams* crossing, CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                      BOOL combine, BOOL removeLoops, BOOL addHalfPen, bool* memoryFailed)
{
    if (AbortPending(abortMode, abortFlag))
        return nullptr;
    int runsFound = 0;
    CPath* result = ContourRuns(distance, cornerStyle, side, expectedSense, closed, explodeRuns, crossing, sense, layer,
                                abortMode, abortFlag, &runsFound, combine, removeLoops, addHalfPen, memoryFailed);
    // Once runs were found, a null result is an answer too, such as a contour that came out empty.
    // A failure already noted in the flag is not tried a second time either.
    if (runsFound || (memoryFailed && *memoryFailed))
        return result;
    return ContourShape(distance, cornerStyle, side, expectedSense, closed, crossing, sense, layer, abortMode,
                        abortFlag, combine, removeLoops, addHalfPen, memoryFailed);
}

CPath* CPath::ContourRuns(double distance, int cornerStyle, int side, int, BOOL closed, BOOL explodeRuns,
                          CIntersectParams* crossing, CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                          int* runsFound, BOOL combine, BOOL removeLoops, BOOL addHalfPen, bool* memoryFailed)
{
    // Set before the first possible return, because Contour reads the count even after an early
    // null.
    if (runsFound)
        *runsFound = 0;
    if (AbortPending(abortMode, abortFlag))
        return nullptr;
    bool failed = false;
    std::unique_ptr<CPath> result;
    try {
        CShapeListD runs;
        const int n = SplitIntoRuns(&runs, explodeRuns, FALSE, crossing);
        if (runsFound)
            *runsFound = n;
        if (n == 0)
            return nullptr;
        // When runs are not exploded, the segments in them must add up to those of the path; a
        // shortfall counts as lost memory rather than giving a contour with gaps.
        if (!explodeRuns && CPath::SegmentsInRuns(runs) != m_segments.CountShapes())
            throw std::bad_alloc();
        if (distance == 0.0) {
            result.reset(MakeEmptyLike(FALSE));
            if (!result)
                throw std::bad_alloc();
            result->SetKind(kPathDrawing);
            for (POSITION pos = runs.GetHeadPosition(); pos;)
                if (CShape* run = runs.GetNextShape(pos)) {
                    // The copy stays with the smart pointer until AddFlattened has taken it, so a
                    // refusal that throws does not leak it. Only then is it released.
                    std::unique_ptr<CShape> copy(static_cast<CShape*>(run->Duplicate()));
                    if (!copy || !result->AddFlattened(copy.get()))
                        throw std::bad_alloc();
                    copy.release();
                }
        } else {
            // Here d includes the half pen, for OffsetToPath, while AddRuns below gets the
            // distance without it.
            const double d = addHalfPen ? AddHalfPenWidth(std::fabs(distance)) : std::fabs(distance);
            if (distance < 0.0)
                side = side == 1 ? 0 : side == 0 ? 1 : side;
            // Every run's elements, so that a run lying inside another one is contoured towards the
            // other side (into the hole of a ring, say).
            std::vector<CPath*> paths;
            // Kept in step with paths: elems[i] holds the elements of paths[i], and the nesting is
            // asked by the same index. They are gathered before any run is reversed, so the area
            // handed to Orient below is that of the run as it stands.
            std::vector<std::vector<contour::Elem>> elems;
            for (POSITION pos = runs.GetHeadPosition(); pos;)
                if (CPath* run = AsPath(runs.GetNextShape(pos))) {
                    paths.push_back(run);
                    elems.emplace_back();
                    bool curved = false;
                    contour::AppendElems(run, &elems.back(), crossing, &curved);
                }
            contour::Source source;
            bool allClosed = true;
            std::unique_ptr<contour::Nesting> nesting;
            // Sides 0 and 1 mean inside and outside, which a surrounding run swaps. The other
            // sides keep the run's direction, so nesting has no bearing on them.
            if (side == 0 || side == 1)
                nesting = std::make_unique<contour::Nesting>(elems);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                int runSide = side;
                if (nesting && !elems[i].empty()) {
                    // The middle of the run's first element stands for the whole run. With side 1
                    // the outer run of a ring grows outwards, while its hole gets side 0 and is
                    // contoured into the opening.
                    if (nesting->AnyAround(contour::PointAt(elems[i].front(), 0.5), i))
                        runSide = 1 - side;
                    PollAbort(abortMode, abortFlag);
                    if (abortFlag && *abortFlag)
                        return nullptr;
                }
                if (!Orient(*paths[i], runSide, contour::ChainArea(elems[i])))
                    continue;
                // Orient may just have reversed the run.
                paths[i]->Recalc();
                // Marks where this path's runs begin in the shared source, so that only the newly
                // added ones are checked for being closed.
                const std::size_t before = source.runs.size();
                contour::AddRuns(*paths[i], std::fabs(distance), addHalfPen, sense, closed != FALSE, &source);
                for (std::size_t r = before; r < source.runs.size(); ++r)
                    allClosed = allClosed && source.runs[r].closed;
            }
            result.reset(contour::OffsetToPath(*this, source, d, cornerStyle, closed && removeLoops && allClosed,
                                               layer, abortMode, abortFlag, &failed));
        }
    } catch (const std::bad_alloc&) {
        failed = true;
        result.reset();
    }
    if (failed) {
        ReportFailure(memoryFailed);
        return nullptr;
    }
    if (!result || (abortFlag && *abortFlag))
        return nullptr;
    if (combine)
        result->MergeSegments(0, FALSE, sense, abortMode, abortFlag);
    result->Recalc();
    if ((abortFlag && *abortFlag) || !result->Segments().HasShapes())
        return nullptr;
    // kLayerAny stands for the layer of this path.
    result->SetLayer(layer == kLayerAny ? m_layer : layer, nullptr);
    return result.release();
}

// Puts closed runs and open runs through separate contours and gathers both in one drawing path.
// Closed runs share a single source, while each open run gets a contour of its own along its
// direction. The caller owns the result, and *openFound becomes 1 once an open run is met.
CPath* CPath::ContourForBoard(double distance, CIntersectParams* crossing, CIntersectParams* sense, int layer,
                              int abortMode, int* abortFlag, int* openFound, BOOL removeLoops)
{
    if (AbortPending(abortMode, abortFlag))
        return nullptr;
    if (openFound)
        *openFound = 0;
    bool failed = false;
    std::unique_ptr<CPath> result;
    try {
        CShapeListD runs;
        const int n = SplitIntoRuns(&runs, FALSE, FALSE, crossing);
        if (n != 0 && CPath::SegmentsInRuns(runs) != m_segments.CountShapes())
            throw std::bad_alloc();
        if (n == 0) {
            if (!IsClosed() && openFound)
                *openFound = 1;
            // The path did not divide, so it goes through whole, on side 1. ContourShape reports
            // its own failure, which is why its result is returned directly.
            return ContourShape(distance, 0, 1, 0, IsClosed(), crossing, sense, layer, abortMode, abortFlag, FALSE,
                                removeLoops, FALSE);
        }
        if (distance == 0.0)
            return ContourRuns(0.0, 0, -1, -1, TRUE, FALSE, crossing, sense, layer, abortMode, abortFlag, nullptr,
                               FALSE, FALSE, FALSE);
        // The closed runs are contoured together, so that no isolation path comes nearer than the
        // distance to the copper of a neighbouring run either; open runs go on their own.
        std::unique_ptr<CPath> closedRuns(MakeEmptyLike(FALSE));
        result.reset(MakeEmptyLike(FALSE));
        if (!closedRuns || !result)
            throw std::bad_alloc();
        result->SetKind(kPathDrawing);
        CShapeListD open;
        // Each run leaves the list as it is handed on, so it ends up in one place only: the closed
        // path or the open list.
        while (CShape* run = runs.RemoveFirstShape()) {
            if (run->IsClosed())
                closedRuns->AddFlattened(run);
            else
                open.AddShape(run);
        }
        closedRuns->Recalc();
        if (closedRuns->Segments().HasShapes()) {
            contour::Source source;
            contour::AddRuns(*closedRuns, distance, FALSE, sense, true, &source);
            std::unique_ptr<CPath> around(contour::OffsetToPath(*this, source, distance, 0, removeLoops != FALSE,
                                                                layer, abortMode, abortFlag, &failed));
            // A null path may mean an empty contour, an abort or a failure; the flags tell them
            // apart further down.
            if (around)
                result->AddFlattened(around.release());
        }
        // A failure or an abort ends the walk, and the tests after the loop then discard what was
        // gathered.
        for (POSITION pos = open.GetHeadPosition(); pos && !failed;) {
            CPath* run = AsPath(open.GetNextShape(pos));
            if (!run || (abortFlag && *abortFlag))
                break;
            if (openFound)
                *openFound = 1;
            if (CPath* along = run->ContourShape(distance, 0, -1, 0, FALSE, crossing, sense, layer, abortMode,
                                                 abortFlag, FALSE, removeLoops, FALSE))
                result->AddFlattened(along);
        }
    } catch (const std::bad_alloc&) {
        failed = true;
        result.reset();
    }
    if (failed) {
        ReportFailure(nullptr);
        return nullptr;
    }
    if (!result || (abortFlag && *abortFlag))
        return nullptr;
    result->Recalc();
    if (!result->Segments().HasShapes())
        return nullptr;
    result->SetLayer(layer == kLayerAny ? m_layer : layer, nullptr);
    return result.release();
}
