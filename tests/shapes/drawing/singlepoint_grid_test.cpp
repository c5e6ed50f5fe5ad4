#include <vector>

#include <gtest/gtest.h>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/grid.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"
#include "golden.h"

namespace {

// A screen context over a picture: 4 pixels per millimetre, world (0, 0) at the top left.
void ScreenOver(CDrawParams& ctx, Picture& pic, double pixelsPerMm = 4.0)
{
    ctx.m_pDC = pic.dc.get();
    ctx.m_map.worldToDeviceX = pixelsPerMm;
    ctx.m_map.worldToDeviceY = -pixelsPerMm;
    ctx.m_map.deviceToWorldX = 1.0 / pixelsPerMm;
    ctx.m_map.deviceToWorldY = -1.0 / pixelsPerMm;
    ctx.m_updateRect = CDRect(0, 0, pic.image.width() / pixelsPerMm, -pic.image.height() / pixelsPerMm);
    ctx.m_limitsRect = ctx.m_updateRect;
}

CShapePen Pen(double width, COLORREF colour = 0) { return CShapePen(kPenStylePlain, width, 10.0, colour, 0); }

// Records what a single point hands to a machine.
class CRecordingDriver : public CKVFileType {
public:
    int GetToolWidth(CDrawParams*, double& width, double& step) override
    {
        width = m_tool;
        step = 0.5;
        return m_tool > 0.0;
    }
    int OutputPolyline(CShape* shape, CDrawParams*) override
    {
        double r = 0;
        CDPoint c;
        if (shape->GetRadius(&r) && shape->GetCentre(&c))
            m_rings.push_back(r);
        return 1;
    }
    int OutputPoint(CSinglePoint*, CDrawParams*) override { return ++m_points; }
    int OutputSinglePoint(CSinglePoint*, CDrawParams*) override { return ++m_marked; }
    double m_tool = 1.0;
    std::vector<double> m_rings;
    int m_points = 0;
    int m_marked = 0;
};

}  // namespace

TEST(SinglePoint, DotsDiscsAndMarkers)
{
    Picture pic(64, 32);
    CDrawSettings settings;
    settings.markedPointMarker = 1;
    settings.geometricPointMarker = 1;
    settings.markedPointMarkerSize = 8;
    settings.geometricPointMarkerSize = 6;
    CDrawParams ctx(&settings);
    ScreenOver(ctx, pic);
    CDrawParams plain;  // no settings: no markers
    ScreenOver(plain, pic);
    CSinglePoint dot(CDPoint(2, -2), Pen(0.0), CShapeBrush(), 1, kPointGeometric);
    CSinglePoint wide(CDPoint(5, -2), Pen(2.0), CShapeBrush(), 1, kPointGeometric);  // a dot: widths hidden
    EXPECT_EQ(dot.Draw(&plain), 1);
    wide.Draw(&plain);
    plain.m_optionWords[4] = 1;  // pen widths shown
    CSinglePoint disc(CDPoint(10, -2), Pen(2.0, RGB(0, 0, 255)), CShapeBrush(), 1, kPointGeometric);
    disc.Draw(&plain);
    CSinglePoint marked(CDPoint(3, -6), Pen(0.0), CShapeBrush(), 1, kPointMarked);
    CSinglePoint geometric(CDPoint(8, -6), Pen(0.0), CShapeBrush(), 1, kPointGeometric);
    marked.Draw(&ctx);
    geometric.Draw(&ctx);
    ExpectGolden(pic.image, "single_points");
    EXPECT_EQ(pic.image.pixel(8, 8) & 0xFFFFFF, 0u);  // the dot at (2, -2)
}

TEST(SinglePoint, MarkedPointsStayOffPaper)
{
    Picture pic(16, 16);
    CDrawSettings settings;
    CDrawParams ctx(&settings);
    ScreenOver(ctx, pic);
    ctx.m_outputMode = kOutputPrinter;
    CSinglePoint marked(CDPoint(2, -2), Pen(0.0), CShapeBrush(), 1, kPointMarked);
    marked.Draw(&ctx);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pic.image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(SinglePoint, MachinesAWideDiscAsRings)
{
    CRecordingDriver driver;
    CDrawParams ctx;
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &driver;
    ctx.m_updateRect = CDRect(-100, 100, 100, -100);
    CSinglePoint disc(CDPoint(0, 0), Pen(3.0), CShapeBrush(), 1, kPointGeometric);
    disc.Draw(&ctx);
    ASSERT_EQ(driver.m_rings.size(), 2u);
    EXPECT_DOUBLE_EQ(driver.m_rings[0], 0.45);
    EXPECT_DOUBLE_EQ(driver.m_rings[1], 1.0);
    // A pen no wider than the tool is one plunge; a marked point goes to its own slot.
    CSinglePoint narrow(CDPoint(0, 0), Pen(1.0), CShapeBrush(), 1, kPointGeometric);
    narrow.Draw(&ctx);
    EXPECT_EQ(driver.m_points, 1);
    CSinglePoint marked(CDPoint(0, 0), Pen(3.0), CShapeBrush(), 1, kPointMarked);
    marked.Draw(&ctx);
    EXPECT_EQ(driver.m_marked, 1);
    EXPECT_EQ(driver.m_rings.size(), 2u);
    // Wider discs: rings every 0.9 tool widths, the last one exactly at the edge.
    const std::vector<double> rings = CSinglePoint::ToolRingRadii(6.0, 1.0);
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_DOUBLE_EQ(rings.back(), 2.5);
    EXPECT_TRUE(CSinglePoint::ToolRingRadii(1.0, 0.0).empty());
}

TEST(SinglePoint, StoresAndLoadsBothSchemas)
{
    CSinglePoint p(CDPoint(1.25, -3), Pen(0.5), CShapeBrush(), 42, kPointGeometric);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p.SerializeEx(ar, 0, nullptr);
        ar.Close();
    }
    CSinglePoint back;
    {
        CMemFile in(file.Data());
        CArchive ar(&in, CArchive::load);
        back.SerializeEx(ar, 0, nullptr);
    }
    EXPECT_TRUE(back.IsSameAs(&p, 0));
    EXPECT_EQ(back.GetLayer(), 42);
    EXPECT_EQ(back.Style(), kPointGeometric);
    // Schema 1: the point alone, loaded as a marked point on the default layer.
    std::vector<std::uint8_t> old{1, 0};
    for (double v : {7.0, 8.0}) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
        old.insert(old.end(), b, b + 8);
    }
    CSinglePoint legacy;
    CMemFile in(old);
    CArchive ar(&in, CArchive::load);
    legacy.SerializeEx(ar, 0, nullptr);
    EXPECT_EQ(legacy.Style(), kPointMarked);
    EXPECT_EQ(legacy.GetLayer(), 1);
    EXPECT_EQ(legacy.Point().x, 7.0);
}

TEST(SinglePoint, ConstructionsBetweenTwoPointsAreRefused)
{
    CSinglePoint a(CDPoint(0, 0), 1, 0), b(CDPoint(1, 1), 1, 0);
    int count = 5, message = 0;
    a.TangentBetween(&b, CDPoint(), CDPoint(), nullptr, &count, &message);
    EXPECT_EQ(message, IDS_TANGENT_BETWEEN_POINTS);
    EXPECT_EQ(count, 0);
    a.NormalBetween(&b, CDPoint(), CDPoint(), nullptr, &count, &message);
    EXPECT_EQ(message, IDS_NORMAL_BETWEEN_POINTS);
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> turned(a.Rotate(CDPoint(1, 0), 90.0, 0, kLayerAny, &code, nullptr));
    ASSERT_NE(turned, nullptr);
    CDPoint at;
    turned->GetStartPoint(&at);
    EXPECT_NEAR(at.x, 1.0, 1e-9);
    EXPECT_NEAR(at.y, -1.0, 1e-9);
    EXPECT_EQ(a.Point().x, 0.0);
}

namespace {
// A shape of another kind whose node lies at a point.
class CNodeAt : public CExtentShape {
public:
    explicit CNodeAt(const CDPoint& at) : m_at(at) {}
    BOOL IsAtPoint(const CDPoint& p, CIntersectParams*) override { return p.Equals(m_at); }

private:
    CDPoint m_at;
};
}  // namespace

// A point takes part in node dragging like every end node: the picked point goes to the
// pointer, a selected node moves by the drag, and a node it shares with a shape in edit stays
// when the point itself is not in edit.
TEST(SinglePoint, DraggingItsNodeMovesIt)
{
    CSinglePoint point(CDPoint(4, 0), Pen(0.5), CShapeBrush(), 3, kPointMarked);
    CNodeAt neighbour(CDPoint(4, 0));
    struct Case {
        const char* name;
        int mode;
        int nodeMove;
        bool pointInEdit;
        bool shared;          // the neighbour at the same place is in edit
        CDPoint expected;
        bool nodeReported;    // the new place joins the moved nodes
    } const cases[] = {
        {"picked point", kDragPickedPoint, 0, false, false, {5, 2}, true},
        {"picked point, only shapes in edit, not in edit", kDragPickedPointInEdit, 0, false, false, {4, 0}, false},
        {"selected node by the offset", kDragSelectedNodes, 0, true, false, {5, 2}, true},
        {"selected node onto the pointer", kDragSelectedNodes, 1, true, false, {7, 7}, true},
        {"shared node stays with the shapes in edit", kDragSelectedNodes, 0, false, true, {4, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShapeList inEdit;
        if (c.pointInEdit)
            inEdit.AddShape(&point);
        if (c.shared)
            inEdit.AddShape(&neighbour);
        CDPointListD nodes, movedNodes;
        nodes.AddUnique(CDPoint(4, 0));
        CShapeListD clones;
        CControlsParams rec;
        rec.m_dragMode = c.mode;
        rec.m_nodeMove = c.nodeMove;
        rec.m_share = 1;
        rec.m_shapes = &inEdit;
        rec.m_nodes = &nodes;
        rec.m_selectedPoints = &movedNodes;
        rec.m_affectedShapes = &clones;
        rec.m_pickPoint = CDPoint(3, -1);
        if (c.mode != kDragSelectedNodes)
            rec.m_pickPoint = CDPoint(4, 0);
        rec.m_currentPoint = c.mode == kDragSelectedNodes && !c.nodeMove ? CDPoint(4, 1) : CDPoint(5, 2);
        if (c.nodeMove)
            rec.m_currentPoint = CDPoint(7, 7);
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> moved(point.DragHandle(&rec, kLayerAny, &code));
        auto* p = dynamic_cast<CSinglePoint*>(moved.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(code, kResultDone);
        EXPECT_TRUE(p->Point().Equals(c.expected)) << p->Point().x << " " << p->Point().y;
        EXPECT_EQ(p->Style(), kPointMarked);
        EXPECT_EQ(p->GetLayer(), 3);
        EXPECT_DOUBLE_EQ(p->GetPen().m_width, 0.5);
        EXPECT_EQ(movedNodes.Contains(c.expected), c.nodeReported);
        EXPECT_EQ(clones.CountShapes(), c.pointInEdit ? 1 : 0);   // a point in edit leaves its copy
        EXPECT_TRUE(point.Point().Equals(CDPoint(4, 0)));           // the drag makes a new point
        clones.DeleteAll();
    }
}

// Delete Node on the point, or Delete Segment with the point in edit, takes it away; other
// node commands leave a copy, and Adjust the adjusted point.
TEST(SinglePoint, NodeCommandsDeleteOrCopyIt)
{
    CSinglePoint point(CDPoint(4, 0), 1, kPointMarked);
    CShapeList inEdit;
    inEdit.AddShape(&point);
    CDPointListD nodes;
    nodes.AddUnique(CDPoint(4, 0));
    CControlsParams rec;
    rec.m_shapes = &inEdit;
    rec.m_nodes = &nodes;
    rec.SetAdjusted(new CSinglePoint(CDPoint(9, 9), 1, kPointMarked));
    struct Case {
        int command;
        bool gone;
        CDPoint at;
    } const cases[] = {
        {kNodeEditDeleteNode, true, {}},
        {kNodeEditDeleteSegment, true, {}},
        {kNodeEditSmoothNode, false, {4, 0}},
        {kNodeEditAdjust, false, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CDPointListD nodesOut;
        CShapeListD edits;
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> copy(point.CopyForNodeEdit(c.command, &rec, kLayerAny, &nodesOut, &edits, nullptr, &code));
        EXPECT_EQ(code, kResultDone);
        if (c.gone) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        auto* p = dynamic_cast<CSinglePoint*>(copy.get());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->Point().Equals(c.at));
        EXPECT_EQ(edits.CountShapes(), 1);
        EXPECT_TRUE(nodesOut.Contains(CDPoint(4, 0)));
        edits.DeleteAll();
    }
}

// While the drag goes on the point shows where it will land, and nothing where it was.
TEST(SinglePoint, TheDragPictureShowsThePointWhereItWillLand)
{
    Picture pic(32, 16);
    CDrawParams ctx;
    ScreenOver(ctx, pic);
    ctx.m_optionWords[4] = 1;  // pen widths shown
    CSinglePoint point(CDPoint(2, -2), Pen(1.0), CShapeBrush(), 1, kPointGeometric);
    CControlsParams rec;
    rec.m_dragMode = kDragPickedPoint;
    rec.m_pickPoint = CDPoint(2, -2);
    rec.m_currentPoint = CDPoint(6, -2);
    CDPointListD drawn;
    point.DrawNodeDrag(&ctx, &rec, &drawn);
    EXPECT_EQ(pic.image.pixel(24, 8) & 0xFFFFFF, 0u);         // the disc at (6, -2)
    EXPECT_EQ(pic.image.pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);   // nothing at (2, -2)
}

// ---- grid ---------------------------------------------------------------------------------------

namespace {

CGridSettings Grid(int style, double spacing = 5.0)
{
    CGridSettings g;
    g.main.style = style;
    g.main.xSpacing = g.main.ySpacing = spacing;
    g.main.colour = RGB(0, 0, 0);
    g.minPixelSpacing = 4.0;
    return g;
}

}  // namespace

TEST(Grid, StylesSideBySide)
{
    // Five panels of 20 x 20 mm, each with one style.
    Picture pic(400, 80);
    CDrawParams ctx;
    ScreenOver(ctx, pic);
    for (int style = kGridDots; style <= kGridLines; ++style) {
        const CDRect panel(style * 20.0 + 1, -1, style * 20.0 + 19, -19);
        DrawGrid(&ctx, Grid(style), panel, panel, TRUE, FALSE, CDPoint(), 0.0);
    }
    ExpectGolden(pic.image, "grid_styles");
}

TEST(Grid, SecondaryGridFirstThenMain)
{
    Picture pic(80, 80);
    CDrawParams ctx;
    ScreenOver(ctx, pic);
    CGridSettings g = Grid(kGridDots);
    g.secondaryOn = TRUE;
    g.secondary.style = kGridLines;
    g.secondary.xSpacing = g.secondary.ySpacing = 10.0;
    g.secondary.colour = RGB(192, 192, 192);
    const CDRect all(0, 0, 20, -20);
    DrawGrid(&ctx, g, all, all, TRUE, FALSE, CDPoint(), 0.0);
    // The main dot at a line crossing lies over the line.
    EXPECT_EQ(pic.image.pixel(40, 40) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.image.pixel(40, 42) & 0xFFFFFF, 0xC0C0C0u);
}

TEST(Grid, IsometricLinesAndCircleLimit)
{
    Picture iso(160, 120);
    CDrawParams ctx;
    ScreenOver(ctx, iso);
    CGridSettings g = Grid(kGridLines);
    g.angled = TRUE;
    g.xAxisDegrees = 30.0;
    g.yAxisDegrees = 90.0;
    const CDRect all(0, 0, 40, -30);
    DrawGrid(&ctx, g, all, all, TRUE, FALSE, CDPoint(), 0.0);
    ExpectGolden(iso.image, "grid_isometric");

    for (int style : {kGridCrosses, kGridLines}) {
        Picture round(120, 120);
        CDrawParams c2;
        ScreenOver(c2, round);
        const CDRect area(0, 0, 30, -30);
        DrawGrid(&c2, Grid(style, 3.0), area, area, TRUE, TRUE, CDPoint(15, -15), 10.0);
        ExpectGolden(round.image, style == kGridLines ? "grid_circle_lines" : "grid_circle_crosses");
        // Nothing outside the circle (with one pixel for rounding).
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const double dx = (x - 60) / 4.0, dy = (y - 60) / 4.0;
                if (dx * dx + dy * dy > 10.6 * 10.6) {
                    ASSERT_EQ(round.image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
                }
            }
    }
}

TEST(Grid, TooDenseOrBrokenSpacingsAreNotDrawn)
{
    struct Case {
        double spacing;
        double minPixels;
        double pixelsPerMm;
    };
    // 1 mm at 3 pixels per mm under a minimum of 4; spacings from a damaged file; a minimum
    // below one pixel with a spacing far below a pixel.
    for (const Case c : {Case{1.0, 4.0, 3.0}, Case{0.0, 4.0, 4.0}, Case{-5.0, 4.0, 4.0},
                         Case{std::nan(""), 4.0, 4.0}, Case{1e-9, 0.0, 4.0}}) {
        Picture pic(40, 40);
        CDrawParams ctx;
        ScreenOver(ctx, pic, c.pixelsPerMm);
        CGridSettings g = Grid(kGridDots, c.spacing);
        g.minPixelSpacing = c.minPixels;
        const CDRect all(0, 0, 10, -10);
        DrawGrid(&ctx, g, all, all, TRUE, FALSE, CDPoint(), 0.0);
        int ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ink += (pic.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(ink, 0) << c.spacing;
    }
    CDRect r(-7.5, 7.5, 7.5, -7.5);
    SnapRectToGrid(r, CDPoint(1, 1), 2.0, 2.0);
    EXPECT_EQ(r.left, -7.0);  // towards the origin
    EXPECT_EQ(r.right, 7.0);
}

TEST(Grid, GdiPlusInksTheSamePlacesAsGdi)
{
    // Every style, and the slanted lines that are clipped to the rectangle.
    for (bool slanted : {false, true}) {
        Picture gdi(400, 80), plus(400, 80);
        for (Picture* pic : {&gdi, &plus}) {
            CDrawParams ctx;
            ScreenOver(ctx, *pic);
            if (pic == &plus)
                ctx.SetGdiPlus(TRUE, FALSE);
            for (int style = kGridDots; style <= kGridLines; ++style) {
                const CDRect panel(style * 20.0 + 1, -1, style * 20.0 + 19, -19);
                CGridSettings g = Grid(style);
                g.main.colour = RGB(0, 0, 160);
                if (slanted) {
                    g.angled = TRUE;
                    g.xAxisDegrees = 30.0;
                    g.yAxisDegrees = 90.0;
                }
                DrawGrid(&ctx, g, panel, panel, TRUE, FALSE, CDPoint(), 0.0);
            }
            ctx.DeleteGdiPlusObjects();
        }
        const std::string name = slanted ? "grid_styles_gdiplus_slanted" : "grid_styles_gdiplus";
        plus.image.save(QString(OSTRELA_TEST_OUTPUT) + "/" + QString::fromStdString(name) + ".png");
        // Panel by panel, so that the few pixels of the dots count as much as the lines.
        for (int panel = 0; panel < 5; ++panel) {
            int inkedByGdi = 0, missed = 0, strayOutside = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = panel * 80; x < panel * 80 + 80; ++x) {
                    const bool gdiInk = (gdi.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                    const bool plusInk = (plus.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                    inkedByGdi += gdiInk;
                    missed += gdiInk && !plusInk;
                    // The margins round each panel stay clear.
                    strayOutside += plusInk && (x % 80 < 3 || x % 80 > 77 || y < 3 || y > 77);
                }
            EXPECT_GE(inkedByGdi, 9) << name << " panel " << panel;
            EXPECT_LE(missed, inkedByGdi / 10) << name << " panel " << panel;
            EXPECT_EQ(strayOutside, 0) << name << " panel " << panel;
        }
    }
}
