/*
 * Stores and loads one angle orientation and finds its display name from its string id.
 */
#include "foundation/unitangleorient.h"

#include "foundation/recordschema.h"
#include "foundation/unittexts.h"

IMPLEMENT_SERIAL(CAngleOrient, CKVObject, 1)

namespace {

constexpr WORD kOrientVersion = 1;

} // namespace

CString CAngleOrient::GetLongName() const { return UnitString(m_id); }

// Returns before touching the archive when an abort is pending. Reading must follow the order and
// the WORD and BYTE widths used in writing, with the version first.
void CAngleOrient::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kOrientVersion << static_cast<WORD>(m_id) << m_zeroDirection << static_cast<BYTE>(m_clockwise);
        return;
    }
    ReadSchema(ar, kOrientVersion, this);
    WORD id = 0;
    BYTE clockwise = 0;
    ar >> id >> m_zeroDirection >> clockwise;
    m_id = id;
    m_clockwise = clockwise;
}
