// Texts on screen: device text for plain upright characters, outlines for the rest, and a
// sheet of linear, rotated, slanted and path texts against its reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"
#include "tests/support/testoutput.h"
#include "tests/text/archivebytes.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textenvironment.h"
#include "text/textmessagescope.h"
#include "text/textstringids.h"
#include "platform/base/messageservice.h"

using drawtest::Canvas;
using drawtest::kPixelsPerMm;
using drawtest::Map;

namespace {

std::unique_ptr<CText> MakeText(const char* string, const CDPoint& at, double height)
{
    auto t = std::make_unique<CText>();
    t->m_string = string;
    t->m_insertion = at;
    t->m_style.EditStyle().m_height = height;
    return t;
}

void Colour(CText& t, COLORREF pen, COLORREF fill)
{
    CShapePen p;
    p.m_colour = pen;
    CShapeBrush b;
    b.SetSolidColour(fill);
    t.SetPen(p);
    t.SetBrush(b);
    t.m_style.SetPen(p);
    t.m_style.SetBrush(b);
    t.ApplyStyleToAllCharacters();
}

// A picture of 100 x 60 mm at 4 pixels per mm that texts are drawn on one after another.
class Sheet {
public:
    Sheet() : m_dc(CreateImageDC(&m_image)) { Map(m_ctx, m_dc.get(), m_image.width(), m_image.height()); }
    void Draw(CText& t)
    {
        t.ApplyStyleToAllCharacters();
        t.Recalc();
        m_ctx.m_continuation = 0;
        t.Draw(&m_ctx);
    }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image = [] {
        QImage image(400, 240, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        return image;
    }();
    decltype(CreateImageDC(nullptr)) m_dc;
    CDrawParams m_ctx;
};

// A stroke font of the capitals that are straight lines only, 70 units high on a 60-unit
// advance, written where the program looks for the user's fonts.
class StrokeFont {
public:
    static constexpr const char* kName = "Strokes";

    StrokeFont()
    {
        m_folder = TestOutputFolder("text") / "stroke-font";
        std::filesystem::create_directories(m_folder);
        CKVFont font;
        font.m_firstCode = 'A';
        font.m_lastCode = 'Z';
        font.m_capHeight = 70.0;
        font.CreateEmptyGlyphs();
        using Stroke = std::vector<CDPoint>;
        const std::map<char, std::vector<Stroke>> strokes = {
            {'A', {{{0, 0}, {25, 70}, {50, 0}}, {{10, 28}, {40, 28}}}},
            {'E', {{{50, 0}, {0, 0}, {0, 70}, {50, 70}}, {{0, 35}, {35, 35}}}},
            {'H', {{{0, 0}, {0, 70}}, {{50, 0}, {50, 70}}, {{0, 35}, {50, 35}}}},
            {'I', {{{25, 0}, {25, 70}}, {{10, 0}, {40, 0}}, {{10, 70}, {40, 70}}}},
            {'K', {{{0, 0}, {0, 70}}, {{50, 70}, {0, 25}}, {{15, 40}, {50, 0}}}},
            {'L', {{{0, 70}, {0, 0}, {50, 0}}}},
            {'M', {{{0, 0}, {0, 70}, {25, 30}, {50, 70}, {50, 0}}}},
            {'N', {{{0, 0}, {0, 70}, {50, 0}, {50, 70}}}},
            {'T', {{{0, 70}, {50, 70}}, {{25, 70}, {25, 0}}}},
            {'V', {{{0, 70}, {25, 0}, {50, 70}}}},
            {'W', {{{0, 70}, {12, 0}, {25, 45}, {38, 0}, {50, 70}}}},
            {'X', {{{0, 0}, {50, 70}}, {{0, 70}, {50, 0}}}},
            {'Y', {{{0, 70}, {25, 35}, {50, 70}}, {{25, 35}, {25, 0}}}},
            {'Z', {{{0, 70}, {50, 70}, {0, 0}, {50, 0}}}},
        };
        for (const auto& [code, lines] : strokes) {
            CKVFontChar* glyph = font.FindGlyph(static_cast<UINT>(code));
            glyph->m_advance = 60.0;
            glyph->EnsureShapeList();
            for (const Stroke& line : lines)
                for (std::size_t i = 0; i + 1 < line.size(); ++i)
                    glyph->Shapes()->AddShape(NewStraightLine(line[i], line[i + 1], CShapePen(), CShapeBrush(), 1));
        }
        const archivebytes::Bytes bytes = archivebytes::Store(font, 2);
        std::ofstream(m_folder / (std::string(kName) + ".osf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        s_folder = m_folder.string();
        InstallTextEnvironment([] {
            CTextEnvironment env;
            env.userFontFolder = s_folder;
            env.sharedFontFolder = s_folder;
            return env;
        });
    }
    ~StrokeFont() { InstallTextEnvironment(nullptr); }

    static void Use(CText& t)
    {
        t.m_style.EditStyle().m_ownFont = 1;
        t.m_style.EditStyle().m_fontName = kName;
    }

private:
    std::filesystem::path m_folder;
    static inline std::string s_folder;
};

} // namespace

TEST(TextDraw, PlainCharactersGoAsDeviceTextOthersAsOutlines)
{
    struct Case {
        const char* name;
        void (*setup)(CText&);
        bool asText;
    };
    const Case cases[] = {
        {"plain", [](CText&) {}, true},
        {"rotated", [](CText& t) { t.m_style.EditStyle().m_angle = 30.0; }, true},
        {"slanted", [](CText& t) { t.m_style.EditStyle().m_slant = 15.0; }, false},
        {"flipped", [](CText& t) { t.m_style.EditStyle().m_flipped = 1; }, false},
        {"pen of another colour", [](CText& t) { Colour(t, RGB(255, 0, 0), RGB(0, 0, 0)); }, false},
        {"shadowed", [](CText& t) { t.m_style.EditStyle().m_shadow = 1; }, false},
    };
    for (const Case& c : cases) {
        auto text = MakeText("H", CDPoint(10, -30), 10.0);
        c.setup(*text);
        text->ApplyStyleToAllCharacters();
        text->Recalc();
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 200, 200);
        text->Draw(&ctx);
        std::string calls;
        for (const std::string& line : log)
            calls += line + "\n";
        EXPECT_EQ(calls.find("TextOut") != std::string::npos, c.asText) << c.name << "\n" << calls;
        // An outline is filled as one figure of all its contours.
        const bool figure = calls.find("BeginPath") != std::string::npos && calls.find("FillPath") != std::string::npos;
        EXPECT_EQ(figure, !c.asText) << c.name << "\n" << calls;
    }
}

// A character the face has no glyph for cannot be outlined: the failure is shown once for all
// the texts one command lays out (an array, an opened drawing), and the character still shows
// as device text where an outline would have been drawn, a slanted one included.
TEST(TextDraw, ACharacterWithoutAnOutlineIsReportedOncePerCommandAndStillShows)
{
    // 0x81 has no character in the 8-bit code page, so no face has a glyph for it.
    const char* kUnoutlined = "A\x81";
    CScriptedAnswerer answers;
    std::vector<std::unique_ptr<CText>> texts;
    {
        const CTextMessageScope once;
        for (int i = 0; i < 3; ++i) {
            texts.push_back(MakeText(kUnoutlined, CDPoint(10, -30.0 - 15.0 * i), 10.0));
            texts.back()->m_style.EditStyle().m_slant = i == 2 ? 15.0 : 0.0;
            texts.back()->ApplyStyleToAllCharacters();
            texts.back()->Recalc();
        }
    }
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_GLYPH_OUTLINE_FAILED});
    // Outside a command's scope every layout says it for itself.
    answers.Clear();
    MakeText(kUnoutlined, CDPoint(10, -30), 10.0)->Recalc();
    MakeText(kUnoutlined, CDPoint(10, -30), 10.0)->Recalc();
    EXPECT_EQ(answers.ShownIds().size(), 2u);

    for (const auto& text : texts) {
        ASSERT_FALSE(text->StoredExtent().IsNull());
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 200, 200);
        text->Draw(&ctx);
        int textOuts = 0;
        for (const std::string& line : log)
            textOuts += line.find("TextOut") != std::string::npos ? 1 : 0;
        EXPECT_GE(textOuts, 1) << "the character without an outline is not drawn";
    }
}

TEST(TextDraw, SheetOfLinearRotatedSlantedAndPathTexts)
{
    Sheet sheet;

    auto linear = MakeText("Linear Text", CDPoint(4, -12), 8.0);
    auto rotated = MakeText("Rotated", CDPoint(58, -52), 6.0);
    rotated->m_orientation = 25.0;
    rotated->m_style.EditStyle().m_angle = 25.0;
    auto slanted = MakeText("Slanted", CDPoint(4, -30), 8.0);
    slanted->m_style.EditStyle().m_slant = 20.0;
    Colour(*slanted, RGB(0, 0, 160), RGB(120, 160, 255));
    auto twoLines = MakeText("Two lines,\r\ncentred", CDPoint(78, -8), 5.0);
    twoLines->m_alignment = kAlignCentred;
    twoLines->m_anchored = 1;
    twoLines->m_style.EditStyle().m_logFont.SetFaceName("DejaVu Serif");
    auto onPath = MakeText("Along a path", CDPoint(0, 0), 6.0);
    onPath->m_kind = kTextOnPath;
    onPath->SetPath(new CLine(CDPoint(4, -56), CDPoint(48, -38), nullptr, nullptr, 1));
    onPath->GetPath()->Recalc();
    onPath->m_pathType = kPlacementHorizontalSlant;
    Colour(*onPath, RGB(160, 0, 0), RGB(255, 200, 0));
    for (CText* t : {linear.get(), rotated.get(), slanted.get(), twoLines.get(), onPath.get()})
        sheet.Draw(*t);
    // Device text depends on the machine's rasteriser; outlines do not.
    ExpectMatchesReference(sheet.Image(), "text", "text_sheet", PictureTolerance{48, 0.02});
}

TEST(TextDraw, SheetOfLinearRotatedSlantedAndPathTextsInAVectorFont)
{
    StrokeFont font;
    Sheet sheet;

    auto linear = MakeText("LINEAL TEXT", CDPoint(4, -12), 8.0);
    auto rotated = MakeText("TILT", CDPoint(72, -46), 6.0);
    rotated->m_orientation = 25.0;
    rotated->m_style.EditStyle().m_angle = 25.0;
    auto slanted = MakeText("LEAN AWAY", CDPoint(4, -30), 8.0);
    slanted->m_style.EditStyle().m_slant = 20.0;
    Colour(*slanted, RGB(0, 0, 160), RGB(120, 160, 255));
    // Along a bow of one cubic piece, each character standing square to it.
    auto onPath = MakeText("WAVY LINE", CDPoint(0, 0), 5.0);
    onPath->m_kind = kTextOnPath;
    auto* bow = new CPolyCurve;
    for (const auto& [point, type] : {std::pair{CDPoint(4, -58), kNodeMoveTo}, {CDPoint(20, -40), kNodeCubicControl},
                                      {CDPoint(48, -40), kNodeCubicControl}, {CDPoint(66, -58), kNodeCubicEnd}})
        bow->InsertNodes(point, type);
    bow->Recalc();
    onPath->SetPath(bow);
    Colour(*onPath, RGB(160, 0, 0), RGB(255, 200, 0));
    for (CText* t : {linear.get(), rotated.get(), slanted.get(), onPath.get()}) {
        StrokeFont::Use(*t);
        sheet.Draw(*t);
        ASSERT_NE(t->GetCharacterAt(0)->GetOutline(), nullptr) << t->m_string.c_str();
    }
    ExpectMatchesReference(sheet.Image(), "text", "text_sheet_vector", PictureTolerance{48, 0.01});
}

TEST(TextDraw, SheetOfEnvelopedTexts)
{
    StrokeFont font;
    Sheet sheet;
    std::vector<std::unique_ptr<CShape>> bent;
    ShapeResult code = kResultNotSupported;

    // Widening to the right, in an outline font.
    auto fan = MakeText("Fanned out", CDPoint(4, -18), 7.0);
    Colour(*fan, RGB(0, 0, 160), RGB(120, 160, 255));
    fan->Recalc();
    const CDRect fanBox = fan->StoredExtent();
    const CDPoint fanCorners[4] = {CDPoint(4, -20), CDPoint(56, -26), CDPoint(56, -2), CDPoint(4, -12)};
    bent.emplace_back(fan->Distort(&fanBox, fanCorners, nullptr, kLayerAny, &code, nullptr));

    // Moulded into a circle, in the stroke font.
    auto round = MakeText("HELIX", CDPoint(0, 0), 8.0);
    StrokeFont::Use(*round);
    Colour(*round, RGB(160, 0, 0), RGB(255, 200, 0));
    round->Recalc();
    auto* ring = new CPolyCurve;
    ring->SetEllipse(CDPoint(62, -4), CDPoint(96, -38));
    std::unique_ptr<CShape> ringOwner(ring);
    bent.emplace_back(round->Mould(nullptr, ring, nullptr, kLayerAny, &code, nullptr));

    // Sheared along its base line as a text along a path: it keeps its path inside an envelope.
    auto onPath = MakeText("Leaning path", CDPoint(0, 0), 6.0);
    onPath->m_kind = kTextOnPath;
    onPath->SetPath(new CLine(CDPoint(4, -56), CDPoint(50, -44), nullptr, nullptr, 1));
    onPath->GetPath()->Recalc();
    onPath->Recalc();
    CLine axis(CDPoint(-1000, -56), CDPoint(1000, -56), nullptr, nullptr, 1);
    axis.Recalc();
    bent.emplace_back(onPath->Shear(&axis, 30.0, nullptr, kLayerAny, &code, nullptr));

    for (const auto& shape : bent) {
        auto* t = dynamic_cast<CText*>(shape.get());
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->IsEnveloped());
        sheet.Draw(*t);
    }
    ExpectMatchesReference(sheet.Image(), "text", "text_sheet_enveloped", PictureTolerance{48, 0.01});
}

namespace {

std::vector<CChar*> CharactersOf(const CText& t)
{
    std::vector<CChar*> out;
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;)
        out.push_back(static_cast<CChar*>(t.Characters().GetNextShape(pos)));
    return out;
}

// The same characters at `height` at each place of an 8 x 8 grid, `place` giving where; their
// outlines made first when asked, so that the pixels of made outlines can be compared with those
// drawn without them.
template <typename Place>
void AddGlyphGrid(std::vector<std::unique_ptr<CText>>& texts, double height, bool outlinesFirst, Place&& place)
{
    for (int across = 0; across < 8; ++across)
        for (int down = 0; down < 8; ++down) {
            auto t = MakeText("Oeag8&%", place(across, down), height);
            t->ApplyStyleToAllCharacters();
            t->Recalc();
            if (outlinesFirst) {
                for (CChar* c : CharactersOf(*t)) {
                    EXPECT_NE(c->GetOutline(), nullptr);
                }
            }
            texts.push_back(std::move(t));
        }
}

// Each text drawn whole in every one of the passes, in turn.
void DrawInPasses(CDrawParams& ctx, const std::vector<std::unique_ptr<CText>>& texts, const std::vector<int>& passes)
{
    for (int mode : passes) {
        ctx.m_drawMode = mode;
        for (const auto& t : texts) {
            ctx.m_continuation = 0;
            t->Draw(&ctx);
        }
    }
}

int TextCalls(const std::vector<std::string>& log)
{
    int calls = 0;
    for (const std::string& line : log)
        calls += line.find("TextOut") != std::string::npos ? 1 : 0;
    return calls;
}

} // namespace

// A line of characters in one font and colour goes to the device as one text call; every change
// of face, size, colour or turn starts another, and the pixels are those of
// the characters drawn one by one: kerned pairs, an accented letter and the places after a space
// or a line break included.
namespace {

// The first and last columns of a picture with ink in them.
std::pair<int, int> InkColumns(const QImage& image)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

}  // namespace

// The screen shows a narrowed or widened character as wide as its outline, which is what is
// cut and plotted: the device text takes the width factor, a fitted text's included.
// While a character's handle is dragged only that character shows, where it is going: the rest
// of the text stays as the screen has it.
TEST(TextDraw, DraggingACharacterHandleShowsThatCharacterAlone)
{
    auto t = MakeText("TTTT", CDPoint(10, -20), 10.0);
    t->Recalc();
    const std::vector<CChar*> chars = CharactersOf(*t);
    ASSERT_EQ(chars.size(), 4u);
    CControlsParams drag;
    drag.m_dragMode = kDragPickedPoint;
    drag.m_pickPoint = chars[1]->m_position;
    drag.m_currentPoint = CDPoint(chars[1]->m_position.x, chars[1]->m_position.y - 25);
    Canvas canvas(400, 240);   // 100 x 60 mm below the origin
    t->DrawNodeDrag(&canvas.ctx, &drag, nullptr);
    // Ink in the rows of a band of the drawing, y from top down to bottom (mm).
    const auto inked = [&](double top, double bottom) {
        int count = 0;
        for (int y = static_cast<int>(-top * kPixelsPerMm); y < static_cast<int>(-bottom * kPixelsPerMm); ++y)
            for (int x = 0; x < canvas.image.width(); ++x)
                if (canvas.image.pixel(x, y) != 0xFFFFFFFFu)
                    ++count;
        return count;
    };
    EXPECT_EQ(inked(-8, -21), 0);   // the text where it stands
    EXPECT_GT(inked(-33, -46), 0);  // the dragged character where it goes
}

TEST(TextDraw, DeviceTextIsAsWideAsItsOutlineWhateverItsWidthFactor)
{
    constexpr double kPixels = 8.0;
    const struct {
        const char* name;
        double widthFactor;
        bool fitted;
    } cases[] = {{"half", 0.5, false}, {"natural", 1.0, false}, {"double", 2.0, false}, {"fitted", 1.0, true}};
    for (const auto& c : cases) {
        auto text = MakeText("HIWxm", CDPoint(5, -40), 10.0);
        text->m_style.EditStyle().m_widthFactor = c.widthFactor;
        text->ApplyStyleToAllCharacters();
        if (c.fitted) {
            ASSERT_TRUE(text->FitIntoBox(CDPoint(5, -40), CDPoint(95, -40), CDPoint(95, -30)));
            EXPECT_GT(text->m_style.Style().m_widthFactor, 1.5);
            // Upright as a fit between two points of a foreign file is: the box's square corner
            // leaves a slant of a few billionths of a degree, which only outlines can draw.
            EXPECT_NEAR(text->m_style.Style().m_slant, 0.0, 1e-6);
            text->m_slope = 0.0;
            text->m_style.EditStyle().m_slant = 0.0;
            text->ApplyStyleToAllCharacters();
        }
        text->Recalc();
        Canvas shown(800, 480, kPixels), outlined(800, 480, kPixels);
        for (CChar* ch : CharactersOf(*text))
            ASSERT_TRUE(ch->CanDrawAsText(&shown.ctx, nullptr)) << c.name;
        text->Draw(&shown.ctx);
        for (CChar* ch : CharactersOf(*text)) {
            if (CShape* outline = ch->GetOutline())
                outline->Draw(&outlined.ctx);
        }
        const auto [shownLeft, shownRight] = InkColumns(shown.image);
        const auto [left, right] = InkColumns(outlined.image);
        ASSERT_GT(right, left) << c.name;
        // The device font's height and width are whole pixels and its stretch a whole percent:
        // within a pixel or two, or a percent of a long text.
        const double tolerance = std::max(3.0, 0.01 * (right - left));
        EXPECT_NEAR(shownLeft, left, 3) << c.name;
        EXPECT_NEAR(shownRight, right, tolerance) << c.name;
    }
}

TEST(TextDraw, CharactersOfOneFontAndColourGoAsOneCallWithTheSamePixels)
{
    struct Case {
        const char* name;
        const char* string;
        void (*restyle)(std::vector<CChar*>&);
        int calls;
    };
    static const auto paintRed = [](CChar& c) {
        CShapeBrush b;
        b.SetSolidColour(RGB(200, 0, 0));
        CShapePen p;
        p.m_colour = RGB(200, 0, 0);
        c.SetBrush(b);
        c.SetPen(p);
    };
    const Case cases[] = {
        {"one run", "AVATAR To W\xc3\xa9 fine", [](std::vector<CChar*>&) {}, 1},
        {"colour change mid-line", "AVATAR To fine",
         [](std::vector<CChar*>& cs) {
             paintRed(*cs[3]);
             paintRed(*cs[4]);
         },
         3},
        {"face change mid-line", "AVATAR To fine",
         [](std::vector<CChar*>& cs) {
             for (int i = 2; i < 6; ++i)
                 cs[static_cast<std::size_t>(i)]->EditStyle().m_logFont.SetFaceName("DejaVu Serif");
         },
         3},
        {"smaller character", "x2 y", [](std::vector<CChar*>& cs) { cs[1]->EditStyle().m_height = 4.0; }, 3},
        {"turned character", "AVATAR", [](std::vector<CChar*>& cs) { cs[2]->EditStyle().m_angle = 30.0; }, 3},
        {"two lines", "Two To\r\nlines", [](std::vector<CChar*>&) {}, 2},
    };
    for (const Case& c : cases) {
        auto text = MakeText(c.string, CDPoint(6, -20), 7.0);
        text->ApplyStyleToAllCharacters();
        text->Recalc();
        std::vector<CChar*> chars = CharactersOf(*text);
        c.restyle(chars);
        text->Recalc();

        std::vector<std::string> log;
        auto logging = CreateLoggingDC(&log);
        CDrawParams logged;
        Map(logged, logging.get(), 400, 240);
        text->Draw(&logged);
        EXPECT_EQ(TextCalls(log), c.calls) << c.name;

        QImage together(400, 240, QImage::Format_RGB32);
        QImage alone(400, 240, QImage::Format_RGB32);
        together.fill(0xFFFFFFFFu);
        alone.fill(0xFFFFFFFFu);
        {
            auto dc = CreateImageDC(&together);
            CDrawParams ctx;
            Map(ctx, dc.get(), 400, 240);
            text->Draw(&ctx);
        }
        {
            auto dc = CreateImageDC(&alone);
            CDrawParams ctx;
            Map(ctx, dc.get(), 400, 240);
            for (CChar* ch : CharactersOf(*text))
                ch->Draw(&ctx);
        }
        EXPECT_TRUE(together == alone) << c.name;
        const QImage blank = Canvas(400, 240).image;
        EXPECT_NE(together, blank) << c.name;
    }
}

// Texts whose characters are under a pixel tall, as a drawing full of labels shows them when it
// is all in view: drawn as they come from the layout, and drawn again with every character's
// outline made first, the same pixels, and the same as the picture they gave before they were
// drawn without their outlines; and so in a pass of fills followed by one of outlines. Faces,
// colours, a character pen of another colour, a turned and a two-line text, at places that fall
// between pixels.
TEST(TextDraw, TextsUnderAPixelDrawTheSamePixelsWithOrWithoutTheirOutlinesMade)
{
    constexpr int kWidth = 300, kHeight = 80;
    constexpr double kHeights[] = {0.05, 0.08, 0.11, 0.14};
    const char* kString = "The quick brown fox jumps over the lazy dog, 0123456789 & %$!";
    auto makeTexts = [&] {
        std::vector<std::unique_ptr<CText>> texts;
        double y = -1.3;
        for (double height : kHeights) {
            for (int style = 0; style < 4; ++style, y -= 1.2) {
                for (int column = 0; column < 6; ++column) {
                    auto t = MakeText(column % 3 == 2 ? "Two\r\nlines" : kString, CDPoint(1.37 + 12.3 * column, y),
                                      height);
                    if (style == 1)
                        Colour(*t, RGB(200, 0, 0), RGB(200, 0, 0));
                    else if (style == 2)
                        Colour(*t, RGB(0, 160, 0), RGB(0, 0, 200));
                    else if (style == 3)
                        t->m_style.EditStyle().m_logFont.SetFaceName("DejaVu Serif");
                    if (column == 1 && style == 3) {
                        t->m_orientation = 30.0;
                        t->m_style.EditStyle().m_angle = 30.0;
                    }
                    t->ApplyStyleToAllCharacters();
                    t->Recalc();
                    texts.push_back(std::move(t));
                }
            }
        }
        return texts;
    };
    // Drawn whole, or as the screen's default display draws: a pass of fills, then one of
    // outlines.
    const std::vector<int> kWhole = {kDrawNormal}, kTwoPasses = {kDrawFillOnly, kDrawOutlineOnly};
    auto paint = [&](bool outlinesFirst, const std::vector<int>& passes) {
        Canvas canvas(kWidth, kHeight);
        CDrawParams& ctx = canvas.ctx;
        const auto texts = makeTexts();
        for (const auto& t : texts) {
            const std::vector<CChar*> chars = CharactersOf(*t);
            EXPECT_LT(chars.front()->Style().m_cellHeight * kPixelsPerMm, 1.0);
            for (CChar* c : chars) {
                if (outlinesFirst) {
                    EXPECT_NE(c->GetOutline(), nullptr);
                }
            }
        }
        DrawInPasses(ctx, texts, passes);
        return canvas.image;
    };
    const QImage drawn = paint(false, kWhole);
    const QImage outlined = paint(true, kWhole);
    EXPECT_EQ(CountDifferingPixels(drawn, outlined, 0), 0);
    const QImage passes = paint(false, kTwoPasses);
    EXPECT_EQ(CountDifferingPixels(passes, paint(true, kTwoPasses), 0), 0);
    EXPECT_GT(CountDifferingPixels(passes, drawn, 0), 0);  // the pens of another colour go over the fills
    const QImage blank = Canvas(kWidth, kHeight).image;
    EXPECT_GT(CountDifferingPixels(drawn, blank, 0), kWidth * kHeight / 20);
    ExpectMatchesReference(drawn, "text", "text_under_a_pixel");
}

// Characters within two pixels take what an earlier character of their glyph put out where it
// fell on the pixels the same way: the same characters at every eighth of a pixel across and
// down, at sizes that span one and two pixels, painted twice over (the second time from what
// the first kept), give the pixels of their outlines made and painted so.
TEST(TextDraw, CharactersWithinTwoPixelsAtEveryPlaceBetweenPixelsDrawAsTheirOutlines)
{
    constexpr int kWidth = 240, kHeight = 120;
    constexpr double kPixel = 1.0 / kPixelsPerMm;
    constexpr double kHeights[] = {0.06, 0.1, 0.16};
    auto paint = [&](bool outlinesFirst) {
        Canvas canvas(kWidth, kHeight);
        CDrawParams& ctx = canvas.ctx;
        std::vector<std::unique_ptr<CText>> texts;
        for (int h = 0; h < 3; ++h)
            AddGlyphGrid(texts, kHeights[h], outlinesFirst, [&](int across, int down) {
                return CDPoint(1.0 + 7.0 * down + across * kPixel / 8.0 + h * 0.3,
                               -1.0 - 9.0 * h - 1.0 * across - down * kPixel / 8.0);
            });
        // The second time over from what the first kept.
        DrawInPasses(ctx, texts, {kDrawNormal, kDrawNormal});
        return canvas.image;
    };
    const QImage outlined = paint(true);
    EXPECT_EQ(CountDifferingPixels(paint(false), outlined, 0), 0);
    const QImage blank = Canvas(kWidth, kHeight).image;
    EXPECT_GT(CountDifferingPixels(outlined, blank, 0), 500);
}

// Where a character within two pixels falls on them first, its points are told from the order
// of its glyph's coordinates on each axis, which runs the other way on the picture where the
// view's axis does: with the view's axes each way round, the same characters at every eighth of
// a pixel across and down give the pixels of their outlines made.
TEST(TextDraw, CharactersWithinTwoPixelsDrawAsTheirOutlinesWhicheverWayTheAxesRun)
{
    constexpr int kWidth = 160, kHeight = 100;
    constexpr double kPixel = 1.0 / kPixelsPerMm;
    struct Axes {
        double x, y;
    };
    constexpr Axes kAxes[] = {{1.0, -1.0}, {-1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}};
    for (const Axes& axes : kAxes) {
        SCOPED_TRACE(testing::Message() << "x " << axes.x << ", y " << axes.y);
        auto paint = [&](bool outlinesFirst) {
            Canvas canvas(kWidth, kHeight);
            CDrawParams& ctx = canvas.ctx;
            // The same part of the world fills the picture, turned over where an axis runs the
            // other way.
            ctx.m_map.worldToDeviceX = axes.x * kPixelsPerMm;
            ctx.m_map.worldToDeviceY = axes.y * kPixelsPerMm;
            ctx.m_map.deviceToWorldX = 1.0 / ctx.m_map.worldToDeviceX;
            ctx.m_map.deviceToWorldY = 1.0 / ctx.m_map.worldToDeviceY;
            ctx.m_map.worldOriginX = axes.x > 0.0 ? 0.0 : kWidth / kPixelsPerMm;
            ctx.m_map.worldOriginY = axes.y < 0.0 ? 0.0 : -kHeight / kPixelsPerMm;
            std::vector<std::unique_ptr<CText>> texts;
            AddGlyphGrid(texts, 0.1, outlinesFirst, [&](int across, int down) {
                return CDPoint(1.0 + 4.5 * down + across * kPixel / 8.0, -1.0 - 2.5 * across - down * kPixel / 8.0);
            });
            DrawInPasses(ctx, texts, {kDrawNormal});
            return canvas.image;
        };
        const QImage outlined = paint(true);
        EXPECT_EQ(CountDifferingPixels(paint(false), outlined, 0), 0);
        const QImage blank = Canvas(kWidth, kHeight).image;
        EXPECT_GT(CountDifferingPixels(outlined, blank, 0), 300);
    }
}

// Characters under a pixel in several colours, and among them characters large enough to go as
// device text with the small ones after them over them, draw over one another in the order of
// the text: gathered or not, the same pixels.
TEST(TextDraw, CharactersOfMixedColoursAndSizesUnderAPixelKeepTheirOrder)
{
    constexpr int kWidth = 120, kHeight = 40;
    static const auto recolour = [](CChar& c, COLORREF colour) {
        CShapeBrush b;
        b.SetSolidColour(colour);
        CShapePen p;
        p.m_colour = colour;
        c.SetBrush(b);
        c.SetPen(p);
    };
    auto paint = [&](bool outlinesFirst) {
        Canvas canvas(kWidth, kHeight);
        CDrawParams& ctx = canvas.ctx;
        for (int row = 0; row < 12; ++row) {
            auto t = MakeText("WWMMmmwwAAVV@@##WWMMmmwwAAVV@@##WWMMmmww", CDPoint(0.5 + 0.07 * row, -1.0 - 0.6 * row),
                              0.12);
            t->ApplyStyleToAllCharacters();
            t->Recalc();
            std::vector<CChar*> chars = CharactersOf(*t);
            const COLORREF colours[] = {RGB(0, 0, 0), RGB(220, 0, 0), RGB(0, 160, 0)};
            for (std::size_t i = 0; i < chars.size(); ++i) {
                recolour(*chars[i], colours[(i + static_cast<std::size_t>(row)) % 3]);
                if (row % 4 == 3 && i % 9 == 4) {
                    // Large enough for device text, and the small characters after it drawn
                    // over it.
                    chars[i]->EditStyle().m_height = 1.5;
                    chars[i]->EditStyle().m_spacingUnit = 1;
                    chars[i]->EditStyle().m_spacing = -1.0;
                }
            }
            t->Recalc();
            if (outlinesFirst)
                for (CChar* c : CharactersOf(*t))
                    c->GetOutline();
            ctx.m_continuation = 0;
            t->Draw(&ctx);
        }
        return canvas.image;
    };
    const QImage drawn = paint(false);
    EXPECT_EQ(CountDifferingPixels(drawn, paint(true), 0), 0);
    const QImage blank = Canvas(kWidth, kHeight).image;
    EXPECT_GT(CountDifferingPixels(drawn, blank, 0), kWidth * kHeight / 20);
}

// Characters that differ from the one before them in anything their body's drawing asks of them
// (their pen, fill, size, layer or fit), and texts turned over, among characters that do not,
// under a pixel and a few pixels tall: drawn as they come from the layout, the pixels of their
// outlines made first, whole and in a pass of fills followed by one of outlines.
TEST(TextDraw, CharactersUnlikeTheOneBeforeThemDrawAsTheirOutlines)
{
    constexpr int kWidth = 200, kHeight = 40;
    constexpr int kShownLayer = 1, kOtherLayer = 5;  // characters are on the first layer
    // The characters after the first changed by their place in the text: pens, fills and sizes
    // before a layout, which takes them; layers and fits after it (it would set the fits).
    using Change = void (*)(CChar&, std::size_t);
    struct Case {
        const char* name;
        bool turnedOver;
        bool beforeLayout;
        Change change;
    };
    const Case cases[] = {
        {"a pen of another colour", false, true,
         [](CChar& c, std::size_t i) {
             CShapePen p = c.GetPen();
             p.m_colour = i % 3 == 1 ? RGB(0, 0, 200) : p.m_colour;
             c.SetPen(p);
         }},
        {"a wide pen of the fill's colour", false, true,
         [](CChar& c, std::size_t i) {
             CShapePen p = c.GetPen();
             p.m_width = i % 3 == 1 ? 0.2 : 0.0;
             c.SetPen(p);
         }},
        {"no pen and fills of other colours, or none", false, true,
         [](CChar& c, std::size_t i) {
             CShapePen none;
             none.SetInvisible();
             c.SetPen(none);
             CShapeBrush b;
             if (i % 4 != 3)
                 b.SetSolidColour(i % 4 == 1 ? RGB(0, 150, 0) : RGB(0, 0, 0));
             c.SetBrush(b);
         }},
        {"another size", false, true,
         [](CChar& c, std::size_t i) {
             if (i % 3 == 1)
                 c.EditStyle().m_height *= 1.4;
         }},
        {"a layer not shown", false, false,
         [](CChar& c, std::size_t i) { c.StoreLayer(i % 3 == 1 ? kOtherLayer : kShownLayer); }},
        // Neighbours alike in one of the two values and not in the other.
        {"fitted", false, false,
         [](CChar& c, std::size_t i) {
             c.m_fitMode = static_cast<std::int8_t>(i % 4 < 2 ? 2 : 3);
             c.SetFitFactor(i % 4 == 1 || i % 4 == 2 ? 0.9 : 0.7);
         }},
        {"turned over", true, false, nullptr},
    };
    auto paint = [&](const Case& c, bool outlinesFirst, const std::vector<int>& passes) {
        Canvas canvas(kWidth, kHeight);
        CDrawParams& ctx = canvas.ctx;
        // One layer at a time, as a pass of the board's sides draws, on a screen that fills
        // figures as polygons, so that the larger characters' bodies are gathered too.
        ctx.m_passMode = kPassComponentFirst;
        ctx.m_layerFilter = kShownLayer;
        ctx.m_pathFill = 0;
        std::vector<std::unique_ptr<CText>> texts;
        // Under a pixel, and a few pixels tall turned over, which is not device text either.
        for (int row = 0; row < 6; ++row) {
            auto t = MakeText("WWMMmmwwAAVV@@##WWMMmmww", CDPoint(0.5 + 0.07 * row, -1.0 - 1.5 * row),
                              row % 3 == 0 ? 0.09 : row % 3 == 1 ? 0.14 : 0.6);
            t->m_style.EditStyle().m_flipped = c.turnedOver || row % 3 == 2 ? 1 : 0;
            Colour(*t, RGB(0, 0, 0), RGB(0, 0, 0));
            t->Recalc();
            const std::vector<CChar*> chars = CharactersOf(*t);
            for (std::size_t i = 1; c.change && i < chars.size(); ++i)
                c.change(*chars[i], i);
            if (c.beforeLayout)
                t->Recalc();
            if (outlinesFirst)
                for (CChar* ch : chars)
                    ch->GetOutline();
            texts.push_back(std::move(t));
        }
        DrawInPasses(ctx, texts, passes);
        return canvas.image;
    };
    const std::vector<int> kWhole = {kDrawNormal}, kTwoPasses = {kDrawFillOnly, kDrawOutlineOnly};
    const QImage blank = Canvas(kWidth, kHeight).image;
    for (const Case& c : cases) {
        for (const auto& passes : {kWhole, kTwoPasses}) {
            const QImage drawn = paint(c, false, passes);
            EXPECT_EQ(CountDifferingPixels(drawn, paint(c, true, passes), 0), 0) << c.name;
            EXPECT_GT(CountDifferingPixels(drawn, blank, 0), 50) << c.name;
        }
    }
}

// Characters of a pixel or more in the view's default display, a pass of fills then one of
// outlines, and in its display of outlines only: the pixels of the copies the passes drew of
// each character before, one without its pen, one without its fill (that copy's outline made). Sizes from a pixel up, places between
// pixels and far from the origin, turns, faces, pens of the fill's colour, of none and of
// another colour, and a slanted text among them.
TEST(TextDraw, TextsOfAPixelOrMoreInTwoPassesDrawAsTheirCopiesWithoutPenAndWithoutFill)
{
    constexpr int kWidth = 400, kHeight = 300;
    enum Pen { kPenOfFill, kPenNone, kPenOther };
    struct Case {
        const char* name;
        double height;
        double angle;
        double slant;
        Pen pen;
        COLORREF colour;
        const char* face;
        bool asText;  // whether its characters take the screen's device text
    };
    const Case cases[] = {
        {"a pixel", 0.26, 0.0, 0.0, kPenOfFill, RGB(0, 0, 0), nullptr, true},
        {"a pixel, serif, turned", 0.27, 45.0, 0.0, kPenOfFill, RGB(0, 0, 160), "DejaVu Serif", true},
        {"a pixel and a bit", 0.3, 0.0, 0.0, kPenOfFill, RGB(200, 0, 0), nullptr, true},
        {"a pixel and a half", 0.4, 0.0, 0.0, kPenOfFill, RGB(0, 0, 0), nullptr, true},
        {"three pixels, serif", 0.8, 0.0, 0.0, kPenOfFill, RGB(0, 0, 160), "DejaVu Serif", true},
        {"six pixels, turned", 1.6, 30.0, 0.0, kPenOfFill, RGB(200, 0, 0), nullptr, true},
        {"twelve pixels, upside down", 3.0, 200.0, 0.0, kPenOfFill, RGB(0, 120, 0), "DejaVu Serif", true},
        {"forty pixels", 9.0, 0.0, 0.0, kPenOfFill, RGB(0, 0, 0), nullptr, true},
        {"square to the line", 2.0, 90.0, 0.0, kPenOfFill, RGB(90, 0, 90), nullptr, true},
        {"no pen", 1.6, 0.0, 0.0, kPenNone, RGB(0, 0, 0), nullptr, true},
        {"a pen of another colour", 1.6, 0.0, 0.0, kPenOther, RGB(0, 0, 200), nullptr, false},
        {"slanted", 1.6, 0.0, 15.0, kPenOfFill, RGB(0, 0, 0), nullptr, false},
    };
    // Each case at places an eighth of a pixel apart across and down, near the origin and far
    // from it.
    constexpr double kPixel = 1.0 / kPixelsPerMm;
    const CDPoint kFar(123456.789, -98765.4321);
    auto makeTexts = [&](const CDPoint& origin) {
        std::vector<std::unique_ptr<CText>> texts;
        double y = -1.0;
        for (const Case& c : cases) {
            const double rowHeight = std::max(2.5, c.height * 2.2);
            y -= rowHeight;
            for (int k = 0; k < 4; ++k) {
                const CDPoint at(origin.x + 1.0 + 25.0 * k + k * kPixel / 8.0,
                                 origin.y + y - (3 - k) * kPixel / 8.0 + (c.angle == 200.0 ? c.height : 0.0));
                auto t = MakeText(c.height > 4.0 ? "Ob8" : "Oeag8&%W", at, c.height);
                CShapePen pen;
                CShapeBrush brush;
                brush.SetSolidColour(c.colour);
                pen.m_colour = c.pen == kPenOther ? RGB(220, 120, 0) : c.colour;
                if (c.pen == kPenNone)
                    pen.SetInvisible();
                t->SetPen(pen);
                t->SetBrush(brush);
                t->m_style.SetPen(pen);
                t->m_style.SetBrush(brush);
                t->m_orientation = c.angle;
                t->m_style.EditStyle().m_angle = c.angle;
                t->m_style.EditStyle().m_slant = c.slant;
                if (c.face)
                    t->m_style.EditStyle().m_logFont.SetFaceName(c.face);
                t->ApplyStyleToAllCharacters();
                t->Recalc();
                texts.push_back(std::move(t));
            }
        }
        return texts;
    };
    // The passes as the view makes them; the copies, where the passes made them before, or the
    // characters themselves.
    auto paint = [&](const CDPoint& origin, const std::vector<int>& passes, bool copies) {
        Canvas canvas(kWidth, kHeight);
        CDrawParams& ctx = canvas.ctx;
        ctx.m_map.worldOriginX = origin.x;
        ctx.m_map.worldOriginY = origin.y;
        ctx.m_updateRect = CDRect(origin.x, origin.y, origin.x + kWidth * kPixel, origin.y - kHeight * kPixel);
        ctx.m_limitsRect = ctx.m_updateRect;
        ctx.m_tolerances.m_absTolA = ctx.m_map.deviceToWorldX / 2.0;
        const auto texts = makeTexts(origin);
        for (const int mode : passes) {
            ctx.m_drawMode = mode;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                CText& t = *texts[i];
                ctx.m_continuation = 0;
                if (!copies) {
                    t.Draw(&ctx);
                    continue;
                }
                const bool fills = mode == kDrawFillOnly;
                for (CChar* c : CharactersOf(t)) {
                    EXPECT_EQ(c->CanDrawAsText(&ctx, nullptr) != FALSE, cases[i / 4].asText) << cases[i / 4].name;
                    if (!c->CanDrawAsText(&ctx, nullptr) || !c->HasPen() || !c->HasFill()) {
                        c->Draw(&ctx);
                        continue;
                    }
                    std::unique_ptr<CChar> copy(static_cast<CChar*>(c->Duplicate()));
                    if (fills) {
                        CShapePen none;
                        none.SetInvisible();
                        copy->SetPenRecalc(none);
                    } else {
                        copy->SetBrushRecalc(CShapeBrush());
                    }
                    copy->Draw(&ctx);
                }
            }
        }
        return canvas.image;
    };
    const std::vector<int> kTwoPasses = {kDrawFillOnly, kDrawOutlineOnly}, kOutlines = {kDrawOutlineOnly};
    for (const CDPoint& origin : {CDPoint(0.0, 0.0), kFar}) {
        const QImage drawn = paint(origin, kTwoPasses, false);
        EXPECT_EQ(CountDifferingPixels(drawn, paint(origin, kTwoPasses, true), 0), 0) << origin.x;
        // The pass of outlines draws pens the pass of fills left out.
        EXPECT_GT(CountDifferingPixels(drawn, paint(origin, {kDrawFillOnly}, false), 0), 2000) << origin.x;
        // Alone, as the display of outlines only draws it, with no device text over its pixels.
        const QImage outlines = paint(origin, kOutlines, false);
        EXPECT_EQ(CountDifferingPixels(outlines, paint(origin, kOutlines, true), 0), 0) << origin.x;
        const QImage blank = Canvas(kWidth, kHeight).image;
        EXPECT_GT(CountDifferingPixels(outlines, blank, 0), 5000) << origin.x;
    }
}
