#pragma once
// A scalable font face as the text code sees it: the metrics, glyph outlines, widths and
// kerning that the Windows font calls give for a font made at its own em-square size. Every
// value is in font design units, unhinted, so text comes out the same on every machine.
// Faces are found through the font configuration (a Windows face name such as "Arial" finds
// its metric-compatible stand-in) and read through FreeType, which stays inside this library.
#include <memory>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

// The GetGlyphOutline failure value.
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// The native outline buffer: contour records of a polygon header and curve records.
inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1;
inline constexpr WORD TT_PRIM_QSPLINE = 2;
inline constexpr WORD TT_PRIM_CSPLINE = 3;
inline constexpr DWORD kPolygonHeaderSize = 16;   // cb, dwType, pfxStart
inline constexpr DWORD kPolyCurveHeaderSize = 4;  // wType, cpfx
inline constexpr DWORD kPointFxSize = 8;

struct GLYPHMETRICS {
    UINT gmBlackBoxX = 0;
    UINT gmBlackBoxY = 0;
    POINT gmptGlyphOrigin{};
    short gmCellIncX = 0;
    short gmCellIncY = 0;
};

// A 16.16 fixed-point number as a glyph matrix holds it: the fraction, then the integer part.
struct FIXED {
    WORD fract = 0;
    short value = 0;
};

// The 2x2 matrix a glyph outline is read through.
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};

struct ABC {
    int abcA = 0;
    UINT abcB = 0;
    int abcC = 0;
};

// The part of the outline text metrics the text code reads.
struct OUTLINETEXTMETRIC {
    TEXTMETRIC otmTextMetrics;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    UINT otmEMSquare = 0;
    int otmAscent = 0;
    int otmDescent = 0;
    POINT otmptSubscriptSize{};
    POINT otmptSubscriptOffset{};
    POINT otmptSuperscriptSize{};
    POINT otmptSuperscriptOffset{};
};

// What the text code derives from one glyph of a face (its outline read into curves), kept
// by the face so that it is derived once per face and code rather than once per character.
class CGlyphDerived {
public:
    virtual ~CGlyphDerived() = default;
};

class CFontFace {
public:
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // The face the description names (face name, weight, italic); null when no scalable face
    // can be found. The height in the description does not matter: values are in design units.
    static std::unique_ptr<CFontFace> Open(const LOGFONT& description);
    // The same face, shared: the faces opened last are kept, so that the many texts of a
    // drawing in a few faces search the font configuration and read each face file once, and
    // read each glyph once. Faces are used on the interface thread only.
    static std::shared_ptr<CFontFace> OpenShared(const LOGFONT& description);
    // TRUE when the system has the face, or a stand-in configured for that very name; a name
    // that would only get the general fallback face is not offered.
    static BOOL IsFaceOffered(const char* faceName);

    BOOL GetOutlineTextMetrics(OUTLINETEXTMETRIC* out) const;
    // The native outline of a character code (Windows-1252): with size 0 and no buffer the
    // size the outline needs (0 for a glyph without contours); else the bytes written.
    // GDI_ERROR when the character cannot be read or the buffer is too small. Outlines are read
    // in font units, so the matrix must be the identity; any other is refused with GDI_ERROR.
    DWORD GetGlyphOutline(UINT code, GLYPHMETRICS* metrics, DWORD size, void* buffer, const MAT2& matrix) const;
    BOOL GetCharABCWidths(UINT code, ABC* out) const;
    BOOL GetCharWidth(UINT code, int* out) const;
    // The kerning pair of two codes, as the font's kerning table gives it; FALSE without one.
    BOOL GetKerningPair(UINT first, UINT second, int* amount) const;
    // The derived data kept for a code: empty until the text code stores some; null for a code
    // beyond the 256 the face reads. A face holds one entry per code, no more.
    std::shared_ptr<const CGlyphDerived>* DerivedGlyph(UINT code) const;
    // The file the face was read from, for messages and tests.
    const char* FilePath() const;
    // The family the face file names itself: the face a text is drawn in, which for a name the
    // system gives through a stand-in is the stand-in's.
    const char* FamilyName() const;

private:
    struct Impl;
    explicit CFontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
