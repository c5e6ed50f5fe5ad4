#pragma once
// The angle units. Internal angles are degrees; directions run anticlockwise from east.
#include "foundation/genunit.h"

#define OSTRELA_ANGLE_UNIT_MEMBERS(name)                                                    \
    DECLARE_SERIAL(name)                                                                    \
public:                                                                                     \
    name();                                                                                 \
    void FormatFromInternal(double degrees, CString& text, const CPrecision* precision,     \
                            const CNumberDisplay& display) const override;                  \
    double ToInternal(double value) const override;

class CDeg : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CDeg) };
class CMin : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CMin) };
class CSec : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CSec) };
// Degrees and minutes: 12° 30' (compound).
class CDegMin : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CDegMin) };
// Degrees, minutes and seconds: 12° 30' 15" (compound; the degrees take the caller's precision).
class CDegMinSec : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CDegMinSec) };
class CRad : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CRad) };
// Compass quadrant bearing of a direction: N 60° E. Takes directions as they are, so the
// drawing's orientation never applies to it.
class CBearing : public CAngleUnit { OSTRELA_ANGLE_UNIT_MEMBERS(CBearing) };
