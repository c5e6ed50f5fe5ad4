// The metafile writer: the three kinds, their headers, the size reduction, the drawing read back
// by our own reader, and the independent renderers (wmf2svg, wmf2gd, emf2svg-conv) taking every
// file it writes.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <sstream>

#include "fills/fillids.h"
#include "fills/tilefillvar.h"
#include "platform/gdi/metafilerecorder.h"
#include "platform/image/kvimage.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/curves/polycurve.h"
#include "shapes/compound/group.h"
#include "shapes/compound/groupconst.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "text/text.h"
#include "tests/formats/wmf/filledcircles.h"
#include "tests/formats/wmf/wmftestsupport.h"

using namespace wmftest;

namespace {
std::string OutputPath(const std::string& name) { return std::string(OSTRELA_TEST_OUTPUT) + "/wmf_" + name; }

void Save(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lines, an open arc, a circle and a filled rectangle, 100 x 60 mm.
void MakeDrawing(CDrawing& d)
{
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    pen.m_colour = RGB(0, 0, 255);
    CShapeBrush none;
    none.SetNone();
    CShapeBrush red;
    red.SetSolidColour(RGB(255, 0, 0));
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &pen, &none, 1));
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(0, 60), &pen, &none, 1));
    d.AddShape(new CArc(CDPoint(25, 30), TRUE, 15.0, 0.0, 270.0, kArcAnticlockwise, &pen, &none, kArcOpen, 1));
    d.AddShape(new CCircle(CDPoint(70, 30), 20.0, 0.0, kArcAnticlockwise, &pen, &none, 1));
    auto* rect = new CPolyCurve(pen, red, 1);
    rect->SetRect(CDRect(40, 60, 100, 50));
    d.AddShape(rect);
}

std::vector<BYTE> Export(CDrawing& d, int kind, const char* title = "plan.emf")
{
    std::vector<BYTE> out;
    CKVWMF wmf;
    EXPECT_EQ(wmf.ExportMetafile(&out, kind, &d, 1.0, CString(title)), 0);
    return out;
}

CDRect ExtentOf(CDrawing& d)
{
    d.RecalcExtent();
    return d.m_extent;
}

std::uint16_t Word(const std::vector<BYTE>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
}  // namespace

TEST(WmfWriter, HeadersOfTheThreeKinds)
{
    CDrawing d;
    MakeDrawing(d);
    // Placeable: 1000 units an inch, the box of the drawing, the checksum of the ten words before it.
    const std::vector<BYTE> placeable = Export(d, CKVWMF::kExportPlaceable);
    ASSERT_GT(placeable.size(), 22u);
    EXPECT_EQ(Word(placeable, 0) | Word(placeable, 2) << 16, 0x9AC6CDD7u);
    EXPECT_EQ(Word(placeable, 14), 1000);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= Word(placeable, i);
    EXPECT_EQ(Word(placeable, 20), sum);
    EXPECT_EQ(sum, Word(placeable, 6) ^ Word(placeable, 8) ^ Word(placeable, 10) ^ Word(placeable, 12) ^ 0x54F9);
    // The box is the drawing's width in thousandths of an inch and the twelve units' margin.
    EXPECT_NEAR(Word(placeable, 10) - Word(placeable, 6), 100 * 1000 / 25.4 + 12, 1.0);
    // The records set no map mode but do give the window's extent, the box's size (y first).
    std::vector<std::pair<int, int>> extents;
    bool mapMode = false;
    for (std::size_t at = 22 + 18; at + 6 <= placeable.size();) {
        const std::size_t words = Word(placeable, at) | static_cast<std::size_t>(Word(placeable, at + 2)) << 16;
        const std::uint16_t function = Word(placeable, at + 4);
        if (words < 3 || function == 0)
            break;
        if (function == 0x0103)
            mapMode = true;
        if (function == 0x020C && at + 10 <= placeable.size())
            extents.emplace_back(Word(placeable, at + 6), Word(placeable, at + 8));
        at += 2 * words;
    }
    EXPECT_FALSE(mapMode);
    const std::vector<std::pair<int, int>> box{{Word(placeable, 12) - Word(placeable, 8), Word(placeable, 10) - Word(placeable, 6)}};
    EXPECT_EQ(extents, box);

    // Enhanced: the description names the program and the title without its extension.
    const std::vector<BYTE> emf = Export(d, CKVWMF::kExportEnhanced, "plan.emf");
    const std::u16string expected = std::u16string(u"Ostrela Plenara") + u'\0' + u"plan" + u'\0' + u'\0';
    ASSERT_GT(emf.size(), 88u + 2 * expected.size());
    EXPECT_EQ(Word(emf, 60) | Word(emf, 62) << 16, expected.size());
    std::u16string description;
    for (std::size_t i = 0; i < expected.size(); ++i)
        description.push_back(static_cast<char16_t>(Word(emf, 88 + 2 * i)));
    EXPECT_EQ(description, expected);
    // Its frame is the drawing's size in hundredths of a millimetre.
    EXPECT_NEAR(static_cast<int>(Word(emf, 32)), 10000, 20);
}

TEST(WmfWriter, OurReaderGetsTheDrawingBack)
{
    CDrawing d;
    MakeDrawing(d);
    const CDRect drawn = ExtentOf(d);
    for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
        CDrawing back;
        ASSERT_EQ(Import(Export(d, kind), back), 0) << kind;
        EXPECT_GE(back.m_shapes.CountShapes(), d.m_shapes.CountShapes()) << kind;
        const CDRect read = ExtentOf(back);
        // Positions differ by where the file puts its origin; sizes agree within its units. A
        // placeable file is fitted to its box, which holds the writer's margin of twelve units.
        const double tolerance = kind == CKVWMF::kExportPlaceable ? 0.6 : 0.05;
        EXPECT_NEAR(read.Width(), drawn.Width(), tolerance) << kind;
        EXPECT_NEAR(read.Height(), drawn.Height(), tolerance) << kind;
    }
}

// Every kind, alone in a drawing, comes back from each kind of file at its size (a placeable file
// is fitted to its box, which holds the writer's margin).
TEST(WmfWriter, EveryKindComesBackAtItsSize)
{
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    CShapeBrush green;
    green.SetSolidColour(RGB(0, 160, 0));
    struct Case {
        const char* name;
        std::function<CShape*()> make;
    };
    const std::vector<Case> cases = {
        {"line", [&] { return new CLine(CDPoint(0, 0), CDPoint(30, 20), &pen, &none, 1); }},
        {"arc", [&] { return new CArc(CDPoint(0, 0), TRUE, 15.0, 30.0, 200.0, kArcAnticlockwise, &pen, &none, kArcOpen, 1); }},
        {"pie", [&] { return new CArc(CDPoint(0, 0), TRUE, 15.0, 0.0, 90.0, kArcAnticlockwise, &pen, &green, kArcPie, 1); }},
        {"filled circle", [&] { return new CCircle(CDPoint(5, 5), 12.0, 0.0, kArcAnticlockwise, &pen, &green, 1); }},
        {"Bezier curve", [&] {
             auto* curve = new CPolyCurve(pen, none, 1);
             curve->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
             curve->InsertNodes(CDPoint(0, 20), kNodeCubicControl);
             curve->InsertNodes(CDPoint(40, 20), kNodeCubicControl);
             curve->InsertNodes(CDPoint(40, 0), kNodeCubicEnd);
             curve->Recalc();
             return curve;
         }},
        {"group", [&] {
             auto* group = new CGroup();
             group->AddMember(new CLine(CDPoint(0, 0), CDPoint(10, 10), &pen, &none, 1));
             group->AddMember(new CLine(CDPoint(20, 0), CDPoint(35, 25), &pen, &none, 1));
             group->Recalc();
             return group;
         }},
        {"text", [&] {
             auto* text = new CText;
             text->m_string = "Ok";
             text->m_insertion = CDPoint(2, 2);
             text->m_style.EditStyle().m_height = 5.0;
             text->Recalc();
             return text;
         }},
    };
    for (const Case& c : cases) {
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        d.AddShape(c.make());
        const CDRect drawn = ExtentOf(d);
        for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
            CDrawing back;
            ASSERT_EQ(Import(Export(d, kind), back), 0);
            ASSERT_TRUE(back.m_shapes.HasShapes());
            const CDRect read = ExtentOf(back);
            // The placeable box's margin of twelve thousandths of an inch grows the smaller side
            // most; both sides take that factor.
            const double margin = 12 * 25.4 / 1000.0;
            const double small = std::min(drawn.Width(), drawn.Height());
            const double tolerance =
                kind == CKVWMF::kExportPlaceable ? margin / small * std::max(drawn.Width(), drawn.Height()) + 0.1 : 0.1;
            EXPECT_NEAR(read.Width(), drawn.Width(), tolerance);
            EXPECT_NEAR(read.Height(), drawn.Height(), tolerance);
        }
    }
}


// Every fill goes into the metafile as the screen paints it, with its outline: read back, each
// circle's place holds its outline and, but for the first, what fills it.
TEST(WmfWriter, ShapesOfEveryFillKindAreWritten)
{
    CDrawing d;
    MakeFilledCircles(d);
    for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        CDrawing back;
        ASSERT_EQ(Import(Export(d, kind), back), 0);
        const CDRect all = ExtentOf(back);
        // Where each circle lies in what was read: the row is fitted as a whole.
        const double step = all.Width() / 5.0;
        std::array<int, 5> outlines{}, fills{};
        for (CShape* s : Shapes(back)) {
            const CDRect e = s->StoredExtent();
            const int at = static_cast<int>(((e.left + e.right) / 2.0 - all.left) / step);
            ASSERT_GE(at, 0);
            ASSERT_LT(at, 5);
            // Outlines come as arcs, or as the polylines a painted outline is recorded as;
            // fills as filled shapes or as the picture of the painted body (in an enhanced
            // metafile clipped to its outline: a group).
            const bool picture = dynamic_cast<COSBitmap*>(s) != nullptr || dynamic_cast<CGroup*>(s) != nullptr;
            if (!picture && s->HasPen())
                ++outlines[static_cast<std::size_t>(at)];
            if (picture || s->GetBrush().GetKind() != kFillNone)
                ++fills[static_cast<std::size_t>(at)];
        }
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_GT(outlines[i], 0) << "circle " << i << " lost its outline";
            if (i > 0) {
                EXPECT_GT(fills[i], 0) << "circle " << i << " lost its fill";
            }
        }
    }
}

// A circle goes into a Windows metafile as two half arcs on its box, whose ends are rounded to
// whole units: read back, both halves lie on one circle.
TEST(WmfWriter, CirclesComeBackRound)
{
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    for (const auto& [centre, radius] : std::vector<std::pair<CDPoint, double>>{
             {{70.0, 30.0}, 20.0}, {{13.337, 41.129}, 7.3333}, {{150.0, 5.0}, 49.997}}) {
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        d.AddShape(new CLine(CDPoint(0, 0), CDPoint(1, 0), &pen, &none, 1));
        d.AddShape(new CCircle(centre, radius, 0.0, kArcAnticlockwise, &pen, &none, 1));
        for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + " kind " + std::to_string(kind));
            CDrawing back;
            ASSERT_EQ(Import(Export(d, kind), back), 0);
            std::vector<std::pair<CDPoint, double>> pieces;
            for (CShape* s : Shapes(back)) {
                if (auto* arc = dynamic_cast<CArc*>(s))
                    pieces.emplace_back(arc->Centre(), arc->Radius());
                else if (auto* circle = dynamic_cast<CCircle*>(s))
                    pieces.emplace_back(circle->Centre(), circle->Radius());
            }
            ASSERT_FALSE(pieces.empty());
            // A placeable file is fitted to its box, margin and all: its units are not exactly ours.
            const double size = kind == CKVWMF::kExportPlaceable ? 0.02 * radius : 0.05;
            for (const auto& [c, r] : pieces) {
                EXPECT_NEAR(c.x, pieces[0].first.x, 0.05);
                EXPECT_NEAR(c.y, pieces[0].first.y, 0.05);
                EXPECT_NEAR(r, pieces[0].second, 0.05);
                EXPECT_NEAR(r, radius, size);
            }
        }
    }
}

TEST(WmfWriter, TextGoesAsTextOnlyWhenItKeepsItsProperties)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    auto* text = new CText;
    text->m_string = "Ok";
    text->m_style.EditStyle().m_height = 5.0;
    text->Recalc();
    d.AddShape(text);
    for (const BOOL keep : {TRUE, FALSE}) {
        std::vector<BYTE> out;
        CKVWMF wmf;
        ASSERT_EQ(wmf.ExportMetafile(&out, CKVWMF::kExportEnhanced, &d, 1.0, CString("t.emf"), keep), 0);
        CDrawing back;
        ASSERT_EQ(Import(out, back), 0);
        int texts = 0;
        for (CShape* s : Shapes(back))
            texts += dynamic_cast<CText*>(s) != nullptr;
        EXPECT_EQ(texts > 0, keep == TRUE) << keep;
        EXPECT_TRUE(back.m_shapes.HasShapes()) << keep;
    }
}

TEST(WmfWriter, AnEmptyDrawingWritesAnEmptyMetafile)
{
    for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        EXPECT_EQ(CKVWMF::ReductionFactor(&d, 1.0, kind), 1.0) << kind;
        CDrawing back;
        EXPECT_EQ(Import(Export(d, kind), back), 0) << kind;
        EXPECT_FALSE(back.m_shapes.HasShapes()) << kind;
    }
}

TEST(WmfWriter, OversizedWindowsMetafilesNeedCoarserUnits)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(400, 0), &pen, &none, 1));
    EXPECT_EQ(CKVWMF::ReductionFactor(&d, 1.0, CKVWMF::kExportWindows), 10.0);
    EXPECT_EQ(CKVWMF::ReductionFactor(&d, 1.0, CKVWMF::kExportEnhanced), 1.0);
    // Written anyway, its units are ten times coarser: read back, it is a tenth of its size.
    CDrawing back;
    ASSERT_EQ(Import(Export(d, CKVWMF::kExportWindows), back), 0);
    EXPECT_NEAR(ExtentOf(back).Width(), 40.0, 0.1);
    // Ten times longer, the units are a hundred times coarser, and the factor says so.
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(4000, 0), &pen, &none, 1));
    EXPECT_EQ(CKVWMF::ReductionFactor(&d, 1.0, CKVWMF::kExportWindows), 100.0);
    CDrawing hundredth;
    ASSERT_EQ(Import(Export(d, CKVWMF::kExportWindows), hundredth), 0);
    EXPECT_NEAR(ExtentOf(hundredth).Width(), 40.0, 0.1);
}

// A drawing many metres long comes back from our own enhanced metafile at its size, with no
// warning: only the program's coordinate limit bounds what is read.
TEST(WmfWriter, LongDrawingsComeBackAtTheirSize)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    auto* rect = new CPolyCurve(pen, none, 1);
    rect->SetRect(CDRect(0, 19000, 4050, 0));
    d.AddShape(rect);
    CDrawing back;
    ASSERT_EQ(Import(Export(d, CKVWMF::kExportEnhanced), back), 0);
    const CDRect e = ExtentOf(back);
    EXPECT_NEAR(e.Width(), 4050.0, 1.0);
    EXPECT_NEAR(std::fabs(e.Height()), 19000.0, 1.0);
}

TEST(WmfWriter, IndependentRenderersTakeEveryKind)
{
    if (std::system("command -v wmf2svg >/dev/null && command -v wmf2gd >/dev/null && command -v emf2svg-conv >/dev/null") != 0)
        GTEST_SKIP() << "libwmf-bin and emf2svg are installed by scripts/install-deps.sh";
    CDrawing d;
    MakeDrawing(d);
    const std::string wmf = OutputPath("drawing.wmf"), placeable = OutputPath("drawing_placeable.wmf"),
                      emf = OutputPath("drawing.emf");
    Save(wmf, Export(d, CKVWMF::kExportWindows));
    Save(placeable, Export(d, CKVWMF::kExportPlaceable));
    Save(emf, Export(d, CKVWMF::kExportEnhanced));
    for (const std::string& in : {wmf, placeable}) {
        const std::string svg = in + ".svg", png = in + ".png";
        ASSERT_EQ(std::system(("wmf2svg -o " + svg + " " + in + " >/dev/null 2>&1").c_str()), 0) << in;
        ASSERT_EQ(std::system(("wmf2gd -t png -o " + png + " " + in + " >/dev/null 2>&1").c_str()), 0) << in;
        const std::string text = ReadText(svg);
        EXPECT_NE(text.find("fill:red"), std::string::npos) << in;
        EXPECT_GT(std::filesystem::file_size(png), 500u) << in;
    }
    const std::string svg = emf + ".svg";
    ASSERT_EQ(std::system(("emf2svg-conv -i " + emf + " -o " + svg + " >/dev/null 2>&1").c_str()), 0);
    const std::string text = ReadText(svg);
    // The picture, for a look: the renderer's drawing of what we wrote.
    QSvgRenderer renderer(QString::fromStdString(svg));
    ASSERT_TRUE(renderer.isValid());
    QImage picture(renderer.defaultSize() * 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    EXPECT_TRUE(picture.save(QString::fromStdString(emf + ".png")));
    EXPECT_GE(std::count(text.begin(), text.end(), 'A'), 4) << "the arc and the circle as elliptic arcs";
    EXPECT_NE(text.find("#FF0000"), std::string::npos) << "the filled rectangle keeps its colour";
}

namespace {
// A 4 x 2 picture of distinct colours, 40 x 20 mm with its lower left corner at (10, 10); with
// turned, a quarter turn anticlockwise about that corner.
COSBitmap* MakePicture(bool turned)
{
    auto* picture = new COSBitmap();
    EXPECT_TRUE(picture->Image().Create(4, 2, 24));
    const COLORREF colours[8] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                 RGB(0, 255, 255), RGB(255, 0, 255), RGB(0, 0, 0), RGB(128, 128, 128)};
    for (int i = 0; i < 8; ++i)
        picture->Image().SetPixelFast(i % 4, i / 4, colours[i]);
    picture->SetLayer(1, nullptr);
    picture->SetPixelSize(FALSE, 2, CDSize(40, 20), 72);
    if (turned) {
        CKVXForm& x = picture->m_xform;
        x = CKVXForm(0.0, x.m11, -x.m22, 0.0, 0.0, 0.0);
    }
    picture->m_xform.dx = 10;
    picture->m_xform.dy = 10;
    picture->Refresh();
    picture->Recalc();
    return picture;
}

COSBitmap* FirstPicture(const CDrawing& d)
{
    for (POSITION pos = d.m_shapes.GetHeadPosition(); pos;)
        if (auto* p = dynamic_cast<COSBitmap*>(d.m_shapes.GetNextShape(pos)))
            return p;
    return nullptr;
}
}  // namespace

// Pictures go into every kind as bitmap records and come back with their pixels and size; a
// turned picture keeps its turn in an enhanced metafile.
TEST(WmfWriter, PicturesGoAsBitmapRecordsAndComeBack)
{
    for (bool turned : {false, true}) {
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        COSBitmap* original = MakePicture(turned);
        d.AddShape(original);
        std::vector<COLORREF> pixels;
        ASSERT_TRUE(original->Image().ReadPixels(&pixels));
        const CDRect drawn = ExtentOf(d);
        for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportPlaceable, CKVWMF::kExportEnhanced}) {
            if (turned && kind != CKVWMF::kExportEnhanced)
                continue;
            SCOPED_TRACE(std::string(turned ? "turned" : "upright") + " kind " + std::to_string(kind));
            CDrawing back;
            ASSERT_EQ(Import(Export(d, kind), back), 0);
            COSBitmap* picture = FirstPicture(back);
            ASSERT_NE(picture, nullptr);
            std::vector<COLORREF> read;
            ASSERT_TRUE(picture->Image().ReadPixels(&read));
            EXPECT_EQ(read, pixels);
            const CDRect e = ExtentOf(back);
            const double tolerance = kind == CKVWMF::kExportPlaceable ? 1.0 : 0.1;
            EXPECT_NEAR(e.Width(), drawn.Width(), tolerance);
            EXPECT_NEAR(e.Height(), drawn.Height(), tolerance);
            if (turned) {
                EXPECT_NEAR(picture->m_xform.m11, 0.0, 1e-6);
                EXPECT_GT(picture->m_xform.m12, 0.0) << "the picture's rows run upwards";
            }
        }
    }
}

TEST(WmfWriter, IndependentRenderersTakePictures)
{
    if (std::system("command -v wmf2svg >/dev/null && command -v emf2svg-conv >/dev/null") != 0)
        GTEST_SKIP() << "libwmf-bin and emf2svg are installed by scripts/install-deps.sh";
    CDrawing d;
    MakeDrawing(d);
    d.AddShape(MakePicture(false));
    const std::string wmf = OutputPath("picture.wmf"), emf = OutputPath("picture.emf");
    Save(wmf, Export(d, CKVWMF::kExportPlaceable));
    Save(emf, Export(d, CKVWMF::kExportEnhanced));
    ASSERT_EQ(std::system(("wmf2svg -o " + wmf + ".svg " + wmf + " >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(std::system(("wmf2gd -t png -o " + wmf + ".png " + wmf + " >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(std::system(("emf2svg-conv -i " + emf + " -o " + emf + ".svg >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(ReadText(wmf + ".svg").find("<image"), std::string::npos);
    EXPECT_NE(ReadText(emf + ".svg").find("<image"), std::string::npos);
    QSvgRenderer renderer(QString::fromStdString(emf + ".svg"));
    ASSERT_TRUE(renderer.isValid());
    QImage image(renderer.defaultSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    EXPECT_TRUE(image.save(QString::fromStdString(emf + ".png")));
}

namespace {
// The 4 x 2 picture with its third pixel white and white made transparent; with turned, a
// sixth of a turn anticlockwise about its lower left corner, so that its upright box holds
// corners the picture does not cover.
COSBitmap* MakeKeyedPicture(bool turned)
{
    COSBitmap* picture = MakePicture(false);
    picture->Image().SetPixelFast(2, 0, RGB(255, 255, 255));
    if (turned) {
        const double a = kPi / 6;
        CKVXForm& x = picture->m_xform;
        const double sx = x.m11, sy = x.m22;
        x = CKVXForm(sx * std::cos(a), sx * std::sin(a), -sy * std::sin(a), sy * std::cos(a), 10.0, 10.0);
    }
    picture->SetTransparency(TRUE);
    picture->Refresh();
    picture->Recalc();
    return picture;
}

// What a Windows metafile's pictures leave on a white page at a point in logical units: each
// picture record (META_STRETCHDIB) whose box holds the point combines its pixel there with the
// page by its raster operation, in the file's order. The file's own words are read: a reader
// that turns the records into shapes has no use for their raster operations.
COLORREF PageColourAt(const std::vector<BYTE>& wmf, double x, double y)
{
    constexpr std::size_t kHeaderBytes = 18;
    constexpr std::uint16_t kStretchDib = 0x0F43;
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(wmf[at] | wmf[at + 1] << 8); };
    auto i16 = [&](std::size_t at) { return static_cast<std::int16_t>(u16(at)); };
    auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(u16(at) | u16(at + 2) << 16); };
    COLORREF page = RGB(255, 255, 255);
    for (std::size_t at = kHeaderBytes; at + 6 <= wmf.size();) {
        const std::size_t size = 2 * static_cast<std::size_t>(static_cast<std::uint32_t>(i32(at)));
        if (size < 6 || at + size > wmf.size())
            break;
        if (u16(at + 4) == kStretchDib) {
            const std::size_t p = at + 6;
            const std::uint32_t rop = u16(p) | u16(p + 2) << 16;
            const double h = i16(p + 14), w = i16(p + 16), top = i16(p + 18), left = i16(p + 20);
            const std::size_t dib = p + 22;
            if (x >= left && x < left + w && y >= top && y < top + h) {
                const std::int32_t sw = i32(dib + 4), sh = i32(dib + 8);
                const auto column = static_cast<std::size_t>((x - left) / w * sw);
                const auto rowFromTop = static_cast<std::int32_t>((y - top) / h * sh);
                const std::size_t stride = (static_cast<std::size_t>(sw) * 3 + 3) / 4 * 4;
                const std::size_t px = dib + 40 + static_cast<std::size_t>(sh - 1 - rowFromTop) * stride + column * 3;
                const COLORREF pixel = RGB(wmf[px + 2], wmf[px + 1], wmf[px]);
                switch (rop) {
                case SRCAND: page &= pixel; break;
                case SRCPAINT: page |= pixel; break;
                default: page = pixel; break;
                }
            }
        }
        at += size;
    }
    return page;
}
}  // namespace

// A keyed picture keeps its key, and a turned one its turn: the enhanced metafile carries the
// key colour and the turn, and our reader gets the picture back keyed; the Windows forms lay
// the picture, as the page shows it, through a mask, so that the page shows where the key
// pixels and the corners of the upright box are.
TEST(WmfWriter, KeyedAndTurnedPicturesShowAsOnThePage)
{
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        COSBitmap* original = MakeKeyedPicture(turned);
        d.AddShape(original);
        std::vector<COLORREF> pixels;
        ASSERT_TRUE(original->Image().ReadPixels(&pixels));
        const CDRect drawn = ExtentOf(d);

        CDrawing back;
        ASSERT_EQ(Import(Export(d, CKVWMF::kExportEnhanced), back), 0);
        COSBitmap* picture = FirstPicture(back);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->m_transparent);
        std::vector<COLORREF> read;
        ASSERT_TRUE(picture->Image().ReadPixels(&read));
        ASSERT_EQ(read.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(picture->IsKeyColour(read[i]) != FALSE, i == 2) << "pixel " << i;
        EXPECT_NEAR(ExtentOf(back).Width(), drawn.Width(), 0.1);

        const std::vector<BYTE> wmf = Export(d, CKVWMF::kExportWindows);
        // Hundredths of a millimetre from the top left corner of the drawing, y down.
        auto logical = [&](const CDPoint& p) { return CDPoint((p.x - drawn.left) * 100, (drawn.top - p.y) * 100); };
        for (int i = 0; i < 8; ++i) {
            const CDPoint centre = original->m_xform.TransformPoint(CDPoint(i % 4 + 0.5, 2 - i / 4 - 0.5));
            const CDPoint at = logical(centre);
            const COLORREF expected = i == 2 ? RGB(255, 255, 255) : pixels[static_cast<std::size_t>(i)];
            EXPECT_EQ(PageColourAt(wmf, at.x, at.y), expected) << "pixel " << i;
        }
        if (turned) {
            // The top left corner of the upright box lies outside the turned picture.
            EXPECT_EQ(PageColourAt(wmf, 50, 50), RGB(255, 255, 255));
            Save(OutputPath("keyed_turned_picture.wmf"), Export(d, CKVWMF::kExportPlaceable));
            Save(OutputPath("keyed_turned_picture.emf"), Export(d, CKVWMF::kExportEnhanced));
        }
    }
}

// A Windows metafile holds curves as point lists, cut by the metafile curve tightness alone: a
// fine tightness makes many more points than a coarse one, as the other vector exports do.
TEST(WmfWriter, CurvesFollowTheMetafileTightness)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    auto* curve = new CPolyCurve(pen, none, 1);
    curve->AddTailNode(new CDPointType(0, 0, kNodeMoveTo));
    curve->AddTailNode(new CDPointType(30, 60, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(70, -60, kNodeCubicControl));
    curve->AddTailNode(new CDPointType(100, 0, kNodeCubicEnd));
    curve->Recalc();
    d.AddShape(curve);
    // The points of the polyline records (function 0x0325), after the 18-byte header.
    const auto points = [&d](double tightness) {
        CKVWMF wmf;
        wmf.m_useTightness = TRUE;
        wmf.m_tightness = tightness;
        std::vector<BYTE> out;
        EXPECT_EQ(wmf.ExportMetafile(&out, CKVWMF::kExportWindows, &d, 1.0, CString("curve.wmf")), 0);
        constexpr std::uint16_t kPolyline = 0x0325;
        int count = 0;
        for (std::size_t at = 18; at + 6 <= out.size();) {
            const std::uint32_t words = Word(out, at) | static_cast<std::uint32_t>(Word(out, at + 2)) << 16;
            if (words < 3)
                break;
            if (Word(out, at + 4) == kPolyline)
                count += Word(out, at + 6);
            at += std::size_t{words} * 2;
        }
        return count;
    };
    const int fine = points(0.001), coarse = points(1.0);
    EXPECT_GT(coarse, 2);
    EXPECT_GT(fine, 4 * coarse) << "fine " << fine << ", coarse " << coarse;
}


// Painted bodies are pictures of their size on paper at the export's picture resolution: two
// painted 60 x 36 mm rectangles and a hundred and fifty painted 5 x 3 mm ones make metafiles of a
// sensible size.
TEST(WmfWriter, PaintedBodiesAreOfTheirSizeOnPaper)
{
    CShapePen pen;
    pen.SetDefault();
    CDrawing circles;
    MakeFilledCircles(circles);
    // The fills of the circles: graduated, texture and pattern.
    std::vector<CShapeBrush> painted;
    int i = 0;
    for (CShape* s : Shapes(circles))
        if (i++ >= 2)
            painted.push_back(s->GetBrush());
    struct Case {
        const char* what;
        int columns, rows;
        double width, height;
        std::size_t limit;
    } cases[] = {{"two large", 2, 1, 60.0, 36.0, 1'500'000}, {"150 small", 15, 10, 5.0, 3.0, 3'000'000}};
    for (const Case& c : cases) {
        for (const CShapeBrush& brush : painted) {
            CDrawing d;
            d.m_lineTypes.ResetToDefaults();
            for (int row = 0; row < c.rows; ++row)
                for (int column = 0; column < c.columns; ++column) {
                    auto* rect = new CPolyCurve(pen, brush, 1);
                    const double x = column * (c.width + 2.0), y = row * (c.height + 2.0);
                    rect->SetRect(CDRect(x, y + c.height, x + c.width, y));
                    d.AddShape(rect);
                }
            for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportEnhanced}) {
                const std::vector<BYTE> bytes = Export(d, kind);
                EXPECT_LT(bytes.size(), c.limit) << c.what << " fill " << brush.GetKind() << " kind " << kind;
            }
        }
    }
}

// A painted body goes into an enhanced metafile as a picture clipped to its outline. Past the
// outline the picture holds only colours of the body's own edge: a reader whose clip falls a
// pixel or two outside the shape (rounded to its pixels, or smoothed) shows the body there,
// never a key colour of the writer's.
TEST(WmfWriter, PaintedBodiesCarryNoColourPastTheirEdge)
{
    CDrawing d;
    MakeFilledCircles(d);
    const std::vector<BYTE> emf = Export(d, CKVWMF::kExportEnhanced);
    const auto u32 = [&emf](std::size_t at) {
        return at + 4 <= emf.size() ? static_cast<std::uint32_t>(Word(emf, at) | Word(emf, at + 2) << 16) : 0u;
    };
    constexpr std::uint32_t kSelectClipPath = 67, kStretchDIBits = 81;
    int bodies = 0;
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        const std::uint32_t type = u32(at), size = u32(at + 4);
        if (size < 8 || at + size > emf.size())
            break;
        if (type == kStretchDIBits && previous == kSelectClipPath) {
            const std::size_t info = at + u32(at + 48), bits = at + u32(at + 56);
            const auto width = static_cast<std::int32_t>(u32(info + 4));
            const auto height = std::abs(static_cast<std::int32_t>(u32(info + 8)));
            const unsigned bitCount = Word(emf, info + 14);
            ASSERT_TRUE(bitCount == 8 || bitCount == 24) << bitCount;
            const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
            const auto colour = [&](int x, int y) {
                const std::size_t p = bits + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * bitCount / 8;
                const std::size_t c = bitCount == 8 ? info + u32(info) + 4 * static_cast<std::size_t>(emf[p]) : p;
                return RGB(emf[c + 2], emf[c + 1], emf[c]);
            };
            // Each circle's picture spans its box: the circle is half the picture across.
            std::set<COLORREF> inside, past;
            const double r = width / 2.0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const double from = std::hypot(x + 0.5 - r, y + 0.5 - height / 2.0);
                    if (from > r + 1.5)
                        past.insert(colour(x, y));
                    else if (from < r - 1.0)
                        inside.insert(colour(x, y));
                }
            EXPECT_FALSE(past.empty()) << "body " << bodies;
            for (const COLORREF c : past)
                EXPECT_TRUE(inside.count(c)) << "body " << bodies << " shows colour " << std::hex << c << " past its edge";
            ++bodies;
        }
        previous = type;
        at += size;
    }
    EXPECT_EQ(bodies, 3);   // graduated, texture and pattern
}

// An independent renderer (Inkscape) draws the painted bodies of both metafile kinds as the
// program does: ink inside each painted circle and none at the corners of its box, and a pattern
// drawn in hairlines keeps its ink in a 60 x 36 mm rectangle.
TEST(WmfWriter, InkscapeDrawsPaintedBodiesWithinTheirShapes)
{
    if (std::system("command -v inkscape >/dev/null") != 0)
        GTEST_SKIP() << "Inkscape is installed by scripts/install-deps.sh";
    CDrawing d;
    MakeFilledCircles(d);
    CShapePen pen;
    pen.SetDefault();
    const CShapeBrush hairlines = Shapes(d)[4]->GetBrush();
    auto* rect = new CPolyCurve(pen, hairlines, 1);
    const CDRect box(0, -10, 60, -46);
    rect->SetRect(box);
    d.AddShape(rect);
    const CDRect all = ExtentOf(d);
    for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportEnhanced}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const std::string in = OutputPath(kind == CKVWMF::kExportEnhanced ? "bodies.emf" : "bodies.wmf");
        const std::string png = in + ".png";
        Save(in, Export(d, kind));
        std::filesystem::remove(png);
        ASSERT_EQ(std::system(("inkscape --export-type=png --export-dpi=96 --export-background=white "
                               "--export-background-opacity=1 --export-filename=" + png + " " + in +
                               " >/dev/null 2>&1").c_str()),
                  0);
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        picture = picture.convertToFormat(QImage::Format_RGB32);
        // Drawing coordinates to the picture, which spans the drawing's extent.
        const auto at = [&](double x, double y) {
            return QPoint(static_cast<int>((x - all.left) / all.Width() * picture.width()),
                          static_cast<int>((all.top - y) / all.Height() * picture.height()));
        };
        const auto inked = [&](QPoint p) {
            const QRgb c = picture.pixel(std::clamp(p.x(), 0, picture.width() - 1), std::clamp(p.y(), 0, picture.height() - 1));
            return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
        };
        const auto share = [&](double left, double top, double right, double bottom, const CDPoint* centre, double radius) {
            long ink = 0, count = 0;
            for (double y = bottom; y <= top; y += 0.2)
                for (double x = left; x <= right; x += 0.2) {
                    if (centre && std::hypot(x - centre->x, y - centre->y) > radius)
                        continue;
                    ++count;
                    ink += inked(at(x, y));
                }
            return count ? static_cast<double>(ink) / count : 0.0;
        };
        for (int i = 2; i < 5; ++i) {
            const CDPoint c = FilledCircleCentre(i);
            const double r = kCircleRadius;
            EXPECT_GT(share(c.x - r, c.y + r, c.x + r, c.y - r, &c, 0.8 * r), 0.03) << "circle " << i;
            for (const double sx : {-1.0, 1.0})
                for (const double sy : {-1.0, 1.0})
                    EXPECT_FALSE(inked(at(c.x + sx * 0.9 * r, c.y + sy * 0.9 * r)))
                        << "circle " << i << " inks its box's corner " << sx << " " << sy;
        }
        EXPECT_GT(share(box.left + 2, box.top - 2, box.right - 2, box.bottom + 2, nullptr, 0.0), 0.02)
            << "the hairline pattern lost its ink";
    }
}

// A masked object's mask is turned into the region its members are clipped to; the metafile
// gets no path of it that nothing fills, strokes or clips to (a reader that strokes an unused
// path would draw the mask's outline). Every path the file holds is used by its next record.
TEST(WmfWriter, NoPathIsLeftUnused)
{
    for (const int sense : {kMaskOutside, kMaskInside}) {
        SCOPED_TRACE(sense);
        CDrawing d;
        d.m_lineTypes.ResetToDefaults();
        CShapePen pen;
        pen.SetDefault();
        CShapeBrush none;
        none.SetNone();
        CShapeBrush red;
        red.SetSolidColour(RGB(255, 0, 0));
        auto* masked = new CGroup();
        masked->AddMember(new CLine(CDPoint(10, 30), CDPoint(90, 30), &pen, &none, 1));
        auto* filled = new CPolyCurve(pen, red, 1);
        filled->SetRect(CDRect(20, 50, 80, 10));
        masked->AddMember(filled);
        auto* mask = new CPath(kLayerAny, kPathDrawing);
        mask->SetToRectangle(CDRect(40, 40, 60, 20));
        masked->SetMask(mask);
        masked->SetMaskSense(sense);
        masked->Recalc();
        d.AddShape(masked);
        const std::vector<BYTE> emf = Export(d, CKVWMF::kExportEnhanced);
        constexpr std::uint32_t kBeginPath = 59, kEndPath = 60, kFillPath = 62, kStrokeAndFillPath = 63,
                                kStrokePath = 64, kSelectClipPath = 67;
        const auto dword = [&emf](std::size_t at) {
            return static_cast<std::uint32_t>(Word(emf, at)) | static_cast<std::uint32_t>(Word(emf, at + 2)) << 16;
        };
        std::vector<std::uint32_t> types;
        for (std::size_t at = 0; at + 8 <= emf.size();) {
            const std::uint32_t size = dword(at + 4);
            types.push_back(dword(at));
            if (size < 8)
                break;
            at += size;
        }
        int paths = 0;
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (types[i] == kBeginPath)
                ++paths;
            if (types[i] != kEndPath)
                continue;
            ASSERT_LT(i + 1, types.size());
            const std::set<std::uint32_t> users = {kFillPath, kStrokeAndFillPath, kStrokePath, kSelectClipPath};
            EXPECT_TRUE(users.count(types[i + 1])) << "record " << i + 1 << " of type " << types[i + 1];
        }
        // The filled member's own path is still there.
        EXPECT_GE(paths, 1);
    }
}

// The Windows Metafile / Export pattern mode decides how a pattern that the shape keeps laid out
// as tiles goes into the file: Mode 1 draws the tiles as vectors, Mode 2 (the default) paints the
// body as a picture.
TEST(WmfWriter, ThePatternModeChoosesBetweenTheLaidOutTilesAndAPicture)
{
    CDrawing d;
    MakeFilledCircles(d);
    CShape* patterned = nullptr;
    for (CShape* s : Shapes(d))
        if (s->GetBrush().IsPattern())
            patterned = s;
    ASSERT_NE(patterned, nullptr);
    CShapePen tilePen;
    tilePen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    auto* tiles = new CShapeListD(1);
    tiles->AddShape(new CLine(CDPoint(150, 10), CDPoint(170, 30), &tilePen, &none, 1));
    patterned->SetFillGeometry(tiles);

    const auto pictures = [&d](int patternMode) {
        std::vector<BYTE> out;
        CKVWMF wmf;
        wmf.m_patternMode = patternMode;
        EXPECT_EQ(wmf.ExportMetafile(&out, CKVWMF::kExportWindows, &d, 1.0, CString("plan.wmf")), 0);
        constexpr std::size_t kHeaderBytes = 18;
        constexpr std::uint16_t kStretchDib = 0x0F43;
        int count = 0;
        for (std::size_t at = kHeaderBytes; at + 6 <= out.size();) {
            const std::size_t size = 2 * (static_cast<std::size_t>(Word(out, at)) | static_cast<std::size_t>(Word(out, at + 2)) << 16);
            if (size < 6 || at + size > out.size())
                break;
            if (Word(out, at + 4) == kStretchDib)
                ++count;
            at += size;
        }
        return count;
    };
    const int painted = pictures(1);
    const int vectors = pictures(0);
    // The graduated and texture bodies are pictures either way; only the pattern's changes.
    EXPECT_EQ(painted - vectors, 1) << painted << " " << vectors;
}

// A pattern laid out as tiles goes into the file cut at the outline: read back, nothing lies
// past the circle, whose box corners the uncut tiles would reach into.
TEST(WmfWriter, LaidOutPatternTilesStayInsideTheOutline)
{
    CDrawing full;
    MakeFilledCircles(full);
    CShape* patterned = nullptr;
    for (CShape* s : Shapes(full))
        if (s->GetBrush().IsPattern())
            patterned = s;
    ASSERT_NE(patterned, nullptr);
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    CShape* circle = static_cast<CShape*>(patterned->Duplicate());
    circle->Recalc();
    EXPECT_EQ(circle->GetFillGeometry(), nullptr) << "the export lays the tiles: the shape keeps none";
    d.AddShape(circle);
    for (int kind : {CKVWMF::kExportWindows, CKVWMF::kExportEnhanced}) {
        SCOPED_TRACE(kind);
        std::vector<BYTE> out;
        CKVWMF wmf;
        wmf.m_patternMode = 0;
        ASSERT_EQ(wmf.ExportMetafile(&out, kind, &d, 1.0, CString("plan.wmf")), 0);
        CDrawing back;
        ASSERT_EQ(Import(out, back), 0);
        const CDRect box = ExtentOf(back);
        const CDPoint centre((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
        EXPECT_NEAR(box.Width(), 2.0 * kCircleRadius, 0.2);
        int tiles = 0;
        for (CShape* s : Shapes(back)) {
            CDPoint a, b;
            ASSERT_TRUE(s->GetStartPoint(&a) && s->GetEndPoint(&b));
            EXPECT_LE(a.Distance(centre), kCircleRadius + 0.1) << a.x << "," << a.y;
            EXPECT_LE(b.Distance(centre), kCircleRadius + 0.1) << b.x << "," << b.y;
            ++tiles;
        }
        EXPECT_GT(tiles, 20);
    }
}

// "Use Arc and Circle commands" decides for a solid circle's body as for its outline: an ellipse
// record for both, or neither.
TEST(WmfWriter, ASolidCircleIsAnEllipseOnlyWithArcCommands)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 160, 0));
    d.AddShape(new CCircle(CDPoint(20, 20), 15.0, 0.0, kArcAnticlockwise, &pen, &solid, 1));
    const auto records = [&d](int useArcs) {
        std::vector<BYTE> out;
        CKVWMF wmf;
        wmf.m_useArcs = useArcs;
        EXPECT_EQ(wmf.ExportMetafile(&out, CKVWMF::kExportWindows, &d, 1.0, CString("plan.wmf")), 0);
        constexpr std::size_t kHeaderBytes = 18;
        constexpr std::uint16_t kEllipse = 0x0418, kArc = 0x0817;
        std::pair<int, int> count{0, 0};
        for (std::size_t at = kHeaderBytes; at + 6 <= out.size();) {
            const std::size_t size = 2 * (static_cast<std::size_t>(Word(out, at)) | static_cast<std::size_t>(Word(out, at + 2)) << 16);
            if (size < 6 || at + size > out.size())
                break;
            count.first += Word(out, at + 4) == kEllipse;
            count.second += Word(out, at + 4) == kArc;
            at += size;
        }
        return count;
    };
    EXPECT_EQ(records(0), (std::pair<int, int>{0, 0}));
    const auto withArcs = records(1);
    EXPECT_EQ(withArcs.first, 1);
}
