// Metafiles through the document: the export and import option dialogs, the refusal of a
// drawing too large for a Windows metafile, and the shapes read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "dialogs/formats/wmfexpdlg.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "shapes/core/shapeids.h"
#include "tests/document/file/filefixture.h"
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
