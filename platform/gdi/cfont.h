#pragma once
#include <cstring>

#include "platform/gdi/cgdiobject.h"

// A logical font; the face is matched when text is drawn (Liberation faces stand in for the
// common Windows faces through the font configuration).
class CFont : public CGdiObject {
public:
    CFont() = default;
    Kind GetKind() const override { return Kind::Font; }

    BOOL CreateFontIndirect(const LOGFONT* log)
    {
        if (!log) return FALSE;
        m_log = *log;
        m_log.lfFaceName[LF_FACESIZE - 1] = '\0';
        m_created = TRUE;
        return TRUE;
    }
    // Height in logical units (negative: character height), as CreateFont takes it.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* face)
    {
        LOGFONT lf;
        lf.lfHeight = height;
        lf.lfWidth = width;
        lf.lfEscapement = escapement;
        lf.lfOrientation = orientation;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        lf.lfUnderline = underline;
        lf.lfStrikeOut = strikeOut;
        lf.lfCharSet = charSet;
        lf.lfOutPrecision = outPrecision;
        lf.lfClipPrecision = clipPrecision;
        lf.lfQuality = quality;
        lf.lfPitchAndFamily = pitchAndFamily;
        if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return CreateFontIndirect(&lf);
    }
    int GetLogFont(LOGFONT* out) const
    {
        if (out) *out = m_log;
        return m_created ? static_cast<int>(sizeof(LOGFONT)) : 0;
    }
    const LOGFONT& Log() const { return m_log; }

private:
    LOGFONT m_log{};
};
