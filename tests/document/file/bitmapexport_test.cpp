// The drawing written as a picture file: the resolution and the part chosen give the picture's
// size, the extension its format, and the export dialog refuses resolutions it cannot make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/formats/bitmapexportdlg.h"
#include "document/core/rasterexport.h"
#include "platform/base/messageservice.h"
#include "platform/image/kvimage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/group.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/layer.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/scratchmount.h"
#include "tests/support/testoutput.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);

std::filesystem::path ExportFolder()
{
    const std::filesystem::path dir = TestOutputFolder("bitmapexport");
    std::filesystem::create_directories(dir);
    return dir;
}

std::string Head(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes;
}

// A media 100 x 50 mm with a thick red line across its middle, on a green background.
void MakeMediaDrawing(CTestDoc& t)
{
    t.doc.m_sheetRect = CDRect(0.0, 50.0, 100.0, 0.0);
    t.doc.m_drawVar.m_pen.SetPlainColour(RGB(255, 0, 0));
    t.doc.m_drawing.AddShape(new CLine(CDPoint(10.0, 25.0), CDPoint(90.0, 25.0), &t.doc.m_drawVar.m_pen,
                                       &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    t.doc.m_drawVar.m_exportOption = kBitmapExtentMedia;
    t.doc.m_drawVar.m_exportBackground = kGreen;
}

TEST(BitmapExport, ResolutionScaleAndExtensionGiveThePicture)
{
    struct Case {
        const char* name;
        double scale;
        const char* magic;
        int width, height;
    };
    const Case cases[] = {
        {"media.png", 1.0, "\x89PNG", 378, 189},
        {"media.JPEG", 1.0, "\xFF\xD8", 378, 189},
        {"media.tif", 1.0, "II*", 378, 189},
        {"media.bmp", 1.0, "BM", 378, 189},
        {"media.gif", 1.0, "GIF89a", 378, 189},
        {"twice.png", 2.0, "\x89PNG", 189, 94},   // the drawing is twice the real size
    };
    for (const Case& c : cases) {
        CTestDoc t;
        MakeMediaDrawing(t);
        t.doc.m_scale = c.scale;
        const std::string path = (ExportFolder() / c.name).string();
        CModalDialogHook ok([](CDialog& d) {
            EXPECT_NE(dynamic_cast<CBitmapExportDlg*>(&d), nullptr);
            return IDOK;
        });
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << c.name;
        const std::string magic(c.magic);
        EXPECT_EQ(Head(path, magic.size()), magic) << c.name;
        CKVImage back;
        ASSERT_TRUE(back.LoadFile(path.c_str())) << c.name;
        EXPECT_EQ(back.GetWidth(), c.width) << c.name;
        EXPECT_EQ(back.GetHeight(), c.height) << c.name;
        // The lossless formats keep the drawing's flat colours.
        if ((magic == "\x89PNG" || magic == "GIF89a") && c.scale == 1.0) {
            // The corner is background, the middle of the line red.
            EXPECT_EQ(back.GetPixel(2, 2), kGreen);
            EXPECT_EQ(back.GetPixel(189, 94), RGB(255, 0, 0));
            EXPECT_EQ(back.GetPixel(189, 20), kGreen);
            // Outside the line's ends (10 mm in) the media is bare.
            EXPECT_EQ(back.GetPixel(20, 94), kGreen);
        }
    }
}

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture shows what the screen shows. The tool paths a board's making leaves on its hidden
// layer (a blue line far off the design, and the far member of a group) are neither drawn nor
// sized for: each picture type comes out as it does without them. Shown, they are drawn.
TEST(BitmapExport, HiddenLayersStayOutOfThePictureAndItsSize)
{
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    auto makeDrawing = [](CTestDoc& t, bool withHidden) {
        t.doc.m_drawing.m_layers.EnsureBoardLayers(TRUE);
        t.doc.m_drawVar.m_exportOption = kBitmapExtentWhole;
        t.doc.m_drawVar.m_exportBackground = RGB(255, 255, 255);
        CShapePen red(kPenStylePlain, 1.0, kDefaultPenPitch, RGB(255, 0, 0), 0);
        CShapePen blue(kPenStylePlain, 1.0, kDefaultPenPitch, kBlue, 0);
        const int layer = t.doc.CurrentLayer();
        t.doc.m_drawing.AddShape(new CLine(CDPoint(10, 25), CDPoint(90, 25), &red, nullptr, layer));
        auto* group = new CGroup();
        group->AddMember(new CLine(CDPoint(20, 10), CDPoint(60, 40), &red, nullptr, layer));
        if (withHidden) {
            group->AddMember(new CLine(CDPoint(-80, -60), CDPoint(-40, -60), &blue, nullptr, kLayerMakeSolderSide));
            t.doc.m_drawing.AddShape(new CLine(CDPoint(10, 80), CDPoint(190, 80), &blue, nullptr, kLayerMakeSolderSide));
        }
        group->Recalc();
        t.doc.m_drawing.AddShape(group);
    };
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    CTestDoc plain, hidden;
    makeDrawing(plain, false);
    makeDrawing(hidden, true);
    ASSERT_FALSE(hidden.doc.m_drawing.m_layers.FindById(kLayerMakeSolderSide)->m_visible);
    for (const char* type : {"png", "gif", "bmp", "tif", "jpg", "emf", "wmf"}) {
        SCOPED_TRACE(type);
        const std::string without = (ExportFolder() / (std::string("nohide.") + type)).string();
        const std::string with = (ExportFolder() / (std::string("hidden.") + type)).string();
        ASSERT_EQ(plain.doc.ExportFileByType(kFileTypeExport, without.c_str(), nullptr), 1);
        ASSERT_EQ(hidden.doc.ExportFileByType(kFileTypeExport, with.c_str(), nullptr), 1);
        const std::string ext(type);
        if (ext == "emf" || ext == "wmf") {
            // The header's bounds and frame, and the sizes (the titles are as long).
            const std::vector<char> a = Bytes(without), b = Bytes(with);
            ASSERT_GE(a.size(), 40u);
            ASSERT_GE(b.size(), 40u);
            EXPECT_EQ(std::vector<char>(a.begin(), a.begin() + 40), std::vector<char>(b.begin(), b.begin() + 40));
            continue;
        }
        CKVImage a, b;
        ASSERT_TRUE(a.LoadFile(without.c_str()));
        ASSERT_TRUE(b.LoadFile(with.c_str()));
        ASSERT_EQ(b.GetWidth(), a.GetWidth());
        ASSERT_EQ(b.GetHeight(), a.GetHeight());
        if (ext == "jpg")
            continue;
        int differing = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                differing += a.GetPixel(x, y) != b.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    // The layer switched on: the picture grows to hold its shapes and shows them.
    hidden.doc.m_drawing.m_layers.FindById(kLayerMakeSolderSide)->m_visible = 1;
    const std::string shown = (ExportFolder() / "shown.png").string();
    ASSERT_EQ(hidden.doc.ExportFileByType(kFileTypeExport, shown.c_str(), nullptr), 1);
    CKVImage picture;
    ASSERT_TRUE(picture.LoadFile(shown.c_str()));
    EXPECT_NEAR(picture.GetWidth(), 270 * 96 / 25.4, 6);
    EXPECT_NEAR(picture.GetHeight(), 140 * 96 / 25.4, 6);
    int blue = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            blue += picture.GetPixel(x, y) == kBlue;
    EXPECT_GT(blue, 600);
}

TEST(BitmapExport, TheDialogRoundsTheResolutionAndRefusesWhatItCannotMake)
{
    CTestDoc t;
    MakeMediaDrawing(t);
    const std::string path = (ExportFolder() / "dialog.png").string();
    int refusals = 0;
    CModalDialogHook hook([&](CDialog& d) {
        // The invalid-number report is a dialog of its own.
        if (!dynamic_cast<CBitmapExportDlg*>(&d)) {
            ++refusals;
            return IDOK;
        }
        CDialogDriver driver(d);
        EXPECT_FALSE(driver.IsEnabled(kCtlBmpExpSelected));   // nothing is selected
        EXPECT_TRUE(driver.IsChecked(kCtlBmpExpMedia));
        EXPECT_EQ(driver.Text(kCtlBmpExpDpi), CString("96"));
        for (const char* bad : {"0.4", "1025", "many"}) {
            driver.SetText(kCtlBmpExpDpi, bad);
            driver.PressOK();
            EXPECT_FALSE(d.IsEnded()) << bad;
        }
        driver.SetText(kCtlBmpExpDpi, "48.5");
        driver.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(t.doc.m_drawVar.m_exportDpi, 49);
    CKVImage back;
    ASSERT_TRUE(back.LoadFile(path.c_str()));
    EXPECT_EQ(back.GetWidth(), 193);   // 49 x 100 / 25.4, rounded
}

TEST(BitmapExport, CancelAndRefusedSizesLeaveTheOldFileAlone)
{
    CTestDoc t;
    MakeMediaDrawing(t);
    const std::string path = (ExportFolder() / "kept.png").string();
    std::ofstream(path, std::ios::binary) << "old";
    {
        CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
    }
    EXPECT_EQ(Head(path, 4), std::string("old", 3) + std::string(1, '\0'));
    // A media 10 m wide at 1024 dots per inch would need 400000 columns.
    t.doc.m_sheetRect = CDRect(0.0, 50.0, 10000.0, 0.0);
    t.doc.m_drawVar.m_exportDpi = 1024;
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 0);
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>{62400});
    EXPECT_EQ(Head(path, 3), "old");
}

// A picture written onto a full disk fails as a drawing's save does, rather than being taken for
// a shortage of memory and passed as done.
TEST(BitmapExport, AFullDiskSaysSoAndTheExportFails)
{
    const std::filesystem::path disk = ExportFolder() / "small-disk";
    ScratchMount mount;
    if (const std::string why = mount.Mount(disk, 64); !why.empty())
        GTEST_SKIP() << why;
    CTestDoc t;
    MakeMediaDrawing(t);
    mount.Fill();
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    for (const char* name : {"media.png", "media.bmp"}) {
        CScriptedAnswerer answers;
        const std::string path = (disk / name).string();
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 0) << name;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{61730}) << name;
        ASSERT_EQ(answers.Shown().size(), 1u) << name;
        EXPECT_EQ(answers.Shown()[0].text, "Destination disk drive is full.") << name;
        EXPECT_TRUE(t.frame.m_boxes.empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
    // The filler alone: no temporary left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1);
}

}  // namespace
