/*
 * Copies, archives and compares typed nodes, using the same coordinate tolerance as CDPoint.
 */
#include "foundation/dpointtype.h"

#include <cmath>
#include <new>

#include "foundation/geomconst.h"
#include "platform/base/carchive.h"

IMPLEMENT_SERIAL(CDPointType, CKVObject, 1)

CKVObject* CDPointType::Duplicate() const { return new (std::nothrow) CDPointType(*this); }

void CDPointType::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (abortMode != kAbortNever && abortFlag && *abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << x << y << static_cast<WORD>(type & 0xFFFF);
    } else {
        SHORT stored = 0;
        ar >> x >> y >> stored;
        // Reading through a SHORT restores negative types; only -32768 to 32767 survive a round
        // trip, and 40000 would come back as -25536.
        type = stored;
    }
}

BOOL CDPointType::NotEquals(const CDPointType& other) const
{
    // Negating the whole match makes a NaN coordinate count as different.
    return !(type == other.type && std::fabs(x - other.x) < kGeomTolerance && std::fabs(y - other.y) < kGeomTolerance);
}
