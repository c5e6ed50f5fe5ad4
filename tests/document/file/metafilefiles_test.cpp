// Metafiles through the document: the export and import option dialogs, the refusal of a
// drawing too large for a Windows metafile, and the shapes read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <set>

#include "dialogs/formats/bitmapexportdlg.h"
#include "dialogs/formats/wmfexpdlg.h"
#include "document/core/rasterexport.h"
#include "platform/image/kvimage.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/shapeids.h"
#include "shapes/curves/polycurve.h"
#include "text/text.h"
#include "tests/document/file/filefixture.h"
#include "tests/formats/wmf/filledcircles.h"
#include "tests/formats/wmf/wmftestsupport.h"
#include "tests/support/testoutput.h"

namespace {
// A drawing too large for a Windows metafile is written only after the user agrees to coarser
// units.
TEST(MetafileFiles, GoOutAndComeBackThroughTheirOptionDialogs)
{
    const std::filesystem::path dir = TestOutputFolder("metafilefiles");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    {
        CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, (dir / "none.wmf").c_str(), nullptr), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "none.wmf"));
    for (const char* name : {"plan.emf", "plan.wmf"}) {
        const std::string path = (dir / name).string();
        {
            CModalDialogHook ok([](CDialog& dialog) {
                EXPECT_NE(dynamic_cast<CWMFExpDlg*>(&dialog), nullptr);
                return IDOK;
            });
            EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << name;
            EXPECT_EQ(ok.Calls(), 1) << name;
        }
        CTestDoc reader;
        CModalDialogHook ok([](CDialog& dialog) {
            EXPECT_NE(dynamic_cast<CWMFImpDlg*>(&dialog), nullptr);
            return IDOK;
        });
        EXPECT_EQ(reader.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1) << name;
        EXPECT_EQ(reader.doc.Insertion().drawing.m_shapes.CountShapes(), 2) << name;
        CDRect extent;
        reader.doc.Insertion().drawing.m_shapes.UnionStoredRects(&extent);
        EXPECT_NEAR(extent.Width(), 200.0, 2.0) << name;   // a placeable file fits its box
        EXPECT_NEAR(extent.Height(), 50.0, 0.5) << name;
    }
    EXPECT_TRUE(answers.Shown().empty());

    t.doc.m_drawing.AddShape(new CLine(CDPoint(0.0, 0.0), CDPoint(900.0, 0.0), &t.doc.m_drawVar.m_pen,
                                       &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    answers.QueueAnswer(IDCANCEL);
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, (dir / "wide.wmf").c_str(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "wide.wmf"));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20152});
    EXPECT_NE(answers.Shown().back().text.str().find("a factor of 10 in"), std::string::npos);
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, (dir / "wide.emf").c_str(), nullptr), 1);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20152}) << "enhanced metafiles hold it as it is";
    // Ten times wider, the factor shown is the one applied.
    t.doc.m_drawing.AddShape(new CLine(CDPoint(0.0, 0.0), CDPoint(9000.0, 0.0), &t.doc.m_drawVar.m_pen,
                                       &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    answers.QueueAnswer(IDCANCEL);
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, (dir / "wider.wmf").c_str(), nullptr), 0);
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{20152, 20152}));
    EXPECT_NE(answers.Shown().back().text.str().find("a factor of 100 in"), std::string::npos);
}

// The record types of an enhanced metafile, in the order written.
std::multiset<std::uint32_t> EmfRecordTypes(const std::vector<char>& bytes)
{
    std::multiset<std::uint32_t> types;
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const std::uint32_t size = word(at + 4);
        if (size < 8)
            break;
        types.insert(word(at));
        at += size;
    }
    return types;
}

// Setup > Customise > Operation...: "Use Arc and Circle commands" of the metafile group writes a
// circle as the metafile's own curve records, or without it as stepped lines.
TEST(MetafileFiles, TheArcOptionChoosesArcRecordsOrSteppedLines)
{
    constexpr std::uint32_t kEmrEllipse = 42, kEmrArc = 45, kEmrArcTo = 55, kEmrPolyBezier16 = 85;
    const std::filesystem::path dir = TestOutputFolder("metafilefiles");
    std::filesystem::create_directories(dir);
    CTestDoc t;
    t.doc.m_drawing.AddShape(new CCircle(CDPoint(100.0, 50.0), CDPoint(140.0, 50.0), 0, &t.doc.m_drawVar.m_pen,
                                         nullptr, t.doc.CurrentLayer()));
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    std::vector<char> written[2];
    for (const int arcs : {1, 0}) {
        t.doc.Display()->m_metaArcs = arcs;
        const std::filesystem::path path = dir / (arcs ? "arcs.emf" : "stepped.emf");
        ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.string().c_str(), nullptr), 1);
        std::ifstream in(path, std::ios::binary);
        written[arcs].assign(std::istreambuf_iterator<char>(in), {});
        const std::multiset<std::uint32_t> types = EmfRecordTypes(written[arcs]);
        const std::size_t curves = types.count(kEmrEllipse) + types.count(kEmrArc) + types.count(kEmrArcTo)
                                   + types.count(kEmrPolyBezier16);
        if (arcs)
            EXPECT_GT(curves, 0u);
        else
            EXPECT_EQ(curves, 0u);
    }
    EXPECT_NE(written[0], written[1]);
}

// "Calculate clipped vectors on metafile": a masked object goes into the file as the pieces that
// show, or as its whole members under a clip region for the reader to apply. Read back by a
// reader that keeps the vectors and leaves the clipping, the first gives only the piece inside
// the mask, the second the whole member.
TEST(MetafileFiles, TheClippedVectorOptionWritesThePiecesOrTheWholeMembers)
{
    const std::filesystem::path dir = TestOutputFolder("metafilefiles");
    std::filesystem::create_directories(dir);
    CTestDoc t;
    const int layer = t.doc.CurrentLayer();
    // A frame line under the drawing, and a line from x = 10 to 90 shown only from 40 to 60.
    t.doc.m_drawing.AddShape(new CLine(CDPoint(0.0, 0.0), CDPoint(100.0, 0.0), &t.doc.m_drawVar.m_pen, nullptr, layer));
    auto masked = std::make_unique<CGroup>();
    auto* member = new CLine(CDPoint(10.0, 30.0), CDPoint(90.0, 30.0), &t.doc.m_drawVar.m_pen, nullptr, layer);
    member->Recalc();
    masked->AddMember(member);
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(40.0, 40.0, 60.0, 20.0));
    masked->SetMask(mask);
    masked->SetMaskSense(kMaskOutside);
    masked->Recalc();
    t.doc.m_drawing.AddShape(masked.release());
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    for (const int calculate : {1, 0}) {
        SCOPED_TRACE(calculate);
        t.doc.Display()->m_metaClipVectors = calculate;
        const std::filesystem::path path = dir / (calculate ? "pieces.emf" : "members.emf");
        ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.string().c_str(), nullptr), 1);
        CTestDoc reader;
        ASSERT_EQ(reader.doc.ImportFileByType(kFileTypeImport, path.string().c_str(), TRUE), 1);
        // The widths of what was read, the frame line's 100 first.
        std::multiset<double, std::greater<>> widths;
        CShapeList& read = reader.doc.Insertion().drawing.m_shapes;
        for (POSITION pos = read.GetHeadPosition(); pos;) {
            CDRect e;
            read.GetNextShape(pos)->GetExtent(&e);
            widths.insert(e.Width());
        }
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_NEAR(*widths.begin(), 100.0, 0.1);
        EXPECT_NEAR(*std::next(widths.begin()), calculate ? 20.0 : 80.0, 0.1);
    }
}

// Text aligned right or centred on its point, written with a font the machine lacks and that
// font's spacing: File > Import lays it in the face it has, ending at the point or centred on it
// (a line through the point marks it in what was read).
TEST(MetafileFiles, AlignedTextIsPlacedAsItIsDrawn)
{
    using namespace wmftest;
    const std::filesystem::path dir = TestOutputFolder("metafiletext");
    std::filesystem::create_directories(dir);
    auto font = [](const std::u16string& face) {
        Words w = {1, W(-500), 0, 0, 0, 400, 0, 0};
        std::u16string name = face;
        name.resize(32, u'\0');
        for (std::size_t i = 0; i < name.size(); i += 2)
            w.push_back(Pair16(name[i], name[i + 1]));
        return Record{82, w};
    };
    // EXTTEXTOUTW of "Hx" at (x, y) with the writer's spacing, 7 mm and 6 mm.
    auto spaced = [](int x, int y) {
        Words w = {0, 0, 0, 0, 1, FloatWord(1.0f), FloatWord(1.0f), W(x), W(y), 2, 76, 0, 0, 0, 0, 0, 80,
                   Pair16(u'H', u'x'), 700, 600};
        return Record{84, w};
    };
    constexpr std::uint32_t kRight = 2, kCentre = 6, kBaseline = 24;
    const std::string path = (dir / "aligned.emf").string();
    const Bytes bytes = MetricEmf({font(u"Calibri"), {37, {1}}, Poly(4, {{3000, 0}, {3000, 3000}}),
                                   {22, {kRight | kBaseline}}, spaced(3000, 2000),
                                   {22, {kCentre | kBaseline}}, spaced(3000, 1000)});
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    CTestDoc reader;
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    ASSERT_EQ(reader.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1);
    double mark = 0.0;
    std::vector<CText*> texts;
    for (POSITION pos = reader.doc.Insertion().drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* s = reader.doc.Insertion().drawing.m_shapes.GetNextShape(pos);
        if (auto* text = dynamic_cast<CText*>(s))
            texts.push_back(text);
        else if (CDPoint start; s->GetStartPoint(&start))
            mark = start.x;
    }
    ASSERT_EQ(texts.size(), 2u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<const CChar*> chars;
        for (POSITION pos = texts[i]->Characters().GetHeadPosition(); pos;)
            chars.push_back(dynamic_cast<const CChar*>(texts[i]->Characters().GetNextShape(pos)));
        ASSERT_EQ(chars.size(), 2u);
        ASSERT_TRUE(chars[0] && chars[1]);
        const double start = chars[0]->m_position.x, end = chars[1]->m_position.x + chars[1]->m_advance.cx;
        EXPECT_LT(end - start, 10.0) << "the face's own width, not the 13 mm of the writer's spacing";
        EXPECT_NEAR(i == 0 ? end : (start + end) / 2.0, mark, 0.3) << (i == 0 ? "right" : "centred");
    }
}

// Running out of memory in an import or in any command stops it with the drawing as it was:
// the import's shapes, and a command's results not yet in the drawing, go.
TEST(MetafileFiles, RunningOutOfMemoryLeavesTheDrawingAsItWas)
{
    const std::filesystem::path dir = TestOutputFolder("metafilememory");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    const std::string path = (dir / "plan.emf").string();
    {
        CModalDialogHook ok([](CDialog&) { return IDOK; });
        ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
    }
    {
        CModalDialogHook runsOut([](CDialog&) -> int { throw std::bad_alloc(); });
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 0);
    }
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_CANNOT_CREATE_OBJECT});
    EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes());
    EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 2);

    constexpr UINT kCommand = 39050;
    t.doc.OnCommandId(kCommand, [&t] {
        t.doc.ClearUndoKeepRedo();
        t.doc.UndoRecord().added.AddShape(new CLine(CDPoint(0, 0), CDPoint(1, 1), &t.doc.m_drawVar.m_pen,
                                                    &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
        t.doc.Insertion().drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(2, 2), &t.doc.m_drawVar.m_pen,
                                                     &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
        throw std::bad_alloc();
    });
    t.frame.SendCommand(kCommand);
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>{IDS_CANNOT_CREATE_OBJECT});
    EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 2);
    EXPECT_FALSE(t.doc.UndoRecord().added.HasShapes());
    EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes());
    EXPECT_FALSE(t.doc.CanUndo() || t.doc.CanRedo());
}

}  // namespace

namespace {
// The share of pixels that are not white within the disc, in a picture of the drawing as the
// picture export renders it (96 dots per inch), which spans the drawing's extent.
struct InkMeter {
    CKVImage picture;
    CDRect extent;
    explicit InkMeter(COrlaDoc& doc)
    {
        doc.m_drawing.m_shapes.GetExtentWithPen(&extent);
        EXPECT_EQ(RenderDrawingImage(doc, kBitmapExtentWhole, 96, RGB(255, 255, 255), &picture), 0);
    }
    COLORREF At(const CDPoint& p) const
    {
        const double left = std::min(extent.left, extent.right), top = std::max(extent.top, extent.bottom);
        const double kx = (picture.GetWidth() - 1) / std::fabs(extent.Width());
        const double ky = (picture.GetHeight() - 1) / std::fabs(extent.Height());
        return picture.GetPixel(static_cast<int>(std::lround((p.x - left) * kx)), static_cast<int>(std::lround((top - p.y) * ky)));
    }
    double Inside(const CDPoint& centre, double radius) const
    {
        const double left = std::min(extent.left, extent.right), top = std::max(extent.top, extent.bottom);
        const double kx = (picture.GetWidth() - 1) / std::fabs(extent.Width());
        const double ky = (picture.GetHeight() - 1) / std::fabs(extent.Height());
        long inked = 0, all = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const double wx = left + x / kx, wy = top - y / ky;
                if (std::hypot(wx - centre.x, wy - centre.y) > radius)
                    continue;
                ++all;
                inked += picture.GetPixel(x, y) != RGB(255, 255, 255);
            }
        return all ? static_cast<double>(inked) / all : 0.0;
    }
};

// The drawing a metafile brings in through File > Import, put in the drawing for the picture.
void ImportAlone(COrlaDoc& doc, const std::string& path)
{
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    ASSERT_EQ(doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1) << path;
    CShapeList& merged = doc.Insertion().drawing.m_shapes;
    while (CShape* s = merged.RemoveFirstShape())
        doc.m_drawing.AddShape(s);
}
}  // namespace

// Circles painted with a graduated, a texture and a pattern fill go out as the program's own
// enhanced and Windows metafiles and come back, each file alone: every painted body shows ink
// inside its circle where the picture export renders it, and leaves a red square under the
// corner of its box, outside the circle, as it was.
TEST(MetafileFiles, PaintedBodiesComeBackDrawnInsideTheirOutlines)
{
    const std::filesystem::path dir = TestOutputFolder("metafilefiles");
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CTestDoc t;
    CShapePen none;
    none.SetInvisible();
    CShapeBrush red;
    red.SetSolidColour(RGB(255, 0, 0));
    const double r = wmftest::kCircleRadius;
    for (int i = 2; i < 5; ++i) {
        const CDPoint c = wmftest::FilledCircleCentre(i);
        auto* square = new CPolyCurve(none, red, t.doc.CurrentLayer());
        square->SetRect(CDRect(c.x + 0.8 * r, c.y + r, c.x + r, c.y + 0.8 * r));
        t.doc.m_drawing.AddShape(square);
    }
    wmftest::MakeFilledCircles(t.doc.m_drawing, t.doc.CurrentLayer());
    CDRect drawn;
    t.doc.m_drawing.m_shapes.GetExtentWithPen(&drawn);
    for (const char* name : {"fills.emf", "fills.wmf"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        {
            CModalDialogHook ok([](CDialog&) { return IDOK; });
            ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
        }
        CTestDoc reader;
        ImportAlone(reader.doc, path);
        const InkMeter ink(reader.doc);
        // The file's row is placed where the reader puts it, at its size: the circles keep their
        // places within it.
        const double dx = std::min(ink.extent.left, ink.extent.right) - std::min(drawn.left, drawn.right);
        const double dy = std::max(ink.extent.top, ink.extent.bottom) - std::max(drawn.top, drawn.bottom);
        for (int i = 1; i < 5; ++i) {
            const CDPoint c = wmftest::FilledCircleCentre(i);
            EXPECT_GT(ink.Inside(CDPoint(c.x + dx, c.y + dy), 0.8 * r), 0.03) << "circle " << i << " is empty inside";
            if (i >= 2) {
                EXPECT_EQ(ink.At(CDPoint(c.x + dx + 0.92 * r, c.y + dy + 0.92 * r)), RGB(255, 0, 0))
                    << "circle " << i << " covers its box's corner";
            }
        }
    }
}


// A square with a black outline and a blue hatch goes out as both metafiles: read back, the hatch
// lines are blue and the outline black, drawn after the hatch in its own pen.
TEST(MetafileFiles, AHatchedShapesOutlineKeepsItsOwnPen)
{
    const std::filesystem::path dir = TestOutputFolder("metafilefiles");
    CScriptedAnswerer answers;
    CTestDoc t;
    CShapePen black;
    black.SetDefault();
    black.m_colour = RGB(0, 0, 0);
    CShapeBrush hatch(kFillHatch, RGB(0, 0, 255));
    hatch.SetFillSpacing(5.0);
    auto* square = new CPolyCurve(black, hatch, t.doc.CurrentLayer());
    square->SetRect(CDRect(0.0, 50.0, 50.0, 0.0));
    t.doc.m_drawing.AddShape(square);
    for (const char* name : {"hatched.emf", "hatched.wmf"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        {
            CModalDialogHook ok([](CDialog&) { return IDOK; });
            ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
        }
        CTestDoc reader;
        ImportAlone(reader.doc, path);
        CDRect outline, hatched;
        bool anyOutline = false, anyHatch = false;
        for (POSITION pos = reader.doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* s = reader.doc.m_drawing.m_shapes.GetNextShape(pos);
            CDRect e;
            s->GetExtentWithPen(&e);
            if (s->GetPen().m_colour == RGB(0, 0, 0)) {
                if (anyOutline)
                    outline.UnionWith(e);
                else
                    outline = e;
                anyOutline = true;
            } else if (s->GetPen().m_colour == RGB(0, 0, 255)) {
                if (anyHatch)
                    hatched.UnionWith(e);
                else
                    hatched = e;
                anyHatch = true;
            }
        }
        ASSERT_TRUE(anyOutline);
        ASSERT_TRUE(anyHatch);
        // The black ink goes all round: its box is the square's, the hatch's no larger.
        EXPECT_NEAR(std::fabs(outline.Width()), 50.0, 1.0);
        EXPECT_NEAR(std::fabs(outline.Height()), 50.0, 1.0);
        EXPECT_LE(std::fabs(hatched.Width()), std::fabs(outline.Width()) + 0.5);
    }
}
