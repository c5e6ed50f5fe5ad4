/*
 * Keeps a 2x2 matrix both as doubles and as a 16.16 fixed-point MAT2. Fixed() hands out the stored
 * copy, so a change to the doubles shows there after UpdateFixed has run.
 */
#include "text/kvmat2.h"

#include <cmath>
#include <limits>

IMPLEMENT_SERIAL(CKVMat2, CObject, 1)

namespace {

constexpr double kFixedOne = 65536.0;

FIXED AsFixed(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    FIXED f;
    // -0.5 arrives as -32768, bits 0xFFFF8000: fract 0x8000 and value -1, together -1 + 0.5.
    f.fract = static_cast<WORD>(bits & 0xFFFFu);
    f.value = static_cast<short>(static_cast<std::uint16_t>(bits >> 16));
    return f;
}

}  // namespace

std::int32_t CKVMat2::ToFixed(double x)
{
    // Out of range (or not a number) the value saturates rather than wrapping into another one.
    const double scaled = std::trunc(x * kFixedOne);
    // Written as a negated test so that NaN, which fails the comparison, lands here too.
    if (!(scaled > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (scaled >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

void CKVMat2::UpdateFixed()
{
    m_fixed.eM11 = AsFixed(ToFixed(m11));
    m_fixed.eM12 = AsFixed(ToFixed(m12));
    m_fixed.eM21 = AsFixed(ToFixed(m21));
    m_fixed.eM22 = AsFixed(ToFixed(m22));
}

void CKVMat2::SetIdentity()
{
    m11 = m22 = 1.0;
    m12 = m21 = 0.0;
    UpdateFixed();
}
