#pragma once
// The glyph matrix a TrueType outline is read through, kept both as doubles and as the 16.16
// fixed-point matrix the font face takes. Outlines are read in font units and transformed in
// double precision afterwards, so the matrix is always the identity in use; it is built on the
// stack where an outline is read.
#include <cstdint>

#include "platform/base/cobject.h"
#include "platform/fonts/fontface.h"

class CKVMat2 : public CObject {
    DECLARE_SERIAL(CKVMat2)
public:
    CKVMat2() { SetIdentity(); }

    // x times 65536, truncated towards zero: the two's-complement 16.16 value.
    static std::int32_t ToFixed(double x);
    // The fixed matrix from the four doubles, in member order.
    void UpdateFixed();
    void SetIdentity();

    const MAT2& Fixed() const { return m_fixed; }

    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;

private:
    MAT2 m_fixed{};
};
