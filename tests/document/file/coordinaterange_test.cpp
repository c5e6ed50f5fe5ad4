// Imports against the drawing's coordinate range: a file whose shapes would lie beyond it is
// refused with its message and leaves the drawing and Undo as they were; one that fits is placed,
// saved and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/finitecheck.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/coordinaterange.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {
std::string DxfLine(int units, const std::string& x1, const std::string& x2)
{
    return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(units) +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n" + x1 + "\n20\n0\n11\n" + x2 +
           "\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

class ImportRange : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestOutputFolder("coordinaterange");
        std::filesystem::create_directories(dir);
        CImportSettings& s = t.doc.FileState().importSettings;
        s.dxfScale = s.hpglScale = 100.0;
        s.dxfPositionMode = 0;
        // Where the file's coordinates put the shapes.
        s.dxfCentre = s.hpglCentre = 0;
    }
    // File > Import as the command runs it after the file dialog: the reader with its options
    // dialog (answered OK), then the placing.
    void Import(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        CModalDialogHook hook([](CDialog& d) {
            CDialogDriver(d).PressOK();
            return IDOK;
        });
        t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
        t.doc.PlaceImport();
    }

    std::filesystem::path dir;
    CScriptedAnswerer answers;
    CTestDoc t;
};
}  // namespace

TEST_F(ImportRange, AFileBeyondTheRangeIsRefusedAndTheDrawingAndUndoStayAsTheyWere)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        // 5e6 inches is 1.27e8 mm.
        {"inch.dxf", DxfLine(1, "5000000", "5000001")},
        {"mm.dxf", DxfLine(4, "0", "20000000")},
        // 4e8 plotter units are the edge of the range; these go past it.
        {"far.plt", "IN;SP1;PU0,0;PD500000000,0;PU;"},
    };
    MakeSmallDrawing(t.doc);
    // An earlier step that Undo would take back.
    t.doc.AddNewShape(new CLine(CDPoint(0, 0), CDPoint(1, 1), &t.doc.m_drawVar.m_pen, nullptr, t.doc.CurrentLayer()), 0);
    ASSERT_TRUE(t.doc.CanUndo());
    const Bytes before = SaveBytes(t.doc, kEditionSaveLevel);
    for (const Case& c : cases) {
        answers.Clear();
        Import(c.name, c.text);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_IMPORT_OUT_OF_RANGE}) << c.name;
        EXPECT_EQ(SaveBytes(t.doc, kEditionSaveLevel), before) << c.name;
        EXPECT_TRUE(t.doc.CanUndo()) << c.name;
        EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0) << c.name;
    }
    t.doc.OnEditUndo();
    EXPECT_EQ(Lines(t.doc.m_drawing.m_shapes), kSmallDrawingLines);
}

// Just inside the range: the shapes are placed, and the file saved from them opens again.
TEST_F(ImportRange, AFileJustInsideTheRangeIsPlacedSavedAndOpenedAgain)
{
    const double edge = kCoordinateRange - 1.0;
    Import("edge.dxf", DxfLine(4, std::to_string(edge - 100.0), std::to_string(edge)));
    EXPECT_TRUE(answers.ShownIds().empty());
    const std::vector<LineEnds> placed = Lines(t.doc.m_drawing.m_shapes);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x2, edge, 1e-6);

    const std::string path = (dir / "edge.osd").string();
    ASSERT_TRUE(t.doc.DoSave(path.c_str()));
    CTestDoc back;
    ASSERT_TRUE(back.doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), placed);
}
