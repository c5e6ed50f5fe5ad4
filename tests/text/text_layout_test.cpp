// The text layout: lines, alignment, anchors, spacing, slope and text along a path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/messageservice.h"
#include "platform/fonts/fontface.h"
#include "shapes/compound/group.h"
#include "shapes/core/attributerequest.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "shapes/core/transformparams.h"
#include "text/char.h"
#include "text/kvmat2.h"
#include "text/text.h"
#include "tests/text/textfixture.h"

namespace {

std::vector<CChar*> Chars(const CText& t)
{
    std::vector<CChar*> out;
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;)
        out.push_back(static_cast<CChar*>(t.Characters().GetNextShape(pos)));
    return out;
}

struct Laid {
    CText text;
    std::vector<CChar*> chars;
    explicit Laid(const char* string, const std::function<void(CText&)>& setup = {})
    {
        text.m_string = string;
        text.m_style.EditStyle().m_height = 10.0;
        text.m_insertion = CDPoint(100.0, 50.0);
        if (setup)
            setup(text);
        text.Recalc();
        chars = Chars(text);
    }
    double Right(int i) const { return chars[i]->m_position.x + chars[i]->m_advance.cx; }
    double X(int i) const { return chars[i]->m_position.x; }
    double Y(int i) const { return chars[i]->m_position.y; }
};

constexpr double kTol = 1e-9;

} // namespace

TEST(TextLayout, AlignmentAndAnchor)
{
    // One line, right-aligned: with the anchor it ends at the insertion point, without it
    // starts there.
    Laid anchored("Text", [](CText& t) { t.m_alignment = kAlignRight; t.m_anchored = 1; });
    EXPECT_NEAR(anchored.Right(3), 100.0, kTol);
    Laid plain("Text", [](CText& t) { t.m_alignment = kAlignRight; });
    EXPECT_NEAR(plain.X(0), 100.0, kTol);

    // Lines of one and four characters, centred: the short line moves by half the difference;
    // with the anchor the long line is centred on the insertion point.
    Laid left("A\r\nABCD");
    Laid centred("A\r\nABCD", [](CText& t) { t.m_alignment = kAlignCentred; });
    const double w1 = left.Right(0) - 100.0;
    const double w2 = left.Right(4) - 100.0;
    EXPECT_NEAR(centred.X(0) - left.X(0), (w2 - w1) / 2.0, kTol);
    EXPECT_NEAR(centred.X(1), left.X(1), kTol);
    Laid centredAnchored("A\r\nABCD", [](CText& t) { t.m_alignment = kAlignCentred; t.m_anchored = 1; });
    EXPECT_NEAR(centredAnchored.X(1), 100.0 - w2 / 2.0, kTol);
    EXPECT_NEAR(centredAnchored.Right(4), 100.0 + w2 / 2.0, kTol);
}

TEST(TextLayout, LinesAndLineSpacing)
{
    // A line feed alone goes one line down without returning to the left.
    Laid feed("AB\nC");
    EXPECT_NEAR(feed.X(2), feed.Right(1), kTol);
    EXPECT_LT(feed.Y(2), feed.Y(1));
    EXPECT_NEAR(feed.Y(0), 50.0, kTol);

    // Spacing mode 1: base lines exactly the spacing apart, whatever the font.
    Laid fixed("AB\r\nCD", [](CText& t) { t.m_lineSpacingMode = 1; t.m_lineSpacing = 10.0; });
    EXPECT_NEAR(fixed.Y(0) - fixed.Y(2), 10.0, kTol);
    EXPECT_NEAR(fixed.Y(0), 50.0, kTol);

    // Mode 0: the previous descent and this line's ascent.
    Laid natural("AB\r\nCD");
    EXPECT_NEAR(
        natural.Y(0) - natural.Y(2), natural.chars[0]->Style().m_descent + natural.chars[2]->Style().m_ascent, kTol);

    // A closing line end adds no line: nothing moves.
    Laid closing("AB\r\n");
    EXPECT_NEAR(closing.Y(0), 50.0, kTol);
    EXPECT_NEAR(closing.X(0), 100.0, kTol);
}

TEST(TextLayout, JustifiedLinesFillTheWidestLine)
{
    auto justify = [](CText& t) { t.m_alignment = kAlignJustified; };
    Laid widest("A B\r\nABCDEFGH\r\nC D", justify);
    const double target = widest.Right(9) - 100.0;   // "ABCDEFGH", the widest line, no spaces
    EXPECT_NEAR(widest.Right(1) - 100.0, target, 1e-6);
    EXPECT_NEAR(widest.Right(11) - 100.0, target, 1e-6);   // the last line too
    EXPECT_NEAR(widest.X(0), 100.0, kTol);

    // A line without spaces is not stretched.
    Laid solid("AB\r\nABCDEFGH", justify);
    Laid solidLeft("AB\r\nABCDEFGH");
    EXPECT_NEAR(solid.Right(1), solidLeft.Right(1), kTol);
}

TEST(TextLayout, EmptyTextHasNoCharactersAndNoExtent)
{
    Laid empty("");
    EXPECT_TRUE(empty.chars.empty());
    EXPECT_TRUE(empty.text.StoredExtent().IsNull());
    Laid spaces("   ");
    EXPECT_TRUE(spaces.chars.empty());
}

TEST(TextLayout, SlopeLeansAboutTheLastBaseLine)
{
    Laid upright("AB\r\nCD");
    Laid sloped("AB\r\nCD", [](CText& t) { t.m_slope = 45.0; });
    const double between = upright.Y(0) - upright.Y(2);
    EXPECT_NEAR(sloped.X(2), upright.X(2), kTol);
    EXPECT_NEAR(sloped.X(0) - upright.X(0), between, 1e-9);
}

TEST(TextLayout, OrientationTurnsPositionsAboutTheInsertionPoint)
{
    Laid flat("AB");
    Laid turned("AB", [](CText& t) { t.m_orientation = 90.0; });
    EXPECT_NEAR(turned.X(1), 100.0, 1e-9);
    EXPECT_NEAR(turned.Y(1) - 50.0, flat.X(1) - 100.0, 1e-9);
}

TEST(TextLayout, CharacterStylesSurviveALayout)
{
    CText t;
    t.m_string = "AB";
    t.m_style.EditStyle().m_height = 10.0;
    t.Recalc();
    CChar big;
    big.CopyStyle(t.m_style, FALSE, TRUE);
    big.EditStyle().m_height = 20.0;
    t.ApplyStyleToRange(big, 1, 2, TRUE);
    t.Recalc();
    const auto chars = Chars(t);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1]->Style().m_height, 20.0);
    EXPECT_NEAR(chars[1]->StoredExtent().Height(), 2.0 * chars[0]->StoredExtent().Height(), 0.05);
    // Characters follow the string when it changes.
    t.m_string = "ABC";
    t.Recalc();
    EXPECT_EQ(Chars(t).size(), 3u);
    EXPECT_EQ(Chars(t)[1]->Style().m_height, 20.0);
}

TEST(TextLayout, AlongAPath)
{
    auto onLine = [](int fit, int alignment) {
        return [fit, alignment](CText& t) {
            t.m_kind = kTextOnPath;
            t.SetPath(new CLine(CDPoint(0, 0), CDPoint(0, 200), nullptr, nullptr, 1));
            t.GetPath()->Recalc();
            t.m_pathFit = fit;
            t.m_alignment = alignment;
        };
    };
    // Fit "Actual", centred: the line is centred on the path's length; the path runs up, so
    // the characters turn by 90 degrees and stand to its left.
    Laid centred("ABCD", onLine(kPathFitActual, kAlignCentred));
    ASSERT_EQ(centred.chars.size(), 4u);
    const double first = centred.Y(0) + centred.chars[0]->m_leftBearing;
    const double last = centred.Y(3) + centred.chars[3]->m_leftBearing + centred.chars[3]->m_inkWidth;
    EXPECT_NEAR((first + last) / 2.0, 100.0, 0.5);
    for (CChar* c : centred.chars) {
        EXPECT_EQ(c->m_onPath, 1);
        EXPECT_NEAR(c->PlacementAngle(), 3.1415926535 / 2.0, 1e-9);
        EXPECT_LE(c->StoredExtent().right, 0.2);   // round letters dip a little below the base line
    }

    // Fit 1 spreads the characters over the whole path; the glyphs keep their size.
    Laid spread("ABCD", onLine(kPathFitCharSpacing, kAlignLeft));
    Laid plain("ABCD");
    const double inkMiddle0 = spread.Y(0) + spread.chars[0]->m_leftBearing + spread.chars[0]->m_inkWidth / 2.0;
    const double inkMiddle3 = spread.Y(3) + spread.chars[3]->m_leftBearing + spread.chars[3]->m_inkWidth / 2.0;
    const double widest = plain.Right(3) - 100.0;
    const double d0 = plain.chars[0]->m_leftBearing + plain.X(0) + plain.chars[0]->m_inkWidth / 2.0 - 100.0;
    const double d3 = plain.chars[3]->m_leftBearing + plain.X(3) + plain.chars[3]->m_inkWidth / 2.0 - 100.0;
    EXPECT_NEAR(inkMiddle3 - inkMiddle0, (d3 - d0) * 200.0 / widest, 1e-6);
    EXPECT_NEAR(spread.chars[1]->StoredExtent().Height(), plain.chars[1]->StoredExtent().Width(), 1e-6);
}

TEST(TextLayout, FitIntoBoxSpansTheBox)
{
    CText t;
    t.m_string = "Box";
    t.m_style.EditStyle().m_height = 10.0;
    ASSERT_TRUE(t.FitIntoBox(CDPoint(0, 0), CDPoint(60, 0), CDPoint(60, 20)));
    const auto chars = Chars(t);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_NEAR(t.m_style.Style().m_height, 20.0, 1e-9);
    EXPECT_NEAR(chars[2]->m_position.x + chars[2]->m_advance.cx, 60.0, 1e-6);
    EXPECT_NEAR(t.m_slope, 0.0, 1e-6);
    EXPECT_NEAR(chars[0]->m_position.x, 0.0, 1e-9);
    // A third point leaning back gives the slope; one below the base line mirrors the text.
    ASSERT_TRUE(t.FitIntoBox(CDPoint(0, 0), CDPoint(60, 0), CDPoint(80, 20)));
    EXPECT_NEAR(t.m_slope, 45.0, 1e-6);
    EXPECT_NEAR(t.m_style.Style().m_slant, 45.0, 1e-6);
    ASSERT_TRUE(t.FitIntoBox(CDPoint(0, 0), CDPoint(60, 0), CDPoint(60, -20)));
    EXPECT_LT(t.m_style.Style().m_widthFactor, 0.0);
    EXPECT_NEAR(t.m_orientation, 180.0, 1e-6);
    // No base line, or a third point on it: refused.
    EXPECT_FALSE(t.FitIntoBox(CDPoint(0, 0), CDPoint(0, 0), CDPoint(0, 20)));
    EXPECT_FALSE(t.FitIntoBox(CDPoint(0, 0), CDPoint(60, 0), CDPoint(30, 0)));
}

TEST(TextLayout, DropShadowsSitBelowTheirOutlines)
{
    // A character that fills itself casts its own shadow; a text filled as one casts one shadow.
    Laid own("H", [](CText& t) { t.m_style.EditStyle().m_shadow = 1; t.ApplyStyleToAllCharacters(); });
    ASSERT_EQ(own.chars.size(), 1u);
    auto* group = dynamic_cast<CGroup*>(own.chars[0]->GetOutline());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMembers().GetCount(), 2);
    const CShape* shadow = group->GetMembers().GetFirstShape();
    const CShape* outline = group->GetMembers().GetLastShape();
    // The offset is (5, -5) per cent of the 10 mm height.
    EXPECT_NEAR(shadow->StoredExtent().left - outline->StoredExtent().left, 0.5, 1e-9);
    EXPECT_NEAR(shadow->StoredExtent().top - outline->StoredExtent().top, -0.5, 1e-9);
    // New colours for the character colour its glyph; the shadow keeps its own.
    const COLORREF shadowLine = shadow->GetPen().m_colour;
    const COLORREF shadowFill = shadow->GetBrush().GetFillColour();
    CAttributeRequest recolour;
    recolour.m_applyPenColour = 1;
    recolour.m_penColour = RGB(255, 0, 0);
    recolour.m_applyFillColour = 1;
    recolour.m_fillColour = RGB(0, 255, 0);
    own.chars[0]->ApplyAttributes(&recolour, nullptr);
    EXPECT_EQ(outline->GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(outline->GetBrush().GetFillColour(), RGB(0, 255, 0));
    EXPECT_EQ(shadow->GetPen().m_colour, shadowLine);
    EXPECT_EQ(shadow->GetBrush().GetFillColour(), shadowFill);

    Laid combined("HI", [](CText& t) { t.m_style.EditStyle().m_shadow = 1; t.m_combined = 1; });
    auto* whole = dynamic_cast<CGroup*>(combined.text.GetCombinedShape());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetMembers().GetCount(), 2);
    for (CChar* c : combined.chars) {
        EXPECT_EQ(c->Style().m_ownFill, 0);
        EXPECT_EQ(dynamic_cast<CGroup*>(c->GetOutline()), nullptr);   // no shadow of its own
    }
}

TEST(TextLayout, PlainOutlinesMadeOnFirstUseMatchTheirGlyphs)
{
    // Upright characters leave their outline to be made when first asked for. That outline,
    // and the extent the layout gave before it existed, must be what the glyph read at the
    // character's place gives; so must the outline of a copy made before it existed.
    struct Case {
        const char* name;
        std::function<void(CText&)> setup;
    };
    const Case cases[] = {
        {"plain", {}},
        {"flipped", [](CText& t) { t.m_style.EditStyle().m_flipped = 1; }},
        {"wide superscript",
            [](CText& t) {
                t.m_style.EditStyle().m_widthFactor = 2.0;
                t.m_style.EditStyle().m_script = 2;
            }},
        {"turned text", [](CText& t) { t.m_orientation = 30.0; }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Laid laid("Ag%o", tc.setup);
        ASSERT_EQ(laid.chars.size(), 4u);
        for (CChar* c : laid.chars) {
            const CDRect extent = c->StoredExtent();
            const CDRect display = c->DisplayExtent();
            std::unique_ptr<CShape> copy(c->CreateCopy(FALSE));

            int message = 0;
            c->LoadTrueTypeFont(&message);
            ASSERT_EQ(message, 0);
            GLYPHMETRICS gm;
            const CKVMat2 identity;
            const auto code = static_cast<UINT>(c->m_code & 0xFF);
            const DWORD size = c->GetTrueTypeFont()->GetGlyphOutline(code, &gm, 0, nullptr, identity.Fixed());
            std::vector<BYTE> buffer(size);
            c->GetTrueTypeFont()->GetGlyphOutline(code, &gm, size, buffer.data(), identity.Fixed());
            CPolyCurve expected(c->GetPen(), c->GetBrush(), c->GetLayer());
            ASSERT_EQ(c->ParseGlyphBuffer(buffer.data(), size, expected), 0);
            expected.Recalc();

            const auto want = textfixture::GlyphNodes(&expected);
            for (const CShape* outline : {c->GetOutline(), static_cast<CChar*>(copy.get())->GetOutline()}) {
                const auto got = textfixture::GlyphNodes(outline);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < want.size(); ++i) {
                    EXPECT_EQ(got[i].kind, want[i].kind);
                    EXPECT_EQ(got[i].point.x, want[i].point.x);
                    EXPECT_EQ(got[i].point.y, want[i].point.y);
                }
                EXPECT_TRUE(outline->GetBrush().IsSolid());
            }
            const CDRect made = expected.StoredExtent();
            const double tolerance = 1e-12 * (1.0 + std::fabs(made.right) + std::fabs(made.top));
            EXPECT_NEAR(extent.left, made.left, tolerance);
            EXPECT_NEAR(extent.right, made.right, tolerance);
            EXPECT_NEAR(extent.top, made.top, tolerance);
            EXPECT_NEAR(extent.bottom, made.bottom, tolerance);
            EXPECT_NEAR(display.left, expected.DisplayExtent().left, tolerance);
            EXPECT_NEAR(display.top, expected.DisplayExtent().top, tolerance);
        }
    }
}

TEST(TextLayout, CharactersKeepTheExtentsOfTheirOutlinesThroughEveryCopy)
{
    // Characters keep their extents in a compact form; what they give back must be what their
    // outline, their glyph grown by the pen or their cell gives, for every way a text is laid.
    CShapePen wide;
    wide.m_width = 0.75;
    struct Case {
        const char* name;
        const char* string;
        std::function<void(CText&)> setup;
        bool outlineWaits;
    };
    const Case cases[] = {
        {"plain", "Ag", {}, true},
        {"wide pen", "Ag", [&](CText& t) { t.SetPen(wide); }, true},
        {"turned", "Ag", [&](CText& t) { t.SetPen(wide); t.m_style.EditStyle().m_angle = 30.0; }, false},
        {"slanted", "Ag", [&](CText& t) { t.SetPen(wide); t.m_style.EditStyle().m_slant = 15.0; }, false},
        {"on a path", "Ag",
            [&](CText& t) {
                t.SetPen(wide);
                t.m_kind = kTextOnPath;
                t.SetPath(new CLine(CDPoint(0, 0), CDPoint(60, 20), nullptr, nullptr, 1));
                t.GetPath()->Recalc();
            },
            false},
        {"own shadow", "Ag",
            [&](CText& t) {
                t.SetPen(wide);
                t.m_style.EditStyle().m_shadow = 1;
                t.ApplyStyleToAllCharacters();
            },
            false},
        {"no glyph", "A\x81", {}, true},
    };
    CScriptedAnswerer answers;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Laid laid(tc.string, tc.setup);
        ASSERT_EQ(laid.chars.size(), 2u);
        textfixture::ExpectCharacterExtents(laid.chars, tc.outlineWaits);
    }
    // Bent into an envelope, every outline is made and moulded.
    Laid source("Ag", [&](CText& t) { t.SetPen(wide); });
    const CDRect frame = source.text.StoredExtent();
    const CDPoint corners[4] = {CDPoint(10, 10), CDPoint(90, 0), CDPoint(80, 40), CDPoint(20, 30)};
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> bent(source.text.Distort(&frame, corners, nullptr, kLayerAny, &code, nullptr));
    auto* enveloped = dynamic_cast<CText*>(bent.get());
    ASSERT_NE(enveloped, nullptr);
    ASSERT_TRUE(enveloped->IsEnveloped());
    textfixture::ExpectCharacterExtents(Chars(*enveloped), false);
}

TEST(TextLayout, OutlinesSurviveTheRecordOfRareValuesComingAndGoing)
{
    // A character that holds fonts, a turn or an outline in its full form keeps them in a record
    // of its own, and its outline goes into that record while it is there. Whatever form the
    // outline has, it must be the same one while the record is there, after it went, and in
    // every copy; so must the values and the extents, and the text must store the same bytes.
    struct Form {
        const char* name;
        std::function<void(CChar&)> make;
    };
    const Form forms[] = {
        {"waiting as its glyph", [](CChar&) {}},
        {"made", [](CChar& c) { c.GetOutline(); }},
        {"waiting in full form", [](CChar& c) { c.EditStyle(); }},
    };
    struct Record {
        const char* name;
        std::function<void(CChar&)> take;
        std::function<void(CChar&)> drop;
        bool negativeTurn;
    };
    const Record records[] = {
        {"a turn of negative zero", [](CChar& c) { c.SetPlacementAngle(-0.0); },
            [](CChar& c) { c.SetPlacementAngle(0.0); }, true},
        {"fonts",
            [](CChar& c) {
                int message = 0;
                c.LoadTrueTypeFont(&message);
                ASSERT_EQ(message, 0);
                ASSERT_NE(c.GetTrueTypeFont(), nullptr);
            },
            [](CChar& c) { c.ReleaseFonts(FALSE, FALSE); }, false},
    };
    const auto sameOutline = [](const CShape* a, const CShape* b) {
        const auto x = textfixture::GlyphNodes(a), y = textfixture::GlyphNodes(b);
        if (x.empty() || x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].kind != y[i].kind || x[i].point.x != y[i].point.x || x[i].point.y != y[i].point.y)
                return false;
        return true;
    };
    for (const Form& form : forms) {
        for (const Record& record : records) {
            SCOPED_TRACE(std::string(form.name) + ", " + record.name);
            Laid laid("Ag");
            ASSERT_EQ(laid.chars.size(), 2u);
            const auto stored = archivebytes::Store(laid.text, 2);
            CChar& c = *laid.chars[1];
            form.make(c);
            // A twin made before the record, whose outline is made last.
            std::unique_ptr<CChar> twin(static_cast<CChar*>(c.CreateCopy(FALSE)));
            const CDRect extent = c.StoredExtent(), display = c.DisplayExtent();
            const auto expect = [&](CChar& one) {
                EXPECT_TRUE(one.Values() == twin->Values());
                EXPECT_TRUE(textfixture::SameRect(one.StoredExtent(), extent));
                EXPECT_TRUE(textfixture::SameRect(one.DisplayExtent(), display));
                std::unique_ptr<CChar> copy(static_cast<CChar*>(one.CreateCopy(FALSE)));
                EXPECT_TRUE(copy->Values() == one.Values());
                EXPECT_EQ(std::signbit(copy->PlacementAngle()), std::signbit(one.PlacementAngle()));
                EXPECT_TRUE(sameOutline(copy->GetOutline(), twin->GetOutline()));
            };
            record.take(c);
            EXPECT_EQ(std::signbit(c.PlacementAngle()), record.negativeTurn);
            {
                SCOPED_TRACE("with the record");
                std::unique_ptr<CChar> held(static_cast<CChar*>(c.CreateCopy(FALSE)));
                expect(*held);
                twin->SetPlacementAngle(c.PlacementAngle());
                expect(c);
            }
            record.drop(c);
            twin->SetPlacementAngle(c.PlacementAngle());
            {
                SCOPED_TRACE("after the record");
                expect(c);
                EXPECT_TRUE(sameOutline(c.GetOutline(), twin->GetOutline()));
            }
            EXPECT_EQ(archivebytes::Store(laid.text, 2), stored);
        }
    }
}

TEST(TextLayout, OutlinesMadeOnFirstUseTakeTheFillTheyWereLaidOutWith)
{
    // An outline made late is filled as the character was when it was laid out: a style
    // copied over it since does not reach it, a fill set through the character does, and a
    // copy made without fill or a character of a combined text has none.
    CShapeBrush red(kFillSolid, RGB(255, 0, 0));
    Laid laid("ABC");
    ASSERT_EQ(laid.chars.size(), 3u);
    const COLORREF laidOut = laid.chars[0]->GetBrush().GetFillColour();
    ASSERT_NE(laidOut, RGB(255, 0, 0));

    CChar style;
    style.CopyStyle(*laid.chars[0], FALSE, TRUE);
    style.SetBrush(red);
    laid.chars[0]->CopyStyle(style, FALSE, TRUE);
    EXPECT_EQ(laid.chars[0]->GetBrush().GetFillColour(), RGB(255, 0, 0));
    ASSERT_NE(laid.chars[0]->GetOutline(), nullptr);
    EXPECT_TRUE(laid.chars[0]->GetOutline()->GetBrush().IsSolid());
    EXPECT_EQ(laid.chars[0]->GetOutline()->GetBrush().GetFillColour(), laidOut);

    laid.chars[1]->SetBrush(red);
    ASSERT_NE(laid.chars[1]->GetOutline(), nullptr);
    EXPECT_EQ(laid.chars[1]->GetOutline()->GetBrush().GetFillColour(), RGB(255, 0, 0));

    std::unique_ptr<CShape> unfilled(laid.chars[2]->CreateCopy(TRUE));
    ASSERT_NE(static_cast<CChar*>(unfilled.get())->GetOutline(), nullptr);
    EXPECT_TRUE(static_cast<CChar*>(unfilled.get())->GetOutline()->GetBrush().IsEmpty());
    ASSERT_NE(laid.chars[2]->GetOutline(), nullptr);
    EXPECT_TRUE(laid.chars[2]->GetOutline()->GetBrush().IsSolid());

    Laid combined("AB", [](CText& t) { t.m_combined = 1; });
    for (CChar* c : combined.chars) {
        ASSERT_NE(c->GetOutline(), nullptr);
        EXPECT_TRUE(c->GetOutline()->GetBrush().IsEmpty());
    }
}
