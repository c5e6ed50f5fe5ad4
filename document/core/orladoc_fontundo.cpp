// Undo and redo of font design: the design font takes the settings and glyphs kept in the undo
// font, and the undo font keeps what they replaced, ready for the step back.
#include "document/core/orladoc.h"

void COrlaDoc::ExchangeDesignFontForUndo()
{
    CKVFont scratch;
    CDRect changed;
    BOOL changedSet = FALSE;
    m_designFont.ExchangeFrameSettings(&m_fontUndo, &scratch, &changed, &changedSet);
    m_fontUndo.ClearGlyphLists();
    m_fontUndo.CopyFrameSettings(scratch);
    while (!scratch.Glyphs().IsEmpty()) {
        auto* glyph = static_cast<CKVFontChar*>(scratch.Glyphs().RemoveHead());
        if (glyph && !m_fontUndo.Glyphs().AddTailSafe(glyph))
            delete glyph;
    }
    m_fontDrawing = m_designFont.m_showFrames;
    if (changedSet)
        RedrawRect(changed, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
    else
        RedrawAllViews();
}
