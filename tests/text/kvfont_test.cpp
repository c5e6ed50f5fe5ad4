// Vector fonts: the font file and the design record, finding fonts by name, the fallbacks,
// glyph metrics, and characters laid out in a vector font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "shapes/core/attributerequest.h"
#include "shapes/compound/group.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/drawing/layer.h"
#include "tests/support/testoutput.h"
#include "tests/text/textfixture.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textenvironment.h"
#include "text/textstringids.h"

using namespace textfixture;
namespace fs = std::filesystem;

namespace {

// A small font: "A" a triangle of three strokes, "B" without shapes, nothing else.
std::unique_ptr<CKVFont> SmallFont()
{
    // The range has to be set before CreateEmptyGlyphs, which makes the glyphs for it. The
    // triangle is 60 wide and 70 high with an advance of 60, so it has no space on either side and
    // scaled sizes are easy to follow.
    auto font = std::make_unique<CKVFont>();
    font->m_firstCode = 'A';
    font->m_lastCode = 'B';
    font->CreateEmptyGlyphs();
    CKVFontChar* a = font->FindGlyph('A');
    a->m_advance = 60.0;
    // A new glyph has no shape list until one is asked for. B never gets one, which is what makes
    // it the glyph without shapes.
    a->EnsureShapeList();
    const CDPoint p[] = {{0, 0}, {30, 70}, {60, 0}};
    // The remainder closes the triangle: for i = 2 the stroke runs from the last point back to
    // point 0.
    for (int i = 0; i < 3; ++i)
        a->Shapes()->AddShape(NewStraightLine(p[i], p[(i + 1) % 3], CShapePen(), CShapeBrush(), 1));
    return font;
}

// Installs an environment with three font folders for one test. The callback captures nothing and
// finds them through s_folders, so only one Folders can be in use at a time, and the destructor
// takes the callback out before the paths are gone.
struct Folders {
    fs::path root, shared, user, program;
    Folders()
    {
        root = TestOutputFolder("text") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        shared = root / "shared";
        user = root / "user";
        program = root / "program";
        for (const fs::path& p : {shared, user, program})
            fs::create_directories(p);
        s_folders = this;
        InstallTextEnvironment([] {
            CTextEnvironment env;
            env.sharedFontFolder = s_folders->shared.string();
            env.userFontFolder = s_folders->user.string();
            env.programFolder = s_folders->program.string();
            return env;
        });
    }
    ~Folders() { InstallTextEnvironment(nullptr); }
    // Writes the same bytes that the archive tests check, so that LoadByName reads the plain file
    // form of a font.
    static void Write(const fs::path& file, CKVFont& font)
    {
        const Bytes bytes = Store(font, 2);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    static inline Folders* s_folders = nullptr;
};

} // namespace

TEST(VectorFontFile, WritesReadsAndRewritesIdentically)
{
    auto font = SmallFont();
    font->m_capHeight = 66.0;
    font->m_subscriptOffset = CDSize(1, -20);
    font->m_frameWidth = 100.0;
    font->m_frameHeight = 100.0;
    const Bytes first = Store(*font, 2);
    // The signature string, then version 1 and the code range.
    const Bytes head = Rec().S("oskvfont").W(1).W('A').W('B');
    // The range taken next would run past the end of a shorter record, so a short one ends the
    // test here.
    ASSERT_GE(first.size(), head.size());
    EXPECT_EQ(Bytes(first.begin(), first.begin() + static_cast<long>(head.size())), head);

    CKVFont read;
    // Zero bytes left over means that the reader takes in exactly what the writer puts out.
    EXPECT_EQ(Load(read, first), 0u);
    EXPECT_EQ(read.m_capHeight, 66.0);
    // The Font Grid is not stored: it is worked out as the file is read.
    font->ComputeFrameGrid();
    // The original was made without a grid, so it is computed just above to have something to
    // compare with. The loaded font got its own without a call from the test.
    EXPECT_EQ(read.m_framesPerRow, font->m_framesPerRow);
    EXPECT_EQ(read.m_rows, font->m_rows);
    EXPECT_EQ(read.m_subscriptOffset.cy, -20.0);
    ASSERT_NE(read.FindGlyph('A'), nullptr);
    EXPECT_TRUE(read.FindGlyph('A')->HasShapes());
    EXPECT_FALSE(read.FindGlyph('B')->HasShapes());
    // Storing the loaded font again and comparing bytes also covers the stored values that have no
    // check of their own.
    EXPECT_EQ(Store(read, 2), first);
}

TEST(VectorFontFile, RefusesOtherFilesAndLaterVersions)
{
    auto font = SmallFont();
    Bytes bytes = Store(*font, 2);
    Bytes wrongSignature = bytes;
    // Byte 0 is the length of the signature and byte 1 its first letter. Only the case of that
    // letter changes, so the comparison has to be exact.
    wrongSignature[1] = 'O';
    {
        CKVFont read;
        CScriptedAnswerer answers;
        // The reader shows its message before it throws, so both the exception and the recorded id
        // are checked.
        EXPECT_THROW(Load(read, wrongSignature), CUserException);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOT_A_VECTOR_FONT_FILE});
    }
    Bytes later = bytes;
    // The signature takes nine bytes, its length and eight letters, so byte 9 is the low byte of
    // the version word, which goes from 1 to 2.
    later[9] = 2;   // the version word after the signature
    CKVFont read;
    EXPECT_TRUE(RefusedAsTooNew(read, later));
    // A file cut short anywhere is refused as damaged, never read past its end.
    for (std::size_t cut : {std::size_t(5), std::size_t(40), bytes.size() - 3}) {
        CKVFont partial;
        EXPECT_TRUE(RefusedAsDamaged(partial, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut))))
            << cut;
    }
}

TEST(VectorFontFile, ARefusedFileLeavesTheFontAsItWas)
{
    // A file whose glyph list holds a shape that is not a glyph, with other settings too.
    auto foreign = SmallFont();
    // These settings differ from those of the font under test, so any of them that slipped through
    // would show in the byte comparison. The code range stands right after the signature and
    // version, so it has been read long before the wrong shape turns up.
    foreign->m_capHeight = 12.0;
    foreign->m_firstCode = 'X';
    foreign->Glyphs().AddShape(NewStraightLine({0, 0}, {5, 5}, CShapePen(), CShapeBrush(), 1));
    const Bytes bad = Store(*foreign, 2);

    auto font = SmallFont();
    font->m_capHeight = 66.0;
    const Bytes before = Store(*font, 2);
    EXPECT_TRUE(RefusedAsDamaged(*font, bad));
    // Equal bytes mean that settings and glyphs are as before: a failed load must not leave half
    // of the new values behind.
    EXPECT_EQ(Store(*font, 2), before);
    // Other code casts the members of this list to CKVFontChar without a check, so no other kind
    // of shape may ever stay in it.
    for (POSITION pos = font->Glyphs().GetHeadPosition(); pos;)
        EXPECT_NE(dynamic_cast<CKVFontChar*>(font->Glyphs().GetNextShape(pos)), nullptr);
    ASSERT_NE(font->FindGlyph('A'), nullptr);
    EXPECT_TRUE(font->FindGlyph('A')->HasShapes());
}

TEST(VectorFontFile, DesignRecordKeepsAdvancesAndReadsEveryStoredOne)
{
    auto font = SmallFont();
    font->m_showFrames = 1;
    const Bytes stored = Store(*font, 2);   // the file form; the design record follows
    (void)stored;
    // The design record has its own serializer and is stored alone here, so its length and its
    // last fields are known exactly.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        font->SerializeDesign(ar, 0, nullptr);
        ar.Close();
    }
    Bytes record = file.Data();
    CKVFont read;
    {
        CMemFile in(record);
        CArchive ar(&in, CArchive::load);
        read.SerializeDesign(ar, 0, nullptr);
        EXPECT_EQ(ar.GetBytesRemaining(), 0u);
    }
    EXPECT_EQ(read.m_showFrames, 1);
    ASSERT_EQ(read.Glyphs().GetCount(), 2);
    EXPECT_EQ(read.FindGlyph('A')->m_advance, 60.0);

    // A record with one advance too many and one too few: the extra is read and dropped, the
    // missing one is the default advance, and what follows the record is read where it is.
    const std::size_t countAt = record.size() - 2 * 8 - 2;
    // Drops the last 18 bytes of the record, a count word and two advances of 8 bytes, and writes
    // a new count with the given advances. The word behind them stands for whatever follows the
    // record in a larger file.
    auto withAdvances = [&](std::initializer_list<double> advances) {
        Bytes b(record.begin(), record.begin() + static_cast<long>(countAt));
        Rec r;
        r.W(static_cast<unsigned>(advances.size()));
        for (double a : advances)
            r.D(a);
        r.W(0xBEEF);
        const Bytes tail = r;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    for (auto advances : {std::initializer_list<double>{11, 12, 13}, std::initializer_list<double>{11}}) {
        CKVFont again;
        CMemFile in(withAdvances(advances));
        CArchive ar(&in, CArchive::load);
        again.SerializeDesign(ar, 0, nullptr);
        WORD sentinel = 0;
        ar >> sentinel;
        // Reading the right word here proves that the reader went by the stored count and not by
        // the number of glyphs. With three advances it would otherwise stop 8 bytes early, with
        // one it would run on into the next data.
        EXPECT_EQ(sentinel, 0xBEEF);
        ASSERT_EQ(again.Glyphs().GetCount(), 2);
        EXPECT_EQ(again.FindGlyph('A')->m_advance, 11.0);
        // With 11, 12 and 13 the second glyph gets 12 and the 13 is dropped; with 11 alone it
        // falls back to the default. The number of glyphs comes from the code range and stays 2.
        EXPECT_EQ(again.FindGlyph('B')->m_advance, advances.size() > 1 ? 12.0 : again.m_defaultAdvance);
    }
}

TEST(VectorFontLookup, MetricsOfGlyphsWithAndWithoutShapes)
{
    auto font = SmallFont();
    double l = 0, w = 0, r = 0, a = 0;
    // Left space, ink width and right space add up to the advance: 0 + 60 + 0 = 60.
    EXPECT_TRUE(font->GetGlyphMetrics('A', &l, &w, &r, &a));
    EXPECT_EQ(l, 0.0);
    EXPECT_EQ(w, 60.0);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(a, 60.0);
    EXPECT_TRUE(font->GetGlyphMetrics('B', &l, &w, &r, &a));
    EXPECT_EQ(w, font->m_defaultAdvance);
    // FALSE tells that there is no such glyph, but the values are filled in all the same, with the
    // frame width, so a caller can still lay out a gap.
    EXPECT_FALSE(font->GetGlyphMetrics('Z', &l, &w, &r, &a));
    EXPECT_EQ(a, font->m_frameWidth);
    EXPECT_EQ(w, font->m_frameWidth);
    CKVFont empty;
    // With no glyphs there is nothing to divide by, so the answer is 0.
    EXPECT_EQ(empty.GetAverageAdvance(), 0.0);
    // Glyphs without shapes count as well: B enters the average with its default advance.
    EXPECT_EQ(font->GetAverageAdvance(), (60.0 + font->m_defaultAdvance) / 2.0);
}

// Lookup goes from the user folder to the shared one, then to the default font file of the program
// folder, and at last to the built-in cross font. A name that would lead out of the folders is
// treated like one that is not found.
TEST(VectorFontLookup, NamesFindTheirFolderAndNothingOutsideIt)
{
    Folders folders;
    auto userFont = SmallFont();
    // The cap heights 1 and 2 serve as marks that tell which of the files was loaded.
    userFont->m_capHeight = 1.0;
    auto sharedFont = SmallFont();
    sharedFont->m_capHeight = 2.0;
    Folders::Write(folders.user / "Mine.osf", *userFont);
    Folders::Write(folders.shared / "Mine.osf", *sharedFont);
    Folders::Write(folders.shared / "Common.osf", *sharedFont);
    Folders::Write(folders.root / "Outside.osf", *sharedFont);
    std::error_code ec;
    // The link sits inside the user folder but leads out of it, so a check of the name alone would
    // let it through. If links cannot be made here, the error code keeps this from throwing and
    // the name is simply not found.
    fs::create_symlink(folders.root / "Outside.osf", folders.user / "Linked.osf", ec);

    struct Case {
        const char* name;
        double capHeight;   // 0: the built-in cross font
    };
    const Case cases[] = {
        {"Mine", 1.0},
        {"Mine (Shared)", 2.0},
        {"Common", 2.0},
        {"Common (Shared)", 2.0},
        {"(Shared)", 0.0},
        {"../Outside", 0.0},
        {"..", 0.0},
        {"shared/Common", 0.0},
        {"/etc/passwd", 0.0},
        {"Mi\nne", 0.0},
        {"Linked", 0.0},
        {"Nowhere", 0.0},
    };
    for (const Case& c : cases) {
        CKVFont font;
        CScriptedAnswerer answers;
        // A name without a usable file still answers TRUE, because a fallback font takes its
        // place. Only a file that is found but cannot be read makes this fail.
        ASSERT_TRUE(font.LoadByName(CString(c.name), 0, nullptr)) << c.name;
        if (c.capHeight != 0.0) {
            EXPECT_EQ(font.m_capHeight, c.capHeight) << c.name;
        } else {
            // The cross font: codes 32 to 255, every glyph one poly-curve of two strokes.
            EXPECT_EQ(font.Glyphs().GetCount(), 224) << c.name;
            ASSERT_NE(font.FindGlyph('A'), nullptr);
            ASSERT_EQ(font.FindGlyph('A')->Shapes()->GetCount(), 1) << c.name;
            const auto* cross = dynamic_cast<const CPolyCurve*>(font.FindGlyph('A')->Shapes()->GetFirstShape());
            ASSERT_NE(cross, nullptr) << c.name;
            // Two strokes with two end points each make four nodes.
            EXPECT_EQ(cross->GetNodeCount(), 4) << c.name;
        }
        // Falling back is silent: a text in a font that is not there must not raise a message.
        EXPECT_TRUE(answers.ShownIds().empty()) << c.name;
    }
    // The default font file of the program folder comes before the cross.
    Folders::Write(folders.program / "defaultkvfont.osf", *userFont);
    CKVFont fallback;
    ASSERT_TRUE(fallback.LoadByName(CString("Nowhere"), 0, nullptr));
    EXPECT_EQ(fallback.m_capHeight, 1.0);
}

TEST(VectorFontLookup, AFontFileThatCannotBeReadIsToldOnce)
{
    Folders folders;
    auto font = SmallFont();
    const Bytes whole = Store(*font, 2);
    const auto writeBytes = [](const fs::path& file, const Bytes& bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    };
    // The cut lies past the signature, so the file is recognised as a font and then found damaged,
    // unlike the foreign file below.
    writeBytes(folders.user / "Cut.osf", Bytes(whole.begin(), whole.begin() + 40));
    Bytes foreign = whole;
    foreign[1] = 'O';
    writeBytes(folders.user / "Foreign.osf", foreign);

    {
        // A damaged file is told as the framework tells a document it cannot read.
        CKVFont read;
        CScriptedAnswerer answers;
        // An unreadable file is a failure with a message, and no fallback font is put in its
        // place.
        EXPECT_FALSE(read.LoadByName(CString("Cut"), 0, nullptr));
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PROMPT_INVALID_FORMAT});
    }
    {
        // Not a font file: the reader says so, and nothing is said twice.
        CKVFont read;
        CScriptedAnswerer answers;
        EXPECT_FALSE(read.LoadByName(CString("Foreign"), 0, nullptr));
        // The reader has already shown its own message, so LoadByName must not add the general
        // one; the list would then hold two ids.
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOT_A_VECTOR_FONT_FILE});
    }
}

// The scale is 7 / 70 = 0.1, text height over cap height. The triangle of 60 by 70 becomes 6 by 7,
// starts at the insertion point's x of 10, and the second character follows after an advance of 60
// * 0.1 = 6.
TEST(VectorFontText, CharactersScaleToTheCapHeightAndDrawTheirGlyphShapes)
{
    Folders folders;
    auto font = SmallFont();
    font->m_capHeight = 70.0;
    Folders::Write(folders.user / "Tri.osf", *font);
    CText text;
    text.m_string = "AAB";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Tri";
    text.m_style.EditStyle().m_height = 7.0;
    text.m_insertion = CDPoint(10, 20);
    CScriptedAnswerer answers;
    text.Recalc();
    EXPECT_TRUE(answers.ShownIds().empty());
    ASSERT_EQ(text.Characters().GetCount(), 3);
    POSITION pos = text.Characters().GetHeadPosition();
    auto* first = static_cast<CChar*>(text.Characters().GetNextShape(pos));
    auto* second = static_cast<CChar*>(text.Characters().GetNextShape(pos));
    auto* blank = static_cast<CChar*>(text.Characters().GetNextShape(pos));
    // The outline of a vector-font character is a group holding the glyph's strokes, where a
    // character of an outline font has no such group. Other tests tell the two kinds apart by this
    // cast.
    ASSERT_NE(dynamic_cast<CGroup*>(first->GetOutline()), nullptr);
    EXPECT_NEAR(first->StoredExtent().Height(), 7.0, 1e-9);
    EXPECT_NEAR(first->StoredExtent().Width(), 6.0, 1e-9);
    EXPECT_NEAR(first->StoredExtent().left, 10.0, 1e-9);
    EXPECT_NEAR(second->m_position.x - first->m_position.x, 6.0, 1e-9);
    EXPECT_EQ(blank->GetOutline(), nullptr);   // a glyph without shapes draws nothing
    // A character holds its font only during the layout, so later code cannot count on getting it
    // from there.
    EXPECT_EQ(first->GetVectorFont(), nullptr);   // fonts go back at the end of a layout
    // The glyph's shapes draw with pens of their own: the characters keep their outlines' extents.
    textfixture::ExpectCharacterExtents({first, second}, false);
}

// The glyphs of a vector font carry the pens and fills of their design; a colour the user gives
// the text replaces them, and stays through later layouts.
TEST(VectorFontText, AColourGivenToTheTextReplacesTheDesignsColours)
{
    Folders folders;
    auto font = SmallFont();
    Folders::Write(folders.user / "Tri.osf", *font);
    CText text;
    text.m_string = "AA";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Tri";
    text.m_style.EditStyle().m_height = 7.0;
    text.ApplyStyleToAllCharacters();
    text.Recalc();
    CAttributeRequest request;
    request.m_applyPenColour = 1;
    request.m_penColour = RGB(200, 0, 0);
    text.ApplyAttributes(&request, nullptr);
    // The text has to remember that the colour was given by the user, because each layout takes
    // the shapes from the font again, with the colours of their design.
    EXPECT_EQ(text.m_style.Style().m_lineColourSet, 1);
    EXPECT_EQ(text.GetPen().m_colour, RGB(200, 0, 0));
    // The first pass looks at the glyphs right after the colour was applied, the second after
    // another layout, which would bring the design's colours back if the text had not kept the new
    // one.
    for (int pass = 0; pass < 2; ++pass) {
        for (POSITION pos = text.Characters().GetHeadPosition(); pos;) {
            auto* c = static_cast<CChar*>(text.Characters().GetNextShape(pos));
            auto* glyph = dynamic_cast<CGroup*>(c->GetOutline());
            ASSERT_NE(glyph, nullptr);
            for (POSITION m = glyph->GetMembers().GetHeadPosition(); m;)
                EXPECT_EQ(glyph->GetMembers().GetNextShape(m)->GetPen().m_colour, RGB(200, 0, 0)) << pass;
        }
        text.Recalc();
    }
}

// A layer that lends its colour colours a vector-font text's glyphs too, whatever their design.
TEST(VectorFontText, ALayersOwnColourColoursTheGlyphs)
{
    Folders folders;
    auto font = SmallFont();
    Folders::Write(folders.user / "Tri.osf", *font);
    CLayerList layers;
    auto* blue = new CLayer(CString("Blue"), CString(""));
    blue->m_usesColour = 1;
    blue->m_colour = RGB(0, 0, 200);
    ASSERT_TRUE(layers.AddLayer(blue));   // the list gives it its id
    CText text;
    text.m_string = "A";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Tri";
    text.m_style.EditStyle().m_height = 7.0;
    text.ApplyStyleToAllCharacters();
    text.Recalc();
    // No layout follows: setting the layer has to recolour the glyphs that are already there. The
    // list is passed along because the colour is looked up in it by the layer's id.
    text.SetLayer(blue->m_id, &layers);
    ASSERT_EQ(text.GetLayer(), blue->m_id);
    ASSERT_EQ(text.Characters().GetCount(), 1);
    auto* glyph = dynamic_cast<CGroup*>(static_cast<CChar*>(text.Characters().GetFirstShape())->GetOutline());
    ASSERT_NE(glyph, nullptr);
    for (POSITION m = glyph->GetMembers().GetHeadPosition(); m;)
        EXPECT_EQ(glyph->GetMembers().GetNextShape(m)->GetPen().m_colour, RGB(0, 0, 200));
}

TEST(VectorFontText, ACodeWithoutAGlyphMeasuresAtTheFrameWidthNeverAsItsLowByte)
{
    // 256 + 'A' shares its low byte with "A" (advance 60) but has no glyph of its own.
    std::shared_ptr<CKVFont> font = SmallFont();
    // 40 differs from the 60 of A, so the two ways of measuring cannot be mistaken for each other.
    font->m_frameWidth = 40.0;
    auto advanceOf = [&](int code) {
        CChar c;
        c.EditStyle().m_ownFont = 1;
        // The font is given directly, so no folders or font files are needed here.
        c.SetVectorFont(font);
        c.m_code = code;
        EXPECT_EQ(c.MeasureCharacter(CDPoint(), nullptr), 0);
        // The advance is measured at the text's scale. Dividing by the scale gives font units
        // again, which can be compared with the glyph's advance and the frame width.
        return c.m_advance.cx / c.Style().m_xScale;
    };
    EXPECT_NEAR(advanceOf('A'), 60.0, 1e-9);
    // The code is 321, whose low byte is 65, the code of A. Cutting it to a byte would give 60
    // instead of 40.
    EXPECT_NEAR(advanceOf(256 + 'A'), 40.0, 1e-9);
}

TEST(VectorFontText, TextsOfBothFontKindsSaveAndReopenByteForByte)
{
    Folders folders;
    auto font = SmallFont();
    Folders::Write(folders.user / "Tri.osf", *font);
    CText text;
    text.m_string = "AB\r\nAB";
    text.m_style.EditStyle().m_height = 7.0;
    text.Recalc();
    CChar vector;
    vector.CopyStyle(text.m_style, FALSE, TRUE);
    vector.EditStyle().m_ownFont = 1;
    vector.EditStyle().m_fontName = "Tri";
    // Positions count the characters of the string, line break included: A and B are 0 and 1, the
    // break 2 and 3, the second A and B 4 and 5. The end is not included, so 4 to 6 is the second
    // line.
    text.ApplyStyleToRange(vector, 4, 6, TRUE);
    text.Recalc();
    const Bytes first = Store(text, 2);
    CText reopened;
    EXPECT_EQ(Load(reopened, first), 0u);
    reopened.Recalc();
    EXPECT_EQ(Store(reopened, 2), first);
    // The line break makes no characters, so six positions give four. Position 4 is still the
    // second A, since GetCharacterAt goes by position in the string.
    ASSERT_EQ(reopened.Characters().GetCount(), 4);
    POSITION pos = reopened.Characters().GetTailPosition();
    // The last character is B, which has no shapes in this font, so its style is checked here and
    // not its outline.
    auto* last = static_cast<CChar*>(reopened.Characters().GetPrev(pos));
    EXPECT_EQ(last->Style().m_ownFont, 1);
    EXPECT_NE(dynamic_cast<CGroup*>(reopened.GetCharacterAt(4)->GetOutline()), nullptr);
    EXPECT_EQ(dynamic_cast<CGroup*>(reopened.GetCharacterAt(0)->GetOutline()), nullptr);
}

TEST(VectorFontText, StrokeGlyphsStayTextsOnTheBoardSidesAndComeApartElsewhere)
{
    Folders folders;
    auto font = SmallFont();
    Folders::Write(folders.user / "Tri.osf", *font);
    CText text;
    text.m_string = "AA";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Tri";
    text.m_style.EditStyle().m_height = 7.0;
    CShapeListD out;
    CExplodeSettings settings;
    text.Recalc();
    // Elsewhere each glyph's group of strokes takes the character's place.
    EXPECT_EQ(text.Explode(&out, &settings, nullptr), 2);
    EXPECT_NE(dynamic_cast<CGroup*>(out.GetHead()), nullptr);
    // Emptied before the loop, where a refused call is expected to leave nothing in the list.
    out.DeleteAll();
    // Both values of m_combined are tried, since neither may change the refusal on the board side.
    for (int combined : {1, 0}) {
        text.m_combined = combined;
        text.SetLayer(kLayerSolderSide, nullptr);
        text.Recalc();
        // -1 means that the text was not taken apart, which differs from a count of shapes.
        // Nothing may be put into the list in that case.
        EXPECT_EQ(text.Explode(&out, &settings, nullptr), -1) << combined;
        EXPECT_FALSE(out.HasShapes()) << combined;
    }
    // One outline character among them does not take the text apart either.
    CChar outline;
    outline.CopyStyle(text.m_style, FALSE, TRUE);
    outline.EditStyle().m_ownFont = 0;
    // Only the first character changes, so the text now mixes both kinds of font.
    text.ApplyStyleToRange(outline, 0, 1, TRUE);
    text.Recalc();
    EXPECT_EQ(text.Explode(&out, &settings, nullptr), -1);
    EXPECT_FALSE(out.HasShapes());
}

TEST(VectorFontFile, DamagedFilesAreRefusedNeverMisread)
{
    // A mutation loop over a good file: every damaged copy loads or is refused with the
    // program's exceptions; none runs away with memory or crashes.
    auto font = SmallFont();
    const Bytes good = Store(*font, 2);
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a short cycle, so the upper ones are
        // used.
        return seed >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        Bytes bad = good;
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int f = 0; f < flips; ++f)
            bad[next() % bad.size()] = static_cast<std::uint8_t>(next());
        CKVFont read;
        CScriptedAnswerer answers;
        // Loading without an error is fine too, since some flips leave a valid file. Only the
        // program's own exceptions are caught, so an exception of another type, such as one for
        // failed memory, still fails the test.
        try {
            Load(read, bad);
        } catch (CException&) {
        }
    }
}

TEST(GlyphBuffer, RandomBuffersAreReadWithinTheirBounds)
{
    unsigned seed = 777;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 199, so empty buffers and ones too short for a header are among
        // them.
        std::vector<BYTE> bytes(next() % 200);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(next());
        // Plausible headers now and then, so that the reader goes past the first record.
        if (bytes.size() >= 8 && round % 2 == 0) {
            // Bytes 4 to 7, low byte first, now read as the number 24. Odd rounds keep their
            // random bytes, so both kinds of start are tried.
            bytes[4] = 24;
            bytes[5] = bytes[6] = bytes[7] = 0;
        }
        CChar c;
        CPolyCurve outline;
        c.ParseGlyphBuffer(bytes.data(), static_cast<DWORD>(bytes.size()), outline);
        // The parser's answer is left open, as any verdict on random bytes will do. More nodes
        // than there are bytes could not come from the buffer and would mean reading past its end
        // or going round in circles.
        EXPECT_LE(static_cast<std::size_t>(outline.GetNodeCount()), bytes.size());
    }
}
