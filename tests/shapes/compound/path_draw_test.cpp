// What a path draws: a filled outline with a hole, an open filled path by its outline only, a
// dash pattern running on across joins, and clip paths shown, hidden and clipping their target,
// against a reference picture; and a wide pen on a device whose own pen is narrower.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
#include "shapes/compound/pathconst.h"
#include "shapes/curves/polycurve.h"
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

// A path of lines met by a walk's paint goes to the device as each of its lines drawn by itself
// would: the same strokes in the same order, and the same pixels. Tiny paths whose sides fall on
// one pixel or one step, gaps between the segments, end pixels, a pass of fills only and one of
// another layer; and segments whose pens, layers, kinds or dashes differ, which each take their
// own way.
TEST(PathDraw, APathOfLinesInAWalkDrawsAsItsLinesOneByOne)
{
    RegisterShapeKinds();
    Types types;
    const CShapePen black(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    const CShapePen red(kPenStylePlain, 0.0, 10.0, RGB(200, 0, 0), 0);
    const CShapePen wide(kPenStylePlain, 0.6, 10.0, RGB(0, 0, 160), 0);
    const CShapePen dashed(5, 0.0, 2.0, RGB(0, 0, 0), 0);
    const CShapePen none(kPenStyleNone);
    struct Segment {
        CDPoint from, to;
        const CShapePen* pen;
        int layer;
    };
    auto square = [&](double x, double y, double w, double h, const CShapePen* pen) {
        return std::vector<Segment>{{{x, y}, {x + w, y}, pen, 1},
                                    {{x + w, y}, {x + w, y - h}, pen, 1},
                                    {{x + w, y - h}, {x, y - h}, pen, 1},
                                    {{x, y - h}, {x, y}, pen, 1}};
    };
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        double pixelsPerMm = kPixelsPerMm;
        int endPixel = 0;
        int drawMode = kDrawNormal;
        bool widePens = false;
        bool arcAmong = false;
    };
    std::vector<Case> cases = {
        {"square", square(3.3, -2.7, 14.0, 9.5, &black)},
        {"square with end pixels", square(3.3, -2.7, 14.0, 9.5, &black), kPixelsPerMm, 1},
        {"wide pen", square(3.3, -2.7, 14.0, 9.5, &wide)},
        {"wide pen drawn as bands", square(3.3, -2.7, 14.0, 9.5, &wide), kPixelsPerMm, 0, kDrawNormal, true},
        {"a pass of fills only", square(3.3, -2.7, 14.0, 9.5, &black), kPixelsPerMm, 0, kDrawFillOnly},
        {"gaps between the lines",
         {{{2, -2}, {12, -2}, &black, 1}, {{12, -5}, {20, -9}, &black, 1}, {{20, -9}, {2, -18}, &black, 1}}},
        {"a line of another pen", {{{2, -2}, {12, -2}, &black, 1}, {{12, -2}, {20, -9}, &red, 1}}},
        {"a line of another layer", {{{2, -2}, {12, -2}, &black, 1}, {{12, -2}, {20, -9}, &black, 2}}},
        {"a dashed line", {{{2, -2}, {22, -2}, &dashed, 1}, {{22, -2}, {22, -20}, &dashed, 1}}},
        {"lines without a pen", square(3.3, -2.7, 14.0, 9.5, &none)},
        {"a point among the lines", {{{2, -2}, {12, -2}, &black, 1}, {{12, -2}, {12, -2}, &black, 1},
                                     {{12, -2}, {12, -12}, &black, 1}}},
        {"an arc among the lines", {{{2, -2}, {12, -2}, &black, 1}}, kPixelsPerMm, 0, kDrawNormal, false, true},
    };
    // At a far zoom, lines reaching far past the area drawn: cut back along themselves.
    const CDPoint centre(0.2, -0.2), along(13.0, 4.0);
    const std::vector<Segment> far = {{{centre.x - 4e5 * along.x, centre.y - 4e5 * along.y}, centre, &black, 1},
                                      {centre, {centre.x + 4e5 * along.x, centre.y + 4e5 * along.y}, &black, 1}};
    cases.push_back({"reaching far past the area", far, 1000.0});
    cases.push_back({"reaching far past the area, end pixels", far, 1000.0, 1});
    // Sides of a pixel or less at a full view of a large drawing, a third of a pixel off the grid.
    for (const double scale : {0.17, 0.3, 0.77})
        for (const int endPixel : {0, 1}) {
            std::vector<Segment> grid;
            for (int i = 0; i < 60; ++i) {
                const double x = (3.0 + 7.0 * (i % 10) + (i % 3) / 3.0) / scale;
                const double y = -(3.0 + 7.0 * (i / 10) + (i % 7) / 7.0) / scale;
                for (const Segment& s : square(x, y, (1.0 + 0.25 * (i % 5)) / scale, (0.6 + 0.2 * (i % 4)) / scale, &black))
                    grid.push_back(s);
            }
            cases.push_back({"tiny squares", grid, scale, endPixel});
        }
    for (const Case& c : cases) {
        auto path = std::make_unique<CPath>(&black, nullptr, 1, kPathDrawing);
        for (const Segment& s : c.segments)
            path->AddSegment(new CLine(s.from, s.to, s.pen, nullptr, s.layer));
        if (c.arcAmong)
            path->AddSegment(new CArc(CDPoint(17, -2), CDPoint(12, -2), CDPoint(22, -2), kArcClockwise, &black, nullptr,
                                      kArcOpen, 1));
        path->Recalc();
        // A path gives its segments its pen and layer; a segment changed since keeps its own.
        POSITION at = path->Segments().GetHeadPosition();
        for (const Segment& s : c.segments) {
            CShape* segment = path->Segments().GetNextShape(at);
            segment->SetPen(*s.pen);
            segment->SetLayer(s.layer, nullptr);
        }
        auto prepare = [&c, &types](CDrawParams& ctx) {
            ctx.m_endPixel = c.endPixel;
            ctx.m_drawMode = c.drawMode;
            ctx.m_widePen = c.widePens;
            ctx.m_pLineTypes = &types.list;
            ctx.m_passMode = kPassAllAtOnce + 1;
            ctx.m_layerFilter = 1;
        };
        auto walk = [&path](CDrawParams& ctx) {
            CShapeList list;
            list.AddTailSafe(path.get());
            list.Draw(&ctx);
            list.RemoveAll();
        };
        Canvas walked(400, 400, c.pixelsPerMm), alone(400, 400, c.pixelsPerMm);
        prepare(walked.ctx);
        prepare(alone.ctx);
        walk(walked.ctx);
        path->Draw(&alone.ctx);
        EXPECT_TRUE(walked.image == alone.image) << c.name << " at " << c.pixelsPerMm << ", end pixel " << c.endPixel;

        std::vector<std::string> walkedLog, aloneLog;
        auto walkedDc = CreateLoggingDC(&walkedLog);
        auto aloneDc = CreateLoggingDC(&aloneLog);
        CDrawParams walkedCtx, aloneCtx;
        Map(walkedCtx, walkedDc.get(), 400, 400, c.pixelsPerMm);
        Map(aloneCtx, aloneDc.get(), 400, 400, c.pixelsPerMm);
        prepare(walkedCtx);
        prepare(aloneCtx);
        walk(walkedCtx);
        path->Draw(&aloneCtx);
        auto strokes = [](const std::vector<std::string>& log) {
            std::vector<std::string> out;
            for (const std::string& call : log)
                for (const char* kind : {"MoveTo(", "LineTo(", "Polyline", "Arc", "Polygon"})
                    if (call.rfind(kind, 0) == 0)
                        out.push_back(call);
            return out;
        };
        EXPECT_EQ(strokes(walkedLog), strokes(aloneLog)) << c.name << " at " << c.pixelsPerMm;
        EXPECT_TRUE(walkedCtx.m_refPoint.Equals(aloneCtx.m_refPoint)) << c.name;
        EXPECT_EQ(walkedCtx.m_continuation, aloneCtx.m_continuation) << c.name;
    }
}

// A board track, a poly-curve or a filled polygon reaching far past the area drawn at a far zoom
// is cut back along itself as a line is: every point it draws lies on its own direction, near
// the area, and none is clamped one coordinate at a time.
TEST(PathDraw, FarOutlinesKeepTheirDirection)
{
    RegisterShapeKinds();
    constexpr double kZoom = 1000.0;   // pixels per millimetre
    const CDPoint centre(0.2, -0.15), along(13.0, 4.0);   // the middle of a 400 by 300 area
    const CDPoint a(centre.x - 4e5 * along.x, centre.y - 4e5 * along.y), b(centre.x + 4e5 * along.x, centre.y + 4e5 * along.y);
    const CShapePen hair(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    const CShapePen track(kPenStylePlain, 0.01, 10.0, RGB(0, 0, 0), 0);   // ten pixels wide
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 0, 200));
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CShape>()> make;
        bool widePens;
        double reach;   // how far from the line a drawn point may lie, in pixels
    };
    const std::vector<Case> cases = {
        {"track drawn as its band",
         [&] {
             auto path = std::make_unique<CPath>(&track, nullptr, 1, kPathTrack);
             path->AddSegment(new CLine(a, centre, &track, nullptr, 1));
             path->AddSegment(new CLine(centre, b, &track, nullptr, 1));
             path->Recalc();
             return std::unique_ptr<CShape>(std::move(path));
         },
         true, 8.0},
        {"poly-curve",
         [&] {
             auto poly = std::make_unique<CPolyCurve>(1);
             poly->SetPen(hair);
             poly->InsertNodes(a, kNodeMoveTo);
             poly->InsertNodes(centre, kNodeLineTo);
             poly->InsertNodes(b, kNodeLineTo);
             poly->Recalc();
             return std::unique_ptr<CShape>(std::move(poly));
         },
         false, 1.5},
        {"filled sliver",
         [&] {
             const CDPoint off(-along.y * 1e-6, along.x * 1e-6);   // a fraction of a pixel across
             auto path = Polygon({a, b, {b.x + off.x, b.y + off.y}, {a.x + off.x, a.y + off.y}, a}, hair, &solid);
             return std::unique_ptr<CShape>(std::move(path));
         },
         false, 1.5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 400, 300, kZoom);
        ctx.m_widePen = c.widePens ? 1 : 0;
        c.make()->Draw(&ctx);
        // Every point of the drawing calls, against the line through the middle of the area.
        std::vector<std::pair<long, long>> points;
        for (const std::string& call : log) {
            if (call.rfind("Polyline", 0) && call.rfind("Polygon", 0) && call.rfind("PolyPolygon", 0) &&
                call.rfind("MoveTo", 0) && call.rfind("LineTo", 0))
                continue;
            for (std::size_t at = call.find('('); at != std::string::npos; at = call.find('(', at + 1)) {
                long x = 0, y = 0;
                if (std::sscanf(call.c_str() + at, "(%ld,%ld)", &x, &y) == 2 ||
                    std::sscanf(call.c_str() + at, "(%ld, %ld)", &x, &y) == 2)
                    points.emplace_back(x, y);
            }
        }
        ASSERT_GE(points.size(), 2u) << c.name;
        const double dx = along.x, dy = -along.y;   // device y grows downwards
        const double length = std::hypot(dx, dy);
        for (const auto& [x, y] : points) {
            EXPECT_LT(std::labs(x), 5000) << c.name;
            EXPECT_LT(std::labs(y), 5000) << c.name;
            const double off = std::fabs((x - 200.0) * dy - (y - 150.0) * dx) / length;
            EXPECT_LT(off, c.reach) << c.name << " at (" << x << ", " << y << ")";
        }
    }
}
