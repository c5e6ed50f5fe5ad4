// What a path draws: a filled outline with a hole, an open filled path by its outline only, a
// dash pattern running on across joins, and clip paths shown, hidden and clipping their target,
// against a reference picture; and a wide pen on a device whose own pen is narrower.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "kinds/registerkinds.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace drawtest;

namespace {

std::unique_ptr<CPath> Polygon(std::vector<CDPoint> points, const CShapePen& pen, const CShapeBrush* brush,
                               int kind = kPathDrawing)
{
    auto path = std::make_unique<CPath>(&pen, brush, 1, kind);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i - 1], points[i], &pen, nullptr, 1));
    path->Recalc();
    return path;
}

} // namespace

TEST(PathDraw, SheetOfFilledDashedAndClipPaths)
{
    RegisterShapeKinds();
    Types types;
    QImage image(360, 200, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawSettings settings;
    settings.clipPathColour = RGB(0, 160, 220);
    CDrawParams ctx(&settings);
    Map(ctx, dc.get(), 360, 200);
    ctx.m_pLineTypes = &types.list;
    const CShapePen black(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    CShapeBrush green, orange;
    green.SetSolidColour(RGB(120, 220, 120));
    orange.SetSolidColour(RGB(250, 180, 80));

    // A square with a square hole (the inner run goes round the other way) and a round hole.
    auto holed = Polygon({{4, -4}, {24, -4}, {24, -24}, {4, -24}, {4, -4}}, black, &green);
    for (auto [a, b] : std::vector<std::pair<CDPoint, CDPoint>>{
             {{8, -8}, {8, -14}}, {{8, -14}, {14, -14}}, {{14, -14}, {14, -8}}, {{14, -8}, {8, -8}}})
        holed->AddSegment(new CLine(a, b, &black, nullptr, 1));
    holed->AddSegment(new CCircle(CDPoint(18, -18), CDPoint(21, -18), 0, &black, nullptr, 1));
    holed->Recalc();
    ASSERT_TRUE(holed->IsClosed());
    holed->Draw(&ctx);

    // Open, so drawn by its outline only although it has a fill.
    auto open = Polygon({{30, -4}, {46, -4}, {46, -20}, {30, -20}}, CShapePen(kPenStylePlain, 0.5, 10.0, RGB(200, 0, 0), 0),
                        &green);
    ASSERT_FALSE(open->IsClosed());
    open->Draw(&ctx);

    // A dashed outline of lines and an arc: the pattern runs on across the joins.
    const CShapePen dashed(7, 0.0, 4.0, RGB(0, 0, 160), 0);
    auto zigzag = std::make_unique<CPath>(&dashed, nullptr, 1, kPathDrawing);
    zigzag->AddSegment(new CLine(CDPoint(52, -24), CDPoint(58, -4), &dashed, nullptr, 1));
    zigzag->AddSegment(new CLine(CDPoint(58, -4), CDPoint(64, -24), &dashed, nullptr, 1));
    zigzag->AddSegment(new CArc(CDPoint(70, -24), CDPoint(64, -24), CDPoint(76, -24), kArcClockwise, &dashed, nullptr,
                                kArcOpen, 1));
    zigzag->AddSegment(new CLine(CDPoint(76, -24), CDPoint(82, -4), &dashed, nullptr, 1));
    zigzag->Recalc();
    zigzag->Draw(&ctx);

    // Clip paths: shown in the clip-path colour (mode 0), hidden (mode 1), and clipping a filled
    // circle to a triangle (mode 2, where the outline itself is not drawn).
    auto shown = Polygon({{4, -30}, {24, -30}, {14, -46}, {4, -30}}, black, nullptr, kPathClip);
    ctx.m_clipPathMode = 0;
    shown->Draw(&ctx);
    auto hidden = Polygon({{30, -30}, {46, -30}, {38, -46}, {30, -30}}, black, nullptr, kPathClip);
    ctx.m_clipPathMode = 1;
    hidden->Draw(&ctx);
    CCircle disc(CDPoint(62, -38), CDPoint(71, -38), 0, &black, &orange, 1);
    auto clip = Polygon({{52, -30}, {76, -30}, {64, -48}, {52, -30}}, black, nullptr, kPathClip);
    clip->SetClipTarget(&disc);
    clip->Recalc();
    ctx.m_clipPathMode = 2;
    clip->Draw(&ctx);
    ctx.m_clipPathMode = 0;

    ExpectMatchesReference(image, "shapes/compound", "filled_dashed_and_clip_paths");
}

TEST(PathDraw, ALineAfterAnOpenArcStartsFromItsOwnStart)
{
    RegisterShapeKinds();
    // A device arc leaves the pen where it stood, so the line that follows must move there
    // first rather than draw on from wherever the pen was.
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 200);
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    CPath path(&pen, nullptr, 1, kPathDrawing);
    path.AddSegment(new CLine(CDPoint(2, -20), CDPoint(10, -20), &pen, nullptr, 1));
    path.AddSegment(new CArc(CDPoint(20, -20), CDPoint(10, -20), CDPoint(30, -20), kArcClockwise, &pen, nullptr,
                             kArcOpen, 1));
    path.AddSegment(new CLine(CDPoint(30, -20), CDPoint(40, -10), &pen, nullptr, 1));
    path.Recalc();
    path.Draw(&ctx);
    std::vector<std::string> strokes;
    for (const std::string& call : log)
        for (const char* kind : {"MoveTo(", "LineTo(", "Arc("})
            if (call.rfind(kind, 0) == 0)
                strokes.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(strokes, (std::vector<std::string>{"MoveTo", "LineTo", "Arc", "MoveTo", "LineTo"}));
}

namespace {

// A bar from x 10 to 30 between y -40 and -20, its right end rounded outwards by an anticlockwise
// half turn and its left end bitten into by a clockwise one.
std::unique_ptr<CPath> RoundedBar(const CShapePen& pen, const CShapeBrush& brush)
{
    auto path = std::make_unique<CPath>(&pen, &brush, 1, kPathDrawing);
    path->AddSegment(new CLine(CDPoint(10, -40), CDPoint(30, -40), &pen, nullptr, 1));
    path->AddSegment(new CArc(CDPoint(30, -30), CDPoint(30, -40), CDPoint(30, -20), kArcAnticlockwise, &pen, nullptr,
                              kArcOpen, 1));
    path->AddSegment(new CLine(CDPoint(30, -20), CDPoint(10, -20), &pen, nullptr, 1));
    path->AddSegment(new CArc(CDPoint(10, -30), CDPoint(10, -20), CDPoint(10, -40), kArcClockwise, &pen, nullptr,
                              kArcOpen, 1));
    path->Recalc();
    return path;
}

std::vector<std::string> FigureCalls(const std::vector<std::string>& log)
{
    std::vector<std::string> calls;
    for (const std::string& call : log)
        for (const char* kind : {"BeginPath", "EndPath", "MoveTo(", "LineTo(", "Arc(", "ArcTo(", "Polyline",
                                 "SetArcDirection(", "StrokeAndFillPath"})
            if (call.rfind(kind, 0) == 0)
                calls.push_back(call);
    return calls;
}

} // namespace

// Filled through a device path, lines and arcs must make one figure: an arc that starts a figure
// of its own is filled by itself, closed by its chord, and leaves the rest of the body empty.
TEST(PathDraw, AFilledPathOfLinesAndArcsIsOneFigure)
{
    RegisterShapeKinds();
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    CShapeBrush green;
    green.SetSolidColour(RGB(0, 200, 0));
    auto bar = RoundedBar(pen, green);
    ASSERT_TRUE(bar->IsClosed());

    std::vector<std::string> log;
    auto logging = CreateLoggingDC(&log);
    CDrawParams recorded;
    Map(recorded, logging.get(), 200, 200);
    bar->Draw(&recorded);
    // Device points at four pixels a millimetre: the arcs run from the pen's place, each in its
    // own direction, and the device is left anticlockwise.
    EXPECT_EQ(FigureCalls(log), (std::vector<std::string>{
                                    "BeginPath()", "MoveTo(40, 160)", "LineTo(120, 160)", "SetArcDirection(1)",
                                    "ArcTo(80, 80, 161, 161, 120, 160, 120, 80)", "LineTo(40, 80)",
                                    "SetArcDirection(2)", "ArcTo(0, 80, 81, 161, 40, 80, 40, 160)",
                                    "SetArcDirection(1)", "EndPath()", "StrokeAndFillPath()"}));
    EXPECT_FALSE(recorded.m_connectedFigure);

    // Stepped arcs join the figure the same way, each ending where the next line starts.
    log.clear();
    recorded.m_exactArcs = 0;
    bar->Draw(&recorded);
    std::vector<std::string> stepped = FigureCalls(log);
    for (std::string& call : stepped)
        if (call.rfind("PolylineTo(", 0) == 0)
            call = "PolylineTo(..." + call.substr(call.rfind('('));
    EXPECT_EQ(stepped, (std::vector<std::string>{"BeginPath()", "MoveTo(40, 160)", "LineTo(120, 160)",
                                                 "PolylineTo(...(120,80)])", "LineTo(40, 80)",
                                                 "PolylineTo(...(40,160)])", "EndPath()", "StrokeAndFillPath()"}));

    for (const int gdiPlus : {0, 1}) {
        Canvas canvas(200, 200);
        canvas.ctx.SetGdiPlus(gdiPlus, FALSE);
        bar->Draw(&canvas.ctx);
        canvas.ctx.DeleteGdiPlusObjects();
        auto at = [&](double x, double y) {
            return canvas.image.pixel(static_cast<int>(x * kPixelsPerMm), static_cast<int>(-y * kPixelsPerMm)) & 0xFFFFFF;
        };
        EXPECT_EQ(at(20, -34), 0x00C800u) << "the body between the arcs, GDI+ " << gdiPlus;
        EXPECT_EQ(at(36, -30), 0x00C800u) << "the rounded end, GDI+ " << gdiPlus;
        EXPECT_EQ(at(14, -30), 0xFFFFFFu) << "the bite, GDI+ " << gdiPlus;
    }
}

namespace {

// An output device with a pen of its own width: it records the pieces it is sent and plots them in
// a hairline onto a picture, and turns the fill it is asked about into none, as a cutter does.
class CNarrowPenDevice : public CKVFileType {
public:
    CNarrowPenDevice(double penWidth, CDrawParams* plot) : m_penWidth(penWidth), m_plot(plot) {}

    int OutputLine(CLine* line, CDrawParams*) override
    {
        lines.push_back({line->Start(), line->End()});
        Plot(*line);
        return 1;
    }
    int OutputArc(CArc* arc, CDrawParams*) override
    {
        arcRadii.push_back(arc->Radius());
        Plot(*arc);
        return 1;
    }
    int GetToolWidth(CDrawParams*, double& width, double& step) override
    {
        width = step = m_penWidth;
        return m_penWidth > 0.0;
    }
    int AdjustBrush(CShapeBrush& brush) override
    {
        ++brushesAdjusted;
        brush.SetNone();
        return 1;
    }

    struct Line {
        CDPoint a, b;
    };
    std::vector<Line> lines;
    std::vector<double> arcRadii;
    int brushesAdjusted = 0;

private:
    void Plot(const CShape& piece)
    {
        if (!m_plot)
            return;
        std::unique_ptr<CShape> copy(piece.CreateCopy(TRUE));
        copy->SetPenRecalc(CShapePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 160), 0));
        copy->Draw(m_plot);
    }

    double m_penWidth;
    CDrawParams* m_plot;
};

// A path of two lines and an arc drawn 3 wide.
std::unique_ptr<CPath> WideHook()
{
    const CShapePen wide(kPenStylePlain, 3.0, 10.0, RGB(0, 0, 0), 0);
    auto path = std::make_unique<CPath>(&wide, nullptr, 1, kPathDrawing);
    path->AddSegment(new CLine(CDPoint(8, -30), CDPoint(8, -10), &wide, nullptr, 1));
    path->AddSegment(new CLine(CDPoint(8, -10), CDPoint(30, -10), &wide, nullptr, 1));
    path->AddSegment(new CArc(CDPoint(30, -20), CDPoint(30, -10), CDPoint(30, -30), kArcClockwise, &wide, nullptr,
                              kArcOpen, 1));
    path->Recalc();
    return path;
}

void SendTo(CPath& path, CKVFileType& device, CDrawParams& ctx)
{
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &device;
    ctx.m_updateRect = CDRect(-1000, 1000, 1000, -1000);
    path.Draw(&ctx);
}

} // namespace

// A device whose pen is narrower than the path's gets the outline of the band the path's pen
// sweeps, in its own pen; a device pen as wide, or one the device cannot tell, draws the path.
TEST(PathDraw, ADevicePenNarrowerThanThePathsDrawsItsBand)
{
    RegisterShapeKinds();
    auto hook = WideHook();

    Canvas canvas(180, 160);
    CNarrowPenDevice narrow(0.5, &canvas.ctx);
    CDrawParams ctx;
    SendTo(*hook, narrow, ctx);
    EXPECT_EQ(narrow.brushesAdjusted, 1);
    // Both sides of the first line, 1.5 either side of x = 8, and no stroke along the middle.
    int left = 0, right = 0, centre = 0;
    for (const auto& l : narrow.lines) {
        if (std::fabs(l.a.x - l.b.x) > 1e-9)
            continue;
        left += std::fabs(l.a.x - 6.5) < 1e-6;
        right += std::fabs(l.a.x - 9.5) < 1e-6;
        centre += std::fabs(l.a.x - 8.0) < 1e-6;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(centre, 0);
    // The arc's two sides and the round caps and corner.
    std::vector<double> radii = narrow.arcRadii;
    std::sort(radii.begin(), radii.end());
    ASSERT_FALSE(radii.empty());
    EXPECT_NEAR(radii.front(), 1.5, 1e-6);
    EXPECT_NEAR(radii.back(), 11.5, 1e-6);
    EXPECT_TRUE(std::any_of(radii.begin(), radii.end(), [](double r) { return std::fabs(r - 8.5) < 1e-6; }));
    // The band's context was the device's own copy.
    EXPECT_EQ(ctx.m_outputWords, (std::array<int, 6>{}));
    ExpectMatchesReference(canvas.image, "shapes/compound", "path_band_on_a_narrow_device_pen");

    struct Case {
        double penWidth;
        const char* what;
    };
    for (const Case& c : {Case{3.0, "as wide as the path's"}, Case{3.0 - 1e-7, "within the margin"},
                          Case{0.0, "not known"}}) {
        CNarrowPenDevice device(c.penWidth, nullptr);
        CDrawParams plain;
        SendTo(*hook, device, plain);
        EXPECT_EQ(device.brushesAdjusted, 0) << c.what;
        ASSERT_EQ(device.lines.size(), 2u) << c.what;
        EXPECT_TRUE(device.lines[0].a.Equals(CDPoint(8, -30))) << c.what;
        EXPECT_EQ(device.arcRadii, std::vector<double>{10.0}) << c.what;
    }
}

// The hatch lines are the fill: a pass that draws fills only, and a pass over one layer at a
// time, both draw them, whether the path keeps its hatch as fill geometry or has it built for
// the draw.
TEST(PathDraw, HatchLinesShowInAFillOnlyPassWithOrWithoutFillGeometry)
{
    RegisterShapeKinds();
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    CShapeBrush hatch;
    hatch.SetHatch();
    constexpr int kLayer = 7;
    for (const bool keepsGeometry : {true, false}) {
        for (const int passMode : {static_cast<int>(kPassAllAtOnce), kPassAllAtOnce + 1}) {
            auto square = Polygon({{0, 0}, {40, 0}, {40, -40}, {0, -40}, {0, 0}}, pen, &hatch);
            square->SetLayer(kLayer, nullptr);
            if (!keepsGeometry)
                square->DeleteFillGeometry();
            else
                square->Recalc();
            ASSERT_EQ(square->GetFillGeometry() != nullptr, keepsGeometry);
            std::vector<std::string> log;
            auto dc = CreateLoggingDC(&log);
            CDrawParams ctx;
            Map(ctx, dc.get(), 200, 200);
            ctx.m_drawAll = FALSE;
            ctx.m_passMode = passMode;
            ctx.m_layerFilter = kLayer;
            ctx.m_drawMode = kDrawFillOnly;
            square->Draw(&ctx);
            const auto strokes = std::count_if(log.begin(), log.end(),
                                               [](const std::string& c) { return c.rfind("LineTo(", 0) == 0; });
            EXPECT_GT(strokes, 4) << "geometry kept " << keepsGeometry << ", pass mode " << passMode;
        }
    }
}

// A path that a paint leaves out, being out of view or on a layer another pass draws, draws
// nothing and leaves the context where it stood, whatever its kind and whether it is drawn on its
// own or met by a walk; in view in its own layer's pass it draws. A clipping path in its layer's
// pass still clips its target.
TEST(PathDraw, APathLeftOutByThePaintDrawsNothingAndAClipPathStillClips)
{
    RegisterShapeKinds();
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    CShapeBrush green;
    green.SetSolidColour(RGB(120, 220, 120));
    constexpr int kLayer = 7, kOtherLayer = 8;
    struct Kind {
        const char* name;
        const CShapeBrush* brush;
        int kind;
    };
    const Kind kinds[] = {{"outline", nullptr, kPathDrawing}, {"filled", &green, kPathDrawing},
                          {"track", nullptr, kPathTrack}};
    struct Where {
        const char* name;
        double left;   // the view's left edge: 0 shows the square, 100 leaves it out
        int pass;
        bool draws;
    };
    const Where wheres[] = {{"in view, its pass", 0.0, kLayer, true},
                            {"out of view", 100.0, kLayer, false},
                            {"another layer's pass", 0.0, kOtherLayer, false}};
    for (const Kind& kind : kinds) {
        for (const Where& where : wheres) {
            for (const bool walked : {false, true}) {
                auto square = Polygon({{4, -4}, {20, -4}, {20, -20}, {4, -20}, {4, -4}}, pen, kind.brush, kind.kind);
                square->SetLayer(kLayer, nullptr);
                Canvas canvas(100, 100, kPixelsPerMm, where.left);
                CDrawParams& ctx = canvas.ctx;
                ctx.m_passMode = kPassAllAtOnce + 1;
                ctx.m_layerFilter = where.pass;
                ctx.m_refPoint = CDPoint(-3, -3);
                ctx.m_continuation = 1;
                if (walked) {
                    CShapeList list;
                    list.AddTailSafe(square.get());
                    list.Draw(&ctx);
                    list.RemoveAll();
                } else {
                    square->Draw(&ctx);
                }
                bool drew = false;
                for (int y = 0; y < canvas.image.height() && !drew; ++y)
                    for (int x = 0; x < canvas.image.width() && !drew; ++x)
                        drew = canvas.image.pixel(x, y) != 0xFFFFFFFFu;
                const std::string which =
                    std::string(kind.name) + ", " + where.name + (walked ? ", walked" : ", on its own");
                EXPECT_EQ(drew, where.draws) << which;
                if (!where.draws) {
                    EXPECT_TRUE(ctx.m_refPoint.Equals(CDPoint(-3, -3))) << which;
                    EXPECT_EQ(ctx.m_continuation, 1) << which;
                }
            }
        }
    }

    CShapeBrush orange;
    orange.SetSolidColour(RGB(250, 180, 80));
    CCircle disc(CDPoint(12, -12), CDPoint(21, -12), 0, &pen, &orange, kLayer);
    auto clip = Polygon({{2, -2}, {22, -2}, {12, -20}, {2, -2}}, pen, nullptr, kPathClip);
    clip->SetLayer(kLayer, nullptr);
    clip->SetClipTarget(&disc);
    clip->Recalc();
    Canvas canvas(100, 100);
    canvas.ctx.m_passMode = kPassAllAtOnce + 1;
    canvas.ctx.m_layerFilter = kLayer;
    canvas.ctx.m_clipPathMode = 2;
    clip->Draw(&canvas.ctx);
    // The disc shows inside the triangle and not beside it.
    EXPECT_EQ(canvas.image.pixel(48, 24), QColor(250, 180, 80).rgb());
    EXPECT_EQ(canvas.image.pixel(20, 70), 0xFFFFFFFFu);
}

// Solid bodies drawn in a walk's context, among shapes that select pens and brushes of their own,
// give the picture of each shape drawn by itself: a body leaves nothing behind that the shapes
// after it draw with, whether it goes to the device as a polygon or as a device path.
TEST(PathDraw, SolidBodiesInAWalkDrawAsEachShapeByItself)
{
    RegisterShapeKinds();
    const CShapePen black(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    const CShapePen red(kPenStylePlain, 0.5, 10.0, RGB(200, 0, 0), 0);
    CShapeBrush green, blue;
    green.SetSolidColour(RGB(120, 220, 120));
    blue.SetSolidColour(RGB(80, 80, 230));
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.push_back(Polygon({{4, -4}, {20, -4}, {20, -20}, {4, -20}, {4, -4}}, black, &green));
    shapes.push_back(std::make_unique<CLine>(CDPoint(2, -12), CDPoint(40, -12), &red, nullptr, 1));
    shapes.push_back(std::make_unique<CCircle>(CDPoint(30, -12), CDPoint(36, -12), 0, &black, nullptr, 1));
    shapes.push_back(Polygon({{24, -2}, {40, -2}, {32, -22}, {24, -2}}, red, &blue));
    shapes.push_back(std::make_unique<CArc>(CDPoint(12, -12), CDPoint(18, -12), CDPoint(6, -12), kArcAnticlockwise,
                                            &black, nullptr, kArcOpen, 1));
    for (const int pathFill : {0, 1}) {
        Canvas walked(200, 120), alone(200, 120);
        walked.ctx.m_pathFill = alone.ctx.m_pathFill = pathFill;
        CShapeList list;
        for (auto& shape : shapes)
            list.AddTailSafe(shape.get());
        list.Draw(&walked.ctx);
        list.RemoveAll();
        for (auto& shape : shapes)
            shape->Draw(&alone.ctx);
        EXPECT_EQ(walked.image.pixel(32, 32), QColor(120, 220, 120).rgb()) << "device path fill " << pathFill;
        EXPECT_TRUE(walked.image == alone.image) << "device path fill " << pathFill;
    }
}
