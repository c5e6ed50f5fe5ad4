// The file dialogs of the real frame: File > Open and picture import show a preview beside the
// list, and Save As offers to compress a drawing's pictures.
#include <gtest/gtest.h>

#include "tests/app/programframe_fixture.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/formats/bitmapimpdlg.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "document/core/orladoc_file.h"
#include "shapes/drawing/layer.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shell/kvfiledialogbmp.h"
#include "shell/picturefiledialog.h"

namespace {

constexpr UINT kCmdImportBitmap = 33606;

TEST_F(ProgramFrameTest, OpenAndPictureImportPreviewTheFileAndSaveAsOffersCompression)
{
    const std::string png = (app->folder.Path() / "red.png").string();
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(png)));

    // A drawing of two lines saved by the program.
    const std::string lines = (app->folder.Path() / "two lines.osb").string();
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), nullptr, nullptr, doc->CurrentLayer()));
    doc->m_drawing.AddShape(new CLine(CDPoint(60, 40), CDPoint(110, 10), nullptr, nullptr, doc->CurrentLayer()));
    ASSERT_TRUE(doc->DoSave(lines.c_str(), FALSE));
    doc->m_drawing.m_shapes.DeleteAll();

    // File > Open: the preview dialog of drawings shows the saved drawing's shapes.
    int openKind = 0;
    int previewed = 0;
    int ink = 0;   // dark pixels the pane paints
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CPictureFileDialog*>(&d)) {
                openKind = files->Kind;
                files->PreviewFile(lines.c_str());
                if (files->ShownContent() == KVPreviewContent::Shapes)
                    previewed = files->PreviewShapes.GetCount();
                QImage pane(160, 120, QImage::Format_RGB32);
                auto dc = CreateImageDC(&pane);
                DRAWITEMSTRUCT item;
                item.dc = dc.get();
                item.rcItem = RECT{0, 0, 160, 120};
                files->Preview.DrawItem(&item);
                dc.reset();
                for (int y = 8; y < 112; ++y)
                    for (int x = 8; x < 152; ++x)
                        ink += qGray(pane.pixel(x, y)) < 128 ? 1 : 0;
            }
            return IDCANCEL;
        });
        Send(ID_FILE_OPEN);
    }
    EXPECT_EQ(openKind, kPictureKindDrawing);
    EXPECT_EQ(previewed, 2);
    EXPECT_GT(ink, 60) << "the pane does not show the two lines";

    // Import Bitmap: the picture chosen shows in the preview before it is placed.
    int importKind = 0;
    KVPreviewContent shown = KVPreviewContent::None;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CPictureFileDialog*>(&d)) {
                importKind = files->Kind;
                files->PreviewFile(png.c_str());
                shown = files->ShownContent();
                files->SetResult(png.c_str());
                return IDOK;
            }
            if (dynamic_cast<CBitmapImpDlg*>(&d))
                CDialogDriver(d).PressOK();
            return IDCANCEL;
        });
        doc->OnCmdMsg(kCmdImportBitmap, nullptr);
    }
    EXPECT_EQ(importKind, kPictureKindImport);
    EXPECT_EQ(shown, KVPreviewContent::Picture);
    ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 1);

    // Save As of a drawing with a picture asks whether to compress it; the answer is kept.
    const std::string saved = (app->folder.Path() / "with picture.osb").string();
    bool asked = false;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            auto* files = dynamic_cast<CKVFileDialogBmp*>(&d);
            if (files == nullptr)
                return IDCANCEL;
            asked = true;
            EXPECT_EQ(files->UseBitmapCompression, 0);
            files->UseBitmapCompression = 1;
            files->SetResult(saved.c_str());
            return IDOK;
        });
        EXPECT_TRUE(doc->DoSave(nullptr, TRUE));
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(doc->m_drawVar.m_saveOption, 2);
    EXPECT_TRUE(std::filesystem::exists(saved));

    // Without pictures the plain save dialog asks nothing of the kind.
    Send(ID_EDIT_UNDO);
    ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 0);
    bool plain = false;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            plain = dynamic_cast<CFileDialog*>(&d) != nullptr && dynamic_cast<CKVFileDialogBmp*>(&d) == nullptr;
            return IDCANCEL;
        });
        EXPECT_FALSE(doc->DoSave(nullptr, TRUE));
    }
    EXPECT_TRUE(plain);
}

// File > Import File offers the pictures it takes, PNG and JPEG among them, in the list it opens
// with; a PNG chosen there is placed. A DXF export of a drawing that holds nothing but that
// picture says pictures cannot go there and writes no empty file; with a line beside it, the
// line goes out without a word.
TEST_F(ProgramFrameTest, ImportFileListsPicturesAndADxfOfPicturesAloneSaysSo)
{
    const std::string png = (app->folder.Path() / "red.png").string();
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(png)));

    std::vector<CString> offered;
    std::vector<CString> types;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                const auto& filters = files->GetFilters();
                const std::size_t first = files->m_ofn.nFilterIndex - 1;
                if (first < filters.size())
                    offered = filters[first].patterns;
                for (const FileFilter& f : filters)
                    types.push_back(f.description);
                files->SetResult(png.c_str());
                return IDOK;
            }
            CDialogDriver(d).PressOK();
            return IDOK;
        });
        doc->OnCmdMsg(kCmdImportFile, nullptr);
    }
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.dxf"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), CString(pattern)), offered.end()) << pattern;
    for (const char* type : {"PNG Files (*.png)", "JPEG Files (*.jpg;*.jpeg)"})
        EXPECT_NE(std::find(types.begin(), types.end(), CString(type)), types.end()) << type;
    ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 1);
    ASSERT_NE(dynamic_cast<COSBitmap*>(doc->m_drawing.m_shapes.GetHead()), nullptr);

    const auto exportDxf = [&](const std::string& path) {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(path.c_str());
                return IDOK;
            }
            CDialogDriver(d).PressOK();
            return IDOK;
        });
        doc->OnCmdMsg(kCmdExportFile, nullptr);
    };
    const std::string pictureOnly = (app->folder.Path() / "picture.dxf").string();
    {
        CScriptedAnswerer answers;
        exportDxf(pictureOnly);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{62539});
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, CString("Pictures cannot be written to a DXF file, and this drawing holds "
                                                   "nothing else.  No file was written."));
    }
    EXPECT_FALSE(std::filesystem::exists(pictureOnly));

    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), nullptr, nullptr, doc->CurrentLayer()));
    const std::string withLine = (app->folder.Path() / "line.dxf").string();
    {
        CScriptedAnswerer answers;
        exportDxf(withLine);
        EXPECT_TRUE(answers.Shown().empty());
    }
    ASSERT_TRUE(std::filesystem::exists(withLine));
    std::ifstream in(withLine, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t entities = written.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    EXPECT_NE(written.find("LINE", entities), std::string::npos);
}

// File > Import of a DXF whose file marks a layer switched off: the layer is hidden in the
// drawing after the import, with its shapes on it, whether the import groups its shapes or not;
// the file's shown layer is shown.
TEST_F(ProgramFrameTest, ALayerTheFileMarksOffStaysHiddenAfterTheImport)
{
    const std::string dxf = (app->folder.Path() / "paths.dxf").string();
    {
        std::ofstream out(dxf, std::ios::binary);
        out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
               "0\nLAYER\n2\nTool_paths\n70\n0\n62\n-7\n6\nCONTINUOUS\n"
               "0\nLAYER\n2\nOutline\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
               "0\nSECTION\n2\nENTITIES\n"
               "0\nLINE\n8\nTool_paths\n10\n0\n20\n0\n11\n10\n21\n0\n"
               "0\nLINE\n8\nOutline\n10\n0\n20\n5\n11\n10\n21\n5\n"
               "0\nENDSEC\n0\nEOF\n";
    }
    for (const int grouped : {0, 1}) {
        SCOPED_TRACE(grouped ? "grouped" : "not grouped");
        doc->FileState().importSettings.dxfGroup = grouped;
        {
            CModalDialogHook hook([&](CDialog& d) -> int {
                if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                    files->SetResult(dxf.c_str());
                    return IDOK;
                }
                CDialogDriver(d).PressOK();
                return IDOK;
            });
            doc->OnCmdMsg(kCmdImportFile, nullptr);
        }
        const CLayer* paths = doc->m_drawing.m_layers.FindByName("Tool_paths");
        const CLayer* outline = doc->m_drawing.m_layers.FindByName("Outline");
        ASSERT_NE(paths, nullptr);
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(paths->m_visible);
        EXPECT_TRUE(outline->m_visible);
        CShapeList on;
        doc->m_drawing.m_shapes.CollectOnLayer(paths->m_id, &on);
        EXPECT_EQ(on.CountShapes(), 1);
        on.RemoveAll();
        doc->m_drawing.m_shapes.DeleteAll();
        doc->m_drawing.m_layers.DeleteByName("Tool_paths");
        doc->m_drawing.m_layers.DeleteByName("Outline");
    }
}

}  // namespace

// A drawing that is open already is brought to the front, however its name is spelt, and not
// read into a second window whose save would undo the first one's changes.
TEST_F(ProgramFrameTest, OpeningADrawingThatIsOpenBringsItsWindowToTheFront)
{
    const std::filesystem::path path = app->folder.Path() / "twice.osb";
    ASSERT_TRUE(doc->DoSave(path.string().c_str(), TRUE));
    std::filesystem::create_directories(app->folder.Path() / "sub");
    const auto documents = [&] { return app->GetDocTemplates().front()->GetDocuments().size(); };
    for (const std::filesystem::path& spelling : {path, app->folder.Path() / "sub" / ".." / "twice.osb"}) {
        Send(ID_FILE_NEW);
        ProcessEvents();
        ASSERT_NE(app->Drawing(), doc);
        const std::size_t before = documents();
        EXPECT_EQ(app->OpenDocumentFile(spelling.string().c_str()), doc);
        ProcessEvents();
        EXPECT_EQ(app->Drawing(), doc) << spelling;
        EXPECT_EQ(documents(), before) << spelling;
    }
    // Chosen through File > Open while in front, it keeps its tool's prompt and help.
    const int prompt = Frame().GetTopAreaPrompt();
    const int help = Frame().GetHelpMessage();
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            static_cast<CFileDialog&>(d).SetResult(path.string().c_str(), 1);
            return IDOK;
        });
        Send(ID_FILE_OPEN);
    }
    ProcessEvents();
    EXPECT_EQ(app->Drawing(), doc);
    EXPECT_EQ(Frame().GetTopAreaPrompt(), prompt);
    EXPECT_EQ(Frame().GetHelpMessage(), help);
}
