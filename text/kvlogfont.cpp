#include "text/kvlogfont.h"

#include <algorithm>
#include <cstring>

#include "foundation/recordschema.h"
#include "platform/base/codepage.h"
#include "text/textconst.h"

IMPLEMENT_SERIAL(CKVLogFont, CKVObject, 1)

namespace {

// Defaults: a normal-weight variable-pitch Swiss face.
constexpr LONG kDefaultLogHeight = -32;
constexpr LONG kWeightNormal = 400;
constexpr BYTE kOutPrecisionStroke = 3;
constexpr BYTE kClipPrecisionStroke = 2;
constexpr BYTE kQualityDraft = 1;
constexpr BYTE kPitchVariableSwiss = 0x22;
constexpr const char* kDefaultFace = "Arial";
// Bytes below this are the same character in UTF-8 and the 8-bit code page.
constexpr BYTE kFirstNonAscii = 0x80;

} // namespace

CKVLogFont& CKVLogFont::operator=(const CKVLogFont& other)
{
    lfHeight = other.lfHeight;
    lfWidth = other.lfWidth;
    lfEscapement = other.lfEscapement;
    lfOrientation = other.lfOrientation;
    lfWeight = other.lfWeight;
    lfItalic = other.lfItalic;
    lfUnderline = other.lfUnderline;
    lfStrikeOut = other.lfStrikeOut;
    lfCharSet = other.lfCharSet;
    lfOutPrecision = other.lfOutPrecision;
    lfClipPrecision = other.lfClipPrecision;
    lfQuality = other.lfQuality;
    lfPitchAndFamily = other.lfPitchAndFamily;
    m_face = other.m_face;
    return *this;
}

void CKVLogFont::SetDefaults()
{
    lfHeight = kDefaultLogHeight;
    lfWidth = lfEscapement = lfOrientation = 0;
    lfWeight = kWeightNormal;
    lfItalic = lfUnderline = lfStrikeOut = lfCharSet = 0;
    lfOutPrecision = kOutPrecisionStroke;
    lfClipPrecision = kClipPrecisionStroke;
    lfQuality = kQualityDraft;
    lfPitchAndFamily = kPitchVariableSwiss;
    SetFaceName(kDefaultFace);
}

BOOL CKVLogFont::IsEqual(const CKVLogFont& other) const
{
    if (lfHeight != other.lfHeight || lfWidth != other.lfWidth || lfEscapement != other.lfEscapement
        || lfOrientation != other.lfOrientation || lfWeight != other.lfWeight)
        return FALSE;
    if (lfItalic != other.lfItalic || lfUnderline != other.lfUnderline || lfStrikeOut != other.lfStrikeOut
        || lfCharSet != other.lfCharSet || lfOutPrecision != other.lfOutPrecision
        || lfClipPrecision != other.lfClipPrecision || lfQuality != other.lfQuality
        || lfPitchAndFamily != other.lfPitchAndFamily)
        return FALSE;
    // Bytes after the terminator are not part of the name. Fields of the same bytes hold the same
    // name (as nearly always: one style read again and again); names of the same bytes are the
    // same name; others may still read the same once in UTF-8.
    if (m_face == other.m_face)
        return TRUE;
    const auto end = std::find(m_face.begin(), m_face.end(), BYTE(0));
    const auto otherEnd = std::find(other.m_face.begin(), other.m_face.end(), BYTE(0));
    if (std::equal(m_face.begin(), end, other.m_face.begin(), otherEnd))
        return TRUE;
    return GetFaceName() == other.GetFaceName();
}

CString CKVLogFont::GetFaceName() const
{
    const auto end = std::find(m_face.begin(), m_face.end(), BYTE(0));
    // Names in plain ASCII (nearly all) read the same in both codes: every character drawn as
    // device text asks for its face name.
    if (std::all_of(m_face.begin(), end, [](BYTE b) { return b < kFirstNonAscii; }))
        return CString(std::string(m_face.begin(), end).c_str());
    const std::string bytes(m_face.begin(), end);
    return CString(Cp1252ToUtf8(bytes).c_str());
}

void CKVLogFont::SetFaceName(const CString& name)
{
    m_face.fill(0);
    const char* text = name.c_str();
    const size_t length = std::strlen(text);
    if (std::all_of(text, text + length, [](char c) { return static_cast<BYTE>(c) < kFirstNonAscii; })) {
        std::memcpy(m_face.data(), text, std::min(length, m_face.size() - 1));
        return;
    }
    const std::string bytes = Utf8ToCp1252(text);
    const size_t n = std::min(bytes.size(), m_face.size() - 1);
    std::memcpy(m_face.data(), bytes.data(), n);
}

void CKVLogFont::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kLogFontSchemaCurrent << lfHeight << lfWidth << lfEscapement << lfOrientation << lfWeight;
        ar << lfItalic << lfUnderline << lfStrikeOut << lfCharSet << lfOutPrecision << lfClipPrecision << lfQuality
           << lfPitchAndFamily;
        // Each face byte goes out as a signed character widened to a word; the words go as one
        // block, as each would alone.
        std::array<WORD, kLogFontFaceSize> words;
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<WORD>(static_cast<SHORT>(static_cast<signed char>(m_face[i])));
        ar.Write(words.data(), static_cast<UINT>(sizeof(words)));
    } else {
        const WORD schema = ReadSchema(ar, kLogFontSchemaWords, kLogFontSchemaCurrent, this);
        if (schema == kLogFontSchemaWords) {
            WORD w[5] = {};
            ar >> w[0] >> w[1] >> w[2] >> w[3] >> w[4];
            lfHeight = static_cast<SHORT>(w[0]);
            lfWidth = static_cast<SHORT>(w[1]);
            lfEscapement = static_cast<SHORT>(w[2]);
            lfOrientation = static_cast<SHORT>(w[3]);
            lfWeight = static_cast<SHORT>(w[4]);
        } else {
            ar >> lfHeight >> lfWidth >> lfEscapement >> lfOrientation >> lfWeight;
        }
        ar >> lfItalic >> lfUnderline >> lfStrikeOut >> lfCharSet >> lfOutPrecision >> lfClipPrecision >> lfQuality
            >> lfPitchAndFamily;
        // The face is read as one block: every character of a drawing holds one.
        if (schema == kLogFontSchemaWords) {
            ar.ReadExact(m_face.data(), m_face.size());
        } else {
            std::array<WORD, kLogFontFaceSize> words;
            ar.ReadExact(words.data(), sizeof(words));
            for (size_t i = 0; i < words.size(); ++i)
                m_face[i] = static_cast<BYTE>(words[i] & 0xFF);
        }
        // A name that fills the field has no terminator of its own.
        m_face.back() = 0;
    }
    PollAbort(abortMode, abortFlag);
}
