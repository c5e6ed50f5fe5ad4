#pragma once
// The stored description of a TrueType font: one LOGFONT with its defaults, equality and its
// own archive form. The height in it is not the text height; the character makes its font at
// the em-square size and takes face, weight, italic and the rest from here.
#include <array>

#include "foundation/kvobject.h"
#include "platform/base/wintypes.h"

inline constexpr int kLogFontFaceSize = 32;

class CKVLogFont : public CKVObject {
    DECLARE_SERIAL(CKVLogFont)
public:
    CKVLogFont() { SetDefaults(); }
    CKVLogFont(const CKVLogFont& other) : CKVObject() { *this = other; }
    CKVLogFont& operator=(const CKVLogFont& other);

    void SetDefaults();
    // Every number and the face name (exact, case-sensitive) alike.
    BOOL IsEqual(const CKVLogFont& other) const;
    BOOL IsDifferent(const CKVLogFont& other) const { return !IsEqual(other); }
    BOOL IsSaveable() const override { return TRUE; }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // The face name up to its terminating zero; longer names are cut to the field.
    CString GetFaceName() const;
    void SetFaceName(const CString& name);
    BOOL HasFaceName() const { return m_face[0] != 0; }

    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    // Single-byte characters in the program's 8-bit code page, zero-terminated.
    std::array<BYTE, kLogFontFaceSize> m_face{};
};
