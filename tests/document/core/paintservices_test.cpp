// What the views ask of the document when they paint: the picked shapes drawn highlighted, the
// selection's and the node handles only in node-edit mode and never while handle drawing is
// suspended, and the extent the scroll ranges cover.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

class PaintServicesTest : public ::testing::Test {
protected:
    PaintServicesTest()
    {
        doc.SetFrameLink(&frame);
        dc = CreateLoggingDC(&log);
        ctx.m_pDC = dc.get();
        ctx.m_map.worldToDeviceX = ctx.m_map.deviceToWorldX = 1.0;
        ctx.m_map.worldToDeviceY = ctx.m_map.deviceToWorldY = -1.0;
        ctx.m_updateRect = ctx.m_limitsRect = CDRect(-500.0, 500.0, 500.0, -500.0);
    }
    ~PaintServicesTest() override { doc.DeleteContents(); }

    CLine* AddLine(CDPoint a, CDPoint b)
    {
        auto* line = new CLine(a, b, nullptr, nullptr, 0);
        doc.m_drawing.AddShape(line);
        return line;
    }
    // The drawing calls made since the last look (what selects pens and brushes draws nothing).
    int Drawn()
    {
        int n = 0;
        for (const std::string& l : log)
            n += l.rfind("Select", 0) != 0 && l.rfind("Set", 0) != 0 && l.rfind("Get", 0) != 0 &&
                 l.rfind("Save", 0) != 0 && l.rfind("Restore", 0) != 0 && l.rfind("Delete", 0) != 0 &&
                 l.rfind("MoveTo", 0) != 0;
        log.clear();
        return n;
    }

    COrlaDoc doc;
    CTestFrame frame{doc};
    std::vector<std::string> log;
    std::unique_ptr<CDC> dc;
    CDrawParams ctx;
};

TEST_F(PaintServicesTest, ThePickedShapesAreDrawnOnlyWhileTheListIsPending)
{
    CLine* picked = AddLine(CDPoint(0, 0), CDPoint(50, 20));
    doc.ToolState().redrawShapes[0] = picked;
    doc.ToolState().redrawCount = 1;
    doc.ToolState().redrawPending = 0;
    doc.DrawRedrawList(&ctx);
    EXPECT_EQ(Drawn(), 0);
    doc.ToolState().redrawPending = 1;
    doc.DrawRedrawList(&ctx);
    EXPECT_GT(Drawn(), 0);
    doc.ToolState().redrawCount = 0;
    doc.ToolState().redrawShapes[0] = nullptr;
}

TEST_F(PaintServicesTest, NodeHandlesShowInNodeEditModeUnlessSuspended)
{
    doc.Selection().AddShape(AddLine(CDPoint(0, 0), CDPoint(50, 20)));
    doc.m_editState.nodeEdit = 0;
    doc.DrawNodeHandles(&ctx);
    EXPECT_EQ(Drawn(), 0);
    doc.m_editState.nodeEdit = 1;
    doc.ToolState().previewDrawn = 0;
    doc.DrawNodeHandles(&ctx);
    EXPECT_EQ(Drawn(), 0);
    doc.ToolState().previewDrawn = 1;
    doc.DrawNodeHandles(&ctx);
    EXPECT_GT(Drawn(), 0);
    doc.m_editState.nodeEdit = 0;
    doc.Selection().RemoveAll();
}

// In node-edit mode the selection pass draws every node handle but the selected ones, which the
// node handles then draw marked; nothing at all while handle drawing is suspended.
TEST_F(PaintServicesTest, TheSelectionPassLeavesTheSelectedNodesToTheNodeHandles)
{
    doc.Selection().AddShape(AddLine(CDPoint(0, 0), CDPoint(50, 20)));
    doc.UndoRecord().editPoints.AddUnique(CDPoint(50, 20));
    doc.m_editState.nodeEdit = 1;
    const auto handles = [this] {
        const auto n = std::count_if(log.begin(), log.end(),
                                     [](const std::string& l) { return l.rfind("Ellipse", 0) == 0; });
        log.clear();
        return n;
    };
    doc.ToolState().previewDrawn = 0;
    doc.DrawSelectionHandles(&ctx);
    EXPECT_EQ(Drawn(), 0);
    doc.ToolState().previewDrawn = 1;
    doc.DrawSelectionHandles(&ctx);
    EXPECT_EQ(handles(), 1);
    doc.DrawNodeHandles(&ctx);
    EXPECT_EQ(handles(), 2);
    doc.m_editState.nodeEdit = 0;
    doc.UndoRecord().editPoints.DeleteAll();
    doc.Selection().RemoveAll();
}

TEST_F(PaintServicesTest, TheScrollExtentHoldsTheSheetAndEveryShape)
{
    doc.m_sheetRect = CDRect(0, 200, 300, 0);
    CDRect extent;
    doc.GetScrollExtent(&extent);
    EXPECT_EQ(extent.left, 0.0);
    EXPECT_EQ(extent.right, 300.0);
    AddLine(CDPoint(-40, 10), CDPoint(20, 260));
    doc.GetScrollExtent(&extent);
    EXPECT_EQ(extent.left, -40.0);
    EXPECT_EQ(extent.right, 300.0);
    EXPECT_EQ(extent.bottom, 0.0);
    EXPECT_GE(extent.top, 260.0);
}

} // namespace
