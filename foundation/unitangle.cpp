/*
 * Converts angles between each unit and internal degrees, and writes them as text. Plain units
 * scale by one factor and come from a macro; the compound units and the bearing split the
 * magnitude into degrees, minutes and sometimes seconds by truncation. Only the smallest part is
 * rounded, by Format, so a part that rounds up to a full 60 is detected from its text and carried
 * upwards before the larger parts are written. The parts are then joined by AppendPart with the
 * symbols held in m_names.
 */
#include "foundation/unitangle.h"

#include <cmath>

#include "foundation/geomconst.h"
#include "foundation/numberdisplay.h"
#include "foundation/precision.h"
#include "foundation/unitcompound.h"
#include "foundation/unitids.h"

namespace {

constexpr double kHalfTurnDegrees = 180.0;
constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerDegree = 3600.0;
constexpr double kSecondsPerMinute = 60.0;

// The compass directions at which a bearing is a single letter, and the quadrant bases.
constexpr double kEast = 0.0;
constexpr double kNorth = 90.0;
constexpr double kWest = 180.0;
constexpr double kSouth = 270.0;

const CPrecision kWhole(IDP_WHOLE);

} // namespace

// The two conversion arguments are expressions pasted into the method bodies, so they must be
// written in terms of v, the parameter name in both. They have to be inverses, or a value shown
// and typed back would change.
#define OSTRELA_PLAIN_ANGLE_UNIT(name, id, namesBase, toInternal, fromInternal)                         \
    IMPLEMENT_SERIAL(name, CAngleUnit, 1)                                                               \
    name::name() : CAngleUnit(id, TRUE) { LoadNames(namesBase); }                                       \
    double name::ToInternal(double v) const { return toInternal; }                                      \
    void name::FormatFromInternal(double v, CString& text, const CPrecision* precision,                 \
                                  const CNumberDisplay& display) const                                  \
    {                                                                                                   \
        Format(fromInternal, text, precision, display);                                                 \
    }

// For example, 90 typed in minutes is stored as 90 / 60 = 1.5 degrees, and shown again as 1.5 * 60
// = 90.
OSTRELA_PLAIN_ANGLE_UNIT(CDeg, IDU_DEGREES, IDN_DEGREES, v * 1.0, v / 1.0)
OSTRELA_PLAIN_ANGLE_UNIT(CMin, IDU_MINUTES, IDN_MINUTES, v / kMinutesPerDegree, v * kMinutesPerDegree)
OSTRELA_PLAIN_ANGLE_UNIT(CSec, IDU_SECONDS, IDN_SECONDS, v / kSecondsPerDegree, v * kSecondsPerDegree)
OSTRELA_PLAIN_ANGLE_UNIT(CRad, IDU_RADIANS, IDN_RADIANS, v * kHalfTurnDegrees / kPi,
                         v * kPi / kHalfTurnDegrees)

// ---- degrees and minutes

IMPLEMENT_SERIAL(CDegMin, CAngleUnit, 1)

CDegMin::CDegMin() : CAngleUnit(IDU_DEG_MIN, TRUE) { LoadSymbols({IDS_SYM_DEGMIN_DEGREES, IDS_SYM_DEGMIN_MINUTES}); }

// The value must already be in decimal degrees, with the minutes folded in, since nothing is
// converted here.
double CDegMin::ToInternal(double v) const { return v; }

// Writes 12.5 as 12 degrees and (12.5 - 12) * 60 = 30 minutes. The caller's precision applies to
// the minutes; the degrees are written whole.
void CDegMin::FormatFromInternal(double value, CString& text, const CPrecision* precision,
                                 const CNumberDisplay& display) const
{
    // The sign is set aside and put before the finished text. Otherwise -0.5 would lose it,
    // because its degrees part truncates to 0.
    const bool negative = value < 0;
    const double v = std::fabs(value);
    double degrees = std::trunc(v);
    const double minutes = (v - degrees) * kMinutesPerDegree;
    CString minutesText;
    Format(minutes, minutesText, precision, display);
    // Rounding happens inside Format, so the carry can only be judged on the text. 12.9999 leaves
    // 59.994 minutes: in whole minutes that reads 60 and becomes 13 degrees 0 minutes, while with
    // two decimals it stays 59.99.
    if (unitcompound::IsFullCount(*this, minutesText, kMinutesPerDegree, precision, display)) {
        Format(0.0, minutesText, precision, display);
        degrees += 1;
    }
    CString degreesText;
    Format(degrees, degreesText, &kWhole, display);
    if (display.m_stripTrailingZeros && minutesText == "0")
        minutesText.Empty();
    // AppendPart puts a space before a part when the text is not empty, so what the caller's
    // string held must go first.
    text.Empty();
    unitcompound::AppendPart(text, degreesText, m_names[0], display);
    unitcompound::AppendPart(text, minutesText, m_names[1], display);
    if (negative)
        text = "-" + text;
}

// ---- degrees, minutes and seconds

IMPLEMENT_SERIAL(CDegMinSec, CAngleUnit, 1)

CDegMinSec::CDegMinSec() : CAngleUnit(IDU_DEG_MIN_SEC, TRUE)
{
    // The order of the symbols matters: FormatFromInternal takes them from m_names as 0 for
    // degrees, 1 for minutes and 2 for seconds.
    LoadSymbols({IDS_SYM_DMS_DEGREES, IDS_SYM_DMS_MINUTES, IDS_SYM_DMS_SECONDS});
}

double CDegMinSec::ToInternal(double v) const { return v; }

// Truncates twice, so degrees and minutes are whole numbers and only the seconds hold a fraction
// to be rounded.
void CDegMinSec::FormatFromInternal(double value, CString& text, const CPrecision* precision,
                                    const CNumberDisplay& display) const
{
    const bool negative = value < 0;
    const double v = std::fabs(value);
    double degrees = std::trunc(v);
    const double mf = (v - degrees) * kMinutesPerDegree;
    double minutes = std::trunc(mf);
    const double seconds = (mf - minutes) * kSecondsPerMinute;
    CString secondsText;
    Format(seconds, secondsText, precision, display);
    // A carry can run through both larger parts. 12.9999 gives 59 minutes and 59.64 seconds; in
    // whole seconds that reads 60, so the minutes reach 60 and the result is 13 degrees 0 minutes
    // 0 seconds.
    if (unitcompound::IsFullCount(*this, secondsText, kSecondsPerMinute, precision, display)) {
        Format(0.0, secondsText, precision, display);
        minutes += 1;
        if (minutes >= kMinutesPerDegree) {
            degrees += 1;
            minutes = 0;
        }
    }
    CString minutesText, degreesText;
    Format(minutes, minutesText, &kWhole, display);
    Format(degrees, degreesText, precision, display);
    // Zero minutes are dropped only along with zero seconds. A zero between two shown parts stays,
    // so that 12 degrees 0 minutes 15 seconds keeps its middle part.
    if (display.m_stripTrailingZeros && secondsText == "0") {
        secondsText.Empty();
        if (minutesText == "0")
            minutesText.Empty();
    }
    text.Empty();
    unitcompound::AppendPart(text, degreesText, m_names[0], display);
    unitcompound::AppendPart(text, minutesText, m_names[1], display);
    unitcompound::AppendPart(text, secondsText, m_names[2], display);
    if (negative)
        text = "-" + text;
}

// ---- compass bearing

IMPLEMENT_SERIAL(CBearing, CAngleUnit, 1)

CBearing::CBearing() : CAngleUnit(IDU_BEARING, FALSE)
{
    LoadSymbols({IDS_SYM_BEARING_DEGREES, IDS_SYM_BEARING_MINUTES, IDS_SYM_BEARING_SECONDS});
}

double CBearing::ToInternal(double v) const { return v; }

// Ignores the caller's precision: all three parts are written whole. The quadrant tests are laid
// out for directions from 0 up to 360 degrees.
void CBearing::FormatFromInternal(double value, CString& text, const CPrecision*, const CNumberDisplay& display) const
{
    // Exact comparison, so a direction just off an axis takes the quadrant form below.
    if (value == kEast) { text = "E"; return; }
    if (value == kNorth) { text = "N"; return; }
    if (value == kWest) { text = "W"; return; }
    if (value == kSouth) { text = "S"; return; }

    const char* prefix;
    const char* suffix;
    double a;
    // The angle is measured from north or south towards east or west. Direction 30 gives 90 - 30 =
    // N 60 E, 100 gives N 10 W, 200 gives 270 - 200 = S 70 W and 300 gives S 30 E.
    if (value < kNorth) {
        prefix = "N", suffix = "E", a = kNorth - value;
    } else if (value < kWest) {
        prefix = "N", suffix = "W", a = value - kNorth;
    } else if (value < kSouth) {
        prefix = "S", suffix = "W", a = kSouth - value;
    } else {
        prefix = "S", suffix = "E", a = value - kSouth;
    }
    double degrees = std::trunc(a);
    const double mf = (a - degrees) * kMinutesPerDegree;
    double minutes = std::trunc(mf);
    const double seconds = (mf - minutes) * kSecondsPerMinute;

    CString secondsText;
    Format(seconds, secondsText, &kWhole, display);
    // Same carry as in CDegMinSec, always judged in whole seconds.
    if (unitcompound::IsFullCount(*this, secondsText, kSecondsPerMinute, &kWhole, display)) {
        secondsText = "0";
        minutes += 1;
        if (minutes >= kMinutesPerDegree) {
            degrees += 1;
            minutes = 0;
        }
    }
    CString minutesText, degreesText;
    Format(minutes, minutesText, &kWhole, display);
    Format(degrees, degreesText, &kWhole, display);
    if (display.m_stripTrailingZeros && secondsText == "0") {
        secondsText.Empty();
        if (minutesText == "0")
            minutesText.Empty();
    }
    // Starting with the letter makes AppendPart put a space before the degrees.
    text = prefix;
    unitcompound::AppendPart(text, degreesText, m_names[0], display);
    unitcompound::AppendPart(text, minutesText, m_names[1], display);
    unitcompound::AppendPart(text, secondsText, m_names[2], display);
    text += ' ';
    text += suffix;
}
