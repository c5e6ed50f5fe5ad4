// Stored forms of the font description, the character style and the text, against records
// laid out by hand, and the refusal of damaged or later records.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <limits>
#include <memory>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "tests/text/textfixture.h"
#include "text/char.h"
#include "text/kvlogfont.h"
#include "text/text.h"

using namespace textfixture;

namespace {

// Tests below put this into a height and a coordinate, to show that a record of the right length
// is still refused when a value in it is not a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The default description in the current layout: 32-bit numbers, the face as 32 words.
Bytes LogFontRecord(const std::string& face = "Arial", LONG weight = 400)
{
    Rec r;
    // The leading word is the schema. A height of -32 goes out as its two's-complement bits,
    // 0xFFFFFFE0, so the cast keeps the sign that the reader has to restore.
    r.W(2).DW(static_cast<std::uint32_t>(-32)).DW(0).DW(0).DW(0).DW(static_cast<std::uint32_t>(weight));
    r.B(0).B(0).B(0).B(0).B(3).B(2).B(1).B(0x22);
    // The face fills 32 words whatever its length: "Arial" gives five character words and 27
    // zeros, so the record size does not depend on the name. The cast zero-extends each byte,
    // while the class stores bytes above 127 sign-extended, so this helper matches the class only
    // for ASCII names.
    for (size_t i = 0; i < 32; ++i)
        r.W(i < face.size() ? static_cast<unsigned char>(face[i]) : 0);
    return r;
}

// Fields a test does not name keep the values a fresh style stores, so an initialiser states only
// what differs. The font name reaches the record only when ownFont is set and the schema is 3 or
// later.
struct StyleValues {
    int ownFont = 0;
    std::string fontName = "";
    double height = 20.0;
    double width = 1.0;
    double slant = 0.0;
    int flipped = 0;
    int shadow = 0;
    std::uint32_t fillColour = 0xFFFFFF;
};

// A character record of the given schema, on layer 1 with the default pen and a solid fill.
Bytes CharRecord(WORD schema, const StyleValues& v, int level = 2)
{
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    brush.SetSolid();
    Rec r;
    // The schema word stands directly behind the shape part. The refusal tests rely on this when
    // they take the size of a ShapePart as the offset of the schema.
    r.Raw(ShapePart(pen, brush, 1, level)).W(schema);
    // Schema 3 puts the own-font flag and four more bytes before the character code, and schema 4
    // adds the fill colour behind them. Schemas 1 and 2 go straight from the schema word to the
    // code.
    if (schema >= 3)
        r.B(v.ownFont).B(0).B(0).B(0).B(0);
    if (schema >= 4)
        r.DW(v.fillColour);
    r.W(0).D(0.0).D(0.0);                                  // code, position
    // An own-font style stores its font name in place of the description, never both. Below schema
    // 3 there is no flag to tell a reader which one follows, so the description is written even if
    // ownFont is set.
    if (schema >= 3 && v.ownFont)
        r.S(v.fontName);
    else
        r.Raw(LogFontRecord());
    r.W(0).D(v.height).D(v.width).W(0).W(0).D(0.0).D(0.0).D(v.slant).W(0);
    // The tail only grows with the schema: the flipped byte comes in with 2 and the shadow block
    // with 3, so a schema 1 record ends at the shift.
    if (schema >= 2)
        r.B(v.flipped);
    r.D(0.0).D(0.0);                                       // shift
    // The offsets 5 and -5 are those of a fresh style. They are fixed here, so a style compared
    // with this record must keep its default shadow offset.
    if (schema >= 3)
        r.B(v.shadow).DW(0).DW(0).D(5.0).D(-5.0);
    return r;
}

// MakeText puts these same values into a real text, so an object and its hand-made record can be
// compared byte for byte. The layer is the exception: it goes into the record only, so comparisons
// need it left at 1.
struct TextValues {
    int kind = 0;
    std::string text = "AB";
    double x = 10.0, y = 20.0;
    double slope = 0.0;
    int alignment = 1;
    int anchored = 1;
    int combined = 0;
    int layer = 1;
};

// A text record of schema 2 to 4 without characters, path or envelope (schema 2 always holds
// the envelope rectangle and its presence byte).
Bytes TextRecord(WORD schema, const TextValues& v, int level = 2)
{
    // A default text supplies the pen and brush, so the shape part matches what an unchanged text
    // stores.
    CText blank;
    Rec r;
    r.Raw(ShapePart(blank.GetPen(), blank.GetBrush(), v.layer, level)).W(schema).W(v.kind).S(v.text).D(v.x).D(v.y);
    r.D(1.0).W(0).D(1.0).D(0.0).D(v.slope).W(v.alignment).B(v.anchored);
    // The nested style has a schema of its own that follows the save level, not the text's schema:
    // level 2 gives a schema 3 style inside a schema 4 text, and level 1 a schema 2 style inside a
    // schema 3 text.
    r.Raw(CharRecord(level >= 2 ? 3 : 2, StyleValues{}, level));
    r.Raw(EmptyList(level));
    // In schema 4 exactly two bytes follow the character list, this one and the envelope flag.
    // Tests that patch the list find it by counting back from the end, so a new trailing field
    // would shift their offsets.
    if (schema >= 4)
        r.B(v.combined);
    r.B(0);                                                // not enveloped
    if (schema == 2)
        r.D(0.0).D(0.0).D(0.0).D(0.0).B(0);                // rectangle, no envelope object
    return r;
}

// No characters are made here, and storing does not make them either, so the record of such a text
// holds an empty list. A test that needs characters calls Recalc or MakeCharacters itself.
std::unique_ptr<CText> MakeText(const TextValues& v)
{
    auto p = std::make_unique<CText>();
    CText& t = *p;
    t.m_kind = v.kind;
    t.m_string = v.text.c_str();
    t.m_insertion = CDPoint(v.x, v.y);
    t.m_slope = v.slope;
    t.m_alignment = v.alignment;
    t.m_anchored = v.anchored;
    t.m_combined = v.combined;
    return p;
}

} // namespace

TEST(FontDescription, StoredFormsAndEquality)
{
    CKVLogFont font;
    EXPECT_EQ(Store(font, 2), LogFontRecord());

    // Face bytes above 127 go out as sign-extended words and come back as the same byte.
    font.SetFaceName("Caf\xC3\xA9");
    const Bytes stored = Store(font, 2);
    // The face starts after the schema word, five 32-bit numbers and eight single bytes: 2 + 20 +
    // 8 = 30. The accented letter is character 3, so its word 0xFFE9 lies at bytes 36 and 37, low
    // byte first.
    const size_t faceStart = 2 + 5 * 4 + 8;
    EXPECT_EQ(stored[faceStart + 3 * 2], 0xE9);
    EXPECT_EQ(stored[faceStart + 3 * 2 + 1], 0xFF);
    CKVLogFont back;
    EXPECT_EQ(Load(back, stored), 0u);
    EXPECT_TRUE(back.IsEqual(font));

    // The first layout: 16-bit numbers read sign-extended, one byte per face character.
    Rec old;
    // 0xFFE0 is -32 as a signed 16-bit number. Read without sign extension it would become 65504,
    // which the height check below would catch.
    old.W(1).W(0xFFE0).W(0).W(0).W(0).W(700).B(1).B(0).B(0).B(0).B(3).B(2).B(1).B(0x22);
    for (char c : std::string("Times"))
        old.B(static_cast<unsigned char>(c));
    for (int i = 5; i < 32; ++i)
        old.B(0);
    CKVLogFont times;
    EXPECT_EQ(Load(times, old), 0u);
    EXPECT_EQ(times.lfHeight, -32);
    EXPECT_EQ(times.lfWeight, 700);
    EXPECT_EQ(times.lfItalic, 1);
    EXPECT_EQ(times.GetFaceName(), CString("Times"));

    // Face names compare with regard to case: the default description names "Arial", so "arial"
    // counts as a different font.
    CKVLogFont lower;
    lower.SetFaceName("arial");
    EXPECT_TRUE(lower.IsDifferent(CKVLogFont()));

    Bytes later = LogFontRecord();
    // Words are stored low byte first, so changing byte 0 turns schema 2 into 3 and leaves the
    // rest of the record intact. The refusal can then come only from the schema.
    later[0] = 3;
    CKVLogFont refused;
    EXPECT_TRUE(RefusedAsTooNew(refused, later));
}

TEST(CharacterStyleRecord, EachSaveLevelWritesItsLayout)
{
    CChar style;
    style.EditStyle().m_ownFont = 1;
    style.EditStyle().m_fontName = "Script";
    style.EditStyle().m_shadow = 1;
    style.EditStyle().m_height = 7.5;
    StyleValues v{.ownFont = 1, .fontName = "Script", .height = 7.5, .shadow = 1};
    // Level 2 writes schema 3 although schema 4 can be read as well, so the fill colour of a style
    // is not part of what is saved here.
    EXPECT_EQ(Store(style, 2), CharRecord(3, v));

    // The board generation knows only TrueType styles and no shadow.
    const Bytes older = Store(style, 1);
    // The height survives the older level, but the own-font flag, the font name and the shadow do
    // not. In place of the name the record carries the default font description.
    EXPECT_EQ(older, CharRecord(2, StyleValues{.height = 7.5}, 1));
    CChar back;
    EXPECT_EQ(Load(back, older), 0u);
    EXPECT_EQ(back.Style().m_ownFont, 0);
    EXPECT_EQ(back.Style().m_shadow, 0);
    // Schema 2 has no shadow offset, so the loaded style has to show the 5 and -5 of a fresh one.
    EXPECT_DOUBLE_EQ(back.Style().m_shadowOffset.cx, 5.0);
    EXPECT_DOUBLE_EQ(back.Style().m_shadowOffset.cy, -5.0);
    EXPECT_DOUBLE_EQ(back.Style().m_height, 7.5);
}

TEST(CharacterStyleRecord, OlderAndNewerSchemasRead)
{
    CChar c;
    EXPECT_EQ(Load(c, CharRecord(4, StyleValues{.fillColour = 0x123456})), 0u);
    EXPECT_EQ(c.Style().m_fillColour, 0x123456u);

    CChar fromThree;
    EXPECT_EQ(Load(fromThree, CharRecord(3, StyleValues{})), 0u);
    // A record older than schema 4 has no fill colour to give, and the style then stays white.
    EXPECT_EQ(fromThree.Style().m_fillColour, 0xFFFFFFu);

    CChar fromOne;
    // The flag is set before loading because a schema 1 record has no byte for it: the check
    // passes only if the loader clears the flag itself.
    fromOne.EditStyle().m_flipped = 1;
    EXPECT_EQ(Load(fromOne, CharRecord(1, StyleValues{})), 0u);
    EXPECT_EQ(fromOne.Style().m_flipped, 0);
}

TEST(CharacterStyleRecord, LoadedValuesAreClamped)
{
    struct Case {
        double height, width, slant;
        double wantHeight, wantWidth, wantSlant;
    };
    // Height and width keep their sign while their size is held between 0.01 and 99999, so -0.001
    // becomes -0.01 and -1e6 becomes -99999. Zero counts as positive and becomes 0.01. The slant
    // is held between -85 and 85 degrees.
    const Case cases[] = {
        {0.0, 1.0, 0.0, 0.01, 1.0, 0.0},
        {-0.001, 1.0, 0.0, -0.01, 1.0, 0.0},
        {1e6, -1e6, 90.0, 99999.0, -99999.0, 85.0},
        {5.0, 0.001, -90.0, 5.0, 0.01, -85.0},
    };
    for (const Case& k : cases) {
        CChar c;
        Load(c, CharRecord(3, StyleValues{.height = k.height, .width = k.width, .slant = k.slant}));
        EXPECT_DOUBLE_EQ(c.Style().m_height, k.wantHeight) << k.height;
        EXPECT_DOUBLE_EQ(c.Style().m_widthFactor, k.wantWidth) << k.width;
        EXPECT_DOUBLE_EQ(c.Style().m_slant, k.wantSlant) << k.slant;
    }
}

TEST(CharacterStyleRecord, RefusesLaterAndDamagedRecords)
{
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    brush.SetSolid();
    const size_t schemaAt = ShapePart(pen, brush, 1, 2).size();

    Bytes later = CharRecord(3, StyleValues{});
    // Schema 5 is one above the newest that the loader accepts.
    later[schemaAt] = 5;
    CChar c;
    EXPECT_TRUE(RefusedAsTooNew(c, later));

    CChar d;
    // A NaN compares false with every limit, so a clamp made of comparisons could let it through.
    // The loader has to refuse it instead of adjusting it.
    EXPECT_TRUE(RefusedAsDamaged(d, CharRecord(3, StyleValues{.height = kNaN})));

    Bytes cut = CharRecord(3, StyleValues{});
    // The record ends with an eight-byte number, so removing three bytes makes the reader run out
    // in the middle of the shadow offset.
    cut.resize(cut.size() - 3);
    CChar e;
    EXPECT_TRUE(RefusedAsDamaged(e, cut));
}

TEST(TextRecord, CurrentLevelRoundTrip)
{
    const TextValues v{.slope = 12.0, .combined = 1};
    auto text = MakeText(v);
    const Bytes stored = Store(*text, 2);
    // The bytes are compared with the hand-made record before they are loaded back. A round trip
    // alone would pass if writer and reader shared the same mistake.
    EXPECT_EQ(stored, TextRecord(4, v));

    CText back;
    EXPECT_EQ(Load(back, stored), 0u);
    EXPECT_EQ(back.m_string, CString("AB"));
    EXPECT_DOUBLE_EQ(back.m_insertion.x, 10.0);
    EXPECT_DOUBLE_EQ(back.m_insertion.y, 20.0);
    EXPECT_EQ(back.m_alignment, 1);
    EXPECT_EQ(back.m_anchored, 1);
    EXPECT_EQ(back.m_combined, 1);
    EXPECT_DOUBLE_EQ(back.m_slope, 12.0);
}

// The characters of a loaded text that have one style share it; a change to one character's
// style is that character's alone, and the text is written back as it was read.
TEST(TextRecord, LoadedCharactersShareTheirStyle)
{
    auto text = MakeText(TextValues{});
    // Recalc makes the two characters that MakeText leaves out, so the stored list is not empty.
    text->Recalc();
    const Bytes stored = Store(*text, 2);

    CText back;
    ASSERT_EQ(Load(back, stored), 0u);
    CChar* first = back.GetCharacterAt(0);
    CChar* second = back.GetCharacterAt(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->SharesStyleWith(*second));
    // Sharing exists in memory only: storing the loaded text gives the same bytes as before.
    EXPECT_EQ(Store(back, 2), stored);

    const double height = first->Style().m_height;
    // EditStyle has to detach this character from the shared style before the write. Otherwise the
    // new height would also appear in the first character and in the style of the text, which the
    // checks below compare with the old value.
    second->EditStyle().m_height = height * 2.0;
    EXPECT_FALSE(first->SharesStyleWith(*second));
    EXPECT_DOUBLE_EQ(first->Style().m_height, height);
    EXPECT_DOUBLE_EQ(back.m_style.Style().m_height, height);
    EXPECT_DOUBLE_EQ(second->Style().m_height, height * 2.0);
}

// Texts of two heights read in turn each take their own style's measures and places, those the
// same texts have when laid out on their own: what one read text finds for its style is not
// handed to a text of another.
TEST(TextRecord, TextsReadInTurnKeepTheirOwnMeasures)
{
    // Edges are compared exactly, without a tolerance, because a loaded text must arrive at the
    // very same places as one laid out directly.
    const auto same = [](const CDRect& a, const CDRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    double firstScale = 0.0;
    // The heights alternate so that each is read after the other in both directions, and a value
    // carried over from the previous text would show up.
    for (const double height : {2.0, 5.0, 2.0, 5.0}) {
        auto text = MakeText(TextValues{});
        text->m_style.EditStyle().m_height = height;
        text->Recalc();
        CText back;
        ASSERT_EQ(Load(back, Store(*text, 2)), 0u);
        EXPECT_TRUE(back.m_style.Style().Interchangeable(text->m_style.Style())) << height;
        // The scale follows the height, whichever text was read before.
        EXPECT_EQ(back.m_style.Style().m_height, height);
        // The scale divided by the height should be the same for every text; the first pass sets
        // the reference. If the text of height 5 took over the scale of height 2, its quotient
        // would be only 2/5 of the reference.
        const double scale = back.m_style.Style().m_yScale / height;
        if (firstScale == 0.0)
            firstScale = scale;
        EXPECT_NEAR(scale, firstScale, 1e-12) << height;
        for (int i = 0; i < 2; ++i) {
            const CChar* laid = text->GetCharacterAt(i);
            const CChar* read = back.GetCharacterAt(i);
            ASSERT_TRUE(laid && read);
            EXPECT_TRUE(read->Style().Interchangeable(laid->Style())) << height << " " << i;
            EXPECT_EQ(read->m_position.x, laid->m_position.x) << height << " " << i;
            EXPECT_EQ(read->m_advance.cx, laid->m_advance.cx) << height << " " << i;
            EXPECT_TRUE(same(read->StoredExtent(), laid->StoredExtent())) << height << " " << i;
        }
        EXPECT_TRUE(same(back.StoredExtent(), text->StoredExtent())) << height;
        // Two empty extents would also compare equal, so this makes sure that the comparison above
        // had something to compare.
        EXPECT_FALSE(back.StoredExtent().IsNull()) << height;
    }
}

TEST(TextRecord, BoardLevelDropsTheCombinedOutline)
{
    const TextValues v{.combined = 1};
    auto text = MakeText(v);
    const Bytes stored = Store(*text, 1);
    // Level 1 writes text schema 3, which has no byte for the combined outline.
    EXPECT_EQ(stored, TextRecord(3, v, 1));
    CText back;
    // Set beforehand so that the zero checked below must come from the load, not from a fresh
    // text.
    back.m_combined = 1;
    EXPECT_EQ(Load(back, stored), 0u);
    EXPECT_EQ(back.m_combined, 0);
}

TEST(TextRecord, SlopeIsClampedBelowTheNewestSchema)
{
    for (WORD schema : {2, 3, 4}) {
        CText t;
        EXPECT_EQ(Load(t, TextRecord(schema, TextValues{.slope = 89.0})), 0u);
        // Schemas 2 and 3 limit the slope to 85 degrees, while schema 4 takes the stored 89 as it
        // is.
        EXPECT_DOUBLE_EQ(t.m_slope, schema == 4 ? 89.0 : 85.0) << schema;
    }
}

TEST(TextRecord, FirstSchemaHoldsTheStyleInlineAndAnEnvelopeOfCorners)
{
    CText blank;
    Rec r;
    r.Raw(ShapePart(blank.GetPen(), blank.GetBrush(), 1, 2)).W(1).W(0).S("Hi").D(1.0).D(2.0);
    // No nested character record is used in schema 1: the font description, height mode 1, height
    // 4.0 and spacing mode 2 stand directly in the text's own record.
    r.Raw(LogFontRecord("Times", 700)).W(1).D(4.0).D(0.8).W(2).W(1).D(0.5);   // style
    // The single -89 serves twice: it becomes both the slope of the text and the slant of its
    // style, each limited to -85.
    r.D(1.5).W(0).D(1.0).D(30.0).D(-89.0).W(2);                              // spacing .. alignment
    r.W(2).W(0x7777);                                                         // script, unused
    r.Raw(EmptyList(2));
    r.B(1).D(0.0).D(10.0).D(10.0).D(0.0);                                     // enveloped, rectangle
    // The envelope is given as four corner points, not as a shape. The loader reads past them but
    // makes no envelope object, so the text ends up not enveloped although its flag byte is 1.
    for (int i = 0; i < 4; ++i)
        r.D(i).D(i);
    CText t;
    EXPECT_EQ(Load(t, r), 0u);
    EXPECT_EQ(t.m_string, CString("Hi"));
    EXPECT_EQ(t.m_anchored, 1);
    EXPECT_DOUBLE_EQ(t.m_slope, -85.0);
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_slant, -85.0);
    EXPECT_EQ(t.m_style.Style().m_script, 2);
    EXPECT_EQ(t.m_style.Style().m_heightMode, 1);
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_height, 4.0);
    EXPECT_EQ(t.m_style.Style().m_spacingMode, 2);
    EXPECT_EQ(t.m_style.Style().m_logFont.GetFaceName(), CString("Times"));
    EXPECT_EQ(t.m_pathFit, 1);
    EXPECT_FALSE(t.IsEnveloped());
    EXPECT_EQ(t.GetEnvelope(), nullptr);
}

TEST(TextRecord, PathTravelsWithItsTextAndAMissingPathMeansLinear)
{
    auto onPath = MakeText(TextValues{.kind = kTextOnPath});
    onPath->m_pathType = 2;
    onPath->m_pathFit = 3;
    onPath->m_pathOffset = 1.25;
    // The line is handed over to the text; the test never deletes it.
    onPath->SetPath(new CLine(CDPoint(0, 0), CDPoint(50, 0), nullptr, nullptr, 1));
    CText back;
    EXPECT_EQ(Load(back, Store(*onPath, 2)), 0u);
    EXPECT_EQ(back.m_kind, kTextOnPath);
    EXPECT_EQ(back.m_pathType, 2);
    EXPECT_EQ(back.m_pathFit, 3);
    EXPECT_DOUBLE_EQ(back.m_pathOffset, 1.25);
    // The cast checks that the loaded path is a line again, rebuilt from the class code stored in
    // front of it.
    auto* line = dynamic_cast<CLine*>(back.GetPath());
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->End().x, 50.0);

    // Without its path the text lays out, and so is stored, as linear text.
    auto lost = MakeText(TextValues{.kind = kTextOnPath});
    CText reread;
    EXPECT_EQ(Load(reread, Store(*lost, 2)), 0u);
    EXPECT_EQ(reread.m_kind, kTextLinear);
}

TEST(TextRecord, RefusesLaterAndDamagedRecords)
{
    CText blank;
    const size_t schemaAt = ShapePart(blank.GetPen(), blank.GetBrush(), 1, 2).size();
    {
        Bytes later = TextRecord(4, TextValues{});
        later[schemaAt] = 5;
        CText t;
        EXPECT_TRUE(RefusedAsTooNew(t, later));
    }
    {
        CText t;
        EXPECT_TRUE(RefusedAsDamaged(t, TextRecord(4, TextValues{.x = kNaN})));
    }
    {
        CText t;
        // An unknown kind is refused as damage; it is not turned into linear text as a missing
        // path is.
        EXPECT_TRUE(RefusedAsDamaged(t, TextRecord(4, TextValues{.kind = 7})));
    }
    {
        Bytes cut = TextRecord(4, TextValues{});
        // Only the final envelope flag is removed. Everything before it is complete, yet the
        // record must still be refused.
        cut.pop_back();
        CText t;
        EXPECT_TRUE(RefusedAsDamaged(t, cut));
    }
    // A path record whose class code makes no shape, or makes a text, cannot be read past.
    for (unsigned code : {0u, 12u, 200u}) {
        auto onPath = MakeText(TextValues{.kind = kTextOnPath});
        onPath->SetPath(new CLine(CDPoint(0, 0), CDPoint(5, 0), nullptr, nullptr, 1));
        Bytes b = Store(*onPath, 2);
        CLine probe(CDPoint(0, 0), CDPoint(5, 0), nullptr, nullptr, 1);
        const size_t pathBytes = Store(probe, 2).size();
        // One byte follows the path and its two-byte class code precedes it, so the code lies at
        // size - 1 - pathBytes - 2. An equal line stored on its own gives pathBytes, and the
        // assertion below confirms the place by finding the line's code, 5.
        const size_t codeAt = b.size() - 1 - pathBytes - 2;
        ASSERT_EQ(b[codeAt], 5);
        b[codeAt] = static_cast<std::uint8_t>(code);
        CText t;
        EXPECT_TRUE(RefusedAsTooNew(t, b)) << code;
    }
}

TEST(TextRecord, CharacterCountIsBoundedByTheRecord)
{
    Bytes b = TextRecord(4, TextValues{});
    const Bytes list = EmptyList(2);
    // The list's count sits after its schema word; claim far more characters than bytes left.
    const size_t listAt = b.size() - 2 - list.size();
    // The two bytes taken off in the offset above are the combined and envelope flags. Four 0xFF
    // bytes make the count 4294967295, or -1 if read as signed, and neither may drive an
    // allocation or a loop.
    b[listAt + 2] = b[listAt + 3] = b[listAt + 4] = b[listAt + 5] = 0xFF;
    CText t;
    // Any CException counts as a refusal here; the test does not fix which kind is thrown.
    bool refused = false;
    try {
        Load(t, b);
    } catch (CException&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST(TextRecord, BothSidesFromOldDrawingsIsLeftForComponentSide)
{
    CText t;
    EXPECT_EQ(Load(t, TextRecord(3, TextValues{.layer = kLayerBothSides})), 0u);
    EXPECT_EQ(t.GetLayer(), kLayerBothSides);
    EXPECT_FALSE(t.IsDrawingObject());
    EXPECT_EQ(t.GetMemberCount(), 0);
    // The call returns TRUE because it changed the layer from both sides to the component side.
    // The second call finds nothing to change and returns FALSE.
    EXPECT_TRUE(t.MoveOffCopperLayers());
    EXPECT_EQ(t.GetLayer(), kLayerComponentSide);
    EXPECT_FALSE(t.MoveOffCopperLayers());
}

TEST(TextRecord, TextsNestedInTheirOwnPartsAreRefused)
{
    // A character list that holds a text instead of characters.
    {
        CShapeListD nested;
        nested.AddShape(MakeText(TextValues{}).release());
        const Bytes list = Store(nested, 2);
        Bytes b = TextRecord(4, TextValues{});
        const Bytes empty = EmptyList(2);
        const size_t listAt = b.size() - 2 - empty.size();
        // The empty list is replaced at the same offset by the one holding a text, so the two flag
        // bytes still follow it and only the list's content is wrong.
        b.erase(b.begin() + static_cast<long>(listAt), b.begin() + static_cast<long>(listAt + empty.size()));
        b.insert(b.begin() + static_cast<long>(listAt), list.begin(), list.end());
        CText t;
        EXPECT_TRUE(RefusedAsDamaged(t, b));
    }
    // A second-schema path in the framework's object form that is itself a text.
    {
        CText blank;
        Rec r;
        r.Raw(ShapePart(blank.GetPen(), blank.GetBrush(), 1, 2)).W(2).W(kTextOnPath).S("x").D(0.0).D(0.0);
        r.D(1.0).W(0).D(1.0).D(0.0).D(0.0).W(0).B(0);
        r.W(0).W(1).W(0).D(0.0).D(0.0);
        r.Raw(CharRecord(3, StyleValues{})).Raw(EmptyList(2));
        auto inner = MakeText(TextValues{});
        CMemFile file;
        {
            // The save level has to be in force while the archive writes, and Close has to come
            // before file.Data() is used, so that everything buffered has reached the memory file.
            SaveLevel level(2);
            CArchive ar(&file, CArchive::store);
            // The cast selects the operator that writes the object together with its class, unlike
            // Store, which writes only the content.
            ar << static_cast<const CObject*>(inner.get());
            ar.Close();
        }
        // After the path come the envelope flag, the rectangle and the presence byte that a schema
        // 2 record always holds.
        r.Raw(file.Data()).B(0).D(0.0).D(0.0).D(0.0).D(0.0).B(0);
        CText t;
        EXPECT_TRUE(RefusedAsDamaged(t, r));
    }
}

TEST(TextCopies, GuidesAndCharactersAreCopiedDeep)
{
    // The string has three bytes but gives two characters, since the space makes none; the counts
    // of 2 below follow from that.
    auto text = MakeText(TextValues{.kind = kTextOnPath, .text = "A B"});
    text->SetPath(new CLine(CDPoint(0, 0), CDPoint(9, 0), nullptr, nullptr, 1));
    text->MakeCharacters();
    std::unique_ptr<CText> copy(static_cast<CText*>(text->Duplicate()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetPath(), nullptr);
    EXPECT_NE(copy->GetPath(), text->GetPath());
    EXPECT_EQ(copy->Characters().CountShapes(), 2);
    EXPECT_EQ(copy->m_string, CString("A B"));

    // CloneSettings leaves out the path and the characters, while CloneWithPath brings both.
    std::unique_ptr<CText> settings(text->CloneSettings());
    EXPECT_EQ(settings->GetPath(), nullptr);
    EXPECT_EQ(settings->Characters().CountShapes(), 0);
    std::unique_ptr<CText> withPath(text->CloneWithPath());
    EXPECT_NE(withPath->GetPath(), nullptr);
    EXPECT_EQ(withPath->Characters().CountShapes(), 2);
}

// The layout copy, the settings copy and the full copy each take their own share of the values.
TEST(TextCopies, EachCopyTakesItsShareOfTheValues)
{
    CText source;
    source.m_kind = kTextOnPath;
    source.m_string = "AB";
    source.m_insertion = CDPoint(3, 4);
    source.m_lineSpacing = 1.5;
    source.m_pathAlong = 2.0;
    source.m_combined = 1;
    source.SetLayer(3, nullptr);
    // If layer 3 were the default, the layer checks below would pass even when nothing was copied.
    ASSERT_NE(source.GetLayer(), CText().GetLayer());
    source.SetEnvelope(new CLine(CDPoint(0, 0), CDPoint(9, 0), nullptr, nullptr, 1));
    source.m_envelopeRect = CDRect(0, 0, 9, 9);

    CText layout;
    // CopyLayout takes the position, spacing, path distance, combined flag and layer, but leaves
    // kind, string and envelope at their defaults.
    layout.CopyLayout(source);
    EXPECT_EQ(layout.m_insertion, CDPoint(3, 4));
    EXPECT_EQ(layout.m_lineSpacing, 1.5);
    EXPECT_EQ(layout.m_pathAlong, 2.0);
    EXPECT_EQ(layout.m_combined, 1);
    EXPECT_EQ(layout.GetLayer(), source.GetLayer());
    EXPECT_EQ(layout.m_kind, kTextLinear);
    EXPECT_TRUE(layout.m_string.IsEmpty());
    EXPECT_EQ(layout.m_enveloped, 0);

    // The settings drop the envelope but remember that there was one, and its rectangle.
    std::unique_ptr<CText> settings(source.CloneSettings());
    EXPECT_EQ(settings->m_kind, kTextOnPath);
    EXPECT_EQ(settings->m_string, CString("AB"));
    EXPECT_EQ(settings->m_insertion, CDPoint(3, 4));
    // The flag is 1 while there is no envelope object, so code using such a copy cannot infer an
    // envelope from the flag alone.
    EXPECT_EQ(settings->m_enveloped, 1);
    EXPECT_TRUE(settings->m_envelopeRect.Equals(source.m_envelopeRect));
    EXPECT_EQ(settings->GetEnvelope(), nullptr);

    CText full;
    full.CopyFrom(source);
    EXPECT_EQ(full.m_kind, kTextOnPath);
    EXPECT_EQ(full.GetLayer(), source.GetLayer());
    EXPECT_TRUE(full.m_envelopeRect.Equals(source.m_envelopeRect));
    ASSERT_NE(full.GetEnvelope(), nullptr);
    EXPECT_NE(full.GetEnvelope(), source.GetEnvelope());
}

// A drawing's shape list holding a text whose stored geometry lays out to non-finite glyph
// points (found by fuzzing): the load ends, laid out or refused, without reading a NaN as a count.
TEST(TextRecord, ATextWithNonFiniteGeometryLoadsWithoutUndefinedCounts)
{
    std::ifstream in(std::filesystem::path(OSTRELA_TEST_DATA) / "text" / "damaged_text_list.bin", std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
    // A missing file would give no bytes, and the load could then count as refused without testing
    // anything.
    ASSERT_FALSE(bytes.empty());
    CShapeListD list(10);
    bool refused = false;
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        list.SerializeEx(ar, 0, &flag);
    } catch (const CException&) {
        refused = true;
    }
    // A load that ends quietly with an empty list fails the test: it must either throw or deliver
    // shapes.
    EXPECT_TRUE(refused || list.HasShapes());
}
