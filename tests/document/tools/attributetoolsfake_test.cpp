// The attribute commands driven through a fake tool context, without a document: a change of
// the selection shown with its frame is one undoable step over changed copies, the request
// sticks between commands, new shapes take what is changed without a selection, and a cancelled
// dialog changes nothing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "document/tools/attributetools.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpointtypelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"

namespace {

class AttributeToolsFakeTest : public ::testing::Test {
protected:
    CShape* AddSquare(double x, COLORREF lineColour, bool selected = true)
    {
        CDPointTypeListD nodes;
        nodes.AddPoint(CDPoint(x, 0), kNodeMoveTo);
        nodes.AddPoint(CDPoint(x + 10, 0), kNodeLineTo);
        nodes.AddPoint(CDPoint(x + 10, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 0), kNodeLineTo);
        const CShapePen pen(kPenStylePlain, 0.0, 10.0, lineColour, 0);
        CShape* shape = CPolyCurve::NewFromNodes(nodes, pen, CShapeBrush(), ctx.CurrentLayer());
        if (selected)
            return ctx.AddSelected(shape);
        ctx.drawing.AddShape(shape);
        return shape;
    }
    std::vector<CShape*> Selected() const
    {
        std::vector<CShape*> out;
        for (POSITION pos = ctx.selection.GetHeadPosition(); pos;)
            out.push_back(ctx.selection.GetNextShape(pos));
        return out;
    }
    // The line style dialog answers with a plain pen of the width, in red.
    void AnswerLineStyle(double width)
    {
        ctx.modal = [width](CDialog& d) {
            auto* dlg = dynamic_cast<CLineStyleDlg*>(&d);
            if (!dlg)
                return IDCANCEL;
            dlg->Pen = CShapePen(kPenStylePlain, width, 10.0, RGB(255, 0, 0), 0);
            return IDOK;
        };
    }
    // The fill dialog answers with a solid fill of the colour.
    void AnswerFill(COLORREF colour)
    {
        ctx.modal = [colour](CDialog& d) {
            auto* dlg = dynamic_cast<CFillDlg*>(&d);
            if (!dlg)
                return IDCANCEL;
            dlg->WorkingBrush = CShapeBrush(kFillSolid, colour);
            return IDOK;
        };
    }

    FakeToolContext ctx;
    CAttributeTools tools;
};

TEST_F(AttributeToolsFakeTest, ALineStyleReplacesTheSelectionByChangedCopiesInOneStep)
{
    CShape* a = AddSquare(0, RGB(0, 0, 255));
    CShape* b = AddSquare(20, RGB(0, 255, 0));
    CShape* untouched = AddSquare(40, RGB(1, 1, 1), false);
    ctx.frameShown = true;
    AnswerLineStyle(0.5);
    ASSERT_NE(tools.OnLineStyle(ctx), nullptr);

    EXPECT_EQ(ctx.undoStepsDropped, 1);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_TRUE(ctx.replaced.Contains(a));
    EXPECT_TRUE(ctx.replaced.Contains(b));
    EXPECT_FALSE(ctx.replaced.Contains(untouched));
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    // The style and width change; each shape keeps its own line colour and its fill.
    const COLORREF colours[] = {RGB(0, 0, 255), RGB(0, 255, 0)};
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_DOUBLE_EQ(now[i]->GetPen().m_width, 0.5) << i;
        EXPECT_EQ(now[i]->GetPen().m_colour, colours[i]) << i;
        EXPECT_TRUE(now[i]->GetBrush().IsEmpty()) << i;
    }
    // The pen of new shapes stays as it was, and the tool is not brought back.
    EXPECT_NE(ctx.variables.m_pen.m_width, 0.5);
    EXPECT_TRUE(ctx.settingsReapplied.empty());
}

TEST_F(AttributeToolsFakeTest, TheRequestSticksButEachCommandAppliesOnlyItsOwnChange)
{
    AddSquare(0, RGB(0, 0, 255));
    ctx.frameShown = true;
    AnswerFill(RGB(0, 128, 0));
    ASSERT_NE(tools.OnFillStyle(ctx), nullptr);
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_TRUE(Selected()[0]->GetBrush().IsSolid());

    // The fill is taken off behind the commands' back: the next line style must not put it back.
    CShape* filled = Selected()[0];
    filled->SetPenAndBrushRecalc(filled->GetPen(), CShapeBrush());
    AnswerLineStyle(0.25);
    ASSERT_NE(tools.OnLineStyle(ctx), nullptr);
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_DOUBLE_EQ(Selected()[0]->GetPen().m_width, 0.25);
    EXPECT_TRUE(Selected()[0]->GetBrush().IsEmpty());
    EXPECT_EQ(ctx.undoSteps, 2);

    // Both changes are remembered, so the dialogs start from them next time.
    EXPECT_EQ(tools.Request().m_changeFillStyle, 1);
    EXPECT_EQ(tools.Request().m_changeLineStyle, 1);
    EXPECT_EQ(tools.Request().m_brush.GetFillColour(), RGB(0, 128, 0));
    EXPECT_DOUBLE_EQ(tools.Request().m_pen.m_width, 0.25);
}

TEST_F(AttributeToolsFakeTest, WithoutAFramedSelectionNewShapesTakeTheChange)
{
    CShape* a = AddSquare(0, RGB(0, 0, 255));
    ctx.variables.m_arcOutlineKind = 0;
    ctx.variables.m_arcFilledKind = 2;
    AnswerFill(RGB(9, 9, 9));
    ASSERT_EQ(tools.OnFillStyle(ctx), &ctx.variables.m_brush);
    EXPECT_TRUE(ctx.variables.m_brush.IsSolid());
    EXPECT_EQ(ctx.variables.m_brush.GetFillColour(), RGB(9, 9, 9));
    // The arcs draw filled, the running tool's set keeps the fill and the tool takes it up.
    EXPECT_EQ(ctx.variables.m_arcKind, 2);
    EXPECT_EQ(ctx.attributeSetsRemembered, 1);
    EXPECT_EQ(ctx.settingsReapplied, std::vector<bool>{true});
    // The selected shape is left alone.
    EXPECT_EQ(Selected().at(0), a);
    EXPECT_TRUE(a->GetBrush().IsEmpty());
    EXPECT_EQ(ctx.undoSteps, 0);
}

// Every dialog command, cancelled, with and without a framed selection.
TEST_F(AttributeToolsFakeTest, ACancelledDialogChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(CAttributeTools&, CToolContext&)> run;
    };
    const std::vector<Case> cases = {
        {"line style", [](CAttributeTools& t, CToolContext& c) { EXPECT_EQ(t.OnLineStyle(c), nullptr); }},
        {"fill style", [](CAttributeTools& t, CToolContext& c) { EXPECT_EQ(t.OnFillStyle(c), nullptr); }},
        {"current layer", [](CAttributeTools& t, CToolContext& c) { t.OnCurrentLayer(c); }},
        {"change drawing", [](CAttributeTools& t, CToolContext& c) { t.OnChangeDrawing(c); }},
        {"change pads", [](CAttributeTools& t, CToolContext& c) { t.OnChangePads(c); }},
        {"change tracks", [](CAttributeTools& t, CToolContext& c) { t.OnChangeTracks(c); }},
    };
    CShape* a = AddSquare(0, RGB(0, 0, 255));
    for (const bool framed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (framed ? ", framed" : ", not framed"));
            ctx.frameShown = framed;
            int asked = 0;
            ctx.modal = [&asked](CDialog&) {
                ++asked;
                return IDCANCEL;
            };
            const CShapePen pen(ctx.variables.m_pen);
            const CShapeBrush brush(ctx.variables.m_brush);
            const int layer = ctx.CurrentLayer();
            c.run(tools, ctx);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(ctx.undoStepsDropped, 0);
            EXPECT_EQ(ctx.undoSteps, 0);
            EXPECT_EQ(Selected(), std::vector<CShape*>{a});
            EXPECT_FALSE(ctx.variables.m_pen.Differs(pen));
            EXPECT_FALSE(ctx.variables.m_brush.Differs(brush));
            EXPECT_EQ(ctx.CurrentLayer(), layer);
            EXPECT_EQ(ctx.attributeSetsRemembered, 0);
            EXPECT_TRUE(ctx.settingsReapplied.empty());
            EXPECT_EQ(tools.Request().m_changeLineStyle + tools.Request().m_changeFillStyle +
                          tools.Request().m_changeLayer + tools.Request().m_changePads +
                          tools.Request().m_changeTracks,
                      0);
        }
    }
}

}  // namespace
