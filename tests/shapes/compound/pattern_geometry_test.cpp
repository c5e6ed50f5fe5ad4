// Pattern fills as tiles: the tiles are cut at the shape's outline and its holes and the screen
// shows the pattern there and nowhere else; turned, stretched and sheared fills lay their tiles
// (and hatches their lines) for an output, also after the shape is transformed or read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "fills/fillids.h"
#include "fills/tilefillvar.h"
#include "foundation/kvxform.h"
#include "kinds/registerkinds.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveroundtrip.h"
#include "tests/support/drawtestsupport.h"

using namespace drawtest;

namespace {

const CShapePen kOutlinePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
constexpr QRgb kTileColour = 0xC83200;

// Tiles of 10 x 10, each a red square filling its cell.
CShapeBrush SquareTiles()
{
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    CShapeBrush red(kFillSolid);
    red.SetSolidColour(RGB(200, 50, 0));
    CShapePen none;
    none.SetInvisible();
    auto* square = new CPolyCurve(none, red, 1);
    square->SetRect(CDRect(0, 10, 10, 0));
    pattern->m_pattern.reset(square);
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = 10.0;
    return brush;
}

}  // namespace

TEST(PatternGeometry, TilesShowOnlyInsideTheOutlineAndOutsideItsHoles)
{
    RegisterShapeKinds();
    const CShapeBrush tiles = SquareTiles();
    struct Case {
        const char* name;
        std::function<CShape*()> make;
        // Points (mm, y up) where a tile would be drawn were it not cut.
        std::vector<CDPoint> outside;
        std::vector<CDPoint> inside;
    };
    const Case cases[] = {
        {"circle", [&] { return new CCircle(CDPoint(20, 20), 20.0, 0.0, 0, &kOutlinePen, &tiles, 1); },
         // The corners of its box: tiles laid there uncut would show.
         {{4, 4}, {36, 4}, {4, 36}, {36, 36}},
         {{17, 23}, {23, 17}, {6, 21}}},
        {"square with a hole",
         [&] {
             auto* path = new CPath(&kOutlinePen, &tiles, 1, kPathDrawing);
             const CDPoint outer[] = {{0, 40}, {40, 40}, {40, 0}, {0, 0}};
             const CDPoint inner[] = {{10, 30}, {10, 10}, {30, 10}, {30, 30}};
             for (const auto* loop : {outer, inner})
                 for (int i = 0; i < 4; ++i)
                     path->AddSegment(new CLine(loop[i], loop[(i + 1) % 4], &kOutlinePen, nullptr, 1));
             return path;
         },
         {{15, 15}, {25, 25}, {15, 25}, {20, 20}},
         {{5, 5}, {35, 35}, {5, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CShape> shape(c.make());
        shape->Recalc();
        Canvas canvas(180, 180, kPixelsPerMm, -2.0, 42.0);
        ASSERT_EQ(canvas.ctx.m_vectorFillPattern, 1);
        shape->Draw(&canvas.ctx);
        const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "pattern_geometry";
        std::filesystem::create_directories(out);
        canvas.image.save(QString::fromStdString((out / (std::string(c.name) + ".png")).string()));
        auto pixel = [&](const CDPoint& p) {
            return canvas.image.pixel(static_cast<int>((p.x + 2.0) * kPixelsPerMm),
                                      static_cast<int>((42.0 - p.y) * kPixelsPerMm)) &
                   0xFFFFFFu;
        };
        for (const CDPoint& p : c.outside)
            EXPECT_EQ(pixel(p), 0xFFFFFFu) << p.x << "," << p.y;
        for (const CDPoint& p : c.inside)
            EXPECT_EQ(pixel(p), kTileColour) << p.x << "," << p.y;
    }
}

namespace {

constexpr double kTurn = 30.0;

// The direction of a straight shape in degrees, in [0, 180).
double Direction(CShape& s)
{
    CDPoint a, b;
    s.GetStartPoint(&a);
    s.GetEndPoint(&b);
    const double d = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
    return std::fmod(d + 360.0, 180.0);
}

// The tiles a shape's pattern lays, or its hatch lines: the straight shapes among them.
std::vector<std::unique_ptr<CShape>> FillStrokes(CShape& shape)
{
    std::vector<std::unique_ptr<CShape>> strokes;
    CShapeListD laid(1);
    if (shape.GetBrush().IsPattern()) {
        std::unique_ptr<CFillVar> fill(shape.GetBrush().GetFill()->Clone());
        int aborted = 0;
        shape.BuildPatternTiles(static_cast<CTileFillVar*>(fill.get()), &laid, nullptr, nullptr, 0, &aborted);
    } else if (const CShapeListD* lines = shape.GetFillGeometry()) {
        CTransformParams params;
        laid.CopyFrom(lines, FALSE, &params, nullptr);
    }
    std::function<void(CShapeList&)> take = [&](CShapeList& list) {
        while (CShape* s = list.RemoveFirstShape()) {
            if (CShapeList* members = s->GroupMembers()) {
                take(*members);
                delete s;
            } else {
                strokes.emplace_back(s);
            }
        }
    };
    take(laid);
    return strokes;
}

// Strokes drawn by the shape on a printer's page (a logging device), beyond its outline's.
std::size_t PrintedStrokes(CShape& shape)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400, kPixelsPerMm, -10.0, 60.0);
    ctx.m_outputMode = kOutputPrinter;
    shape.Draw(&ctx);
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const std::string& c) {
        return c.rfind("MoveTo(", 0) == 0 || c.rfind("Polyline(", 0) == 0 || c.rfind("PolyPolyline(", 0) == 0;
    }));
}

CShapeBrush OneLinePattern()
{
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    pattern->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kOutlinePen, nullptr, 1));
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = 10.0;
    return brush;
}

CShapeBrush WithTransform(CShapeBrush brush, const CKVXForm& m)
{
    CFillVar* fill = brush.EditFill();
    fill->m_xform = m;
    fill->m_transformed = 1;
    return brush;
}

std::unique_ptr<CShape> FilledSquare(const CShapeBrush& brush)
{
    auto square = std::make_unique<CPolyCurve>(kOutlinePen, brush, 1);
    square->SetRect(CDRect(0, 40, 40, 0));
    square->Recalc();
    return square;
}

}  // namespace

// A fill turned by its Global rotation or carrying a transform (a rotation, a stretch, a shear)
// lays its tiles or hatch lines once, on a copy that lays none of its own: the copy of a turned
// tiling laid its tiles again without end. The strokes come out turned as the fill is, on the
// printed page too, and the same after the drawing is stored and read back.
TEST(PatternGeometry, TurnedAndTransformedFillsLayTheirStrokesOnce)
{
    RegisterShapeKinds();
    const double c = std::cos(kTurn * kPi / 180.0), s = std::sin(kTurn * kPi / 180.0);
    const CKVXForm turn(c, s, -s, c, 0.0, 0.0);
    const CKVXForm stretch(2.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    const CKVXForm shear(1.0, 0.0, std::tan(kTurn * kPi / 180.0), 1.0, 0.0, 0.0);
    CShapeBrush hatch;
    hatch.SetHatch();
    CShapeBrush global = OneLinePattern();
    static_cast<CPatternFillVar*>(global.EditFill())->m_angle = kTurn;
    // How far each kind turns the strokes, where it turns them (NaN: only that there are some).
    const double any = std::nan("");
    const struct {
        const char* name;
        CShapeBrush brush;
        CShapeBrush plain;
        double turned;
    } cases[] = {
        {"pattern, Global rotation", global, OneLinePattern(), kTurn},
        {"pattern turned", WithTransform(OneLinePattern(), turn), OneLinePattern(), kTurn},
        {"pattern stretched", WithTransform(OneLinePattern(), stretch), OneLinePattern(), 0.0},
        {"pattern sheared", WithTransform(OneLinePattern(), shear), OneLinePattern(), any},
        {"hatch turned", WithTransform(hatch, turn), hatch, kTurn},
        {"hatch sheared", WithTransform(hatch, shear), hatch, any},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto plainSquare = FilledSquare(k.plain);
        const auto plainStrokes = FillStrokes(*plainSquare);
        ASSERT_FALSE(plainStrokes.empty());
        const double plainDirection = Direction(*plainStrokes.front());

        CDrawing stored;
        stored.AddShape(FilledSquare(k.brush).release());
        const Bytes bytes = Store([&](CArchive& ar) {
            int aborted = 0;
            stored.Serialize(ar, kAbortNever, &aborted);
        });
        CDrawing read;
        Load(bytes, [&](CArchive& ar) {
            int aborted = 0;
            read.Serialize(ar, kAbortNever, &aborted);
        });
        CShape* back = read.m_shapes.GetFirstShape();
        ASSERT_NE(back, nullptr);
        for (CShape* shape : {stored.m_shapes.GetFirstShape(), back}) {
            const auto strokes = FillStrokes(*shape);
            ASSERT_FALSE(strokes.empty());
            if (!std::isnan(k.turned)) {
                for (const auto& stroke : strokes)
                    EXPECT_NEAR(std::fmod(Direction(*stroke) - plainDirection + 360.0, 180.0), k.turned, 1e-6);
            }
            EXPECT_GT(PrintedStrokes(*shape), 4u);
        }
    }
}

// Scale, Shear and Rotate with Lock Fill on give the fill a transform of its own, which the new
// shape lays its tiles or hatch lines through.
TEST(PatternGeometry, ScaledShearedAndTurnedShapesLayTheirFills)
{
    RegisterShapeKinds();
    CShapeBrush hatch;
    hatch.SetHatch();
    const struct {
        const char* name;
        std::function<CShape*(CShape&, CTransformParams*)> apply;
    } commands[] = {
        {"scale", [](CShape& s, CTransformParams* p) {
             ShapeResult code = kResultDone;
             CSizeVar sizing;
             return s.AlterSize(CDPoint(20, 20), 2.0, 0.5, &sizing, nullptr, kLayerAny, &code, p);
         }},
        {"shear", [](CShape& s, CTransformParams* p) {
             ShapeResult code = kResultDone;
             CLine axis(CDPoint(0, 0), CDPoint(40, 0), &kOutlinePen, nullptr, 1);
             return s.Shear(&axis, kTurn, nullptr, kLayerAny, &code, p);
         }},
        {"rotate", [](CShape& s, CTransformParams* p) {
             ShapeResult code = kResultDone;
             return s.Rotate(CDPoint(20, 20), kTurn, nullptr, kLayerAny, &code, p);
         }},
    };
    for (const auto& brush : {OneLinePattern(), hatch}) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.name) + (brush.IsPattern() ? " of a pattern" : " of a hatch"));
            const auto square = FilledSquare(brush);
            CTransformParams params;
            params.m_lockFill = 1;
            std::unique_ptr<CShape> result(command.apply(*square, &params));
            ASSERT_NE(result, nullptr);
            result->Recalc();
            EXPECT_FALSE(FillStrokes(*result).empty());
            EXPECT_GT(PrintedStrokes(*result), 4u);
        }
    }
}
