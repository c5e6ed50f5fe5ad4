// The drawing written as a picture file: the resolution and the part chosen give the picture's
// size, the extension its format, and the export dialog refuses resolutions it cannot make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogs/formats/bitmapexportdlg.h"
#include "document/core/rasterexport.h"
#include "platform/base/messageservice.h"
#include "platform/image/kvimage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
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
