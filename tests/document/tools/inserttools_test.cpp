// Paste, Paste here, Add and Load Component against the fake context: what reaches the drawing,
// where it is placed, whether it is grouped, and what the user is told.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shapes/bitmaps/dibtobitmap.h"
#include "document/tools/insertids.h"
#include "document/tools/inserttools.h"
#include "document/tools/pastemetafile.h"
#include "document/core/insertplacement.h"
#include "document/settings/drawset.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/ui/clipboard.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"
#include "shell/kvappbase.h"
#include "tests/document/tools/faketoolcontext.h"
#include "tests/formats/wmf/wmftestsupport.h"

namespace {
void AddLine(CDrawing& d, double x1, double y1, double x2, double y2)
{
    CShapePen pen;
    pen.SetDefault();
    d.AddShape(new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1));
}

CDRect ExtentOf(const CShapeList& list)
{
    CDRect e;
    list.UnionStoredRects(&e);
    return e;
}

void PutOnClipboard(const char* format, std::vector<BYTE> bytes)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (format)
        SetClipboardData(RegisterClipboardFormat(format), std::move(bytes));
    CloseClipboard();
}

std::vector<BYTE> DrawingRecord(CDrawing& d)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int aborted = 0;
        d.Serialize(ar, kAbortNever, &aborted);
        ar.Close();
    }
    return file.Detach();
}

class InsertTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeKinds(); }
    void SetUp() override
    {
        ctx.placement.hasVisible = true;
        ctx.placement.visible = CDRect(0, 100, 200, 0);
        ctx.placement.stepX = ctx.placement.stepY = 1.0;
        ctx.placement.gridX = ctx.placement.gridY = 10.0;
    }
    FakeToolContext ctx;
    CInsertTools tools;
};
}  // namespace

TEST_F(InsertTools, RoundingKeepsTheShapesInTheView)
{
    struct Case {
        double offset, spacing, lo, hi, viewLo, viewHi, expected;
    };
    const Case cases[] = {
        {12.4, 10, 0, 5, 0, 100, 10},       // plain rounding
        {-14.6, 10, 8, 9, 0, 100, 0},       // rounded to -10 it would leave the view on the left
        {96, 10, 0.5, 0.6, 0, 100, 90},     // rounded to 100 it would leave on the right
        {3.3, 0, 0, 1, 0, 100, 3.3},        // no spacing: as it was
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CInsertTools::RoundOffset(c.offset, c.spacing, c.lo, c.hi, c.viewLo, c.viewHi), c.expected)
            << c.offset;
}

TEST_F(InsertTools, LoadComponentGroupsAndSnapsToTheStepNeverTheGrid)
{
    ctx.placement.gridLock = true;
    ctx.loadFile = [](CDrawing& d) {
        AddLine(d, 0.3, 0.3, 4.3, 0.3);
        AddLine(d, 0.3, 0.3, 0.3, 2.3);
    };
    tools.OnLoadComponent(ctx);
    EXPECT_EQ(ctx.fileDialogs, std::vector<int>{kStrLoadComponentTitle});
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    auto* group = dynamic_cast<CGroup*>(ctx.drawing.m_shapes.GetHead());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().CountShapes(), 2);
    EXPECT_TRUE(ctx.selection.ContainsShape(group));
    EXPECT_EQ(ctx.undoSteps, 1);
    // Centred in the view (100, 50), then rounded to whole steps: the offset is (98, 49).
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR(e.left, 98.3, 1e-9);
    EXPECT_NEAR(e.bottom, 49.3, 1e-9);
    EXPECT_FALSE(ctx.merge.m_shapes.HasShapes());
    EXPECT_EQ(ctx.insertionsFinished, 1);
}

TEST_F(InsertTools, AddKeepsCoordinatesAboutTheOriginAndACancelInsertsNothing)
{
    ctx.placement.origin = CDPoint(5, 7);
    ctx.placement.insertOrigin = CDPoint(1, 1);
    ctx.loadFile = [](CDrawing& d) {
        AddLine(d, 0, 0, 10, 0);
        AddLine(d, 0, 0, 0, 10);
    };
    tools.OnFileAdd(ctx);
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);   // not grouped
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR(e.left, 4.0, 1e-9);
    EXPECT_NEAR(e.bottom, 6.0, 1e-9);
    EXPECT_EQ(ctx.selection.CountShapes(), 2);

    FakeToolContext cancelled;
    tools.OnFileAdd(cancelled);
    EXPECT_FALSE(cancelled.drawing.m_shapes.HasShapes());
    EXPECT_EQ(cancelled.undoSteps, 0);
    EXPECT_EQ(cancelled.insertionsFinished, 1);
}

TEST_F(InsertTools, ImportBitmapCentresThePictureInTheViewAndAHiddenLayerStopsIt)
{
    ctx.loadFile = [](CDrawing& d) {
        auto* bitmap = new COSBitmap;
        ASSERT_TRUE(bitmap->Image().Create(4, 2, 24));
        bitmap->SetPixelSize(TRUE, 0, CDSize(40, 40), 72);   // 40 x 20 mm
        bitmap->SetLayer(1, nullptr);
        d.AddShape(bitmap);
    };
    tools.OnImportBitmap(ctx);
    EXPECT_EQ(ctx.fileDialogs, std::vector<int>{kStrImportBitmapTitle});
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    EXPECT_NE(dynamic_cast<COSBitmap*>(ctx.drawing.m_shapes.GetHead()), nullptr);
    EXPECT_EQ(ctx.undoSteps, 1);
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR((e.left + e.right) / 2, 100.0, 1e-9);
    EXPECT_NEAR((e.top + e.bottom) / 2, 50.0, 1e-9);
    EXPECT_NEAR(e.Width(), 40.0, 1e-9);

    FakeToolContext hidden;
    hidden.layerVisible = false;
    hidden.loadFile = ctx.loadFile;
    tools.OnImportBitmap(hidden);
    EXPECT_FALSE(hidden.drawing.m_shapes.HasShapes());
    EXPECT_FALSE(hidden.merge.m_shapes.HasShapes());
    EXPECT_EQ(hidden.undoSteps, 0);
    EXPECT_EQ(hidden.insertionsFinished, 1);
}

TEST_F(InsertTools, PasteReadsTheOwnFormatAndPlacesItAtTheRightClick)
{
    CDrawing copied;
    AddLine(copied, 10, 10, 20, 30);
    AddLine(copied, 20, 30, 40, 10);
    PutOnClipboard(kClipboardFormatSecondGeneration, DrawingRecord(copied));
    ctx.placement.auxPoint = CDPoint(50, 60);
    tools.OnPasteHere(ctx);
    EXPECT_TRUE(ctx.messages.empty());
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);   // the first Group on Pasting choice: not grouped
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR(e.left, 50.0, 1e-6);   // the upper left corner goes to the point
    EXPECT_NEAR(e.top, 60.0, 1e-6);
    EXPECT_EQ(ctx.undoSteps, 1);
}

TEST_F(InsertTools, PasteOfTheBoardProgramsTextAndOfNothing)
{
    const std::string text = "objectdocument\r\norigin=(0,0)\r\nobjectpad\r\nwidth=100\r\nheight=100\r\nend\r\n"
                             "objectpad\r\nleft=1000\r\nwidth=100\r\nheight=100\r\nend\r\nend\r\n";
    PutOnClipboard(kClipboardFormatBoardProgram, std::vector<BYTE>(text.begin(), text.end()));
    tools.OnPaste(ctx);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);
    // Centred in the view.
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR((e.left + e.right) / 2.0, 100.0, 1e-6);

    FakeToolContext empty;
    PutOnClipboard(nullptr, {});
    tools.OnPaste(empty);
    EXPECT_EQ(empty.messages, std::vector<int>{kMsgNothingToPaste});
    EXPECT_FALSE(empty.drawing.m_shapes.HasShapes());
}

// Running out of memory while the clipboard is read places nothing: what was read goes, the
// drawing is as it was, the clipboard is let go and the allocation message is shown.
TEST_F(InsertTools, APasteThatRunsOutOfMemoryPlacesNothing)
{
    const std::string text = "objectdocument\r\nend\r\n";
    PutOnClipboard(kClipboardFormatBoardProgram, std::vector<BYTE>(text.begin(), text.end()));
    AddLine(ctx.drawing, 0, 0, 10, 0);
    AddLine(ctx.merge, 0, 0, 5, 5);
    ctx.variablesOutOfMemory = true;
    tools.OnPaste(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{IDS_CANNOT_CREATE_OBJECT});
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    EXPECT_FALSE(ctx.merge.m_shapes.HasShapes());
    EXPECT_EQ(ctx.waitDepth, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

namespace {
// A packed 24-bit bitmap of 2 by 2 pixels.
std::vector<BYTE> SmallDib()
{
    std::vector<BYTE> dib(40 + 16, 0);
    auto put = [&dib](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            dib[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    put(0, 40, 4);
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, 24, 2);
    put(20, 16, 4);
    for (std::size_t i = 40; i < dib.size(); ++i)
        dib[i] = 0x80;
    return dib;
}

// The enhanced metafile alone on the clipboard.
void PutMetafileOnClipboard(const std::vector<std::uint8_t>& emf)
{
    PutOnClipboard(nullptr, {});
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(CF_ENHMETAFILE, std::vector<BYTE>(emf.begin(), emf.end()));
    CloseClipboard();
}
}  // namespace

TEST_F(InsertTools, PasteOfABitmapGivesOneBitmapOfPointSizedPixels)
{
    PutOnClipboard(nullptr, {});
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(CF_DIB, SmallDib());
    CloseClipboard();
    ctx.placement.foreignLayer = 32519;
    tools.OnPaste(ctx);
    EXPECT_TRUE(ctx.messages.empty());
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);   // a group of one is no group
    auto* bitmap = dynamic_cast<COSBitmap*>(ctx.drawing.m_shapes.GetHead());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLayer(), 32519);
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR(e.Width(), 2 * 25.4 / 72, 1e-6);
}

// Another program's drawing arrives as an enhanced metafile: its figures become shapes on the
// foreign layer; a damaged one pastes nothing and says so.
TEST_F(InsertTools, PasteOfAMetafileGivesItsShapes)
{
    using namespace wmftest;
    const Bytes emf = MetricEmf({{43, {1000, 2000, 5000, 4000}}, Poly(4, {{0, 0}, {3000, 0}})});
    PutMetafileOnClipboard(emf);
    ctx.placement.foreignLayer = 32519;
    tools.OnPaste(ctx);
    EXPECT_TRUE(ctx.messages.empty());
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);   // grouped, as a foreign picture
    const CDRect e = ExtentOf(ctx.drawing.m_shapes);
    EXPECT_NEAR(e.Width(), 50.0, 1e-6);
    EXPECT_NEAR(e.Height(), 40.0, 1e-6);

    ctx.drawing.DeleteContents();
    ctx.messages.clear();
    const Bytes damaged(emf.begin(), emf.begin() + 60);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, std::vector<BYTE>(damaged.begin(), damaged.end()));
    CloseClipboard();
    tools.OnPaste(ctx);
    EXPECT_FALSE(ctx.drawing.m_shapes.HasShapes());
    EXPECT_FALSE(ctx.messages.empty());
}

// The metafile is read as File/Import reads one, beside the drawing's layers and line types: a
// merge drawing emptied of them made every shape's search for them fail, and a paste of many
// texts took five times as long as the import.
TEST_F(InsertTools, AMetafileIsReadBesideTheLayersAndLineTypes)
{
    using namespace wmftest;
    const Bytes emf = MetricEmf({{43, {1000, 2000, 5000, 4000}}, Poly(4, {{0, 0}, {3000, 0}})});
    PutMetafileOnClipboard(emf);
    CDrawing target;
    target.m_layers.ResetToDefaults();
    target.m_lineTypes.ResetToDefaults();
    const int layers = target.m_layers.GetCount(), lineTypes = target.m_lineTypes.GetCount();
    ASSERT_GT(layers, 0);
    ASSERT_GT(lineTypes, 0);
    CShapePen pen;
    pen.SetDefault();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(PasteClipboardMetafile(target, kLayer, pen, CShapeBrush()).pasted);
    CloseClipboard();
    EXPECT_TRUE(target.m_shapes.HasShapes());
    EXPECT_EQ(target.m_layers.GetCount(), layers);
    EXPECT_EQ(target.m_lineTypes.GetCount(), lineTypes);
}

TEST_F(InsertTools, DamagedBitmapsAreRefused)
{
    std::vector<BYTE> file;
    ASSERT_TRUE(DibToBitmapFile(SmallDib(), file));
    EXPECT_EQ(file.size(), 14u + 56u);
    EXPECT_EQ(file[10], 14 + 40);   // the bits follow the header
    const std::vector<BYTE> whole = SmallDib();
    const std::vector<BYTE> shortHeader(whole.begin(), whole.begin() + 30);
    std::vector<BYTE> hugeHeader = SmallDib();
    hugeHeader[1] = 0x10;   // a header longer than the data
    std::vector<BYTE> palette = SmallDib();
    palette[14] = 8;        // 256 colours that are not there
    for (const std::vector<BYTE>& bad : {shortHeader, hugeHeader, palette})
        EXPECT_FALSE(DibToBitmapFile(bad, file));
    std::vector<BYTE> garbage = SmallDib();
    garbage[4] = garbage[5] = garbage[6] = 0x7F;   // too wide to decode
    EXPECT_EQ(DibToBitmap(garbage, 1), nullptr);
}

TEST_F(InsertTools, OnSkewedAxesTheOffsetIsRoundedAlongThem)
{
    CDrawSet axes;
    axes.m_xAxisRad = 0.0;
    axes.m_yAxisRad = 60.0 * 3.14159265358979323846 / 180.0;
    CInsertPlacement p = ctx.placement;
    p.visible = CDRect(0, 200, 400, 0);
    p.gridLock = true;
    p.skewedAxes = &axes;
    const CDPoint d = CInsertTools::PlacementOffset(p, CInsertOptions{}, CDRect(1, 2, 3, 1));
    CDPoint axial;
    axes.ToSkewedAxes(d, axial, 0);
    EXPECT_NEAR(std::remainder(axial.x, 10.0), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(axial.y, 10.0), 0.0, 1e-9);
    EXPECT_NE(d.x, std::round(d.x / 10.0) * 10.0);   // not rounded along x and y
}
