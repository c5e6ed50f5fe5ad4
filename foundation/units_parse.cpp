// Reading typed values: plain numbers, integers, measures written as number-and-unit pairs,
// and angles, which may also be compass points or quadrant bearings.
#include <array>
#include <climits>
#include <cmath>

#include "foundation/parsevalue.h"
#include "foundation/unitangle.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"
#include "foundation/units.h"

namespace {

// Most number-and-unit pairs a measure text may hold.
constexpr int kMaxMeasureParts = 4;
constexpr double kIntMax = 2147483647.0;
constexpr double kIntLowest = -2147483647.0;
constexpr double kFullCircle = 360.0;
constexpr double kBearingMaxAmount = 90.0;
constexpr double kNorth = 90.0;
constexpr double kSouth = 270.0;

struct CompassPoint {
    const char* name;
    double direction;
};

// Directions are degrees anticlockwise from east, the same sense as kNorth and kSouth. The names
// must stay in upper case, because ParseAngleText compares them with an upper-case copy of the
// text.
constexpr CompassPoint kCompassPoints[] = {
    {"N", 90},    {"E", 0},     {"S", 270},   {"W", 180},   {"NNE", 67.5}, {"ESE", 337.5},
    {"SSW", 247.5}, {"WNW", 157.5}, {"NE", 45}, {"SE", 315}, {"SW", 225},  {"NW", 135},
    {"ENE", 22.5}, {"SSE", 292.5}, {"WSW", 202.5}, {"NNW", 112.5},
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The sum of the number-and-unit pairs of a measure text, over the units of one list. The
// default unit names a number that has no unit of its own.
template <class List>
double ParseMeasure(const CString& text, const List& units, const CGenUnit* defaultUnit, char decimalChar, int* error)
{
    // The text is split into alternating numbers and names; then names[i] is looked up and
    // numbers[i] converted by that unit. "5ft 6in" fills numbers with 5 and 6 and names with ft
    // and in, and the two converted values are added.
    SetParseError(error, kParseOk);
    if (text.IsEmpty()) {
        SetParseError(error, kParseEmpty);
        return 0;
    }
    enum class State { none, number, name };
    std::array<std::string, kMaxMeasureParts + 1> numbers;
    std::array<CString, kMaxMeasureParts + 1> names;
    int numberCount = 0, nameCount = 0;
    State state = State::none;
    bool pendingDecimal = false;

    for (char c : text.str()) {
        if (numberCount >= kMaxMeasureParts || nameCount >= kMaxMeasureParts)
            break;
        // The point is held back until a digit, sign or slash follows, so "5.mm" reads as 5, and
        // the configured decimal character reaches the number as '.'.
        if (c == '.' || c == decimalChar) {
            pendingDecimal = true;
        } else if (IsBlank(c)) {
            continue;
        } else if (IsDigitChar(c) || c == '+' || c == '-' || c == '/') {
            if (state == State::name && ++nameCount >= kMaxMeasureParts)
                break;
            std::string& number = numbers[static_cast<std::size_t>(numberCount)];
            if (pendingDecimal)
                number += '.';
            number += c;
            state = State::number;
            pendingDecimal = false;
        } else {
            // Letters before the first number mark the text as malformed but are skipped, and the
            // rest is still summed. Callers must therefore look at the error, not at the value.
            if (state == State::none) {
                SetParseError(error, kParseMalformed);
                continue;
            }
            if (state == State::number && ++numberCount >= kMaxMeasureParts)
                break;
            names[static_cast<std::size_t>(nameCount)] += c;
            state = State::name;
            pendingDecimal = false;
        }
    }
    // The last number or name was not closed by a change of kind, so it is counted here. For "12"
    // this makes numberCount 1 and leaves nameCount 0.
    if (numberCount < kMaxMeasureParts && nameCount < kMaxMeasureParts) {
        if (state == State::number)
            ++numberCount;
        else if (state == State::name)
            ++nameCount;
    }
    if (numberCount == 0 && nameCount == 0)
        return 0;
    // A trailing number, as in "12" or the 6 of "5ft 6", takes the default unit's first name and
    // is then looked up like a typed one, so the default unit needs a match in units.
    if (numberCount > nameCount && defaultUnit)
        names[static_cast<std::size_t>(nameCount++)] = defaultUnit->GetName(0);

    double sum = 0;
    for (int i = 0; i < nameCount; ++i) {
        // The first unit in list order that accepts the name wins. The return type is spelled out
        // because the body returns both a unit pointer and nullptr, from which it could not be
        // deduced.
        const auto* unit = [&]() -> decltype(units.GetAt(0)) {
            for (int k = 0; k < units.GetSize(); ++k)
                if (units.GetAt(k)->MatchesName(names[static_cast<std::size_t>(i)]))
                    return units.GetAt(k);
            return nullptr;
        }();
        if (!unit) {
            SetParseError(error, kParseMalformed);
            continue;
        }
        const std::string& number = numbers[static_cast<std::size_t>(i)];
        double value = 0;
        if (!number.empty()) {
            int numberError = kParseOk;
            value = ParseMixedNumber(CString(number), &numberError);
            if (numberError == kParseMalformed)
                SetParseError(error, kParseMalformed);
        }
        sum += unit->ToInternal(value);
    }
    // Very large input can overflow to infinity, which must not reach a caller's arithmetic.
    if (!std::isfinite(sum)) {
        SetParseError(error, kParseMalformed);
        return 0;
    }
    return sum;
}

// Brings a signed angle into [-360, 360] as repeated adding or subtracting of 360 would;
// exactly +-360 stay.
double WrapSignedDegrees(double degrees)
{
    if (!std::isfinite(degrees) || (degrees >= -kFullCircle && degrees <= kFullCircle))
        return degrees;
    // fmod keeps the sign of degrees: 450 gives 90 and -450 gives -90. A remainder of 0 means
    // whole turns beyond the range, so 720 gives 360 and -720 gives -360.
    const double r = std::fmod(degrees, kFullCircle);
    if (r == 0)
        return degrees > 0 ? kFullCircle : -kFullCircle;
    return r;
}

} // namespace

// Reduces the text to a plain form, without blanks and with '.' as the decimal point, before
// ParseMixedNumber reads it. With ',' as the decimal character, "1 234,5" becomes "1234.5".
double CUnits::ParseNumber(const CString& text, int* error) const
{
    SetParseError(error, kParseOk);
    if (text.IsEmpty()) {
        SetParseError(error, kParseEmpty);
        return 0;
    }
    std::string copy;
    for (char c : text.str()) {
        if (c == m_display.m_decimalChar)
            copy += '.';
        else if (!IsBlank(c))
            copy += c;
    }
    for (char c : copy) {
        if (!IsDigitChar(c) && c != '+' && c != '-' && c != '.' && c != '/') {
            SetParseError(error, kParseMalformed);
            return 0;
        }
    }
    if (copy.empty()) {
        SetParseError(error, kParseEmpty);
        return 0;
    }
    return ParseMixedNumber(CString(std::move(copy)), error);
}

int CUnits::ParseInt(const CString& text, int* error) const
{
    const double value = ParseNumber(text, error);
    // Converting a double outside the range of int is undefined, so this test must come before the
    // cast. The upper limit itself is accepted, the lower one is refused.
    if (value > kIntMax || value <= kIntLowest) {
        SetParseError(error, kParseMalformed);
        return 0;
    }
    return static_cast<int>(std::trunc(value));
}

double CUnits::ParseLengthText(const CString& text, const CLengthUnit* defaultUnit, int* error) const
{
    return ParseMeasure(text, m_lengthUnits, defaultUnit, m_display.m_decimalChar, error);
}

double CUnits::ParseFeedText(const CString& text, int* error) const
{
    return ParseMeasure(text, m_feedUnits, m_feedUnits.GetAt(m_curFeedUnit), m_display.m_decimalChar, error);
}

double CUnits::ParseLength(const CString& text, int* error) const
{
    return ParseLengthText(text, CurrentLengthUnit(), error);
}

// metric only decides the unit of a number without a name: "1in" is one inch either way. The local
// unit just lends its name; the matching unit in m_lengthUnits does the conversion.
double CUnits::ParseMmOrInch(const CString& text, BOOL metric, int* error) const
{
    if (metric) {
        const Cmm mm;
        return ParseLengthText(text, &mm, error);
    }
    const Cin inch;
    return ParseLengthText(text, &inch, error);
}

// Tries compass points first, then quadrant bearings, then a plain measure. bearing tells the
// caller whether the result is already an absolute direction (1) or an angle still to be oriented
// (0). An empty text returns before bearing is written, so callers start it at 0.
double CUnits::ParseAngleText(const CString& text, int* bearing, int* error) const
{
    SetParseError(error, kParseOk);
    if (text.IsEmpty()) {
        SetParseError(error, kParseEmpty);
        return 0;
    }
    std::string compact;
    for (char c : text.str())
        if (!IsBlank(c))
            compact += c;
    // A text of blanks only holds nothing to read: it is as empty as no text.
    if (compact.empty()) {
        SetParseError(bearing, 0);
        SetParseError(error, kParseEmpty);
        return 0;
    }
    std::string upper = compact;
    for (char& c : upper)
        c = ToUpperAscii(c);

    SetParseError(bearing, 1);
    // The whole-name match must come before the test of first and last letter: "NNE" would
    // otherwise be taken as a bearing with the amount "N".
    for (const CompassPoint& point : kCompassPoints)
        if (upper == point.name)
            return point.direction;

    SetParseError(bearing, 0);
    // base is the axis and sign the side to turn to: N30W is 90 + 30 = 120, N30E is 60, S30E is
    // 270 + 30 = 300 and S30W is 240.
    const char first = upper.front();
    const char last = upper.back();
    bool isBearing = false;
    double base = 0, sign = 0;
    if (first == 'N' && last == 'W')
        isBearing = true, base = kNorth, sign = 1;
    else if (first == 'N' && last == 'E')
        isBearing = true, base = kNorth, sign = -1;
    else if (first == 'S' && last == 'E')
        isBearing = true, base = kSouth, sign = 1;
    else if (first == 'S' && last == 'W')
        isBearing = true, base = kSouth, sign = -1;

    CString amountText(compact);
    const CGenUnit* defaultUnit = CurrentAngleUnit();
    if (isBearing) {
        SetParseError(bearing, 1);
        // First and last letter differ here, so compact has at least two characters and the length
        // cannot wrap below zero.
        amountText = CString(compact.substr(1, compact.size() - 2));
        // A bare amount is read in the first angle unit of the list, whatever unit is current.
        defaultUnit = m_angleUnits.GetAt(0);
    }
    const double sum = amountText.IsEmpty()
                           ? 0.0
                           : ParseMeasure(amountText, m_angleUnits, defaultUnit, m_display.m_decimalChar, error);
    if (!isBearing)
        return sum;
    double result = sum;
    if (sum >= 0 && sum <= kBearingMaxAmount)
        result = base + sign * sum;
    else
        SetParseError(error, kParseMalformed);
    return WrapDegrees360(result);
}

double CUnits::ParseDirection(const CString& text, int* error) const
{
    int bearing = 0;
    const double angle = ParseAngleText(text, &bearing, error);
    // A compass point or bearing is absolute already, so the orientation must not shift it.
    if (bearing)
        return angle;
    double direction = angle;
    // With a clockwise orientation whose zero is 90, an angle of 30 becomes 90 - 30 = 60, the same
    // direction as N30E.
    if (const CAngleOrient* orient = CurrentOrientation()) {
        const double zero = orient->GetZeroDirection();
        direction = orient->IsClockwise() ? zero - angle : angle + zero;
    }
    return WrapDegrees360(direction);
}

// Reads a turn rather than a direction: bearings are refused, and the orientation contributes its
// sense but not its zero direction. Under a clockwise orientation 30 becomes -30.
double CUnits::ParseSignedAngle(const CString& text, int* error) const
{
    int bearing = 0;
    int code = kParseOk;
    const double angle = ParseAngleText(text, &bearing, &code);
    SetParseError(error, code);
    if (bearing) {
        SetParseError(error, kParseMalformed);
        return 0;
    }
    if (code != kParseOk)
        return 0;
    const CAngleOrient* orient = CurrentOrientation();
    return WrapSignedDegrees(orient && orient->IsClockwise() ? -angle : angle);
}

// As ParseSignedAngle, but without orientation or wrapping: 720 degrees stays 720.
double CUnits::ParseAngleValue(const CString& text, int* error) const
{
    int bearing = 0;
    int code = kParseOk;
    const double angle = ParseAngleText(text, &bearing, &code);
    SetParseError(error, code);
    if (bearing) {
        SetParseError(error, kParseMalformed);
        return 0;
    }
    return code == kParseOk ? angle : 0;
}

double CUnits::ParseLengthIfChanged(const CString& text, double oldMm, int* error) const
{
    return ParseLengthIfChangedFine(text, oldMm, FALSE, error);
}

// Formats the old value again and compares it with the text, so an untouched field keeps its full
// precision: 10.004 shown as 10.00 comes back as 10.004. The text must have been formatted with
// the same precision and settings, or it is parsed as new input.
double CUnits::ParseLengthIfChangedFine(const CString& text, double oldMm, BOOL fine, int* error) const
{
    CString shown;
    if (fine)
        FormatLengthWithPrecision(oldMm, IDP_DECIMALS_7, shown);
    else
        FormatLength(oldMm, shown);
    if (shown == text) {
        SetParseError(error, kParseOk);
        return oldMm;
    }
    return ParseLength(text, error);
}

double CUnits::ParseMmOrInchIfChanged(const CString& text, double oldMm, BOOL metric, int* error) const
{
    return ParseMmOrInchIfChangedFine(text, oldMm, FALSE, metric, error);
}

double CUnits::ParseMmOrInchIfChangedFine(const CString& text, double oldMm, BOOL fine, BOOL metric, int* error) const
{
    CString shown;
    FormatMmOrInchFine(oldMm, fine, metric, shown);
    if (shown == text) {
        SetParseError(error, kParseOk);
        return oldMm;
    }
    return ParseMmOrInch(text, metric, error);
}

double CUnits::ParseFeedIfChanged(const CString& text, double oldMmPerSecond, int* error) const
{
    CString shown;
    FormatFeed(oldMmPerSecond, shown);
    if (shown == text) {
        SetParseError(error, kParseOk);
        return oldMmPerSecond;
    }
    return ParseFeedText(text, error);
}
