// Metafiles the program did not write: a small SVG drawing turned into an enhanced and a Windows
// metafile by Inkscape, read through File > Import File and checked shape by shape. The picture
// of each import is left in the test output folder to be looked at.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/messageservice.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/dialog.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

namespace {

// A 100 x 80 mm page: a line, an outlined rectangle, a circle, a filled triangle, a Bezier arch
// and a word, each where the checks below look for it (SVG's y runs down the page).
constexpr const char* kPeerSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="80mm" viewBox="0 0 100 80">
  <line x1="10" y1="10" x2="90" y2="10" stroke="#000000" stroke-width="0.5"/>
  <rect x="10" y="20" width="30" height="20" fill="none" stroke="#0000ff" stroke-width="0.5"/>
  <circle cx="70" cy="30" r="10" fill="none" stroke="#ff0000" stroke-width="0.5"/>
  <polygon points="10,50 40,50 25,70" fill="#00a000" stroke="none"/>
  <path d="M 50 70 C 50 50 90 50 90 70" fill="none" stroke="#000000" stroke-width="0.5"/>
  <text x="50" y="78" font-family="Liberation Sans" font-size="6" fill="#000000">Peer</text>
</svg>
)";

// Inkscape writes both forms at 1200 units an inch (0.0212 mm), rounding each coordinate to a
// unit: a point may be off by one unit, so by a little more than 0.02 mm.
constexpr double kUnit = 25.4 / 1200.0;
constexpr double kTolerance = 1.2 * kUnit;

struct Expected {
    const char* what;
    CDRect box;   // the geometry's extent in drawing coordinates (y up: the page's y negated)
    bool closed;
    std::function<bool(const CShape&)> looks;   // kind, pen and fill
};

bool Near(const CDRect& a, const CDRect& b, double tolerance)
{
    return std::fabs(a.left - b.left) <= tolerance && std::fabs(a.right - b.right) <= tolerance &&
           std::fabs(a.top - b.top) <= tolerance && std::fabs(a.bottom - b.bottom) <= tolerance;
}

COLORREF PenColour(const CShape& s) { return s.GetPen().m_colour; }

bool OutlineOnly(const CShape& s, COLORREF colour)
{
    return s.GetBrush().GetKind() == kFillNone && PenColour(s) == colour;
}

// The picture of an imported drawing: 8 pixels a millimetre, the page's top left at (0, 0).
void SavePicture(CDrawing& drawing, const std::filesystem::path& png)
{
    drawtest::Canvas canvas(800, 640, 8.0);
    drawing.Draw(&canvas.ctx);
    canvas.ctx.m_pDC = nullptr;
    canvas.dc.reset();
    EXPECT_TRUE(canvas.image.save(QString::fromStdString(png.string())));
}

TEST(MetafilePeers, InkscapeMetafilesComeInShapeByShape)
{
    if (!HaveProgram("inkscape"))
        GTEST_SKIP() << "inkscape is installed by scripts/install-deps.sh";
    const std::filesystem::path dir = TestOutputFolder("metafilepeers");
    const std::filesystem::path svg = dir / "peer.svg";
    std::ofstream(svg) << kPeerSvg;

    const std::vector<Expected> expected = {
        {"line", CDRect(10, -10, 90, -10), false,
         [](const CShape& s) { return dynamic_cast<const CLine*>(&s) && PenColour(s) == RGB(0, 0, 0); }},
        {"rectangle", CDRect(10, -20, 40, -40), true, [](const CShape& s) { return OutlineOnly(s, RGB(0, 0, 255)); }},
        {"circle", CDRect(60, -20, 80, -40), true, [](const CShape& s) { return OutlineOnly(s, RGB(255, 0, 0)); }},
        {"filled triangle", CDRect(10, -50, 40, -70), true,
         [](const CShape& s) { return s.GetBrush().IsSolid() && s.GetBrush().GetFillColour() == RGB(0, 160, 0); }},
        // The arch's top is three quarters of the way to its control points.
        {"Bezier arch", CDRect(50, -55, 90, -70), false, [](const CShape& s) { return OutlineOnly(s, RGB(0, 0, 0)); }},
    };
    for (const char* type : {"emf", "wmf"}) {
        SCOPED_TRACE(type);
        const std::filesystem::path file = dir / (std::string("peer.") + type);
        int rc = 0;
        const std::string said = RunTool("inkscape '" + svg.string() + "' --export-type=" + type +
                                             " --export-filename='" + file.string() + "'",
                                         rc);
        ASSERT_EQ(rc, 0) << said;
        CTestDoc reader;
        CModalDialogHook ok([](CDialog&) { return IDOK; });
        ASSERT_EQ(reader.doc.ImportFileByType(kFileTypeImport, file.c_str(), TRUE), 1);
        CDrawing& in = reader.doc.Insertion().drawing;
        SavePicture(in, dir / (std::string("peer_") + type + ".png"));

        std::vector<CShape*> shapes;
        for (POSITION pos = in.m_shapes.GetHeadPosition(); pos;)
            shapes.push_back(in.m_shapes.GetNextShape(pos));
        for (const Expected& e : expected) {
            const auto match = std::find_if(shapes.begin(), shapes.end(), [&](CShape* s) {
                return Near(s->StoredExtent(), e.box, kTolerance) && s->IsClosed() == e.closed && e.looks(*s);
            });
            EXPECT_NE(match, shapes.end()) << e.what;
        }
        // The word arrives as the outlines of its four letters, filled black, side by side on
        // the baseline at y 78 mm, 6 mm letters (capital height about 4.3 mm).
        std::vector<CDRect> letters;
        for (CShape* s : shapes) {
            const CDRect box = s->StoredExtent();
            if (box.left > 49.5 && box.top < -70.5) {
                EXPECT_TRUE(s->IsClosed());
                EXPECT_TRUE(s->GetBrush().IsSolid());
                EXPECT_EQ(s->GetBrush().GetFillColour(), RGB(0, 0, 0));
                letters.push_back(box);
            }
        }
        ASSERT_EQ(letters.size(), 4u);
        std::sort(letters.begin(), letters.end(), [](const CDRect& a, const CDRect& b) { return a.left < b.left; });
        EXPECT_NEAR(letters[0].left, 50.5, 0.2) << "the P's stem stands just after the text's start";
        EXPECT_NEAR(letters[0].top - letters[0].bottom, 4.3, 0.2);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_NEAR(letters[i].bottom, -78.0, 0.15) << i;
            if (i > 0) {
                EXPECT_GT(letters[i].left, letters[i - 1].right - kTolerance) << i;
            }
        }
    }
}

}  // namespace
