// Foreign formats through the document: export by extension and import back into the merge
// drawing, for the Acorn Draw family and COMMS files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "board/pad.h"
#include "board/padconst.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "formats/comms/kvformaxav3.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/curves/polycurve.h"
#include "tests/document/file/filefixture.h"
#include "tests/document/file/testapp.h"
#include "tests/support/testoutput.h"

namespace {
class ForeignFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestOutputFolder("foreignformats");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::filesystem::path dir;
    CScriptedAnswerer answers;
    CModalDialogHook options{[](CDialog&) { return IDOK; }};   // each import's placing
    CTestDoc t;
};
}  // namespace

TEST_F(ForeignFormats, ExportedDrawingsReadBackIntoTheMergeDrawing)
{
    MakeSmallDrawing(t.doc);
    t.doc.m_drawSet.m_sheet.m_width = 420.0;
    t.doc.m_drawSet.m_sheet.m_height = 297.0;
    struct Case {
        const char* name;
        double shiftX, shiftY;   // where the file's coordinates are taken from
        double tolerance;
    };
    // The transfer file is taken about the sheet's centre.
    for (const Case& c : {Case{"out.aff", 0, 0, 1e-3}, Case{"out.osq", 210.0, 148.5, 1e-3}, Case{"out.fx3", 0, 0, 0.01}}) {
        const std::string path = (dir / c.name).string();
        ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << c.name;
        ASSERT_EQ(t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1) << c.name;
        EXPECT_TRUE(answers.Shown().empty() && t.frame.m_boxes.empty()) << c.name;
        const std::vector<LineEnds> lines = Lines(t.doc.Insertion().drawing.m_shapes);
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_NEAR(lines[0].x1, 10.0 - c.shiftX, c.tolerance) << c.name;
        EXPECT_NEAR(lines[1].y2, 20.0 - c.shiftY, c.tolerance) << c.name;
        t.doc.Insertion().drawing.DeleteContents();
    }
}

// What an import places, a save writes and File > Open reads back. A path whose nodes are out of
// order (an Acorn Draw path that opens with a curve, no move before it) is left out of the import
// with a message; and a drawing saved with such a path in it (damaged since, or written before
// the import checked) opens with the rest of its shapes and says the damaged ones were left out.
TEST_F(ForeignFormats, ADamagedPathCostsOnlyItself)
{
    const auto saveAndReopen = [&](CTestDoc& fresh) {
        const std::string saved = (dir / "saved.osb").string();
        AppSettings().m_saveAsVersion = kEditionSaveLevel;
        EXPECT_TRUE(t.doc.DoSave(saved.c_str(), FALSE));
        answers.Clear();
        EXPECT_TRUE(fresh.doc.OnOpenDocument(saved.c_str()));
        EXPECT_EQ(Lines(fresh.doc.m_drawing.m_shapes), kSmallDrawingLines);
        EXPECT_EQ(fresh.doc.m_drawing.m_shapes.CountShapes(), 2);
    };
    MakeSmallDrawing(t.doc);
    const std::string damaged = std::string(OSTRELA_TEST_DATA) + "/document/file/damaged_path.aff";
    ASSERT_EQ(t.doc.ImportFileByType(kFileTypeImport, damaged.c_str(), TRUE), 1);
    t.doc.PlaceImport();
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>{IDS_IMPORT_LEFT_OUT_DAMAGED});
    EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 2);
    {
        CTestDoc fresh;
        saveAndReopen(fresh);
        EXPECT_TRUE(answers.Shown().empty() && fresh.frame.m_boxes.empty());
    }

    auto* path = new CPolyCurve(t.doc.m_drawVar.m_pen, t.doc.m_drawVar.m_brush, t.doc.CurrentLayer());
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(50, 0), CDPoint(50, 50)})
        path->InsertNodes(p, p.y == 50 ? kNodeCubicEnd : kNodeCubicControl);
    EXPECT_FALSE(ShapeReadsBack(*path));
    t.doc.m_drawing.AddShape(path);
    // An arc of a kind the class lacks is refused at its record's end, as the path is.
    auto* arc = new CArc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), kArcAnticlockwise, &t.doc.m_drawVar.m_pen,
                         &t.doc.m_drawVar.m_brush, kArcOpen, t.doc.CurrentLayer());
    arc->SetKind(99);
    EXPECT_FALSE(ShapeReadsBack(*arc));
    t.doc.m_drawing.AddShape(arc);
    CTestDoc fresh;
    saveAndReopen(fresh);
    EXPECT_EQ(fresh.frame.m_boxes, std::vector<int>{IDS_OPEN_LEFT_OUT_DAMAGED});
}

namespace {
// Every shape, member and segment of a list.
int CountAll(const CShapeList& list)
{
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CShape* s = list.GetNextShape(pos)) {
            ++count;
            for (CShapeList* inner : {s->GroupMembers(), s->PathSegments()})
                if (inner)
                    count += CountAll(*inner);
        }
    return count;
}
}  // namespace

// A COMMS file of a board with one value damaged: each 8-byte window of its records set to a
// double (1e7, or the largest), which makes two coordinate or length words far past the range. Each mutant is either refused at
// the import with the range message, or what the import placed is saved and opened again whole:
// beside the two lines the user drew, every shape, member and segment.
TEST_F(ForeignFormats, ADamagedCommsValueIsRefusedAtImportOrComesBackWhole)
{
    CShapePen thin = t.doc.m_drawVar.m_pen, wide = thin;
    thin.m_width = 0.2;
    wide.m_width = 0.6;
    wide.m_pitch = 3.0;
    const CShapeBrush none;
    const int layer = t.doc.CurrentLayer();
    auto* board = new CGroup();
    // A pad's outline: a path whose segments change pen on the way.
    auto* pad = new CPath(&thin, &none, layer, 0);
    pad->AddSegment(new CLine(CDPoint(32, 54), CDPoint(44, 54), &thin, &none, layer));
    pad->AddSegment(new CArc(CDPoint(44, 60), CDPoint(44, 54), CDPoint(44, 66), kArcAnticlockwise, &wide, &none,
                             kArcOpen, layer));
    pad->AddSegment(new CLine(CDPoint(44, 66), CDPoint(32, 66), &wide, &none, layer));
    pad->Recalc();
    board->AddMember(pad);
    for (int i = 0; i < 4; ++i)
        board->AddMember(new CLine(CDPoint(10 + 10 * i, 10), CDPoint(20 + 10 * i, 30), i % 2 ? &wide : &thin, &none,
                                   layer));
    board->Recalc();
    t.doc.m_drawing.AddShape(board);
    const std::string exported = (dir / "board.fx3").string();
    ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, exported.c_str(), nullptr), 1);
    std::vector<char> bytes;
    {
        std::ifstream in(exported, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The records follow the header and the settings block.
    constexpr std::size_t kRecordsStart = FormaxaV3::kHeaderLength + 1284;
    ASSERT_GT(bytes.size(), kRecordsStart + 8);
    int refused = 0, kept = 0;
    for (const double damaged : {1e7, std::numeric_limits<double>::max()}) {
        for (std::size_t at = kRecordsStart; at + sizeof damaged <= bytes.size(); ++at) {
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(damaged));
            std::vector<char> mutant = bytes;
            std::memcpy(mutant.data() + at, &damaged, sizeof damaged);
            const std::string path = (dir / "mutant.fx3").string();
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(mutant.data(), static_cast<std::streamsize>(mutant.size()));
            CTestDoc user;
            MakeSmallDrawing(user.doc);
            CScriptedAnswerer shown;
            if (user.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE) == 1)
                user.doc.PlaceImport();
            // Refused with the reader's or the range message, or placed without a word.
            if (!user.frame.m_boxes.empty() || !shown.Shown().empty())
                ++refused;
            else
                ++kept;
            // Whatever was placed, the save brings back.
            const int placed = CountAll(user.doc.m_drawing.m_shapes);
            const std::string saved = (dir / "mutant.osb").string();
            AppSettings().m_saveAsVersion = kEditionSaveLevel;
            ASSERT_TRUE(user.doc.DoSave(saved.c_str(), FALSE));
            shown.Clear();
            CTestDoc fresh;
            ASSERT_TRUE(fresh.doc.OnOpenDocument(saved.c_str()));
            EXPECT_TRUE(fresh.frame.m_boxes.empty() && shown.Shown().empty());
            EXPECT_EQ(CountAll(fresh.doc.m_drawing.m_shapes), placed);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(ForeignFormats, DamagedFilesAreReportedWithTheReadersMessage)
{
    const std::filesystem::path path = dir / "bad.aff";
    std::ofstream(path, std::ios::binary) << "Drax and more bytes than a header needs ......";
    t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20166});
    EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0);
}

// An import placed where its coordinates say is moved, not transformed: a pad from a board
// transfer stays a pad.
TEST_F(ForeignFormats, APlacedImportKeepsItsPads)
{
    auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 2.0, 0.8);
    pad->Recalc();
    t.doc.Insertion().drawing.AddShape(pad);
    t.doc.Insertion().fit = 0;
    t.doc.Insertion().place = 1;   // where the file's coordinates put it
    t.doc.Insertion().origin = CDPoint(-5.0, 0.0);
    t.doc.PlaceImport();
    ASSERT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 1);
    const auto* placed = dynamic_cast<const CPad*>(t.doc.m_drawing.m_shapes.GetHead());
    ASSERT_NE(placed, nullptr);
    CDRect extent;
    t.doc.m_drawing.m_shapes.UnionStoredRects(&extent);
    EXPECT_NEAR((extent.left + extent.right) / 2.0, 5.0, 1e-9);
}

// Escape pressed while a foreign file is read stops the import: the press reaches the reader's
// polls (the windows are pumped for it only while the import holds the presses), the user is
// told, and nothing of the file is placed or left queued for the next operation.
TEST_F(ForeignFormats, EscapeDuringAnImportStopsIt)
{
    MakeSmallDrawing(t.doc);
    const std::string path = (dir / "stopped.aff").string();
    ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
    static int pumped = 0;
    pumped = 0;
    SetInputPump([] {
        ++pumped;
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    });
    PumpCapturedInput();
    EXPECT_EQ(pumped, 0);   // no import under way: nothing is pumped
    t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
    SetInputPump(nullptr);
    EXPECT_GT(pumped, 0);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20241});
    EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0);
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);
}
