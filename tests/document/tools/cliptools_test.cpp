// The clip commands, the clip path commands and the delete and select by region commands,
// driven through the document as the view drives them: the region drawn with clicks, the
// shapes left, cut or selected, the messages, and undo and redo of each change.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/tools/clipdlg.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "document/tools/clipids.h"
#include "document/tools/cliptools.h"
#include "document/tools/doctoolcontext.h"
#include "kinds/registerkinds.h"
#include "board/pad.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/layer.h"
#include "shapes/curves/polycurve.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/archiveio.h"
#include "faketoolcontext.h"
#include "toolfixture.h"

using namespace cliptools;

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

class ClipToolTest : public ToolDocTest {
protected:
    ClipToolTest()
    {
        RegisterShapeKinds();
        // No settings dialog pops up by itself; the tests that want one ask for it.
        frame.m_display.m_modalDialogs = 0;
        frame.m_display.m_autoPopUp = 0;
    }

    template <class T>
    T* Add(T* shape)
    {
        if (!doc.m_drawing.m_layers.Contains(doc.m_drawing.m_layers.m_currentId))
            doc.m_drawing.m_layers.m_currentId = AddLayer("Drawing", 1, 1);
        if (shape->GetLayer() == 0)
            shape->SetLayer(doc.CurrentLayer(), nullptr);
        shape->EnsureLayerExists(&doc.m_drawing.m_layers);
        doc.m_drawing.AddShape(shape);
        return shape;
    }
    int AddLayer(const char* name, int visible, int editable)
    {
        CLayerList& layers = doc.m_drawing.m_layers;
        auto* layer = new CLayer;
        layer->m_name = name;
        layer->m_id = layers.m_nextId++;
        layer->m_visible = visible;
        layer->m_editable = editable;
        layers.AddLayer(layer);
        return layer->m_id;
    }
    CLine* AddLine(double x1, double y1, double x2, double y2)
    {
        return Add(new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kPen, nullptr, doc.CurrentLayer()));
    }
    CPath* AddClipPath(double left, double bottom, double right, double top)
    {
        auto* path = new CPath(&kPen, nullptr, doc.CurrentLayer(), kPathClip);
        path->SetToRectangle(CDRect(left, top, right, bottom));
        path->Recalc();
        return Add(path);
    }
    void Press(int tool) { Select(tool, kCmdDoesNothing); }
    void Clicks(std::initializer_list<CDPoint> points)
    {
        for (const CDPoint& p : points)
            Click(p.x, p.y);
    }
    void Finish() { Event(0, 0, kEventCancel); }

    // The stored records of the drawing's shapes, in drawing order.
    archiveio::Bytes DrawingBytes()
    {
        CShapeList shapes;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                shapes.AddShape(s);
        archiveio::Bytes bytes = archiveio::Store(shapes);
        shapes.RemoveAll();
        return bytes;
    }
    // Undo gives back the drawing as it was before, redo the drawing as it was after.
    void ExpectUndoRedo(const archiveio::Bytes& before)
    {
        const archiveio::Bytes after = DrawingBytes();
        ASSERT_NE(after, before);
        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        EXPECT_EQ(DrawingBytes(), before);
        doc.OnEditRedo();
        EXPECT_EQ(DrawingBytes(), after);
    }
    static std::string EndsOf(const CShape* s)
    {
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        std::snprintf(text, sizeof text, "%.3g,%.3g-%.3g,%.3g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
        return text;
    }
    std::vector<std::string> LineEnds()
    {
        std::vector<std::string> out;
        for (CLine* l : Lines())
            out.push_back(EndsOf(l));
        return out;
    }
    bool Told(int id) const
    {
        return std::find(frame.m_messages.begin(), frame.m_messages.end(), id) != frame.m_messages.end();
    }

    // The settings dialogs the commands open: recorded, and answered by the script (OK when
    // there is none).
    std::vector<UINT> shown;
    std::function<int(CDialogDriver&)> script;
    CModalDialogHook hook{[this](CDialog& d) {
        shown.push_back(d.GetTemplateId());
        CDialogDriver drive(d);
        return script ? script(drive) : IDOK;
    }};
};

using Ends = std::vector<std::string>;

TEST_F(ClipToolTest, ClipToBoxKeepsTheSideAskedAsOneUndoStep)
{
    struct Case {
        int inside;
        Ends kept;
    } cases[] = {
        {0, {"0,5-10,5"}},                 // clip outside: what lies outside goes
        {1, {"-5,5-0,5", "10,5-15,5"}},    // clip inside: what lies inside goes
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        doc.m_drawVar.m_clipInside = c.inside;
        AddLine(-5, 5, 15, 5);
        const archiveio::Bytes before = DrawingBytes();
        Press(kCmdClipToBox);
        Clicks({CDPoint(0, 0), CDPoint(10, 10)});
        EXPECT_EQ(LineEnds(), c.kept) << c.inside;
        // The drawn box does not stay in the drawing, and the tool was left.
        EXPECT_TRUE(ShapesOf<CPath>().empty());
        EXPECT_EQ(doc.ToolState().curTool, kCmdSelectObjects);
        ExpectUndoRedo(before);
    }
}

TEST_F(ClipToolTest, ClipOverNothingButClipPathsTellsAndChangesNothing)
{
    AddLine(50, 50, 60, 60);
    AddClipPath(2, 2, 4, 4);
    const archiveio::Bytes before = DrawingBytes();
    Press(kCmdClipToBox);
    Clicks({CDPoint(0, 0), CDPoint(10, 10)});
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingToClip});
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ClipToolTest, MaskHidesInsteadOfCutting)
{
    doc.m_drawVar.m_clipMask = 1;
    CLine* line = AddLine(-5, 5, 15, 5);
    const archiveio::Bytes lineRecord = archiveio::Store(*line);
    const archiveio::Bytes before = DrawingBytes();
    Press(kCmdClipToBox);
    Clicks({CDPoint(0, 0), CDPoint(10, 10)});
    const auto groups = ShapesOf<CGroup>();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_TRUE(groups[0]->IsMasked());
    // The whole line is kept inside the masked object.
    CShape* member = static_cast<CShape*>(groups[0]->GetMembers().GetHead());
    EXPECT_EQ(archiveio::Store(*member), lineRecord);
    ExpectUndoRedo(before);
}

TEST_F(ClipToolTest, LassoRegionsClipByTheirEvenOddArea)
{
    // A lasso drawn across itself is a bow tie: its two lobes are inside, nothing between them.
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        Ends kept;
    } cases[] = {
        {"square", {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}, {"0,3-10,3"}},
        {"bow tie", {CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 10)}, {"0,3-3,3", "7,3-10,3"}},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        frame.m_messages.clear();
        AddLine(-5, 3, 15, 3);
        const archiveio::Bytes before = DrawingBytes();
        Press(kCmdClipToLasso);
        for (const CDPoint& p : c.points)
            Click(p.x, p.y);
        Finish();
        EXPECT_EQ(LineEnds(), c.kept) << c.name;
        EXPECT_TRUE(frame.m_messages.empty()) << c.name;
        ExpectUndoRedo(before);
    }
}

TEST_F(ClipToolTest, DeleteByBoxByEnclosure)
{
    struct Case {
        int command;
        Ends left;
        int message;
    } cases[] = {
        {kCmdDeleteByBoxEnclosed, {"-5,5-15,5"}, 0},
        {kCmdDeleteByBoxCrossing, {}, 0},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        AddLine(-5, 5, 15, 5);   // crosses the box
        AddLine(2, 2, 8, 2);     // inside it
        const archiveio::Bytes before = DrawingBytes();
        Press(c.command);
        Clicks({CDPoint(0, 0), CDPoint(10, 10)});
        EXPECT_EQ(LineEnds(), c.left);
        ExpectUndoRedo(before);
    }
    // Cutting through every shape with the enclosed mode finds nothing.
    doc.DeleteContents();
    frame.m_messages.clear();
    AddLine(-5, 5, 15, 5);
    Press(kCmdDeleteByBoxEnclosed);
    Clicks({CDPoint(0, 0), CDPoint(10, 10)});
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNoneEnclosedByBox});
    EXPECT_EQ(LineEnds(), Ends{"-5,5-15,5"});
}

TEST_F(ClipToolTest, RegionCommandsLeaveLockedAndHiddenLayersAlone)
{
    AddLine(2, 2, 8, 2);
    const int locked = AddLayer("Locked", 1, 0);
    const int hidden = AddLayer("Hidden", 0, 1);
    Add(new CLine(CDPoint(2, 4), CDPoint(8, 4), &kPen, nullptr, locked));
    Add(new CLine(CDPoint(2, 6), CDPoint(8, 6), &kPen, nullptr, hidden));

    Press(kCmdSelectByLassoCrossing);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    ASSERT_EQ(doc.Selection().CountShapes(), 1);
    EXPECT_EQ(EndsOf(static_cast<CShape*>(doc.Selection().GetHead())), "2,2-8,2");

    Press(kCmdDeleteByLassoCrossing);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_EQ(LineEnds(), (Ends{"2,4-8,4", "2,6-8,6"}));

    doc.m_drawVar.m_clipInside = 1;
    Press(kCmdClipToBox);
    Clicks({CDPoint(0, 0), CDPoint(10, 10)});
    EXPECT_EQ(frame.m_messages.back(), kStrNothingToClip);
    EXPECT_EQ(LineEnds(), (Ends{"2,4-8,4", "2,6-8,6"}));
}

TEST_F(ClipToolTest, DeleteByBoxLeavesTheHiddenSideOfATwoSidedPad)
{
    CLayerList& layers = doc.m_drawing.m_layers;
    for (auto [id, visible] : {std::pair{kLayerSolderSide, 0}, std::pair{kLayerComponentSide, 1},
                               std::pair{kLayerBothSides, 0}}) {
        auto* layer = new CLayer;
        layer->m_id = id;
        layer->m_name = "side";
        layer->m_visible = visible;
        layers.AddLayer(layer);
    }
    auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 2.0, 0.8);
    pad->SetLayer(kLayerBothSides, nullptr);
    pad->Recalc();
    doc.m_drawing.AddShape(pad);
    const archiveio::Bytes before = DrawingBytes();
    Press(kCmdDeleteByBoxCrossing);
    Clicks({CDPoint(-5, -5), CDPoint(5, 5)});
    const auto pads = ShapesOf<CPad>();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_NE(pads[0], pad);
    EXPECT_EQ(pads[0]->GetLayer(), kLayerSolderSide);
    ExpectUndoRedo(before);
}

TEST_F(ClipToolTest, SelectByLassoAddsToTheSelection)
{
    CLine* kept = AddLine(50, 50, 60, 60);
    doc.Selection().AddShape(kept);
    CLine* inside = AddLine(2, 2, 8, 2);
    AddLine(-5, 5, 15, 5);
    Press(kCmdSelectByLassoEnclosed);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_EQ(doc.Selection().CountShapes(), 2);
    EXPECT_TRUE(doc.Selection().ContainsShape(kept));
    EXPECT_TRUE(doc.Selection().ContainsShape(inside));
    EXPECT_FALSE(doc.CanUndo());
}

// The clip path of these tests: its right edge at x = 20 is clicked, far from the lines.
constexpr double kPathEdgeX = 20.0;
constexpr double kPathEdgeY = 18.0;

TEST_F(ClipToolTest, ByClipPathCommandsLocateTheirPath)
{
    AddClipPath(0, 0, 20, 20);
    AddLine(2, 2, 8, 2);
    AddLine(-5, 5, 25, 5);

    // A click on nothing beeps and asks again.
    Press(kCmdSelectByClipPathCrossing);
    Click(60, 60);   // beyond the pick aperture of the path's corner
    EXPECT_EQ(frame.m_beeps, 1);
    EXPECT_EQ(frame.m_prompt, kPromptLocateClipPath);
    Click(kPathEdgeX, kPathEdgeY);
    EXPECT_EQ(doc.Selection().CountShapes(), 2);

    doc.Selection().RemoveAll();
    const archiveio::Bytes before = DrawingBytes();
    Press(kCmdDeleteByClipPathEnclosed);
    Click(kPathEdgeX, kPathEdgeY);
    EXPECT_EQ(LineEnds(), Ends{"-5,5-25,5"});
    EXPECT_EQ(ShapesOf<CPath>().size(), 1u);   // the clip path stays
    ExpectUndoRedo(before);
}

TEST_F(ClipToolTest, ClipToClipPath)
{
    AddClipPath(0, 0, 20, 20);
    AddLine(-5, 5, 25, 5);
    const archiveio::Bytes before = DrawingBytes();
    // Cancelled: nothing changes.
    Press(kCmdClipToClipPath);
    Finish();
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(doc.ToolState().curTool, kCmdSelectObjects);

    Press(kCmdClipToClipPath);
    Click(10, 5);   // the line, not a clip path: a miss
    EXPECT_EQ(frame.m_beeps, 1);
    Click(kPathEdgeX, kPathEdgeY);
    EXPECT_EQ(LineEnds(), Ends{"0,5-20,5"});
    ExpectUndoRedo(before);
}

TEST_F(ClipToolTest, ClipSelectionToClipPaths)
{
    CPath* path = AddClipPath(0, 0, 20, 20);
    CLine* line = AddLine(-5, 5, 25, 5);
    Press(kCmdClipSelectionToClipPaths);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingSelectedClip});

    doc.Selection().AddShape(path);
    Press(kCmdClipSelectionToClipPaths);
    EXPECT_EQ(frame.m_messages.back(), kStrNeedClipPathAndOther);

    doc.Selection().RemoveAll();
    doc.Selection().AddShape(line);
    const archiveio::Bytes before = DrawingBytes();
    Press(kCmdClipSelectionToClipPaths);
    EXPECT_EQ(frame.m_prompt, kPromptLocateClipPath);
    const int beeps = frame.m_beeps;
    Click(60, 60);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    Click(kPathEdgeX, kPathEdgeY);
    EXPECT_EQ(LineEnds(), Ends{"0,5-20,5"});
    ExpectUndoRedo(before);
}

TEST_F(ClipToolTest, CreateClipPathsFromTheSelection)
{
    // Already a clip path: told, and the selection is emptied.
    CPath* path = AddClipPath(0, 0, 10, 10);
    doc.Selection().AddShape(path);
    Press(kCmdCreateClipPaths);
    EXPECT_EQ(frame.m_messages.back(), kStrAlreadyClipPath);
    EXPECT_FALSE(doc.Selection().HasShapes());

    // An open line cannot be one: told, nothing changes.
    CLine* line = AddLine(-5, 5, 15, 5);
    doc.Selection().AddShape(line);
    const archiveio::Bytes withLine = DrawingBytes();
    Press(kCmdCreateClipPaths);
    EXPECT_EQ(frame.m_messages.back(), kStrClipPathsUnsuitable);
    EXPECT_EQ(DrawingBytes(), withLine);

    // A closed outline becomes a clip path in its place (replace) or beside it (retain).
    for (int retain : {0, 1}) {
        doc.DeleteContents();
        doc.m_drawVar.m_clipRetain = retain;
        auto* square = new CPolyCurve(kPen, CShapeBrush(), doc.CurrentLayer());
        square->SetRectFromCorners(CDPoint(0, 0), CDPoint(4, 4));
        square->Recalc();
        Add(square);
        doc.Selection().AddShape(square);
        Press(kCmdCreateClipPaths);
        EXPECT_EQ(frame.m_messages.back(), kStrClipPathMade);
        const auto paths = ShapesOf<CPath>();
        ASSERT_EQ(paths.size(), 1u) << retain;
        EXPECT_TRUE(paths[0]->IsClipPath());
        EXPECT_EQ(ShapesOf<CPolyCurve>().size(), retain ? 1u : 0u);
        EXPECT_TRUE(doc.Selection().ContainsShape(paths[0]));
    }
}

TEST_F(ClipToolTest, DrawnClipPathsEnterTheDrawing)
{
    struct Case {
        int command;
        std::vector<CDPoint> clicks;
        bool finish;
    } cases[] = {
        {kCmdDrawClipRectangle, {CDPoint(0, 0), CDPoint(10, 10)}, false},
        {kCmdDrawClipPath, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}, true},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        Press(c.command);
        for (const CDPoint& p : c.clicks)
            Click(p.x, p.y);
        if (c.finish)
            Finish();
        const auto paths = ShapesOf<CPath>();
        ASSERT_EQ(paths.size(), 1u) << c.command;
        EXPECT_TRUE(paths[0]->IsClipPath()) << c.command;
        CDRect extent;
        paths[0]->GetExtent(&extent);
        EXPECT_NEAR(extent.Width(), 10.0, 1e-9) << c.command;
        EXPECT_TRUE(doc.CanUndo()) << c.command;
    }
}

// A drawn clip path with a spur doubling back on itself loses the spur, with a word to the user;
// one that encloses nothing at all is dropped with the request to draw it again.
TEST_F(ClipToolTest, DrawnClipPathsWithSpursAreMendedAndEmptyOnesRefused)
{
    struct Case {
        std::vector<CDPoint> clicks;
        int message;
        size_t paths;
    } cases[] = {
        // a triangle with a spur out to (20, 10) and back
        {{CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(20, 10), CDPoint(10, 10)}, kStrDrawnClipPathChanged, 1},
        // there and back along one line
        {{CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 0)}, kStrDrawnClipPathRefused, 0},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        frame.m_messages.clear();
        Press(kCmdDrawClipPath);
        for (const CDPoint& p : c.clicks)
            Click(p.x, p.y);
        Finish();
        EXPECT_TRUE(Told(c.message)) << c.message;
        const auto paths = ShapesOf<CPath>();
        ASSERT_EQ(paths.size(), c.paths) << c.message;
        if (!paths.empty()) {
            EXPECT_TRUE(paths[0]->IsClipPath());
            CDRect extent;
            paths[0]->GetExtent(&extent);
            EXPECT_NEAR(extent.right, 10.0, 1e-9);   // the spur has gone
        }
    }
}

TEST(ClipExchange, TheDialogsCarryTheToolVariablesBothWays)
{
    FakeToolContext ctx;
    CDrawVar& v = ctx.variables;
    v.m_clipMask = 1;
    v.m_clipInside = 0;
    v.m_clipRetain = 1;
    v.m_selectEnclosure = 1;
    v.m_deleteEnclosure = 0;
    v.m_delPartSingle = 1;
    v.m_lockFill = 1;

    CClipDlg clip;
    CClipTools::ExchangeClip(ctx, clip, false);
    EXPECT_EQ(clip.m_mask, 1);
    EXPECT_EQ(clip.m_inside, 0);
    EXPECT_EQ(clip.m_lockFill, 1);
    clip.m_inside = 1;
    clip.m_lockFill = 0;
    CClipTools::ExchangeClip(ctx, clip, true);
    EXPECT_EQ(v.m_clipInside, 1);
    EXPECT_EQ(v.m_lockFill, 0);

    CClipPathSelDlg paths;
    CClipTools::ExchangeClipPathSel(ctx, paths, false);
    EXPECT_EQ(paths.m_retain, 1);

    // One dialog, two variables: the settings id picks the one.
    CEnclosureDlg enclosure(kPromptSelectEnclosure);
    CClipTools::ExchangeEnclosure(ctx, kSettingsSelectEnclosure, enclosure, false);
    EXPECT_EQ(enclosure.m_crossing, 1);
    CClipTools::ExchangeEnclosure(ctx, kSettingsDeleteEnclosure, enclosure, false);
    EXPECT_EQ(enclosure.m_crossing, 0);
    enclosure.m_crossing = 1;
    CClipTools::ExchangeEnclosure(ctx, kSettingsDeleteEnclosure, enclosure, true);
    EXPECT_EQ(v.m_deleteEnclosure, 1);
    EXPECT_EQ(v.m_selectEnclosure, 1);

    // The first button takes single lines: its index is one less the flag.
    CDelPtDlg part;
    CClipTools::ExchangeDeletePart(ctx, part, false);
    EXPECT_EQ(part.m_whole, 0);
    part.m_whole = 1;
    CClipTools::ExchangeDeletePart(ctx, part, true);
    EXPECT_EQ(v.m_delPartSingle, 0);
}

TEST_F(ClipToolTest, SettingsDialogsDecideOrCancel)
{
    // With modal dialogs Clip to Lasso asks for the clip settings; what is chosen there clips.
    frame.m_display.m_modalDialogs = 1;
    AddLine(-5, 3, 15, 3);
    script = [](CDialogDriver& drive) {
        drive.Click(kCtlClipInside);
        return IDOK;
    };
    Press(kCmdClipToLasso);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_EQ(shown, std::vector<UINT>{kTemplateClip});
    EXPECT_EQ(doc.m_drawVar.m_clipInside, 1);
    EXPECT_EQ(LineEnds(), (Ends{"-5,3-0,3", "10,3-15,3"}));

    // Delete By Lasso always asks; a cancel in its Enclosure Settings deletes nothing.
    frame.m_display.m_modalDialogs = 0;
    doc.DeleteContents();
    shown.clear();
    AddLine(2, 2, 8, 2);
    const archiveio::Bytes before = DrawingBytes();
    script = [](CDialogDriver&) { return IDCANCEL; };
    Press(kCmdDeleteByLasso);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_EQ(shown, std::vector<UINT>{kTemplateEnclosure});
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_FALSE(doc.CanUndo());

    // In Select By Lasso a cancel keeps the stored choice and selects by it.
    AddLine(-5, 5, 15, 5);
    doc.m_drawVar.m_selectEnclosure = 1;
    Press(kCmdSelectByLasso);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_EQ(doc.Selection().CountShapes(), 2);
}

} // namespace

TEST_F(ClipToolTest, EditionsWithoutClipSettingsClipWithoutTheDialog)
{
    // The edition offers no clip settings: however the display options ask for dialogs, none
    // opens, and the side is the outside whatever the tool variables say.
    CKVAppBase edition;
    edition.Profile.ClipOptions = 0;
    frame.m_display.m_modalDialogs = 1;
    doc.m_drawVar.m_clipInside = 1;
    AddLine(-5, 3, 15, 3);
    script = [](CDialogDriver&) { return IDCANCEL; };
    Press(kCmdClipToLasso);
    Clicks({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    Finish();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(LineEnds(), (Ends{"0,3-10,3"}));
}
