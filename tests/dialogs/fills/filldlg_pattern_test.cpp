// Load Pattern: a drawing, metafile or picture file read into the fill dialog's sample drawing
// gives the pattern its motif; damaged pictures, foreign files and drawings the dialog cannot
// read leave the motif as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "dialogs/fills/filldlg.h"
#include "dialogtestenv.h"
#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveroundtrip.h"
#include "tests/platform/metafile/metafilebytes.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.3, 10.0, RGB(0, 0, 0), 0);

// A drawing file of `count` lines: version 6 starting with its origin, or (originFirst false)
// version 6 without it, where the settings records would follow the header.
Bytes DrawingFile(int count, bool originFirst, const char* signature = "orlaosd")
{
    return Store([&](CArchive& ar) {
        ar << CString(signature) << static_cast<WORD>(6) << static_cast<BYTE>(originFirst ? 1 : 0);
        if (originFirst)
            ar << 0.0 << 0.0;
        CDrawing drawing;
        for (int i = 0; i < count; ++i)
            drawing.AddShape(new CLine(CDPoint(i, 0), CDPoint(i + 5, 5), &kPen, nullptr, 1));
        int aborted = 0;
        drawing.Serialize(ar, kAbortNever, &aborted);
    });
}

class FillDlgPatternTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RegisterShapeKinds();
        // A folder of each test's own: the tests run side by side, and each removes its folder.
        folder = std::filesystem::temp_directory_path() /
                 ("ostrela-fill-pattern-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        dlgHolder = std::make_unique<CFillDlg>(kTemplateFillWide, frame);
        Dlg().FileKind = kFillFilePattern;
        Dlg().WorkingBrush = CShapeBrush(kFillPattern);
        Pattern()->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(1, 0), &kPen, nullptr, 1));
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DialogTest::TearDown();
    }
    CString Write(const char* name, const Bytes& bytes)
    {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return CString(path.string());
    }
    CFillDlg& Dlg() { return *dlgHolder; }
    CPatternFillVar* Pattern() { return dynamic_cast<CPatternFillVar*>(Dlg().WorkingBrush.EditFill()); }
    // The motif's extent width; the one the fixture starts with is 1 wide.
    double MotifWidth()
    {
        auto* motif = dynamic_cast<CShape*>(Pattern()->m_pattern.get());
        return motif ? motif->StoredExtent().Width() : -1.0;
    }

    std::filesystem::path folder;
    std::unique_ptr<CFillDlg> dlgHolder;
};

}  // namespace

TEST_F(FillDlgPatternTest, OneShapeIsCopiedAndSeveralAreGrouped)
{
    ASSERT_EQ(Dlg().LoadFillSource(Write("one.osd", DrawingFile(1, true))), 1);
    EXPECT_NE(dynamic_cast<CLine*>(Pattern()->m_pattern.get()), nullptr);
    EXPECT_DOUBLE_EQ(MotifWidth(), 5.0);

    ASSERT_EQ(Dlg().LoadFillSource(Write("three.OSL", DrawingFile(3, true))), 1);
    auto* group = dynamic_cast<CShape*>(Pattern()->m_pattern.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dynamic_cast<CLine*>(group), nullptr);
    EXPECT_EQ(group->CountMembers(), 3);
    EXPECT_DOUBLE_EQ(MotifWidth(), 7.0);
}

TEST_F(FillDlgPatternTest, APictureBecomesTheMotifAtItsSizeAt72DotsPerInch)
{
    COSBitmap source;
    source.Image().Create(36, 18, 24);
    source.Image().WritePixels(std::vector<COLORREF>(36 * 18, RGB(10, 200, 30)));
    const auto path = folder / "motif.png";
    ASSERT_TRUE(source.Image().SaveFile(path.string().c_str(), CKVImage::FormatFromPath(path.string())));
    ASSERT_EQ(Dlg().LoadFillSource(CString(path.string())), 1);
    auto* motif = dynamic_cast<COSBitmap*>(Pattern()->m_pattern.get());
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->GetImageSize().cx, 36);
    EXPECT_NEAR(MotifWidth(), 36 * 25.4 / 72, 1e-9);   // half an inch
}

TEST_F(FillDlgPatternTest, MetafilesGiveTheirShapesAsTheMotif)
{
    // A pen, a polyline 0.5 mm wide and a rectangle: two shapes, grouped.
    ASSERT_EQ(Dlg().LoadFillSource(Write("motif.WMF", metafilebytes::SmallWmf())), 1);
    auto* group = dynamic_cast<CShape*>(Pattern()->m_pattern.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->CountMembers(), 2);
    EXPECT_NEAR(MotifWidth(), 0.5, 0.05);
}

TEST_F(FillDlgPatternTest, TheSettingsRecordsAreTheDocumentsToSkip)
{
    const CString path = Write("full.osb", DrawingFile(1, false));
    EXPECT_EQ(Dlg().LoadFillSource(path), 0);
    EXPECT_DOUBLE_EQ(MotifWidth(), 1.0);

    WORD versionSeen = 0;
    Dlg().SkipDrawingSettings = [&](CArchive&, WORD version, int, int*) {
        versionSeen = version;
        return TRUE;
    };
    EXPECT_EQ(Dlg().LoadFillSource(path), 1);
    EXPECT_EQ(versionSeen, 6);
    EXPECT_DOUBLE_EQ(MotifWidth(), 5.0);
}

TEST_F(FillDlgPatternTest, SourcesThatGiveNoMotifLeaveItAsItWas)
{
    const char* refused[][2] = {
        {"picture.PNG", "orlaosd"},      // named as a picture, but no picture inside
        {"picture.jpeg", "orlaosd"},
        {"metafile.wmf", "orlaosd"},
        {"foreign.osd", "orlaosX"},      // not a drawing
        {"other.dxf", "orlaosd"},        // no DXF inside
        {"other.plt", "orlaosd"},        // no plot inside
    };
    for (const auto& [name, signature] : refused) {
        SCOPED_TRACE(name);
        const std::size_t told = answers.Shown().size();
        EXPECT_EQ(Dlg().LoadFillSource(Write(name, DrawingFile(1, true, signature))), 0);
        EXPECT_DOUBLE_EQ(MotifWidth(), 1.0);
        // The user is told the file gave nothing.
        EXPECT_EQ(answers.Shown().size(), told + 1);
    }
    // A version this release does not know.
    Bytes later = DrawingFile(1, true);
    later[8] = 7;
    EXPECT_EQ(Dlg().LoadFillSource(Write("later.osd", later)), 0);
    EXPECT_DOUBLE_EQ(MotifWidth(), 1.0);
}

// Every kind of file the Load Pattern list offers is read: a plot, and a DXF drawing, each give
// their shapes as the motif at their own size.
TEST_F(FillDlgPatternTest, PlotsAndDxfDrawingsGiveTheirShapesAsTheMotif)
{
    const std::string plot = "IN;SP1;PU0,0;PD400,0;PD400,400;";
    ASSERT_EQ(Dlg().LoadFillSource(Write("motif.plt", Bytes(plot.begin(), plot.end()))), 1);
    EXPECT_NEAR(MotifWidth(), 10.0, 0.01);

    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n25\n21\n5\n"
                            "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(Dlg().LoadFillSource(Write("motif.DXF", Bytes(dxf.begin(), dxf.end()))), 1);
    EXPECT_GT(MotifWidth(), 1.0);
    EXPECT_TRUE(answers.Shown().empty());
}
