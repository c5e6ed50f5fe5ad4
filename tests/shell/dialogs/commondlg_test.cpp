// The program's file, font and colour dialogs: the preview of the open dialog by file kind
// and its refusal of files it cannot read, the bitmap compression choice, the font dialog
// without size and colour, and the prompts that the font and colour dialogs put up and take
// down.
#include <fstream>

#include "dialogtestenv.h"
#include "fills/fillfile.h"
#include "fills/fillids.h"
#include "formats/acorn/kvacorndraw.h"
#include "formats/comms/kvformaxav3.h"
#include "formats/wmf/kvwmf.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/image.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/swatchoutline.h"
#include "shapes/lines/line.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvcolordialog.h"
#include "shell/kvdialog.h"
#include "shell/kvfiledialogbmp.h"
#include "shell/kvfontdialog.h"
#include "shell/picturefiledialog.h"

namespace {

constexpr const char* kOpenFilter = "Drawings|*.osd|Pictures|*.png;*.jpeg;*.bmp|All files|*.*||";

// Makes the folder when needed but not the file, so a case can also name a file that does not
// exist.
std::filesystem::path Fixture(const char* name)
{
    const auto folder = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "commondlg";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// A small picture with a diagonal, saved in PNG form under the given name.
std::filesystem::path WritePicture(const char* name)
{
    Gdiplus::Bitmap picture(48, 32);
    // The integer division takes the diagonal from corner to corner: x = 47 gives 94 / 3 = 31, the
    // last of the 32 rows.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            picture.SetPixel(x, y, (x * 2 / 3 == y) ? Gdiplus::Color(255, 200, 0, 0) : Gdiplus::Color(255, 230, 240, 255));
    const auto path = Fixture(name);
    EXPECT_EQ(picture.Save(path.string().c_str(), "png"), Gdiplus::Ok);
    return path;
}

// Takes a std::string so that the bytes may include zeros. Callers pass the length with such a
// literal, which would otherwise end at its first zero.
std::filesystem::path WriteBytes(const char* name, const std::string& bytes)
{
    const auto path = Fixture(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A drawing file's start: signature, version, the origin flag, origin and an empty shape list.
std::filesystem::path WriteDrawing(const char* name, const char* signature, WORD version, double x, double y)
{
    const auto path = Fixture(name);
    CFile file(path.string().c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << CString(signature) << version;
    // The flag byte stands between the version and the origin only from this version on. Written
    // for an older one, it would shift both doubles by a byte.
    if (version >= kDrawingFlagFromVersion)
        ar << static_cast<BYTE>(1);
    ar << x << y;
    CShapeListD shapes;
    int aborted = 0;
    shapes.SerializeEx(ar, 0, &aborted);
    ar.Close();
    file.Close();
    return path;
}

TEST_F(DialogTest, OpenDialogPreviewsPicturesAndFollowsItsSwitch)
{
    // The ending is tested in lower case: capital JPEG is a picture.
    const auto picture = WritePicture("PHOTO.JPEG");
    const auto second = WritePicture("second.png");
    CPictureFileDialog dlg(TRUE, "osd", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kOpenFilter, frame);
    dlg.m_ofn.lpstrInitialDir = CString(picture.parent_path().string());
    dlg.m_ofn.lpstrTitle = "Open";
    // DoModal hands the dialog to this hook instead of waiting for a user, and the value the hook
    // returns becomes DoModal's result. The hook must therefore exist before DoModal is called.
    CModalDialogHook hook([&](CDialog& d) {
        auto& open = static_cast<CPictureFileDialog&>(d);
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsChecked(kPictureFilePreviewCheck));
        EXPECT_TRUE(drive.Exists(kPictureFilePreviewPane));
        open.SelectFile(picture.string().c_str());
        EXPECT_EQ(open.ShownContent(), KVPreviewContent::Picture);
        EXPECT_EQ(open.FileTitle, "PHOTO.JPEG");
        EXPECT_EQ(open.Loading, 0);
        EXPECT_TRUE(SaveWindowImage(*open.GetCommonDialog(), PicturePath("open_preview_20227.png").string().c_str()));
        // Switching the preview off clears the pane; a new selection reads nothing.
        drive.Click(kPictureFilePreviewCheck);
        EXPECT_EQ(open.PreviewOn, 0);
        EXPECT_EQ(open.ShownContent(), KVPreviewContent::None);
        open.SelectFile(second.string().c_str());
        EXPECT_EQ(open.ShownContent(), KVPreviewContent::None);
        // The title may be cleared or left as it was, but it must not name second.png, which would
        // mean that the file was taken up with the preview off.
        EXPECT_TRUE(open.FileTitle.IsEmpty() || open.FileTitle == "PHOTO.JPEG");
        // A folder is no selection.
        open.SelectFile(picture.parent_path().string().c_str());
        EXPECT_TRUE(open.GetPathName().IsEmpty());
        // The folder left the path empty, so a file is selected again before OK.
        open.SelectFile(second.string().c_str());
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(second.string()));
    // PreviewOn stays readable after the dialog has closed and holds the last state of the check
    // box.
    EXPECT_EQ(dlg.PreviewOn, 0);
}

// A fill file holding one solid fill.
std::filesystem::path WriteFill(const char* name, COLORREF colour)
{
    const auto path = Fixture(name);
    EXPECT_TRUE(SaveFillFile(path.string().c_str(), CShapeBrush(kFillSolid, colour)));
    return path;
}

TEST_F(DialogTest, PreviewReadersByKindRefuseWhatTheyCannotRead)
{
    const auto good = WriteDrawing("origin.osd", "orlaosd", 6, 12.5, -3.0);
    const auto fill = WriteFill("green.fil", RGB(0, 160, 0));
    // What one file must give under one kind. An accepted drawing shows no content here either, so
    // originRead is what tells a drawing that was read from one that was refused.
    struct Case {
        const char* what;
        std::filesystem::path path;
        int kind;
        KVPreviewContent content;
        bool originRead;
    };
    // The cases sit close to the limits: drawing versions 5 and 6 are read and 7 is refused, and
    // the refused signature differs from the accepted one only in its last letter. The kind
    // matters as much as the file: green.fil gives a brush under kPictureKindFillFile and nothing
    // under kPictureKindOpenOrImport, while a picture is shown even when fills are asked for.
    const Case cases[] = {
        {"drawing in the open dialog", good, kPictureKindOpenOrImport, KVPreviewContent::None, true},
        {"drawing, any extension, in File Open", WriteDrawing("origin.bak", "orlaosd", 5, 12.5, -3.0),
         kPictureKindDrawing, KVPreviewContent::None, true},
        {"other signature", WriteDrawing("other.osd", "orlaosx", 6, 12.5, -3.0), kPictureKindDrawing,
         KVPreviewContent::None, false},
        {"newer version", WriteDrawing("newer.osd", "orlaosd", 7, 12.5, -3.0), kPictureKindDrawing,
         KVPreviewContent::None, false},
        {"fill file in the open dialog", WriteBytes("fills.fil", std::string("\x0eKorvane Fills\x01\x00", 16)),
         kPictureKindOpenOrImport, KVPreviewContent::None, false},
        {"huge length prefix", WriteBytes("hostile.osd", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7)),
         kPictureKindDrawing, KVPreviewContent::None, false},
        {"empty drawing file", WriteBytes("empty.osd", ""), kPictureKindDrawing, KVPreviewContent::None, false},
        {"truncated picture", WriteBytes("broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         kPictureKindOpenOrImport, KVPreviewContent::None, false},
        {"missing file", Fixture("missing.png"), kPictureKindOpenOrImport, KVPreviewContent::None, false},
        {"picture", WritePicture("small.png"), kPictureKindFillFile, KVPreviewContent::Picture, false},
        {"fill file in Load Fill", fill, kPictureKindFillFile, KVPreviewContent::Brush, false},
        {"fill file among drawings", fill, kPictureKindOpenOrImport, KVPreviewContent::None, false},
    };
    // This level belongs to the whole application. A preview must leave it as it found it, whether
    // the file is read or refused, or it would affect files loaded later.
    const WORD level = AppSettings().m_loadFormatLevel;
    for (const Case& c : cases) {
        // A new dialog for each case, so that an origin or content left by an earlier file cannot
        // pass for this one's. PreviewFile is called directly and no window is put up.
        CPictureFileDialog dlg(TRUE, "osd", nullptr, OFN_FILEMUSTEXIST, kOpenFilter, frame);
        dlg.Kind = c.kind;
        dlg.PreviewFile(CString(c.path.string()));
        EXPECT_EQ(dlg.ShownContent(), c.content) << c.what;
        // Comparing doubles with == is sound here: 12.5 and -3.0 have exact binary forms and go
        // through the file as doubles. Both must match for the origin to count as read.
        EXPECT_EQ(dlg.PreviewOrigin.x == 12.5 && dlg.PreviewOrigin.y == -3.0, c.originRead) << c.what;
        EXPECT_EQ(dlg.Loading, 0) << c.what;
        EXPECT_EQ(AppSettings().m_loadFormatLevel, level) << c.what;
    }
    // No reader of these files speaks to the user.
    EXPECT_TRUE(answers.Shown().empty());
}

// A small drawing for the foreign writers: a square with its diagonal and a circle beside it.
void FillSample(CDrawing& drawing)
{
    const CShapePen pen;
    const CShapeBrush none;
    const CDPoint corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    // The remainder closes the square: for i = 3 the line runs from corner 3 at (0, 40) to corner
    // (3 + 1) % 4 = 0.
    for (int i = 0; i < 4; ++i)
        drawing.AddShape(new CLine(corners[i], corners[(i + 1) % 4], &pen, &none, 0));
    drawing.AddShape(new CLine(corners[0], corners[2], &pen, &none, 0));
    drawing.AddShape(new CCircle(CDPoint(70, 20), 15.0, 0.0, 0, &pen, &none, 0));
    // Comes after the last AddShape so that the extent takes in the circle too, which reaches 70 +
    // 15 = 85 across.
    drawing.RecalcExtent();
}

// The file a foreign writer makes of the sample drawing.
std::filesystem::path WriteForeign(const char* name, CKVFileType& writer)
{
    CDrawing drawing;
    FillSample(drawing);
    const auto path = Fixture(name);
    CFile file(path.string().c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    const CDRect sheet(0, 297, 420, 0);
    EXPECT_EQ(writer.Export(&ar, &drawing, 1.0, nullptr, nullptr, &sheet, 0), 0) << name;
    ar.Close();
    file.Close();
    return path;
}

// The metafile writer fills a byte vector instead of an archive, so its result goes to disk
// through WriteBytes. The kind chooses between the placeable and the enhanced form; the name's
// ending has to agree with it.
std::filesystem::path WriteMetafile(const char* name, int kind)
{
    CDrawing drawing;
    FillSample(drawing);
    std::vector<BYTE> bytes;
    CKVWMF wmf;
    EXPECT_EQ(wmf.ExportMetafile(&bytes, kind, &drawing, 1.0, CString(name)), 0) << name;
    return WriteBytes(name, std::string(bytes.begin(), bytes.end()));
}

// The pane as it shows the dialog's preview, painted into a picture kept beside the tests.
QImage PaintPreview(CPictureFileDialog& dlg, const std::filesystem::path& picture)
{
    const RECT box{0, 0, 160, 120};
    QImage image(box.right, box.bottom, QImage::Format_RGB32);
    image.fill(Qt::black);
    CFilePreviewPane pane;
    pane.Shapes = &dlg.PreviewShapes;
    {
        // The inner braces end the device context before the image is saved and returned, since
        // the context paints into that image by its address.
        auto dc = CreateImageDC(&image);
        DRAWITEMSTRUCT item;
        item.dc = dc.get();
        item.rcItem = box;
        pane.DrawItem(&item);
    }
    EXPECT_TRUE(image.save(QString::fromStdString(picture.string())));
    return image;
}

// Import File's preview reads the foreign formats through their import readers: each file's
// lines show in the pane, dark on the white paper; a damaged file shows nothing and says nothing.
TEST_F(DialogTest, ImportPreviewShowsForeignFilesThroughTheirReaders)
{
    CKVAcornDraw draw;
    CKVAcornDraw transfer;
    // One class writes both Acorn files below; this switch is what sets the writer of sample.osq
    // apart from that of sample.aff.
    transfer.m_centreOnSheet = TRUE;
    CKVFormaxaV3 comms;
    const std::filesystem::path data(OSTRELA_TEST_DATA);
    const std::filesystem::path files[] = {
        data / "dxf" / "peer_R12.dxf",
        data / "view" / "output" / "twolines.plt",
        WriteForeign("sample.aff", draw),
        WriteForeign("sample.osq", transfer),
        WriteForeign("sample.fx3", comms),
        WriteMetafile("sample.wmf", CKVWMF::kExportPlaceable),
        WriteMetafile("sample.emf", CKVWMF::kExportEnhanced),
    };
    for (const auto& path : files) {
        CPictureFileDialog dlg(TRUE, "emf", nullptr, OFN_FILEMUSTEXIST, kOpenFilter, frame);
        dlg.Kind = kPictureKindImport;
        dlg.PreviewFile(CString(path.string()));
        EXPECT_EQ(dlg.ShownContent(), KVPreviewContent::Shapes) << path;
        // extension() keeps its dot and substr(1) drops it, so sample.wmf gives
        // import_preview_wmf.png. The seven endings differ, so no picture overwrites another.
        const std::string name = "import_preview_" + path.extension().string().substr(1) + ".png";
        const QImage image = PaintPreview(dlg, PicturePath(name.c_str()));
        // Of the 160 x 120 = 19200 pixels more than 40 must be dark: enough to show that lines
        // were drawn, without tying the test to where each one falls.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        // The pane's frame is grey; the lines drawn inside it are what is dark.
        EXPECT_GT(dark, 40) << path;
    }
    // The same ten bytes go out under five endings, so that each foreign reader gets to refuse
    // them.
    for (const char* name : {"damaged.dxf", "damaged.plt", "damaged.aff", "damaged.fx3", "damaged.wmf"}) {
        CPictureFileDialog dlg(TRUE, "emf", nullptr, OFN_FILEMUSTEXIST, kOpenFilter, frame);
        dlg.Kind = kPictureKindOpenOrImport;
        dlg.PreviewFile(CString(WriteBytes(name, std::string("\x01\x02garbage\xff", 10)).string()));
        EXPECT_EQ(dlg.ShownContent(), KVPreviewContent::None) << name;
    }
    EXPECT_TRUE(answers.Shown().empty());
}

// The pane paints a fill file's brush as a swatch, and the shapes read from a file fitted into it.
TEST_F(DialogTest, PreviewPanePaintsTheBrushOrTheShapesRead)
{
    const RECT box{0, 0, 120, 80};
    auto paint = [&](CFilePreviewPane& pane) {
        QImage image(box.right, box.bottom, QImage::Format_RGB32);
        image.fill(Qt::black);
        auto dc = CreateImageDC(&image);
        DRAWITEMSTRUCT item;
        item.dc = dc.get();
        item.rcItem = box;
        pane.DrawItem(&item);
        dc.reset();
        return image;
    };
    CFilePreviewPane pane;
    const CShapeBrush green(kFillSolid, RGB(0, 160, 0));
    // The pane is given addresses, not copies, for Brush and Shapes, so what they point to must
    // live for as long as the pane may paint.
    pane.Brush = &green;
    QImage image = paint(pane);
    EXPECT_EQ(image.pixel(60, 40), qRgb(0, 160, 0));

    // A red rectangle twice as wide as high fills the pane's width, centred; above and below
    // it the pane stays white.
    pane.Brush = nullptr;
    CShapeListD shapes;
    auto* rectangle = new CSwatchOutline;
    // Left 100, top 60, right 300, bottom -40: 200 wide and 100 high. Fitted to a pane 120 wide it
    // becomes about 120 by 60, which leaves some 10 white rows above and below in the height of
    // 80. Row 40 is therefore red, and rows 8 and 72 are white.
    rectangle->SetRects({CDRect(100, 60, 300, -40)});
    CShapePen noOutline;
    noOutline.SetInvisible();
    rectangle->SetPenAndBrush(noOutline, CShapeBrush(kFillSolid, RGB(255, 0, 0)));
    shapes.AddShape(rectangle);
    pane.Shapes = &shapes;
    image = paint(pane);
    EXPECT_EQ(image.pixel(60, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(60, 8), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(60, 72), qRgb(255, 255, 255));
    // Switched off, the pane is blank.
    pane.PreviewShown = 0;
    image = paint(pane);
    EXPECT_NE(image.pixel(60, 40), qRgb(255, 0, 0));
    // The rectangle was made with new and handed to the list, so it is released through the list,
    // after the last painting.
    shapes.DeleteAll();
}

TEST_F(DialogTest, SaveDialogKeepsTheCompressionChoice)
{
    CKVFileDialogBmp dlg(FALSE, "bmp", "picture.bmp", OFN_OVERWRITEPROMPT, "Bitmaps|*.bmp||", frame);
    dlg.UseBitmapCompression = 1;
    dlg.m_ofn.lpstrInitialDir = CString(Fixture("save").parent_path().string());
    CModalDialogHook hook([&](CDialog& d) {
        auto& save = static_cast<CKVFileDialogBmp&>(d);
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsChecked(kFileDialogBmpCompression));
        EXPECT_NE(drive.Text(kFileDialogBmpCompression).Find("Use Bitmap Compression."), -1);
        EXPECT_TRUE(SaveWindowImage(*save.GetCommonDialog(), PicturePath("save_bitmap_20234.png").string().c_str()));
        drive.Click(kFileDialogBmpCompression);
        // The member follows the click at once, before the dialog is closed with OK.
        EXPECT_EQ(save.UseBitmapCompression, 0);
        // Sets the answer directly in place of a typed name. It differs from picture.bmp, the name
        // the dialog opened with, so GetFileName cannot pass on the old one.
        save.SetResult(Fixture("saved.bmp").string().c_str());
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.UseBitmapCompression, 0);
    EXPECT_EQ(dlg.GetFileName(), "saved.bmp");
}

TEST_F(DialogTest, FontDialogHidesSizeAndColourAndRestoresPrompts)
{
    // The faces depend on the machine, so the test starts from the first and chooses the last.
    // With a single face the two are the same, and only the style checks tell OK from Cancel.
    const std::vector<CString> faces = CFontDialog::TrueTypeFaces();
    ASSERT_FALSE(faces.empty());
    for (int answer : {IDOK, IDCANCEL}) {
        CKVFontDialog dlg(kFontDialogTemplate, frame);
        dlg.HelpPromptId = 4242;
        dlg.InitialFont.lfFaceName = faces.front();
        dlg.InitialFont.lfHeight = -20;
        // 100 is the prompt in place before the dialog. 4242 must replace it while the dialog is
        // open, and 100 must be back after OK and Cancel alike.
        frame->topPrompt = 100;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetWindowText(), "Font");
            for (UINT id : kFontHiddenControls)
                EXPECT_FALSE(drive.IsVisible(id)) << id;
            EXPECT_TRUE(drive.IsVisible(kFontFaceList));
            EXPECT_TRUE(drive.IsVisible(kFontUnderline));
            EXPECT_EQ(frame->topPrompt, 4242);
            EXPECT_EQ(frame->helpMessage, 4242);
            drive.SelectItem(kFontFaceList, static_cast<int>(faces.size()) - 1);
            drive.SelectItem(kFontStyleList, kStyleBoldItalic);
            drive.Click(kFontUnderline);
            if (answer == IDOK) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("font_1543.png").string().c_str()));
            }
            return answer;
        });
        ASSERT_EQ(dlg.DoModal(), answer);
        const UiLogFont& chosen = dlg.GetLogFont();
        if (answer == IDOK) {
            EXPECT_EQ(chosen.lfFaceName, faces.back());
            EXPECT_TRUE(dlg.IsBold());
            EXPECT_TRUE(dlg.IsItalic());
            EXPECT_EQ(chosen.lfUnderline, 1);
        } else {
            EXPECT_EQ(chosen.lfFaceName, faces.front());
            EXPECT_FALSE(dlg.IsBold());
        }
        // The size is the calling dialog's.
        EXPECT_EQ(chosen.lfHeight, -20);
        EXPECT_EQ(frame->topPrompt, 100);
        // The help message is not put back as the top prompt is: it ends at the empty prompt.
        EXPECT_EQ(frame->helpMessage, IDS_EMPTY_PROMPT);
    }
}

TEST_F(DialogTest, ColourDialogTakesItsTitleAndRestoresPrompts)
{
    // The empty title makes a second pass in which the window text is not checked, only that the
    // prompts and the result work without one.
    for (const char* title : {"Pen Colour", ""}) {
        CKVColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN, frame);
        dlg.Title = title;
        frame->topPrompt = 100;
        CModalDialogHook hook([&](CDialog& d) {
            EXPECT_EQ(frame->topPrompt, kColourDialogPrompt);
            EXPECT_EQ(frame->helpMessage, kColourDialogPrompt);
            if (*title != '\0') {
                EXPECT_EQ(d.GetWindowText(), title);
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("colour_dialog.png").string().c_str()));
            }
            // Differs from the starting RGB(10, 20, 30) in each part, so GetColor cannot pass by
            // giving back the colour it began with.
            static_cast<CColorDialog&>(d).SetResult(RGB(1, 2, 3));
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(frame->topPrompt, 100);
        EXPECT_EQ(frame->helpMessage, IDS_EMPTY_PROMPT);
    }
}

} // namespace
