// A command that runs out of memory on a large drawing: what the program does about it must not
// need memory itself, or the second shortage ends the program with the unsaved drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "tests/document/file/filefixture.h"
#include "tests/shapes/compound/refusedallocation.h"
#include "tests/support/testoutput.h"

namespace {

constexpr UINT kCommand = 39051;
constexpr int kShapes = 20000;

std::vector<const CObject*> Entries(const CShapeList& list)
{
    std::vector<const CObject*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

CLine* NewLine(COrlaDoc& doc, double y)
{
    return new CLine(CDPoint(0, y), CDPoint(10, y), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer());
}

// Each step stops as an edit of the drawing's list stops midway (Ungroup's way): some shapes
// taken out with their slots left empty, some results placed before them, some not yet placed,
// one listed twice; then every allocation from the failed one on is refused.
TEST(CommandMemory, AStepStoppedByAShortagePutsTheDrawingBackWithoutMemory)
{
    struct Case {
        const char* name;
        bool committed;   // the step had become undoable before memory ran out
    };
    for (const Case& c : {Case{"unfinished", false}, Case{"undoable", true}}) {
        CTestDoc t;
        for (int i = 0; i < kShapes; ++i)
            t.doc.m_drawing.AddShape(NewLine(t.doc, i));
        const std::vector<const CObject*> before = Entries(t.doc.m_drawing.m_shapes);
        std::vector<const CObject*> after;
        t.doc.OnCommandId(kCommand, [&] {
            t.doc.ClearUndoKeepRedo();
            CShapeList& shapes = t.doc.m_drawing.m_shapes;
            int index = 0;
            for (POSITION pos = shapes.GetHeadPosition(); pos; ++index) {
                const POSITION here = pos;
                CShape* shape = shapes.GetNextShape(pos);
                if (index % 1000 != 7)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    CShape* result = NewLine(t.doc, -index - k);
                    shapes.InsertBefore(here, result);
                    t.doc.UndoRecord().added.AddShape(result);
                }
                t.doc.UndoRecord().removed.AddShape(shape);
                shapes.SetAt(here, nullptr);
            }
            if (c.committed) {
                t.doc.m_drawing.RemoveNullEntries();
                t.doc.SetUndoAvailable(FALSE);
                after = Entries(shapes);
            } else {
                CShape* unplaced = NewLine(t.doc, -1.0);
                CShapeList& added = t.doc.UndoRecord().added;
                added.AddShape(unplaced);
                added.AddShape(unplaced);
                added.AddShape(static_cast<CShape*>(added.GetHead()));
            }
            t.frame.m_boxes.reserve(4);
            refusal::RefuseFrom(0);
            throw std::bad_alloc();
        });
        bool escaped = false;
        try {
            t.frame.SendCommand(kCommand);
        } catch (const std::bad_alloc&) {
            escaped = true;
        }
        refusal::Disarm();
        EXPECT_FALSE(escaped) << c.name;
        EXPECT_EQ(t.frame.m_boxes, std::vector<int>{IDS_CANNOT_CREATE_OBJECT}) << c.name;
        if (c.committed) {
            EXPECT_EQ(Entries(t.doc.m_drawing.m_shapes), after) << c.name;
            EXPECT_TRUE(t.doc.CanUndo()) << c.name;
        } else {
            EXPECT_EQ(Entries(t.doc.m_drawing.m_shapes), before) << c.name;
            EXPECT_FALSE(t.doc.UndoRecord().added.HasShapes()) << c.name;
            EXPECT_FALSE(t.doc.UndoRecord().removed.HasShapes()) << c.name;
            EXPECT_FALSE(t.doc.CanUndo() || t.doc.CanRedo()) << c.name;
        }
    }
}

// Opening a drawing with memory running out at each allocation in turn: the drawing opens whole,
// or one message is shown and nothing of the file is left; the shortage never escapes.
TEST(CommandMemory, AnOpenThatRunsOutOfMemoryLeavesNoHalfDrawing)
{
    const std::filesystem::path dir = TestOutputFolder("commandmemory");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "plan.osd").string();
    {
        CTestDoc source;
        MakeSmallDrawing(source.doc);
        ASSERT_TRUE(source.doc.OnSaveDocument(path.c_str()));
    }
    struct Run {
        CScriptedAnswerer answers;
        CTestDoc t;
        BOOL opened = FALSE;
        bool escaped = false;
    };
    const int refused = refusal::EveryAllocationFails(
        [] { return std::make_unique<Run>(); },
        [&](std::unique_ptr<Run>& run) {
            try {
                run->opened = run->t.doc.OnOpenDocument(path.c_str());
            } catch (const std::bad_alloc&) {
                run->escaped = true;
            }
        },
        [&](std::unique_ptr<Run>& run, bool) {
            EXPECT_FALSE(run->escaped);
            if (run->opened) {
                EXPECT_EQ(run->t.doc.m_drawing.m_shapes.CountShapes(), 2);
            } else {
                // The reader's own allocation message, or the open's for what it met.
                EXPECT_FALSE(run->t.doc.m_drawing.m_shapes.HasShapes());
                EXPECT_EQ(run->answers.ShownIds().size(), 1u);
            }
        });
    EXPECT_GT(refused, 0);
}

}  // namespace
