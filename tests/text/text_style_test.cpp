// Resets, layer rules and the character-style operations of the text and its style.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shapes/core/attributerequest.h"
#include "shapes/core/shapeconst.h"
#include "text/text.h"
#include "text/textenvironment.h"

namespace {

// Characters are made without a Recalc, which is enough for tests that look only at codes and
// styles.
std::unique_ptr<CText> TextOf(const char* s)
{
    auto t = std::make_unique<CText>();
    t->m_string = s;
    t->MakeCharacters();
    return t;
}

// The exact comparison works because the tests assign the same literal height that they ask for.
// GetNextShape moves the position on, and list members that are not characters are passed over.
std::vector<int> StyledCodes(const CText& t, double height)
{
    std::vector<int> codes;
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;) {
        const auto* c = dynamic_cast<const CChar*>(t.Characters().GetNextShape(pos));
        if (c && c->Style().m_height == height)
            codes.push_back(c->m_code);
    }
    return codes;
}

// The height of 3.5 differs from the usual 20, so a test can tell that a text really took its
// defaults from this environment.
CTextEnvironment ReducedEdition()
{
    CTextEnvironment env;
    env.textHeight = 3.5;
    env.textDialogId = kReducedTextDialogId;
    env.shadowAllowed = FALSE;
    return env;
}

// The installed source affects every text made afterwards, so the destructor removes it even when
// a test leaves early. The guard has to be created before the texts that should see it.
struct EnvironmentGuard {
    explicit EnvironmentGuard(TextEnvironmentSource s) { InstallTextEnvironment(s); }
    ~EnvironmentGuard() { InstallTextEnvironment(nullptr); }
};

} // namespace

TEST(TextStyle, RangesRestyleOnlyTheirCharacters)
{
    auto owned = TextOf("AB CDEF");
    CText& t = *owned;
    ASSERT_EQ(t.Characters().CountShapes(), 6);
    CChar bold;
    bold.EditStyle().m_height = 9.0;

    // Positions include the space: C, D and E stand at 3, 4 and 5. The range 2 to 5 starts on the
    // space and excludes its end, so only C and D change.
    t.ApplyStyleToRange(bold, 2, 5, TRUE);
    EXPECT_EQ(StyledCodes(t, 9.0), (std::vector<int>{'C', 'D'}));
    EXPECT_NE(t.m_style.Style().m_height, 9.0);

    // An end of -1 reaches to the end of the string. A range over the whole text also changes the
    // text's own style, which the partial range above left alone.
    t.ApplyStyleToRange(bold, 0, -1, TRUE);
    EXPECT_EQ(StyledCodes(t, 9.0).size(), 6u);
    EXPECT_EQ(t.m_style.Style().m_height, 9.0);

    // Positions count bytes of the string; spaces and line ends have no character.
    auto lines = TextOf("A\r\n B");
    // B stands at byte 4 of the string, behind the line end and a space, yet 1 already finds it,
    // and 5 finds nothing.
    EXPECT_EQ(lines->GetCharacterAt(1)->m_code, 'B');
    EXPECT_EQ(lines->GetCharacterAt(0)->m_code, 'A');
    EXPECT_EQ(lines->GetCharacterAt(5), nullptr);
}

TEST(TextStyle, TakingAStyleSetsTheCombinedOutline)
{
    CText t;
    CChar style;
    // A style without a fill of its own and with an empty brush makes the text draw its outline
    // combined, and the text takes over that brush as well.
    style.EditStyle().m_ownFill = 0;
    style.SetBrush(CShapeBrush());
    t.TakeStyle(style);
    EXPECT_EQ(t.m_combined, 1);
    EXPECT_TRUE(t.GetBrush().IsEmpty());
}

TEST(TextLayers, SideChangesMirrorLinearText)
{
    struct Case {
        int kind, alignment, anchored, from, to;
        int wantAlignment, wantAnchored, wantLayer;
    };
    // Turning linear text over swaps left and right and sets anchored, even where it was 0.
    // Centred and justified text and text on a path change only their layer. A move to both sides
    // leaves the text where it was, and layers 5 and 6 do not mirror.
    const Case cases[] = {
        {kTextLinear, kAlignLeft, 0, kLayerComponentSide, kLayerSolderSide, kAlignRight, 1, kLayerSolderSide},
        {kTextLinear, kAlignRight, 1, kLayerSolderSide, kLayerComponentSide, kAlignLeft, 1, kLayerComponentSide},
        {kTextLinear, kAlignCentred, 0, kLayerComponentSide, kLayerSolderSide, kAlignCentred, 0, kLayerSolderSide},
        {kTextLinear, kAlignJustified, 0, kLayerSolderSide, kLayerComponentSide, kAlignJustified, 0,
         kLayerComponentSide},
        {kTextOnPath, kAlignLeft, 0, kLayerComponentSide, kLayerSolderSide, kAlignLeft, 0, kLayerSolderSide},
        {kTextLinear, kAlignLeft, 0, kLayerComponentSide, kLayerBothSides, kAlignLeft, 0, kLayerComponentSide},
        {kTextLinear, kAlignLeft, 0, 5, 6, kAlignLeft, 0, 6},
    };
    for (const Case& k : cases) {
        CText t;
        t.m_kind = k.kind;
        t.m_alignment = k.alignment;
        t.m_anchored = k.anchored;
        // This first move, from the default layer to the starting one, must not mirror. If it did,
        // left would become right here and left again in the next call, and the expected right
        // would be missed.
        t.SetLayer(k.from, nullptr);
        // TRUE is expected in every case, even for the move to both sides that leaves the layer
        // unchanged, so the result does not tell whether the text moved.
        EXPECT_TRUE(t.SetLayer(k.to, nullptr));
        EXPECT_EQ(t.m_alignment, k.wantAlignment) << k.from << "->" << k.to;
        EXPECT_EQ(t.m_anchored, k.wantAnchored) << k.from << "->" << k.to;
        EXPECT_EQ(t.GetLayer(), k.wantLayer) << k.from << "->" << k.to;
    }
}

TEST(CharacterLayers, FreeCharactersMirrorBetweenSides)
{
    CChar c;
    // Reaching the first side from the default layer does not mirror. The width factor therefore
    // runs 1, then -1 on the component side, then 1 again on the way back.
    c.SetLayer(kLayerSolderSide, nullptr);
    c.SetLayer(kLayerComponentSide, nullptr);
    EXPECT_DOUBLE_EQ(c.Style().m_widthFactor, -1.0);
    c.SetLayer(kLayerSolderSide, nullptr);
    EXPECT_DOUBLE_EQ(c.Style().m_widthFactor, 1.0);
    // A character ignores a move to both sides and stays on the layer it had.
    c.SetLayer(kLayerBothSides, nullptr);
    EXPECT_EQ(c.GetLayer(), kLayerSolderSide);

    CChar onPath;
    onPath.SetLayer(kLayerSolderSide, nullptr);
    // With placement 0 the character is no longer free, and the same change of side leaves its
    // width factor alone.
    onPath.m_placement = 0;
    onPath.SetLayer(kLayerComponentSide, nullptr);
    EXPECT_DOUBLE_EQ(onPath.Style().m_widthFactor, 1.0);
}

TEST(TextResets, TemplatesOfTheTools)
{
    CText board;
    board.m_string = "kept";
    board.ResetForBoard(kTextLinear, 0);
    EXPECT_EQ(board.GetLayer(), kLayerComponentSide);
    EXPECT_EQ(board.m_style.GetLayer(), kLayerComponentSide);
    // The sum is 4 when each of the four flags is 1, so one check covers them all.
    EXPECT_EQ(board.m_style.Style().m_penSet + board.m_style.Style().m_lineColourSet + board.m_style.Style().m_fillSet
                  + board.m_style.Style().m_fillColourSet,
              4);
    EXPECT_EQ(board.m_string, CString("kept"));

    CText dim;
    dim.ResetWithStyle(FALSE);
    EXPECT_EQ(dim.m_anchored, 1);
    // A fresh style is 20 high, so 5.0 shows that the reset replaced the height.
    EXPECT_DOUBLE_EQ(dim.m_style.Style().m_height, 5.0);

    CText scaled;
    scaled.m_lineSpacingMode = 1;
    scaled.m_lineSpacing = 4.0;
    scaled.m_style.EditStyle().m_spacingUnit = 1;
    scaled.m_style.EditStyle().m_spacing = 1.5;
    const double height = scaled.m_style.Style().m_height;
    // The height and a spacing with unit 1 grow with the factor, 1.5 becoming 3.0. The line
    // spacing, in mode 1, stays at 4.0.
    scaled.ScaleAttributes(2.0);
    EXPECT_DOUBLE_EQ(scaled.m_style.Style().m_height, 2 * height);
    EXPECT_DOUBLE_EQ(scaled.m_style.Style().m_spacing, 3.0);
    EXPECT_DOUBLE_EQ(scaled.m_lineSpacing, 4.0);

    CChar style;
    style.EditStyle().m_charSpacing = 2.5;
    style.EditStyle().m_height = 40.0;
    // The reset brings the height back to 20 but keeps the character spacing already set.
    style.ResetStyle(FALSE);
    EXPECT_DOUBLE_EQ(style.Style().m_charSpacing, 2.5);
    EXPECT_DOUBLE_EQ(style.Style().m_height, 20.0);
}

TEST(TextResets, ReducedEditionsDropTheEffects)
{
    // The guard comes before the text because the constructor already takes its default height
    // from the installed environment.
    EnvironmentGuard env(&ReducedEdition);
    CText t;
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_height, 3.5);
    t.m_orientation = 30.0;
    t.m_slope = 10.0;
    t.m_pathFit = 3;
    t.m_combined = 1;
    t.m_style.EditStyle().m_slant = 20.0;
    t.m_style.EditStyle().m_shadow = 1;
    t.m_style.EditStyle().m_shift = CDSize(1.0, 2.0);
    t.ApplyReducedSettings();
    EXPECT_DOUBLE_EQ(t.m_orientation, 0.0);
    EXPECT_DOUBLE_EQ(t.m_slope, 0.0);
    // The path fit goes back to 1, not to 0 like the angles and flags around it.
    EXPECT_EQ(t.m_pathFit, 1);
    EXPECT_EQ(t.m_combined, 0);
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_slant, 0.0);
    EXPECT_EQ(t.m_style.Style().m_shadow, 0);
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_shift.cx, 0.0);
}

TEST(CharacterStyle, CopyCarriesEveryLaidOutValue)
{
    CChar next;
    CChar source;
    source.m_code = 'g';
    source.m_position = CDPoint(4, -2);
    // Only the address is kept, so next is declared before the source and outlives it.
    source.m_next = &next;
    source.m_advance = CDSize(3.5, 0.25);
    source.EditStyle().m_descent = 0.75;
    source.EditStyle().m_yScale = 1.5;
    source.m_placement = kPlacementFree + 1;
    source.SetFitFactor(0.8);
    source.m_onPath = 1;
    source.EditStyle().m_scriptOffset = CDPoint(0, 0.5);

    // The return type narrows the style to its font measures, so the comparisons below use the
    // equality of that part and not that of the whole style.
    auto measures = [](const CChar& c) -> const CCharFontMeasures& { return c.Style(); };
    CChar copy;
    copy.CopyWithoutOutline(source, FALSE);
    EXPECT_TRUE(copy.Values() == source.Values());
    EXPECT_TRUE(measures(copy) == measures(source));
    // Changing one measure shows that the comparison notices this field, so the equality above was
    // not empty.
    copy.EditStyle().m_scriptOffset = CDPoint(0, 0.25);
    EXPECT_FALSE(measures(copy) == measures(source));
    // The source keeps its own measures when the copy changes.
    EXPECT_EQ(source.Style().m_scriptOffset, CDPoint(0, 0.5));
    copy.SetFitFactor(0.5);
    EXPECT_FALSE(copy.Values() == source.Values());
}

// A style copy takes the effects only when asked, and the font description only from a style
// that names a face.
TEST(CharacterStyle, StyleCopyTakesEffectsAndDescriptionOnlyWhenMeant)
{
    CChar source;
    source.EditStyle().m_fontName = "Stencil";
    source.EditStyle().m_height = 7.0;
    source.EditStyle().m_spacing = 0.5;
    source.EditStyle().m_shadow = 1;
    source.EditStyle().m_shadowOffset = CDSize(0.25, -0.25);
    source.EditStyle().m_angle = 30.0;
    source.EditStyle().m_slant = 10.0;
    source.EditStyle().m_script = 2;
    source.EditStyle().m_flipped = 1;
    source.EditStyle().m_shift = CDSize(1.0, 2.0);
    // An empty face marks a source that names no font. The first copy below must then leave
    // "Courier New" in place.
    source.EditStyle().m_logFont.SetFaceName("");

    CChar plain;
    plain.EditStyle().m_logFont.SetFaceName("Courier New");
    plain.EditStyle().m_angle = 45.0;
    // The last argument decides about the effects. With FALSE the angle stays 45 and script and
    // shift stay unset, while name, height, spacing and even the shadow are copied.
    plain.CopyStyle(source, FALSE, FALSE);
    EXPECT_EQ(plain.Style().m_fontName, CString("Stencil"));
    EXPECT_EQ(plain.Style().m_height, 7.0);
    EXPECT_EQ(plain.Style().m_spacing, 0.5);
    EXPECT_EQ(plain.Style().m_shadow, 1);
    EXPECT_EQ(plain.Style().m_shadowOffset, CDSize(0.25, -0.25));
    EXPECT_EQ(plain.Style().m_angle, 45.0);
    EXPECT_EQ(plain.Style().m_script, 0);
    EXPECT_EQ(plain.Style().m_shift, CDSize());
    EXPECT_EQ(plain.Style().m_logFont.GetFaceName(), CString("Courier New"));

    // With a face named and the last argument TRUE, the second copy brings over everything that
    // the first one held back.
    source.EditStyle().m_logFont.SetFaceName("Arial");
    plain.CopyStyle(source, FALSE, TRUE);
    EXPECT_EQ(plain.Style().m_angle, 30.0);
    EXPECT_EQ(plain.Style().m_slant, 10.0);
    EXPECT_EQ(plain.Style().m_script, 2);
    EXPECT_EQ(plain.Style().m_flipped, 1);
    EXPECT_EQ(plain.Style().m_shift, CDSize(1.0, 2.0));
    EXPECT_EQ(plain.Style().m_logFont.GetFaceName(), CString("Arial"));
}

TEST(CharacterStyle, ShadowDirections)
{
    CChar c;
    // The default offset of 5 and -5 reads as right and down: positive x points right and negative
    // y points down.
    EXPECT_EQ(c.GetShadowDirection(), kShadowRightDown);
    for (int d : {kShadowRightDown, kShadowRightUp, kShadowLeftUp, kShadowLeftDown}) {
        // Only the sizes of the offset count; the signs come from the direction. A width of -3
        // with a rightward direction still gives a shadow to the right.
        c.SetShadowDirection(CDSize(-3.0, 4.0), d);
        EXPECT_EQ(c.GetShadowDirection(), d);
        EXPECT_DOUBLE_EQ(std::fabs(c.Style().m_shadowOffset.cx), 3.0);
    }
    // 7 is not one of the four directions, so the call changes nothing and the width stays 3
    // instead of becoming 9.
    c.SetShadowDirection(CDSize(9.0, 9.0), 7);
    EXPECT_DOUBLE_EQ(std::fabs(c.Style().m_shadowOffset.cx), 3.0);
}

TEST(CharacterStyle, KerningNeedsTheSameStyle)
{
    CChar a, b;
    EXPECT_TRUE(a.IsSameStyle(&b));
    EXPECT_FALSE(a.IsSameStyle(nullptr));
    b.EditStyle().m_flipped = 1;
    EXPECT_FALSE(a.IsSameStyle(&b));
    // The flag is set back so that the font face is the only difference left for the next check.
    b.EditStyle().m_flipped = 0;
    b.EditStyle().m_logFont.SetFaceName("Arial Black");
    EXPECT_FALSE(a.IsSameStyle(&b));

    // Characters that differ only in their kerning partner are not the same character.
    CChar c, d, partner;
    d.m_next = &partner;
    EXPECT_FALSE(c.Contains(&d));
    d.m_next = nullptr;
    EXPECT_TRUE(c.Contains(&d));
}

TEST(CharacterStyle, AttributesAreRememberedOnVectorFontCharacters)
{
    // Only attributes whose apply flag is set take effect. No fill is requested, which is why
    // m_fillSet is still 0 further down.
    CAttributeRequest request;
    request.m_applyPen = 1;
    request.m_pen.SetPlainColour(RGB(0, 0, 255));
    request.m_applyFillColour = 1;
    request.m_fillColour = RGB(0, 255, 0);

    CChar vector;
    vector.EditStyle().m_ownFont = 1;
    vector.ApplyAttributes(&request, nullptr);
    EXPECT_EQ(vector.Style().m_penSet, 1);
    EXPECT_EQ(vector.Style().m_fillColourSet, 1);
    EXPECT_EQ(vector.Style().m_fillColour, RGB(0, 255, 0));
    EXPECT_EQ(vector.GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(vector.Style().m_fillSet, 0);

    CChar trueType;
    trueType.ApplyAttributes(&request, nullptr);
    // A TrueType character takes the new pen but does not record that it was set, unlike the
    // own-font character above.
    EXPECT_EQ(trueType.Style().m_penSet, 0);
    EXPECT_EQ(trueType.GetPen().m_colour, RGB(0, 0, 255));

    // Copper keeps the board's attributes; turning over to the solder side is reported.
    CChar copper;
    copper.SetLayer(kLayerComponentSide, nullptr);
    const COLORREF before = copper.GetPen().m_colour;
    CAttributeRequest toSolder;
    toSolder.m_applyLayer = 1;
    toSolder.m_layer = kLayerSolderSide;
    toSolder.m_applyPen = 1;
    toSolder.m_pen.SetPlainColour(RGB(0, 0, 255));
    copper.ApplyAttributes(&toSolder, nullptr);
    EXPECT_EQ(copper.GetLayer(), kLayerSolderSide);
    // The call writes back into the request to report the turn, so a request should not be taken
    // as unchanged after use. The pen it also asked for is ignored on copper.
    EXPECT_EQ(toSolder.m_fillChanged, 1);
    EXPECT_EQ(copper.GetPen().m_colour, before);
}

TEST(TextLayout, RecalcRestoresTheInvariants)
{
    CText t;
    t.m_kind = kTextOnPath;
    t.m_enveloped = 1;
    // Recalc turns text on a path without a path into linear text and clears an envelope flag that
    // has no envelope behind it. Such states can arise from loaded records and from settings
    // copies.
    t.Recalc();
    EXPECT_EQ(t.m_kind, kTextLinear);
    EXPECT_FALSE(t.IsEnveloped());
}
