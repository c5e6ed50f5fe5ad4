// Dimensions in the program's own frame: the board edition leaves the dimension tools out of its
// menus, so they are started as the frame starts a tool and driven by the view's events. A
// horizontal, a radius and an angular dimension are placed, one is edited through its
// properties dialog, and the drawing is saved and reopened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/programframe_fixture.h"

#include "app/programstart.h"

#include "dialogs/dimensions/dimdlgids.h"
#include "dialogs/tools/toolids.h"
#include "dimensions/dim.h"
#include "document/core/docids.h"
#include "document/tools/dimensionids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/circle.h"
#include "text/textenvironment.h"
#include "tests/support/testoutput.h"
#include "view/viewids.h"

namespace {

class ProgramFrameDimTest : public ProgramFrameTest {
protected:
    std::vector<const CDim*> Dims() const
    {
        std::vector<const CDim*> dims;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (const auto* dim = dynamic_cast<const CDim*>(doc->m_drawing.m_shapes.GetNextShape(pos)))
                dims.push_back(dim);
        return dims;
    }
    // As the frame starts a tool, then the view's clicks, each after the pointer moved there.
    void Place(int tool, const std::vector<CDPoint>& clicks)
    {
        doc->SelectTool(tool, kSettingsDimension, 0);
        doc->OnCmdMsg(static_cast<UINT>(tool), nullptr);
        for (CDPoint p : clicks) {
            doc->OnMouseMoveSnap(p, CDRect(), nullptr, 1);
            doc->OnMouseEvent(p, CDRect(), nullptr, kEventLeftDown);
        }
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CDim* d : Dims()) texts.emplace_back(d->GetText().m_string.c_str());
        return texts;
    }
    void Picture(const char* name)
    {
        Send(kCmdZoomAllMenu);
        doc->RedrawAllViews();
        ProcessEvents();
        SaveWindowImage(*app->View(), (TestOutputFolder("app") / name).string().c_str());
    }
};

TEST_F(ProgramFrameDimTest, DimensionsArePlacedEditedSavedAndReopened)
{
    doc->m_drawVar.m_dimAutoMeasure = 1;
    CUnits& units = doc->m_drawSet.m_units;
    units.SelectLengthUnitByName("Millimetres");
    units.SelectLengthPrecisionByName("0.1");
    units.SetShowUnit(FALSE);
    // Two lines meeting at 90 degrees and a circle of radius 15.
    Send(kToolSingleLineMenu);
    Type("20mm", "20mm");
    Type("120mm", "20mm");
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    Send(kToolSingleLineMenu);
    Type("20mm", "20mm");
    Type("20mm", "90mm");
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    const CShapePen pen;
    const CShapeBrush brush;
    doc->AddNewShape(new CCircle(CDPoint(160, 60), 15.0, 0.0, 0, &pen, &brush, doc->CurrentLayer()), 0);
    ASSERT_EQ(Lines().size(), 2u);

    Place(kToolDimHorizontal, {CDPoint(20, 20), CDPoint(120, 20), CDPoint(70, 5)});
    Place(kToolDimRadius1, {CDPoint(175, 60), CDPoint(185, 75)});
    Place(kToolDimAngular, {CDPoint(80, 20), CDPoint(20, 60), CDPoint(50, 50)});
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ASSERT_EQ(Dims().size(), 3u);
    EXPECT_EQ(Dims()[0]->m_kind, kDimHorizontal);
    EXPECT_EQ(Dims()[1]->m_kind, kDimRadius1);
    EXPECT_EQ(Dims()[2]->m_kind, kDimAngular);
    EXPECT_NEAR(Dims()[0]->MeasuredValue(), 100.0, 1e-9);
    EXPECT_NEAR(Dims()[1]->MeasuredValue(), 15.0, 1e-9);
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"100", "R15", "90\xC2\xB0"}));
    Picture("dims_placed.png");

    // The horizontal dimension through its properties: a world scale of 4 shows a quarter.
    doc->Selection().RemoveAll();
    doc->Selection().AddShape(const_cast<CDim*>(Dims()[0]));
    CModalDialogHook hook([&](CDialog& d) -> int {
        SaveWindowImage(d, (TestOutputFolder("app") / "dims_properties.png").string().c_str());
        CDialogDriver(d).SetText(kCtlDimWorldScale, "4");
        return IDOK;
    });
    Send(kCmdProperties);
    ASSERT_EQ(Dims().size(), 3u);
    std::vector<std::string> edited = texts;
    edited[0] = "25";
    EXPECT_EQ(Texts(), edited);
    Picture("dims_edited.png");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Texts(), texts);
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Texts(), edited);

    const std::string path = (app->folder.Path() / "dimensions.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    // A copy: the saved file itself is open already and would only come to the front.
    const std::string copy = (app->folder.Path() / "dimensions-copy.osb").string();
    std::filesystem::copy_file(path, copy);
    ASSERT_NE(app->OpenDocumentFile(copy.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Texts(), edited);
    Picture("dims_reopened.png");
}

// The start-up gives a dimension made outside the tools (as a file reader makes it) the board
// edition's arrowhead length, projection gap and projection line length.
TEST_F(ProgramFrameDimTest, StartUpGivesNewDimensionsTheEditionsDefaults)
{
    struct Reset {
        ~Reset()
        {
            InstallDimEnvironment(nullptr);
            InstallTextEnvironment(nullptr);
        }
    } reset;
    InstallProgramParts();
    const CDim imported(doc->CurrentLayer());
    EXPECT_DOUBLE_EQ(imported.m_arrowLength, 3.81);
    EXPECT_DOUBLE_EQ(imported.m_projectionGap, 2.54);
    EXPECT_DOUBLE_EQ(imported.m_projectionLength, 12.7);
}

}  // namespace
