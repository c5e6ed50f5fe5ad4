// After a drawing is read: the fonts its texts and the text tools' settings name that this
// system lacks. The texts still draw (with a stand-in face or the default Korvane font), so the
// user is only warned, once per reading.
#include "document/core/orladoc.h"
#include "text/missingfonts.h"
#include "text/text.h"

void COrlaDoc::CheckMissingFonts()
{
    CMissingFonts missing;
    missing.NoteShapes(m_drawing.m_shapes);
    for (const CText* templ : {&m_drawVar.m_text, &m_drawVar.m_boxText, &m_drawVar.m_pathText,
                               &m_drawVar.m_envelopeText, &m_drawVar.m_boardText})
        missing.NoteText(*templ);
    m_fileState.missingOutlineFonts = missing.outline;
    m_fileState.missingVectorFonts = missing.vector;
    if (missing.IsEmpty())
        return;
    if (CDocFrameLink* f = Frame()) {
        f->Beep();
        f->ShowMissingFonts(m_fileState.missingOutlineFonts, m_fileState.missingVectorFonts);
    }
}
