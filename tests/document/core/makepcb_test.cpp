#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/pad.h"
#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "platform/base/inputqueue.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

// ---- stand-ins for the path and group kinds ----------------------------------------

class CBoardTestPath : public CExtentShape {
public:
    // The segments are cloned, so changing the copy leaves the source as it was. Pen, layer and
    // closed flag go along in either case; the brush is left out when the caller asks for no fill.
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        auto* copy = new CBoardTestPath;
        copy->m_layer = m_layer;
        copy->SetPen(m_pen);
        if (!withoutFill)
            copy->SetBrush(m_brush);
        copy->m_closed = m_closed;
        for (POSITION pos = m_segments.GetHeadPosition(); pos;)
            copy->m_segments.AddCloneTail(m_segments.GetNextShape(pos));
        return copy;
    }
    // The transform itself is ignored: the extent is taken from the segments as they now stand.
    // The display extent is derived last because it follows from the stored one.
    void ApplyTransformParams(CTransformParams*) override
    {
        m_segments.UnionStoredRects(&m_storedExtent);
        RecalcDisplayExtent();
    }
    BOOL IsClosed() const override { return m_closed; }
    CShapeList* PathSegments() override { return &m_segments; }
    // Mirrors segment by segment onto the target layer. Each segment gets a result code of its own
    // that is not passed on, and the path as a whole reports kResultDone. Recalc has to wait until
    // the last segment is in, since the extent comes from them.
    CShape* Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams* params) override
    {
        auto* copy = new CBoardTestPath;
        copy->m_layer = layerId;
        copy->SetPen(m_pen);
        copy->SetBrush(m_brush);
        for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
            ShapeResult c = kResultDone;
            copy->m_segments.AddShape(m_segments.GetNextShape(pos)->Mirror(axis, 0, layerId, &c, params));
        }
        copy->Recalc();
        *code = kResultDone;
        return copy;
    }
    CShapeListD m_segments;
    // BuildFromOutlines sets this from the live CBoardKinds; FALSE stands for copper whose outline
    // has an open piece.
    BOOL m_closed = TRUE;
};

// A copper shape isolated on its own (as copper text is): its one segment is its own outline.
class CSeparateCopper : public CExtentShape {
public:
    CSeparateCopper(const CDPoint& a, const CDPoint& b, int layer) : m_a(a), m_b(b)
    {
        m_layer = layer;
        Recalc();
    }
    void ApplyTransformParams(CTransformParams*) override
    {
        m_storedExtent.SetToPoint(m_a);
        m_storedExtent.IncludePoint(m_b);
        RecalcDisplayExtent();
    }
    // Joins the list only when its own layer is the copper layer asked for, so a shape on the
    // solder side stays out of a component side board.
    void CollectForBoard(CShapeList* list, int copperLayerId) override
    {
        if (m_layer == copperLayerId)
            list->AddShape(this);
    }
    // Adds a single line from m_a to m_b and returns how many segments were added, which is why
    // the shape's own path is expected to hold exactly one.
    int AppendPathSegments(CShapeList* out, CIntersectParams*, int, int, int, int, int*) override
    {
        const CShapePen pen;
        const CShapeBrush none;
        out->AddShape(new CLine(m_a, m_b, &pen, &none, m_layer));
        return 1;
    }
    CDPoint m_a, m_b;
};

// Has members and nothing else: enough for DeleteToolPaths to look inside it through GroupMembers.
class CBoardTestGroup : public CExtentShape {
public:
    CShapeList* GroupMembers() override { return &m_members; }
    CShapeListD m_members;
};

// The outline of the copper is stood in for by a square of side 2 about each copper shape. While
// it lives, its paths isolate the board copper in place of the path kind's.
class CBoardKinds {
public:
    explicit CBoardKinds(COrlaDoc* doc = nullptr, bool makesOutlines = true) : m_doc(doc), m_before(s_live)
    {
        s_live = this;
        // The kinds are gathered before one is registered anew, so the registry is not changed
        // while it is being walked.
        for (const CKindDescriptor& kind : RegisteredKinds())
            if (kind.kind != &s_engine && (kind.buildBoardOutline || kind.contourForBoard))
                m_saved.push_back(kind);
        // Works on a copy of each descriptor: m_saved must keep the hooks for the destructor to
        // restore.
        for (CKindDescriptor kind : m_saved) {
            kind.buildBoardOutline = nullptr;
            kind.contourForBoard = nullptr;
            RegisterKind(std::move(kind));
        }
        RegisterKind(Engine(makesOutlines));
    }
    ~CBoardKinds()
    {
        RegisterKind(Engine(false));
        for (const CKindDescriptor& kind : m_saved)
            RegisterKind(kind);
        s_live = m_before;
    }
    CBoardKinds(const CBoardKinds&) = delete;
    CBoardKinds& operator=(const CBoardKinds&) = delete;

    // Moves the pieces out of the caller's list, which is empty afterwards. Pen and brush may be
    // null and then keep the path's defaults; kLayerAny leaves the layer untouched.
    static CShape* NewPath(int, const CShapePen* pen, const CShapeBrush* brush, int layer, CShapeList& pieces)
    {
        auto* path = new CBoardTestPath;
        if (pen)
            path->SetPen(*pen);
        if (brush)
            path->SetBrush(*brush);
        if (layer != kLayerAny)
            path->SetLayer(layer, nullptr);
        while (CShape* piece = pieces.RemoveFirstShape())
            path->m_segments.AddShape(piece);
        return path;
    }
    // Fills the path with a square for each pad in the list and skips other shapes. It is static,
    // as the registry holds a plain function pointer, and so finds its test's settings through
    // s_live.
    static void BuildFromOutlines(CShape& path, CShapeList* shapes, CIntersectParams*, CIntersectParams*,
                                  int abortMode, int* abortFlag)
    {
        CBoardKinds& self = *s_live;
        // Recorded here because the preview is gone again once MakePcbSide returns: the path under
        // construction must be the single preview, in mode 0. Without a document the answer is
        // false.
        self.m_heldWhileBuilding = self.m_doc && self.m_doc->ToolState().previewCount == 1 &&
                                   self.m_doc->ToolState().previews[0] == &path && self.m_doc->ToolState().previewMode == 0;
        // The poll comes before the first segment is added, so an Escape waiting in the input
        // queue leaves the path empty.
        PollAbort(abortMode, abortFlag);
        if (*abortFlag)
            return;
        auto& outline = static_cast<CBoardTestPath&>(path);
        for (POSITION pos = shapes->GetHeadPosition(); pos;) {
            const auto* pad = dynamic_cast<const CPad*>(shapes->GetNextShape(pos));
            if (pad)
                AppendSquare(outline.m_segments, pad->m_centre, 1.0);
        }
        outline.m_closed = self.m_closedOutline;
    }
    // Does no offsetting: it notes the distance asked for and returns a duplicate, so the segment
    // counts stay those of the outline. An open outline is reported through openFound, which is
    // left alone otherwise.
    static CShape* ContourForBoard(CShape& path, double distance, CIntersectParams*, CIntersectParams*, int, int, int*,
                                   int* openFound, BOOL)
    {
        CBoardKinds& self = *s_live;
        self.m_contourDistance = distance;
        if (!self.m_closedOutline)
            *openFound = 1;
        return static_cast<CShape*>(path.Duplicate());
    }

    // Four lines head to tail, where the modulo joins the last corner to the first. For c = (20,
    // 10) and h = 1 they run (19, 9), (21, 9), (21, 11), (19, 11) and back to (19, 9).
    static void AppendSquare(CShapeList& out, const CDPoint& c, double h)
    {
        const CDPoint p[4] = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
        const CShapePen pen;
        const CShapeBrush none;
        for (int i = 0; i < 4; ++i)
            out.AddShape(new CLine(p[i], p[(i + 1) % 4], &pen, &none, kLayerSolderSide));
    }

    COrlaDoc* m_doc;
    // Set to FALSE before MakePcbSide to imitate copper with an open piece.
    BOOL m_closedOutline = TRUE;
    bool m_heldWhileBuilding = false;
    // Stays at -1 when ContourForBoard is not called, which is how a test tells that no offset was
    // made.
    double m_contourDistance = -1.0;

private:
    // The engine is registered as a kind of its own that no shape is of.
    static CKindDescriptor Engine(bool makesOutlines)
    {
        // Serves both to register and to withdraw the engine: without makesOutlines the descriptor
        // is left with no board hooks.
        CKindDescriptor engine(&s_engine, kTypeCodeNotStored);
        if (makesOutlines) {
            engine.makePath = &NewPath;
            engine.buildBoardOutline = &BuildFromOutlines;
            engine.contourForBoard = &ContourForBoard;
        }
        return engine;
    }
    // Its address is what identifies the engine in the registry; the constructor compares against
    // it to leave the engine out of the saved kinds.
    static inline const CRuntimeClass s_engine{"CBoardKinds", 0, 0xFFFF, nullptr, nullptr};
    // The object the static hooks work for. It must be set before an outline is built, since
    // BuildFromOutlines and ContourForBoard use it unchecked.
    static inline CBoardKinds* s_live = nullptr;
    CBoardKinds* m_before;
    std::vector<CKindDescriptor> m_saved;
};

// Keeps message ids in order of arrival and answers OK at once, so a test can compare the whole
// list. The wait cursor's last state is kept too: FALSE after the call means it was taken down
// again.
class CRecordingFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    int MessageBoxId(int id, UINT) override
    {
        m_messages.push_back(id);
        return IDOK;
    }
    void SetWaitCursor(BOOL on) override { m_wait = on; }
    std::vector<int> m_messages;
    BOOL m_wait = FALSE;
};

// ---- the board ----------------------------------------------------------------------------

constexpr double kHole = 1.0;

// The tolerance absorbs the rounding of mirrored and offset coordinates.
bool Near(const CDPoint& a, const CDPoint& b) { return a.Distance(b) < 1e-9; }

class MakePcbTest : public ::testing::Test {
protected:
    // The sheet is set larger than the profile, from (-10, -10) to (190, 100), so that its edge
    // can be told from the profile when copper is removed up to it.
    MakePcbTest()
    {
        doc.SetFrameLink(&frame);
        doc.m_sheetRect = CDRect(-10.0, 100.0, 190.0, -10.0);
        // An uneven profile, so that a turned-over copy differs from the original.
        AddLine({0.0, 0.0}, {60.0, 0.0}, kLayerBoardProfile);
        AddLine({60.0, 0.0}, {10.0, 40.0}, kLayerBoardProfile);
        AddLine({10.0, 40.0}, {0.0, 0.0}, kLayerBoardProfile);
    }
    // Clears what outlives the document: a device left in the list, or an Escape left in the
    // queue, would reach the next test.
    ~MakePcbTest() override
    {
        doc.DeleteContents();
        GetDeviceList().DeleteAll();
        GetDeviceList().m_strCurrentName.Empty();
        CInputQueue::Instance().Clear();
    }

    // The drawing takes the line over; the returned pointer is for looking at it and must not be
    // deleted.
    CLine* AddLine(const CDPoint& a, const CDPoint& b, int layer)
    {
        const CShapePen pen;
        const CShapeBrush none;
        auto* line = new CLine(a, b, &pen, &none, layer);
        doc.m_drawing.AddShape(line);
        return line;
    }
    // A pad with a drilled hole of kHole, the size the mill's two drills are chosen around. Layer
    // and hole are set before Recalc, and the drawing takes the pad over.
    CPad* AddPad(const CDPoint& centre, int layer)
    {
        auto* pad = new CPad;
        pad->m_centre = centre;
        pad->m_drilled = 1;
        pad->m_holeDiameter = kHole;
        pad->SetLayer(layer, nullptr);
        pad->Recalc();
        doc.m_drawing.AddShape(pad);
        return pad;
    }

    // A board mill: the engraver isolates the tracks; drill 1 misses the hole by 0.15, drill 2
    // takes it (0.05 off).
    CPCBEngraveSetup& UseMill()
    {
        // The engraver keeps the diameter CreateSetups gave it; the isolation test counts on half
        // of it being 0.15.
        CODevice* device = UseDevice(kDeviceMiller);
        auto* setup = dynamic_cast<CPCBEngraveSetup*>(device->GetBoardSetup());
        setup->m_drills[0] = {TRUE, 0.85};
        setup->m_drills[1] = {TRUE, 0.95};
        return *setup;
    }
    // The same mill with no tool for tracks: holes and profile only.
    CPCBEngraveSetup& UseMillWithoutIsolation()
    {
        // Giving the tracks to the slot drill while that drill is off leaves no tool to isolate
        // with. A pad can then be on the board without an outline engine being needed.
        CPCBEngraveSetup& setup = UseMill();
        setup.m_bSlotDrill = FALSE;
        setup.m_nSlotDrillForTracks = 1;
        return setup;
    }
    // The mode decides between pen and cutter; the tool's diameter is left for the test to set.
    CPCBPlotSetup& UsePlotter(int mode)
    {
        CODevice* device = UseDevice(kDevicePenPlotter);
        auto* setup = dynamic_cast<CPCBPlotSetup*>(device->GetBoardSetup());
        setup->m_nMode = mode;
        return *setup;
    }
    // Leaves one device in the list and makes it current by name. The kind must be set before
    // CreateSetups, because the board set-up that results depends on it: an engrave set-up for a
    // miller, a plot set-up for a pen plotter. The list owns the device.
    CODevice* UseDevice(int kind)
    {
        GetDeviceList().DeleteAll();
        auto* device = new CODevice;
        device->m_strName = "Board device";
        device->m_nKind = kind;
        device->CreateSetups();
        GetDeviceList().Append(device);
        GetDeviceList().m_strCurrentName = "Board device";
        return device;
    }

    // Looks at the drawing's top level only, not inside groups, and keeps the drawing's order,
    // which the tests rely on when they index the results.
    std::vector<CShape*> OnLayer(int layer) const
    {
        std::vector<CShape*> found;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* shape = doc.m_drawing.m_shapes.GetNextShape(pos);
            if (shape && shape->GetLayer() == layer)
                found.push_back(shape);
        }
        return found;
    }
    // Selects by dynamic type, so shapes of a class derived from T count too.
    template <typename T>
    std::vector<T*> OfKind(int layer) const
    {
        std::vector<T*> found;
        for (CShape* shape : OnLayer(layer))
            if (auto* t = dynamic_cast<T*>(shape))
                found.push_back(t);
        return found;
    }
    // Direction matters: a line from b to a is not a match.
    static bool HasLine(const std::vector<CLine*>& lines, const CDPoint& a, const CDPoint& b)
    {
        for (const CLine* line : lines)
            if (Near(line->Start(), a) && Near(line->End(), b))
                return true;
        return false;
    }
    static std::vector<COLORREF> PointColours(const std::vector<CSinglePoint*>& points)
    {
        std::vector<COLORREF> colours;
        for (const CSinglePoint* p : points)
            colours.push_back(p->GetPen().m_colour);
        return colours;
    }

    // The frame is built on the document, so doc has to be declared first; it then also outlives
    // the frame.
    COrlaDoc doc;
    CRecordingFrame frame{doc};
};

// The slanted profile edge keeps its ends here; turned over it would run from (0, 0) to (50, 40).
TEST_F(MakePcbTest, ComponentSideOnAMillGivesProfileHoleMarkAndTheMatchingDrillUnturned)
{
    UseMillWithoutIsolation();
    AddPad({20.0, 10.0}, kLayerComponentSide);

    EXPECT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));

    const auto lines = OfKind<CLine>(kLayerMakeComponentSide);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasLine(lines, {60.0, 0.0}, {10.0, 40.0}));
    for (const CLine* line : lines)
        EXPECT_EQ(line->GetPen().m_colour, RGB(128, 0, 0));
    // The hole's mark, then one drill point: the 0.85 drill is 0.15 off the 1.0 hole.
    const auto points = OfKind<CSinglePoint>(kLayerMakeComponentSide);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(PointColours(points), (std::vector<COLORREF>{RGB(128, 0, 128), RGB(0, 128, 128)}));
    for (const CSinglePoint* p : points)
        EXPECT_TRUE(Near(p->Point(), {20.0, 10.0}));
    EXPECT_TRUE(OnLayer(kLayerMakeSolderSide).empty());
    // The made shapes are in the drawing but leave no undo step behind.
    EXPECT_FALSE(doc.UndoRecord().added.HasShapes());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(frame.m_wait);
}

TEST_F(MakePcbTest, SolderSideIsTurnedOverAboutTheCentreOfTheDrawing)
{
    UseMillWithoutIsolation();
    AddPad({20.0, 10.0}, kLayerSolderSide);

    EXPECT_TRUE(doc.MakePcbSide(kPcbSolderSideOnly, kPcbSideSolder));

    // The drawing spans x 0..60, so x turns into 60 - x.
    const auto lines = OfKind<CLine>(kLayerMakeSolderSide);
    ASSERT_EQ(lines.size(), 3u);
    // The edge from (60, 0) to (10, 40) after turning: 60 - 60 = 0 and 60 - 10 = 50, with y
    // unchanged. In the same way the pad's hole moves from x = 20 to 40.
    EXPECT_TRUE(HasLine(lines, {0.0, 0.0}, {50.0, 40.0}));
    EXPECT_FALSE(HasLine(lines, {60.0, 0.0}, {10.0, 40.0}));
    for (const CLine* line : lines)
        EXPECT_EQ(line->GetPen().m_colour, RGB(0, 0, 0));
    const auto points = OfKind<CSinglePoint>(kLayerMakeSolderSide);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(PointColours(points), (std::vector<COLORREF>{RGB(0, 0, 255), RGB(192, 220, 192)}));
    EXPECT_TRUE(Near(points[0]->Point(), {40.0, 10.0}));
}

// Two points are the hole's mark and its one matching drill, three lines are the profile. A
// double-sided board gets them with the component side alone, while a laminated one gets them with
// both.
TEST_F(MakePcbTest, HolesAndProfileByProductionMethodAndSide)
{
    struct Case {
        int method;
        int side;
        size_t points;
        size_t lines;
    };
    const Case cases[] = {
        {kPcbSolderSideOnly, kPcbSideSolder, 2, 3},  {kPcbComponentSideOnly, kPcbSideComponent, 2, 3},
        {kPcbDoubleSided, kPcbSideSolder, 0, 0},     {kPcbDoubleSided, kPcbSideComponent, 2, 3},
        {kPcbLaminated, kPcbSideSolder, 2, 3},       {kPcbLaminated, kPcbSideComponent, 2, 3},
    };
    UseMillWithoutIsolation();
    AddPad({20.0, 10.0}, kLayerBothSides);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " side " << c.side);
        // Removes the paths of the case before, which would otherwise be counted again when a side
        // comes round a second time.
        doc.m_drawing.DeleteToolPaths();
        EXPECT_TRUE(doc.MakePcbSide(c.method, c.side));
        // Side numbers and make layers run in the same order, so the side is the offset from the
        // solder side's make layer.
        const int layer = kLayerMakeSolderSide + c.side;
        EXPECT_EQ(OfKind<CSinglePoint>(layer).size(), c.points);
        EXPECT_EQ(OfKind<CLine>(layer).size(), c.lines);
    }
}

// A build whose path kind cannot make the outlines of the copper.
class CNoOutlineKinds : public CBoardKinds {
public:
    // Passing false takes the hooks from the real kinds and gives the engine none.
    CNoOutlineKinds() : CBoardKinds(nullptr, false) {}
};

// The engine is missed only when there is copper to isolate: the bare profile goes through with no
// message. With a pad the whole side fails, and not even the profile lines are added.
TEST_F(MakePcbTest, WithoutThePathKindCopperStopsTheBoardWithOneMessage)
{
    CNoOutlineKinds kinds;
    UseMill();
    EXPECT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));
    EXPECT_TRUE(frame.m_messages.empty());
    EXPECT_EQ(OfKind<CLine>(kLayerMakeComponentSide).size(), 3u);

    doc.m_drawing.DeleteToolPaths();
    AddPad({20.0, 10.0}, kLayerComponentSide);
    EXPECT_FALSE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrIsolationUnavailable});
    EXPECT_TRUE(OnLayer(kLayerMakeComponentSide).empty());
    EXPECT_FALSE(frame.m_wait);
}

TEST_F(MakePcbTest, EscapeWhileTheOutlineIsBuiltAddsNothing)
{
    CBoardKinds kinds(&doc);
    UseMill();
    AddPad({20.0, 10.0}, kLayerComponentSide);
    // Queued before the call and picked up by PollAbort inside BuildFromOutlines, so the abort
    // falls in the middle of the work.
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);

    EXPECT_FALSE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));

    EXPECT_TRUE(OnLayer(kLayerMakeComponentSide).empty());
    EXPECT_FALSE(doc.UndoRecord().added.HasShapes());
    EXPECT_EQ(doc.ToolState().curPrompt, kStrAbortedByEsc);
    EXPECT_GE(frame.m_beeps, 1);
    // The half-built path must be let go on an abort as well, or the preview would still point to
    // it.
    EXPECT_EQ(doc.ToolState().previewCount, 0);
}

// Isolation alone gives the pad's 4 segments as an unfilled path. Full copper removal adds the
// sheet's 4 edges, making 8, and fills the area between in the side's colour.
TEST_F(MakePcbTest, MilledIsolationPathIsHeldWhileBuiltAndTakesTheSideColour)
{
    struct Case {
        BOOL fullCopperRemoval;
        size_t segments;   // the pad's square, then the sheet's edge
        BOOL filled;
    };
    for (const Case& c : {Case{FALSE, 4, FALSE}, Case{TRUE, 8, TRUE}}) {
        SCOPED_TRACE(c.fullCopperRemoval ? "full copper removal" : "isolation only");
        // Made anew for each case, so the recorded distance and held flag cannot come from the one
        // before.
        CBoardKinds kinds(&doc);
        UseMill();
        AddPad({20.0, 10.0}, kLayerComponentSide);
        doc.m_drawVar.m_fullCopperRemoval = c.fullCopperRemoval;

        EXPECT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));

        EXPECT_TRUE(kinds.m_heldWhileBuilding);
        EXPECT_DOUBLE_EQ(kinds.m_contourDistance, 0.15);   // half the engraver
        EXPECT_EQ(doc.ToolState().previewCount, 0);
        const auto paths = OfKind<CBoardTestPath>(kLayerMakeComponentSide);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0]->GetPen().m_colour, RGB(0, 255, 0));
        EXPECT_EQ(paths[0]->GetBrush().IsSolid(), c.filled);
        if (c.filled) {
            EXPECT_EQ(paths[0]->GetBrush().GetFillColour(), RGB(0, 255, 0));
        }
        const CShapeList& segments = paths[0]->m_segments;
        ASSERT_EQ(static_cast<size_t>(segments.CountShapes()), c.segments);
        if (c.fullCopperRemoval) {
            const auto* edge = dynamic_cast<const CLine*>(segments.GetLastShape());
            ASSERT_NE(edge, nullptr);
            EXPECT_TRUE(Near(edge->End(), {-10.0, -10.0}));
        }
        EXPECT_TRUE(frame.m_messages.empty());

        doc.m_drawing.DeleteToolPaths();
        // With the tool paths gone the pad is the last shape in the drawing. In the opposite order
        // this would remove a made path and leave the pad for the next case.
        doc.m_drawing.m_shapes.RemoveAndDeleteShape(doc.m_drawing.m_shapes.GetLastShape());
    }
}

TEST_F(MakePcbTest, SeparateCopperGetsItsOwnPathAndAClearBorderInTheRemovedCopper)
{
    CBoardKinds kinds(&doc);
    UseMill();
    AddPad({20.0, 10.0}, kLayerComponentSide);
    auto* text = new CSeparateCopper({30.0, 5.0}, {40.0, 8.0}, kLayerComponentSide);
    doc.m_drawing.AddShape(text);
    // Copper on the other side: if it were collected, there would be a third path and another
    // border.
    doc.m_drawing.AddShape(new CSeparateCopper({0.0, 0.0}, {1.0, 1.0}, kLayerSolderSide));
    doc.m_drawVar.m_fullCopperRemoval = TRUE;

    EXPECT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));

    const auto paths = OfKind<CBoardTestPath>(kLayerMakeComponentSide);
    ASSERT_EQ(paths.size(), 2u);
    // The removed copper: the pad's square, the sheet's edge and a border twice the tool's
    // radius (0.15) around the separate shape.
    const CShapeList& removed = paths[0]->m_segments;
    // Three closed squares of 4 lines each: pad, sheet edge and border.
    ASSERT_EQ(removed.CountShapes(), 12);
    const auto* border = dynamic_cast<const CLine*>(removed.GetLastShape());
    ASSERT_NE(border, nullptr);
    // The shape spans 30 to 40 by 5 to 8. Grown by 2 x 0.15 = 0.3 it starts at x = 29.7 and spans
    // y 4.7 to 8.3, and the border's last line runs down its left side.
    EXPECT_TRUE(Near(border->Start(), {29.7, 8.3}));
    EXPECT_TRUE(Near(border->End(), {29.7, 4.7}));
    // Its own path: the side's colour without fill.
    const CBoardTestPath* own = paths[1];
    ASSERT_EQ(own->m_segments.CountShapes(), 1);
    EXPECT_EQ(own->GetPen().m_colour, RGB(0, 255, 0));
    EXPECT_TRUE(own->GetBrush().IsEmpty());
}

// Calls the pad directly, without a document, and checks that the pen and layer handed in are
// those of the shape that comes out.
TEST(PadHoles, MillAndPlotPathsOfAHoleBySetup)
{
    CBoardKinds kinds;
    CPCBEngraveSetup mill;
    mill.m_bSlotDrill = TRUE;
    mill.m_slotDrill.m_dDiameter = 1.0;
    CPCBPlotSetup pen;
    pen.m_nMode = kBoardModePen;
    pen.m_pen.m_dDiameter = 0.5;
    CPCBPlotSetup cutter;
    cutter.m_nMode = kBoardModeCutter;
    struct Case {
        const char* what;
        const CODeviceSetup* setup;
        double hole;
        double sizeY;
        int expect;   // -1 nothing, 0 a plunge point, else a clockwise circle of the radius below
        double radius;
    };
    // The radii follow from the tool's centre line. Milling inside a 1.6 hole with a 1.0 drill
    // gives (1.6 - 1.0) / 2 = 0.3; a 0.5 pen outside a 1.0 hole gives (1.0 + 0.5) / 2 = 0.75. On a
    // pad 1.2 high that would leave the copper, so the ring is held to 0.59, just under the half
    // height of 0.6.
    const Case cases[] = {
        {"wider than the slot drill: milled around", &mill, 1.6, 3.0, 1, 0.3},
        {"as wide as the slot drill: one plunge", &mill, 1.0, 3.0, 0, 0.0},
        {"narrower than the slot drill: drilled", &mill, 0.8, 3.0, -1, 0.0},
        {"pen runs around the hole", &pen, 1.0, 3.0, 1, 0.75},
        {"pen kept inside a narrow pad", &pen, 1.0, 1.2, 1, 0.59},
        {"a cutter plots no hole path", &cutter, 1.0, 3.0, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPad pad;
        pad.m_centre = CDPoint(5.0, 6.0);
        pad.m_holeDiameter = c.hole;
        pad.m_sizeY = c.sizeY;
        CShapeListD out;
        CShapePen yellow;
        yellow.SetPlainColour(RGB(255, 255, 0));
        pad.AddHoleMillPath(yellow, c.setup, kLayerMakeSolderSide, &out);
        if (c.expect < 0) {
            EXPECT_FALSE(out.HasShapes());
            continue;
        }
        ASSERT_EQ(out.CountShapes(), 1);
        const CShape* made = out.GetFirstShape();
        EXPECT_EQ(made->GetLayer(), kLayerMakeSolderSide);
        EXPECT_EQ(made->GetPen().m_colour, RGB(255, 255, 0));
        if (c.expect == 0) {
            const auto* point = dynamic_cast<const CSinglePoint*>(made);
            ASSERT_NE(point, nullptr);
            EXPECT_TRUE(Near(point->Point(), pad.m_centre));
        } else {
            const auto* circle = dynamic_cast<const CCircle*>(made);
            ASSERT_NE(circle, nullptr);
            EXPECT_NEAR(circle->Radius(), c.radius, 1e-12);
            EXPECT_EQ(circle->Direction(), 1);
        }
    }
}

TEST_F(MakePcbTest, PenPlotIsASolidBlackOutlineWithTheHoleRingsInside)
{
    CBoardKinds kinds(&doc);
    // No contour is asked for in this mode, so the open piece can only be noticed from the path's
    // own closed flag, not from openFound.
    kinds.m_closedOutline = FALSE;
    CPCBPlotSetup& setup = UsePlotter(kBoardModePen);
    setup.m_pen.m_dDiameter = 0.5;
    CPad* pad = AddPad({20.0, 10.0}, kLayerSolderSide);

    EXPECT_TRUE(doc.MakePcbSide(kPcbSolderSideOnly, kPcbSideSolder));

    EXPECT_DOUBLE_EQ(kinds.m_contourDistance, -1.0);   // no offset: the outline itself
    const auto paths = OfKind<CBoardTestPath>(kLayerMakeSolderSide);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->GetPen().m_colour, RGB(0, 0, 0));
    EXPECT_TRUE(paths[0]->GetBrush().IsSolid());
    const auto* ring = dynamic_cast<const CCircle*>(paths[0]->m_segments.GetLastShape());
    ASSERT_NE(ring, nullptr);
    // The pen's centre runs half its width outside the hole: (0.5 + 1.0) / 2 = 0.75. The ring is
    // turned over with the copper, so its centre lies at x = 60 - 20 = 40.
    EXPECT_NEAR(ring->Radius(), (0.5 + kHole) / 2.0, 1e-12);
    EXPECT_TRUE(Near(ring->Centre(), {60.0 - pad->m_centre.x, pad->m_centre.y}));
    // No separate hole shapes: the rings are part of the plotted copper.
    EXPECT_TRUE(OfKind<CCircle>(kLayerMakeSolderSide).empty());
    EXPECT_TRUE(OfKind<CSinglePoint>(kLayerMakeSolderSide).empty());
    // The outline had an open piece: the warning comes after the results were added.
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrOutlineWarning});
}

// Unlike the pen, the cutter needs an offset, 0.4 / 2 = 0.2, and its path has no fill. The hole's
// circle is a shape of its own on the make layer rather than a segment of the path.
TEST_F(MakePcbTest, CutterMarksHolesWithSmallCirclesAndOffsetsByHalfItsDiameter)
{
    CBoardKinds kinds(&doc);
    CPCBPlotSetup& setup = UsePlotter(kBoardModeCutter);
    setup.m_dCutterDiameter = 0.4;
    AddPad({20.0, 10.0}, kLayerComponentSide);

    EXPECT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));

    EXPECT_DOUBLE_EQ(kinds.m_contourDistance, 0.2);
    const auto paths = OfKind<CBoardTestPath>(kLayerMakeComponentSide);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->GetPen().m_colour, RGB(0, 0, 0));
    EXPECT_TRUE(paths[0]->GetBrush().IsEmpty());
    const auto marks = OfKind<CCircle>(kLayerMakeComponentSide);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->Radius(), 0.4, 1e-12);
    EXPECT_EQ(marks[0]->GetPen().m_colour, RGB(128, 0, 128));
    EXPECT_EQ(marks[0]->GetPen().m_width, 0.0);
}

TEST_F(MakePcbTest, DeleteToolPathsReachesIntoGroupsAndDropsEmptiedOnes)
{
    CBoardKinds kinds(&doc);
    // Reaches far beyond the profile on purpose: the drawing's extent can return to 60 only if it
    // is worked out again after the deletion.
    AddLine({0.0, 0.0}, {500.0, 0.0}, kLayerMakeSolderSide);
    auto* mixed = new CBoardTestGroup;
    const CShapePen pen;
    const CShapeBrush none;
    mixed->m_members.AddShape(new CLine({0.0, 0.0}, {1.0, 1.0}, &pen, &none, kLayerMakeComponentSide));
    mixed->m_members.AddShape(new CLine({0.0, 0.0}, {2.0, 2.0}, &pen, &none, kLayerDrawing));
    auto* onlyMade = new CBoardTestGroup;
    onlyMade->m_members.AddShape(new CLine({0.0, 0.0}, {3.0, 3.0}, &pen, &none, kLayerMakeSolderSide));
    doc.m_drawing.AddShape(mixed);
    doc.m_drawing.AddShape(onlyMade);

    doc.m_drawing.DeleteToolPaths();

    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 4);   // the profile and the mixed group
    EXPECT_TRUE(doc.m_drawing.m_shapes.ContainsShape(mixed));
    // The pointer is used for the lookup alone; the group has left the drawing, so nothing is read
    // through it.
    EXPECT_FALSE(doc.m_drawing.m_shapes.ContainsShape(onlyMade));
    ASSERT_EQ(mixed->m_members.CountShapes(), 1);
    EXPECT_EQ(mixed->m_members.GetFirstShape()->GetLayer(), kLayerDrawing);
    EXPECT_DOUBLE_EQ(doc.m_drawing.m_extent.right, 60.0);
}

} // namespace
