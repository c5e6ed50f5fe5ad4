#include "text/char.h"

#include <cmath>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/polycurve.h"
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

CChar::~CChar() { DeleteOutline(); }

void CChar::DeleteOutline()
{
    delete m_outline;
    m_outline = nullptr;
    m_pendingOutline.reset();
}

CShape* CChar::Outline() const
{
    if (m_pendingOutline) {
        const std::unique_ptr<CPendingOutline> pending = std::move(m_pendingOutline);
        m_outline = pending->Make(m_brush);
    }
    return m_outline;
}

// ---- resets ----------------------------------------------------------------------------------

void CChar::ResetStyle(BOOL useApplicationHeight)
{
    DeleteOutline();
    m_penSet = m_lineColourSet = m_fillSet = m_fillColourSet = 0;
    m_fillColour = kIndividualFillColourDefault;
    m_position = CDPoint();
    m_heightMode = 0;
    m_height = useApplicationHeight ? TextEnvironment().textHeight : kStyleHeightPlain;
    m_widthFactor = 1.0;
    m_spacingMode = m_spacingUnit = 0;
    m_spacing = 0.0;
    m_angle = m_slant = 0.0;
    m_script = m_flipped = 0;
    m_ownFill = 1;
    m_shift = CDSize();
    m_shadow = 0;
    m_shadowLineColour = m_shadowFillColour = 0;
    m_shadowOffset = CDSize(kShadowOffsetX, kShadowOffsetY);
    m_next = nullptr;
    m_advance = CDSize();
    m_spaceWidth = kDefaultSpaceWidth;
    m_emHeight = m_cellHeight = m_ascent = m_descent = 0.0;
    m_leftBearing = m_inkWidth = m_rightBearing = 0.0;
    m_xScale = m_yScale = 1.0;
    m_placement = kPlacementFree;
    m_placementAngle = 0.0;
    m_fitMode = kFitNone;
    m_fitFactor = 1.0;
    m_onPath = 0;
    m_scriptOffset = CDPoint();
    m_pen.SetDefault();
    m_brush.SetSolid();
    m_degenerate = FALSE;
}

void CChar::Reset(int)
{
    m_ownFont = 0;
    m_fontName.Empty();
    m_logFont.SetDefaults();
    ResetStyle(TRUE);
}

void CChar::ResetForDimension(BOOL useApplicationHeight)
{
    Reset();
    m_height = useApplicationHeight ? TextEnvironment().dimensionTextHeight : kDimensionTextHeightPlain;
}

void CChar::ResetEffects()
{
    const CTextEnvironment env = TextEnvironment();
    if (env.textDialogId == kReducedTextDialogId) {
        m_widthFactor = 1.0;
        m_ownFont = 0;
        m_heightMode = 0;
        m_spacing = 0.0;
        m_spacingMode = 0;
        m_angle = 0.0;
        m_spacingUnit = 0;
        m_slant = 0.0;
        m_script = m_flipped = 0;
        m_shift = CDSize();
        m_shadowOffset = CDSize(kShadowOffsetX, kShadowOffsetY);
        m_placement = kPlacementFree;
        m_fitMode = kFitNone;
        m_shadowLineColour = m_shadowFillColour = 0;
    }
    if (!env.shadowAllowed)
        m_shadow = 0;
    m_brush.ApplyKindSetting(1);
}

// ---- copies ----------------------------------------------------------------------------------

void CChar::CopyStyle(const CChar& source, BOOL noFill, BOOL withEffects)
{
    // An outline not made yet takes the fill it was laid out with, not the one copied here.
    if (m_pendingOutline)
        Outline();
    static_cast<CCharStyle&>(*this) = source;
    // A style without a face name leaves the description as it was.
    if (source.m_logFont.HasFaceName())
        m_logFont = source.m_logFont;
    if (withEffects)
        static_cast<CCharEffects&>(*this) = source;
    CopyLayerPenBrushFrom(source, noFill);
}

void CChar::CopyFrom(const CChar& source, BOOL noFill, BOOL, BOOL, BOOL withOutline)
{
    DeleteOutline();
    CopyStyle(source, noFill, TRUE);
    Values() = source.Values();
    m_storedExtent = source.m_storedExtent;
    m_displayExtent = source.m_displayExtent;
    if (withOutline && source.m_pendingOutline) {
        // An outline not made yet is copied as the making of it.
        m_pendingOutline = std::make_unique<CPendingOutline>(*source.m_pendingOutline);
        if (noFill)
            m_pendingOutline->filled = false;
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
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    if (copy->m_outline)
        copy->m_outline->Recalc();
    return copy;
}

// ---- style values ----------------------------------------------------------------------------

BOOL CChar::IsSameStyle(const CChar* other) const
{
    if (!other)
        return FALSE;
    if (m_ownFont != other->m_ownFont)
        return FALSE;
    if (m_ownFont ? m_fontName != other->m_fontName : !m_logFont.IsEqual(other->m_logFont))
        return FALSE;
    return m_heightMode == other->m_heightMode && m_height == other->m_height
        && m_widthFactor == other->m_widthFactor && m_angle == other->m_angle && m_slant == other->m_slant
        && m_script == other->m_script && !m_flipped && !other->m_flipped;
}

void CChar::ScaleStyle(double factor)
{
    m_height *= factor;
    if (m_spacingUnit == 1)
        m_spacing *= factor;
    m_pen.Scale(factor);
    m_brush.ScaleFill(factor);
}

int CChar::GetShadowDirection() const
{
    const bool right = m_shadowOffset.cx >= 0.0;
    const bool up = m_shadowOffset.cy >= 0.0;
    if (right)
        return up ? kShadowRightUp : kShadowRightDown;
    return up ? kShadowLeftUp : kShadowLeftDown;
}

void CChar::SetShadowDirection(const CDSize& size, int direction)
{
    const double x = std::fabs(size.cx);
    const double y = std::fabs(size.cy);
    switch (direction) {
    case kShadowRightDown: m_shadowOffset = CDSize(x, -y); break;
    case kShadowRightUp: m_shadowOffset = CDSize(x, y); break;
    case kShadowLeftUp: m_shadowOffset = CDSize(-x, y); break;
    case kShadowLeftDown: m_shadowOffset = CDSize(-x, -y); break;
    default: break;
    }
}

void CChar::ClampValues()
{
    m_height = ClampMagnitude(m_height);
    m_widthFactor = ClampMagnitude(m_widthFactor);
    if (m_slant < -kSlantLimit)
        m_slant = -kSlantLimit;
    else if (m_slant > kSlantLimit)
        m_slant = kSlantLimit;
}

// ---- storage ---------------------------------------------------------------------------------

void CChar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (!ar.IsStoring())
        Reset();
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        const WORD schema = AppSettings().m_saveAsVersion >= 2 ? kCharSchemaOptions : kCharSchemaFlipped;
        ar << schema;
        const bool options = schema >= kCharSchemaOptions;
        if (options) {
            ar << static_cast<BYTE>(m_ownFont) << static_cast<BYTE>(m_penSet) << static_cast<BYTE>(m_lineColourSet)
               << static_cast<BYTE>(m_fillSet) << static_cast<BYTE>(m_fillColourSet);
        }
        ar << static_cast<WORD>(m_code) << m_position.x << m_position.y;
        // Older layouts know only TrueType descriptions.
        if (options && m_ownFont)
            ar << m_fontName;
        else
            m_logFont.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar << static_cast<WORD>(m_heightMode) << m_height << m_widthFactor << static_cast<WORD>(m_spacingMode)
           << static_cast<WORD>(m_spacingUnit) << m_spacing << m_angle << m_slant << static_cast<WORD>(m_script)
           << static_cast<BYTE>(m_flipped) << m_shift.cx << m_shift.cy;
        if (options) {
            ar << static_cast<BYTE>(m_shadow) << static_cast<DWORD>(m_shadowLineColour)
               << static_cast<DWORD>(m_shadowFillColour) << m_shadowOffset.cx << m_shadowOffset.cy;
        }
    } else {
        const WORD schema = ReadSchema(ar, kCharSchemaFirst, kCharSchemaLast, this);
        BYTE b = 0;
        WORD w = 0;
        if (schema >= kCharSchemaOptions) {
            ar >> b; m_ownFont = b;
            ar >> b; m_penSet = b;
            ar >> b; m_lineColourSet = b;
            ar >> b; m_fillSet = b;
            ar >> b; m_fillColourSet = b;
        }
        if (schema >= kCharSchemaFillColour) {
            DWORD colour = 0;
            ar >> colour;
            m_fillColour = colour;
        }
        ar >> w;
        m_code = static_cast<SHORT>(w);
        ar >> m_position.x >> m_position.y;
        if (m_ownFont)
            ar >> m_fontName;
        else
            m_logFont.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar >> w;
        m_heightMode = static_cast<SHORT>(w);
        ar >> m_height >> m_widthFactor;
        ar >> w;
        m_spacingMode = static_cast<SHORT>(w);
        ar >> w;
        m_spacingUnit = static_cast<SHORT>(w);
        ar >> m_spacing >> m_angle >> m_slant;
        ar >> w;
        m_script = static_cast<SHORT>(w);
        if (schema >= kCharSchemaFlipped) {
            ar >> b;
            m_flipped = b;
        }
        ar >> m_shift.cx >> m_shift.cy;
        if (schema >= kCharSchemaOptions) {
            DWORD colour = 0;
            ar >> b;
            m_shadow = b;
            ar >> colour;
            m_shadowLineColour = colour;
            ar >> colour;
            m_shadowFillColour = colour;
            ar >> m_shadowOffset.cx >> m_shadowOffset.cy;
        }
        RequireFinite({m_position.x, m_position.y, m_height, m_widthFactor, m_spacing, m_angle, m_slant,
                       m_shift.cx, m_shift.cy, m_shadowOffset.cx, m_shadowOffset.cy});
        ClampValues();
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
            m_widthFactor = -m_widthFactor;
        m_layer = layerId;
        // An outline not made yet is made on the new layer when it is needed.
        if (m_pendingOutline)
            m_pendingOutline->layer = layerId;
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
    auto mark = [&](int& flag) {
        if (m_ownFont && !flag) {
            flag = 1;
            changed = true;
        }
    };
    if (request->m_applyPen && !copper) {
        pen.CopyFrom(request->m_pen);
        mark(m_penSet);
    }
    if (request->m_applyPenColour && !copper) {
        pen.m_colour = request->m_penColour;
        mark(m_lineColourSet);
    }
    if (hasLayerColour)
        pen.m_colour = layerColour;
    if (request->m_applyFill && !copper) {
        brush.CopyFrom(request->m_brush);
        mark(m_fillSet);
    }
    if (request->m_applyFillColour && !copper) {
        brush.SetFillColour(request->m_fillColour);
        if (m_ownFont && (!m_fillColourSet || m_fillColour != request->m_fillColour)) {
            m_fillColourSet = 1;
            m_fillColour = request->m_fillColour;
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
    if (!other || other->m_layer != m_layer || other->m_code != m_code || other->m_ownFont != m_ownFont)
        return FALSE;
    if (m_ownFont ? m_fontName != other->m_fontName : !m_logFont.IsEqual(other->m_logFont))
        return FALSE;
    const CDPoint shiftA(m_shift.cx, m_shift.cy);
    const CDPoint shiftB(other->m_shift.cx, other->m_shift.cy);
    return m_position.Equals(other->m_position) && shiftA.Equals(shiftB) && m_heightMode == other->m_heightMode
        && m_height == other->m_height && m_widthFactor == other->m_widthFactor
        && m_spacingMode == other->m_spacingMode && m_spacingUnit == other->m_spacingUnit
        && m_spacing == other->m_spacing && m_angle == other->m_angle && m_slant == other->m_slant
        && m_script == other->m_script && m_flipped == other->m_flipped && m_next == other->m_next
        && m_shadow == other->m_shadow;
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
    if (m_ownFont && IsCopperLayer(m_layer))
        m_brush.SetNone();
    else
        m_brush.CopyFrom(brush);
    if (outline)
        outline->SetBrush(m_brush);
}
