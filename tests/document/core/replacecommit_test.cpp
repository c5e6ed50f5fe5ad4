// The end of a transform on a real document: which results go on to be committed, and the
// Replace commit putting each result in its source's place, with one undo step for the lot.
#include <gtest/gtest.h>

#include <vector>

#include "document/core/orladoc.h"
#include "document/core/replacecommit.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

class ReplaceCommitTest : public ::testing::Test {
protected:
    ReplaceCommitTest() { doc.SetFrameLink(&frame); }
    ~ReplaceCommitTest() override { doc.DeleteContents(); }

    CLine* NewLine(double y)
    {
        return new CLine(CDPoint(0, y), CDPoint(10, y), &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer());
    }
    CLine* AddLine(double y)
    {
        CLine* line = NewLine(y);
        doc.m_drawing.AddShape(line);
        return line;
    }
    // The shapes of the list in order; an edit in place may leave empty slots, which hold none.
    static std::vector<CShape*> Shapes(CShapeList& list)
    {
        std::vector<CShape*> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (CShape* shape = list.GetNextShape(pos))
                out.push_back(shape);
        return out;
    }

    COrlaDoc doc;
    CTestFrame frame{doc};
};

TEST_F(ReplaceCommitTest, EachResultTakesItsSourcesPlaceInTheSelectionsOrder)
{
    CLine* a = AddLine(0);
    CLine* b = AddLine(1);
    CLine* c = AddLine(2);
    CLine* d = AddLine(3);
    doc.ClearUndoKeepRedo();   // a transform opens its undo step before it makes its results
    // Selected in an order other than the drawing's: results pair with the selection's order.
    doc.Selection().AddShape(d);
    doc.Selection().AddShape(a);
    doc.Selection().AddShape(c);
    CLine* d2 = NewLine(13);
    CLine* a2 = NewLine(10);
    doc.UndoRecord().added.AddShape(d2);
    doc.UndoRecord().added.AddShape(a2);
    doc.UndoRecord().added.AddShape(nullptr);   // c gave no result: it stays as it is, selected

    doc.ReplaceCommit().Commit(nullptr);

    EXPECT_EQ(Shapes(doc.m_drawing.m_shapes), (std::vector<CShape*>{a2, b, c, d2}));
    EXPECT_EQ(Shapes(doc.Selection()), (std::vector<CShape*>{d2, a2, c}));
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.EditState().frameShown);
}

TEST_F(ReplaceCommitTest, UndoPutsTheSourcesBackInTheirPlaces)
{
    CLine* a = AddLine(0);
    CLine* b = AddLine(1);
    CLine* c = AddLine(2);
    doc.ClearUndoKeepRedo();
    doc.Selection().AddShape(a);
    doc.Selection().AddShape(c);
    CLine* a2 = NewLine(10);
    CLine* c2 = NewLine(12);
    doc.UndoRecord().added.AddShape(a2);
    doc.UndoRecord().added.AddShape(c2);
    doc.ReplaceCommit().Commit(nullptr);
    ASSERT_EQ(Shapes(doc.m_drawing.m_shapes), (std::vector<CShape*>{a2, b, c2}));

    doc.OnEditUndo();

    EXPECT_EQ(Shapes(doc.m_drawing.m_shapes), (std::vector<CShape*>{a, b, c}));
    EXPECT_EQ(Shapes(doc.Selection()), (std::vector<CShape*>{a, c}));
}

TEST_F(ReplaceCommitTest, ResultsBeyondTheSelectionAreNotKept)
{
    CLine* a = AddLine(0);
    doc.Selection().AddShape(a);
    CLine* a2 = NewLine(10);
    doc.UndoRecord().added.AddShape(a2);
    doc.UndoRecord().added.AddShape(NewLine(20));   // no source: dropped, not leaked into the drawing

    doc.ReplaceCommit().Commit(nullptr);

    EXPECT_EQ(Shapes(doc.m_drawing.m_shapes), std::vector<CShape*>{a2});
    EXPECT_EQ(Shapes(doc.UndoRecord().added), std::vector<CShape*>{a2});
}

TEST_F(ReplaceCommitTest, CentreGivenKeepsTheFramesCentre)
{
    doc.Selection().AddShape(AddLine(0));
    doc.UndoRecord().added.AddShape(NewLine(10));
    const CDPoint centre(-4, 7);

    doc.ReplaceCommit().Commit(&centre);

    EXPECT_TRUE(doc.SelectionState().TransformFrame().m_centre.Equals(centre));
}

TEST_F(ReplaceCommitTest, AcceptLetsOnlyAFinishedTransformWithShapesGoOn)
{
    const struct {
        const char* name;
        int code;
        bool withShapes;
        bool accepted;
        int beeps;   // the aborted run is told, with a beep
    } cases[] = {
        {"done", kResultDone, true, true, 0},
        {"done, nothing made", kResultDone, false, false, 0},
        {"aborted", kResultAborted, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.m_beeps = 0;
        doc.UndoRecord().added.RemoveAll();
        if (c.withShapes)
            doc.UndoRecord().added.AddShape(NewLine(0));

        EXPECT_EQ(doc.ReplaceCommit().Accept(c.code, false), c.accepted);
        EXPECT_EQ(doc.UndoRecord().added.HasShapes(), c.accepted);
        EXPECT_EQ(frame.m_beeps, c.beeps);
        doc.UndoRecord().added.DeleteAll();
    }
}

} // namespace
