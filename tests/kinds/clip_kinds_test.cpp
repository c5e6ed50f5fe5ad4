// Every built kind clipped inside and outside, trimmed and masked, against a box, a circle and a
// star. The pieces kept are checked by their geometry: every end lies on the kept side of the
// region, and the pieces of the two sides together span the shape. Through the document, each
// clip that changes the drawing is undone and redone byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/tools/clipids.h"
#include "document/tools/cliptools.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"
#include "tests/document/tools/toolfixture.h"
#include "tests/kinds/kindsamples.h"
#include "tests/support/archiveio.h"

using namespace cliptools;

namespace {

// Clips each sample kind by each region, first by calling CClipTools::ClipShapes directly and then
// through the document's commands. A Region holds both forms: make builds the outline for the
// direct tests, and clicks draw it with the command. Trimmed pieces are judged by their ends and
// joint extent, masked ones by the stored bytes of the group's member, and commands by the
// drawing's bytes before and after, undone and redone.
const CShapePen kRegionPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// A closed clip path through the points.
CPath* Outline(const std::vector<CDPoint>& points)
{
    auto* path = new CPath(&kRegionPen, nullptr, 0, kPathClip);
    for (size_t i = 0; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i], points[(i + 1) % points.size()], &kRegionPen, nullptr, 0));
    path->Recalc();
    return path;
}

// The regions: how the command draws each (its clicks) and the same region built directly.
struct Region {
    const char* name;
    int command;
    std::vector<CDPoint> clicks;
    // A factory and not a shape: each case makes a fresh region and deletes it when done.
    std::function<CShape*()> make;
};

std::vector<Region> Regions()
{
    return {
        {"box", kCmdClipToBox, {CDPoint(3, -3), CDPoint(7, 10)},
         [] { return Outline({CDPoint(3, -3), CDPoint(7, -3), CDPoint(7, 10), CDPoint(3, 10)}); }},
        // The circle tool holds a circle of the set radius (3) on the cursor: one click places it.
        {"circle", kCmdClipToCircle, {CDPoint(5, 4)},
         [] {
             // The radius point (8,4) lies 3 from the centre, the same radius that the command
             // fixture sets in m_circleRadius. The two must change together.
             CCircle circle(CDPoint(5, 4), CDPoint(8, 4), 0, &kRegionPen, nullptr, 0);
             return static_cast<CShape*>(NewClipPathOf(circle));
         }},
        {"star", kCmdClipToStar, {CDPoint(5, 4), CDPoint(5, 7)},
         [] {
             std::vector<CDPoint> points;
             for (int i = 0; i < 10; ++i) {
                 // Ten points 36 degrees apart, starting straight up: i = 0 gives (5,7), the
                 // command's second click. Even points are tips at radius 3 and odd ones the inner
                 // corners at 1.2, which is the 40 per cent set in m_starRatio.
                 const double angle = 3.14159265358979 / 2 + i * 3.14159265358979 / 5;
                 const double r = i % 2 ? 1.2 : 3.0;
                 points.emplace_back(5 + r * std::cos(angle), 4 + r * std::sin(angle));
             }
             return static_cast<CShape*>(Outline(points));
         }},
    };
}

std::vector<KindSample> Samples()
{
    RegisterShapeKinds();
    std::vector<KindSample> rows;
    // Samples without a make function are left out here, so the tests can call make without
    // checking it.
    for (const KindSample& s : RegisteredKindSamples())
        if (s.make)
            rows.push_back(s);
    return rows;
}

CDRect ExtentOf(const CShapeList& shapes)
{
    CDRect extent;
    shapes.GetExtent(&extent);
    return extent;
}

// Every end of every piece on the kept side of the region, or on its outline.
void ExpectEndsOnKeptSide(const CShapeList& pieces, CShape* region, bool keepOutside, const std::string& where)
{
    CIntersectParams ip;
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        CShape* piece = pieces.GetNextShape(pos);
        CDPoint ends[2];
        // A piece that reports no start or no end point is not tested at that end.
        const BOOL has[2] = {piece->GetStartPoint(&ends[0]), piece->GetEndPoint(&ends[1])};
        for (int e = 0; e < 2; ++e) {
            if (!has[e])
                continue;
            const int side = region->ContainsPoint(ends[e], &ip);
            // Only the wrong side is refused: 1, inside, when the outside is kept, and 0, outside,
            // when the inside is kept. A cut end lies on the outline itself, so asking for the
            // kept side exactly could fail a correct piece.
            EXPECT_NE(side, keepOutside ? 1 : 0) << where << ": " << piece->GetRuntimeClass()->m_lpszClassName << " end "
                                                 << ends[e].x << "," << ends[e].y;
        }
    }
}

TEST(KindClip, EveryKindTrimmedKeepsItsSideAndLosesNothing)
{
    for (const KindSample& sample : Samples()) {
        for (const Region& r : Regions()) {
            const std::string where = std::string(sample.className) + " / " + r.name;
            std::unique_ptr<CShape> shape(sample.make());
            std::unique_ptr<CShape> region(r.make());
            ASSERT_TRUE(region) << where;
            CIntersectParams ip;
            ClipResults inside, outside;
            // The two flags are keep outside, then mask. Clipping leaves the shape in place: the
            // same one is clipped again for the other side and measured at the end. The results
            // hold a list for each shape passed, so the single shape's pieces are at index 0.
            ASSERT_TRUE(CClipTools::ClipShapes({shape.get()}, region.get(), false, false, ip, inside)) << where;
            ASSERT_TRUE(CClipTools::ClipShapes({shape.get()}, region.get(), true, false, ip, outside)) << where;
            ExpectEndsOnKeptSide(*inside[0], region.get(), false, where + " inside");
            ExpectEndsOnKeptSide(*outside[0], region.get(), true, where + " outside");
            if (!inside[0]->HasShapes() && !outside[0]->HasShapes())
                continue;   // a kind that is not cut (a construction line, a lone glyph)
            // Borrows the pieces of both sides to measure them together. They still belong to the
            // lists in inside and outside, so RemoveAll takes them out again without deleting
            // them.
            CShapeList both;
            for (CShapeList* side : {inside[0].get(), outside[0].get()})
                for (POSITION pos = side->GetHeadPosition(); pos;)
                    both.AddShape(side->GetNextShape(pos));
            // A level line from x = 0 to 10 cut by the box at 3 and 7 gives 3-7 inside, and 0-3
            // and 7-10 outside. Together they reach from 0 to 10 again, as the original did.
            const CDRect whole = ExtentOf(both);
            both.RemoveAll();
            CDRect original;
            shape->GetExtent(&original);
            EXPECT_NEAR(whole.left, original.left, 1e-3) << where;
            EXPECT_NEAR(whole.right, original.right, 1e-3) << where;
            EXPECT_NEAR(whole.top, original.top, 1e-3) << where;
            EXPECT_NEAR(whole.bottom, original.bottom, 1e-3) << where;
        }
    }
}

// A mask cuts nothing. Whichever side is kept, the result is a single group, marked as masked,
// whose only member is the whole shape.
TEST(KindClip, EveryKindMaskedKeepsTheWholeShape)
{
    for (const KindSample& sample : Samples()) {
        for (const Region& r : Regions()) {
            for (bool keepOutside : {false, true}) {
                const std::string where = std::string(sample.className) + " / " + r.name;
                std::unique_ptr<CShape> shape(sample.make());
                std::unique_ptr<CShape> region(r.make());
                CIntersectParams ip;
                ClipResults masked;
                ASSERT_TRUE(CClipTools::ClipShapes({shape.get()}, region.get(), keepOutside, true, ip, masked)) << where;
                ASSERT_EQ(masked[0]->CountShapes(), 1) << where;
                auto* group = dynamic_cast<CGroup*>(static_cast<CShape*>(masked[0]->GetHead()));
                ASSERT_NE(group, nullptr) << where;
                EXPECT_TRUE(group->IsMasked()) << where;
                ASSERT_EQ(group->GetMembers().CountShapes(), 1) << where;
                // The member is the shape as a copy of it stores (a text's copy differs from it).
                std::unique_ptr<CShape> copy(static_cast<CShape*>(shape->Duplicate()));
                // Comparing stored bytes covers every field that the record holds, so a changed
                // attribute fails the test as surely as a moved point.
                EXPECT_EQ(archiveio::Store(*static_cast<CShape*>(group->GetMembers().GetHead())),
                          archiveio::Store(*copy))
                    << where;
            }
        }
    }
}

// The commands on a drawing of one shape: the region drawn with its clicks.
class KindClipCommandTest : public ToolDocTest {
protected:
    // The star's five points and 40 per cent ratio and the circle's radius of 3 make the commands
    // draw the same regions that Regions() builds directly.
    KindClipCommandTest()
    {
        RegisterShapeKinds();
        frame.m_display.m_modalDialogs = 0;
        frame.m_display.m_autoPopUp = 0;
        doc.m_drawVar.m_starPoints = 5;
        doc.m_drawVar.m_starAutoRatio = 0;
        doc.m_drawVar.m_starRatio = 40.0;
        doc.m_drawVar.m_circleRadius = 3.0;
    }
    // Gives the shape to the drawing on its current layer. If no layer has the current id, one is
    // made first with the next free id and becomes current, so the shape's layer always exists.
    void AddOnDrawingLayer(CShape* shape)
    {
        CLayerList& layers = doc.m_drawing.m_layers;
        if (!layers.Contains(layers.m_currentId)) {
            auto* layer = new CLayer;
            layer->m_name = "Drawing";
            layer->m_id = layers.m_nextId++;
            layers.AddLayer(layer);
            layers.m_currentId = layer->m_id;
        }
        shape->SetLayer(layers.m_currentId, nullptr);
        doc.m_drawing.AddShape(shape);
    }
    // Stores the drawing's shapes as one list, skipping null entries, so that two states of the
    // drawing can be compared byte for byte.
    archiveio::Bytes DrawingBytes()
    {
        CShapeList shapes;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                shapes.AddShape(s);
        archiveio::Bytes bytes = archiveio::Store(shapes);
        // The shapes belong to the drawing, so the temporary list lets go of them before it is
        // destroyed.
        shapes.RemoveAll();
        return bytes;
    }
};

// Three regions, two sides, and trim or mask make twelve commands for each kind.
TEST_F(KindClipCommandTest, EveryKindClipUndoesAndRedoesByteForByte)
{
    for (const KindSample& sample : Samples()) {
        for (const Region& r : Regions()) {
            for (int inside : {0, 1}) {
                for (int mask : {0, 1}) {
                    const std::string where = std::string(sample.className) + " / " + r.name +
                                              (inside ? " clip inside" : " clip outside") + (mask ? " mask" : " trim");
                    // Each case starts from an emptied document. A step left from the case before
                    // would make CanUndo true even where this clip changes nothing.
                    doc.DeleteContents();
                    frame.m_messages.clear();
                    doc.m_drawVar.m_clipInside = inside;
                    doc.m_drawVar.m_clipMask = mask;
                    // The shape goes straight into the drawing and not through a command, so
                    // adding it leaves no step to undo.
                    AddOnDrawingLayer(sample.make());
                    const archiveio::Bytes before = DrawingBytes();
                    const size_t countBefore = Shapes().size();
                    Select(r.command, kCmdDoesNothing);
                    // The last click completes the region and carries out the clip, so the result
                    // can be read straight after the loop.
                    for (const CDPoint& p : r.clicks)
                        Click(p.x, p.y);
                    const archiveio::Bytes after = DrawingBytes();
                    const size_t countAfter = Shapes().size();
                    if (after == before && countAfter == countBefore) {
                        // Nothing to clip: told, and no step to undo.
                        EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingToClip}) << where;
                        EXPECT_FALSE(doc.CanUndo()) << where;
                        continue;
                    }
                    EXPECT_EQ(frame.m_messages, std::vector<int>{}) << where;
                    ASSERT_TRUE(doc.CanUndo()) << where;
                    // One undo must take back the whole clip, however many pieces it made, and one
                    // redo must bring them all back.
                    doc.OnEditUndo();
                    EXPECT_EQ(DrawingBytes(), before) << where;
                    EXPECT_EQ(Shapes().size(), countBefore) << where;
                    doc.OnEditRedo();
                    EXPECT_EQ(DrawingBytes(), after) << where;
                    EXPECT_EQ(Shapes().size(), countAfter) << where;
                }
            }
        }
    }
}

} // namespace
