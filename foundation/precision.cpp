/*
 * Translates a precision id into a printf format or a denominator, and stores only the id in an
 * archive. The constructor derives the other fields from the id; reading an archive sets m_id
 * alone.
 */
#include "foundation/precision.h"

#include "foundation/recordschema.h"
#include "foundation/unitids.h"

IMPLEMENT_SERIAL(CPrecision, CKVObject, 1)

namespace {

constexpr WORD kPrecisionVersion = 1;
constexpr int kMaxDecimals = 7;
constexpr const char* kDecimalFormats[kMaxDecimals + 1] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf",
                                                           "%.4lf", "%.5lf", "%.6lf", "%.7lf"};
constexpr int kFractionIds[] = {IDP_HALVES, IDP_QUARTERS, IDP_EIGHTHS, IDP_SIXTEENTHS,
                                IDP_THIRTYSECONDS, IDP_SIXTYFOURTHS, IDP_128THS};
// Runs parallel to kFractionIds: the constructor uses one index for both, so entries must be added
// in step.
constexpr int kFractionDenominators[] = {2, 4, 8, 16, 32, 64, 128};
// What a precision of an unknown id writes.
constexpr int kFallbackDecimals = 2;

} // namespace

CPrecision::CPrecision(int id) : m_id(id)
{
    for (int i = 0; i < static_cast<int>(std::size(kFractionIds)); ++i) {
        if (kFractionIds[i] == id) {
            m_decimal = FALSE;
            m_denominator = kFractionDenominators[i];
            return;
        }
    }
    // Relies on the eight decimal ids being consecutive: IDP_DECIMALS_0 + 3 selects "%.3lf". An
    // unknown id takes the fallback format, yet GetId still returns it.
    const int decimals = (id >= IDP_DECIMALS_0 && id <= IDP_DECIMALS_7) ? id - IDP_DECIMALS_0 : kFallbackDecimals;
    m_decimal = TRUE;
    m_denominator = 0;
    m_format = kDecimalFormats[decimals];
}

int CPrecision::IdForDecimals(int count)
{
    if (count < 0 || count > kMaxDecimals)
        return IDP_DECIMALS_0 + kFallbackDecimals;
    return IDP_DECIMALS_0 + count;
}

void CPrecision::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kPrecisionVersion << static_cast<WORD>(m_id);
    } else {
        // An unknown schema throws here, before m_id is changed.
        ReadSchema(ar, kPrecisionVersion, this);
        WORD id = 0;
        ar >> id;
        m_id = id;
    }
}
