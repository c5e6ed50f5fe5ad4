/*
 * Steps the design font back or forward by way of a temporary font, and hands it the display's
 * grid colours.
 */
#include "document/core/fontdesignstate.h"

#include "document/settings/drawdisplay.h"
#include "foundation/drect.h"

bool CFontDesignState::ExchangeWithUndo(CDRect& changed)
{
    CKVFont scratch;
    BOOL changedSet = FALSE;
    m_font.ExchangeFrameSettings(&m_undo, &scratch, &changed, &changedSet);
    m_undo.ClearGlyphLists();
    m_undo.CopyFrameSettings(scratch);
    // Glyphs move by pointer, off one list before joining the other; one the undo font refuses is
    // deleted here.
    while (!scratch.Glyphs().IsEmpty()) {
        auto* glyph = static_cast<CKVFontChar*>(scratch.Glyphs().RemoveHead());
        if (glyph && !m_undo.Glyphs().AddTailSafe(glyph))
            delete glyph;
    }
    // The exchange may have changed m_showFrames, which m_shown must match.
    FollowFont();
    return changedSet != FALSE;
}

void CFontDesignState::TakeGridColours(const CDrawDisplay& display)
{
    m_font.m_gridColours.advance = display.m_charInnerBorderColour;
    m_font.m_gridColours.cell = display.m_charFrameColour;
    m_font.m_gridColours.guide = display.m_charBorderColour;
    m_font.m_gridColours.selected = display.m_selObjectsColour;
}
