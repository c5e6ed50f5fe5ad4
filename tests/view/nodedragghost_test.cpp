// While a node is dragged in node editing, the view draws the selection as the release would
// leave it, inverted, over the unchanged drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/core/orladoc.h"
#include "foundation/civ.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/compound/group.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "tests/shapes/curves/polycurve_testsupport.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace {

constexpr int kNodeDragBand = 73;

class NodeDragGhost : public DrawingViewTest {
protected:
    NodeDragGhost() : DrawingViewTest(900, 700) {}
    void SetUpDrawing() override
    {
        CDrawDisplay* display = doc->Display();
        display->m_boardColour = RGB(255, 255, 255);
        display->m_hideGuide = 1;
        doc->m_drawSet.m_gridVisible = 0;
        view->ApplyZoom();
        const CDRect& m = doc->m_sheetRect;
        centre = CDPoint((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    }

    // Puts the shape into the drawing and the selection, in node editing.
    void Select(CShape* shape)
    {
        shape->SetLayer(doc->CurrentLayer(), nullptr);
        doc->m_drawing.AddShape(shape);
        doc->Selection().AddShape(shape);
        doc->m_editState.nodeEdit = 1;
    }

    // The calls of a paint from the start of the rubber band on.
    std::vector<std::string> BandCalls(const CDPoint& picked, const CDPoint& pointer)
    {
        doc->ToolState().points[1] = picked;
        doc->m_editState.rubberKind = kNodeDragBand;
        view->SetRubberBand(pointer, kNodeDragBand);
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        const auto band = std::find(log.begin(), log.end(), "SetROP2(10)");
        return std::vector<std::string>(band, log.end());
    }

    // Whether a stroke of the calls runs through the drawing point.
    bool Strokes(const std::vector<std::string>& calls, const CDPoint& p)
    {
        POINT d;
        CIV::WorldToDevicePoints(&p, &d, 1, view->ScreenContext().m_map);
        const std::string x = std::to_string(d.x), y = std::to_string(d.y);
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c == "MoveTo(" + x + ", " + y + ")" || c == "LineTo(" + x + ", " + y + ")" ||
                   c.find("(" + x + "," + y + ")") != std::string::npos;
        });
    }

    CDPoint At(double dx, double dy) const { return CDPoint(centre.x + dx, centre.y + dy); }

    CDPoint centre;
    const CShapePen pen{kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0};
};

// A line, a square poly-curve and a group holding a line: each shows its dragged form through
// the pointer and its unmoved nodes, and nothing is drawn there outside node editing.
TEST_F(NodeDragGhost, TheDraggedShapesAreDrawnAsTheReleaseWouldLeaveThem)
{
    const CDPoint a = At(-30, -20), b = At(30, -20), pointer = At(-10, 25);
    struct Case {
        const char* name;
        std::function<CShape*()> make;
        CDPoint kept;   // a node the drag leaves where it is
    };
    const Case cases[] = {
        {"line", [&] { return new CLine(a, b, &pen, nullptr, 1); }, b},
        {"poly-curve",
         [&] { return polycurvetest::MakePolyCurve(polycurvetest::Square(a.x, a.y, 40.0), pen); },
         At(10, 20)},
        {"group",
         [&] {
             auto* group = new CGroup;
             group->AddMember(new CLine(a, b, &pen, nullptr, 1));
             group->Recalc();
             return group;
         },
         b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.make());
        std::vector<std::string> calls = BandCalls(a, pointer);
        EXPECT_TRUE(Strokes(calls, pointer));
        EXPECT_TRUE(Strokes(calls, c.kept));
        EXPECT_FALSE(Strokes(calls, a));

        // The ghost follows the pointer and leaves its last place.
        const CDPoint further = At(-15, 30);
        calls = BandCalls(a, further);
        EXPECT_TRUE(Strokes(calls, further));
        EXPECT_FALSE(Strokes(calls, pointer));

        doc->m_editState.nodeEdit = 0;
        calls = BandCalls(a, pointer);
        EXPECT_FALSE(Strokes(calls, pointer));
        EXPECT_FALSE(Strokes(calls, c.kept));

        view->EraseRubberBand();
        doc->m_editState.rubberKind = 0;
        doc->Selection().RemoveAll();
        doc->m_drawing.SourceShapes().DeleteAll();
    }
}

}  // namespace
