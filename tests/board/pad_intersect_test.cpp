// A pad meets other shapes only at its centre, whichever shape asks and through whatever kind,
// and the records of those meetings name the pad itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "board/pad.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

// Lent by address to the lines, the circle and the track built below. At namespace scope it
// outlives them all.
const CShapePen kPen;

// A 4 mm square pad about (5, 5): its copper runs from 3 to 7 both ways.
std::unique_ptr<CPad> SquarePad(double x = 5, double y = 5)
{
    // The kind's defaults go in first, so that the explicit sizes and hole replace them. Recalc
    // comes last because the outline and extent are worked out from these fields; a field changed
    // after it would leave them stale.
    auto pad = std::make_unique<CPad>();
    pad->SetKindDefaults(kPadSquare, 0);
    pad->m_sizeX = pad->m_sizeY = 4.0;
    pad->m_holeDiameter = 1.0;
    pad->m_centre = CDPoint(x, y);
    pad->Recalc();
    return pad;
}

// Copies the positions out and then empties the caller's list, so a list can be read through here
// once. The returned points are plain values and survive the deletion of the nodes.
std::vector<CDPoint> Points(CDPointTypeListD& list)
{
    std::vector<CDPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* node = list.GetNextNode(pos);
        out.emplace_back(node->x, node->y);
    }
    list.DeleteAll();
    return out;
}

class PadIntersect : public testing::Test {
protected:
    // Runs before each test of the fixture, so the registration is repeated within one process and
    // has to bear that.
    void SetUp() override { RegisterShapeKinds(); }
};

} // namespace

TEST_F(PadIntersect, MeetsAtTheCentreOnlyInEitherOrder)
{
    struct Case {
        const char* name;
        // Makes a new shape at each call; the caller owns it and the loop below puts it straight
        // into a unique_ptr.
        std::function<CShape*()> make;
        int expected;   // meetings, all at the centre
    };
    const std::vector<Case> cases = {
        {"line through the centre", [] { return new CLine(CDPoint(0, 5), CDPoint(10, 5), &kPen, nullptr, 0); }, 1},
        // Crossing the copper twice but missing the centre is no meeting.
        {"line across the copper", [] { return new CLine(CDPoint(0, 6), CDPoint(10, 6), &kPen, nullptr, 0); }, 0},
        {"circle through the centre",
         [] { return new CCircle(CDPoint(5, 8), CDPoint(5, 5), 0, &kPen, nullptr, 0); }, 1},
        {"track ending on the centre", [] {
             // The second segment runs from (20, 5) to (5, 5), so the track stops on the centre
             // without crossing it, and an end that just touches counts as one meeting. Recalc
             // follows once both segments are in.
             auto* path = new CPath(&kPen, nullptr, 0, kPathTrack);
             path->AddSegment(new CLine(CDPoint(20, 0), CDPoint(20, 5), &kPen, nullptr, 0));
             path->AddSegment(new CLine(CDPoint(20, 5), CDPoint(5, 5), &kPen, nullptr, 0));
             path->Recalc();
             return path;
         }, 1},
        {"pad on the same centre", [] { return SquarePad().release(); }, 1},
        // Overlapping copper, centres apart.
        {"pad beside it", [] { return SquarePad(7, 5).release(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pad = SquarePad();
        std::unique_ptr<CShape> other(c.make());
        CIntersectParams params;
        CDPointTypeListD there(16), back(16);
        // Asked from the pad's side first, then from the other shape's, with separate lists so
        // that both sets of points can be checked.
        EXPECT_EQ(pad->IntersectWithShape(other.get(), &there, &params), c.expected);
        EXPECT_EQ(other->IntersectWithShape(pad.get(), &back, &params), c.expected);
        // The list still holds whatever the call before put there, yet the result must again be
        // c.expected: the return counts the meetings of this call, not the length of the list.
        EXPECT_EQ(pad->IntersectWithShapeExt(other.get(), &back, &params, 0), c.expected);
        for (const CDPoint& p : Points(there))
            EXPECT_TRUE(p.Equals(CDPoint(5, 5))) << p.x << "," << p.y;
        for (const CDPoint& p : Points(back))
            EXPECT_TRUE(p.Equals(CDPoint(5, 5))) << p.x << "," << p.y;
    }
}

TEST_F(PadIntersect, LeavesNoHitCodeOfTheStandInPoint)
{
    const auto pad = SquarePad();
    CLine line(CDPoint(0, 5), CDPoint(10, 5), &kPen, nullptr, 0);
    CIntersectParams params;
    // Starts from a non-zero code, so the 0 expected afterwards can come only from the call having
    // cleared it.
    params.m_result = 7;
    CDPointTypeListD points(16);
    ASSERT_EQ(pad->IntersectWithShape(&line, &points, &params), 1);
    EXPECT_EQ(params.m_result, 0);
    points.DeleteAll();
}

TEST_F(PadIntersect, RecordsNameThePadOnTheSideAsked)
{
    const auto pad = SquarePad();
    CLine line(CDPoint(5, 0), CDPoint(5, 10), &kPen, nullptr, 0);
    // With swap 0 the pad is side 1 of the record and the line side 2; with swap 1 they change
    // places.
    for (int swap : {0, 1}) {
        SCOPED_TRACE(swap);
        CIntersectListD records;
        CIntersectParams params;
        ASSERT_EQ(pad->IntersectRecords(&line, &records, nullptr, &params, swap), 1);
        ASSERT_EQ(records.GetCount(), 1);
        POSITION pos = records.GetHeadPosition();
        const CIntersect* record = records.GetNextRecord(pos);
        EXPECT_TRUE(CDPoint(record->x, record->y).Equals(CDPoint(5, 5)));
        const CIntersect::Side& own = record->SideOf(swap ? 2 : 1);
        const CIntersect::Side& theirs = record->SideOf(swap ? 1 : 2);
        EXPECT_EQ(own.shape, pad.get());
        // The piece has to be the pad too, by address, and not some helper shape used to find the
        // meeting.
        EXPECT_EQ(own.piece, pad.get());
        EXPECT_EQ(theirs.shape, &line);
        // The record and its two sides are read through pointers into this list, so it is emptied
        // after the last check on them.
        records.DeleteAll();
    }
}
