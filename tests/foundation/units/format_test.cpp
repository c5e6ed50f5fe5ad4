/*
 * Pins down how one number becomes text: rounding, decimals or fractions, the decimal character,
 * the leading zero, stripping and the unit's abbreviation. Format writes a value as it stands,
 * while FormatFromInternal first converts it from millimetres, degrees or millimetres per second.
 * Later tests cover the conversion factors, area units that pick their precision from a list, name
 * matching, creation by id and the default display options. Whole strings are compared, so a
 * change of a single digit or blank fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/numberdisplay.h"
#include "foundation/precision.h"
#include "foundation/unitarrays.h"
#include "foundation/unitangle.h"
#include "foundation/unitarea.h"
#include "foundation/unitfeed.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"

namespace {

// Sets all four options, so that the expected texts do not depend on the constructor's defaults,
// which have their own test at the end.
CNumberDisplay Display(BOOL showUnit, BOOL leadingZero, char decimalChar, BOOL strip)
{
    CNumberDisplay d;
    d.m_showUnit = showUnit;
    d.m_showLeadingZero = leadingZero;
    d.m_decimalChar = decimalChar;
    d.m_stripTrailingZeros = strip;
    return d;
}

// A precision id of 0 is passed on as a null pointer, which asks for full precision. The value is
// taken as already being in the unit, with no conversion.
std::string Fmt(const CGenUnit& unit, double v, int precisionId, const CNumberDisplay& d)
{
    CString text;
    const CPrecision p(precisionId);
    unit.Format(v, text, precisionId ? &p : nullptr, d);
    return text.str();
}

struct PrecisionCase {
    int precision;
    double value;
    const char* text;
};

TEST(NumberFormat, EveryPrecision)
{
    const CLengthUnit bare;   // no names: the number alone
    const CNumberDisplay plain = Display(FALSE, TRUE, '.', FALSE);
    // A fraction is rounded to the nearest step and then reduced: 0.40625 * 32 = 13 gives 13/32,
    // and 1.999 * 16 = 31.98 rounds to 32/16, a plain 2. Negative values that keep a fraction are
    // written as decimals, because ParseMixedNumber adds the parts and would read "-1-1/2" as -1 +
    // 1/2 = -0.5. Decimal precisions keep the minus of a value that rounds to zero, as in
    // "-0.000", but fractions give "0".
    const PrecisionCase cases[] = {
        {IDP_DECIMALS_0, 2.5, "2"},   // C rounding: half to even
        {IDP_DECIMALS_0, 3.7, "4"},
        {IDP_DECIMALS_1, 1.25, "1.2"},
        {IDP_DECIMALS_2, 12.5, "12.50"},
        {IDP_DECIMALS_3, -0.0004, "-0.000"},
        {IDP_DECIMALS_4, 3.14159265, "3.1416"},
        {IDP_DECIMALS_5, 1.0 / 3.0, "0.33333"},
        {IDP_DECIMALS_6, 2.0 / 3.0, "0.666667"},
        {IDP_DECIMALS_7, 25.4, "25.4000000"},
        {IDP_HALVES, 0.5, "0-1/2"},
        {IDP_HALVES, 1.03, "1"},
        {IDP_QUARTERS, 2.75, "2-3/4"},
        {IDP_EIGHTHS, 0.375, "0-3/8"},
        {IDP_EIGHTHS, 3.0, "3"},
        {IDP_SIXTEENTHS, 1.999, "2"},          // rounds up to a whole
        {IDP_SIXTEENTHS, 4.5, "4-1/2"},        // 8/16 reduced
        {IDP_THIRTYSECONDS, 0.40625, "0-13/32"},
        {IDP_SIXTYFOURTHS, 10.015625, "10-1/64"},
        {IDP_128THS, 1.75, "1-3/4"},
        {IDP_128THS, 0.0078125, "0-1/128"},
        {IDP_QUARTERS, -1.0, "-1"},
        {IDP_QUARTERS, -1.99, "-2"},           // negative that rounds to a whole
        {IDP_HALVES, -0.1, "0"},
        {IDP_HALVES, -1.5, "-1.5"},            // negative keeping a fraction: exact decimals
        {IDP_QUARTERS, -0.75, "-0.75"},
        {29999, 1.005, "1.00"},                // unknown id: two decimals
    };
    for (const PrecisionCase& c : cases)
        EXPECT_EQ(Fmt(bare, c.value, c.precision, plain), c.text) << c.precision << " " << c.value;
}

TEST(NumberFormat, FullPrecision)
{
    const CLengthUnit bare;
    const CNumberDisplay plain = Display(FALSE, TRUE, '.', FALSE);
    EXPECT_EQ(Fmt(bare, 0.0, 0, plain), "0");
    // Trailing zeros go at full precision even though stripping is off in this display.
    EXPECT_EQ(Fmt(bare, 12.5, 0, plain), "12.5");
    // Full precision stops after 24 decimals, enough to show that the double nearest to 0.00001 is
    // not exactly that number.
    EXPECT_EQ(Fmt(bare, 0.00001, 0, plain), "0.000010000000000000000818");
    EXPECT_EQ(Fmt(bare, 0.00001, 0, Display(FALSE, FALSE, '.', FALSE)), ".000010000000000000000818");
    // A large value in exponent form is not touched by the leading-zero or stripping steps,
    // and the exponent keeps its zeros.
    EXPECT_EQ(Fmt(bare, 1e30, 0, Display(FALSE, FALSE, ',', TRUE)), "1,00000000000000001988462e+30");
    // A very large value goes to exponent form even when a fixed number of decimals is asked for,
    // and the seven decimals are then ignored.
    EXPECT_EQ(Fmt(bare, 1.5e200, IDP_DECIMALS_7, Display(FALSE, TRUE, '.', TRUE)), "1.49999999999999995459968e+200");
    // Stripping takes the zeros of the mantissa only: 2^100 must not lose a power of ten.
    EXPECT_EQ(Fmt(bare, std::ldexp(1.0, 100), 0, Display(FALSE, TRUE, '.', TRUE)), "1.2676506002282294014967e+30");
    // Small values do not switch to exponent form. The 24 decimals of 1e-30 are all zero, and
    // stripping leaves "0".
    EXPECT_EQ(Fmt(bare, 1e-30, 0, Display(FALSE, TRUE, '.', TRUE)), "0");
}

TEST(NumberFormat, HugeValuesNeverOverflow)
{
    const Cmm mm;
    const CNumberDisplay d = Display(TRUE, TRUE, '.', FALSE);
    for (int id : {IDP_DECIMALS_0, IDP_DECIMALS_2, IDP_DECIMALS_7, IDP_128THS}) {
        // The list holds the largest finite double and also 3e9, which is beyond a 32-bit int and
        // so would overflow a fraction whose whole part were held in one.
        for (double v : {1e300, -1e300, 1.7976931348623157e308, 3e9, -3e9}) {
            const std::string text = Fmt(mm, v, id, d);
            // The limit covers the number alone; the 2 is for the letters "mm" added after it.
            EXPECT_LE(text.size(), static_cast<std::size_t>(CGenUnit::kMaxNumberChars) + 2) << v;
            EXPECT_EQ(text.substr(text.size() - 2), "mm");
        }
    }
    EXPECT_EQ(Fmt(mm, 1e300, IDP_DECIMALS_2, d), "1.00000000000000005250476e+300mm");
    // A value just inside the limit is still written with its decimals.
    const std::string inside = Fmt(mm, 1e60, IDP_DECIMALS_2, Display(FALSE, TRUE, '.', FALSE));
    // The double nearest to 1e60 lies slightly below it and so has 60 digits instead of 61. With
    // the point and two decimals that makes 63.
    EXPECT_EQ(inside.size(), 63u);
    EXPECT_EQ(inside.substr(inside.size() - 3), ".00");
    // A NaN has no whole part or fraction to work out, so the plain word is expected even when
    // sixteenths are asked for.
    EXPECT_EQ(Fmt(mm, std::nan(""), IDP_SIXTEENTHS, Display(FALSE, TRUE, '.', FALSE)), "nan");
}

TEST(NumberFormat, DecimalCharLeadingZeroAndStripping)
{
    const CLengthUnit bare;
    struct Case {
        double value;
        int precision;
        BOOL leadingZero;
        char decimalChar;
        BOOL strip;
        const char* text;
    };
    // Dropping the leading zero must keep the sign: "-0,25" becomes "-,25". Stripping takes the
    // decimal character along once no decimals are left, so "12.00" becomes "12" and not "12.".
    const Case cases[] = {
        {-0.25, IDP_DECIMALS_2, FALSE, ',', FALSE, "-,25"},
        {0.5, IDP_DECIMALS_2, FALSE, '.', FALSE, ".50"},
        {0.5, IDP_DECIMALS_2, TRUE, ',', FALSE, "0,50"},
        {10.5, IDP_DECIMALS_2, FALSE, '.', FALSE, "10.50"},   // a non-zero integer part stays
        {12.5, IDP_DECIMALS_3, TRUE, '.', TRUE, "12.5"},
        {12.0, IDP_DECIMALS_2, TRUE, '.', TRUE, "12"},
        {100.0, IDP_DECIMALS_0, TRUE, '.', TRUE, "100"},     // no decimals: zeros of the integer stay
        {0.0, IDP_DECIMALS_3, FALSE, '.', TRUE, ""},         // .000 strips to nothing
        {1.5, IDP_DECIMALS_2, TRUE, ',', TRUE, "1,5"},
        {0.5, IDP_HALVES, FALSE, ',', TRUE, "0-1/2"},        // fractions have no decimal point
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fmt(bare, c.value, c.precision, Display(FALSE, c.leadingZero, c.decimalChar, c.strip)), c.text)
            << c.value;
}

TEST(NumberFormat, AbbreviationFollowsWithoutBlank)
{
    const CNumberDisplay d = Display(TRUE, TRUE, '.', FALSE);
    EXPECT_EQ(Fmt(Cmm(), 12.5, IDP_DECIMALS_2, d), "12.50mm");
    CString text;
    const CPrecision one(IDP_DECIMALS_1);
    // The conversion comes before the rounding: 25.4 mm is 1 inch and is then written with one
    // decimal.
    Cin().FormatFromInternal(25.4, text, &one, d);
    EXPECT_EQ(text, "1.0in");
    // Compound units have no names, so no abbreviation whatever the display says.
    EXPECT_EQ(Fmt(Cftin(), 3.0, IDP_DECIMALS_0, d), "3");
    EXPECT_EQ(Fmt(Cmm(), 12.5, IDP_DECIMALS_2, Display(FALSE, TRUE, '.', FALSE)), "12.50");
}

TEST(Units, ConversionsBothWays)
{
    // The internal length is the millimetre, so a mile is 1609344 and 72 points make one inch of
    // 25.4. Feeds are held per second, which is why 60 mm per minute comes back as 1.
    EXPECT_DOUBLE_EQ(Cml().ToInternal(1.0), 1609344.0);
    EXPECT_DOUBLE_EQ(Cpt().ToInternal(72.0), 25.4);
    EXPECT_DOUBLE_EQ(Cft().ToInternal(1.0), 304.8);
    EXPECT_DOUBLE_EQ(CKm().ToInternal(1.0), 1e6);
    EXPECT_DOUBLE_EQ(Cmmpm().ToInternal(60.0), 1.0);
    EXPECT_DOUBLE_EQ(Cinpm().ToInternal(60.0), 25.4);
    EXPECT_DOUBLE_EQ(Cinps().ToInternal(1.0), 25.4);
    // Radians use the program's ten-digit pi, not the full double value.
    EXPECT_DOUBLE_EQ(CRad().ToInternal(3.1415926535), 180.0);
    // The full pi is about 9e-11 larger than the ten-digit one. Times 180 / pi this is about 5e-9
    // degrees, clearly over the 1e-9 tested, so the check fails if the longer constant is put in.
    EXPECT_GT(CRad().ToInternal(3.14159265358979323846) - 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(CMin().ToInternal(90.0), 1.5);
    EXPECT_DOUBLE_EQ(CSec().ToInternal(36.0), 0.01);

    const CNumberDisplay d = Display(TRUE, TRUE, '.', FALSE);
    const CPrecision two(IDP_DECIMALS_2);
    // The table points at the units, so they are named variables that outlive the loop instead of
    // temporaries.
    struct Case {
        const CLengthUnit* unit;
        double mm;
        const char* text;
    };
    const Ccm cm;
    const Cm m;
    const Cyd yd;
    const Cpt pt;
    const Cml ml;
    for (const Case& c : {Case{&cm, 25.0, "2.50cm"}, Case{&m, 1234.0, "1.23m"}, Case{&yd, 914.4, "1.00yd"},
                          Case{&pt, 25.4, "72.00pt"}, Case{&ml, 3218688.0, "2.00ml"}}) {
        CString text;
        c.unit->FormatFromInternal(c.mm, text, &two, d);
        EXPECT_EQ(text, c.text);
    }
    CString text;
    // Feeds per minute are multiplied by 60 on the way out: 25.4 mm per second is 1 inch per
    // second, or 60 per minute.
    Cinpm().FormatFromInternal(25.4, text, &two, d);
    EXPECT_EQ(text, "60.00in/m");
    Cmmpm().FormatFromInternal(1.0, text, &two, d);
    EXPECT_EQ(text, "60.00mm/m");
}

TEST(Units, AreaTakesPrecisionFromTheList)
{
    CPrecisionArray precisions;
    // Fills the list with the precisions that the calls below pick from by position.
    precisions.Fill();
    const CNumberDisplay d = Display(TRUE, TRUE, '.', FALSE);
    CString text;
    // The number after the list is a position in it, not a precision id: 0, 1 and 2 give that many
    // decimals here. The value is in square millimetres, and 250 / 100 is 2.5 square centimetres.
    Csqcm().FormatFromInternal(250.0, text, precisions, 1, d);
    EXPECT_EQ(text, "2.5sqcm");
    Csqcm().FormatFromInternal(250.0, text, precisions, -1, d);   // full precision
    EXPECT_EQ(text, "2.5sqcm");
    Csqmm().FormatFromInternal(1.0 / 3.0, text, precisions, 2, d);
    EXPECT_EQ(text, "0.33sqmm");
    CAcre().FormatFromInternal(4046856422.4, text, precisions, 0, d);
    EXPECT_EQ(text, "1Acre");
    // One square mile is 1609344 * 1609344 = 2589988110336 square millimetres.
    Csqml().FormatFromInternal(2589988110336.0 * 2, text, precisions, 0, d);
    EXPECT_EQ(text, "2sqml");
    Csqmm().FormatFromInternal(5.0, text, precisions, 99, d);   // beyond the list: full precision
    EXPECT_EQ(text, "5sqmm");
}

TEST(Units, NamesAndMatching)
{
    const Cmm mm;
    EXPECT_EQ(mm.GetNameCount(), 7);
    // Names match without regard to case, but only as a whole: "m" is not accepted as a beginning
    // of "mm". As "M" means metres, a capital does not tell two units apart.
    EXPECT_TRUE(mm.MatchesName("MM"));
    EXPECT_TRUE(mm.MatchesName("Mm"));
    EXPECT_TRUE(mm.MatchesName("Millimeters"));
    EXPECT_FALSE(mm.MatchesName("m"));
    EXPECT_FALSE(mm.MatchesName(""));
    EXPECT_TRUE(Cm().MatchesName("M"));
    EXPECT_TRUE(Cin().MatchesName("\""));
    EXPECT_TRUE(Cft().MatchesName("'"));
    EXPECT_EQ(Cft().GetNameCount(), 5);
    EXPECT_EQ(Csqmm().GetNameCount(), 10);
    EXPECT_TRUE(Csqmm().MatchesName("SQUARE MILLIMETRES"));
    // Compound units keep their symbols but are never matched by name.
    const Cftin ftin;
    // The count is zero although GetName(0) still returns a symbol, so the count does not tell
    // whether a compound unit has symbols to write.
    EXPECT_EQ(ftin.GetNameCount(), 0);
    EXPECT_EQ(ftin.GetName(0), "'");
    EXPECT_FALSE(ftin.MatchesName("Feet & Inches"));
    EXPECT_FALSE(ftin.MatchesName("'"));
    EXPECT_EQ(ftin.GetLongName(), "Feet & Inches");
}

TEST(Units, CreateById)
{
    // The loop needs the length ids to be consecutive, with points as the last. An id added in
    // between must be known to CreateById too, or this fails.
    for (int id = IDU_MILLIMETRES; id <= IDU_POINT_SIZES; ++id) {
        // The caller owns the new unit, so it goes straight into a unique_ptr. The ASSERT on it
        // must come before the uses, as an unknown id gives null.
        std::unique_ptr<CGenUnit> unit(CGenUnit::CreateById(id));
        ASSERT_NE(unit, nullptr) << id;
        EXPECT_EQ(unit->GetId(), id);
        EXPECT_NE(dynamic_cast<CLengthUnit*>(unit.get()), nullptr);
    }
    for (int id = IDU_DEGREES; id <= IDU_BEARING; ++id) {
        std::unique_ptr<CGenUnit> unit(CGenUnit::CreateById(id));
        ASSERT_NE(unit, nullptr) << id;
        EXPECT_EQ(unit->GetId(), id);
    }
    // Of the area units only these two can be made by id. The square metre has an id as well but
    // gives null in the loop below, so callers must check the result.
    for (int id : {IDU_SQ_MILLIMETRES, IDU_SQ_CENTIMETRES}) {
        std::unique_ptr<CGenUnit> unit(CGenUnit::CreateById(id));
        ASSERT_NE(unit, nullptr);
        EXPECT_NE(dynamic_cast<CAreaUnit*>(unit.get()), nullptr);
    }
    for (int id : {IDU_SQ_METRES, IDU_MM_PER_SECOND, 0, 30043, 30055, -1})
        EXPECT_EQ(CGenUnit::CreateById(id), nullptr) << id;
}

TEST(Precision, IdsAndFractions)
{
    EXPECT_EQ(CPrecision::IdForDecimals(2), IDP_DECIMALS_2);
    // Counts outside the range 0 to 7 fall back to two decimals instead of being clamped to the
    // nearest limit.
    EXPECT_EQ(CPrecision::IdForDecimals(9), IDP_DECIMALS_2);
    EXPECT_EQ(CPrecision::IdForDecimals(-1), IDP_DECIMALS_2);
    EXPECT_EQ(CPrecision::IdForDecimals(0), IDP_DECIMALS_0);
    EXPECT_EQ(CPrecision::IdForDecimals(7), IDP_DECIMALS_7);

    struct Case {
        int num, den, rnum, rden;
    };
    // The sign ends up on the numerator, so 6/-8 gives -3/4 and -6/-8 gives 3/4. A zero numerator
    // leaves the denominator alone: 0/8 is not turned into 0/1.
    for (const Case& c : {Case{6, 8, 3, 4}, Case{4, 8, 1, 2}, Case{-6, 8, -3, 4}, Case{6, -8, -3, 4},
                          Case{-6, -8, 3, 4}, Case{0, 8, 0, 8}, Case{12, 36, 1, 3}, Case{7, 7, 1, 1}}) {
        // ReduceFraction changes its arguments in place, so it works on copies and the failure
        // message can still show the original fraction.
        int num = c.num, den = c.den;
        CGenUnit::ReduceFraction(num, den);
        EXPECT_EQ(num, c.rnum) << c.num << "/" << c.den;
        EXPECT_EQ(den, c.rden) << c.num << "/" << c.den;
    }
    // An empty precision (the target of an archive read) writes at full precision.
    CString text;
    const CPrecision empty;
    CLengthUnit().Format(1.25, text, &empty, Display(FALSE, TRUE, '.', FALSE));
    EXPECT_EQ(text, "1.25");
}

TEST(NumberDisplay, Defaults)
{
    CNumberDisplay d;
    EXPECT_TRUE(d.m_showUnit);
    EXPECT_TRUE(d.m_showLeadingZero);
    EXPECT_EQ(d.m_decimalChar, '.');
    EXPECT_FALSE(d.m_stripTrailingZeros);
    // Moved away from its default first, so that the check below proves SetDimensionDefaults sets
    // the character itself.
    d.m_decimalChar = ',';
    d.SetDimensionDefaults();
    EXPECT_FALSE(d.m_showUnit);
    EXPECT_TRUE(d.m_showLeadingZero);
    EXPECT_EQ(d.m_decimalChar, '.');
    EXPECT_TRUE(d.m_stripTrailingZeros);
}

} // namespace
