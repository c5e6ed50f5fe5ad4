#include "foundation/numberdisplay.h"

#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CNumberDisplay, CKVObject, 1)

namespace {

// Version 1 lacked the strip flag.
constexpr WORD kDisplayVersionNoStrip = 1;
constexpr WORD kDisplayVersion = 2;

// Only '.' and ',' separate decimals; any other byte from a file would make every number
// unreadable (a digit or a sign as the separator), so it falls back to the default.
char SanitizeDecimalChar(BYTE c)
{
    return (c == '.' || c == ',') ? static_cast<char>(c) : CNumberDisplay::kDefaultDecimalChar;
}

} // namespace

void CNumberDisplay::SetDimensionDefaults()
{
    m_showUnit = FALSE;
    m_showLeadingZero = TRUE;
    m_decimalChar = kDefaultDecimalChar;
    m_stripTrailingZeros = TRUE;
}

void CNumberDisplay::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kDisplayVersion << static_cast<BYTE>(m_showUnit) << static_cast<BYTE>(m_showLeadingZero)
           << static_cast<BYTE>(m_decimalChar) << static_cast<BYTE>(m_stripTrailingZeros);
        return;
    }
    const WORD version = ReadSchema(ar, kDisplayVersionNoStrip, kDisplayVersion, this);
    BYTE showUnit = 0, leadingZero = 0, decimalChar = 0;
    ar >> showUnit >> leadingZero >> decimalChar;
    m_showUnit = showUnit;
    m_showLeadingZero = leadingZero;
    m_decimalChar = SanitizeDecimalChar(decimalChar);
    if (version >= kDisplayVersion) {
        BYTE strip = 0;
        ar >> strip;
        m_stripTrailingZeros = strip;
    }
}
