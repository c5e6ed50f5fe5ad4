// Picture files through the document: the import size dialog's choices give the picture's size
// in the drawing, and a picture that cannot be read, or is too large to hold, is refused with
// the program's message before the dialog opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>

#include <QImage>

#include "dialogs/formats/bitmapimpdlg.h"
#include "dialogs/properties/bitmappreviewdlg.h"
#include "document/settings/globalobjects.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "platform/image/kvimage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/bitmaps/osbitmap.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {

constexpr UINT kMsgBitmapLoadFailed = 20242;
constexpr UINT kMsgInvalidLength = 20169;

std::filesystem::path Folder()
{
    const std::filesystem::path dir = TestOutputFolder("bitmapimport");
    std::filesystem::create_directories(dir);
    return dir;
}

// A 40 x 20 picture, left half red.
std::string WritePicture(const char* name)
{
    CKVImage image;
    EXPECT_TRUE(image.Create(40, 20, 24));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.SetPixelFast(x, y, RGB(255, 0, 0));
    const std::string path = (Folder() / name).string();
    EXPECT_TRUE(image.SaveFile(path.c_str(), CKVImage::FormatFromPath(path)));
    return path;
}

std::string WriteBytes(const char* name, const std::string& bytes)
{
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

CDRect InsertedExtent(CTestDoc& t)
{
    CDRect e;
    t.doc.Insertion().drawing.m_shapes.UnionStoredRects(&e);
    return e;
}

TEST(BitmapImport, TheSizeDialogSetsThePicturesSizeInTheDrawing)
{
    const std::string png = WritePicture("logo.png");
    struct Case {
        const char* what;
        bool fixAspect;
        UINT mode;
        const char* width;
        const char* height;
        const char* dpi;
        double w, h;
    };
    const Case cases[] = {
        {"by width", true, kCtlBmpImpSpecifyWidth, "100", nullptr, nullptr, 100.0, 50.0},
        {"by height", true, kCtlBmpImpSpecifyHeight, nullptr, "10", nullptr, 20.0, 10.0},
        {"best fit", true, kCtlBmpImpBestFit, "60", "60", nullptr, 60.0, 30.0},
        {"13 dpi", true, kCtlBmpImpSpecifyDpi, nullptr, nullptr, "13", 40 * 25.4 / 13, 20 * 25.4 / 13},
        {"stretched", false, 0, "100", "50", nullptr, 100.0, 50.0},
    };
    for (const Case& c : cases) {
        CTestDoc t;
        CScriptedAnswerer answers;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver driver(d);
            EXPECT_EQ(driver.Text(kCtlBmpImpPixelSize), CString("40 x 20 Pixels")) << c.what;
            if (driver.IsChecked(kCtlBmpImpFixAspect) != (c.fixAspect ? TRUE : FALSE))
                driver.Click(kCtlBmpImpFixAspect);
            if (c.mode)
                driver.Click(c.mode);
            if (c.width) {
                EXPECT_TRUE(driver.SetText(kCtlBmpImpWidth, c.width)) << c.what;
            }
            if (c.height) {
                EXPECT_TRUE(driver.SetText(kCtlBmpImpHeight, c.height)) << c.what;
            }
            if (c.dpi) {
                EXPECT_TRUE(driver.SetText(kCtlBmpImpDpi, c.dpi)) << c.what;
            }
            // The edits the choice does not use are greyed.
            EXPECT_EQ(driver.IsEnabled(kCtlBmpImpWidth), c.width ? TRUE : FALSE) << c.what;
            EXPECT_EQ(driver.IsEnabled(kCtlBmpImpDpi), c.dpi ? TRUE : FALSE) << c.what;
            driver.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 1) << c.what;
        ASSERT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 1) << c.what;
        EXPECT_NE(dynamic_cast<COSBitmap*>(t.doc.Insertion().drawing.m_shapes.GetHead()), nullptr);
        const CDRect e = InsertedExtent(t);
        EXPECT_NEAR(e.Width(), c.w, 1e-6) << c.what;
        EXPECT_NEAR(std::fabs(e.Height()), c.h, 1e-6) << c.what;
        EXPECT_TRUE(answers.Shown().empty()) << c.what;
    }
}

TEST(BitmapImport, ColourPropertiesChosenBeforeOkGoWithThePicture)
{
    const std::string png = WritePicture("coloured.png");
    CTestDoc t;
    CScriptedAnswerer answers;
    int colourDialogs = 0;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver driver(d);
        if (dynamic_cast<CBitmapPreviewDlg*>(&d)) {
            ++colourDialogs;
            driver.Click(kCtlBmpGreyscale);
            driver.Click(kCtlBmpInverted);
            driver.PressOK();
            return IDCANCEL;
        }
        driver.Click(kCtlBmpImpColourProperties);
        driver.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 1);
    EXPECT_EQ(colourDialogs, 1);
    auto* picture = dynamic_cast<COSBitmap*>(t.doc.Insertion().drawing.m_shapes.GetHead());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_colourMode, kBitmapGreyscale);
    EXPECT_EQ(picture->m_inverted, 1);
    EXPECT_EQ(picture->GetImageSize().cx, 40);
}

// The size chosen at one import is where the next one opens, in whichever drawing of the run.
TEST(BitmapImport, TheSizeChoiceIsKeptForTheWholeRun)
{
    const std::string png = WritePicture("again.png");
    CKVGlobalObjects run;
    ASSERT_EQ(GlobalObjects(), &run);
    CTestDoc first;
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver driver(d);
            driver.Click(kCtlBmpImpSpecifyDpi);
            driver.SetText(kCtlBmpImpDpi, "150");
            driver.PressOK();
            return IDCANCEL;
        });
        ASSERT_EQ(first.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 1);
    }
    CTestDoc second;
    int runs = 0;
    CModalDialogHook hook([&](CDialog& d) {
        ++runs;
        CDialogDriver driver(d);
        EXPECT_TRUE(driver.IsChecked(kCtlBmpImpSpecifyDpi));
        EXPECT_EQ(driver.Text(kCtlBmpImpDpi), CString("150"));
        return IDCANCEL;
    });
    EXPECT_EQ(second.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 0);
    EXPECT_EQ(runs, 1);

    // Restore Factory Defaults forgets the run's choice: the next import opens on the factory size.
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        ASSERT_EQ(second.doc.RestoreFactoryDefaults(), 1);
    }
    CTestDoc third;
    CModalDialogHook factory([&](CDialog& d) {
        CDialogDriver driver(d);
        EXPECT_FALSE(driver.IsChecked(kCtlBmpImpSpecifyDpi));
        EXPECT_NE(driver.Text(kCtlBmpImpDpi), CString("150"));
        return IDCANCEL;
    });
    EXPECT_EQ(third.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 0);
    EXPECT_EQ(factory.Calls(), 1);
}

TEST(BitmapImport, RefusedValuesKeepTheDialogOpenAndCancelBringsNothing)
{
    const std::string png = WritePicture("refused.png");
    CTestDoc t;
    CScriptedAnswerer answers;
    int runs = 0;
    CModalDialogHook hook([&](CDialog& d) {
        ++runs;
        CDialogDriver driver(d);
        driver.Click(kCtlBmpImpSpecifyDpi);
        EXPECT_EQ(driver.Text(kCtlBmpImpWidth), CString("N/A"));
        for (const char* bad : {"12", "0", "x"}) {
            driver.SetText(kCtlBmpImpDpi, bad);
            driver.PressOK();
            EXPECT_FALSE(d.IsEnded()) << bad;
        }
        driver.Click(kCtlBmpImpSpecifyWidth);
        driver.SetText(kCtlBmpImpWidth, "-5");
        driver.PressOK();
        EXPECT_FALSE(d.IsEnded());
        return IDCANCEL;
    });
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, png.c_str(), TRUE), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>(4, kMsgInvalidLength));
    EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes());
    // The remembered choices are those of the last accepted import, not of the cancelled one.
    EXPECT_EQ(t.doc.FileState().importSettings.rasterFitMode, 0);
}

// A picture that cannot be read is of an unexpected format; one past the program's pixel limit
// is a matter of memory; one within it is read however the toolkit's own bound stands, however
// small its file.
TEST(BitmapImport, UnreadableAndOversizedPicturesAreRefusedBeforeTheDialog)
{
    // A PNG claiming 100000 x 100000 pixels, with no pixel data: an empty IDAT and the end.
    static constexpr char kHugeHeader[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0"
                                          "\x27\x30\x9c\x9f"
                                          "\0\0\0\0IDAT\x35\xaf\x06\x1e"
                                          "\0\0\0\0IEND\xae\x42\x60\x82";
    const std::string huge(kHugeHeader, sizeof kHugeHeader - 1);
    // 8000 x 8000 grey pixels: 64 million, within the program's limit, in a file of some 60 KB.
    const std::string large = (Folder() / "large.png").string();
    {
        QImage grey(8000, 8000, QImage::Format_Grayscale8);
        grey.fill(200);
        ASSERT_TRUE(grey.save(QString::fromStdString(large), "PNG"));
    }
    ASSERT_LT(std::filesystem::file_size(large), 1u << 20);
    // A sound picture with a text chunk before its end whose length claims nearly two gigabytes:
    // the decoder would allocate and clear all of it before finding the file ends.
    std::string longText;
    {
        std::ifstream in(WritePicture("sound.png"), std::ios::binary);
        longText.assign(std::istreambuf_iterator<char>(in), {});
        constexpr std::size_t kEndChunkBytes = 12;
        longText.insert(longText.size() - kEndChunkBytes, std::string("\x7f\0\0\x25tEXtComment\0damaged", 23));
    }
    struct Case {
        std::string path;
        std::vector<UINT> shown;
        bool read;
    } cases[] = {
        {WriteBytes("text.png", "not a picture at all"), {kMsgBitmapLoadFailed}, false},
        {WriteBytes("huge.png", huge), {IDS_CANNOT_CREATE_OBJECT}, false},
        {WriteBytes("cut.bmp", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14)), {kMsgBitmapLoadFailed}, false},
        {WriteBytes("long-text.png", longText), {kMsgBitmapLoadFailed}, false},
        {large, {}, true},
    };
    for (const Case& c : cases) {
        CTestDoc t;
        CScriptedAnswerer answers;
        CModalDialogHook hook([](CDialog&) { return IDOK; });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, c.path.c_str(), TRUE), c.read ? 1 : 0) << c.path;
        // Each refusal comes from the header or the chunks' lengths, before anything is decoded.
        if (!c.read) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.path;
        }
        EXPECT_EQ(hook.Calls(), c.read ? 1 : 0) << c.path;
        EXPECT_EQ(answers.ShownIds(), c.shown) << c.path;
        EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.HasShapes(), c.read ? TRUE : FALSE) << c.path;
    }
}

// A file name is bytes: one that is not UTF-8 (a Latin-1 e-acute here) opens as any other, and a
// pipe under a picture's name is refused rather than waited on.
TEST(BitmapImport, NamesThatAreNotUtf8OpenAndPipesAreRefused)
{
    const std::string source = WritePicture("plain.png");
    const std::string latin1 = (Folder() / "caf\xe9.png").string();
    std::filesystem::copy_file(source, latin1, std::filesystem::copy_options::overwrite_existing);
    const std::string pipe = (Folder() / "pipe.png").string();
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {latin1, pipe}) {
        const bool sound = path == latin1;
        CTestDoc t;
        CScriptedAnswerer answers;
        CModalDialogHook hook([](CDialog&) { return IDOK; });
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), sound ? 1 : 0) << path;
        EXPECT_EQ(answers.ShownIds(), sound ? std::vector<UINT>{} : std::vector<UINT>{kMsgBitmapLoadFailed}) << path;
        EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.HasShapes(), sound ? TRUE : FALSE) << path;
    }
    std::filesystem::remove(pipe);
}

TEST(BitmapImport, TheReducedTemplateOpensARememberedResolutionChoiceAsWidth)
{
    const std::string png = WritePicture("reduced.png");
    CBitmapImpDlg dlg(kTemplateBitmapImportReduced);
    ASSERT_EQ(dlg.m_bitmap.LoadImageFile(png.c_str(), TRUE, 0, CDSize(100, 100), 72), 0u);
    dlg.m_fixAspect = 1;
    dlg.m_fitMode = kBitmapFitDpi;
    dlg.m_target = CDSize(80, 80);
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver driver(d);
        EXPECT_TRUE(driver.IsChecked(kCtlBmpImpSpecifyWidth));
        EXPECT_FALSE(driver.IsVisible(kCtlBmpImpSpecifyDpi));
        EXPECT_FALSE(driver.IsVisible(kCtlBmpImpBestFit));
        driver.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_fitMode, kBitmapFitWidth);
}

}  // namespace
