// The attribute commands: on a selection shown with its attributes each command changes only its
// own attribute of the selected shapes, as one undoable step; otherwise it sets the attributes
// of new shapes.
#include <gtest/gtest.h>

#include "dialogs/fills/filldlg.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "foundation/dpointtypelist.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/layer.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

class AttribCmdsTest : public ::testing::Test {
protected:
    AttribCmdsTest()
    {
        doc.SetFrameLink(&frame);
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
    }
    ~AttribCmdsTest() override
    {
        doc.DeleteContents();
        InstallUnitSettings(nullptr);
    }
    CShape* AddRectangle(double x, COLORREF lineColour)
    {
        CDPointTypeListD nodes;
        nodes.AddPoint(CDPoint(x, 0), kNodeMoveTo);
        nodes.AddPoint(CDPoint(x + 10, 0), kNodeLineTo);
        nodes.AddPoint(CDPoint(x + 10, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 0), kNodeLineTo);
        CShapePen pen(kPenStylePlain, 0.0, 10.0, lineColour, 0);
        CShape* shape = CPolyCurve::NewFromNodes(nodes, pen, CShapeBrush(), doc.CurrentLayer());
        doc.AddNewShape(shape, 0);
        return shape;
    }
    void SelectShown(std::initializer_list<CShape*> shapes)
    {
        for (CShape* s : shapes)
            doc.m_selection.AddShape(s);
        doc.m_editState.frameShown = 1;
    }
    std::vector<CShape*> Selected() const
    {
        std::vector<CShape*> out;
        for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;)
            out.push_back(doc.m_selection.GetNextShape(pos));
        return out;
    }
    // Answers the colour dialogs with the colour and every other dialog with OK.
    static int AnswerColour(CDialog& d, COLORREF colour)
    {
        if (auto* c = dynamic_cast<CColorDialog*>(&d))
            c->SetResult(colour);
        return IDOK;
    }

    CKVUnitSettings settings;
    COrlaDoc doc;
    CTestFrame frame{doc};
};

TEST_F(AttribCmdsTest, FillStyleOfTheSelectionIsOneUndoableStep)
{
    CShape* a = AddRectangle(0, RGB(0, 0, 255));
    CShape* b = AddRectangle(20, RGB(0, 255, 0));
    SelectShown({a, b});
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlKindHatch);
        return IDOK;
    });
    doc.OnCmdMsg(cmdstate::kFillStyle, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    for (CShape* s : now) {
        EXPECT_TRUE(s->GetBrush().IsHatch());
        EXPECT_NE(s, a);
        EXPECT_NE(s, b);
    }
    // Each shape keeps its own line colour.
    EXPECT_EQ(now[0]->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(now[1]->GetPen().m_colour, RGB(0, 255, 0));
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(a->GetBrush().IsEmpty());
    EXPECT_TRUE(b->GetBrush().IsEmpty());
}

TEST_F(AttribCmdsTest, EachCommandAppliesOnlyItsOwnChange)
{
    CShape* a = AddRectangle(0, RGB(0, 0, 255));
    SelectShown({a});
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(255, 0, 0)); });
        ASSERT_NE(doc.OnLineColour(), nullptr);
    }
    CShape* red = Selected().at(0);
    EXPECT_EQ(red->GetPen().m_colour, RGB(255, 0, 0));
    // The line colour changes behind the command's back: the fill colour must not undo that.
    CShapePen blue(red->GetPen());
    blue.m_colour = RGB(0, 0, 200);
    red->SetPenAndBrushRecalc(blue, red->GetBrush());
    COLORREF chosen = 0;
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(0, 128, 0)); });
        ASSERT_TRUE(doc.OnFillColour(chosen));
    }
    CShape* filled = Selected().at(0);
    EXPECT_EQ(filled->GetPen().m_colour, RGB(0, 0, 200));
    // An unfilled closed shape is filled solid in the colour.
    EXPECT_TRUE(filled->GetBrush().IsSolid());
    EXPECT_EQ(filled->GetBrush().GetFillColour(), RGB(0, 128, 0));
}

TEST_F(AttribCmdsTest, CurrentAttributesWithoutASelection)
{
    // A fill colour on an empty current fill makes it solid, and the arcs draw filled.
    doc.m_drawVar.m_brush.SetNone();
    doc.m_drawVar.m_arcOutlineKind = 0;
    doc.m_drawVar.m_arcFilledKind = 2;
    COLORREF chosen = 0;
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(10, 20, 30)); });
        ASSERT_TRUE(doc.OnFillColour(chosen));
    }
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsSolid());
    EXPECT_EQ(doc.m_drawVar.m_brush.GetFillColour(), RGB(10, 20, 30));
    EXPECT_EQ(doc.m_drawVar.m_arcKind, 2);

    // A line colour makes an invisible current pen a plain one.
    doc.m_drawVar.m_pen.SetInvisible();
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(200, 0, 0)); });
        ASSERT_NE(doc.OnLineColour(), nullptr);
    }
    EXPECT_EQ(doc.m_drawVar.m_pen.m_style, kPenStylePlain);
    EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, RGB(200, 0, 0));

    // Cancel changes nothing.
    {
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        EXPECT_EQ(doc.OnFillStyle(), nullptr);
        EXPECT_FALSE(doc.OnFillColour(chosen));
    }
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsSolid());

    // A current layer with its own colour takes no line or fill colour: no dialog is shown.
    if (CLayer* layer = doc.m_drawing.m_layers.FindById(doc.CurrentLayer())) {
        layer->m_usesColour = 1;
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(1, 1, 1)); });
        const CShapePen before(doc.m_drawVar.m_pen);
        EXPECT_EQ(doc.OnLineColour(), &doc.m_drawVar.m_pen);
        EXPECT_FALSE(doc.OnFillColour(chosen));
        EXPECT_EQ(hook.Calls(), 0);
        EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, before.m_colour);
    }
}

TEST_F(AttribCmdsTest, EmptySelectionChangesNothingButClearsUndo)
{
    CShape* a = AddRectangle(0, 0);
    SelectShown({a});
    doc.ClearSelection();
    doc.m_editState.frameShown = 1;
    CAttribVar request;
    request.m_changeFillStyle = 1;
    request.m_brush.SetSolid();
    doc.ApplyAttributesToSelection(request);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(a->GetBrush().IsEmpty());
}

}  // namespace
