// A character's font, its scales from font units to millimetres, and its measured widths.
#include <cmath>
#include <cstring>
#include <new>

#include "platform/fonts/fontface.h"
#include "text/char.h"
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

} // namespace

void CChar::ReleaseFonts(BOOL keepTrueType, BOOL keepVector)
{
    if (!keepTrueType) {
        m_trueTypeFont.reset();
        m_ownsTrueTypeFont = 0;
    }
    (void)keepVector;
}

BOOL CChar::HasSameScaleInputs(const CChar& other) const
{
    return other.m_height == m_height && other.m_heightMode == m_heightMode && other.m_widthFactor == m_widthFactor
        && other.m_spacingUnit == m_spacingUnit && other.m_spacing == m_spacing;
}

void CChar::CopyScalesFrom(const CChar& previous)
{
    m_xScale = previous.m_xScale;
    m_yScale = previous.m_yScale;
    m_scriptOffset = previous.m_scriptOffset;
    m_spaceWidth = previous.m_spaceWidth;
    m_charSpacing = previous.m_charSpacing;
    m_emHeight = previous.m_emHeight;
    m_cellHeight = previous.m_cellHeight;
    m_ascent = previous.m_ascent;
    m_descent = previous.m_descent;
}

int CChar::PrepareFont(CChar* previous, BOOL keepTrueType, BOOL keepVector, int abortMode, int* abortFlag)
{
    ReleaseFonts(keepTrueType, keepVector);
    if (m_ownFont) {
        // Vector fonts are not read by this build: the character has no font to measure with.
        (void)abortMode;
        (void)abortFlag;
        return IDS_NO_VECTOR_FONT;
    }
    if (previous && !previous->m_ownFont && previous->m_logFont.IsEqual(m_logFont)) {
        m_trueTypeFont = previous->m_trueTypeFont;
        m_ownsTrueTypeFont = 0;
        if (!m_trueTypeFont)
            return IDS_CREATE_FONT_FAILED;
        if (!HasSameScaleInputs(*previous))
            return ComputeTrueTypeScales();
        CopyScalesFrom(*previous);
        return 0;
    }
    int message = 0;
    LoadTrueTypeFont(&message);
    return message;
}

void CChar::LoadTrueTypeFont(int* message)
{
    int result = 0;
    if (!m_trueTypeFont) {
        std::unique_ptr<CFontFace> face = CFontFace::Open(ToLogFont(m_logFont));
        if (!face) {
            if (message)
                *message = IDS_CREATE_FONT_FAILED;
            return;
        }
        m_trueTypeFont = std::move(face);
        m_ownsTrueTypeFont = 1;
    }
    result = ComputeTrueTypeScales();
    if (message)
        *message = result;
}

int CChar::ComputeTrueTypeScales()
{
    m_xScale = m_yScale = 1.0;
    if (!m_trueTypeFont)
        return IDS_CREATE_FONT_FAILED;
    OUTLINETEXTMETRIC otm;
    if (!m_trueTypeFont->GetOutlineTextMetrics(&otm))
        return IDS_TEXT_METRICS_FAILED;
    const double em = otm.otmEMSquare;
    int message = 0;
    double base = 0.0;
    if (m_heightMode == 0) {
        GLYPHMETRICS gm;
        const DWORD size = m_trueTypeFont->GetGlyphOutline(kMeasureCharacter, &gm, 0, nullptr);
        if (size == GDI_ERROR)
            message = IDS_GLYPH_OUTLINE_FAILED;
        else if (size != 0)
            base = gm.gmBlackBoxY != 0 ? gm.gmBlackBoxY : otm.otmAscent;
    } else if (m_heightMode == 1) {
        base = em;
    }
    if (base > 0.0) {
        m_xScale = std::fabs(m_height) * m_widthFactor / base;
        m_yScale = m_height / base;
    }

    auto script = [&](const POINT& size, const POINT& offset, bool downwards) {
        const double w = size.x;
        const double h = size.y;
        m_scriptOffset.x = offset.x * m_xScale;
        m_scriptOffset.y = offset.y * m_yScale;
        // Fonts disagree on the sign of the offset: a subscript always goes down and a
        // superscript up.
        if ((downwards && offset.y > 0) || (!downwards && offset.y <= 0))
            m_scriptOffset.y = -m_scriptOffset.y;
        if (em > 0.0 && h != 0.0) {
            m_xScale *= (w / em) * (w / h);
            m_yScale *= h / em;
        }
    };
    if (m_script == 1)
        script(otm.otmptSubscriptSize, otm.otmptSubscriptOffset, true);
    else if (m_script == 2)
        script(otm.otmptSuperscriptSize, otm.otmptSuperscriptOffset, false);
    else
        m_scriptOffset = CDPoint();

    if (m_spacingMode == 2) {
        m_spaceWidth = m_spacing;
    } else {
        int width = 0;
        if (!m_trueTypeFont->GetCharWidth(kSpaceCode, &width))
            width = otm.otmTextMetrics.tmAveCharWidth;
        m_spaceWidth = width * m_xScale;
    }
    if (m_spacingUnit == 0)
        m_charSpacing = m_spacing * m_spaceWidth;
    else if (m_spacingUnit == 1)
        m_charSpacing = m_spacing;

    m_cellHeight = otm.otmTextMetrics.tmHeight * m_yScale;
    m_ascent = otm.otmTextMetrics.tmAscent * m_yScale;
    m_descent = otm.otmTextMetrics.tmDescent * m_yScale;
    m_emHeight = em * m_yScale;
    return message;
}

double CChar::GetKerning(int*)
{
    if (!m_next || !m_trueTypeFont)
        return 0.0;
    int amount = 0;
    if (!m_trueTypeFont->GetKerningPair(static_cast<UINT>(m_code), static_cast<UINT>(m_next->m_code), &amount))
        return 0.0;
    return amount * m_xScale;
}

int CChar::MeasureCharacter(const CDPoint& position, CChar* next)
{
    m_position = position;
    m_next = IsSameStyle(next) ? next : nullptr;
    if (m_ownFont)
        return IDS_NO_VECTOR_FONT;
    if (!m_trueTypeFont)
        return IDS_CREATE_FONT_FAILED;
    const auto code = static_cast<UINT>(m_code & 0xFF);
    ABC abc;
    if (!m_trueTypeFont->GetCharABCWidths(code, &abc))
        return IDS_ABC_WIDTHS_FAILED;
    m_leftBearing = abc.abcA * m_xScale;
    m_inkWidth = abc.abcB * m_xScale;
    m_rightBearing = abc.abcC * m_xScale;
    int message = 0;
    const double kerning = GetKerning(&message);
    if (message)
        return message;
    GLYPHMETRICS gm;
    if (m_trueTypeFont->GetGlyphOutline(code, &gm, 0, nullptr) == GDI_ERROR)
        return IDS_GLYPH_OUTLINE_FAILED;
    // A glyph without contours (a no-break space) still advances by its cell.
    m_advance.cy = gm.gmCellIncY * m_yScale;
    if (m_spacingMode == 0)
        m_advance.cx = gm.gmCellIncX * m_xScale + m_scriptOffset.x + kerning;
    else if (m_spacingMode == 1)
        m_advance.cx = gm.gmCellIncX * m_xScale + m_scriptOffset.x;
    else if (m_spacingMode == 2)
        m_advance.cx = m_scriptOffset.x;
    return 0;
}
