// A DXF the writer makes, drawn by an independent CAD program's renderer (LibreCAD's dxf2pdf):
// it must take the file and draw the drawing at its proportions. Its picture and the program's
// own are left side by side in the test output folder to be looked at.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace dxftest;

namespace {

// A 100 x 60 mm frame holding a line, an arc, a circle and a Bezier curve.
void MakeDrawing(CDrawing& d)
{
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    auto* frame = new CPolyCurve(pen, none, 1);
    frame->SetRect(CDRect(0, 60, 100, 0));
    d.AddShape(frame);
    d.AddShape(new CLine(CDPoint(10, 10), CDPoint(40, 50), &pen, &none, 1));
    d.AddShape(new CArc(CDPoint(60, 30), TRUE, 12.0, 30.0, 240.0, 0, &pen, &none, kArcOpen, 1));
    d.AddShape(new CCircle(CDPoint(85, 45), 8.0, 0.0, 0, &pen, &none, 1));
    auto* curve = new CPolyCurve(pen, none, 1);
    curve->AddTailNode(new CDPointType(55, 5, kNodeMoveTo));
    curve->AddTailNode(new CDPointType(65, 20, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(85, -5, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(95, 10, kNodeCubicEnd));
    curve->Recalc();
    d.AddShape(curve);
}

// The box of the picture's dark pixels; empty when there are none.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The program's own picture of the drawing, 4 pixels a millimetre with a 5 mm margin.
QImage OwnPicture(CDrawing& d)
{
    constexpr double kScale = 4.0, kMargin = 5.0;
    drawtest::Canvas canvas(static_cast<int>((100 + 2 * kMargin) * kScale),
                            static_cast<int>((60 + 2 * kMargin) * kScale), kScale, -kMargin, 60 + kMargin);
    d.Draw(&canvas.ctx);
    canvas.ctx.m_pDC = nullptr;
    return canvas.image;
}

TEST(DxfLibreCad, RendersWhatTheWriterMakesAtItsProportions)
{
    if (!HaveProgram("librecad") || !HaveProgram("pdftoppm"))
        GTEST_SKIP() << "librecad and poppler-utils are installed by scripts/install-deps.sh";
    const std::filesystem::path dir = TestOutputFolder("dxf_librecad");
    CDrawing d;
    WithDefaultLineTypes(d);
    MakeDrawing(d);
    const std::filesystem::path dxf = dir / "drawing.dxf", pdf = dir / "drawing.pdf";
    std::ofstream(dxf, std::ios::binary) << Export(d);
    // It keeps its settings in its home folder: each run has its own.
    int rc = 0;
    const std::string said = RunTool("cd '" + dir.string() + "' && HOME='" + dir.string() +
                                         "' QT_QPA_PLATFORM=offscreen timeout 60 librecad dxf2pdf -a -o drawing.pdf drawing.dxf",
                                     rc);
    ASSERT_EQ(rc, 0) << said;
    ASSERT_TRUE(std::filesystem::exists(pdf)) << said;
    RunTool("pdftoppm -png -r 100 -singlefile '" + pdf.string() + "' '" + (dir / "librecad").string() + "'", rc);
    ASSERT_EQ(rc, 0);
    const QImage theirs(QString::fromStdString((dir / "librecad.png").string()));
    ASSERT_FALSE(theirs.isNull());
    const QImage ours = OwnPicture(d);
    EXPECT_TRUE(ours.save(QString::fromStdString((dir / "own.png").string())));

    // Fitted to its page, the drawing's frame bounds the ink: 100 by 60, as in our picture.
    const QRect box = InkBox(theirs), own = InkBox(ours);
    ASSERT_FALSE(box.isEmpty()) << "the renderer drew nothing";
    ASSERT_FALSE(own.isEmpty());
    EXPECT_NEAR(static_cast<double>(box.width()) / box.height(), 100.0 / 60.0, 0.05);
    EXPECT_NEAR(static_cast<double>(own.width()) / own.height(), 100.0 / 60.0, 0.05);
    // Inside the frame there is more than its outline: the other shapes were drawn too.
    const QRect inside = box.adjusted(box.width() / 20, box.height() / 20, -box.width() / 20, -box.height() / 20);
    int inked = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            inked += qGray(theirs.pixel(x, y)) < 128;
    EXPECT_GT(inked, box.width());
}

}  // namespace
