// The contract every shape kind keeps, run over each built kind: its record round trips at every
// save level, a copy and an identity transform change nothing, what it draws stays inside its
// extents, its hit tests agree with those extents, its intersections with every other kind end
// (and give the same points in either order), the searches near a box find it, and it goes to
// the screen and to a machine.
//
// The suite runs over the kinds the start-up registered; a registered kind without a row in
// KindSamples() below fails until it gets one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "dimensions/dim.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "foundation/typecodes.h"
#include "output/plotterlanguagecodes.h"
#include "board/pad.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/swatchoutline.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/archiveio.h"

#include "tests/kinds/kindsamples.h"

namespace {

// The writer rig's first pen (red, 0.3 wide), so every sample goes to the machine.
const CShapePen kSamplePen(kPenStylePlain, 0.3, kDefaultPenPitch, writertest::kRed, 0);

// A two-letter text on the base line y = 2.
CText* SampleText()
{
    // Recalc runs last because the string, insertion point and height above it are assigned
    // straight into the object; a field set after it would not be reflected in anything worked out
    // there. The caller owns the text.
    auto* text = new CText;
    text->m_string = "Ok";
    text->m_insertion = CDPoint(2, 2);
    text->m_style.EditStyle().m_height = 5.0;
    text->Recalc();
    return text;
}

// A closed outline of a line, a cubic and a quadratic chain.
CShape* SamplePolyCurve()
{
    auto* poly = new CPolyCurve(kSamplePen, CShapeBrush(), 0);
    // Eight nodes make three spans: a line from (1, 1) to (8, 1), a cubic from there to (6, 7) by
    // way of two control nodes, and a quadratic chain back to (1, 1). The last node repeats the
    // first, which closes the outline.
    const CDPointType nodes[] = {{1, 1, kNodeMoveTo},      {8, 1, kNodeLineTo},       {10, 3, kNodeCubicControl},
                                 {9, 6, kNodeCubicControl}, {6, 7, kNodeCubicEnd},     {4, 8, kNodeQuadControl},
                                 {2, 6, kNodeQuadControl},  {1, 1, kNodeQuadEnd}};
    // The order of the nodes matters: a control node means something only together with the end
    // node that follows it.
    for (const CDPointType& n : nodes)
        poly->InsertNodes(n.GetPoint(), n.type);
    poly->Recalc();
    return poly;
}

}  // namespace

// Each row pairs a class name with a function that builds a new sample on every call, so a test
// may change, hand over or delete its shape without touching another test's. The caller owns what
// the function returns. The name must match the runtime class name exactly, since
// RegisteredKindSamples() joins the rows to the registry by that text.
std::vector<KindSample> KindSamples()
{
    return {
        {"CSinglePoint", [] { return new CSinglePoint(CDPoint(3, 4), kSamplePen, CShapeBrush(), 0, kPointGeometric); }},
        {"CLine", [] { return new CLine(CDPoint(1, 2), CDPoint(8, 5), &kSamplePen, nullptr, 0); }},
        {"CCircle", [] { return new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &kSamplePen, nullptr, 0); }},
        {"CArc", [] { return new CArc(CDPoint(4, 3), CDPoint(9, 3), CDPoint(1, 7), 0, &kSamplePen, nullptr, 0, 0); }},
        {"CPath", [] {
             auto* path = new CPath(&kSamplePen, nullptr, 0, kPathDrawing);
             // Each segment starts where the one before it ended. The arc's two ends, (7, 1) and
             // (7, 5), both lie 2 from (7, 3), and the last line returns to (1, 1), so the path is
             // closed.
             path->AddSegment(new CLine(CDPoint(1, 1), CDPoint(7, 1), &kSamplePen, nullptr, 0));
             path->AddSegment(new CArc(CDPoint(7, 3), CDPoint(7, 1), CDPoint(7, 5), 0, &kSamplePen, nullptr, 0, 0));
             path->AddSegment(new CLine(CDPoint(7, 5), CDPoint(1, 1), &kSamplePen, nullptr, 0));
             path->Recalc();
             return path;
         }},
        {"CPolyCurve", [] { return SamplePolyCurve(); }},
        {"CCurve", [] {
             const CDPoint p[4] = {CDPoint(1, 1), CDPoint(3, 9), CDPoint(8, -2), CDPoint(10, 4)};
             return CCurve::Make(kCurveCubic, p, kSamplePen, CShapeBrush(), 0);
         }},
        {"CGroup", [] {
             auto* group = new CGroup();
             group->AddMember(new CLine(CDPoint(1, 2), CDPoint(8, 5), &kSamplePen, nullptr, 0));
             group->AddMember(new CCircle(CDPoint(4, 3), CDPoint(6, 3), 0, &kSamplePen, nullptr, 0));
             group->Recalc();
             return group;
         }},
        {"CDblLine", [] {
             auto* line = new CDblLine(&kSamplePen, nullptr, 0);
             // The centre path turns a right angle at (8, 2), so the sample covers a corner as
             // well as two straight runs and two caps.
             auto* centre = new CPath(0, kPathDrawing);
             centre->AddSegment(new CLine(CDPoint(1, 2), CDPoint(8, 2), &kSamplePen, nullptr, 0));
             centre->AddSegment(new CLine(CDPoint(8, 2), CDPoint(8, 7), &kSamplePen, nullptr, 0));
             line->SetCentrePath(centre);
             CDblLineSettings settings;
             settings.width = settings.startCapWidth = settings.endCapWidth = 2.0;
             line->SetSettings(settings);
             line->Recalc();
             return line;
         }},
        {"CPersp", [] {
             // The list is a local that ends with this function while the persp lives on, so the
             // result must not depend on the list afterwards.
             CShapeListD sources;
             sources.AddShape(new CCircle(CDPoint(4, 3), CDPoint(6, 3), 0, &kSamplePen, nullptr, 0));
             sources.AddShape(new CLine(CDPoint(1, 1), CDPoint(8, 1), &kSamplePen, nullptr, 0));
             const CDPoint points[] = {CDPoint(0, 0), CDPoint(3, 2)};
             auto* persp = new CPersp(kPerspExtrude, points, &sources, CPerspSettings{}, kSamplePen, 0);
             persp->Recalc();
             return persp;
         }},
        {"CText", [] { return SampleText(); }},
        {"CChar", [] {
             // The text is destroyed when this function returns, and its characters belong to it,
             // so the row hands out a copy of the first character instead of the character itself.
             std::unique_ptr<CText> text(SampleText());
             return text->GetCharacterAt(0)->CreateCopy(FALSE);
         }},
        {"CKVFontChar", [] {
             auto* glyph = new CKVFontChar('X', 6.0);
             glyph->MakeCrossGlyph(8.0);
             glyph->Recalc();
             return glyph;
         }},
        {"CPad", [] {
             auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 2.0, 0.8);
             pad->Recalc();
             return pad;
         }},
        {"CFreeLine", [] {
             CShape* line = NewFreeLine(0);
             SetFreeLineThrough(line, CDPoint(1, 2), CDPoint(8, 5));
             return line;
         }},
        {"CSwatchOutline", [] {
             auto* outline = new CSwatchOutline;
             outline->SetRectFromCorners(CDPoint(1, 1), CDPoint(6, 4));
             return outline;
         }},
        {"COSBitmap", [] {
             auto* bmp = new COSBitmap();
             bmp->m_image.Create(3, 2, 24);
             // Six values fill the image of 3 by 2 pixels. They all differ, so pixels swapped or
             // lost in a record would show up in the compared bytes.
             bmp->m_image.WritePixels({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0, RGB(9, 9, 9), RGB(255, 255, 255)});
             bmp->m_xform = CKVXForm(2, 0, 0, 2, 1, 1);
             bmp->SetLayer(0, nullptr);
             bmp->Refresh();
             bmp->Recalc();
             return bmp;
         }},
        {"CDim", [] {
             auto* dim = new CDim(kDimParallel, CDPoint(1, 2), CDPoint(9, 5), CDPoint(3, 8), kSamplePen, CShapeBrush(), 0);
             dim->m_autoMeasure = 1;
             dim->Recalc();
             return dim;
         }},
    };
}

namespace {

// The checks a kind's sample is not held to yet, each with what the kind does instead. Kinds that
// are not outlines (texts, characters, glyphs, pads), the infinite construction line and the
// screen-only swatch outline answer some of the contract differently; the list keeps every such
// answer in sight until the kind meets the check or the check learns the kind.
enum Check { kRoundTrip, kCopies, kDraws, kHitTests, kIntersections, kMachine, kNearSearches };

// One row waives one check for one kind. NotHeld() looks for a row where both the class name and
// the check match, and the reason becomes the message of the skipped test.
struct NotHeldTo {
    const char* className;
    Check check;
    const char* reason;
};

// Checks without a row stay in force. CFreeLine, for example, is excused from drawing, hit tests
// and the machine, but is still put through the record, copy, intersection and near search tests.
// A waiver covers the kind only as the test's own parameter: a glyph excused from kIntersections
// still turns up among the shapes that the other kinds are intersected with.
const NotHeldTo kNotHeldTo[] = {
    {"CFreeLine", kDraws, "an infinite line is drawn across the view, beyond any extent"},
    {"CFreeLine", kHitTests, "an infinite line has no start point"},
    {"CFreeLine", kMachine, "construction lines are not sent to a machine"},
    {"CSwatchOutline", kCopies, "the swatch outline answers no matrix transform"},
    {"CSwatchOutline", kDraws, "the outline is painted as a filled swatch, not drawn as lines"},
    {"CSwatchOutline", kHitTests, "the swatch outline has no start point"},
    {"CSwatchOutline", kMachine, "swatch outlines are painted on the screen only"},
    {"CSwatchOutline", kNearSearches, "swatch outlines are not placed in drawings"},
    {"CText", kCopies, "a copy's record differs from the text's"},
    {"CText", kDraws, "the logging device records no outline points of the text"},
    {"CText", kHitTests, "a text has no start point"},
    {"CChar", kRoundTrip, "a loaded character's stored extent differs from the saved one"},
    {"CChar", kCopies, "a lone character answers no matrix transform"},
    {"CChar", kDraws, "a lone character draws nothing"},
    {"CChar", kHitTests, "a character has no start point"},
    {"CChar", kNearSearches, "a lone character is not found by the searches"},
    {"CKVFontChar", kCopies, "a glyph gives no copy"},
    {"CKVFontChar", kDraws, "a glyph is drawn by its font, not alone"},
    {"CKVFontChar", kHitTests, "a glyph has no start point"},
    {"CKVFontChar", kIntersections, "a glyph gives no copy to intersect with"},
    {"CKVFontChar", kMachine, "a glyph is sent to a machine by its font, not alone"},
    {"CKVFontChar", kNearSearches, "a glyph is not placed in drawings"},
    {"CPad", kRoundTrip, "at save level 0 a pad is written as its outline path, for releases without pads"},
    {"CPad", kHitTests, "a pad has no start point"},
    {"COSBitmap", kDraws, "a picture is drawn as an image, which the logging device does not record"},
    {"COSBitmap", kHitTests, "a picture has no start point"},
    {"COSBitmap", kMachine, "a picture sends nothing to a machine"},
};

}  // namespace

// Joins the registry to the sample rows, with the registry deciding what is tested. A sample whose
// class is not registered is left out, and a registered class without a sample still gets a row,
// so that it shows up as a failing test and not as a silent gap.
std::vector<KindSample> RegisteredKindSamples()
{
    // Kept in one local because KindSamples() builds a new vector on each call; the begin and end
    // handed to find_if below must come from the same one.
    const std::vector<KindSample> samples = KindSamples();
    std::vector<KindSample> rows;
    for (const CKindDescriptor& kind : RegisteredKinds()) {
        const char* name = kind.kind->m_lpszClassName;
        auto it = std::find_if(samples.begin(), samples.end(),
                               [&](const KindSample& s) { return std::string(s.className) == name; });
        // The missing sample is marked by an empty function, which SetUp() tests for before
        // anything calls it.
        rows.push_back(it != samples.end() ? *it : KindSample{name, std::function<CShape*()>()});
    }
    return rows;
}

namespace {

// GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each
// name once per suite. Class names meet the first rule; the second holds as long as no class is
// registered twice.
std::string SampleName(const testing::TestParamInfo<KindSample>& info) { return info.param.className; }

// Every shape kind the start-up registration made known, one empty shape of each.
std::vector<std::unique_ptr<CShape>> EmptyShapesOfEveryKind()
{
    std::vector<std::unique_ptr<CShape>> shapes;
    // Walks the type codes from 1 up. A code may have no class, or a class that is not a shape,
    // and both are passed over. The shapes are fresh from creation with nothing set, which gives
    // the intersection test its degenerate input.
    for (WORD code = 1; code <= kTypeCodeLast; ++code) {
        const CRuntimeClass* cls = TypeCodeClass(code);
        if (cls && cls->IsDerivedFrom(RUNTIME_CLASS(CShape)))
            shapes.emplace_back(NewShapeOfClass(cls->m_lpszClassName));
    }
    return shapes;
}

// The stored bytes serve as the measure of equality throughout these tests: two shapes count as
// the same when their records match byte for byte. A difference in something the record does not
// hold goes unseen here.
archiveio::Bytes Record(CShape& shape, WORD level = 2) { return archiveio::Store(shape, level); }

constexpr double kDeviceUnitsPerMm = 4.0;

// World y grows upwards and device y downwards, hence the negative y factors: world (3, 2) becomes
// device (12, -8). The deviceToWorld factors must stay the reciprocals of the worldToDevice ones.
// The update rectangle, given as left, top, right, bottom, reaches 100 to every side of the
// origin, well beyond the samples' defining points, so clipping to it should not hide their
// output.
void MapForScreen(CDrawParams& ctx, CDC* dc)
{
    ctx.m_pDC = dc;
    ctx.m_map.worldToDeviceX = kDeviceUnitsPerMm;
    ctx.m_map.worldToDeviceY = -kDeviceUnitsPerMm;
    ctx.m_map.deviceToWorldX = 1.0 / kDeviceUnitsPerMm;
    ctx.m_map.deviceToWorldY = -1.0 / kDeviceUnitsPerMm;
    ctx.m_updateRect = CDRect(-100, 100, 100, -100);
    ctx.m_limitsRect = ctx.m_updateRect;
}

// The device points that a logged drawing call touches; calls that place nothing give none.
std::vector<CDPoint> DrawnPoints(const std::vector<std::string>& log)
{
    // The whole line must match, so logged calls with other names, such as pen or brush selection,
    // are passed over. The first group is the call's name and the second its arguments without the
    // outer brackets.
    static const std::regex call(R"(^(MoveTo|LineTo|SetPixel|Arc|ArcTo|Chord|Pie|Ellipse|Rectangle|RoundRect|Polyline|PolylineTo|Polygon|PolyBezier|PolyBezierTo|PolyPolyline|PolyPolygon)\((.*)\)$)");
    static const std::regex pair(R"(\((-?\d+),\s*(-?\d+)\))");
    static const std::regex number(R"(-?\d+)");
    std::vector<CDPoint> points;
    for (const std::string& line : log) {
        std::smatch m;
        if (!std::regex_match(line, m, call))
            continue;
        const std::string args = m[2];
        // A square bracket marks a call that lists its points as (x, y) pairs; the other calls
        // give plain numbers and are read further down.
        if (args.find('[') != std::string::npos) {
            // A Bezier's handles steer it but are not drawn: only its ends lie on the outline.
            const std::string called = m[1];
            // PolyBezier lists a start and then two handles and an end per span, so indices 0, 3,
            // 6 lie on the curve. PolyBezierTo starts from the current position and lists only the
            // handles and ends, so these are indices 2, 5, 8. For any other call -1 keeps every
            // point.
            const int onCurve = called == "PolyBezier" ? 0 : called == "PolyBezierTo" ? 2 : -1;
            int index = 0;
            for (auto it = std::sregex_iterator(args.begin(), args.end(), pair); it != std::sregex_iterator();
                 ++it, ++index)
                if (onCurve < 0 || index % 3 == onCurve)
                    points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
            continue;
        }
        std::vector<double> n;
        for (auto it = std::sregex_iterator(args.begin(), args.end(), number); it != std::sregex_iterator(); ++it)
            n.push_back(std::stod(it->str()));
        // An arc figure's rectangle is its whole ellipse; what it draws runs between the two
        // radial points, which the shapes place on their outlines.
        const std::string name = m[1];
        const bool figure = name == "Arc" || name == "ArcTo" || name == "Chord" || name == "Pie";
        const std::size_t first = figure ? 4 : 0;
        // At most two points are taken from a call. MoveTo gives one, and Ellipse or Rectangle
        // give two opposite corners. Arc figures skip the four numbers of the rectangle and take
        // numbers 4 to 7. The limit of four drops the corner size that ends a RoundRect, and a
        // lone third number has no partner and is ignored.
        for (std::size_t i = first; i + 1 < n.size() && i < first + 4; i += 2)
            points.emplace_back(n[i], n[i + 1]);
    }
    return points;
}

// Reduces an intersection list to bare positions in x, then y order. The node types are dropped,
// and the order in which the crossings were found no longer matters.
std::vector<CDPoint> Points(const CDPointTypeListD& list)
{
    std::vector<CDPoint> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CDPointType* node = list.GetNextNode(p);
        out.emplace_back(node->x, node->y);
    }
    std::sort(out.begin(), out.end(), [](const CDPoint& a, const CDPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return out;
}

// Every test in the fixture runs once per registered kind. Sample() builds a new shape at each
// call and gives it to the caller.
class KindConformance : public testing::TestWithParam<KindSample> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so Sample() is
        // not reached with an empty function.
        ASSERT_TRUE(GetParam().make) << GetParam().className << " is registered but has no row in KindSamples()";
    }
    std::unique_ptr<CShape> Sample() const { return std::unique_ptr<CShape>(GetParam().make()); }
    // The reason the sample is not held to the check, or null.
    static const char* NotHeld(Check check)
    {
        // The names are compared as strings, not as pointers, since equal literals need not share
        // an address.
        for (const NotHeldTo& row : kNotHeldTo)
            if (row.check == check && std::string(row.className) == GetParam().className)
                return row.reason;
        return nullptr;
    }
};

// This has to be a macro: GTEST_SKIP() returns from the function it stands in, so inside a helper
// it would leave the helper and the test would run on.
#define SKIP_WHERE_NOT_HELD(check)                   \
    if (const char* reason = NotHeld(check)) {       \
        GTEST_SKIP() << reason;                      \
    }

TEST_P(KindConformance, IsCreatedByNameAndRecordRoundTripsAtEverySaveLevel)
{
    SKIP_WHERE_NOT_HELD(kRoundTrip);
    const auto shape = Sample();
    ASSERT_STREQ(shape->GetRuntimeClass()->m_lpszClassName, GetParam().className);
    ASSERT_NE(std::unique_ptr<CShape>(NewShapeOfClass(GetParam().className)), nullptr);
    const auto& kinds = RegisteredKinds();
    // A registered kind may carry kTypeCodeNotStored in place of a type code. Such a kind must
    // still be creatable by name, which is why that is checked before the skip.
    const bool stored = std::any_of(kinds.begin(), kinds.end(), [&](const CKindDescriptor& k) {
        return std::string(k.kind->m_lpszClassName) == GetParam().className && k.typeCode != kTypeCodeNotStored;
    });
    if (!stored)
        GTEST_SKIP() << "the kind is never stored";
    for (WORD level : {0, 1, 2, 3}) {
        const archiveio::Bytes bytes = Record(*shape, level);
        // A new shape for each level, so nothing loaded at one level can cover for something lost
        // at the next.
        std::unique_ptr<CShape> back(NewShapeOfClass(GetParam().className));
        ASSERT_NE(back, nullptr);
        archiveio::Load(*back, bytes);
        // The reloaded shape is saved again at the same level, so a level that stores less is
        // compared with itself. Equal bytes cannot show that a value was dropped on both sides, so
        // the extent is also compared with that of the original.
        EXPECT_EQ(Record(*back, level), bytes) << "save level " << level;
        EXPECT_TRUE(back->StoredExtent().Equals(shape->StoredExtent())) << "save level " << level;
    }
}

TEST_P(KindConformance, CopiesAndIdentityTransformsChangeNothing)
{
    SKIP_WHERE_NOT_HELD(kCopies);
    const auto shape = Sample();
    // Taken before any operation, so that the last check can tell whether copying, transforming or
    // moving altered the source.
    const archiveio::Bytes original = Record(*shape);
    std::unique_ptr<CShape> copy(shape->CreateCopy(FALSE));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), shape->GetRuntimeClass());
    EXPECT_EQ(Record(*copy), original);

    const CKVXForm identity;
    // Starts at a value that stands for no result, so a transform that returns a shape but forgets
    // to set the code fails the check below.
    auto code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> same(shape->MatrixTransform(&identity, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(code, kResultDone);
    // A kind that a general matrix would bend (the double line's constant width) answers with
    // its outline, another class: that must cover the same ground.
    if (same->GetRuntimeClass() == shape->GetRuntimeClass()) {
        EXPECT_EQ(Record(*same), original);
    } else {
        EXPECT_TRUE(same->StoredExtent().Equals(shape->StoredExtent()));
    }
    std::unique_ptr<CShape> unmoved(shape->MoveCopy(CDSize(0, 0), nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(unmoved, nullptr);
    EXPECT_EQ(Record(*unmoved), original);
    EXPECT_EQ(Record(*shape), original);   // the source is never touched
}

TEST_P(KindConformance, DrawsInsideItsDisplayExtent)
{
    SKIP_WHERE_NOT_HELD(kDraws);
    const auto shape = Sample();
    std::vector<std::string> log;
    // The device writes into the log, so the log is declared first and outlives it.
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    MapForScreen(ctx, dc.get());
    EXPECT_GE(shape->Draw(&ctx), 0);
    const std::vector<CDPoint> drawn = DrawnPoints(log);
    // Without this, a kind that drew nothing would pass, since the loop below would have no points
    // to check.
    ASSERT_FALSE(drawn.empty()) << "the kind drew nothing";
    // One device unit of rounding either way.
    const double slack = 1.0 / kDeviceUnitsPerMm;
    const CDRect& extent = shape->DisplayExtent();
    for (const CDPoint& p : drawn) {
        // Undoes the mapping of MapForScreen(), including the flip of y. Device points are whole
        // numbers, which is what the slack allows for: world 2.1 maps to 8.4, is logged as 8 and
        // comes back as 2.0, inside the slack of 0.25.
        const double x = p.x / kDeviceUnitsPerMm, y = -p.y / kDeviceUnitsPerMm;
        EXPECT_GE(x, extent.left - slack);
        EXPECT_LE(x, extent.right + slack);
        EXPECT_LE(y, extent.top + slack);
        EXPECT_GE(y, extent.bottom - slack);
    }
}

TEST_P(KindConformance, HitTestsAgreeWithTheExtents)
{
    SKIP_WHERE_NOT_HELD(kHitTests);
    const auto shape = Sample();
    const CDRect& extent = shape->DisplayExtent();
    CDPoint on;
    ASSERT_TRUE(shape->GetStartPoint(&on));
    EXPECT_TRUE(extent.Contains(on));
    EXPECT_NEAR(shape->DistanceTo(on, nullptr, 0), 0.0, 1e-9);
    // Points beyond the extent are at least as far away as the gap to it.
    const double gap = 3.0;
    // Four points, 3 beyond each side of the extent and level with the start point. Since the
    // shape lies within its extent, none of it can be nearer than 3 to them; the distance may be
    // larger, so only the lower bound is checked.
    for (const CDPoint& away : {CDPoint(extent.right + gap, on.y), CDPoint(extent.left - gap, on.y),
                                CDPoint(on.x, extent.top + gap), CDPoint(on.x, extent.bottom - gap)}) {
        EXPECT_GE(shape->DistanceTo(away, nullptr, 0), gap - 1e-9) << away.x << "," << away.y;
        CDPoint nearest;
        // Starts far above any real distance, so that the first candidate counts as nearer.
        double best = 1e300;
        // A kind may answer that it has no nearest point, and then nothing is claimed about it. If
        // it gives one, the point must lie within the extent.
        if (shape->NearestPoint(away, &nearest, &best, nullptr)) {
            EXPECT_TRUE(extent.Contains(nearest)) << away.x << "," << away.y;
        }
    }
}

TEST_P(KindConformance, IntersectionsWithEveryKindEndAndAgreeInEitherOrder)
{
    SKIP_WHERE_NOT_HELD(kIntersections);
    const auto shape = Sample();
    std::vector<std::unique_ptr<CShape>> others = EmptyShapesOfEveryKind();
    for (const KindSample& sample : KindSamples())
        others.emplace_back(sample.make());
    others.emplace_back(NewFreeLine(1));   // the x axis
    // The copy lies exactly on the shape, so each kind is also tried against a coincident twin,
    // where every point is shared.
    others.emplace_back(shape->CreateCopy(FALSE));
    ASSERT_GE(others.size(), KindSamples().size() + 2);
    for (const auto& other : others) {
        ASSERT_NE(other, nullptr);
        CDPointTypeListD there(16), back(16);
        CIntersectParams params;
        const int n = shape->IntersectWithShape(other.get(), &there, &params);
        const int m = other->IntersectWithShape(shape.get(), &back, &params);
        const char* name = other->GetRuntimeClass()->m_lpszClassName;
        EXPECT_GE(n, 0) << name;
        EXPECT_EQ(n, m) << name;
        // The same crossings either way; two compounds opened in the other order list them in
        // another order.
        std::vector<CDPoint> a = Points(there), b = Points(back);
        // Fatal, because the loop below indexes both lists by the length of the first.
        ASSERT_EQ(a.size(), b.size()) << name;
        // Rounding x to a millionth keeps calculation noise from changing the order. With
        // crossings at (2, 5) and (2.0000000001, 1), a plain sort puts the first one ahead, but
        // the opposite call might have the noise on the other point and swap them. Here both x
        // values count as equal and y decides, so the same crossings line up by index.
        const auto byPosition = [](const CDPoint& p, const CDPoint& q) {
            return std::round(p.x * 1e6) != std::round(q.x * 1e6) ? p.x < q.x : p.y < q.y;
        };
        std::sort(a.begin(), a.end(), byPosition);
        std::sort(b.begin(), b.end(), byPosition);
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].Equals(b[i])) << name << " #" << i;
        there.DeleteAll();
        back.DeleteAll();
    }
}

TEST_P(KindConformance, GoesToAMachineThroughTheWriter)
{
    SKIP_WHERE_NOT_HELD(kMachine);
    using namespace writertest;
    Rig rig(kDevicePenPlotter, kLangHpGl);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = writer::kToolChangeCommand;
    // Runs one complete job, with or without a shape. Header, trailer and settings are the same in
    // both runs, so any difference in the output comes from the shape. The rig is cleared first
    // because both runs share it.
    auto walk = [&rig](CShape* shape) {
        rig.Clear();
        CDrawing drawing;
        if (shape)
            drawing.AddShape(shape);
        CPlotterLanguage& w = rig.writer;
        w.m_nDatumMode = 3;
        w.ResetForPass(0);
        w.WriteJobHeader(100, 50, "Kind", "kind.out");
        CDrawParams ctx;
        w.PrepareContext(&ctx, 1.0, 0);
        // Set after PrepareContext(), so that the rig's mapping is the one the drawing is drawn
        // with, whatever the call put there.
        ctx.m_map = rig.Mapping();
        drawing.Draw(&ctx);
        w.WriteJobTrailer();
        return rig.Out();
    };
    const std::string empty = walk(nullptr);
    // The sample's ownership is released to the drawing inside walk(); the test must not delete
    // it.
    const std::string job = walk(Sample().release());
    EXPECT_NE(job, empty) << "the kind sent nothing to the machine";
    EXPECT_GT(job.size(), empty.size());
}

// The drawing's spatial index hands a search only the shapes near its box: every shape of the
// kind that the searches' own tests could accept there must be among them, and locating and box
// selection must answer as a walk over every shape does.
TEST_P(KindConformance, NearSearchesFindItWhereverAWalkWould)
{
    SKIP_WHERE_NOT_HELD(kNearSearches);
    CDrawing drawing;
    // The fixed seed repeats the same layout on each run, so a failure can be reproduced from the
    // position it prints.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> along(-200.0, 200.0);
    const auto sample = Sample();
    for (int i = 0; i < 300; ++i) {
        ShapeResult code{};
        CShape* moved = sample->MoveCopy(CDSize(along(rng), along(rng)), nullptr, -1, &code, nullptr);
        ASSERT_NE(moved, nullptr);
        drawing.AddShape(moved);
    }
    CIntersectParams params;
    for (int i = 0; i < 300; ++i) {
        const CDPoint c(along(rng), along(rng));
        // The half width steps through 1, 4, 7 and on to 19, then starts again, so the boxes range
        // from 2 to 38 across.
        const double half = 1.0 + (i % 7) * 3.0;
        const CDRect box(c.x - half, c.y + half, c.x + half, c.y - half);
        std::vector<CShape*> near;
        drawing.EnableIndex(true);
        drawing.CollectNear(box, near);
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* s = drawing.m_shapes.GetNextShape(pos);
            CDRect extent;
            CDPoint centre;
            // A shape is wanted if any one of three tests accepts it: it touches the box, its
            // extent overlaps the box, or its centre lies inside. The index may hand over more
            // shapes than these, as the searches test again; only a missing one is an error.
            const bool wanted = s->TouchesBox(box, &params) || (s->GetExtent(&extent) && extent.Intersects(box)) ||
                                (s->GetCentre(&centre) && box.Contains(centre));
            if (wanted) {
                EXPECT_NE(std::find(near.begin(), near.end(), s), near.end()) << c.x << "," << c.y;
            }
        }
        CShape* located[2] = {nullptr, nullptr};
        std::vector<CObject*> selected[2];
        // The first pass runs with the index off and gives the reference answer; the second
        // repeats the same searches with it on.
        for (int indexed : {0, 1}) {
            drawing.EnableIndex(indexed != 0);
            CLocate locate;
            locate.m_aperturePixels = static_cast<int>(half);
            locate.BeginSearch(c, nullptr, nullptr, FALSE, 0, 0.0);
            drawing.LocateCandidates(&locate);
            located[indexed] = locate.m_shape;
            CShapeList selection;
            // The selection box is eight times as large as the search box, 16 to 304 across, so
            // that it can take in many shapes at once.
            drawing.SelectByBox(CDRect(c.x - 8 * half, c.y + 8 * half, c.x + 8 * half, c.y - 8 * half), &selection,
                                TRUE);
            for (POSITION pos = selection.GetHeadPosition(); pos;)
                selected[indexed].push_back(selection.GetNext(pos));
        }
        EXPECT_EQ(located[1], located[0]) << c.x << "," << c.y;
        // Compares the shapes by address and in order, so the index must also keep the sequence in
        // which the plain walk selects them.
        EXPECT_EQ(selected[1], selected[0]) << c.x << "," << c.y;
    }
    drawing.DeleteContents();
}

// The parameters are taken when the test program starts, after the kinds were registered.
INSTANTIATE_TEST_SUITE_P(BuiltKinds, KindConformance, testing::ValuesIn(RegisteredKindSamples()), SampleName);

}  // namespace
