/*
 * Checks the text written for units that split one value into several parts, such as feet and
 * inches or degrees, minutes and seconds. Values go in as internal amounts, millimetres for
 * lengths and degrees for angles, through one template helper. Much of it is about the carry: a
 * small part that rounds up to a full larger part must move into it, so that no text ends in 12
 * inches or 60 minutes.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/numberdisplay.h"
#include "foundation/precision.h"
#include "foundation/unitangle.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"

namespace {

constexpr const char* kDeg = "\xC2\xB0";

CNumberDisplay Display(BOOL showUnit, BOOL strip)
{
    CNumberDisplay d;
    d.m_showUnit = showUnit;
    d.m_stripTrailingZeros = strip;
    return d;
}

template <class Unit>
std::string Fmt(double v, int precisionId, BOOL showUnit, BOOL strip)
{
    const Unit unit;
    const CPrecision p(precisionId);
    CString text;
    unit.FormatFromInternal(v, text, &p, Display(showUnit, strip));
    return text.str();
}

// Each '@' becomes the two UTF-8 bytes of the degree sign, so "12@" is compared as four bytes.
std::string Deg(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '@')
            out += kDeg;
        else
            out += c;
    }
    return out;
}

TEST(CompoundUnits, FeetAndInches)
{
    EXPECT_EQ(Fmt<Cftin>(1676.4, IDP_DECIMALS_0, TRUE, FALSE), "5' 6\"");
    EXPECT_EQ(Fmt<Cftin>(1676.4, IDP_DECIMALS_0, FALSE, FALSE), "5 6");
    // The sign is written once, before the largest part; the inches after it carry none.
    EXPECT_EQ(Fmt<Cftin>(-1676.4, IDP_DECIMALS_0, TRUE, FALSE), "-5' 6\"");
    EXPECT_EQ(Fmt<Cftin>(304.8, IDP_DECIMALS_0, TRUE, FALSE), "1' 0\"");
    // Stripping removes a zero part at the end together with its symbol, not just zeros after a
    // decimal point.
    EXPECT_EQ(Fmt<Cftin>(304.8, IDP_DECIMALS_0, TRUE, TRUE), "1'");
    EXPECT_EQ(Fmt<Cftin>(38.1, IDP_SIXTEENTHS, TRUE, FALSE), "0' 1-1/2\"");
    // 11.99 inches rounds to a whole foot: the inches part goes away.
    EXPECT_EQ(Fmt<Cftin>(304.8 - 0.254, IDP_DECIMALS_0, TRUE, FALSE), "1'");
    // With decimals the rounded part "12.00" carries too.
    EXPECT_EQ(Fmt<Cftin>(304.8 - 0.0254, IDP_DECIMALS_2, TRUE, FALSE), "1'");
    EXPECT_EQ(Fmt<Cftin>(304.8 * 2 + 25.4 * 3.25, IDP_DECIMALS_2, TRUE, FALSE), "2' 3.25\"");
}

TEST(CompoundUnits, YardsFeetAndInches)
{
    EXPECT_EQ(Fmt<Cydftin>(914.4, IDP_DECIMALS_0, TRUE, FALSE), "1yd 0ft 0in");
    EXPECT_EQ(Fmt<Cydftin>(914.4, IDP_DECIMALS_0, TRUE, TRUE), "1yd");
    EXPECT_EQ(Fmt<Cydftin>(914.4 + 304.8, IDP_DECIMALS_0, TRUE, TRUE), "1yd 1ft");
    // Only zero parts at the end are stripped. The 0ft in the middle must stay, or the text would
    // lose its place between yards and inches.
    EXPECT_EQ(Fmt<Cydftin>(914.4 + 25.4, IDP_DECIMALS_0, TRUE, TRUE), "1yd 0ft 1in");
    EXPECT_EQ(Fmt<Cydftin>(-(914.4 * 2 + 304.8 * 2 + 25.4 * 5), IDP_DECIMALS_0, FALSE, FALSE), "-2 2 5");
    // 2 ft 11.9 in: the inches carry into feet and the feet into yards.
    EXPECT_EQ(Fmt<Cydftin>(914.4 - 2.54, IDP_DECIMALS_0, TRUE, FALSE), "1yd 0ft 0in");
}

TEST(CompoundUnits, DegreesMinutes)
{
    EXPECT_EQ(Fmt<CDegMin>(12.5, IDP_DECIMALS_0, TRUE, FALSE), Deg("12@ 30'"));
    EXPECT_EQ(Fmt<CDegMin>(-12.5, IDP_DECIMALS_1, TRUE, FALSE), Deg("-12@ 30.0'"));
    // 3.9999 degrees in whole minutes: "60" carries into the degrees.
    EXPECT_EQ(Fmt<CDegMin>(3.9999, IDP_DECIMALS_0, TRUE, FALSE), Deg("4@ 0'"));
    EXPECT_EQ(Fmt<CDegMin>(3.9999, IDP_DECIMALS_0, TRUE, TRUE), Deg("4@"));
    EXPECT_EQ(Fmt<CDegMin>(3.99999, IDP_DECIMALS_2, TRUE, FALSE), Deg("4@ 0.00'"));
}

TEST(CompoundUnits, DegreesMinutesSeconds)
{
    // With a whole number of degrees the two decimals show on the degrees as well as the seconds,
    // while the minutes stay whole.
    EXPECT_EQ(Fmt<CDegMinSec>(12.0, IDP_DECIMALS_2, TRUE, FALSE), Deg("12.00@ 0' 0.00\""));
    EXPECT_EQ(Fmt<CDegMinSec>(12.0, IDP_DECIMALS_2, TRUE, TRUE), Deg("12@"));
    EXPECT_EQ(Fmt<CDegMinSec>(12.5, IDP_DECIMALS_0, TRUE, TRUE), Deg("12@ 30'"));
    EXPECT_EQ(Fmt<CDegMinSec>(10.0 + 15.0 / 60 + 30.0 / 3600, IDP_DECIMALS_0, TRUE, FALSE), Deg("10@ 15' 30\""));
    // 59' 59.9" carries through minutes into degrees.
    EXPECT_EQ(Fmt<CDegMinSec>(1.0 - 0.1 / 3600, IDP_DECIMALS_0, FALSE, FALSE), "1 0 0");
}

TEST(CompoundUnits, Bearings)
{
    // Directions are degrees anticlockwise from east, while the text counts from north or south.
    // So 30 gives 90 - 30 = 60 from north towards east, and 200 gives 270 - 200 = 70 from south
    // towards west.
    struct Case {
        double direction;
        BOOL strip;
        const char* text;
    };
    const Case cases[] = {
        {0.0, TRUE, "E"},
        {90.0, FALSE, "N"},
        {180.0, TRUE, "W"},
        {270.0, FALSE, "S"},
        {30.0, TRUE, "N 60@ E"},
        {315.0, TRUE, "S 45@ E"},
        {315.0, FALSE, "S 45@ 0' 0\" E"},
        {90.5, TRUE, "N 0@ 30' W"},
        {200.0, TRUE, "S 70@ W"},
        {44.5, TRUE, "N 45@ 30' E"},
        {10.0 + 1.0 / 3600, TRUE, "N 79@ 59' 59\" E"},
    };
    // Three decimals are asked for in every case, yet the seconds are expected whole: a bearing
    // does not follow the precision.
    for (const Case& c : cases)
        EXPECT_EQ(Fmt<CBearing>(c.direction, IDP_DECIMALS_3, TRUE, c.strip), Deg(c.text)) << c.direction;
    // Hiding the unit drops the degree sign but keeps the compass letters, which belong to the
    // value.
    EXPECT_EQ(Fmt<CBearing>(30.0, IDP_DECIMALS_0, FALSE, TRUE), "N 60 E");
    EXPECT_FALSE(CBearing().AppliesOrientation());
    EXPECT_TRUE(CDegMin().AppliesOrientation());
}

} // namespace
