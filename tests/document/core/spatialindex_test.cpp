// The spatial index must not change an answer: snapping, locating and box selection give the
// same point, shape and selection with the index as with a walk over every shape, on a random
// drawing, and stay so through the edits that keep the index in step.
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/spatialindex.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

constexpr double kSide = 400.0;   // the drawing spreads over this square

class SpatialIndexTest : public ::testing::Test {
protected:
    SpatialIndexTest()
    {
        doc.SetFrameLink(&frame);
        CDrawSet& s = doc.m_drawSet;
        s.m_gridLock = s.m_stepLock = s.m_radialLock = 0;
        s.m_attach.m_attachOn = 1;
        s.m_attach.m_targetPixels = 3;
        for (int i = 0; i < 1500; ++i)
            doc.m_drawing.AddShape(RandomShape());
        // construction lines have no finite extent: every search must still see them
        for (int i = 0; i < 4; ++i)
            doc.m_drawing.AddShape(new CFreeLine(RandomPoint(), Uniform(0.0, 180.0), 0));
    }
    ~SpatialIndexTest() override
    {
        doc.ClearUndo();
        doc.DeleteContents();
    }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    CDPoint RandomPoint() { return CDPoint(Uniform(0.0, kSide), Uniform(0.0, kSide)); }
    // Lines of every size, some sharing end points on a coarse lattice so that ties happen,
    // and plain and marked points.
    CShape* RandomShape()
    {
        const double pick = Uniform(0.0, 1.0);
        auto lattice = [&] { return CDPoint(std::floor(Uniform(0.0, kSide / 5.0)) * 5.0, std::floor(Uniform(0.0, kSide / 5.0)) * 5.0); };
        if (pick < 0.15)
            return new CSinglePoint(lattice(), 0, pick < 0.07 ? kPointMarked : kPointGeometric);
        const CDPoint a = pick < 0.5 ? lattice() : RandomPoint();
        const double length = pick > 0.97 ? Uniform(50.0, 300.0) : Uniform(0.5, 12.0);
        const double angle = Uniform(0.0, 6.283185307179586);
        const CDPoint b = pick < 0.35 ? lattice() : CDPoint(a.x + length * std::cos(angle), a.y + length * std::sin(angle));
        return new CLine(a, b, &pen, &brush, 0);
    }

    struct SnapAnswer {
        CDPoint point;
        int found = 0;
        int kind = 0;
        CShape* shape = nullptr;
    };
    SnapAnswer SnapWith(bool index, const CDPoint& at)
    {
        doc.m_drawing.EnableIndex(index);
        CDPoint p = at;
        doc.SnapPoint(p, view, nullptr, 1);
        const CAttach& a = doc.m_drawSet.m_attach;
        return {p, a.m_found, a.m_kind, a.m_foundShape};
    }
    CShape* LocateWith(bool index, const CDPoint& at)
    {
        doc.m_drawing.EnableIndex(index);
        CLocate locate;
        locate.m_aperturePixels = 4;
        locate.BeginSearch(at, nullptr, nullptr, FALSE, 0, 0.0);
        doc.m_drawing.LocateCandidates(&locate);
        return locate.m_shape;
    }
    std::vector<CObject*> SelectWith(bool index, const CDRect& box)
    {
        doc.m_drawing.EnableIndex(index);
        CShapeList selection;
        doc.m_drawing.SelectByBox(box, &selection, TRUE);
        std::vector<CObject*> out;
        for (POSITION pos = selection.GetHeadPosition(); pos;)
            out.push_back(selection.GetNext(pos));
        return out;
    }

    // Every option set the settings offer, with and without a running tool, at random points.
    void ExpectSameAnswers(int rounds)
    {
        CAttach& a = doc.m_drawSet.m_attach;
        for (int r = 0; r < rounds; ++r) {
            SCOPED_TRACE(r);
            a.m_endPoints = a.m_nodes = r % 2;
            a.m_midPoints = (r / 2) % 2;
            a.m_nearestPoint = (r / 4) % 2;
            a.m_intersection = (r / 8) % 2;
            a.m_perpendicular = (r / 3) % 2;
            a.m_constructionPoints = (r / 5) % 2;
            doc.m_editState.rubberKind = r % 3 == 0 ? static_cast<int>(kRubberStartPoint) : static_cast<int>(kRubberNone);
            doc.m_refPoint = RandomPoint();
            const CDPoint at = RandomPoint();
            const CDPoint ref = doc.m_refPoint;
            const SnapAnswer walked = SnapWith(false, at);
            doc.m_refPoint = ref;
            const SnapAnswer indexed = SnapWith(true, at);
            EXPECT_EQ(indexed.point.x, walked.point.x);
            EXPECT_EQ(indexed.point.y, walked.point.y);
            EXPECT_EQ(indexed.found, walked.found);
            EXPECT_EQ(indexed.kind, walked.kind);
            EXPECT_EQ(indexed.shape, walked.shape);
            ++answered[walked.found];

            const CDPoint pick = RandomPoint();
            CShape* located = LocateWith(false, pick);
            EXPECT_EQ(LocateWith(true, pick), located);
            located_ += located != nullptr;

            const CDPoint corner = RandomPoint();
            const double w = Uniform(1.0, 60.0), h = Uniform(1.0, 60.0);
            const CDRect box(corner.x, corner.y + h, corner.x + w, corner.y);
            const std::vector<CObject*> selected = SelectWith(false, box);
            EXPECT_EQ(SelectWith(true, box), selected);
            selectedAny += !selected.empty();
        }
    }

    std::mt19937 rng{20261213};
    COrlaDoc doc;
    CTestFrame frame{doc};
    CDRect view{-1000.0, 1000.0, 1000.0, -1000.0};
    CShapePen pen;
    CShapeBrush brush;
    int answered[2] = {0, 0};
    int located_ = 0;
    int selectedAny = 0;
};

TEST_F(SpatialIndexTest, SameAnswersAsTheFullWalkThroughEdits)
{
    ExpectSameAnswers(300);
    const int builds = doc.m_drawing.IndexBuildCount();

    // adds at the tail
    for (int i = 0; i < 200; ++i)
        doc.m_drawing.AddShape(RandomShape());
    ExpectSameAnswers(150);

    // an edit as the commands make it: moved copies come in, the originals leave empty slots
    doc.ClearUndo();
    std::vector<CShape*> all;
    for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
            all.push_back(s);
    // the commands list what they take out in drawing order
    std::vector<size_t> picked(all.size());
    std::iota(picked.begin(), picked.end(), size_t{0});
    std::shuffle(picked.begin(), picked.end(), rng);
    picked.resize(120);
    std::sort(picked.begin(), picked.end());
    for (size_t i : picked) {
        ShapeResult code{};
        CShape* shifted = all[i]->MoveCopy(CDSize(Uniform(-20.0, 20.0), Uniform(-20.0, 20.0)),
                                                                &doc.m_intersect, -1, &code, nullptr);
        ASSERT_NE(shifted, nullptr);
        doc.UndoRecord().removed.AddShape(all[i]);
        doc.UndoRecord().added.AddShape(shifted);
    }
    doc.m_drawing.NullOutListed(&doc.UndoRecord().removed);
    doc.CommitNewShapes(FALSE, nullptr);
    doc.SetUndoAvailable(TRUE);
    ExpectSameAnswers(150);

    doc.OnEditUndo();
    ExpectSameAnswers(150);
    doc.OnEditRedo();
    ExpectSameAnswers(150);
    doc.OnEditUndo();
    ExpectSameAnswers(100);

    // a shape put into the middle of the drawing order
    doc.InsertNewShape(RandomShape(), doc.m_drawing.m_shapes.FindIndex(700));
    ExpectSameAnswers(100);

    // every edit above kept the index in step without building it again
    EXPECT_EQ(doc.m_drawing.IndexBuildCount(), builds);
    // and the comparisons were not empty ones
    EXPECT_GT(answered[0], 50);
    EXPECT_GT(answered[1], 50);
    EXPECT_GT(located_, 50);
    EXPECT_GT(selectedAny, 50);
}

TEST_F(SpatialIndexTest, GivesCandidatesInDrawingOrderAndForgetsRemovedShapes)
{
    CSpatialIndex index;
    CLine a(CDPoint(0, 0), CDPoint(1, 1), &pen, &brush, 0);
    CLine b(CDPoint(0.5, 0), CDPoint(1, 0.5), &pen, &brush, 0);
    CLine c(CDPoint(50, 50), CDPoint(51, 51), &pen, &brush, 0);
    CFreeLine endless(CDPoint(0, 0), 30.0, 0);
    index.Build({{&b, b.DisplayExtent(), true, 2.0}, {&c, c.DisplayExtent(), true, 3.0}});
    index.Insert({&a, a.DisplayExtent(), true, 1.0});
    index.Insert({&endless, CDRect(), false, 2.5});
    std::vector<CShape*> out;
    index.Query(CDRect(0.2, 0.6, 0.8, 0.2), out);
    EXPECT_EQ(out, (std::vector<CShape*>{&a, &b, &endless}));
    // a box that only touches an edge still finds the shape
    index.Query(CDRect(51.0, 52.0, 52.0, 51.0), out);
    EXPECT_EQ(out, (std::vector<CShape*>{&endless, &c}));
    EXPECT_TRUE(index.Remove(&b));
    EXPECT_FALSE(index.Remove(&b));
    index.Query(CDRect(-10.0, 60.0, 60.0, -10.0), out);
    EXPECT_EQ(out, (std::vector<CShape*>{&a, &endless, &c}));
}

}  // namespace
