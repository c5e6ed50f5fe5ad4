/*
 * Declares the area units, which share one shape: a serial class with a default constructor that
 * overrides only the formatting. Unlike angle and feed units they declare no ToInternal, and their
 * formatting takes a list of precisions with an index instead of a single precision.
 */
#pragma once
// The area units. Internal areas are square millimetres; areas are only ever shown, never read.
#include "foundation/genunit.h"

// Supplies the whole class body. The signature must match the virtual method in CAreaUnit, as
// override makes the compiler check.
#define OSTRELA_AREA_UNIT_MEMBERS(name)                                                          \
    DECLARE_SERIAL(name)                                                                         \
public:                                                                                          \
    name();                                                                                      \
    void FormatFromInternal(double squareMm, CString& text, const CPrecisionArray& precisions,   \
                            int precisionIndex, const CNumberDisplay& display) const override;

class Csqmm : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqmm) };
class Csqcm : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqcm) };
class Csqm : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqm) };
class CsqKm : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(CsqKm) };
class CHectare : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(CHectare) };
class Csqin : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqin) };
class Csqft : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqft) };
class Csqyd : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqyd) };
class Csqml : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(Csqml) };
class CAcre : public CAreaUnit { OSTRELA_AREA_UNIT_MEMBERS(CAcre) };
