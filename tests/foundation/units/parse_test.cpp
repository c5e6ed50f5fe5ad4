/*
 * Checks the way from typed text back to numbers, from the plain mixed-number reader up to
 * lengths, feeds, angles and bearings. Results are in millimetres, millimetres per second and
 * degrees. Each parser returns a value and reports a code through a pointer, and the tables test
 * both, because malformed text can still give a value other than zero. A CUnits object keeps its
 * selected units, decimal character and orientation between calls, so the order of statements
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/parsevalue.h"
#include "unitstestutil.h"

namespace {

constexpr const char* kDegree = "\xC2\xB0";

struct NumberCase {
    const char* text;
    double value;
    int code;
};

TEST(ParseMixedNumber, Parts)
{
    // A hyphen after a number starts a new part, and the parts are added: "1-2" is 3, and "-1-1/2"
    // is -1 + 1/2 = -0.5. A '/' or sign in the wrong place is skipped and the digits around it
    // join, so "1/2/4" is read as 1/24 and "1+2" as 12, both reported as malformed. The sixteen
    // parts from 1 to 16 add up to 136.
    const NumberCase cases[] = {
        {"", 0, kParseEmpty},
        {"12.5", 12.5, kParseOk},
        {"1-1/2", 1.5, kParseOk},
        {"3/4", 0.75, kParseOk},
        {"1-2", 3, kParseOk},
        {"-1-1/2", -0.5, kParseOk},
        {"2--1", 3, kParseOk},
        {"+3", 3, kParseOk},
        {"1/0", 1, kParseMalformed},        // the denominator is dropped, the error stays
        {"1/2/4", 1.0 / 24, kParseMalformed},
        {"1/2-3", 1.0 / 23, kParseMalformed},
        {"1+2", 12, kParseMalformed},
        {"/", 0, kParseMalformed},
        {"1.5.5", 1.5, kParseOk},           // the C reader takes what it can
        {"1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", 136, kParseOk},
        {"1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-99", 16, kParseMalformed},   // a 17th part stops reading
        {"1e999", 0, kParseMalformed},      // not finite
    };
    for (const NumberCase& c : cases) {
        // The start value is not a valid code, so a parser that leaves it untouched fails the
        // check below.
        int code = -1;
        EXPECT_DOUBLE_EQ(ParseMixedNumber(c.text, &code), c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    EXPECT_DOUBLE_EQ(ParseMixedNumber("7", nullptr), 7);   // no pointer: nothing reported
}

TEST(ParseNumber, CharactersAndDecimalChar)
{
    CUnits units;
    BuildFullSet(units);
    // Blanks are dropped even between digits, so " 1 2.5 " is 12.5. Unlike a misplaced sign in
    // ParseMixedNumber, a character that is not allowed here makes the whole result 0.
    const NumberCase dot[] = {
        {"", 0, kParseEmpty},
        {"   ", 0, kParseEmpty},
        {" 1 2.5 ", 12.5, kParseOk},
        {"\t-3", -3, kParseOk},
        {"1,5", 0, kParseMalformed},
        {"1e3", 0, kParseMalformed},
        {"12mm", 0, kParseMalformed},
        {"1-1/2", 1.5, kParseOk},
        {".5", 0.5, kParseOk},
    };
    for (const NumberCase& c : dot) {
        int code = -1;
        EXPECT_DOUBLE_EQ(units.ParseNumber(c.text, &code), c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    units.SetDecimalChar(',');
    // Choosing the comma adds it and does not shut out the point: both texts read as 1.5.
    const NumberCase comma[] = {
        {"1,5", 1.5, kParseOk},
        {"1.5", 1.5, kParseOk},
        {"-,25", -0.25, kParseOk},
    };
    for (const NumberCase& c : comma) {
        int code = -1;
        EXPECT_DOUBLE_EQ(units.ParseNumber(c.text, &code), c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(ParseInt, Limits)
{
    CUnits units;
    BuildFullSet(units);
    struct Case {
        const char* text;
        int value;
        int code;
    };
    // The range is not symmetric: 2147483647 is accepted, but the lowest value that passes is
    // -2147483646. Decimals are cut towards zero, so -12.9 gives -12 and not -13.
    for (const Case& c : {Case{"2147483647", 2147483647, kParseOk}, Case{"-2147483647", 0, kParseMalformed},
                          Case{"-2147483646", -2147483646, kParseOk}, Case{"2147483648", 0, kParseMalformed},
                          Case{"12.9", 12, kParseOk}, Case{"-12.9", -12, kParseOk}, Case{"x", 0, kParseMalformed},
                          Case{"", 0, kParseEmpty}}) {
        int code = -1;
        EXPECT_EQ(units.ParseInt(c.text, &code), c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(ParseLength, MeasureTexts)
{
    CUnits units;
    BuildFullSet(units);   // millimetres current
    // The text is read as pairs of number and unit name whose lengths are added: 5 * 304.8 + 6 *
    // 25.4 = 1676.4. A number without a name takes the current unit, so "2cm5" is 20 + 5. A minus
    // before a later pair counts, so "1ft-6in" is 304.8 - 152.4. Blanks alone are reported as fine
    // here, while ParseNumber calls them empty.
    const NumberCase cases[] = {
        {"", 0, kParseEmpty},
        {"   ", 0, kParseOk},
        {".", 0, kParseOk},
        {"12.5", 12.5, kParseOk},
        {"5ft6in", 1676.4, kParseOk},
        {"5' 6\"", 1676.4, kParseOk},
        {"1-1/2in", 38.1, kParseOk},
        {"2cm5", 25, kParseOk},
        {"1ft-6in", 152.4, kParseOk},
        {"3cm 4mm", 34, kParseOk},
        {"12 MM", 12, kParseOk},
        {"12Mm", 12, kParseOk},
        {"2M", 2000, kParseOk},
        {"1Km", 1e6, kParseOk},
        {"1 mile", 1609344, kParseOk},
        {"72pt", 25.4, kParseOk},
        {"1,5", 5, kParseMalformed},      // ',' is taken as a unit name
        {"mm", 0, kParseMalformed},       // a name before any number
        {"5xyz", 0, kParseMalformed},
        {"5mm 3xyz 2cm", 25, kParseMalformed},   // a bad pair adds nothing; the others count
        {"1mm2mm3mm4mm5mm", 10, kParseOk},       // beyond four pairs is not read
        {"1 2 3", 123, kParseOk},          // blanks inside a number are skipped
        {"1/0in", 25.4, kParseMalformed},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "9999999999999999999999999999999999999999999999999999999999999",
         0, kParseMalformed},
    };
    for (const NumberCase& c : cases) {
        int code = -1;
        // Sums of converted parts can differ in their last bits, so a small tolerance is used here
        // in place of an exact comparison.
        EXPECT_NEAR(units.ParseLength(c.text, &code), c.value, 1e-9) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }

    // The default unit names a bare number; a compound default gives its largest part.
    int code = -1;
    units.SelectLengthUnitById(IDU_INCHES);
    EXPECT_DOUBLE_EQ(units.ParseLength("2", &code), 50.8);
    units.SelectLengthUnitById(IDU_FEET_INCHES);
    EXPECT_DOUBLE_EQ(units.ParseLength("5 6in", &code), 56 * 25.4);   // "5 6" is one number
    EXPECT_DOUBLE_EQ(units.ParseLength("5'6", &code), 11 * 304.8);   // both numbers in feet
    EXPECT_EQ(code, kParseOk);
    units.SelectLengthUnitById(IDU_YARDS_FEET_INCHES);
    EXPECT_DOUBLE_EQ(units.ParseLength("2", &code), 1828.8);
    // The flag alone picks millimetres or inches for a bare number; the yards selected above have
    // no effect.
    EXPECT_DOUBLE_EQ(units.ParseMmOrInch("2", TRUE, &code), 2);
    EXPECT_DOUBLE_EQ(units.ParseMmOrInch("2", FALSE, &code), 50.8);

    units.SetDecimalChar(',');
    // The same "1,5" that was malformed in the table is now a number, as the comma no longer
    // starts a unit name.
    EXPECT_DOUBLE_EQ(units.ParseLength("1,5cm", &code), 15);
    EXPECT_EQ(code, kParseOk);
}

TEST(ParseLength, UnitNotInTheSet)
{
    CKVUnitSettings small;
    small.m_lengthUnitSet = 1;   // millimetres and inches
    small.m_angleUnitSet = 1;    // degrees and degrees-minutes
    // Put in place before Rebuild, so that the units are built from the small set.
    ScopedUnitSettings scope(small);
    CUnits units;
    units.Rebuild(FALSE);
    int code = -1;
    // Centimetres are not in this set, so that pair adds nothing and only the 3 mm count. The
    // caller must look at the code to notice the loss.
    EXPECT_DOUBLE_EQ(units.ParseLength("2cm 3mm", &code), 3);
    EXPECT_EQ(code, kParseMalformed);
    EXPECT_DOUBLE_EQ(units.ParseLength("1in 3mm", &code), 28.4);
    EXPECT_EQ(code, kParseOk);
    int bearing = -1;
    EXPECT_DOUBLE_EQ(units.ParseAngleText("10 30'", &bearing, &code), 0);   // no minutes unit
    EXPECT_EQ(code, kParseMalformed);
}

TEST(ParseFeed, Names)
{
    CUnits units;
    BuildFullSet(units);   // millimetres per second current
    // A feed is one number with one name, and the per-minute names divide by 60: 60 inches per
    // minute is 25.4 mm per second. The '/' belongs to fractions, so the form with a slash does
    // not read back.
    const NumberCase cases[] = {
        {"12.5", 12.5, kParseOk},
        {"12.5mms", 12.5, kParseOk},
        {"60mmpm", 1, kParseOk},
        {"60 inpm", 25.4, kParseOk},
        {"12.5mm/s", 0, kParseMalformed},   // splits at the '/'
        {"1inps", 0, kParseMalformed},      // inches per second is never listed
        {"", 0, kParseEmpty},
    };
    for (const NumberCase& c : cases) {
        int code = -1;
        EXPECT_NEAR(units.ParseFeedText(c.text, &code), c.value, 1e-12) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    // A bare number now means millimetres per minute, and 120 / 60 gives 2.
    units.SelectFeedUnitById(IDU_MM_PER_MINUTE);
    int code = -1;
    EXPECT_DOUBLE_EQ(units.ParseFeedText("120", &code), 2);
}

std::string WithDeg(const char* s)
{
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (*p == '@')
            out += kDegree;
        else
            out += *p;
    }
    return out;
}

TEST(ParseAngle, CompassPointsBearingsAndPlainAngles)
{
    CUnits units;
    BuildFullSet(units);
    struct Case {
        const char* text;
        double value;
        int bearing;
        int code;
    };
    // Results are directions anticlockwise from east. From north the amount is subtracted towards
    // E and added towards W: N45E is 90 - 45 and N30W is 90 + 30. From south it is the other way
    // round: S45E is 270 + 45 and S10W is 270 - 10. In "n 45 30' e", 4530 minutes are 75.5
    // degrees, which leaves 14.5. An amount over 90 is malformed and comes back as typed, while
    // "S45" without a second letter is not counted as a bearing.
    const Case cases[] = {
        {"N", 90, 1, kParseOk},
        {"ne", 45, 1, kParseOk},
        {" N E ", 45, 1, kParseOk},
        {"wsw", 202.5, 1, kParseOk},
        {"ESE", 337.5, 1, kParseOk},
        {"N45E", 45, 1, kParseOk},
        {"N30W", 120, 1, kParseOk},
        {"S45E", 315, 1, kParseOk},
        {"S10W", 260, 1, kParseOk},
        {"N45@30'E", 44.5, 1, kParseOk},
        {"n 45 30' e", 14.5, 1, kParseOk},   // blanks go first: 4530 minutes
        {"N0E", 90, 1, kParseOk},
        {"N90W", 180, 1, kParseOk},
        {"N100E", 100, 1, kParseMalformed},
        {"S45", 45, 0, kParseMalformed},
        {"45", 45, 0, kParseOk},
        {"-30", -30, 0, kParseOk},
        {"400", 400, 0, kParseOk},              // plain angles are not wrapped
        {"1rad", 180 / 3.1415926535, 0, kParseOk},
        {"30'", 0.5, 0, kParseOk},
        {"10@ 30' 36\"", 10.51, 0, kParseOk},
        {"NXW", 90, 1, kParseMalformed},
    };
    for (const Case& c : cases) {
        // The flag starts at -1, so the checks also prove that it is written for plain angles and
        // not just for bearings.
        int code = -1, bearing = -1;
        EXPECT_NEAR(units.ParseAngleText(WithDeg(c.text).c_str(), &bearing, &code), c.value, 1e-9) << c.text;
        EXPECT_EQ(bearing, c.bearing) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    // An empty text leaves the bearing flag; blanks only are empty too.
    int code = -1, bearing = 7;
    EXPECT_EQ(units.ParseAngleText("", &bearing, &code), 0);
    EXPECT_EQ(code, kParseEmpty);
    EXPECT_EQ(bearing, 7);
    EXPECT_EQ(units.ParseAngleText("   ", &bearing, &code), 0);
    EXPECT_EQ(code, kParseEmpty);
    EXPECT_EQ(bearing, 0);

    // The current unit names a bare number; the bearing's amounts are degrees.
    units.SelectAngleUnitById(IDU_MINUTES);
    // 90 minutes are 1.5 degrees. The next line shows that the 45 inside a bearing does not follow
    // the selected unit.
    EXPECT_DOUBLE_EQ(units.ParseAngleText("90", &bearing, &code), 1.5);
    EXPECT_DOUBLE_EQ(units.ParseAngleText("N45E", &bearing, &code), 45);
    units.SelectAngleUnitById(IDU_DEG_MIN_SEC);
    // With a compound unit selected, a bare number counts as its largest part, here degrees.
    EXPECT_DOUBLE_EQ(units.ParseAngleText("12", &bearing, &code), 12);
    EXPECT_EQ(code, kParseOk);
}

TEST(ParseAngle, OrientationWrappers)
{
    CUnits units;
    BuildFullSet(units);
    int code = -1;
    // Anticlockwise: the typed angle is the direction, wrapped.
    EXPECT_DOUBLE_EQ(units.ParseDirection("30", &code), 30);
    EXPECT_DOUBLE_EQ(units.ParseDirection("-30", &code), 330);
    // A direction is wrapped to below 360, so full turns become 0. A signed angle keeps its sign
    // and its full turn: 400 becomes 40, but 360 and 720 both give 360.
    EXPECT_DOUBLE_EQ(units.ParseDirection("720", &code), 0);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("-30", &code), -30);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("400", &code), 40);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("360", &code), 360);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("720", &code), 360);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("-1e300", &code), 0);
    EXPECT_EQ(code, kParseMalformed);

    units.SelectOrientationById(IDU_ORIENT_COMPASS);
    // In compass orientation the typed angle runs clockwise from north, so the direction is 90 -
    // angle, wrapped: 180 gives -90, which becomes 270.
    EXPECT_DOUBLE_EQ(units.ParseDirection("0", &code), 90);
    EXPECT_DOUBLE_EQ(units.ParseDirection("90", &code), 0);
    EXPECT_DOUBLE_EQ(units.ParseDirection("180", &code), 270);
    EXPECT_DOUBLE_EQ(units.ParseDirection("NE", &code), 45);   // already a direction
    // This case shows that a bearing skips the conversion, since 90 - 315 would wrap to 135. "NE"
    // gives 45 either way.
    EXPECT_DOUBLE_EQ(units.ParseDirection("S45E", &code), 315);
    EXPECT_EQ(code, kParseOk);
    EXPECT_DOUBLE_EQ(units.ParseDirection("", &code), 90);   // the arithmetic on the 0 read
    EXPECT_EQ(code, kParseEmpty);
    // A signed angle is a turn and has no zero direction to shift, so only its sign flips: -400
    // becomes 400 and then 40. ParseAngleValue below ignores the orientation and keeps the 30.
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("30", &code), -30);
    EXPECT_DOUBLE_EQ(units.ParseSignedAngle("-400", &code), 40);
    EXPECT_DOUBLE_EQ(units.ParseAngleValue("30", &code), 30);
    EXPECT_EQ(code, kParseOk);

    // A bearing names a direction, so it is refused where a turn or a plain amount is expected,
    // and 0 is returned.
    for (const char* bearingText : {"N", "N45E"}) {
        EXPECT_DOUBLE_EQ(units.ParseSignedAngle(bearingText, &code), 0);
        EXPECT_EQ(code, kParseMalformed);
        EXPECT_DOUBLE_EQ(units.ParseAngleValue(bearingText, &code), 0);
        EXPECT_EQ(code, kParseMalformed);
    }
    EXPECT_DOUBLE_EQ(units.ParseAngleValue("12x", &code), 0);
    EXPECT_EQ(code, kParseMalformed);
}

TEST(ParseIfChanged, UntouchedFieldKeepsItsFullValue)
{
    CUnits units;
    BuildFullSet(units);   // millimetres, two decimals
    const double old = 12.3456789;
    int code = -1;
    // The typed text equals the old value as formatted, so the old value comes back with all its
    // digits. The check is exact because no arithmetic may touch it; reading the text would give
    // 12.35.
    EXPECT_EQ(units.ParseLengthIfChanged("12.35mm", old, &code), old);
    EXPECT_EQ(code, kParseOk);
    EXPECT_DOUBLE_EQ(units.ParseLengthIfChanged("12.35", old, &code), 12.35);   // the text differs
    EXPECT_DOUBLE_EQ(units.ParseLengthIfChanged("12.36mm", old, &code), 12.36);
    EXPECT_EQ(units.ParseLengthIfChangedFine("12.3456789mm", old, TRUE, &code), old);
    // With TRUE the old value is compared in a finer form, so its two-decimal text counts as a
    // change and is read. With FALSE, on the next line, the same text counts as untouched.
    EXPECT_DOUBLE_EQ(units.ParseLengthIfChangedFine("12.35mm", old, TRUE, &code), 12.35);
    EXPECT_EQ(units.ParseLengthIfChangedFine("12.35mm", old, FALSE, &code), old);

    // 12.3456789 / 25.4 is 0.48605, so the inch text of the old value has three decimals.
    EXPECT_EQ(units.ParseMmOrInchIfChanged("0.486in", old, FALSE, &code), old);
    EXPECT_DOUBLE_EQ(units.ParseMmOrInchIfChanged("0.5", old, FALSE, &code), 12.7);
    EXPECT_EQ(units.ParseMmOrInchIfChangedFine("12.3456789mm", old, TRUE, TRUE, &code), old);
    // The first flag asks for the finer comparison and the second for millimetres, so the two must
    // not be swapped.
    EXPECT_EQ(units.ParseMmOrInchIfChangedFine("12.35mm", old, FALSE, TRUE, &code), old);

    units.SelectFeedPrecisionById(IDP_DECIMALS_1);
    // 2.46 is written as "2.5mm/s" with one decimal. That form is malformed for ParseFeedText, so
    // the old value can only come from comparing the texts before any reading.
    EXPECT_EQ(units.ParseFeedIfChanged("2.5mm/s", 2.46, &code), 2.46);
    EXPECT_EQ(code, kParseOk);
    EXPECT_DOUBLE_EQ(units.ParseFeedIfChanged("3", 2.46, &code), 3);

    // A changed text that does not read reports its error.
    EXPECT_DOUBLE_EQ(units.ParseLengthIfChanged("", old, &code), 0);
    EXPECT_EQ(code, kParseEmpty);
}

} // namespace
