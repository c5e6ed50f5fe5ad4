// The tracer checked by geometry on small pictures: closed borders, holes the other way round
// from their outlines, areas as the pixels', one outline per colour region, and the picture's
// place in the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stringids.h"
#include "shapes/bitmaps/bitmaptracer.h"
#include "shapes/core/shapelist.h"
#include "tests/shapes/bitmaps/bitmaptestsupport.h"
#include "tests/shapes/bitmaps/traceoutlines.h"

namespace {

using namespace tracetest;

constexpr COLORREF kTraceWhite = RGB(255, 255, 255);
constexpr COLORREF kTraceBlack = RGB(0, 0, 0);
constexpr COLORREF kTraceRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct Picture {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
};

COLORREF ColourOf(char c)
{
    switch (c) {
    case '#': return kTraceBlack;
    case 'r': return kTraceRed;
    case 'b': return kBlue;
    default: return kTraceWhite;
    }
}

Picture Art(const std::vector<std::string>& rows, int scale = 1)
{
    Picture p;
    p.h = static_cast<int>(rows.size()) * scale;
    p.w = static_cast<int>(rows.front().size()) * scale;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.px.push_back(ColourOf(rows[y / scale][x / scale]));
    return p;
}

// A black ring (or a disc, with no hole) on white.
Picture Ring(int size, double outer, double inner)
{
    Picture p{size, size, {}};
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
            p.px.push_back(r <= outer && r > inner ? kTraceBlack : kTraceWhite);
        }
    return p;
}

std::unique_ptr<CShape> Trace(const Picture& p, int preset, bool transparent, int* message = nullptr,
                              int abortMode = 0, int* abortFlag = nullptr)
{
    CVectConvVar settings;
    settings.Init(preset);
    CTracePicture picture;
    picture.width = p.w;
    picture.height = p.h;
    picture.pixels = p.px.data();
    picture.transparent = transparent;
    picture.keyLow = picture.keyHigh = kTraceWhite;
    CBitmapTracer tracer(settings, nullptr, abortMode, abortFlag);
    int local = 0;
    return std::unique_ptr<CShape>(tracer.Trace(picture, message ? message : &local));
}

std::map<COLORREF, double> PixelAreas(const Picture& p, bool transparent)
{
    std::map<COLORREF, double> areas;
    for (COLORREF c : p.px)
        if (!transparent || c != kTraceWhite)
            areas[c] += 1;
    return areas;
}

const std::vector<std::string> kLetterB = {
    "..........",
    ".######...",
    ".##...##..",
    ".##...##..",
    ".######...",
    ".##....##.",
    ".##....##.",
    ".#######..",
    "..........",
};

TEST(BitmapTracer, SmallPicturesCloseWithHolesTheOtherWayAndPixelAreas)
{
    struct Case {
        const char* name;
        Picture picture;
        bool transparent;
        int preset;
        double tolerance;   // relative, on each colour's area
    };
    const Case cases[] = {
        {"square", Art({"......", ".####.", ".####.", ".####.", "......"}), true, kVectoriseExact, 1e-9},
        {"square on its ground", Art({"......", ".####.", ".####.", ".####.", "......"}), false, kVectoriseExact, 1e-9},
        {"ring", Ring(24, 10, 5), true, kVectoriseExact, 1e-9},
        {"letter", Art(kLetterB), true, kVectoriseExact, 1e-9},
        {"two colours touching", Art({"rrrbbb", "rrrbbb", "rrbbbb", "rrbbbb"}), false, kVectoriseExact, 1e-9},
        {"smoothed ring", Ring(256, 120, 40), true, kVectoriseDefault, 0.01},
        {"smoothed letter", Art(kLetterB, 12), true, kVectoriseDefault, 0.01},
        {"vinyl two colours", Art({"rrrbbb", "rrrbbb", "rrbbbb", "rrbbbb"}, 10), false, kVectoriseVinyl, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int message = -1;
        std::unique_ptr<CShape> result = Trace(c.picture, c.preset, c.transparent, &message);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(message, 0);
        std::map<COLORREF, double> areas;
        for (const Outline& o : ReadOutlines(result.get())) {
            ASSERT_FALSE(o.borders.empty());
            double largest = 0, largestSigned = 0;
            for (const Border& b : o.borders) {
                EXPECT_TRUE(b.closed);
                EXPECT_GE(b.points.size(), 3u);
                const double a = SignedArea(b);
                if (std::abs(a) > largest) {
                    largest = std::abs(a);
                    largestSigned = a;
                }
            }
            // The outermost border runs clockwise.
            EXPECT_LT(largestSigned, 0.0);
            // Clockwise outlines and anticlockwise holes: the net area is minus the covered area.
            areas[o.fill] -= SignedArea(o);
        }
        const std::map<COLORREF, double> expected = PixelAreas(c.picture, c.transparent);
        ASSERT_EQ(areas.size(), expected.size());
        for (const auto& [colour, area] : expected)
            EXPECT_NEAR(areas[colour], area, area * c.tolerance + 1e-9) << std::hex << colour;
    }
}

// A thick ring with a scanner's grain along its edges.
Picture GrainyRing(int size, double outer, double inner)
{
    Picture p{size, size, {}};
    const double c = size / 2.0;
    unsigned state = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            state = state * 1103515245u + 12345u;
            const double grain = ((state >> 16) % 1000) / 1000.0 - 0.5;
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) + grain * 1.5;
            p.px.push_back(r <= outer && r > inner ? kTraceBlack : kTraceWhite);
        }
    return p;
}

TEST(BitmapTracer, FittedOutlinesNeverRunOutAndBack)
{
    const Picture p = GrainyRing(1300, 620, 580);
    std::unique_ptr<CShape> result = Trace(p, kVectoriseDefault, true);
    ASSERT_NE(result, nullptr);
    int spikes = 0;
    for (const Outline& o : ReadOutlines(result.get()))
        for (const Border& b : o.borders)
            for (std::size_t i = 0; i < b.points.size(); ++i) {
                const Pt& a = b.points[i];
                const Pt& c = b.points[(i + 1) % b.points.size()];
                const Pt& q = b.points[(i + 2) % b.points.size()];
                const double ux = c.x - a.x, uy = c.y - a.y, vx = q.x - c.x, vy = q.y - c.y;
                const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
                spikes += lu > 5 && lv > 5 && (ux * vx + uy * vy) / (lu * lv) < -0.98;
            }
    EXPECT_EQ(spikes, 0);
}

TEST(BitmapTracer, OutlinesByRegionAndColour)
{
    struct Case {
        const char* name;
        Picture picture;
        bool transparent;
        int outlines;                // filled outlines in the result
        std::vector<int> borders;    // borders of each, in order
    };
    const Case cases[] = {
        // With every option off a single colour is one rectangle of four sides, the result itself.
        {"one colour", Art({"###", "###"}), false, 1, {1}},
        // Touching only at a corner: two squares, never a figure of eight, in one outline.
        {"corner touch", Art({"#.", ".#"}), true, 1, {2}},
        // A ring is one outline of two borders and its hole's colour one more.
        {"ring and hole", Art({"#####", "#...#", "#####"}), false, 2, {2, 1}},
        // Rings with pixels inside both colours, scanned by columns (wide) and by rows (tall).
        {"wide ring", Art({"#########", "#.......#", "#.......#", "#.......#", "#########"}), false, 2, {2, 1}},
        {"tall ring", Art({"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}, 2), false, 2, {2, 1}},
        // Far apart regions of one colour stay separate outlines of one group.
        {"apart", Art({"#....#"}), true, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CShape> result = Trace(c.picture, kVectoriseExact, c.transparent);
        ASSERT_NE(result, nullptr);
        const std::vector<Outline> outlines = ReadOutlines(result.get());
        ASSERT_EQ(static_cast<int>(outlines.size()), c.outlines);
        for (std::size_t i = 0; i < outlines.size(); ++i)
            EXPECT_EQ(static_cast<int>(outlines[i].borders.size()), c.borders[i]) << i;
    }
    // No side of a region is cut into pixel steps: the one-colour rectangle has four sides.
    std::unique_ptr<CShape> rect = Trace(Art({"###", "###"}), kVectoriseExact, false);
    ASSERT_NE(dynamic_cast<CPath*>(rect.get()), nullptr);
    EXPECT_EQ(ReadOutlines(rect.get()).front().nodes, 4);
}

TEST(BitmapTracer, CentreLinesJoinOnlyWhatLiesInside)
{
    CVectConvVar settings;
    settings.Init(kVectoriseExact);
    settings.m_flag4 = 1;
    struct Case {
        const char* name;
        Picture picture;
        std::size_t shapes;
    };
    // Corner neighbours stay apart; the island inside the ring's hole lies outside the ring.
    const Case cases[] = {
        {"corner touch", Art({"#.", ".#"}), 2},
        {"island in a ring", Art({"#######", "#.....#", "#..#..#", "#.....#", "#######"}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTracePicture picture{c.picture.w, c.picture.h, c.picture.px.data(), true, kTraceWhite, kTraceWhite, false, 0};
        CBitmapTracer tracer(settings, nullptr, 0, nullptr);
        int message = -1;
        std::unique_ptr<CShape> result(tracer.Trace(picture, &message));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(message, 0);
        EXPECT_EQ(ReadOutlines(result.get()).size(), c.shapes);
    }
}

TEST(BitmapTracer, NoiseRemovalDropsSmallRegionsAndEmptyColours)
{
    CVectConvVar settings;
    settings.Init(kVectoriseExact);
    settings.m_flag2 = 1;
    settings.m_value2 = 2.0;
    // A 2 x 2 black blob goes, a 3 x 1 red bar stays; with no red, nothing is left.
    const Picture both = Art({"##....", "##.rrr"});
    const Picture blobOnly = Art({"##....", "##...."});
    for (const Picture* p : {&both, &blobOnly}) {
        CTracePicture picture{p->w, p->h, p->px.data(), true, kTraceWhite, kTraceWhite, false, 0};
        CBitmapTracer tracer(settings, nullptr, 0, nullptr);
        int message = -1;
        std::unique_ptr<CShape> result(tracer.Trace(picture, &message));
        EXPECT_EQ(message, 0);
        if (p == &blobOnly) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        const std::vector<Outline> outlines = ReadOutlines(result.get());
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].fill, kTraceRed);
    }
}

TEST(BitmapTracer, BlackAndWhiteIsOneBlackGroupWithoutZeroLengthSides)
{
    const Picture p = Art({"......", ".##...", ".#.#..", "......"});
    CVectConvVar settings;
    settings.Init(kVectoriseExact);
    CTracePicture picture{p.w, p.h, p.px.data(), false, kTraceWhite, kTraceWhite, true, 0};
    CBitmapTracer tracer(settings, nullptr, 0, nullptr);
    int message = -1;
    std::unique_ptr<CShape> result(tracer.Trace(picture, &message));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(message, 0);
    for (const Outline& o : ReadOutlines(result.get())) {
        EXPECT_EQ(o.fill, kTraceBlack);
        for (const Border& b : o.borders) {
            EXPECT_TRUE(b.closed);
            for (std::size_t i = 0; i < b.points.size(); ++i)
                EXPECT_FALSE(Near(b.points[i], b.points[(i + 1) % b.points.size()]));
            EXPECT_NE(SignedArea(b), 0.0);
        }
    }
}

// Asks to stop at its nth poll, and records the prompts.
class StoppingProgress : public CTraceProgress {
public:
    explicit StoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    void ShowPrompt(int id) override { prompts.push_back(id); }
    void ShowColourPrompt(int stage, int) override { prompts.push_back(stage); }
    bool AbortRequested() override { return ++m_polls >= m_stopAt; }
    std::vector<int> prompts;

private:
    int m_stopAt;
    int m_polls = 0;
};

TEST(BitmapTracer, AbortAtAnyPointTracesNothing)
{
    int abortFlag = 1, message = -1;
    EXPECT_EQ(Trace(Art({"#"}), kVectoriseExact, false, &message, 1, &abortFlag), nullptr);
    EXPECT_EQ(abortFlag, 1);
    EXPECT_EQ(message, 0);
    // Escape at the first poll (the scan), a later one (a stage per colour) or never.
    const Picture p = Ring(64, 30, 10);
    for (int stopAt : {1, 70, 1000000}) {
        SCOPED_TRACE(stopAt);
        CVectConvVar settings;
        StoppingProgress progress(stopAt);
        CTracePicture picture{p.w, p.h, p.px.data(), true, kTraceWhite, kTraceWhite, false, 0};
        int flag = 0;
        CBitmapTracer tracer(settings, &progress, 0, &flag);
        std::unique_ptr<CShape> result(tracer.Trace(picture, &message));
        EXPECT_EQ(message, 0);
        EXPECT_EQ(result == nullptr, stopAt < 1000000);
        EXPECT_EQ(flag != 0, stopAt < 1000000);
        ASSERT_FALSE(progress.prompts.empty());
        EXPECT_EQ(progress.prompts.front(), traceprompt::kStage1);
    }
}

// The stages show their prompts colour by colour in order: stage 2 walks the borders of each
// colour in turn, colour 1 being the first the scan meets.
TEST(BitmapTracer, StagePromptsFollowTheColours)
{
    class Prompts : public CTraceProgress {
    public:
        void ShowPrompt(int id) override { shown.emplace_back(id, 0); }
        void ShowColourPrompt(int stage, int colour) override { shown.emplace_back(stage, colour); }
        std::vector<std::pair<int, int>> shown;
    } progress;
    const Picture p = Art(kLetterB);
    CVectConvVar settings;
    settings.Init(kVectoriseExact);
    CTracePicture picture{p.w, p.h, p.px.data(), false, kTraceWhite, kTraceWhite, false, 0};
    CBitmapTracer tracer(settings, &progress, 0, nullptr);
    int message = -1;
    std::unique_ptr<CShape> result(tracer.Trace(picture, &message));
    ASSERT_NE(result, nullptr);
    using namespace traceprompt;
    const std::vector<std::pair<int, int>> expected = {{kStage1, 0}, {kStage2, 1}, {kStage2, 2}, {kStage4, 1},
                                                       {kStage4, 2}, {kStage8, 1}, {kStage8, 2}};
    EXPECT_EQ(progress.shown, expected);
}

TEST(BitmapVectorise, ResultLiesOnThePictureAndThePictureStaysAsItWas)
{
    COSBitmap bmp;
    const Picture p = Ring(40, 18, 8);
    bitmaptest::Fill(bmp, p.w, p.h, p.px);
    bmp.SetTransparency(TRUE);
    const CDRect drawn = bmp.StoredExtent();
    struct Case {
        const char* name;
        long long limit;
    };
    // Within the limit, then reduced to a quarter of the pixels: the traced ring still covers
    // the picture's drawn area.
    for (const Case c : {Case{"full size", 1000000}, Case{"reduced", 400}}) {
        SCOPED_TRACE(c.name);
        CVectConvVar settings;
        settings.Init(kVectoriseExact);
        int message = -1, abortFlag = 0, prompt = 0;
        CKVXForm xform;
        std::unique_ptr<CShape> result(
            bmp.Vectorise(settings, c.limit, TRUE, &message, 1, &abortFlag, &prompt, &xform));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(message, 0);
        EXPECT_EQ(prompt, traceprompt::kStage1);
        EXPECT_EQ(result->GetLayer(), bmp.GetLayer());
        const CDRect e = result->StoredExtent();
        const double pixel = (drawn.right - drawn.left) / (c.limit < 1000 ? 20 : 40);
        EXPECT_NEAR(e.left, drawn.left + 2 * pixel, pixel);
        EXPECT_NEAR(e.right, drawn.right - 2 * pixel, pixel);
        if (c.limit < 1000)
            continue;
        // Only the black ring: white is the key colour and transparency is on.
        const std::vector<Outline> outlines = ReadOutlines(result.get());
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].fill, kTraceBlack);
        EXPECT_EQ(outlines[0].borders.size(), 2u);
    }
    EXPECT_EQ(bmp.GetImageSize().cx, 40);
    EXPECT_EQ(bmp.m_transparent, 1);
}

// A picture whose size could take a trace past the memory budget is refused before any work,
// unless the pixel limit brings it within; a stop asked while the copy is prepared ends the
// trace before the tracer starts.
TEST(BitmapVectorise, TooLargeForTheMemoryBudgetOrStoppedWhilePrepared)
{
    const int side = static_cast<int>(std::sqrt(COSBitmap::kTraceMemoryBudget / COSBitmap::kTraceBytesPerPixel)) + 1;
    COSBitmap bmp;
    bitmaptest::Fill(bmp, side, side, std::vector<COLORREF>(static_cast<size_t>(side) * side, kTraceBlack));
    CVectConvVar settings;
    settings.Init(kVectoriseExact);
    struct Case {
        const char* name;
        long long limit;
        int stopAt;
        bool traced;
        int message;
        std::vector<int> prompts;
    };
    for (const Case& c : {Case{"whole picture", 1LL << 40, 1000000, false, IDS_CANNOT_CREATE_OBJECT, {traceprompt::kStage1}},
                          Case{"limited", 163374, 1000000, true, 0, {traceprompt::kStage1, traceprompt::kStage1}},
                          Case{"stopped", 163374, 2, false, 0, {traceprompt::kStage1}}}) {
        SCOPED_TRACE(c.name);
        StoppingProgress progress(c.stopAt);
        int message = -1, abortFlag = 0, prompt = 0;
        std::unique_ptr<CShape> result(
            bmp.Vectorise(settings, c.limit, TRUE, &message, 0, &abortFlag, &prompt, nullptr, &progress));
        EXPECT_EQ(result != nullptr, c.traced);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(abortFlag != 0, c.stopAt == 2);
        // The picture's own prompt, then the tracer's, unless it never started.
        progress.prompts.resize(std::min<size_t>(progress.prompts.size(), 2));
        EXPECT_EQ(progress.prompts, c.prompts);
    }
}

TEST(BitmapVectorise, KeyColourLeftOutOnlyWithTransparencyOn)
{
    COSBitmap bmp;
    const Picture p = Art({"....", ".##.", "...."});
    bitmaptest::Fill(bmp, p.w, p.h, p.px);
    for (BOOL transparent : {FALSE, TRUE}) {
        bmp.SetTransparency(transparent);
        CVectConvVar settings;
        settings.Init(kVectoriseExact);
        int message = -1, abortFlag = 0, prompt = 0;
        std::unique_ptr<CShape> result(
            bmp.Vectorise(settings, 1000000, TRUE, &message, 1, &abortFlag, &prompt, nullptr));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(ReadOutlines(result.get()).size(), transparent ? 1u : 2u);
    }
}

TEST(BitmapVectorise, PathSegmentsOfThePictureByMode)
{
    COSBitmap bmp;
    // A red square and a blue bar on white.
    const Picture p = Art({"......", ".rr.b.", ".rr.b.", "......"});
    bitmaptest::Fill(bmp, p.w, p.h, p.px);
    struct Case {
        const char* name;
        int mode;
        BOOL transparent;
        int segments;
    };
    const Case cases[] = {
        {"nothing", 0, TRUE, 0},
        {"frame", 1, TRUE, 4},
        // The silhouette: both coloured regions, four sides each.
        {"silhouette", 2, TRUE, 8},
        // Without transparency the white ground is outlined too: its border and two holes.
        {"silhouette and ground", 2, FALSE, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bmp.SetTransparency(c.transparent);
        bmp.m_vectSettings.Init(kVectoriseExact);
        CShapeList out;
        int abortFlag = 0;
        bmp.AppendPathSegments(&out, nullptr, 1, 0, c.mode, 0, &abortFlag);
        EXPECT_EQ(out.CountShapes(), c.segments);
        for (POSITION pos = out.GetHeadPosition(); pos;)
            delete out.GetNextShape(pos);
        out.RemoveAll();
    }
}

}  // namespace
