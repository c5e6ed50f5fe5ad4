// Properties of the selected shape from the document: the dialog's result takes the shape's
// place in the drawing order and selection, and one undo brings the old shape back.
#include <gtest/gtest.h>

#include "dialogs/properties/propertydialogs.h"
#include "dialogs/properties/propertyids.h"
#include "document/core/orladoc.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

class PropertiesTest : public ::testing::Test {
protected:
    PropertiesTest()
    {
        RegisterPropertyDialogs();
        doc.SetFrameLink(&frame);
        // The drawing shows and reads millimetres.
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
    }
    ~PropertiesTest() override
    {
        doc.DeleteContents();
        InstallUnitSettings(nullptr);
    }

    CLine* Add(double x)
    {
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
        doc.AddNewShape(line, 0);
        return line;
    }
    std::vector<CShape*> Order() const
    {
        std::vector<CShape*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            out.push_back(static_cast<CShape*>(doc.m_drawing.m_shapes.GetNext(pos)));
        return out;
    }

    CKVUnitSettings settings;
    COrlaDoc doc;
    CTestFrame frame{doc};
};

TEST_F(PropertiesTest, TheEditedShapeTakesTheOldOnesPlaceAndUndoBringsItBack)
{
    CShape* a = Add(1);
    CLine* b = Add(2);
    CShape* c = Add(3);
    doc.m_selection.AddShape(b);
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.SetText(kCtlLineEndY, "20");
        drive.Click(kCtlUpdate);
        return IDOK;
    });
    doc.OnCmdMsg(kCmdProperties, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> after = Order();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[1], nullptr);
    EXPECT_EQ(after[3], c);
    auto* edited = dynamic_cast<CLine*>(after[2]);
    ASSERT_NE(edited, nullptr);
    EXPECT_DOUBLE_EQ(edited->End().y, 20.0);
    EXPECT_EQ(doc.m_selection.GetCount(), 1);
    EXPECT_TRUE(doc.m_selection.ContainsShape(edited));
    EXPECT_TRUE(doc.IsModified());

    doc.OnEditUndo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, b, nullptr, c}));
    EXPECT_DOUBLE_EQ(b->End().y, 10.0);
    doc.OnEditRedo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, nullptr, edited, c}));
}

TEST_F(PropertiesTest, CancelChangesNothing)
{
    CLine* b = Add(2);
    doc.m_selection.AddShape(b);
    doc.ClearUndo();
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver(d).SetText(kCtlLineEndY, "20");
        return IDCANCEL;
    });
    doc.OnCmdMsg(kCmdProperties, nullptr);
    EXPECT_EQ(Order(), (std::vector<CShape*>{b}));
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace
