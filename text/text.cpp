/*
 * Holds a text as a string, a text-wide style and a list of character shapes, one for each byte of
 * the string that is not a space or line break, and handles its copying, resetting, restyling,
 * layer changes and archive form. The text's own pen and brush mirror those of the style, so
 * changes pass through the style and on to the characters. Changes that affect the arrangement set
 * m_needsLayout or recalculate at once. Path, envelope and combined shape are owned guides in a
 * block that exists while at least one is set. Reading restores the fields, characters and guides
 * in stored order, then lays the text out.
 */
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <typeinfo>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "foundation/kvoblist.h"
#include "foundation/recordschema.h"
#include "foundation/typecodes.h"
#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "text/textenvironment.h"

IMPLEMENT_SERIAL(CText, CShape, 1)

namespace {

constexpr BYTE kCarriageReturn = '\r';
constexpr BYTE kLineFeed = '\n';
constexpr BYTE kSpace = ' ';
// Schema 1 stores the envelope as four corner points.
constexpr int kOldEnvelopeCorners = 4;

// Both ends count, so the copper layers must keep ids that form one unbroken run.
BOOL IsCopperLayer(int layer) { return layer >= kLayerSolderSide && layer <= kLayerBothSides; }

// Set while the characters, path or envelope of a text are being read: a text met then would
// only let a file nest texts without end.
thread_local bool g_readingTextPart = false;

// Restores the value it found rather than false, so a scope inside another leaves the outer one in
// force. The destructor also runs when a read throws, which keeps the flag from refusing the next
// text read on this thread.
class TextPartScope {
public:
    TextPartScope() : m_outer(g_readingTextPart) { g_readingTextPart = true; }
    ~TextPartScope() { g_readingTextPart = m_outer; }
    TextPartScope(const TextPartScope&) = delete;
    TextPartScope& operator=(const TextPartScope&) = delete;

private:
    bool m_outer;
};

double ClampSlope(double slope) { return std::clamp(slope, -kSlantLimit, kSlantLimit); }

// The result is a new shape that the caller owns; a null shape gives null, which SetGuide takes as
// "no guide".
CShape* DuplicateShape(const CShape* shape)
{
    return shape ? dynamic_cast<CShape*>(shape->Duplicate()) : nullptr;
}

} // namespace

CText::CText()
{
    // Reset leaves the degenerate flag and the extent alone, so a new text sets them here.
    Reset(kTextLinear, 0);
    m_degenerate = FALSE;
    m_storedExtent.SetEmpty();
}

CText::~CText() = default;

BOOL CText::RecalcDisplayExtent()
{
    // The stored extent is the bare one; the display extent is derived from it by adding the pen
    // width, so it has to be worked out again after either changes.
    SetDisplayExtent(WithPenWidth(m_storedExtent));
    return TRUE;
}

// A display extent of its own is allocated just when it differs from the stored one; without it
// the two are the same. The stored extent must therefore be set before this call, or the
// comparison is made against the old one.
void CText::SetDisplayExtent(const CDRect& display)
{
    const double kept[] = {display.left, display.top, display.right, display.bottom};
    const double stored[] = {m_storedExtent.left, m_storedExtent.top, m_storedExtent.right, m_storedExtent.bottom};
    // Compared bit by bit, so 0.0 and -0.0 count as different and the exact value is kept.
    if (std::memcmp(kept, stored, sizeof kept) == 0) {
        m_displayApart.reset();
        return;
    }
    if (!m_displayApart)
        m_displayApart = std::make_unique<CPlainExtent>();
    *m_displayApart = display;
}

// Decides which bytes own an entry in m_characters. MakeCharacters, GetCharacterAt and
// ApplyStyleToRange must agree on it, or string and list drift apart.
BOOL CText::HasCharacter(BYTE code) { return code != kCarriageReturn && code != kLineFeed && code != kSpace; }

std::string CText::StringBytes() const
{
    const std::string_view utf8(m_string.c_str());
    // Plain ASCII, the string of nearly every text, is the same bytes in both codes; a layout
    // asks for them more than once.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    return Utf8ToCp1252(utf8);
}

// ---- copies ----------------------------------------------------------------------------------

void CText::CopyCharactersFrom(const CText& other, BOOL noFill)
{
    // The old characters go before the other list is read, so other must not be this text.
    m_characters.DeleteAll();
    for (POSITION pos = other.m_characters.GetHeadPosition(); pos;) {
        const CShape* c = other.m_characters.GetNextShape(pos);
        if (CShape* copy = c ? c->CreateCopy(noFill) : nullptr)
            m_characters.AddShape(copy);
    }
}

void CText::CopyGuidesFrom(const CText& other)
{
    // Guides are copied just where the other text uses them: a path left on a text of another
    // kind, or an envelope that is switched off, becomes null here, and SetGuide frees what this
    // text held.
    SetGuide(kPathGuide, other.m_kind == kTextOnPath ? DuplicateShape(other.GetPath()) : nullptr);
    SetGuide(kEnvelopeGuide, other.m_enveloped ? DuplicateShape(other.GetEnvelope()) : nullptr);
}

void CText::CopyLayout(const CText& other)
{
    // Assigns the CTextLayout part as a whole; the layer lies outside it and is copied by hand.
    static_cast<CTextLayout&>(*this) = other;
    m_layer = other.m_layer;
}

void CText::CopyLayoutAndStyle(const CText& other, BOOL noFill)
{
    CopyLayout(other);
    m_style.CopyStyle(other.m_style, noFill, TRUE);
    // Taken from the style just copied, not from the other text's own pen and brush, so the style
    // has to be copied first.
    m_pen.CopyFrom(m_style.GetPen());
    m_brush.CopyFrom(m_style.GetBrush());
}

void CText::CopySettings(const CText& other)
{
    CopyLayoutAndStyle(other, FALSE);
    static_cast<CTextValues&>(*this) = other;
    m_degenerate = other.m_degenerate;
    // Path and envelope are dropped here even if the copied kind or flag calls for them. Callers
    // that want them add them afterwards, as CopySettingsAndGuides, CloneWithEnvelope and
    // CloneWithPath do.
    SetGuide(kPathGuide, nullptr);
    SetGuide(kEnvelopeGuide, nullptr);
}

// The copy has the settings but neither characters nor path or envelope. The caller owns it and
// must expect null when memory runs out.
CText* CText::CloneSettings() const
{
    auto* copy = new (std::nothrow) CText;
    if (copy)
        copy->CopySettings(*this);
    return copy;
}

void CText::CopySettingsAndCharacters(const CText& other)
{
    CopySettings(other);
    CopyCharactersFrom(other, FALSE);
}

void CText::CopySettingsAndGuides(const CText& other)
{
    CopySettings(other);
    CopyGuidesFrom(other);
}

void CText::CopyFrom(const CText& other)
{
    CopyLayerPenBrushFrom(other);
    static_cast<CTextValues&>(*this) = other;
    CopyLayout(other);
    m_style.CopyFrom(other.m_style, FALSE, FALSE, FALSE, TRUE);
    CopyCharactersFrom(other, FALSE);
    m_degenerate = other.m_degenerate;
    // The stored extent goes first because SetDisplayExtent compares its argument with it.
    m_storedExtent = other.m_storedExtent;
    SetDisplayExtent(other.DisplayExtentKept());
    CopyGuidesFrom(other);
}

CText* CText::CloneWithEnvelope() const
{
    auto* copy = new (std::nothrow) CText;
    if (!copy)
        return nullptr;
    copy->CopySettingsAndCharacters(*this);
    // Set after the settings, whose copying clears the guides. The envelope is duplicated whether
    // or not m_enveloped is set, unlike in CopyGuidesFrom.
    copy->SetGuide(kEnvelopeGuide, DuplicateShape(GetEnvelope()));
    return copy;
}

CText* CText::CloneWithPath() const
{
    auto* copy = new (std::nothrow) CText;
    if (!copy)
        return nullptr;
    copy->CopySettingsAndCharacters(*this);
    // Likewise after the settings, and whatever the kind of the text: a path kept on a linear text
    // comes along.
    copy->SetGuide(kPathGuide, DuplicateShape(GetPath()));
    return copy;
}

void CText::CopyAll(const CText& other)
{
    CopySettingsAndGuides(other);
    CopyCharactersFrom(other, FALSE);
    // The copied characters are recalculated one by one; the list can hold null entries as far as
    // this loop is concerned, and they are skipped.
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            c->Recalc();
    SetGuide(kCombinedGuide, nullptr);
    if (other.m_combined && other.GetCombinedShape()) {
        SetGuide(kCombinedGuide, DuplicateShape(other.GetCombinedShape()));
        if (GetCombinedShape())
            GetCombinedShape()->Recalc();
    }
    // Extents are taken over last, so the recalculations above do not decide them; the text itself
    // is not laid out again.
    m_storedExtent = other.m_storedExtent;
    SetDisplayExtent(other.DisplayExtentKept());
}

void CText::CopyAllKeepCalc(const CText& other, BOOL noFill)
{
    CopySettingsAndGuides(other);
    CopyCharactersFrom(other, noFill);
    SetGuide(kCombinedGuide, other.GetCombinedShape() ? other.GetCombinedShape()->CreateCopy(noFill) : nullptr);
    // Unlike CopyAll, nothing is recalculated and the extent is left empty. Dropping the separate
    // display extent makes the display extent follow the empty one.
    m_storedExtent.SetEmpty();
    m_displayApart.reset();
}

CKVObject* CText::Duplicate() const
{
    auto* copy = new (std::nothrow) CText;
    if (copy)
        copy->CopyAll(*this);
    return copy;
}

CShape* CText::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CText;
    if (copy)
        copy->CopyAllKeepCalc(*this, withoutFill);
    return copy;
}

// ---- resets ----------------------------------------------------------------------------------

void CText::Reset(int kind, int styleArgument)
{
    // Puts layout, style, pen and brush back to their starting values. The string, the characters
    // and the layer are not touched; ClearText removes the first two.
    m_insertion = CDPoint();
    m_wordSpacing = 1.0;
    m_lineSpacingMode = 0;
    m_lineSpacing = 1.0;
    m_orientation = m_slope = 0.0;
    m_alignment = kAlignLeft;
    m_anchored = 0;
    m_pathType = kPathTypeOrientate;
    m_pathFit = kPathFitCharSpacing;
    m_pathPosition = kPathPositionAbove;
    m_pathOffset = m_pathAlong = 0.0;
    m_combined = 0;
    m_kind = kind;
    m_style.Reset(styleArgument);
    SetGuide(kPathGuide, nullptr);
    m_enveloped = 0;
    m_envelopeRect.SetEmpty();
    SetGuide(kEnvelopeGuide, nullptr);
    m_pen.SetDefault();
    m_brush.SetSolid();
}

void CText::ResetWithStyle(BOOL useApplicationHeight)
{
    Reset(kTextLinear, 0);
    // Has to follow Reset, which clears the flag.
    m_anchored = 1;
    m_style.ResetForDimension(useApplicationHeight);
}

void CText::ResetForBoard(int kind, int styleArgument)
{
    Reset(kind, styleArgument);
    // Layer and style flags are set after Reset, which gives the style its starting values. The
    // four flags mark pen, line colour, fill and fill colour as set, as ApplyLayerStyle does for
    // copper layers.
    m_layer = kLayerComponentSide;
    m_style.SetLayer(kLayerComponentSide, nullptr);
    CCharStyleData& style = m_style.EditStyle();
    style.m_penSet = style.m_lineColourSet = style.m_fillSet = style.m_fillColourSet = 1;
}

void CText::ResetKeepKind()
{
    const int kind = m_kind;
    Reset(kind, 0);
    m_style.ResetStyle(TRUE);
}

void CText::ApplyReducedSettings()
{
    // With reduced settings in use, spacing, rotation, slope, path options and effects fall back
    // to plain values; alignment, insertion point and kind stay. The brush setting below applies
    // in both cases.
    if (UsesReducedTextSettings()) {
        m_wordSpacing = m_lineSpacing = 1.0;
        m_lineSpacingMode = m_anchored = 0;
        m_orientation = m_slope = 0.0;
        m_pathType = m_pathPosition = 0;
        m_pathOffset = m_pathAlong = 0.0;
        m_combined = 0;
        m_pathFit = kPathFitCharSpacing;
        m_style.ResetEffects();
    }
    m_brush.ApplyKindSetting(1);
}

void CText::ClearText()
{
    // String and characters go together, since characters are found by walking the string's bytes
    // alongside the list.
    m_characters.DeleteAll();
    m_string.Empty();
}

void CText::ScaleAttributes(double factor)
{
    m_style.ScaleStyle(factor);
    m_pen.Scale(factor);
    m_brush.ScaleFill(factor);
}

// ---- character style -------------------------------------------------------------------------

void CText::MakeCharacters()
{
    // Rebuilds the list from the string with the text's style, so styles given to single
    // characters are lost. "A B" followed by a carriage return and line feed makes two characters,
    // A and B. Positions come with the next layout.
    m_characters.DeleteAll();
    for (char byte : StringBytes()) {
        const auto code = static_cast<BYTE>(byte);
        if (!HasCharacter(code))
            continue;
        auto* c = new (std::nothrow) CChar;
        // Characters added before the throw stay in the list, which is then shorter than the
        // string calls for.
        if (!c)
            ThrowOutOfMemory();
        c->CopyWithOutline(m_style, FALSE);
        // Set after the copy, so that these values hold whatever the style carries.
        c->m_placement = kPlacementFree;
        c->m_fitMode = kFitNone;
        c->m_code = code;
        m_characters.AddShape(c);
    }
    m_needsLayout = TRUE;
}

void CText::TakeStyle(const CChar& style)
{
    // Changes the text's style, pen and brush but not the existing characters;
    // ApplyStyleToAllCharacters hands the style on to them. A style with a fill of its own
    // switches the combined shape off.
    m_style.CopyStyle(style, FALSE, TRUE);
    m_combined = style.Style().m_ownFill ? 0 : 1;
    m_pen.CopyFrom(m_style.GetPen());
    m_brush.CopyFrom(m_style.GetBrush());
}

// The index counts bytes of the 8-bit string, spaces and line breaks included. A byte without a
// character yields the next one that has it: in "A B", index 1 is the space and gives B. Past the
// last character the result is null.
CChar* CText::GetCharacterAt(int index) const
{
    // Characters follow the printable bytes of the string one for one.
    const std::string bytes = StringBytes();
    POSITION pos = m_characters.GetHeadPosition();
    for (int i = 0; i < static_cast<int>(bytes.size()) && pos; ++i) {
        if (!HasCharacter(static_cast<BYTE>(bytes[static_cast<size_t>(i)])))
            continue;
        CShape* shape = m_characters.GetNextShape(pos);
        if (i >= index)
            return dynamic_cast<CChar*>(shape);
    }
    return nullptr;
}

// Start and end are byte positions with end left out: in "A B", 0 to 2 covers A and the space, so
// just A changes. Part of a text changes its characters alone; the text's own style, pen and brush
// change when the whole text is meant.
void CText::ApplyStyleToRange(const CChar& style, int start, int end, BOOL withEffects)
{
    const std::string bytes = StringBytes();
    const int length = static_cast<int>(bytes.size());
    // An empty range counts as the whole text. With 5 bytes, (2, 2), (5, 9), (0, -1) and (0, 5)
    // are whole; (3, -1) is not, and as no index lies below -1 it changes nothing.
    const bool whole = start == end || start == length || (start == 0 && (end == -1 || end == length));
    if (whole) {
        // The text's style takes the effects in any case; withEffects governs just the characters.
        m_style.CopyStyle(style, FALSE, TRUE);
        m_pen.CopyFrom(m_style.GetPen());
        m_brush.CopyFrom(m_style.GetBrush());
        for (POSITION pos = m_characters.GetHeadPosition(); pos;)
            if (auto* c = dynamic_cast<CChar*>(m_characters.GetNextShape(pos)))
                c->CopyStyle(style, FALSE, withEffects);
        m_needsLayout = TRUE;
        return;
    }
    POSITION pos = m_characters.GetHeadPosition();
    for (int i = 0; i < length && pos; ++i) {
        if (!HasCharacter(static_cast<BYTE>(bytes[static_cast<size_t>(i)])))
            continue;
        CShape* shape = m_characters.GetNextShape(pos);
        // Nearly always a character itself, which needs no search of the class tree.
        auto* c = shape && typeid(*shape) == typeid(CChar) ? static_cast<CChar*>(shape) : dynamic_cast<CChar*>(shape);
        if (c && i >= start && i < end)
            c->CopyStyle(style, FALSE, withEffects);
    }
    m_needsLayout = TRUE;
}

void CText::ApplyStyleToAllCharacters()
{
    // Overwrites styles set on single characters with the text's own, effects included.
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (auto* c = dynamic_cast<CChar*>(m_characters.GetNextShape(pos)))
            c->CopyStyle(m_style, FALSE, TRUE);
    m_needsLayout = TRUE;
}

// The pen is kept in three places that must agree. Without the style's share, the next TakeStyle,
// ApplyAttributes or settings copy would refill m_pen from the style and bring the old pen back.
void CText::SetPen(const CShapePen& pen)
{
    m_pen.CopyFrom(pen);
    m_style.SetPen(pen);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            c->SetPen(pen);
}

// Kept in step in the same three places as the pen, for the same reason.
void CText::SetBrush(const CShapeBrush& brush)
{
    m_brush.CopyFrom(brush);
    m_style.SetBrush(brush);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            c->SetBrush(brush);
}

// ---- layers ----------------------------------------------------------------------------------

BOOL CText::SetLayer(int layerId, CLayerRules* layers)
{
    // Refused layers return FALSE before anything has changed. A request for both sides returns
    // TRUE but leaves the text where it is.
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    // A text never lies on both sides at once.
    if (layerId == kLayerBothSides)
        return TRUE;
    BOOL mirrored = FALSE;
    BOOL result = TRUE;
    if (m_kind == kTextLinear) {
        // Compared with the old layer, which is why m_layer is not assigned until further down.
        const bool sideChange = (m_layer == kLayerComponentSide && layerId == kLayerSolderSide)
            || (m_layer == kLayerSolderSide && layerId == kLayerComponentSide);
        if (sideChange) {
            // Seen from the other side the lines run the other way; the insertion point stays
            // where the reader's line starts.
            if (m_alignment == kAlignLeft)
                m_alignment = kAlignRight;
            else if (m_alignment == kAlignRight)
                m_alignment = kAlignLeft;
            // True after either swap; a centred text keeps its anchoring as it was.
            if (m_alignment == kAlignLeft || m_alignment == kAlignRight)
                m_anchored = 1;
            mirrored = TRUE;
        }
        m_needsLayout = TRUE;
    } else {
        m_style.StoreLayer(layerId);
    }
    // The layer rules are held back from style, characters and combined shape; the text applies
    // them itself at the end through ApplyLayerStyle.
    result = m_style.SetLayer(layerId, nullptr);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            result = c->SetLayer(layerId, nullptr);
    if (m_combined && GetCombinedShape())
        result = GetCombinedShape()->SetLayer(layerId, nullptr);
    // Must come before ApplyLayerStyle, which looks up the colour by m_layer.
    m_layer = layerId;
    if (layers)
        return ApplyLayerStyle(layers);
    if (mirrored)
        Recalc();
    return result;
}

BOOL CText::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    if (!request)
        return FALSE;
    // The layer goes first, because it may bring its own colours; the pen and fill asked for are
    // then put on top of them.
    if (request->m_applyLayer)
        SetLayer(request->m_layer, layers);
    // The layer is the text's own business, done above; the style and the characters take the
    // pen and fill, so that a vector font's glyphs give up their designed pens and fills for
    // the ones the user chose, at this layout and every later one.
    CAttributeRequest looks(*request);
    looks.m_applyLayer = 0;
    // Taken after the layer change, so the comparisons below see just what the pen and fill part
    // of the request did.
    const CShapePen penBefore(m_pen);
    const CShapeBrush brushBefore(m_brush);
    m_style.ApplyAttributes(&looks, layers);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            c->ApplyAttributes(&looks, layers);
    // The style has worked the request out; the text's own pen and brush follow it rather than
    // applying the request a second time.
    m_pen.CopyFrom(m_style.GetPen());
    m_brush.CopyFrom(m_style.GetBrush());
    if (m_brush.Differs(brushBefore))
        request->m_fillChanged = 1;
    if (looks.m_applyPen || looks.m_applyPenColour || looks.m_applyFill || looks.m_applyFillColour)
        Recalc();
    // Reports that the request emptied a fill that was there, on a text whose pen was none before
    // it.
    return request->m_applyFill && m_brush.IsEmpty() && !brushBefore.IsEmpty() && penBefore.IsNone();
}

BOOL CText::ApplyLayerStyle(CLayerRules* layers)
{
    // Returns FALSE with nothing changed when there are no rules, the layer does not lend its
    // colour, or its id is unknown.
    if (!layers || !layers->UsesColour(m_layer))
        return FALSE;
    const CLayer* layer = layers->FindById(m_layer);
    if (!layer)
        return FALSE;
    // Worked out on copies, so that the text, its style and its characters get the finished pen
    // and brush in one step at the end.
    CShapePen pen(m_pen);
    CShapeBrush brush(m_brush);
    if (IsCopperLayer(m_layer)) {
        CCharStyleData& style = m_style.EditStyle();
        // On copper, pen and fill are replaced outright. On other layers further down just the
        // colour changes: a pen that is none stays none and an empty fill stays empty.
        style.m_penSet = style.m_lineColourSet = style.m_fillSet = style.m_fillColourSet = 1;
        pen.SetPlainColour(layer->m_colour);
        // Single-line letters are not filled on copper.
        if (m_style.Style().m_ownFont)
            brush.SetNone();
        else
            brush.SetSolidColour(layer->m_colour);
    } else {
        if (!pen.IsNone())
            pen.m_colour = layer->m_colour;
        if (!brush.IsEmpty())
            brush.SetFillColour(layer->m_colour);
        // A vector font's glyphs carry the colours of their design: the layer's colour stands
        // in for them as a colour the user set, on the style and on every character.
        const auto lendColour = [&](CChar& c) {
            if (!c.Style().m_ownFont)
                return;
            CCharStyleData& style = c.EditStyle();
            if (!pen.IsNone())
                style.m_lineColourSet = 1;
            if (!brush.IsEmpty()) {
                style.m_fillColourSet = 1;
                style.m_fillColour = layer->m_colour;
            }
        };
        // The flags are set before the pen and brush are handed over below, so the recalculation
        // already finds them.
        lendColour(m_style);
        for (POSITION pos = m_characters.GetHeadPosition(); pos;)
            if (auto* c = dynamic_cast<CChar*>(m_characters.GetNextShape(pos)))
                lendColour(*c);
    }
    SetPenAndBrushRecalc(pen, brush);
    return TRUE;
}

BOOL CText::MoveOffCopperLayers()
{
    // Acts on texts lying on both sides and answers FALSE for the rest.
    if (m_layer != kLayerBothSides)
        return FALSE;
    // The move off Both Sides is the one layer change a text must accept from there.
    m_layer = kLayerComponentSide;
    // Goes round this class's own SetLayer, so there is no permission check and no swap of the
    // alignment.
    m_style.SetLayer(kLayerComponentSide, nullptr);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            c->SetLayer(kLayerComponentSide, nullptr);
    m_needsLayout = TRUE;
    return TRUE;
}

void CText::ApplyTransformParams(CTransformParams* params) { LayOut(params, FALSE, FALSE); }

// The answers split on the layer. Off copper a text is a drawing object and turns into a path if
// it has a fill, into a track if it has none; on copper it has no members and can just be
// converted from the board.
BOOL CText::IsDrawingObject() const { return !IsCopperLayer(m_layer); }
int CText::GetMemberCount() const { return IsCopperLayer(m_layer) ? 0 : 1; }
BOOL CText::CanConvertToPath() const { return !IsCopperLayer(m_layer) && !m_brush.IsEmpty(); }
BOOL CText::CanConvertToTrack() const { return !IsCopperLayer(m_layer) && m_brush.IsEmpty(); }
BOOL CText::CanConvertFromBoard() const { return IsCopperLayer(m_layer); }

// ---- storage ---------------------------------------------------------------------------------

void CText::ReadCharacters(CArchive& ar, int abortMode, int* abortFlag)
{
    {
        // The scope ends with the read, before the styles are compared.
        TextPartScope scope;
        m_characters.SerializeEx(ar, abortMode, abortFlag);
    }
    // Every character was read with a style of its own; those with their predecessor's style
    // (or the text's) share one.
    const CChar* previous = &m_style;
    for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
        CShape* shape = m_characters.GetNextShape(pos);
        // Nearly always a character itself, which needs no search of the class tree.
        auto* c = shape && typeid(*shape) == typeid(CChar) ? static_cast<CChar*>(shape) : dynamic_cast<CChar*>(shape);
        // Refusing other shapes here is what lets code such as CMissingFonts::NoteText cast the
        // members without asking.
        if (!c)
            AfxThrowArchiveException(CArchiveException::badClass);
        // The predecessor is tried first, then the text's style. With text style S and characters
        // S, S, B, S, the first two share S, B keeps its own, and the last fails against B but
        // finds S again through the text.
        c->ShareStyleWith(*previous);
        if (!c->SharesStyleWith(*previous))
            c->ShareStyleWith(m_style);
        previous = c;
    }
}

// A missing shape and one of a type that is not stored give the same null code, so the writer
// treats both as no guide.
WORD CText::GuideCode(const CShape* guide)
{
    const WORD code = guide ? CKVObList::TypeCodeOf(guide, TRUE) : WORD(kTypeCodeNull);
    return code == kTypeCodeNotStored ? WORD(kTypeCodeNull) : code;
}

// Takes ownership of the shape and frees the one held before. Setting null on a text without
// guides allocates nothing.
void CText::SetGuide(int which, CShape* shape)
{
    if (!m_guides) {
        if (!shape)
            return;
        m_guides = std::make_unique<CTextGuides>();
    }
    m_guides->shapes[which].reset(shape);
    DropEmptyGuides();
}

// May create a block with nothing in it, so callers finish with DropEmptyGuides. The reference is
// good until the block is freed.
std::unique_ptr<CShape>& CText::GuideSlot(int which)
{
    if (!m_guides)
        m_guides = std::make_unique<CTextGuides>();
    return m_guides->shapes[which];
}

void CText::DropEmptyGuides()
{
    if (!m_guides)
        return;
    for (const std::unique_ptr<CShape>& shape : m_guides->shapes)
        if (shape)
            return;
    // Keeps the rule that a block exists just while it holds a shape, so texts without guides
    // carry a null pointer.
    m_guides.reset();
}

void CText::SerializeGuide(CArchive& ar, WORD schema, int which, int abortMode, int* abortFlag)
{
    if (ar.IsStoring()) {
        CShape* guide = Guide(which);
        // The null code is a fallback: SerializeEx calls this for storing after checking that the
        // guide has a code, and the reader below rejects null.
        const WORD code = GuideCode(guide);
        ar << code;
        if (code != kTypeCodeNull)
            guide->SerializeEx(ar, abortMode, abortFlag);
        return;
    }
    SetGuide(which, nullptr);
    // Read in place, so that a shape read in part belongs to the text as before.
    std::unique_ptr<CShape>& guide = GuideSlot(which);
    {
        TextPartScope scope;
        // Older records hold the shape as an archive object with its class; newer ones hold a type
        // code followed by the shape's own data.
        if (schema < kTextSchemaTypeCoded) {
            CShape* shape = nullptr;
            ar >> shape;
            guide.reset(shape);
        } else {
            WORD code = 0;
            ar >> code;
            // Null, text and character codes cannot stand for a guide and are refused before a
            // shape is made.
            if (code == kTypeCodeNull || code == kTypeCodeText || code == kTypeCodeChar)
                ThrowTooNewVersion(this);
            guide.reset(NewShapeByTypeCode(code));
            if (!guide)
                ThrowTooNewVersion(this);
            guide->SerializeEx(ar, abortMode, abortFlag);
        }
    }
    // Asked before DropEmptyGuides, which may free the block that guide refers to; guide must not
    // be used after that call. The older form can bring in a character, since its class is not
    // checked before reading.
    const bool character = guide && dynamic_cast<CChar*>(guide.get());
    DropEmptyGuides();
    if (character)
        AfxThrowArchiveException(CArchiveException::badClass);
}

void CText::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Callers may pass no flag; a local one then carries an abort through the nested calls, and
    // the tests below need no null check.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        // The save-as version picks the schema, and with it whether the combined flag is written
        // further down. The reader takes its branches from this value, so a change of order here
        // needs a new schema.
        const WORD schema = AppSettings().m_saveAsVersion >= 2 ? kTextSchemaCombined : kTextSchemaTypeCoded;
        // A text along a path that has lost its path is stored as the linear text it lays out as.
        const int kind = m_kind == kTextOnPath && GuideCode(GetPath()) == kTypeCodeNull ? kTextLinear : m_kind;
        ar << schema << static_cast<WORD>(kind) << m_string;
        m_insertion.SerializeEx(ar, abortMode, abortFlag);
        ar << m_wordSpacing << static_cast<WORD>(m_lineSpacingMode) << m_lineSpacing << m_orientation << m_slope
           << static_cast<WORD>(m_alignment) << static_cast<BYTE>(m_anchored);
        if (kind == kTextOnPath) {
            ar << static_cast<WORD>(m_pathType) << static_cast<WORD>(m_pathFit) << static_cast<WORD>(m_pathPosition)
               << m_pathOffset << m_pathAlong;
        }
        m_style.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        m_characters.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        if (schema >= kTextSchemaCombined)
            ar << static_cast<BYTE>(m_combined);
        if (kind == kTextOnPath)
            SerializeGuide(ar, schema, kPathGuide, abortMode, abortFlag);
        // An envelope whose shape cannot be stored is written as switched off, since the reader
        // would refuse a null code.
        const bool enveloped = m_enveloped && GuideCode(GetEnvelope()) != kTypeCodeNull;
        ar << static_cast<BYTE>(enveloped ? 1 : 0);
        if (enveloped) {
            m_envelopeRect.SerializeEx(ar, abortMode, abortFlag);
            SerializeGuide(ar, schema, kEnvelopeGuide, abortMode, abortFlag);
        }
        PollAbort(abortMode, abortFlag);
        return;
    }

    // Also catches a text that comes in through the older object form, which names no type code to
    // check beforehand.
    if (g_readingTextPart)
        AfxThrowArchiveException(CArchiveException::badClass);
    const WORD schema = ReadSchema(ar, kTextSchemaFirst, kTextSchemaLast, this);
    WORD w = 0;
    BYTE b = 0;
    ar >> w;
    // Words are read back as signed: 0xFFFF becomes -1, not 65535. The other enumerated fields go
    // the same way.
    m_kind = static_cast<SHORT>(w);
    // The kind decides which rows follow; an unknown one leaves the rest unreadable.
    if (m_kind < kTextLinear || m_kind > kTextOnPath)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar >> m_string;
    m_insertion.SerializeEx(ar, abortMode, abortFlag);
    // The first schema has no style record; font, height, width and spacing lie between the
    // insertion point and the word spacing.
    if (schema == kTextSchemaFirst) {
        m_style.EditStyle().m_logFont.SerializeEx(ar, abortMode, abortFlag);
        ar >> w;
        m_style.EditStyle().m_heightMode = static_cast<SHORT>(w);
        ar >> m_style.EditStyle().m_height >> m_style.EditStyle().m_widthFactor;
        ar >> w;
        m_style.EditStyle().m_spacingMode = static_cast<SHORT>(w);
        ar >> w;
        m_style.EditStyle().m_spacingUnit = static_cast<SHORT>(w);
        ar >> m_style.EditStyle().m_spacing;
        RequireWithinRange({m_style.EditStyle().m_height, m_style.EditStyle().m_widthFactor,
                            m_style.EditStyle().m_spacing});
    }
    ar >> m_wordSpacing >> w;
    m_lineSpacingMode = static_cast<SHORT>(w);
    ar >> m_lineSpacing >> m_orientation >> m_slope >> w;
    m_alignment = static_cast<SHORT>(w);
    // Checked as soon as the values are in, before the layout computes with them.
    RequireWithinRange({m_insertion.x, m_insertion.y, m_wordSpacing, m_lineSpacing, m_orientation, m_slope});
    if (schema < kTextSchemaCombined)
        m_slope = ClampSlope(m_slope);
    if (schema == kTextSchemaFirst) {
        // The first schema had one slope for both, so the slant copies it, after the clamp above.
        m_style.EditStyle().m_slant = m_slope;
        m_anchored = 1;
        ar >> w;
        m_style.EditStyle().m_script = static_cast<SHORT>(w);
        // Values the first schema does not hold are given fixed starting values, so nothing
        // remains from the text's earlier state.
        m_style.EditStyle().m_flipped = 0;
        m_style.EditStyle().m_shift = CDSize();
        m_style.m_placement = kPlacementFree;
        m_style.m_fitMode = kFitNone;
        ar >> w;   // no longer used
        m_pathType = kPathTypeOrientate;
        m_pathFit = kPathFitCharSpacing;
        m_pathPosition = kPathPositionAbove;
        m_pathOffset = m_pathAlong = 0.0;
        m_style.ClampValues();
    } else {
        ar >> b;
        m_anchored = b;
        // The path rows exist just for this kind; reading them for another would shift the rest of
        // the record.
        if (m_kind == kTextOnPath) {
            ar >> w;
            m_pathType = static_cast<SHORT>(w);
            ar >> w;
            m_pathFit = static_cast<SHORT>(w);
            ar >> w;
            m_pathPosition = static_cast<SHORT>(w);
            ar >> m_pathOffset >> m_pathAlong;
            RequireWithinRange({m_pathOffset, m_pathAlong});
        }
        m_style.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
    }
    // The style must be complete by now, because characters equal to it are made to share it.
    ReadCharacters(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // Schemas without the flag read as not combined.
    m_combined = 0;
    if (schema >= kTextSchemaCombined) {
        ar >> b;
        m_combined = b;
    }
    SetGuide(kPathGuide, nullptr);
    if (m_kind == kTextOnPath)
        SerializeGuide(ar, schema, kPathGuide, abortMode, abortFlag);
    ar >> b;
    m_enveloped = b;
    SetGuide(kEnvelopeGuide, nullptr);
    m_envelopeRect.SetEmpty();
    if (schema == kTextSchemaFirst) {
        // The old corner form: kept only while no curve shape can take it, so the text loses
        // its envelope and lays out plain.
        m_envelopeRect.SerializeEx(ar, abortMode, abortFlag);
        // The four corners are read into one point and dropped; they have to be read to reach what
        // follows.
        CDPoint corner;
        for (int i = 0; i < kOldEnvelopeCorners; ++i)
            corner.SerializeEx(ar, abortMode, abortFlag);
    } else if (schema == kTextSchemaWithStyle) {
        // In this schema the rectangle and the byte telling whether a shape follows are there even
        // when m_enveloped is 0.
        m_envelopeRect.SerializeEx(ar, abortMode, abortFlag);
        ar >> b;
        if (b) {
            CShape* shape = nullptr;
            ar >> shape;
            SetGuide(kEnvelopeGuide, shape);
        }
    } else if (m_enveloped) {
        m_envelopeRect.SerializeEx(ar, abortMode, abortFlag);
        SerializeGuide(ar, schema, kEnvelopeGuide, abortMode, abortFlag);
    }
    // Older records can hold a null shape. The text then falls back to linear or plain, so that
    // the layout below does not meet a kind or flag without its guide.
    if (m_kind == kTextOnPath && !GetPath())
        m_kind = kTextLinear;
    if (m_enveloped && !GetEnvelope())
        m_enveloped = 0;
    // A loaded text is laid out at once, under the archive's abort state. An empty one (the
    // tool templates) has nothing to lay out and keeps its style as it was read, so that it is
    // written back byte for byte.
    if (m_string.IsEmpty()) {
        // Characters that came with an empty string match no byte of it and are dropped.
        m_characters.DeleteAll();
        PollAbort(abortMode, abortFlag);
        return;
    }
    CTransformParams params(FALSE);
    params.m_abortMode = abortMode;
    // The parameters hold the flag by value, so it is copied in here and copied back after the
    // layout; otherwise an abort during layout would be lost to the caller.
    params.m_abortFlag = abortFlag ? *abortFlag : 0;
    ApplyTransformParams(&params);
    if (abortFlag)
        *abortFlag = params.m_abortFlag;
}

// Makes the same trip through a word as storing and reading, then applies the reader's test. A
// kind of 65537 would be stored as 1, so 1 is what gets tested.
bool CText::ReadsBack() const
{
    const auto kind = static_cast<SHORT>(static_cast<WORD>(m_kind));
    return kind >= kTextLinear && kind <= kTextOnPath;
}

bool CText::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    // The spacings and the path's offsets are lengths the layout multiplies out; the style and
    // every character keep records of their own.
    if (!PlacedPointWithinRange(place, CDPoint(m_insertion.x, m_insertion.y)) ||
        !ScaledWithinRange(scale, {m_wordSpacing, m_lineSpacing, m_pathOffset, m_pathAlong}) ||
        !ScaledWithinRange(1.0, {m_orientation, m_slope}) || !m_style.StoredValuesWithinRange(place, scale))
        return false;
    // Reached when the text's own values pass; the orientation and slope among them are tested at
    // scale 1.0, as they do not grow with the drawing. The first character out of range decides,
    // and null entries are passed over.
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (const CShape* c = m_characters.GetNextShape(pos); c && !c->StoredValuesWithinRange(place, scale))
            return false;
    return true;
}
