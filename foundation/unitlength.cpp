/*
 * Converts lengths between millimetres and the unit in which they are shown. Units that show a
 * single number come from one macro, which pastes a pair of conversion expressions into the class
 * methods. Feet-inches and yards-feet-inches are written by hand, because they split the length
 * into whole parts, format the smallest part first and carry upwards when rounding fills it. The
 * inherited Format turns a number into text, and the compound helpers join the parts with their
 * symbols.
 */
#include "foundation/unitlength.h"

#include <cmath>

#include "foundation/numberdisplay.h"
#include "foundation/precision.h"
#include "foundation/unitcompound.h"
#include "foundation/unitids.h"

namespace {

constexpr double kMmPerCm = 10.0;
constexpr double kMmPerMetre = 1000.0;
constexpr double kMmPerKm = 1000000.0;
constexpr double kMmPerInch = 25.4;
constexpr double kInchesPerFoot = 12.0;
constexpr double kFeetPerYard = 3.0;
constexpr double kYardsPerMile = 1760.0;
constexpr double kMmPerFoot = 304.8;
constexpr double kMmPerYard = 914.4;
constexpr double kMmPerMile = 1609344.0;
constexpr double kPointsPerInch = 72.0;

const CPrecision kWhole(IDP_WHOLE);

} // namespace

// The last two arguments are expressions pasted into the bodies, so they must be written in terms
// of the parameter v. They have to be inverses, or a value changes when it is shown and read back.
#define OSTRELA_PLAIN_LENGTH_UNIT(name, id, namesBase, toInternal, fromInternal)                        \
    IMPLEMENT_SERIAL(name, CLengthUnit, 1)                                                              \
    name::name() : CLengthUnit(id) { LoadNames(namesBase); }                                            \
    double name::ToInternal(double v) const { return toInternal; }                                      \
    void name::FormatFromInternal(double v, CString& text, const CPrecision* precision,                 \
                                  const CNumberDisplay& display) const                                  \
    {                                                                                                   \
        Format(fromInternal, text, precision, display);                                                 \
    }

OSTRELA_PLAIN_LENGTH_UNIT(Cmm, IDU_MILLIMETRES, IDN_MILLIMETRES, v * 1.0, v / 1.0)
OSTRELA_PLAIN_LENGTH_UNIT(Ccm, IDU_CENTIMETRES, IDN_CENTIMETRES, v * kMmPerCm, v / kMmPerCm)
OSTRELA_PLAIN_LENGTH_UNIT(Cm, IDU_METRES, IDN_METRES, v * kMmPerMetre, v / kMmPerMetre)
OSTRELA_PLAIN_LENGTH_UNIT(CKm, IDU_KILOMETRES, IDN_KILOMETRES, v * kMmPerKm, v / kMmPerKm)
OSTRELA_PLAIN_LENGTH_UNIT(Cin, IDU_INCHES, IDN_INCHES, v * kMmPerInch, v / kMmPerInch)
OSTRELA_PLAIN_LENGTH_UNIT(Cft, IDU_FEET, IDN_FEET, v * kMmPerInch * kInchesPerFoot, v / kMmPerFoot)
OSTRELA_PLAIN_LENGTH_UNIT(Cyd, IDU_YARDS, IDN_YARDS, v * kMmPerYard, v / kMmPerYard)
OSTRELA_PLAIN_LENGTH_UNIT(Cml, IDU_MILES, IDN_MILES,
                          v * kMmPerInch * kInchesPerFoot * kFeetPerYard * kYardsPerMile, v / kMmPerMile)
OSTRELA_PLAIN_LENGTH_UNIT(Cpt, IDU_POINT_SIZES, IDN_POINT_SIZES, v * kMmPerInch / kPointsPerInch,
                          v * kPointsPerInch / kMmPerInch)

// ---- feet and inches

IMPLEMENT_SERIAL(Cftin, CLengthUnit, 1)

Cftin::Cftin() : CLengthUnit(IDU_FEET_INCHES) { LoadSymbols({IDS_SYM_FTIN_FEET, IDS_SYM_FTIN_INCHES}); }

// The value counts feet with a decimal fraction, not feet and inches: 5.5 gives 1676.4 mm.
double Cftin::ToInternal(double v) const { return v * kMmPerFoot; }

void Cftin::FormatFromInternal(double mm, CString& text, const CPrecision* precision,
                               const CNumberDisplay& display) const
{
    // The split works on the magnitude and the sign goes back once, before the whole text. For
    // 1676.4 mm, m is 5.5, which leaves 5 feet and 0.5 × 12 = 6 inches.
    const bool negative = mm < 0;
    const double m = std::fabs(mm) / kMmPerFoot;
    double feet = std::trunc(m);
    const double inches = (m - feet) * kInchesPerFoot;
    CString inchesText;
    Format(inches, inchesText, precision, display);
    // The check needs the formatted text because only rounding can fill the foot: 1828.7 mm is 5
    // ft 11.996 in, which two decimals turn into 12.00, so it becomes 6 feet with no inches.
    if (unitcompound::IsFullCount(*this, inchesText, kInchesPerFoot, precision, display)) {
        inchesText.Empty();
        feet += 1;
    }
    CString feetText;
    Format(feet, feetText, &kWhole, display);
    if (display.m_stripTrailingZeros && inchesText == "0")
        inchesText.Empty();
    text.Empty();
    unitcompound::AppendPart(text, feetText, m_names[0], display);
    unitcompound::AppendPart(text, inchesText, m_names[1], display);
    if (negative)
        text = "-" + text;
}

// ---- yards, feet and inches

IMPLEMENT_SERIAL(Cydftin, CLengthUnit, 1)

Cydftin::Cydftin() : CLengthUnit(IDU_YARDS_FEET_INCHES)
{
    LoadSymbols({IDS_SYM_YDFTIN_YARDS, IDS_SYM_YDFTIN_FEET, IDS_SYM_YDFTIN_INCHES});
}

double Cydftin::ToInternal(double v) const { return v * kMmPerYard; }

void Cydftin::FormatFromInternal(double mm, CString& text, const CPrecision* precision,
                                 const CNumberDisplay& display) const
{
    const bool negative = mm < 0;
    // 1600.2 mm gives m = 1.75, so 1 yard; f = 2.25, so 2 feet; and 0.25 × 12 = 3 inches.
    const double m = std::fabs(mm) / kMmPerYard;
    double yards = std::trunc(m);
    const double f = (m - yards) * kFeetPerYard;
    double feet = std::trunc(f);
    const double inches = (f - feet) * kInchesPerFoot;
    CString inchesText;
    Format(inches, inchesText, precision, display);
    // The carry can run through two parts: 1828.7 mm splits into 1 yd 2 ft 11.996 in, the inches
    // round to 12.00, the feet reach 3, and the result is 2 yards, 0 feet and a formatted zero.
    if (unitcompound::IsFullCount(*this, inchesText, kInchesPerFoot, precision, display)) {
        Format(0.0, inchesText, precision, display);
        feet += 1;
        if (feet >= kFeetPerYard) {
            yards += 1;
            feet = 0;
        }
    }
    CString feetText, yardsText;
    Format(feet, feetText, &kWhole, display);
    Format(yards, yardsText, &kWhole, display);
    if (display.m_stripTrailingZeros && inchesText == "0") {
        inchesText.Empty();
        // Zero feet go only when the inches have gone too, so a length such as 1 yard 3 inches
        // keeps its middle part.
        if (feetText == "0")
            feetText.Empty();
    }
    text.Empty();
    unitcompound::AppendPart(text, yardsText, m_names[0], display);
    unitcompound::AppendPart(text, feetText, m_names[1], display);
    unitcompound::AppendPart(text, inchesText, m_names[2], display);
    if (negative)
        text = "-" + text;
}
