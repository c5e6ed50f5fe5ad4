// The registration marks in device output: a machine gets them before every walk of the drawing
// when the sheet uses them, and never otherwise.
#include <gtest/gtest.h>

#include <string>

#include "document/core/orladoc.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"
#include "view/orlaview_print.h"

namespace {

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(RegMarksOutput, MarksGoOutBeforeEveryWalkWhenTheSheetUsesThem)
{
    ViewFrame opened = OpenDrawingView(800, 600);
    COrlaView* view = opened.view;
    ASSERT_NE(view, nullptr);
    COrlaDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    writertest::Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    // The marks are black: the first pen holds black ink.
    dynamic_cast<CPlotterPen*>(rig.Plotter().m_pens.GetHead())->m_colour = RGB(0, 0, 0);
    view->SetOutputDevice(&rig.device);
    view->SetOutputWriter(&rig.writer);

    // A 100 x 50 mm sheet with its marks on its corners; the drawing itself is empty.
    doc->m_scale = 1.0;
    doc->m_sheetRect = CDRect(0, 50, 100, 0);
    CShPreset& sheet = doc->m_drawSet.m_sheet;
    sheet.m_width = sheet.m_guideWidth = 100.0;
    sheet.m_height = sheet.m_guideHeight = 50.0;
    sheet.m_guideX = sheet.m_guideY = 0.0;
    sheet.ResetRegMarks();
    doc->UpdateRegMarks();

    auto output = [&](int outputStyle) {
        view->DeviceOutputValues().outputStyle = outputStyle;
        rig.Clear();
        EXPECT_TRUE(view->SetDeviceMapping(FALSE, TRUE));
        view->SetOutputTile(1);
        view->SetDeviceOutput(TRUE);
        view->OnPrint(nullptr, nullptr);
        view->SetDeviceOutput(FALSE);
        return rig.Out();
    };
    // The lower-right mark ends 10 mm up the sheet's right edge: 40 plotter units a millimetre.
    const std::string rightMark = "4000,400";
    EXPECT_EQ(Count(output(0), rightMark), 0) << "marks not used";

    sheet.m_useRegMarks = 1;
    view->DeviceOutputValues().displayMode = kDisplayFillsThenOutlines;
    for (int style : {0, 1}) {
        const int walks = static_cast<int>(OutputStyleWalks(style, kDisplayFillsThenOutlines).size());
        ASSERT_EQ(walks, style == 0 ? 2 : 1);
        const std::string out = output(style);
        EXPECT_EQ(Count(out, rightMark), walks) << "style " << style << ": " << out;
    }
    CloseDrawingView(opened);
}

}  // namespace
