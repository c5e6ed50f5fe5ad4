// Filled shapes in the picture export, read back from the written file: a radial gradient in rings
// about its centre point, a hatched shape's outline in its own pen, a small hatched pie closed
// through its centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "dialogs/formats/bitmapexportdlg.h"
#include "fills/fillids.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "fills/tilefillvar.h"
#include "platform/image/kvimage.h"
#include "platform/ui/dialog.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/curves/polycurve.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {

constexpr double kSheet = 100.0;   // mm, square
constexpr int kDpi = 96;

// Exports the drawing's sheet as a PNG at 96 dots per inch, on white, and reads it back.
void ExportSheet(CTestDoc& t, const std::string& name, CKVImage* back)
{
    t.doc.m_sheetRect = CDRect(0.0, kSheet, kSheet, 0.0);
    t.doc.m_drawVar.m_exportOption = kBitmapExtentMedia;
    t.doc.m_drawVar.m_exportBackground = kWhite;
    t.doc.m_drawVar.m_exportDpi = kDpi;
    const std::filesystem::path dir = TestOutputFolder("fillexport");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
    EXPECT_TRUE(back->LoadFile(path.c_str())) << path;
}

// The pixel of a point of the sheet (the sheet's edges on the first and last pixels).
struct SheetPixels {
    const CKVImage& image;
    int X(double x) const { return static_cast<int>(std::lround(x * (image.GetWidth() - 1) / kSheet)); }
    int Y(double y) const { return static_cast<int>(std::lround((kSheet - y) * (image.GetHeight() - 1) / kSheet)); }
    COLORREF At(double x, double y) const { return image.GetPixel(X(x), Y(y)); }
    int Grey(double x, double y) const
    {
        const COLORREF c = At(x, y);
        return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
    }
};

CShapePen BlackPen()
{
    CShapePen pen;
    pen.SetDefault();
    pen.m_colour = RGB(0, 0, 0);
    return pen;
}

}  // namespace

// Black in the middle to white at the outline, about the centre point the offsets give: darkest
// there, lighter in every direction outwards, and alike at one distance every way round when the
// centre point is the middle.
TEST(FillExport, ARadialGradientIsDrawnInRingsAboutItsCentrePoint)
{
    struct Case {
        const char* name;
        bool circle;
        float centreX, centreY;   // the centre point's offsets
    };
    const Case cases[] = {
        {"radial_circle.png", true, 0.5f, 0.5f},
        {"radial_board.png", false, 0.5f, 0.5f},
        {"radial_offset.png", true, 0.35f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDoc t;
        CShapePen none;
        none.SetInvisible();
        CShapeBrush radial(kFillGraduated);
        auto* g = static_cast<CGraduatedFillVar*>(radial.EditFill());
        g->m_gradientType = kGradientRadial;
        g->m_stopColours = {0xFF000000, 0xFFFFFFFF};
        g->m_stopPositions = {0.0f, 1.0f};
        g->m_centreX = c.centreX;
        g->m_centreY = c.centreY;
        // Both outlines have the box 20..80 x 30..70 or 20..80 square: the gradient's centre
        // is that box's middle moved by the offsets.
        double halfW = 30.0, halfH = 30.0;
        if (c.circle) {
            t.doc.m_drawing.AddShape(new CCircle(CDPoint(50.0, 50.0), 30.0, 0.0, kArcAnticlockwise, &none, &radial,
                                                 t.doc.CurrentLayer()));
        } else {
            halfH = 20.0;
            auto* board = new CPolyCurve(none, radial, t.doc.CurrentLayer());
            board->SetRect(CDRect(20.0, 70.0, 80.0, 30.0));
            t.doc.m_drawing.AddShape(board);
        }
        CKVImage image;
        ExportSheet(t, c.name, &image);
        const SheetPixels px{image};
        const double r = std::hypot(halfW, halfH);
        const CDPoint centre(50.0 - r + 2.0 * r * c.centreX, 50.0 - r + 2.0 * r * c.centreY);
        const int darkest = px.Grey(centre.x, centre.y);
        EXPECT_LT(darkest, 40);
        for (int k = 0; k < 16; ++k) {
            const double a = k * 3.14159265358979 / 8.0;
            const CDPoint dir(std::cos(a), std::sin(a));
            // Outwards in steps of 2 mm while inside the shape, well clear of its outline.
            int previous = darkest, steps = 0;
            for (double d = 2.0;; d += 2.0) {
                const CDPoint at(centre.x + dir.x * d, centre.y + dir.y * d);
                const bool inside = c.circle ? std::hypot(at.x - 50.0, at.y - 50.0) < 28.0
                                             : std::fabs(at.x - 50.0) < 28.0 && std::fabs(at.y - 50.0) < 18.0;
                if (!inside)
                    break;
                const int grey = px.Grey(at.x, at.y);
                EXPECT_GE(grey, previous - 2) << "direction " << k << " at " << d << " mm";
                previous = std::max(previous, grey);
                ++steps;
            }
            ASSERT_GT(steps, 3) << "direction " << k;
            EXPECT_GT(previous, darkest + 40) << "direction " << k;
        }
        if (c.centreX == 0.5f && c.centreY == 0.5f) {
            // Rings: one distance gives one grey every way round.
            for (const double d : {6.0, 12.0, 17.0}) {
                int lo = 255, hi = 0;
                for (int k = 0; k < 16; ++k) {
                    const double a = k * 3.14159265358979 / 8.0;
                    const int grey = px.Grey(50.0 + d * std::cos(a), 50.0 + d * std::sin(a));
                    lo = std::min(lo, grey);
                    hi = std::max(hi, grey);
                }
                EXPECT_LE(hi - lo, 6) << "at " << d << " mm";
            }
        }
    }
}

// A hatch draws its lines in the hatch's pen; the outline drawn after them keeps the shape's own,
// hairline or wide.
TEST(FillExport, AHatchedShapesOutlineKeepsItsOwnPen)
{
    for (const double width : {0.0, 1.0}) {
        SCOPED_TRACE(width);
        CTestDoc t;
        CShapePen black = BlackPen();
        black.m_width = width;
        CShapeBrush hatch(kFillHatch, RGB(0, 0, 255));
        hatch.SetFillSpacing(5.0);
        hatch.SetFillAngle(45.0);
        auto* square = new CPolyCurve(black, hatch, t.doc.CurrentLayer());
        square->SetRect(CDRect(20.0, 80.0, 80.0, 20.0));
        t.doc.m_drawing.AddShape(square);
        CKVImage image;
        ExportSheet(t, width > 0.0 ? "hatch_outline_wide.png" : "hatch_outline.png", &image);
        const SheetPixels px{image};
        // From outside the square inwards, the first ink met is the outline's.
        auto firstInk = [&](int x, int y, int dx, int dy) {
            for (int i = 0; i < 60; ++i, x += dx, y += dy)
                if (image.GetPixel(x, y) != kWhite)
                    return image.GetPixel(x, y);
            return kWhite;
        };
        int outline = 0, samples = 0;
        for (double s = 22.0; s < 78.0; s += 1.0) {
            const COLORREF met[] = {firstInk(px.X(s), px.Y(90.0), 0, 1), firstInk(px.X(s), px.Y(10.0), 0, -1),
                                    firstInk(px.X(10.0), px.Y(s), 1, 0), firstInk(px.X(90.0), px.Y(s), -1, 0)};
            for (const COLORREF c : met) {
                ++samples;
                outline += c == RGB(0, 0, 0);
            }
        }
        EXPECT_EQ(outline, samples);
        // The hatch itself is there, in its own colour.
        int hatched = 0;
        for (double s = 25.0; s < 75.0; s += 0.25)
            hatched += px.At(s, 50.0) == RGB(0, 0, 255);
        EXPECT_GT(hatched, 5);
    }
}

// A pie of three quarters closes through its centre, however small: nothing crosses its opening.
TEST(FillExport, ASmallHatchedPieLeavesItsOpeningBare)
{
    struct Case {
        const char* name;
        int fill;
        double radius;
    };
    const Case cases[] = {
        {"pie_hatch_3.png", kFillHatch, 3.0},
        {"pie_screen_3.png", kFillScreenHatch, 3.0},
        {"pie_hatch_10.png", kFillHatch, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDoc t;
        const CShapePen black = BlackPen();
        CShapeBrush brush(c.fill, RGB(0, 0, 255));
        if (c.fill == kFillHatch)
            brush.SetFillSpacing(c.radius / 4.0);
        const CDPoint centre(50.0, 50.0);
        // Anticlockwise from the right round to the bottom: the opening is the lower right quarter.
        t.doc.m_drawing.AddShape(new CArc(centre, TRUE, c.radius, 0.0, 270.0, kArcAnticlockwise, &black, &brush,
                                          kArcPie, t.doc.CurrentLayer()));
        CKVImage image;
        ExportSheet(t, c.name, &image);
        const SheetPixels px{image};
        // The chord from the arc's end to its start, clear of both ends.
        int inked = 0;
        for (double f = 0.3; f <= 0.7; f += 0.05) {
            const CDPoint p(centre.x + c.radius * f, centre.y - c.radius * (1.0 - f));
            inked += px.At(p.x, p.y) != RGB(255, 255, 255);
        }
        EXPECT_EQ(inked, 0);
        // The pie itself is drawn: ink in its upper left quarter.
        int body = 0;
        for (int y = px.Y(centre.y + c.radius); y <= px.Y(centre.y); ++y)
            for (int x = px.X(centre.x - c.radius); x <= px.X(centre.x); ++x)
                body += image.GetPixel(x, y) != RGB(255, 255, 255);
        EXPECT_GT(body, 10);
    }
}
