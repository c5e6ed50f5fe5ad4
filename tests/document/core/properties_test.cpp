// Properties of the selected shape from the document: the dialog's result takes the shape's
// place in the drawing order and selection, and one undo brings the old shape back.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "document/core/orladoc.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

// The line dialog's answer: the end moved to y 20, applied and confirmed.
int MoveLineEndTo20(CDialog& d)
{
    CDialogDriver drive(d);
    drive.SetText(kCtlLineEndY, "20");
    drive.Click(kCtlUpdate);
    return IDOK;
}

class PropertiesTest : public ::testing::Test {
protected:
    PropertiesTest()
    {
        RegisterShapeKinds();
        doc.SetFrameLink(&frame);
        // The drawing shows and reads millimetres.
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        // With millimetres selected, a typed "20" ends up as 20.0 in the shape, so the line tests
        // need no conversion.
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
    }
    ~PropertiesTest() override
    {
        doc.DeleteContents();
        InstallUnitSettings(nullptr);
    }

    // The line runs from y 0 to y 10 at the given x; the 10 is what the undo check expects back.
    CLine* Add(double x)
    {
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
        doc.AddNewShape(line, 0);
        return line;
    }
    std::vector<CShape*> Order() const
    {
        // Empty slots come out as nullptr instead of being skipped, so a test can check where an
        // edit leaves them.
        std::vector<CShape*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            out.push_back(static_cast<CShape*>(doc.m_drawing.m_shapes.GetNext(pos)));
        return out;
    }

    // Declared ahead of the document and so destroyed after it, which keeps the installed settings
    // alive while the document is emptied.
    CKVUnitSettings settings;
    COrlaDoc doc;
    CTestFrame frame{doc};
};

TEST_F(PropertiesTest, TheEditedShapeTakesTheOldOnesPlaceAndUndoBringsItBack)
{
    CShape* a = Add(1);
    CLine* b = Add(2);
    CShape* c = Add(3);
    doc.Selection().AddShape(b);
    CModalDialogHook hook(MoveLineEndTo20);
    doc.OnCmdMsg(kCmdProperties, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> after = Order();
    // The edit adds a slot: b's own becomes empty and the new line sits right behind it, giving a,
    // nullptr, edited, c.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[1], nullptr);
    EXPECT_EQ(after[3], c);
    auto* edited = dynamic_cast<CLine*>(after[2]);
    ASSERT_NE(edited, nullptr);
    EXPECT_DOUBLE_EQ(edited->End().y, 20.0);
    EXPECT_EQ(doc.Selection().GetCount(), 1);
    EXPECT_TRUE(doc.Selection().ContainsShape(edited));
    EXPECT_TRUE(doc.IsModified());

    doc.OnEditUndo();
    // Undo fills b's slot again and empties the other, so the count stays at four. The pointer is
    // the same b, which means the replaced shape has to stay alive while it can be undone.
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, b, nullptr, c}));
    EXPECT_DOUBLE_EQ(b->End().y, 10.0);
    doc.OnEditRedo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, nullptr, edited, c}));
}

TEST_F(PropertiesTest, TheSelectionFrameFitsTheEditedShape)
{
    CLine* b = Add(2);
    doc.Selection().AddShape(b);
    // The frame is fitted while the line still ends at y 10. After the edit the extent reaches y
    // 20, so a frame that was not fitted again would fail the comparison.
    doc.FitFrameRectToSelection();
    doc.ShowTransformFrame(TRUE, 1, TRUE);
    CModalDialogHook hook(MoveLineEndTo20);
    doc.OnCmdMsg(kCmdProperties, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    CDRect edited;
    doc.Selection().GetExtent(&edited);
    const CDRect frame = doc.SelectionState().TransformFrame().FrameRect();
    EXPECT_TRUE(frame.Equals(edited)) << frame.top << " " << edited.top;
    EXPECT_NE(doc.EditState().frameShown, 0);
}

TEST_F(PropertiesTest, CancelChangesNothing)
{
    CLine* b = Add(2);
    doc.Selection().AddShape(b);
    // Adding the line may itself leave an undo step; clearing it makes CanUndo below speak for the
    // dialog alone.
    doc.ClearUndo();
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver(d).SetText(kCtlLineEndY, "20");
        return IDCANCEL;
    });
    doc.OnCmdMsg(kCmdProperties, nullptr);
    EXPECT_EQ(Order(), (std::vector<CShape*>{b}));
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(PropertiesTest, ArcsAndCirclesShowTheirValuesInTheDrawingsUnitsAndChangeWithUndo)
{
    // Inches in the drawing: an arc of radius 25.4 mm shows a radius of 1.
    doc.m_drawSet.m_units.SelectLengthUnitByName("Inches");
    // The arc's ends both lie 25.4 mm from its centre at the origin, so in inches the radius shows
    // as 1 and the centre as 0.
    auto* arc = new CArc(CDPoint(0, 0), CDPoint(25.4, 0), CDPoint(0, 25.4), 0, &doc.m_drawVar.m_pen,
                         &doc.m_drawVar.m_brush, 0, doc.CurrentLayer());
    // Centre x 50.8 shows as 50.8 / 25.4 = 2, and the point at 76.2 gives the radius 76.2 - 50.8 =
    // 25.4, again 1 inch.
    auto* circle = new CCircle(CDPoint(50.8, 0), CDPoint(76.2, 0), 0, &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
    doc.AddNewShape(arc, 0);
    doc.AddNewShape(circle, 0);
    struct Case {
        CShape* shape;
        UINT radiusField;
        const char* shownCentreX;
    };
    for (const Case& c : {Case{arc, kCtlEditArcRadius, "0"}, Case{circle, kCtlEditCircleRadius, "2"}}) {
        doc.Selection().RemoveAll();
        doc.Selection().AddShape(c.shape);
        CString shownRadius, shownCentre;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            shownRadius = drive.Text(c.radiusField);
            shownCentre = drive.Text(kCtlCentreX);
            drive.SetText(c.radiusField, "2");
            drive.Click(kCtlUpdate);
            return IDOK;
        });
        doc.OnCmdMsg(kCmdProperties, nullptr);
        ASSERT_EQ(hook.Calls(), 1);
        // Compared as numbers, so the count of decimals shown does not matter.
        EXPECT_EQ(std::stod(shownRadius.c_str()), 1.0) << shownRadius.c_str();
        EXPECT_EQ(std::stod(shownCentre.c_str()), std::stod(c.shownCentreX)) << shownCentre.c_str();
        ASSERT_EQ(doc.Selection().GetCount(), 1);
        CShape* edited = doc.Selection().GetFirstShape();
        // A different object must be selected: the edit replaces the shape, and c.shape is needed
        // again for the undo below.
        ASSERT_NE(edited, c.shape);
        double radius = 0.0;
        ASSERT_TRUE(edited->GetRadius(&radius));
        // The typed 2 is in inches, so the stored radius is 2 * 25.4 = 50.8.
        EXPECT_NEAR(radius, 50.8, 1e-6);

        doc.OnEditUndo();
        ASSERT_TRUE(c.shape->GetRadius(&radius));
        EXPECT_NEAR(radius, 25.4, 1e-6);
        const std::vector<CShape*> order = Order();
        // Presence is enough here, because empty slots left by an earlier pass of the loop can
        // shift positions.
        EXPECT_NE(std::find(order.begin(), order.end(), c.shape), order.end());
    }
}

TEST_F(PropertiesTest, ARefusedRadiusKeepsTheShape)
{
    auto* circle = new CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
    doc.AddNewShape(circle, 0);
    doc.Selection().AddShape(circle);
    doc.ClearUndo();
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.SetText(kCtlEditCircleRadius, "-5");
        drive.Click(kCtlUpdate);
        // Still open with the value refused; the user gives up.
        return IDCANCEL;
    });
    doc.OnCmdMsg(kCmdProperties, nullptr);
    // A single entry with no empty slot shows that no replacement took place.
    EXPECT_EQ(Order(), (std::vector<CShape*>{circle}));
    EXPECT_NEAR(circle->Radius(), 10.0, 1e-9);
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace
