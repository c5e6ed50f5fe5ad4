#pragma once
// The length units. Internal lengths are millimetres.
#include "foundation/genunit.h"

#define OSTRELA_LENGTH_UNIT_MEMBERS(name)                                                   \
    DECLARE_SERIAL(name)                                                                    \
public:                                                                                     \
    name();                                                                                 \
    void FormatFromInternal(double mm, CString& text, const CPrecision* precision,          \
                            const CNumberDisplay& display) const override;                  \
    double ToInternal(double value) const override;

class Cmm : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cmm) };
class Ccm : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Ccm) };
class Cm : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cm) };
class CKm : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(CKm) };
class Cin : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cin) };
class Cft : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cft) };
// Feet and inches: 5' 6" (compound; written part by part, never matched by name).
class Cftin : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cftin) };
class Cyd : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cyd) };
// Yards, feet and inches: 1yd 2ft 3in (compound).
class Cydftin : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cydftin) };
class Cml : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cml) };
// Point sizes of type, 72 to the inch.
class Cpt : public CLengthUnit { OSTRELA_LENGTH_UNIT_MEMBERS(Cpt) };
