#pragma once
// A precision in which numbers are shown: a count of decimals (0 to 7) or a fraction with a
// power-of-two denominator (1/2 to 1/128). Identified by the string id of its name.
#include "foundation/kvobject.h"
#include "platform/base/cstring.h"

class CPrecision : public CKVObject {
    DECLARE_SERIAL(CPrecision)
public:
    // An empty precision: only the target of an archive read.
    CPrecision() = default;
    // The precision of that id; an unknown id behaves as two decimals.
    explicit CPrecision(int id);
    ~CPrecision() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // 0 to 7 decimals give their precision id; any other count gives two decimals.
    static int IdForDecimals(int count);

    int GetId() const { return m_id; }
    const CString& GetFormat() const { return m_format; }
    BOOL IsDecimal() const { return m_decimal; }
    int GetDenominator() const { return m_denominator; }

private:
    int m_id = 0;
    CString m_format;        // C format of a decimal precision; empty for fractions
    BOOL m_decimal = FALSE;
    int m_denominator = 0;   // 2..128 for fractions, 0 for decimals
};
