// Imports that run out of memory, one allocation after another refused: whatever the reader was
// making, nothing of the file reaches the drawing, and what is shown is the allocation message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/core/orladoc_file.h"
#include "foundation/stringids.h"
#include "platform/base/coblist.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "tests/document/file/filefixture.h"
#include "tests/shapes/compound/refusedallocation.h"
#include "tests/support/testoutput.h"

TEST(ImportMemory, AReaderThatCannotMakeAShapeRefusesTheWholeFile)
{
    const std::filesystem::path dir = TestOutputFolder("importmemory");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CModalDialogHook options([](CDialog&) { return IDOK; });
    // The readers that ask for their options first meet the refusals while the dialog is being
    // built and answered too.
    for (const char* extension : {"aff", "fx3", "plt", "dxf", "wmf", "emf"}) {
        const std::string path = (dir / (std::string("plan.") + extension)).string();
        {
            CTestDoc source;
            MakeSmallDrawing(source.doc);
            ASSERT_EQ(source.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << extension;
        }
        int whole = 0;
        {
            CTestDoc reference;
            reference.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
            whole = reference.doc.Insertion().drawing.m_shapes.CountShapes();
            ASSERT_GT(whole, 0) << extension;
        }
        struct Run {
            CScriptedAnswerer answers;
            CTestDoc t;
            bool escaped = false;   // left to the command's own handler, which stops it whole
            bool answered = false;  // the options dialog was built and answered
        };
        int refusedInDialog = 0;
        const int refused = refusal::EveryAllocationFails(
            [] {
                auto run = std::make_unique<Run>();
                MakeSmallDrawing(run->t.doc);
                return run;
            },
            [&](std::unique_ptr<Run>& run) {
                const int calls = options.Calls();
                try {
                    run->t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
                } catch (const std::bad_alloc&) {
                    run->escaped = true;
                }
                run->answered = options.Calls() > calls;
            },
            [&](std::unique_ptr<Run>& run, bool hit) {
                CShapeList& read = run->t.doc.Insertion().drawing.m_shapes;
                EXPECT_EQ(run->t.doc.m_drawing.m_shapes.CountShapes(), 2) << extension;
                // A refusal the reader could do without leaves the file read whole; any other
                // leaves nothing of it, never a part.
                if (!hit || read.CountShapes() == whole) {
                    EXPECT_EQ(read.CountShapes(), whole) << extension << ": read whole";
                    EXPECT_TRUE(run->answers.ShownIds().empty()) << extension;
                    return;
                }
                EXPECT_FALSE(read.HasShapes()) << extension << ": part of the file read";
                if (!run->escaped) {
                    EXPECT_EQ(run->answers.ShownIds(), std::vector<UINT>{IDS_CANNOT_CREATE_OBJECT}) << extension;
                    if (!run->answered)
                        ++refusedInDialog;
                }
            });
        EXPECT_GT(refused, 0) << extension;
        EXPECT_GT(refusedInDialog, 0) << extension;
    }
}

// Refusals in a row while the options dialog is built and answered, as when a first piece of the
// dialog's reserve given back is not enough: the dialog goes whole and the import says why,
// leaving the drawing as it was.
TEST(ImportMemory, RefusalsInARowInTheOptionsDialogAreReported)
{
    const std::filesystem::path dir = TestOutputFolder("importmemory-dialog");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CModalDialogHook options([](CDialog&) { return IDOK; });
    for (const char* extension : {"plt", "dxf", "wmf"}) {
        const std::string path = (dir / (std::string("plan.") + extension)).string();
        {
            CTestDoc source;
            MakeSmallDrawing(source.doc);
            ASSERT_EQ(source.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << extension;
        }
        int inDialog = 0;
        for (long n = 0; n < 20000; ++n) {
            CScriptedAnswerer answers;
            CTestDoc t;
            MakeSmallDrawing(t.doc);
            const int calls = options.Calls();
            bool escaped = false;
            refusal::RefuseRun(n, 10);
            try {
                t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
            } catch (const std::bad_alloc&) {
                escaped = true;
            }
            refusal::Disarm();
            // Past the dialog: the first test follows the readers.
            if (options.Calls() > calls)
                break;
            EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 2) << extension << " at " << n;
            EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes()) << extension << " at " << n;
            // Escaping, it is the command's own handler that tells it.
            if (!escaped) {
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_CANNOT_CREATE_OBJECT}) << extension << " at " << n;
                ++inDialog;
            }
        }
        EXPECT_GT(inDialog, 0) << extension;
    }
}

// The list nodes of every list come from a shared pool that asks for memory a block at a time. A
// pool taken up to its last free node, less `spare` given back, asks for its next block at the
// node after those: a refusal then fails exactly that list's addition.
class CDrainedNodes {
public:
    explicit CDrainedNodes(int spare)
    {
        try {
            refusal::Arm(0);
            for (;;)
                m_held.AddTail(static_cast<CObject*>(nullptr));
        } catch (const CException&) {
        }
        refusal::Disarm();
        for (int i = 0; i < spare && !m_held.IsEmpty(); ++i)
            m_held.RemoveHead();
    }

private:
    CObList m_held;
};

// An import refused while its shapes are put into the drawing (the node of the drawing's list,
// of the undo record's or of the selection's could not be had): the drawing after the allocation
// message is the drawing before, the undo record holds nothing of the import, and an Undo leaves
// the drawing as it is. An import that gets through is placed whole, and its Undo takes it back.
TEST(ImportMemory, AnImportRefusedWhilePlacedLeavesNothingBehind)
{
    struct Run {
        CScriptedAnswerer answers;
        CTestDoc t;
        std::unique_ptr<CDrainedNodes> drained;
    };
    COrlaDoc* importing = nullptr;
    // In place of the file the user would choose, what a reader leaves for the placing: two lines,
    // which the import groups. The dialog is then cancelled, and the command places them.
    CModalDialogHook chooser([&](CDialog&) {
        CShapePen pen;
        for (double y : {300.0, 320.0})
            importing->Insertion().drawing.AddShape(
                new CLine(CDPoint(0.0, y), CDPoint(50.0, y), &pen, nullptr, importing->CurrentLayer()));
        return IDCANCEL;
    });
    int told = 0, placed = 0;
    for (int spare = 0; spare < 16; ++spare)
        refusal::EveryAllocationFails(
            [&] {
                auto run = std::make_unique<Run>();
                MakeSmallDrawing(run->t.doc);
                run->drained = std::make_unique<CDrainedNodes>(spare);
                return run;
            },
            [&](std::unique_ptr<Run>& run) {
                importing = &run->t.doc;
                run->t.doc.OnCmdMsg(kCmdImportFile, nullptr);
            },
            [&](std::unique_ptr<Run>& run, bool) {
                run->drained.reset();
                COrlaDoc& doc = run->t.doc;
                const std::vector<int>& boxes = run->t.frame.m_boxes;
                if (std::find(boxes.begin(), boxes.end(), static_cast<int>(IDS_CANNOT_CREATE_OBJECT)) != boxes.end()) {
                    ++told;
                    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 2) << spare;
                    EXPECT_EQ(Lines(doc.m_drawing.m_shapes), kSmallDrawingLines) << spare;
                    EXPECT_FALSE(doc.UndoRecord().added.HasShapes()) << spare;
                    doc.OnEditUndo();
                    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 2) << spare;
                    return;
                }
                ++placed;
                ASSERT_EQ(doc.m_drawing.m_shapes.CountShapes(), 3) << spare;   // the two lines and the group
                doc.OnEditUndo();
                EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 2) << spare;
                EXPECT_EQ(Lines(doc.m_drawing.m_shapes), kSmallDrawingLines) << spare;
            });
    EXPECT_GT(told, 0);
    EXPECT_GT(placed, 0);
}

// The real frame runs out of memory as late as the end of the import, once every shape is in the
// drawing and the undo record (redrawing them, ending the tool): the import is still refused
// whole, the drawing and what a save writes are as before, and the drawing is not marked changed.
TEST(ImportMemory, AnImportRefusedAfterItsShapesArePlacedIsTakenBackWhole)
{
    class CLateShortageFrame : public CFileTestFrame {
    public:
        using CFileTestFrame::CFileTestFrame;
        void EndCurrentTool(int tool) override
        {
            CFileTestFrame::EndCurrentTool(tool);
            if (std::exchange(armed, false))
                throw std::bad_alloc();
        }
        bool armed = false;
    };
    COrlaDoc doc;
    doc.m_bAutoDelete = FALSE;
    CLateShortageFrame frame{doc};
    doc.SetFrameLink(&frame);
    doc.OnNewDocument();
    MakeSmallDrawing(doc);
    doc.SetModifiedFlag(FALSE);
    const Bytes before = SaveBytes(doc, 2, 1);
    CScriptedAnswerer answers;
    CModalDialogHook chooser([&](CDialog&) {
        CShapePen pen;
        for (double y : {300.0, 320.0})
            doc.Insertion().drawing.AddShape(new CLine(CDPoint(0.0, y), CDPoint(50.0, y), &pen, nullptr, doc.CurrentLayer()));
        frame.armed = true;
        return IDCANCEL;
    });
    doc.OnCmdMsg(kCmdImportFile, nullptr);
    EXPECT_FALSE(frame.armed);   // the shortage came, after the shapes were placed
    EXPECT_EQ(frame.m_boxes, std::vector<int>{static_cast<int>(IDS_CANNOT_CREATE_OBJECT)});
    EXPECT_EQ(Lines(doc.m_drawing.m_shapes), kSmallDrawingLines);
    EXPECT_FALSE(doc.UndoRecord().added.HasShapes());
    EXPECT_FALSE(doc.Selection().HasShapes());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(SaveBytes(doc, 2, 1), before);
    doc.DeleteContents();
}

// A plot whose shapes would take more memory than the HP-GL reader allows itself, read with File >
// Import File as the user does: the import stops with the memory message, nothing of the plot is
// placed, and Undo leaves the drawing as it was. The same plot under the reader's own budget is
// placed, and its Undo takes it back.
TEST(ImportMemory, AnHpglPlotPastItsMemoryBudgetLeavesTheDrawingAsItWas)
{
    const std::filesystem::path dir = TestOutputFolder("importmemory-hpgl");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Two thousand strokes of one pen-down run: some hundreds of kilobytes of shapes.
    std::string plot = "IN;SP1;PU0,0;PD";
    for (int i = 1; i <= 2000; ++i)
        plot += std::to_string(i * 10) + "," + std::to_string(i % 2 * 100) + (i < 2000 ? "," : ";");
    const std::filesystem::path path = dir / "plot.plt";
    std::ofstream(path, std::ios::binary) << plot;
    CModalDialogHook dialogs([&](CDialog& d) {
        if (auto* files = dynamic_cast<CFileDialog*>(&d))
            files->SetResult(path.c_str());
        return IDOK;
    });
    struct Case {
        const char* what;
        std::uint64_t budget;   // 0: the reader's own
        bool placed;
    };
    for (const Case& c : {Case{"past the budget", 64 * 1024, false}, Case{"within the budget", 0, true}}) {
        CScriptedAnswerer answers;
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        t.doc.FileState().hpglShapeBytes = c.budget;
        t.doc.OnCmdMsg(kCmdImportFile, nullptr);
        std::vector<int> told = t.frame.m_boxes;
        for (const UINT id : answers.ShownIds())
            told.push_back(static_cast<int>(id));
        if (c.placed) {
            EXPECT_TRUE(told.empty()) << c.what;
            EXPECT_GT(t.doc.m_drawing.m_shapes.CountShapes(), 2) << c.what;
        } else {
            EXPECT_EQ(told, std::vector<int>{IDS_CANNOT_CREATE_OBJECT}) << c.what;
            EXPECT_EQ(Lines(t.doc.m_drawing.m_shapes), kSmallDrawingLines) << c.what;
            EXPECT_FALSE(t.doc.UndoRecord().added.HasShapes()) << c.what;
        }
        EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes()) << c.what;
        t.doc.OnEditUndo();
        EXPECT_EQ(Lines(t.doc.m_drawing.m_shapes), kSmallDrawingLines) << c.what;
    }
}
