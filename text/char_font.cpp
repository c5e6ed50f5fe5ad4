// A character's font, its scales from font units to millimetres, and its measured widths.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/fonts/fontface.h"
#include "text/kvfont.h"
#include "text/char.h"
#include "text/kvmat2.h"
#include "text/textstringids.h"

namespace {

constexpr UINT kSpaceCode = 32;

LOGFONT ToLogFont(const CKVLogFont& description)
{
    LOGFONT lf;
    lf.lfHeight = description.lfHeight;
    lf.lfWidth = description.lfWidth;
    lf.lfEscapement = description.lfEscapement;
    lf.lfOrientation = description.lfOrientation;
    lf.lfWeight = description.lfWeight;
    lf.lfItalic = description.lfItalic;
    lf.lfUnderline = description.lfUnderline;
    lf.lfStrikeOut = description.lfStrikeOut;
    lf.lfCharSet = description.lfCharSet;
    lf.lfOutPrecision = description.lfOutPrecision;
    lf.lfClipPrecision = description.lfClipPrecision;
    lf.lfQuality = description.lfQuality;
    lf.lfPitchAndFamily = description.lfPitchAndFamily;
    const CString face = description.GetFaceName();
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return lf;
}

// The space's width and the character spacing the style asks for. The font's own space advance
// (in font units) is asked for only when the style does not give the width itself.
template <typename SpaceAdvance>
void SetSpacing(CCharFontMeasures& m, const CCharStyleData& style, SpaceAdvance spaceAdvance)
{
    m.m_spaceWidth = style.m_spacingMode == 2 ? style.m_spacing : spaceAdvance() * m.m_xScale;
    if (style.m_spacingUnit == 0)
        m.m_charSpacing = style.m_spacing * m.m_spaceWidth;
    else if (style.m_spacingUnit == 1)
        m.m_charSpacing = style.m_spacing;
}

} // namespace

void CChar::ReleaseFonts(BOOL keepTrueType, BOOL keepVector)
{
    CCharSide* side = SideRecord();
    if (!side)
        return;
    if (!keepTrueType)
        side->trueType.reset();
    if (!keepVector)
        side->vector.reset();
    if (side->IsEmpty())
        DropSide();
}

BOOL CChar::HasSameScaleInputs(const CChar& other) const
{
    const CCharStyleData& a = Style();
    const CCharStyleData& b = other.Style();
    if (&a == &b)
        return TRUE;
    return b.m_height == a.m_height && b.m_heightMode == a.m_heightMode && b.m_widthFactor == a.m_widthFactor
        && b.m_spacingUnit == a.m_spacingUnit && b.m_spacing == a.m_spacing;
}

void CChar::CopyScalesFrom(const CChar& previous)
{
    // The same style with the same measures is the previous character's block itself.
    if (Style().SameStyle(previous.Style()))
        m_styleData = previous.m_styleData;
    else
        SetMeasures(previous.Style());
}

int CChar::PrepareFont(CChar* previous, BOOL keepTrueType, BOOL keepVector, int abortMode, int* abortFlag)
{
    ReleaseFonts(keepTrueType, keepVector);
    const CCharStyleData& style = Style();
    if (style.m_ownFont) {
        if (previous && previous->Style().m_ownFont
            && (&previous->Style() == &style || previous->Style().m_fontName == style.m_fontName)
            && previous->VectorFont()) {
            Fonts().vector = previous->VectorFont();
            if (!HasSameScaleInputs(*previous)) {
                ComputeVectorFontScales();
                return 0;
            }
            CopyScalesFrom(*previous);
            return 0;
        }
        // The answer is the message, so that a font that loaded lets the layout go on.
        int message = 0;
        LoadVectorFont(&message, abortMode, abortFlag);
        return message;
    }
    // The texts of a drawing mostly start from one read style block: the face and measures
    // found for it last time are the ones it gives again. The blocks are held here, so they are
    // shared and no one changes them.
    struct Measured {
        CCharStyleRef style;
        CCharStyleRef measured;
        std::shared_ptr<CFontFace> face;
        bool sameStyle = false;  // the measured block holds the read one's style
    };
    static thread_local Measured last;
    // A character still in the read block whose text has just been measured from it comes, by
    // the comparisons below, to the text's face and measured block: it takes them at once.
    if (previous && last.sameStyle && m_styleData == last.style && previous->m_styleData == last.measured) {
        if (!(Fonts().trueType = previous->TrueTypeFont()))
            return IDS_CREATE_FONT_FAILED;
        m_styleData = previous->m_styleData;
        return 0;
    }
    if (previous && !previous->Style().m_ownFont
        && (&previous->Style() == &style || previous->Style().m_logFont.IsEqual(style.m_logFont))) {
        if (!(Fonts().trueType = previous->TrueTypeFont()))
            return IDS_CREATE_FONT_FAILED;
        if (!HasSameScaleInputs(*previous))
            return ComputeTrueTypeScales();
        CopyScalesFrom(*previous);
        return 0;
    }
    const bool opening = !previous && !TrueTypeFont() && !HasPendingOutline();
    if (opening && last.style && last.style == m_styleData) {
        Fonts().trueType = last.face;
        m_styleData = last.measured;
        return 0;
    }
    CCharStyleRef before = m_styleData;
    int message = 0;
    LoadTrueTypeFont(&message);
    if (opening && message == 0 && TrueTypeFont()) {
        const bool sameStyle = m_styleData->SameStyle(*before);
        last = Measured{std::move(before), m_styleData, TrueTypeFont(), sameStyle};
    }
    return message;
}

void CChar::LoadTrueTypeFont(int* message)
{
    int result = 0;
    if (!TrueTypeFont()) {
        std::shared_ptr<CFontFace> face = CFontFace::OpenShared(ToLogFont(Style().m_logFont));
        if (!face) {
            if (message)
                *message = IDS_CREATE_FONT_FAILED;
            return;
        }
        Fonts().trueType = std::move(face);
    }
    result = ComputeTrueTypeScales();
    if (message)
        *message = result;
}

BOOL CChar::LoadVectorFont(int* message, int abortMode, int* abortFlag)
{
    if (VectorFont()) {
        ComputeVectorFontScales();
        return FALSE;
    }
    std::shared_ptr<CKVFont> font;
    try {
        font = std::make_shared<CKVFont>();
    } catch (const std::bad_alloc&) {
        if (message)
            *message = IDS_CANNOT_CREATE_OBJECT;
        return FALSE;
    }
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (font->LoadByName(Style().m_fontName, abortMode, abortFlag) && !*abortFlag) {
        Fonts().vector = std::move(font);
        ComputeVectorFontScales();
        return TRUE;
    }
    if (message && !*abortFlag)
        *message = IDS_NO_VECTOR_FONT;
    return FALSE;
}

void CChar::ComputeVectorFontScales()
{
    const CCharStyleData& style = Style();
    CCharFontMeasures m = style;
    // Written once the work ends however it ends, and not by a destructor: writing may need a
    // block of the character's own, and so memory that can be refused.
    [&] {
        m.m_xScale = m.m_yScale = 1.0;
        const CKVFont* font = VectorFont().get();
        if (!font)
            return;
        double base = 0.0;
        if (style.m_heightMode == 0)
            base = font->m_capHeight;
        else if (style.m_heightMode == 1)
            base = font->m_frameHeight - font->m_topLine;
        // A font designed without a capital height (or a frame below its top line) keeps unit
        // scales rather than dividing by nothing.
        if (base > 0.0) {
            m.m_xScale = std::fabs(style.m_height) * style.m_widthFactor / base;
            m.m_yScale = style.m_height / base;
        }
        auto script = [&](const CDSize& offset, const CDSize& size) {
            m.m_scriptOffset = CDPoint(offset.cx * m.m_xScale, offset.cy * m.m_yScale);
            if (font->m_heightAboveBase > 0.0) {
                m.m_xScale *= size.cx / font->m_heightAboveBase;
                m.m_yScale *= size.cy / font->m_heightAboveBase;
            }
        };
        if (style.m_script == 1)
            script(font->m_subscriptOffset, font->m_subscriptSize);
        else if (style.m_script == 2)
            script(font->m_superscriptOffset, font->m_superscriptSize);
        else
            m.m_scriptOffset = CDPoint();
        SetSpacing(m, style, [&] {
            double advance = 0.0;
            return font->GetAdvance(kSpaceCode, &advance) ? advance : font->GetAverageAdvance();
        });
        m.m_cellHeight = m.m_emHeight = (font->m_baseLine + font->m_heightAboveBase) * m.m_yScale;
        m.m_ascent = font->m_heightAboveBase * m.m_yScale;
        m.m_descent = font->m_baseLine * m.m_yScale;
    }();
    SetMeasures(m);
}

int CChar::ComputeTrueTypeScales()
{
    const CCharStyleData& style = Style();
    CCharFontMeasures m = style;
    // Written once the work ends however it ends, and not by a destructor: writing may need a
    // block of the character's own, and so memory that can be refused.
    const int result = [&]() -> int {
        m.m_xScale = m.m_yScale = 1.0;
        if (!TrueTypeFont())
            return IDS_CREATE_FONT_FAILED;
        OUTLINETEXTMETRIC otm;
        if (!TrueTypeFont()->GetOutlineTextMetrics(&otm))
            return IDS_TEXT_METRICS_FAILED;
        const double em = otm.otmEMSquare;
        int message = 0;
        double base = 0.0;
        if (style.m_heightMode == 0) {
            GLYPHMETRICS gm;
            const CKVMat2 identity;
            const DWORD size = TrueTypeFont()->GetGlyphOutline(kMeasureCharacter, &gm, 0, nullptr, identity.Fixed());
            if (size == GDI_ERROR)
                message = IDS_GLYPH_OUTLINE_FAILED;
            else if (size != 0)
                base = gm.gmBlackBoxY != 0 ? gm.gmBlackBoxY : otm.otmAscent;
        } else if (style.m_heightMode == 1) {
            base = em;
        }
        if (base > 0.0) {
            m.m_xScale = std::fabs(style.m_height) * style.m_widthFactor / base;
            m.m_yScale = style.m_height / base;
        }

        auto script = [&](const POINT& size, const POINT& offset, bool downwards) {
            const double w = size.x;
            const double h = size.y;
            m.m_scriptOffset.x = offset.x * m.m_xScale;
            m.m_scriptOffset.y = offset.y * m.m_yScale;
            // Fonts disagree on the sign of the offset: a subscript always goes down and a
            // superscript up.
            if ((downwards && offset.y > 0) || (!downwards && offset.y <= 0))
                m.m_scriptOffset.y = -m.m_scriptOffset.y;
            if (em > 0.0 && h != 0.0) {
                m.m_xScale *= (w / em) * (w / h);
                m.m_yScale *= h / em;
            }
        };
        if (style.m_script == 1)
            script(otm.otmptSubscriptSize, otm.otmptSubscriptOffset, true);
        else if (style.m_script == 2)
            script(otm.otmptSuperscriptSize, otm.otmptSuperscriptOffset, false);
        else
            m.m_scriptOffset = CDPoint();

        SetSpacing(m, style, [&] {
            int width = 0;
            if (!TrueTypeFont()->GetCharWidth(kSpaceCode, &width))
                width = otm.otmTextMetrics.tmAveCharWidth;
            return static_cast<double>(width);
        });

        m.m_cellHeight = otm.otmTextMetrics.tmHeight * m.m_yScale;
        m.m_ascent = otm.otmTextMetrics.tmAscent * m.m_yScale;
        m.m_descent = otm.otmTextMetrics.tmDescent * m.m_yScale;
        m.m_emHeight = em * m.m_yScale;
        return message;
    }();
    SetMeasures(m);
    return result;
}

double CChar::GetKerning(int*)
{
    if (!m_next)
        return 0.0;
    const CFontFace* face = TrueTypeFont().get();
    if (!face)
        return 0.0;
    int amount = 0;
    if (!face->GetKerningPair(static_cast<UINT>(m_code), static_cast<UINT>(m_next->m_code), &amount))
        return 0.0;
    return amount * Style().m_xScale;
}

int CChar::MeasureCharacter(const CDPoint& position, CChar* next, double* rightBearing)
{
    m_position = position;
    m_next = IsSameStyle(next) ? next : nullptr;
    if (Style().m_ownFont) {
        const CKVFont* font = VectorFont().get();
        if (!font)
            return IDS_NO_VECTOR_FONT;
        double left = 0.0, width = 0.0, right = 0.0, advance = 0.0;
        font->GetGlyphMetrics(static_cast<UINT>(m_code), &left, &width, &right, &advance);
        m_leftBearing = left * Style().m_xScale;
        m_inkWidth = width * Style().m_xScale;
        if (rightBearing)
            *rightBearing = right * Style().m_xScale;
        if (Style().m_spacingMode == 0 || Style().m_spacingMode == 1)
            m_advance.cx = advance * Style().m_xScale + Style().m_scriptOffset.x;
        else if (Style().m_spacingMode == 2)
            m_advance.cx = Style().m_scriptOffset.x;
        return 0;
    }
    // The font stays the same through the measuring, kerning included.
    CFontFace* const face = TrueTypeFont().get();
    if (!face)
        return IDS_CREATE_FONT_FAILED;
    const auto code = static_cast<UINT>(m_code & 0xFF);
    ABC abc;
    if (!face->GetCharABCWidths(code, &abc))
        return IDS_ABC_WIDTHS_FAILED;
    m_leftBearing = abc.abcA * Style().m_xScale;
    m_inkWidth = abc.abcB * Style().m_xScale;
    if (rightBearing)
        *rightBearing = abc.abcC * Style().m_xScale;
    int message = 0;
    const double kerning = GetKerning(&message);
    if (message)
        return message;
    GLYPHMETRICS gm;
    const CKVMat2 identity;
    if (face->GetGlyphOutline(code, &gm, 0, nullptr, identity.Fixed()) == GDI_ERROR)
        return IDS_GLYPH_OUTLINE_FAILED;
    // A glyph without contours (a no-break space) still advances by its cell.
    if (Style().m_spacingMode == 0)
        m_advance.cx = gm.gmCellIncX * Style().m_xScale + Style().m_scriptOffset.x + kerning;
    else if (Style().m_spacingMode == 1)
        m_advance.cx = gm.gmCellIncX * Style().m_xScale + Style().m_scriptOffset.x;
    else if (Style().m_spacingMode == 2)
        m_advance.cx = Style().m_scriptOffset.x;
    return 0;
}
