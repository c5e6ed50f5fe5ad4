#include "text/char.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/group.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/polycurve.h"
#include "text/glyphmap.h"
#include "text/glyphoutline.h"
#include "text/textenvironment.h"

IMPLEMENT_SERIAL(CChar, CShape, 1)

namespace {

// Keeps a magnitude away from zero and below the limit, the sign kept (zero counts as positive).
double ClampMagnitude(double value)
{
    const double sign = std::signbit(value) && value != 0.0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(value);
    if (magnitude < kStyleMinMagnitude)
        return sign * kStyleMinMagnitude;
    if (magnitude > kStyleMaxMagnitude)
        return sign * kStyleMaxMagnitude;
    return value;
}

BOOL IsCopperLayer(int layer) { return layer >= kLayerSolderSide && layer <= kLayerBothSides; }

// Brush kinds that paint an inside: hatch, graduated, texture and pattern.
constexpr int kFirstAreaFillKind = 2;
constexpr int kLastAreaFillKind = 5;

} // namespace


CChar::CChar() { Reset(); }

CCharStyleData& CChar::EditStyle()
{
    FreezePendingOutline();
    if (!m_styleData)
        m_styleData = CCharStyleRef::Make(CCharStyleData());
    else if (m_styleData.use_count() > 1)
        m_styleData = CCharStyleRef::Make(*m_styleData);
    // The only holder: the block is this character's own.
    return const_cast<CCharStyleData&>(*m_styleData);
}

void CChar::SetMeasures(const CCharFontMeasures& measures)
{
    if (static_cast<const CCharFontMeasures&>(*m_styleData) == measures)
        return;
    static_cast<CCharFontMeasures&>(EditStyle()) = measures;
}

void CChar::ShareStyleThrough(CCharStyleRef& kept)
{
    if (kept && kept != m_styleData && kept->Interchangeable(*m_styleData))
        m_styleData = kept;
    else
        kept = m_styleData;
}

void CChar::ShareStyleWith(const CChar& other)
{
    if (m_styleData != other.m_styleData && m_styleData->Interchangeable(*other.m_styleData))
        m_styleData = other.m_styleData;
}

CChar::~CChar()
{
    DeleteOutline();
    DropSide();
}

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

CChar::CCharSide::CCharSide() = default;
CChar::CCharSide::~CCharSide() = default;

void CChar::SetPlacementAngleOnSide(double angle)
{
    Side().placementAngle = angle;
    DropSideIfEmpty();
}

void CChar::SetFitFactorOnSide(double factor)
{
    Side().fitFactor = factor;
    DropSideIfEmpty();
}

CCharValues CChar::Values() const
{
    CCharValues values;
    static_cast<CCharKeptValues&>(values) = *this;
    values.m_placementAngle = PlacementAngle();
    values.m_fitFactor = FitFactor();
    return values;
}

void CChar::SetValues(const CCharValues& values)
{
    static_cast<CCharKeptValues&>(*this) = values;
    SetPlacementAngle(values.m_placementAngle);
    SetFitFactor(values.m_fitFactor);
}

namespace {

CDRect Grown(CDRect extent, double growth)
{
    if (growth != 0.0)
        extent.Inflate(growth, growth);
    return extent;
}

} // namespace

CDRect CChar::StoredExtent() const { return m_extent; }

CDRect CChar::DisplayExtent() const
{
    if (SideRecord() && SideRecord()->displayExtent)
        return *SideRecord()->displayExtent;
    // What Inflate does, without a rectangle made to be grown.
    const double g = m_extentGrowth;
    if (g == 0.0)
        return m_extent;
    return CDRect(m_extent.left - g, m_extent.top + g, m_extent.right + g, m_extent.bottom - g);
}

BOOL CChar::RecalcDisplayExtent()
{
    SetExtentsGrown(StoredExtent(), PenGrowth());
    return TRUE;
}

void CChar::SetExtentsGrown(const CDRect& stored, double growth)
{
    m_extent = stored;
    m_extentGrowth = growth;
    if (SideRecord() && SideRecord()->displayExtent) {
        SideRecord()->displayExtent.reset();
        DropSideIfEmpty();
    }
}

void CChar::SetExtents(const CDRect& stored, CDRect display)
{
    for (const double growth : {0.0, PenGrowth(), display.right - stored.right}) {
        const CDRect grown = Grown(stored, growth);
        if (SameBits(grown.left, display.left) && SameBits(grown.top, display.top)
            && SameBits(grown.right, display.right) && SameBits(grown.bottom, display.bottom)) {
            SetExtentsGrown(stored, growth);
            return;
        }
    }
    SetExtentsGrown(stored, 0.0);
    Side().displayExtent = std::make_unique<CDRect>(display);
}

void CChar::CopyExtentsFrom(const CChar& other)
{
    if (other.SideRecord() && other.SideRecord()->displayExtent)
        SetExtents(other.StoredExtent(), *other.SideRecord()->displayExtent);
    else
        SetExtentsGrown(other.StoredExtent(), other.m_extentGrowth);
}

void COutlineSlot::SetGlyph(const CGlyphOutline* glyph)
{
    if (glyph)
        Hold(glyph);
    COutlineSlot& held = Held();
    held.DropOwnGlyph();
    held.m_word = glyph ? reinterpret_cast<std::uintptr_t>(glyph) | kGlyphMark : 0;
}

void CChar::DeleteOutline()
{
    m_pendingFilled = false;
    // Nearly every call finds nothing: a new or freshly read character.
    if (m_outline.IsEmpty())
        return;
    if (CShape* made = m_outline.Shape()) {
        delete made;
        m_outline = nullptr;
    } else {
        m_outline.DropGlyph();
    }
    if (CCharSide* side = SideRecord()) {
        side->pendingOutline.reset();
        if (side->IsEmpty())
            DropSide();
    }
}

CShape* CChar::Outline() const
{
    // An outline that cannot be made for want of memory leaves the glyph where it was, to be
    // made when next asked for, rather than a character with no outline at all.
    if (m_outline.Glyph()) {
        // The made outline takes the glyph's place, which lets the glyph go.
        CShape* made = PendingOutline().Make(m_brush);
        if (!made)
            throw std::bad_alloc();
        m_outline = made;
        m_pendingFilled = false;
    } else if (const CPendingOutline* pending = PendingFull()) {
        CShape* made = pending->Make(m_brush);
        if (!made)
            throw std::bad_alloc();
        SideRecord()->pendingOutline.reset();
        DropSideIfEmpty();
        m_outline = made;
    }
    return m_outline;
}

std::size_t CChar::OutlineNodeCount() const
{
    if (const CGlyphOutline* glyph = m_outline.Glyph())
        return glyph->Nodes().size();
    if (const CPendingOutline* pending = PendingFull())
        return pending->glyph ? pending->glyph->Nodes().size() : 0;
    const CShape* made = m_outline.Shape();
    if (!made)
        return 0;
    if (const auto* curve = dynamic_cast<const CPolyCurve*>(made))
        return static_cast<std::size_t>(curve->Nodes().GetCount());
    return static_cast<std::size_t>(std::max(1, made->GetMemberCount()));
}

const CPendingOutline& CChar::PendingOutline() const
{
    if (!m_outline.Glyph())
        return *PendingFull();
    // Asked for on every paint: the full form is put together in one place kept for it, the
    // glyph lent to it (this character holds it) rather than counted once more.
    static thread_local std::optional<CPendingOutline> made;
    const std::shared_ptr<const CGlyphOutline> lent(std::shared_ptr<const CGlyphOutline>(), m_outline.Glyph());
    made.emplace(CPendingOutline{lent, CGlyphMap(*this), m_pen, m_pendingFilled, m_layer});
    return *made;
}

void CChar::FreezePendingOutline()
{
    if (!m_outline.Glyph())
        return;
    Side().pendingOutline = std::make_unique<CPendingOutline>(
        CPendingOutline{COutlineSlot::Shared(m_outline.Glyph()), CGlyphMap(*this), m_pen, m_pendingFilled, m_layer});
    m_outline.DropGlyph();
    m_pendingFilled = false;
}

// ---- resets ----------------------------------------------------------------------------------

void CChar::ResetStyle(BOOL useApplicationHeight)
{
    DeleteOutline();
    {
        // The font choice and description stay; everything else is a new style's.
        CCharStyleData& style = EditStyle();
        const int ownFont = style.m_ownFont;
        const CString fontName = style.m_fontName;
        const CKVLogFont logFont = style.m_logFont;
        const double charSpacing = style.m_charSpacing;
        style = CCharStyleData();
        style.m_ownFont = ownFont;
        style.m_fontName = fontName;
        style.m_logFont = logFont;
        style.m_charSpacing = charSpacing;
        style.m_height = useApplicationHeight ? TextEnvironment().textHeight : kStyleHeightPlain;
    }
    ResetValues();
}

void CChar::ResetValues(BOOL withBrush)
{
    m_position = CDPoint();
    m_next = nullptr;
    m_advance = CDSize();
    m_leftBearing = m_inkWidth = 0.0;
    m_placement = kPlacementFree;
    m_fitMode = kFitNone;
    if (SideRecord()) {
        SideRecord()->placementAngle = 0.0;
        SideRecord()->fitFactor = 1.0;
        DropSideIfEmpty();
    }
    m_onPath = 0;
    m_pen.SetDefault();
    if (withBrush)
        m_brush.SetSolid();
    m_degenerate = FALSE;
}

void CChar::Reset(int) { ResetToDefault(TRUE); }

void CChar::ResetToDefault(BOOL withBrush)
{
    // The new style of the default description: every character made or read starts from it,
    // so the characters of one height share one block.
    const double height = TextHeightSetting();
    const bool plainSpacing
        = !m_styleData || (m_styleData->m_charSpacing == 0.0 && !std::signbit(m_styleData->m_charSpacing));
    if (plainSpacing) {
        DeleteOutline();
        CCharStyleRef& plain = PlainStyle();
        if (!plain || plain->m_height != height || std::signbit(plain->m_height) != std::signbit(height)) {
            CCharStyleData made;
            made.m_height = height;
            plain = CCharStyleRef::Make(std::move(made));
        }
        m_styleData = plain;
        ResetValues(withBrush);
        return;
    }
    {
        CCharStyleData& style = EditStyle();
        style.m_ownFont = 0;
        style.m_fontName.Empty();
        style.m_logFont.SetDefaults();
    }
    ResetStyle(TRUE);
}

CCharStyleRef& CChar::PlainStyle()
{
    static thread_local CCharStyleRef plain;
    return plain;
}

void CChar::ResetForRead()
{
    // A character read straight after it was made holds the plain style already. Its height
    // may be an older default than the one the application gives now, but reading always
    // replaces the height, so the environment need not be asked again.
    if (m_styleData && m_styleData == PlainStyle()) {
        DeleteOutline();
        ResetValues(FALSE);
        return;
    }
    ResetToDefault(FALSE);
}

void CChar::ResetForDimension(BOOL useApplicationHeight)
{
    Reset();
    EditStyle().m_height = useApplicationHeight ? TextEnvironment().dimensionTextHeight : kDimensionTextHeightPlain;
}

void CChar::ResetEffects()
{
    const CTextEnvironment env = TextEnvironment();
    if (env.textDialogId == kReducedTextDialogId) {
        EditStyle().m_widthFactor = 1.0;
        EditStyle().m_ownFont = 0;
        EditStyle().m_heightMode = 0;
        EditStyle().m_spacing = 0.0;
        EditStyle().m_spacingMode = 0;
        EditStyle().m_angle = 0.0;
        EditStyle().m_spacingUnit = 0;
        EditStyle().m_slant = 0.0;
        EditStyle().m_script = EditStyle().m_flipped = 0;
        EditStyle().m_shift = CDSize();
        EditStyle().m_shadowOffset = CDSize(kShadowOffsetX, kShadowOffsetY);
        m_placement = kPlacementFree;
        m_fitMode = kFitNone;
        EditStyle().m_shadowLineColour = EditStyle().m_shadowFillColour = 0;
    }
    if (!env.shadowAllowed)
        EditStyle().m_shadow = 0;
    m_brush.ApplyKindSetting(1);
}

// ---- copies ----------------------------------------------------------------------------------

void CChar::CopyStyle(const CChar& source, BOOL noFill, BOOL withEffects)
{
    // An outline not made yet takes the fill it was laid out with, not the one copied here.
    if (HasPendingOutline())
        Outline();
    // A style without a face name leaves the description as it was.
    const CCharStyleData& from = source.Style();
    if (withEffects && from.m_logFont.HasFaceName()
        && static_cast<const CCharFontMeasures&>(from) == static_cast<const CCharFontMeasures&>(Style())) {
        // The whole style, and the measures are the same: the two share the source's block.
        m_styleData = source.m_styleData;
    } else if (&from != m_styleData.get()) {
        CCharStyleData& style = EditStyle();
        static_cast<CCharStyle&>(style) = from;
        if (from.m_logFont.HasFaceName())
            style.m_logFont = from.m_logFont;
        if (withEffects)
            static_cast<CCharEffects&>(style) = from;
    }
    CopyLayerPenBrushFrom(source, noFill);
}

void CChar::CopyFrom(const CChar& source, BOOL noFill, BOOL, BOOL, BOOL withOutline)
{
    DeleteOutline();
    CopyStyle(source, noFill, TRUE);
    if (m_styleData->SameStyle(source.Style()))
        m_styleData = source.m_styleData;
    else
        SetMeasures(source.Style());
    // Nearly always neither has a side, and then neither has anything there to copy.
    static_cast<CCharKeptValues&>(*this) = source;
    if (SideRecord() || source.SideRecord()) {
        SetPlacementAngle(source.PlacementAngle());
        SetFitFactor(source.FitFactor());
    }
    CopyExtentsFrom(source);
    if (withOutline && source.m_outline.Glyph()) {
        // The values the map follows from are the source's, copied above.
        m_outline.SetGlyph(source.m_outline.Glyph());
        m_pendingFilled = source.m_pendingFilled && !noFill;
    } else if (withOutline && source.PendingFull()) {
        // An outline not made yet is copied as the making of it.
        Side().pendingOutline = std::make_unique<CPendingOutline>(*source.PendingFull());
        if (noFill)
            SideRecord()->pendingOutline->filled = false;
    } else if (withOutline && source.m_outline) {
        m_outline = source.m_outline->CreateCopy(noFill);
    }
    // Font objects are never carried by a copy: the layout finds them again, so the keep
    // flags have nothing to keep while the character holds none.
}

CChar* CChar::CloneWithoutOutline(BOOL noFill) const
{
    auto* copy = new (std::nothrow) CChar;
    if (copy)
        copy->CopyWithoutOutline(*this, noFill);
    return copy;
}

CShape* CChar::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CChar;
    if (copy)
        copy->CopyWithOutline(*this, withoutFill);
    return copy;
}

CKVObject* CChar::Duplicate() const
{
    auto* copy = static_cast<CChar*>(CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    copy->CopyExtentsFrom(*this);
    if (copy->m_outline)
        copy->m_outline->Recalc();
    return copy;
}

// ---- style values ----------------------------------------------------------------------------

BOOL CChar::IsSameStyle(const CChar* other) const
{
    if (!other)
        return FALSE;
    const CCharStyleData& a = Style();
    const CCharStyleData& b = other->Style();
    // Characters of one style share their block, which is the same style at once.
    if (&a == &b)
        return !a.m_flipped;
    if (a.m_ownFont != b.m_ownFont)
        return FALSE;
    if (a.m_ownFont ? a.m_fontName != b.m_fontName : !a.m_logFont.IsEqual(b.m_logFont))
        return FALSE;
    return a.m_heightMode == b.m_heightMode && a.m_height == b.m_height && a.m_widthFactor == b.m_widthFactor
        && a.m_angle == b.m_angle && a.m_slant == b.m_slant && a.m_script == b.m_script && !a.m_flipped
        && !b.m_flipped;
}

void CChar::ScaleStyle(double factor)
{
    EditStyle().m_height *= factor;
    if (Style().m_spacingUnit == 1)
        EditStyle().m_spacing *= factor;
    m_pen.Scale(factor);
    m_brush.ScaleFill(factor);
}

int CChar::GetShadowDirection() const
{
    const bool right = Style().m_shadowOffset.cx >= 0.0;
    const bool up = Style().m_shadowOffset.cy >= 0.0;
    if (right)
        return up ? kShadowRightUp : kShadowRightDown;
    return up ? kShadowLeftUp : kShadowLeftDown;
}

void CChar::SetShadowDirection(const CDSize& size, int direction)
{
    const double x = std::fabs(size.cx);
    const double y = std::fabs(size.cy);
    switch (direction) {
    case kShadowRightDown: EditStyle().m_shadowOffset = CDSize(x, -y); break;
    case kShadowRightUp: EditStyle().m_shadowOffset = CDSize(x, y); break;
    case kShadowLeftUp: EditStyle().m_shadowOffset = CDSize(-x, y); break;
    case kShadowLeftDown: EditStyle().m_shadowOffset = CDSize(-x, -y); break;
    default: break;
    }
}

namespace {

// Height and width factor kept away from zero and within the range; slant within its limit.
// FALSE when the style was within them.
bool ClampStyle(const CCharStyleData& style, CCharStyleData* out)
{
    const double height = ClampMagnitude(style.m_height);
    const double widthFactor = ClampMagnitude(style.m_widthFactor);
    const double slant = std::clamp(style.m_slant, -kSlantLimit, kSlantLimit);
    if (height == style.m_height && widthFactor == style.m_widthFactor && slant == style.m_slant)
        return false;
    out->m_height = height;
    out->m_widthFactor = widthFactor;
    out->m_slant = slant;
    return true;
}

} // namespace

void CChar::ClampValues()
{
    // A style within its limits stays shared.
    CCharStyleData clamped;
    if (ClampStyle(Style(), &clamped)) {
        CCharStyleData& own = EditStyle();
        own.m_height = clamped.m_height;
        own.m_widthFactor = clamped.m_widthFactor;
        own.m_slant = clamped.m_slant;
    }
}

// ---- storage ---------------------------------------------------------------------------------

void CChar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    // A read character takes the brush it was stored with whatever it had.
    if (!ar.IsStoring())
        ResetForRead();
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        const CCharStyleData& s = Style();
        const WORD schema = AppSettings().m_saveAsVersion >= 2 ? kCharSchemaOptions : kCharSchemaFlipped;
        ar << schema;
        const bool options = schema >= kCharSchemaOptions;
        if (options) {
            ar << static_cast<BYTE>(s.m_ownFont) << static_cast<BYTE>(s.m_penSet)
               << static_cast<BYTE>(s.m_lineColourSet) << static_cast<BYTE>(s.m_fillSet)
               << static_cast<BYTE>(s.m_fillColourSet);
        }
        ar << static_cast<WORD>(m_code) << m_position.x << m_position.y;
        // Older layouts know only TrueType descriptions.
        if (options && s.m_ownFont)
            ar << s.m_fontName;
        else
            CKVLogFont(s.m_logFont).SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar << static_cast<WORD>(s.m_heightMode) << s.m_height << s.m_widthFactor
           << static_cast<WORD>(s.m_spacingMode) << static_cast<WORD>(s.m_spacingUnit) << s.m_spacing << s.m_angle
           << s.m_slant << static_cast<WORD>(s.m_script) << static_cast<BYTE>(s.m_flipped) << s.m_shift.cx
           << s.m_shift.cy;
        if (options) {
            ar << static_cast<BYTE>(s.m_shadow) << static_cast<DWORD>(s.m_shadowLineColour)
               << static_cast<DWORD>(s.m_shadowFillColour) << s.m_shadowOffset.cx << s.m_shadowOffset.cy;
        }
    } else {
        const WORD schema = ReadSchema(ar, kCharSchemaFirst, kCharSchemaLast, this);
        // Read into a style of its own, then shared with the character read before when the two
        // are alike (the characters of a text nearly always are).
        CCharStyleData style = Style();
        BYTE b = 0;
        WORD w = 0;
        if (schema >= kCharSchemaOptions) {
            ar >> b; style.m_ownFont = b;
            ar >> b; style.m_penSet = b;
            ar >> b; style.m_lineColourSet = b;
            ar >> b; style.m_fillSet = b;
            ar >> b; style.m_fillColourSet = b;
        }
        if (schema >= kCharSchemaFillColour) {
            DWORD colour = 0;
            ar >> colour;
            style.m_fillColour = colour;
        }
        ar >> w;
        m_code = static_cast<SHORT>(w);
        ar >> m_position.x >> m_position.y;
        if (style.m_ownFont)
            ar >> style.m_fontName;
        else
            style.m_logFont.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag) {
            EditStyle() = style;
            return;
        }
        ar >> w;
        style.m_heightMode = static_cast<SHORT>(w);
        ar >> style.m_height >> style.m_widthFactor;
        ar >> w;
        style.m_spacingMode = static_cast<SHORT>(w);
        ar >> w;
        style.m_spacingUnit = static_cast<SHORT>(w);
        ar >> style.m_spacing >> style.m_angle >> style.m_slant;
        ar >> w;
        style.m_script = static_cast<SHORT>(w);
        if (schema >= kCharSchemaFlipped) {
            ar >> b;
            style.m_flipped = b;
        }
        ar >> style.m_shift.cx >> style.m_shift.cy;
        if (schema >= kCharSchemaOptions) {
            DWORD colour = 0;
            ar >> b;
            style.m_shadow = b;
            ar >> colour;
            style.m_shadowLineColour = colour;
            ar >> colour;
            style.m_shadowFillColour = colour;
            ar >> style.m_shadowOffset.cx >> style.m_shadowOffset.cy;
        }
        RequireWithinRange({m_position.x, m_position.y, style.m_height, style.m_widthFactor, style.m_spacing,
                            style.m_angle, style.m_slant, style.m_shift.cx, style.m_shift.cy,
                            style.m_shadowOffset.cx, style.m_shadowOffset.cy});
        ClampStyle(style, &style);
        static thread_local CCharStyleRef lastRead;
        if (lastRead && lastRead->Interchangeable(style)) {
            m_styleData = lastRead;
        } else {
            m_styleData = CCharStyleRef::Make(std::move(style));
            lastRead = m_styleData;
        }
    }
    PollAbort(abortMode, abortFlag);
}

// ---- shape operations ------------------------------------------------------------------------

BOOL CChar::SetLayer(int layerId, CLayerRules* layers)
{
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    // A character never lies on both sides at once.
    if (layerId != kLayerBothSides) {
        // Seen from the other side of the board a free character reads mirrored.
        const bool sideChange = (m_layer == kLayerComponentSide && layerId == kLayerSolderSide)
            || (m_layer == kLayerSolderSide && layerId == kLayerComponentSide);
        if (m_placement == kPlacementFree && sideChange)
            EditStyle().m_widthFactor = -EditStyle().m_widthFactor;
        m_layer = layerId;
        // An outline not made yet is made on the new layer when it is needed.
        if (CPendingOutline* pending = PendingFull())
            pending->layer = layerId;
        else if (m_outline)
            m_outline->SetLayer(layerId, nullptr);
    }
    return layers ? ApplyLayerStyle(layers) : TRUE;
}

BOOL CChar::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    if (!request)
        return FALSE;
    if (request->m_applyLayer) {
        // Onto or off the solder side the character turns over, which its text must see.
        if ((m_layer == kLayerSolderSide) != (request->m_layer == kLayerSolderSide))
            request->m_fillChanged = 1;
        SetLayer(request->m_layer, layers);
    }
    COLORREF layerColour = 0;
    bool hasLayerColour = false;
    if (layers && layers->UsesColour(m_layer)) {
        if (const CLayer* layer = layers->FindById(m_layer)) {
            layerColour = layer->m_colour;
            hasLayerColour = true;
        }
    }
    CShapePen pen(m_pen);
    CShapeBrush brush(m_brush);
    const bool copper = IsCopperLayer(m_layer);
    bool changed = false;
    // Marks an attribute as the user's own on a vector-font character.
    auto mark = [&](int CCharStyle::*flag) {
        if (Style().m_ownFont && !(Style().*flag)) {
            EditStyle().*flag = 1;
            changed = true;
        }
    };
    if (request->m_applyPen && !copper) {
        pen.CopyFrom(request->m_pen);
        mark(&CCharStyle::m_penSet);
    }
    if (request->m_applyPenColour && !copper) {
        pen.m_colour = request->m_penColour;
        mark(&CCharStyle::m_lineColourSet);
    }
    if (hasLayerColour)
        pen.m_colour = layerColour;
    if (request->m_applyFill && !copper) {
        brush.CopyFrom(request->m_brush);
        mark(&CCharStyle::m_fillSet);
    }
    if (request->m_applyFillColour && !copper) {
        brush.SetFillColour(request->m_fillColour);
        if (Style().m_ownFont && (!Style().m_fillColourSet || Style().m_fillColour != request->m_fillColour)) {
            EditStyle().m_fillColourSet = 1;
            EditStyle().m_fillColour = request->m_fillColour;
            changed = true;
        }
    }
    if (hasLayerColour && !brush.IsEmpty())
        brush.SetFillColour(layerColour);
    if (!changed && pen.IsSameAs(m_pen) && brush.IsSameAs(m_brush))
        return FALSE;
    // An outline not made yet is made with the attributes it was laid out with, then changed.
    CShape* outline = Outline();
    m_pen.CopyFrom(pen);
    m_brush.CopyFrom(brush);
    if (!outline)
        return FALSE;
    // A character that casts its own shadow has the group of the shadow and the glyph as its
    // outline: the shadow keeps its colours. (A vector-font glyph is a group of its own.)
    const bool ownShadow = Style().m_shadow && Style().m_ownFill;
    if (auto* shadowed = ownShadow ? dynamic_cast<CGroup*>(outline) : nullptr) {
        CShape* glyph = shadowed->GetMembers().GetLastShape();
        if (!glyph)
            return FALSE;
        const BOOL result = glyph->ApplyAttributes(request, layers);
        shadowed->Recalc();
        return result;
    }
    return outline->ApplyAttributes(request, layers);
}

BOOL CChar::IsFilled() const
{
    const int kind = m_brush.GetKind();
    return kind >= kFirstAreaFillKind && kind <= kLastAreaFillKind;
}

BOOL CChar::IsCopperCharacter() const { return IsCopperLayer(m_layer); }

BOOL CChar::Contains(CShape* shape)
{
    auto* other = dynamic_cast<CChar*>(shape);
    if (!other)
        return FALSE;
    const CCharStyleData& a = Style();
    const CCharStyleData& b = other->Style();
    if (other->m_layer != m_layer || other->m_code != m_code || b.m_ownFont != a.m_ownFont)
        return FALSE;
    if (a.m_ownFont ? a.m_fontName != b.m_fontName : !a.m_logFont.IsEqual(b.m_logFont))
        return FALSE;
    const CDPoint shiftA(a.m_shift.cx, a.m_shift.cy);
    const CDPoint shiftB(b.m_shift.cx, b.m_shift.cy);
    return m_position.Equals(other->m_position) && shiftA.Equals(shiftB) && a.m_heightMode == b.m_heightMode
        && a.m_height == b.m_height && a.m_widthFactor == b.m_widthFactor && a.m_spacingMode == b.m_spacingMode
        && a.m_spacingUnit == b.m_spacingUnit && a.m_spacing == b.m_spacing && a.m_angle == b.m_angle
        && a.m_slant == b.m_slant && a.m_script == b.m_script && a.m_flipped == b.m_flipped && m_next == other->m_next
        && a.m_shadow == b.m_shadow;
}

void CChar::SetPen(const CShapePen& pen)
{
    if (CShape* outline = Outline())
        outline->SetPen(pen);
    m_pen.CopyFrom(pen);
}

void CChar::SetBrush(const CShapeBrush& brush)
{
    CShape* outline = Outline();
    // Single-line letters are not filled on copper.
    if (Style().m_ownFont && IsCopperLayer(m_layer))
        m_brush.SetNone();
    else
        m_brush.CopyFrom(brush);
    if (outline)
        outline->SetBrush(m_brush);
}

bool CChar::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    const CCharStyleData& style = Style();
    return PlacedPointWithinRange(place, CDPoint(m_position.x, m_position.y)) &&
           ScaledWithinRange(scale, {style.m_height, style.m_spacing, style.m_shift.cx, style.m_shift.cy,
                                     style.m_shadowOffset.cx, style.m_shadowOffset.cy}) &&
           ScaledWithinRange(1.0, {style.m_widthFactor, style.m_angle, style.m_slant});
}
