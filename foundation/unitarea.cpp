/*
 * Shows areas held in square millimetres in each area unit by dividing by the unit's size in
 * square millimetres. One macro generates the serial support, the constructor and the formatting
 * of each class, so the units differ only in ids, names and divisor. The caller passes a precision
 * list and an index, and the chosen precision goes to Format.
 */
#include "foundation/unitarea.h"

#include "foundation/unitarrays.h"
#include "foundation/unitids.h"

namespace {

constexpr double kSqMmPerSqCm = 100.0;
constexpr double kSqMmPerSqM = 1000000.0;
constexpr double kSqMmPerSqKm = 1000000000000.0;
constexpr double kSqMmPerHectare = 10000000000.0;
// The imperial factors are squares of exact lengths: 25.4 mm to the inch gives 25.4 * 25.4 =
// 645.16, and 304.8 mm to the foot gives 92903.04.
constexpr double kSqMmPerSqInch = 645.16;
constexpr double kSqMmPerSqFoot = 92903.04;
constexpr double kSqMmPerSqYard = 836127.36;
constexpr double kSqMmPerSqMile = 2589988110336.0;
// An acre is 4840 square yards: 4840 * 836127.36 = 4046856422.4.
constexpr double kSqMmPerAcre = 4046856422.4;

} // namespace

// A negative index hands Format a null precision, and so does an index past the end of the list,
// because GetAt returns nullptr there.
#define OSTRELA_PLAIN_AREA_UNIT(name, id, namesBase, divisor)                                           \
    IMPLEMENT_SERIAL(name, CAreaUnit, 1)                                                                \
    name::name() : CAreaUnit(id) { LoadNames(namesBase); }                                              \
    void name::FormatFromInternal(double v, CString& text, const CPrecisionArray& precisions,           \
                                  int precisionIndex, const CNumberDisplay& display) const              \
    {                                                                                                   \
        Format(v / (divisor), text, precisionIndex < 0 ? nullptr : precisions.GetAt(precisionIndex),    \
               display);                                                                                \
    }

// For example, 250 square millimetres shown in Csqcm become 250 / 100 = 2.5.
OSTRELA_PLAIN_AREA_UNIT(Csqmm, IDU_SQ_MILLIMETRES, IDN_SQ_MILLIMETRES, 1.0)
OSTRELA_PLAIN_AREA_UNIT(Csqcm, IDU_SQ_CENTIMETRES, IDN_SQ_CENTIMETRES, kSqMmPerSqCm)
OSTRELA_PLAIN_AREA_UNIT(Csqm, IDU_SQ_METRES, IDN_SQ_METRES, kSqMmPerSqM)
OSTRELA_PLAIN_AREA_UNIT(CsqKm, IDU_SQ_KILOMETRES, IDN_SQ_KILOMETRES, kSqMmPerSqKm)
OSTRELA_PLAIN_AREA_UNIT(CHectare, IDU_HECTARES, IDN_HECTARES, kSqMmPerHectare)
OSTRELA_PLAIN_AREA_UNIT(Csqin, IDU_SQ_INCHES, IDN_SQ_INCHES, kSqMmPerSqInch)
OSTRELA_PLAIN_AREA_UNIT(Csqft, IDU_SQ_FEET, IDN_SQ_FEET, kSqMmPerSqFoot)
OSTRELA_PLAIN_AREA_UNIT(Csqyd, IDU_SQ_YARDS, IDN_SQ_YARDS, kSqMmPerSqYard)
OSTRELA_PLAIN_AREA_UNIT(Csqml, IDU_SQ_MILES, IDN_SQ_MILES, kSqMmPerSqMile)
OSTRELA_PLAIN_AREA_UNIT(CAcre, IDU_ACRES, IDN_ACRES, kSqMmPerAcre)
