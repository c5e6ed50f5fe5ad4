#pragma once
// How numbers are shown: the unit's abbreviation after the number, a leading zero before the
// decimal character, the decimal character itself, and removal of trailing zeros.
#include "foundation/kvobject.h"

class CNumberDisplay : public CKVObject {
    DECLARE_SERIAL(CNumberDisplay)
public:
    static constexpr char kDefaultDecimalChar = '.';

    CNumberDisplay() = default;
    CNumberDisplay(const CNumberDisplay&) = default;
    CNumberDisplay& operator=(const CNumberDisplay&) = default;
    ~CNumberDisplay() override = default;

    void CopyFrom(const CNumberDisplay& other) { *this = other; }
    // The dimension settings' reset: no abbreviation, leading zero, '.', trailing zeros removed.
    void SetDimensionDefaults();

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    BOOL m_showUnit = TRUE;
    BOOL m_showLeadingZero = TRUE;
    char m_decimalChar = kDefaultDecimalChar;
    BOOL m_stripTrailingZeros = FALSE;
};
