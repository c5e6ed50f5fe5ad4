/*
 * Stores a unit as its id, matches typed names against it and writes numbers as text. A unit's
 * names come from string resources and are not archived; the count beside them decides whether
 * they are matched and appended. Format picks decimal, fraction or full-precision text, then
 * passes it through ApplyDecimalChar and StripTrailingZeros in that order before adding the
 * abbreviation. CreateById maps an id to a new unit object. The kind bases extend the stored
 * record by one version word and supply default conversions for derived units to override.
 */
#include "foundation/genunit.h"

#include <climits>
#include <cmath>
#include <new>

#include "foundation/numberdisplay.h"
#include "foundation/precision.h"
#include "foundation/recordschema.h"
#include "foundation/unitarea.h"
#include "foundation/unitarrays.h"
#include "foundation/unitangle.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"
#include "foundation/unittexts.h"
#include "platform/base/codepage.h"

IMPLEMENT_SERIAL(CGenUnit, CKVObject, 1)
IMPLEMENT_SERIAL(CLengthUnit, CGenUnit, 1)
IMPLEMENT_SERIAL(CAngleUnit, CGenUnit, 1)
IMPLEMENT_SERIAL(CFeedUnit, CGenUnit, 1)
IMPLEMENT_SERIAL(CAreaUnit, CGenUnit, 1)

namespace {

constexpr WORD kUnitVersion = 1;
constexpr WORD kUnitKindVersion = 1;
// Below this magnitude a value is written with fixed decimals, so that it shows as a decimal
// fraction rather than in exponent form.
constexpr double kTinyMagnitude = 0.0001;
constexpr double kFullCircle = 360.0;

// Case folding of the code page in which names are compared: ASCII and the Latin-1 letters.
unsigned char FoldAnsi(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    // The Latin-1 capitals lie 0x20 below their small letters, so 0xC4 becomes 0xE4. 0xD7 in that
    // range is the multiplication sign and must not turn into the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;   // S caron
    case 0x8C: return 0x9C;   // OE
    case 0x8E: return 0x9E;   // Z caron
    case 0x9F: return 0xFF;   // Y diaeresis
    default: return c;
    }
}

// Both texts are converted first so that one byte is one character; the length test and the
// byte-wise folding rely on that, since UTF-8 gives an accented letter two bytes.
bool EqualNoCaseAnsi(const CString& a, const CString& b)
{
    const std::string x = Utf8ToCp1252(a.str());
    const std::string y = Utf8ToCp1252(b.str());
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (FoldAnsi(static_cast<unsigned char>(x[i])) != FoldAnsi(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

// The digits that write a fraction of a power-of-two denominator exactly.
int DecimalsForDenominator(int den)
{
    int digits = 0;
    // Each halving costs one decimal: 8 goes to 4, 2, 1, so three digits, as 1/8 is 0.125.
    while (den > 1) {
        den /= 2;
        ++digits;
    }
    return digits;
}

// Rounds to the nearest fraction of the denominator. In eighths, 2.7 gives 0.7 * 8 + 0.5 = 6.1,
// cut to 6; 6/8 reduces to 3/4 and the text is "2-3/4". The same steps for -2.7 give -6/8 and the
// text "-2.75".
std::string FormatFraction(double v, int denominator)
{
    const long long den = std::llabs(static_cast<long long>(denominator));
    const double truncated = std::trunc(v);
    // Negated so that NaN, which fails both comparisons, leaves here before the cast to an
    // integer.
    if (!(truncated >= INT_MIN && truncated <= INT_MAX))
        return FormatC("%.24g", v);   // beyond a 32-bit whole part, and NaN
    const long long whole = static_cast<long long>(truncated);
    const double diff = v - static_cast<double>(whole);
    if (diff >= 0) {
        const long long num = static_cast<long long>(diff * static_cast<double>(den) + 0.5);
        // Rounding can fill the denominator: 2.97 in eighths gives 8.26, cut to 8, so "3" is
        // written instead of "2-8/8".
        if (num >= den)
            return FormatC("%lld", whole + 1);
        if (num == 0)
            return FormatC("%lld", whole);
        int n = static_cast<int>(num), d = static_cast<int>(den);
        CGenUnit::ReduceFraction(n, d);
        return FormatC("%lld-%d/%d", whole, n, d);
    }
    // The cast cuts towards zero, so a negative part needs 0.5 subtracted to round to the nearest.
    const long long num = static_cast<long long>(diff * static_cast<double>(den) - 0.5);
    if (num <= -den)
        return FormatC("%lld", whole - 1);
    if (num == 0)
        return FormatC("%lld", whole);
    // A negative value that keeps a fraction. The mixed form cannot be written so that it
    // reads back (a leading '-' signs only the whole part), so the exact value is written
    // with as many decimals as the reduced denominator needs.
    int n = static_cast<int>(num), d = static_cast<int>(den);
    CGenUnit::ReduceFraction(n, d);
    // ReduceFraction leaves the sign on n, so the fraction moves the value away from zero: -2 +
    // -3/4 is -2.75.
    const double exact = static_cast<double>(whole) + static_cast<double>(n) / static_cast<double>(d);
    return FormatC("%.*f", DecimalsForDenominator(d), exact);
}

} // namespace

double WrapDegrees360(double degrees)
{
    // NaN and the infinities come back unchanged, as do values already in range.
    if (!std::isfinite(degrees) || (degrees >= 0 && degrees < kFullCircle))
        return degrees;
    double r = std::fmod(degrees, kFullCircle);
    // fmod keeps the sign of its first argument: -390 leaves -30, which becomes 330.
    if (r < 0)
        r += kFullCircle;
    // A tiny negative remainder such as -1e-20 rounds to exactly 360 in the addition above; this
    // brings it to 0, inside the half-open range.
    if (r >= kFullCircle)
        r -= kFullCircle;
    return r;
}

// ---- CGenUnit

void CGenUnit::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kUnitVersion << static_cast<WORD>(m_id);
        return;
    }
    ReadSchema(ar, kUnitVersion, this);
    WORD id = 0;
    ar >> id;
    m_id = id;
}

BOOL CGenUnit::MatchesName(const CString& text) const
{
    for (int i = 0; i < m_nameCount; ++i)
        if (EqualNoCaseAnsi(m_names[static_cast<std::size_t>(i)], text))
            return TRUE;
    return FALSE;
}

// The count rises only after a name is stored, so a missing string or the end marker leaves a
// valid shorter list. Slots beyond the count keep their earlier text.
void CGenUnit::LoadNames(int baseId)
{
    m_nameCount = 0;
    for (int i = 0; i < kMaxNames; ++i) {
        CString name;
        if (!LoadUnitString(baseId + i, name) || name == kUnitNamesEnd)
            break;
        m_names[static_cast<std::size_t>(i)] = name;
        m_nameCount = i + 1;
    }
}

void CGenUnit::LoadSymbols(std::initializer_list<int> symbolIds)
{
    std::size_t slot = 0;
    for (int id : symbolIds)
        if (slot < m_names.size())
            m_names[slot++] = UnitString(id);
    // With a count of zero, MatchesName tests no slot and Format appends nothing, while GetName
    // still reads the symbols.
    m_nameCount = 0;
}

const CString& CGenUnit::GetName(int index) const
{
    static const CString kNone;
    // The bound is the number of slots, not the count, which is zero for part symbols. Any other
    // index yields a shared empty string.
    return (index >= 0 && index < kMaxNames) ? m_names[static_cast<std::size_t>(index)] : kNone;
}

CString CGenUnit::GetLongName() const { return UnitString(m_id); }

CString CGenUnit::FormatFullPrecision(double value)
{
    // Zero is left to the other format, which writes it as "0" and not with 24 decimals.
    if (value > -kTinyMagnitude && value < kTinyMagnitude && value != 0)
        return FormatC("%.24f", value);
    return FormatC("%.24g", value);
}

void CGenUnit::ApplyDecimalChar(CString& text, const CNumberDisplay& display)
{
    std::string& s = text.str();
    const bool negative = !s.empty() && s[0] == '-';
    bool allZero = true;
    for (std::size_t i = negative ? 1 : 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            s[i] = display.m_decimalChar;
            // Only zeros, '+' or blanks before the point count as a zero integer part: "-0.5"
            // becomes "-.5", while "10.5" stays whole.
            if (!display.m_showLeadingZero && allZero)
                s = (negative ? "-" : "") + s.substr(i);
            return;
        }
        if (c != '0' && c != '+' && c != ' ')
            allZero = false;
    }
}

// Searches for the display's decimal character, so ApplyDecimalChar must have run first. Text
// without that character, such as "100", is left alone, which protects the zeros of whole numbers.
void CGenUnit::StripTrailingZeros(CString& text, const CNumberDisplay& display)
{
    std::string& s = text.str();
    const std::size_t k = s.find(display.m_decimalChar);
    if (s.empty() || k == std::string::npos)
        return;
    // Only the digits before an exponent are decimals; the exponent's own zeros are part of
    // its value.
    std::size_t end = s.find_first_of("eE", k + 1);
    const std::string exponent = end == std::string::npos ? std::string() : s.substr(end);
    if (end == std::string::npos)
        end = s.size();
    std::size_t pos = end;
    while (pos - 1 > k && s[pos - 1] == '0')
        --pos;
    if (pos == end)
        return;
    // When no decimal is left the decimal character goes too: "2.000" becomes "2". With an
    // exponent, "1.500e+10" is cut to "1.5" and gets "e+10" back.
    s.resize(pos == k + 1 ? k : pos);
    s += exponent;
}

// Trial division: 12/16 becomes 6/8, then 3/4, where no common divisor up to 3 remains. The sign
// always ends on the numerator. A zero numerator or denominator makes the limit 0, so nothing is
// divided.
void CGenUnit::ReduceFraction(int& numerator, int& denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    long long num = std::llabs(static_cast<long long>(numerator));
    long long den = std::llabs(static_cast<long long>(denominator));
    long long limit = std::min(num, den);
    long long i = 2;
    while (i <= limit) {
        if (num % i == 0 && den % i == 0) {
            num /= i;
            den /= i;
            // Both numbers were divided by i, so the limit remains the smaller of the two; the
            // search restarts at 2 to catch repeated factors.
            limit /= i;
            i = 2;
        } else {
            ++i;
        }
    }
    numerator = static_cast<int>(negative ? -num : num);
    denominator = static_cast<int>(den);
}

void CGenUnit::Format(double value, CString& text, const CPrecision* precision, const CNumberDisplay& display) const
{
    text.Empty();
    std::string s;
    if (precision && precision->IsDecimal() && !precision->GetFormat().IsEmpty())
        s = FormatC(precision->GetFormat().c_str(), value);
    else if (precision && !precision->IsDecimal() && precision->GetDenominator() != 0)
        s = FormatFraction(value, precision->GetDenominator());
    else
        s = FormatFullPrecision(value).str();   // no precision, or an empty one
    // A fixed format can produce very long text: 1e100 with two decimals has over 100 characters
    // and is rewritten in exponent form.
    if (s.size() > static_cast<std::size_t>(kMaxNumberChars))
        s = FormatC("%.24g", value);
    text = CString(std::move(s));
    ApplyDecimalChar(text, display);
    if (display.m_stripTrailingZeros)
        StripTrailingZeros(text, display);
    // The abbreviation comes last, because letters after the digits would stop the zero stripping
    // or be taken for an exponent.
    if (display.m_showUnit && m_nameCount > 0)
        text += m_names[0];
}

// Returns nullptr for a failed allocation as well as for an unknown id, so a caller cannot tell
// the two apart.
CGenUnit* CGenUnit::CreateById(int id)
{
    try {
        switch (id) {
        case IDU_MILLIMETRES: return new Cmm;
        case IDU_CENTIMETRES: return new Ccm;
        case IDU_METRES: return new Cm;
        case IDU_KILOMETRES: return new CKm;
        case IDU_INCHES: return new Cin;
        case IDU_FEET: return new Cft;
        case IDU_FEET_INCHES: return new Cftin;
        case IDU_YARDS: return new Cyd;
        case IDU_YARDS_FEET_INCHES: return new Cydftin;
        case IDU_MILES: return new Cml;
        case IDU_POINT_SIZES: return new Cpt;
        case IDU_DEGREES: return new CDeg;
        case IDU_MINUTES: return new CMin;
        case IDU_SECONDS: return new CSec;
        case IDU_DEG_MIN: return new CDegMin;
        case IDU_DEG_MIN_SEC: return new CDegMinSec;
        case IDU_RADIANS: return new CRad;
        case IDU_BEARING: return new CBearing;
        case IDU_SQ_MILLIMETRES: return new Csqmm;
        case IDU_SQ_CENTIMETRES: return new Csqcm;
        default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- kind bases

namespace {

// This word follows the version and id written by CGenUnit::SerializeEx; loading must read them in
// the same order.
void SerializeKindVersion(CObject* unit, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kUnitKindVersion;
        return;
    }
    ReadSchema(ar, kUnitKindVersion, unit);
}

bool Aborted(int* abortFlag) { return abortFlag && *abortFlag; }

} // namespace

void CLengthUnit::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    CGenUnit::SerializeEx(ar, abortMode, abortFlag);
    // The base call returns nothing, so the flag is checked again before the kind's version is
    // written or read.
    if (Aborted(abortFlag))
        return;
    SerializeKindVersion(this, ar);
}

// The plain kind has no conversion of its own and yields empty text; ToInternal likewise takes the
// value as millimetres already.
void CLengthUnit::FormatFromInternal(double, CString& text, const CPrecision*, const CNumberDisplay&) const
{
    text.Empty();
}

double CLengthUnit::ToInternal(double value) const { return value; }

void CAngleUnit::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    CGenUnit::SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SerializeKindVersion(this, ar);
}

// Unlike the other kind bases, this leaves the caller's text as it was.
void CAngleUnit::FormatFromInternal(double, CString&, const CPrecision*, const CNumberDisplay&) const {}

double CAngleUnit::ToInternal(double value) const { return value; }

void CFeedUnit::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    CGenUnit::SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SerializeKindVersion(this, ar);
}

void CFeedUnit::FormatFromInternal(double, CString& text, const CPrecision*, const CNumberDisplay&) const
{
    text.Empty();
}

double CFeedUnit::ToInternal(double value) const { return value; }

void CAreaUnit::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    CGenUnit::SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SerializeKindVersion(this, ar);
}

void CAreaUnit::FormatFromInternal(double, CString& text, const CPrecisionArray&, int, const CNumberDisplay&) const
{
    text.Empty();
}
