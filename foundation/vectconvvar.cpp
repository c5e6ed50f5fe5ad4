/*
 * Fills the vectorisation options from a preset and moves them to and from an archive. SerializeEx
 * writes a version, the preset and then the options through StoreOptions; LoadOptions must read
 * the same fields in the same order and widths. Loading takes the stored options as they are and
 * does not run Init.
 */
#include "foundation/vectconvvar.h"

#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CVectConvVar, CKVObject, 1)

namespace {
constexpr WORD kVectConvVarVersion = 1;
constexpr double kValue1Default = 2.0;
constexpr double kValue2Default = 2.0;
constexpr double kValue4Default = 8.0;
constexpr double kValue5Degrees = 160.0;
// The pi of the settings records: stored values must come out the same.
constexpr double kPi = 3.1415926535;
constexpr double DegToRad(double degrees) { return degrees * kPi / 180.0; }
constexpr double kValue6Default = 50.0;
constexpr double kValue7Default = 50.0;
}  // namespace

void CVectConvVar::Init(int preset)
{
    if (preset == kVectoriseOldDefault)
        preset = kVectoriseDefault;
    m_preset = preset;
    // 160 degrees is about 2.7925 radians. It is set before the switch, so a preset without a case
    // gets it too, while its flags and other values stay unchanged.
    m_value5 = DegToRad(kValue5Degrees);
    switch (preset) {
    case kVectoriseExact:
        m_flag1 = m_flag2 = m_flag3 = m_flag4 = m_flag5 = m_flag6 = m_flag7 = 0;
        break;
    case kVectoriseDefault:
    case kVectoriseVinyl:
        m_flag1 = m_flag2 = m_flag5 = m_flag6 = m_flag7 = 1;
        m_flag3 = preset == kVectoriseVinyl ? 1 : 0;
        m_flag4 = 0;
        break;
    case kVectoriseLineDrawing:
        m_flag4 = m_flag5 = m_flag6 = m_flag7 = 1;
        m_flag1 = m_flag2 = m_flag3 = 0;
        break;
    default:
        return;
    }
    m_unstored = 0;
    m_value1 = kValue1Default;
    m_value2 = kValue2Default;
    m_value4 = kValue4Default;
    m_value6 = kValue6Default;
    m_value7 = kValue7Default;
}

// Assigns only the CVectConvValues part, leaving the CKVObject base alone.
void CVectConvVar::Copy(const CVectConvVar& other) { static_cast<CVectConvValues&>(*this) = other; }

void CVectConvVar::StoreOptions(CArchive& ar) const
{
    ar << static_cast<BYTE>(m_flag1) << m_value1 << static_cast<BYTE>(m_flag2) << m_value2;
    ar << static_cast<BYTE>(m_flag3) << static_cast<BYTE>(m_flag4) << m_value4;
    ar << static_cast<BYTE>(m_flag5) << m_value5 << static_cast<BYTE>(m_flag6) << m_value6;
    ar << static_cast<BYTE>(m_flag7) << m_value7;
}

void CVectConvVar::LoadOptions(CArchive& ar)
{
    // The flags are ints in memory but single bytes in the archive; reading straight into the ints
    // would take too many bytes and shift every later field.
    BYTE f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0;
    ar >> f1 >> m_value1 >> f2 >> m_value2 >> f3 >> f4 >> m_value4;
    ar >> f5 >> m_value5 >> f6 >> m_value6 >> f7 >> m_value7;
    m_flag1 = f1;
    m_flag2 = f2;
    m_flag3 = f3;
    m_flag4 = f4;
    m_flag5 = f5;
    m_flag6 = f6;
    m_flag7 = f7;
}

void CVectConvVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kVectConvVarVersion << static_cast<WORD>(m_preset);
        StoreOptions(ar);
    } else {
        // Only the first layout exists; a record of a later release must not be read as it.
        ReadSchema(ar, kVectConvVarVersion, this);
        WORD preset = 0;
        ar >> preset;
        // Going through SHORT restores the sign: -1 is stored as 65535 and comes back as -1.
        m_preset = static_cast<SHORT>(preset);
        LoadOptions(ar);
    }
    PollAbort(abortMode, abortFlag);
}
