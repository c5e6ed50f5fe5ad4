#pragma once
// What a drawing keeps of the font designed in it: the design font (its frames, cells and
// advances, stored with the drawing), the font the one undo step keeps, and whether the drawing
// shows the Font Grid. The font design tools change it through their context; the document's
// undo and serialisation and the views reach it through COrlaDoc::FontDesign().
#include "text/kvfont.h"

class CDRect;
class CDrawDisplay;

class CFontDesignState {
public:
    CKVFont& Font() { return m_font; }
    const CKVFont& Font() const { return m_font; }
    CKVFont& UndoFont() { return m_undo; }
    const CKVFont& UndoFont() const { return m_undo; }

    // The drawing shows the Font Grid: its font is being designed.
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    // The grid shows as the design font's own flag says (after the font was begun, read or
    // exchanged).
    void FollowFont() { m_shown = m_font.m_showFrames != 0; }
    // The Font Grid takes the frame, border and selection colours of the display settings.
    void TakeGridColours(const CDrawDisplay& display);

    // Undo and redo of a font design step: the design font takes the settings and glyphs kept
    // in the undo font, and the undo font keeps what they replaced, ready for the step back.
    // True with the area that changed when the exchange could tell it; otherwise every view
    // has to be drawn again.
    bool ExchangeWithUndo(CDRect& changed);

private:
    CKVFont m_font;
    CKVFont m_undo;
    bool m_shown = false;
};
