// Imports against the drawing's coordinate range: a file whose shapes would lie beyond it is
// refused with its message and leaves the drawing and Undo as they were; one that fits is placed,
// saved and opened again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/pad.h"
#include "foundation/finitecheck.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/curves/curve.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {
std::string DxfLine(int units, const std::string& x1, const std::string& x2)
{
    return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(units) +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n" + x1 + "\n20\n0\n11\n" + x2 +
           "\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

// Every shape and path segment by kind and extent, to the micrometre: what a round trip through
// a file must keep.
void Describe(const CShapeList& list, std::vector<std::string>* out)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* shape = list.GetNextShape(pos);
        if (shape == nullptr)
            continue;
        const CDRect e = shape->StoredExtent();
        char text[160];
        std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f %.3f", shape->GetRuntimeClass()->m_lpszClassName, e.left,
                      e.bottom, e.right, e.top);
        out->push_back(text);
        for (const CShapeList* inner : {shape->GroupMembers(), shape->PathSegments()})
            if (inner != nullptr)
                Describe(*inner, out);
    }
}

std::vector<std::string> Describe(const CShapeList& list)
{
    std::vector<std::string> out;
    Describe(list, &out);
    return out;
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

// A nearly straight arc whose centre lies past the range (CAD output often holds one) comes in
// as the line it is: the drawing saved from the import opens again with every shape.
TEST_F(ImportRange, FlatArcsComeInAsLinesAndTheSavedDrawingOpensWhole)
{
    const std::string dxfHead = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const std::string dxfLine = "0\nLINE\n8\n0\n10\n0\n20\n100\n11\n50\n21\n100\n";
    const std::string dxfTail = "0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* name;
        std::string text;
        int arcsKept;   // true arcs beside the flat one, which stay arcs
    } cases[] = {
        // 100 mm with bulge 1e-8, then a true half circle.
        {"bulge.dxf",
         dxfHead + "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n42\n1e-8\n10\n100\n20\n0\n42\n1\n"
                   "10\n100\n20\n50\n" + dxfLine + dxfTail,
         1},
        // Radius 2e7, 70 mm of it drawn across the origin.
        {"radius.dxf",
         dxfHead + "0\nARC\n8\n0\n10\n0\n20\n-20000000\n40\n20000000\n50\n89.9999\n51\n90.0001\n" + dxfLine +
             dxfTail,
         0},
        // 10 m, one plotter unit off the line.
        {"flat.plt", "IN;SP1;PU0,0;PD;AT200000,1,400000,0;PU0,4000;PD4000,4000;PU;", 0},
    };
    for (const Case& c : cases) {
        CTestDoc fresh;
        t.doc.DeleteContents();
        t.doc.OnNewDocument();
        answers.Clear();
        Import(c.name, c.text);
        EXPECT_TRUE(answers.ShownIds().empty()) << c.name;
        int arcs = 0, lines = 0;
        const std::vector<std::string> placed = Describe(t.doc.m_drawing.m_shapes);
        for (const std::string& d : placed) {
            arcs += d.rfind("CArc ", 0) == 0;
            lines += d.rfind("CLine ", 0) == 0;
        }
        EXPECT_EQ(arcs, c.arcsKept) << c.name;
        EXPECT_EQ(lines, 2) << c.name;   // the flat arc's chord and the file's line

        const std::string path = (dir / (std::string(c.name) + ".osd")).string();
        ASSERT_TRUE(t.doc.DoSave(path.c_str())) << c.name;
        ASSERT_TRUE(fresh.doc.OnOpenDocument(path.c_str())) << c.name;
        EXPECT_TRUE(fresh.frame.m_boxes.empty()) << c.name;
        EXPECT_EQ(Describe(fresh.doc.m_drawing.m_shapes), placed) << c.name;
    }
}

// The check that keeps a shape out of the drawing and the drawing's reader measure the same
// values; a drawing holding such a shape all the same (an older program wrote it) opens with the
// shape left out, the range message shown and every other shape kept. Inside a group only the
// member goes; a path goes whole, as its segments make one outline.
TEST(StoredRange, TheReaderLeavesOutWhatTheCheckRefusesAndKeepsTheRest)
{
    const CShapePen pen;
    const CShapeBrush none;
    constexpr int kLayer = 1;
    auto farArc = [&] {
        // A 70 mm arc of radius 2e7: its extent is in range, its centre is not.
        return new CArc(CDPoint(0, -2.0e7), CDPoint(-35, 0), CDPoint(35, 0), kArcClockwise, &pen, &none, kArcOpen,
                        kLayer);
    };
    struct Case {
        const char* name;
        std::function<CShape*()> make;
        int members;   // what is kept of the shape: its members, or -1 for nothing
    };
    const Case cases[] = {
        {"an arc whose centre is past the range", farArc, -1},
        {"a curve with a control point past the range",
         [&] {
             const CDPoint points[] = {{0, 0}, {0, 3.0e7}, {10, -3.0e7}, {10, 0}};
             return CCurve::Make(3, points, pen, none, kLayer);
         },
         -1},
        {"a round pad keeping a second size it does not draw with",
         [&] {
             auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 3.0e7, 0.8);
             pad->SetLayer(kLayer, nullptr);
             pad->Recalc();
             return pad;
         },
         -1},
        {"a path whose arc keeps an end given far off the arc",
         [&] {
             // A quarter circle from (10, 0) to (0, 10): the end given only points the way.
             auto* path = new CPath(&pen, &none, kLayer, 0);
             path->Segments().AddShape(new CLine(CDPoint(10, -5), CDPoint(10, 0), &pen, &none, kLayer));
             path->Segments().AddShape(
                 new CArc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 3.0e7), kArcAnticlockwise, &pen, &none, kArcOpen,
                          kLayer));
             path->Recalc();
             return path;
         },
         -1},
        {"a group keeps its other members",
         [&] {
             auto* group = new CGroup();
             group->AddMember(new CLine(CDPoint(0, 0), CDPoint(5, 5), &pen, &none, kLayer));
             auto* inner = new CGroup();
             inner->AddMember(farArc());
             inner->AddMember(new CLine(CDPoint(5, 5), CDPoint(9, 5), &pen, &none, kLayer));
             inner->Recalc();
             group->AddMember(inner);
             group->AddMember(farArc());
             group->Recalc();
             return group;
         },
         2},
        {"a group left with no member goes",
         [&] {
             auto* group = new CGroup();
             group->AddMember(farArc());
             group->Recalc();
             return group;
         },
         -1},
    };
    const std::string dir = TestOutputFolder("storedrange").string();
    std::filesystem::create_directories(dir);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CShape> probe(c.make());
        ASSERT_NE(probe, nullptr);
        EXPECT_TRUE(RectWithinCoordinateRange(probe->StoredExtent()));
        EXPECT_FALSE(ShapeWithinCoordinateRange(*probe));

        CScriptedAnswerer answers;
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        // Between the two lines, as a drawing from before the check would hold it.
        t.doc.m_drawing.m_shapes.InsertAfter(t.doc.m_drawing.m_shapes.GetHeadPosition(), c.make());
        const std::string path = dir + "/left" + std::to_string(index++) + ".osd";
        ASSERT_TRUE(t.doc.DoSave(path.c_str()));
        CTestDoc back;
        ASSERT_TRUE(back.doc.OnOpenDocument(path.c_str()));
        EXPECT_FALSE(back.frame.m_boxes.empty());
        EXPECT_EQ(back.frame.m_boxes.front(), IDS_OPEN_LEFT_OUT_OF_RANGE);
        CShapeList& shapes = back.doc.m_drawing.m_shapes;
        ASSERT_EQ(shapes.CountShapes(), c.members < 0 ? 2 : 3);
        EXPECT_EQ(Lines(shapes), kSmallDrawingLines);
        if (c.members < 0)
            continue;
        POSITION pos = shapes.GetHeadPosition();
        shapes.GetNextShape(pos);
        CShape* kept = shapes.GetNextShape(pos);
        ASSERT_NE(kept->GroupMembers(), nullptr);
        EXPECT_EQ(kept->GroupMembers()->CountShapes(), c.members);
        // The inner group kept its line; the groups' extents are their kept members'.
        EXPECT_TRUE(RectWithinCoordinateRange(kept->StoredExtent()));
        EXPECT_LT(kept->StoredExtent().Width(), 10.0);
    }
}
