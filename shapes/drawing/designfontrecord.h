#pragma once
// The font being designed, in the form a drawing keeps it: the frame settings and each glyph's
// advance, without glyph shapes (those are ordinary shapes of the drawing while a font is
// designed). The drawing stores this record and the font kind converts to and from it, so the
// bytes are laid out in one place.
#include <vector>

#include "foundation/dsize.h"
#include "platform/base/carchive.h"

// The record's own version word.
inline constexpr WORD kDesignFontRecordVersion = 1;

struct CDesignFontRecord {
    // The values of a new font with the metric defaults: a drawing without a design font
    // stores these.
    BYTE m_showFrames = 0;
    WORD m_firstCode = 32;
    WORD m_lastCode = 255;
    double m_frameWidth = 100.0;
    double m_cellXOffset = 0.0;
    double m_defaultAdvance = 70.0;
    double m_margin = 10.0;
    double m_heightAboveBase = 80.0;
    double m_baseLine = 20.0;
    double m_frameHeight = 100.0;
    double m_topLine = 10.0;
    CDSize m_subscriptOffset{0, 25};
    CDSize m_subscriptSize{50, 50};
    CDSize m_superscriptOffset{0, 75};
    CDSize m_superscriptSize{50, 50};
    short m_framesPerRow = 0;
    short m_rows = 0;
    // One per glyph in list order; may hold fewer or more than the code range.
    std::vector<double> m_advances;

    // Writes or reads the whole record. The version, flag, codes and frame settings are always
    // archived; frames per row, rows and the advances only while no abort is flagged. A load
    // replaces every field it reads and refuses a glyph count the archive cannot hold.
    void Serialize(CArchive& ar, int abortMode, int* abortFlag);
};
