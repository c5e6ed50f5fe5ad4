/*
 * Checks how CUnits fills its lists, picks units and precisions, and turns values into text. A
 * case that depends on application settings first installs them through ScopedUnitSettings and
 * then calls Rebuild, which fills the lists and selects the defaults; later selections and options
 * steer the Format calls. Lengths go in as millimetres and feeds as millimetres per second, except
 * where a call takes a value already in the chosen unit. Within a case the set keeps its state
 * from one check to the next, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/unitangle.h"
#include "foundation/unitlength.h"
#include "unitstestutil.h"

namespace {

// The two UTF-8 bytes of the degree sign, given as escapes so that the encoding of the source
// cannot change them.
constexpr const char* kDegreeSign = "\xC2\xB0";

// Reduces a list to its ids in list order, so that one comparison checks the members, their order
// and the absence of duplicates.
template <class List>
std::vector<int> Ids(const List& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.push_back(list.GetAt(i)->GetId());
    return ids;
}

TEST(UnitSet, ListsFollowTheApplicationSettings)
{
    CKVUnitSettings settings;
    settings.m_lengthUnitSet = 1;
    settings.m_angleUnitSet = 1;
    {
        // The guard holds a copy, so later changes to settings reach a set only through a new
        // guard. The block ends this one, which uninstalls its copy, before the next is made.
        ScopedUnitSettings scope(settings);
        CUnits units;
        units.Rebuild(FALSE);
        EXPECT_EQ(Ids(units.GetLengthUnits()), (std::vector<int>{IDU_MILLIMETRES, IDU_INCHES}));
        EXPECT_EQ(Ids(units.GetAngleUnits()), (std::vector<int>{IDU_DEGREES, IDU_DEG_MIN}));
        // A second Rebuild on the same set must replace the lists: appending would give five ids
        // here, not three. TRUE adds the point sizes at the end.
        units.Rebuild(TRUE);
        EXPECT_EQ(Ids(units.GetLengthUnits()), (std::vector<int>{IDU_MILLIMETRES, IDU_INCHES, IDU_POINT_SIZES}));
    }
    settings.m_lengthUnitSet = 2;
    settings.m_angleUnitSet = 2;
    {
        ScopedUnitSettings scope(settings);
        CUnits units;
        units.Rebuild(TRUE);
        EXPECT_EQ(Ids(units.GetLengthUnits()),
                  (std::vector<int>{IDU_MILLIMETRES, IDU_CENTIMETRES, IDU_INCHES, IDU_POINT_SIZES}));
        EXPECT_EQ(Ids(units.GetAngleUnits()), (std::vector<int>{IDU_DEGREES, IDU_MINUTES, IDU_SECONDS, IDU_DEG_MIN,
                                                               IDU_DEG_MIN_SEC, IDU_RADIANS}));
        // No bearing in this set: choosing it selects degrees.
        units.SelectAngleUnitById(IDU_MINUTES);
        // Minutes were selected first so that degrees can only come from the fallback, not from a
        // selection left as it was.
        units.SelectAngleUnitByName("Bearing");
        EXPECT_EQ(units.GetAngleUnitId(), IDU_DEGREES);
    }
    settings.m_lengthUnitSet = 5;
    settings.m_angleUnitSet = 5;
    ScopedUnitSettings scope(settings);
    // With this set the point flag makes no difference to the number of lengths: 11 either way.
    for (BOOL points : {FALSE, TRUE}) {
        CUnits units;
        units.Rebuild(points);
        EXPECT_EQ(units.GetLengthUnits().GetSize(), 11);
        EXPECT_EQ(units.GetAngleUnits().GetSize(), 7);
        EXPECT_EQ(Ids(units.GetFeedUnits()),
                  (std::vector<int>{IDU_MM_PER_SECOND, IDU_MM_PER_MINUTE, IDU_INCHES_PER_MINUTE}));
        EXPECT_EQ(Ids(units.GetAreaUnits()), (std::vector<int>{IDU_SQ_MILLIMETRES, IDU_SQ_CENTIMETRES}));
        EXPECT_EQ(units.GetPrecisions().GetSize(), 15);
        EXPECT_EQ(Ids(units.GetOrientations()), (std::vector<int>{IDU_ORIENT_ANTICLOCKWISE, IDU_ORIENT_COMPASS}));
    }
}

// Rebuild selects the defaults of the installed settings; SelectDefaults(FALSE) then replaces them
// with fixed ones although the same settings are still installed.
TEST(UnitSet, DefaultsFromApplicationOrFixed)
{
    CKVUnitSettings settings;
    settings.m_defaultLengthUnit = IDU_INCHES;
    settings.m_defaultLengthPrecision = IDP_DECIMALS_3;
    settings.m_defaultAreaUnit = IDU_SQ_INCHES;   // not in the area list: the first element
    settings.m_defaultFeedPrecision = IDP_DECIMALS_1;
    settings.m_decimalPoint = ',';
    ScopedUnitSettings scope(settings);
    CUnits units;
    units.Rebuild(FALSE);
    EXPECT_EQ(units.GetLengthUnitId(), IDU_INCHES);
    EXPECT_EQ(units.GetLengthPrecisionId(), IDP_DECIMALS_3);
    EXPECT_EQ(units.GetAreaUnitId(), IDU_SQ_MILLIMETRES);
    EXPECT_EQ(units.GetFeedPrecisionId(), IDP_DECIMALS_1);
    EXPECT_EQ(units.GetDecimalChar(), ',');
    EXPECT_FALSE(units.IsMetricLength());

    // These three options get the opposite of their fixed default, so the TRUE checks below fail
    // if SelectDefaults leaves one alone.
    units.SetShowUnit(FALSE);
    units.SetLeadingZero(FALSE);
    units.SetPadHoleAlwaysMm(FALSE);
    units.SetStripTrailingZeros(TRUE);
    units.SelectDefaults(FALSE);
    EXPECT_EQ(units.GetLengthUnitId(), IDU_MILLIMETRES);
    EXPECT_EQ(units.GetLengthPrecisionId(), IDP_DECIMALS_2);
    EXPECT_EQ(units.GetAngleUnitId(), IDU_DEGREES);
    EXPECT_EQ(units.GetOrientationId(), IDU_ORIENT_ANTICLOCKWISE);
    EXPECT_EQ(units.GetFeedUnitId(), IDU_MM_PER_SECOND);
    // The fixed feed precision is no decimals, unlike the two decimals for lengths and areas.
    EXPECT_EQ(units.GetFeedPrecisionId(), IDP_DECIMALS_0);
    EXPECT_EQ(units.GetAreaPrecisionId(), IDP_DECIMALS_2);
    EXPECT_EQ(units.GetDecimalChar(), '.');
    EXPECT_TRUE(units.GetShowUnit());
    EXPECT_TRUE(units.GetLeadingZero());
    EXPECT_TRUE(units.GetPadHoleAlwaysMm());
    EXPECT_TRUE(units.GetStripTrailingZeros());   // not touched
    EXPECT_TRUE(units.IsMetricLength());
}

TEST(UnitSet, SelectionNamesAndQueries)
{
    // Without Rebuild the lists are empty, and the getters must still answer with usable ids.
    CUnits units;
    EXPECT_EQ(units.GetLengthUnitId(), 0);   // empty lists give the defaults
    EXPECT_EQ(units.GetAngleUnitId(), IDU_DEGREES);
    EXPECT_EQ(units.GetOrientationId(), IDU_ORIENT_ANTICLOCKWISE);
    EXPECT_EQ(units.GetAreaUnitId(), IDU_SQ_MILLIMETRES);
    EXPECT_EQ(units.GetLengthPrecisionId(), IDP_DECIMALS_2);
    EXPECT_EQ(units.GetLengthUnitName(), "");
    // Starts with text in it, to show that a failed format clears the result instead of leaving
    // the old content.
    CString text = "x";
    units.FormatLength(1.0, text);
    EXPECT_EQ(text, "");

    BuildFullSet(units);
    units.SelectLengthUnitByName("Yards, Feet & Inches");
    EXPECT_EQ(units.GetLengthUnitId(), IDU_YARDS_FEET_INCHES);
    units.SelectLengthUnitByName("yards, feet & inches");   // case matters
    // A name that is not found does not keep yards, feet and inches selected; the choice falls
    // back to millimetres.
    EXPECT_EQ(units.GetLengthUnitId(), IDU_MILLIMETRES);
    units.SelectLengthPrecisionByName("1/16");
    EXPECT_EQ(units.GetLengthPrecisionId(), IDP_SIXTEENTHS);
    EXPECT_EQ(units.GetLengthPrecisionName(), "1/16");
    units.SelectAnglePrecisionById(IDP_DECIMALS_5);
    EXPECT_EQ(units.GetAnglePrecisionName(), "0.00001");
    units.SelectOrientationByName("Compass, clockwise");
    EXPECT_EQ(units.GetOrientationName(), "Compass, clockwise");
    units.SelectAngleUnitById(IDU_RADIANS);
    EXPECT_EQ(units.GetAngleUnitName(), "Radians");
    units.SelectAreaUnitByName("Square Centimetres");
    EXPECT_EQ(units.GetAreaUnitId(), IDU_SQ_CENTIMETRES);
    units.SelectAreaPrecisionById(IDP_QUARTERS);
    EXPECT_EQ(units.GetAreaPrecisionId(), IDP_QUARTERS);
    units.SelectFeedUnitByName("Inches per minute");
    EXPECT_EQ(units.GetFeedUnitId(), IDU_INCHES_PER_MINUTE);

    EXPECT_EQ(units.GetPrecisionNameAt(8), "1/2");
    // With 15 entries the indexes run from 0 to 14, so 15 is the first one past the end and gives
    // an empty name.
    EXPECT_EQ(units.GetPrecisionNameAt(15), "");
    EXPECT_EQ(units.GetPrecisionNameById(IDP_128THS), "1/128");
    EXPECT_EQ(units.GetPrecisionNameById(30010), "");
    EXPECT_EQ(units.GetLengthUnitNameById(IDU_FEET), "Feet");
    // Each lookup searches its own kind only: a feed id is unknown among the angles.
    EXPECT_EQ(units.GetAngleUnitNameById(IDU_MM_PER_SECOND), "");
    EXPECT_EQ(units.FindLengthUnitIdByName("Miles"), IDU_MILES);
    // Zero stands for not found, the same value that GetLengthUnitId gives on an empty set.
    EXPECT_EQ(units.FindLengthUnitIdByName("Furlongs"), 0);
    EXPECT_EQ(units.FindAngleUnitIdByName("Deg-Min"), IDU_DEG_MIN);
    EXPECT_EQ(units.FindPrecisionIdByName("0.001"), IDP_DECIMALS_3);
    EXPECT_TRUE(units.HasLengthUnitNames(IDU_FEET));
    // A compound unit has no names of its own, which agrees with the bare "2.5" that feet and
    // inches give in the formatting test.
    EXPECT_FALSE(units.HasLengthUnitNames(IDU_FEET_INCHES));
    EXPECT_FALSE(units.HasLengthUnitNames(IDU_DEGREES));

    // Relies on the length ids being consecutive, with the non-metric ones in a single run from
    // inches to miles. An id added inside that run is expected to be non-metric.
    for (int id = IDU_MILLIMETRES; id <= IDU_POINT_SIZES; ++id) {
        units.SelectLengthUnitById(id);
        EXPECT_EQ(units.IsMetricLength(), !(id >= IDU_INCHES && id <= IDU_MILES)) << id;
    }
}

TEST(UnitSet, FeedUnitForMachineLanguages)
{
    CUnits units;
    BuildFullSet(units);
    struct Case {
        int language;
        BOOL metric;
        int id;
    };
    // Without metric both languages tried give inches per minute. With metric the language
    // decides, and neighbours such as 8 and 9, 13 and 14, or 19 and 20 fall on different sides.
    for (const Case& c : {Case{9, FALSE, IDU_INCHES_PER_MINUTE}, Case{0, FALSE, IDU_INCHES_PER_MINUTE},
                          Case{0, TRUE, IDU_MM_PER_SECOND}, Case{9, TRUE, IDU_MM_PER_MINUTE},
                          Case{13, TRUE, IDU_MM_PER_MINUTE}, Case{14, TRUE, IDU_MM_PER_SECOND},
                          Case{17, TRUE, IDU_MM_PER_MINUTE}, Case{19, TRUE, IDU_MM_PER_MINUTE},
                          Case{20, TRUE, IDU_MM_PER_SECOND}, Case{22, TRUE, IDU_MM_PER_MINUTE},
                          Case{8, TRUE, IDU_MM_PER_SECOND}}) {
        units.SelectDefaultFeedUnit(c.language, c.metric);
        EXPECT_EQ(units.GetFeedUnitId(), c.id) << c.language << " " << c.metric;
    }
}

// Lets expected texts write '@' for the degree sign: "44@" becomes four bytes, two digits and the
// two bytes of the sign. A literal '@' therefore cannot be expected.
std::string WithDegreeSign(const char* s)
{
    std::string out;
    for (const char* p = s; *p; ++p)
        out += (*p == '@') ? std::string(kDegreeSign) : std::string(1, *p);
    return out;
}

// Unit, orientation, decimal character and options carry over from block to block, so a check put
// in between must leave them as it found them.
TEST(UnitSet, FormattingOperations)
{
    CUnits units;
    BuildFullSet(units);
    CString text;
    units.FormatLength(12.5, text);
    EXPECT_EQ(text, "12.50mm");
    units.FormatLengthFull(1.0 / 3.0, text);
    // The full form ignores the selected precision and writes 24 decimals, so the digits after the
    // sixteenth 3 show the double nearest to one third.
    EXPECT_EQ(text, "0.333333333333333314829616mm");
    units.FormatLengthWithPrecision(12.5, IDP_EIGHTHS, text);
    // 12.5 is 12 and 4/8, and the fraction is reduced to 1/2.
    EXPECT_EQ(text, "12-1/2mm");
    units.SelectLengthUnitById(IDU_INCHES);
    units.FormatInLengthUnit(2.5, text);   // no conversion
    // The set's two decimals are not applied either, or this would read "2.50in".
    EXPECT_EQ(text, "2.5in");
    units.FormatLength(25.4, text);
    EXPECT_EQ(text, "1.00in");
    // The coordinate displays: both values carry the unit when units are shown, none when not.
    units.FormatPoint(25.4, -50.8, text);
    EXPECT_EQ(text, "1.00in, -2.00in");
    units.SetShowUnit(FALSE);
    units.FormatPoint(25.4, -50.8, text);
    EXPECT_EQ(text, "1.00, -2.00");
    units.SetDecimalChar(',');
    units.FormatPoint(25.4, -50.8, text);
    // With a decimal comma the values are parted by a semicolon, since a comma could be taken for
    // part of a number.
    EXPECT_EQ(text, "1,00; -2,00");
    units.SetDecimalChar('.');
    units.SetShowUnit(TRUE);
    units.SelectLengthUnitById(IDU_FEET_INCHES);
    units.FormatInLengthUnit(2.5, text);
    EXPECT_EQ(text, "2.5");

    // Directions: orientation applied, except for the bearing.
    units.FormatDirection(30, text);
    EXPECT_EQ(text.str(), WithDegreeSign("30.00@"));
    units.FormatDirection(-30, text);
    // Directions are brought into one turn: -30 + 360 = 330.
    EXPECT_EQ(text.str(), WithDegreeSign("330.00@"));
    units.SelectOrientationById(IDU_ORIENT_COMPASS);
    units.FormatDirection(0, text);
    // Compass counts clockwise from north, so a direction becomes 90 minus the angle: 0 gives 90,
    // and 180 gives -90, written as 270.
    EXPECT_EQ(text.str(), WithDegreeSign("90.00@"));
    units.FormatDirection(180, text);
    EXPECT_EQ(text.str(), WithDegreeSign("270.00@"));
    units.FormatDirectionWithPrecision(45.5, IDP_DECIMALS_0, text);
    EXPECT_EQ(text.str(), WithDegreeSign("44@"));   // 44.5, half to even
    units.FormatSignedAngle(30, text);
    // A signed angle is a turn, not a direction: compass only flips its sign, without the offset
    // of 90 degrees.
    EXPECT_EQ(text.str(), WithDegreeSign("-30.00@"));
    units.FormatAngle(30, text);
    EXPECT_EQ(text.str(), WithDegreeSign("30.00@"));
    units.FormatAngleWithPrecision(30, IDP_DECIMALS_1, text);
    EXPECT_EQ(text.str(), WithDegreeSign("30.0@"));
    units.FormatSignedAngleWithPrecision(-30, IDP_DECIMALS_1, text);
    EXPECT_EQ(text.str(), WithDegreeSign("30.0@"));

    units.SelectAngleUnitById(IDU_BEARING);
    units.SetStripTrailingZeros(TRUE);
    units.FormatDirection(315, text);
    // 315 degrees anticlockwise from east points south-east. Compass is still selected; applied
    // first it would give 90 - 315 + 360 = 135, which would read as north-west.
    EXPECT_EQ(text.str(), WithDegreeSign("S 45@ E"));
    units.FormatAngle(315, text);   // angles are written in degrees
    EXPECT_EQ(text.str(), WithDegreeSign("315@"));
    units.FormatSignedAngle(30, text);   // degrees apply the orientation
    EXPECT_EQ(text.str(), WithDegreeSign("-30@"));
    units.SetStripTrailingZeros(FALSE);

    units.SelectAngleUnitById(IDU_DEG_MIN);
    units.SelectOrientationById(IDU_ORIENT_ANTICLOCKWISE);
    units.FormatDirection(-0.5, text);
    // -0.5 becomes 359.5, and the half degree is 0.5 * 60 = 30 minutes.
    EXPECT_EQ(text.str(), WithDegreeSign("359@ 30.00'"));

    // Feeds always or never show the unit; the set's option is not changed.
    units.SetShowUnit(FALSE);
    units.FormatFeed(2.5, text);
    EXPECT_EQ(text, "2.5mm/s");
    units.SelectFeedPrecisionById(IDP_DECIMALS_2);
    units.SetShowUnit(TRUE);
    units.FormatFeedNoUnit(2.5, text);
    EXPECT_EQ(text, "2.50");
    EXPECT_TRUE(units.GetShowUnit());
    units.SelectFeedUnitById(IDU_INCHES_PER_MINUTE);
    units.FormatFeed(25.4, text);
    // 25.4 mm per second is one inch per second, so 60 inches per minute.
    EXPECT_EQ(text, "60.00in/m");

    // The flag picks millimetres or inches here, whatever length unit is selected, and the unit is
    // written although the option is off.
    units.SetShowUnit(FALSE);
    units.FormatMmOrInch(25.4, TRUE, text);
    EXPECT_EQ(text, "25.40mm");
    units.FormatMmOrInch(25.4, FALSE, text);
    EXPECT_EQ(text, "1.000in");
    units.FormatMmOrInchFixed(25.4, TRUE, text);
    EXPECT_EQ(text, "25.400mm");
    units.FormatMmOrInchFixed(25.4, FALSE, text);
    EXPECT_EQ(text, "1.0000in");
    // The first flag asks for the fine form with seven decimals in inches, the second for metric.
    units.FormatMmOrInchFine(25.4, TRUE, FALSE, text);
    EXPECT_EQ(text, "1.0000000in");
    units.FormatMmOrInchFine(25.4, FALSE, FALSE, text);
    EXPECT_EQ(text, "1.000in");
    units.FormatMmOrInchFine(1.0, FALSE, TRUE, text);
    EXPECT_EQ(text, "1.00mm");

    // Plain numbers: decimal character and leading zero only.
    units.SetDecimalChar(',');
    units.SetLeadingZero(FALSE);
    units.SetStripTrailingZeros(TRUE);
    units.FormatNumber(-0.25, text);
    EXPECT_EQ(text, "-,25");
    units.FormatNumber(1e-5, text);
    // Again 24 decimals, so the tail 818 is the binary error of 1e-5 and not a rounding fault.
    EXPECT_EQ(text, ",000010000000000000000818");
    units.FormatInt(-42, text);
    EXPECT_EQ(text, "-42");
    units.FormatNumber(100, text);
    // Stripping must not eat the zeros of a whole number.
    EXPECT_EQ(text, "100");
}

TEST(UnitSet, CopyForPointSizes)
{
    CUnits document;
    BuildFullSet(document);
    document.SelectLengthPrecisionById(IDP_DECIMALS_1);
    document.SelectAngleUnitById(IDU_DEG_MIN);
    document.SelectOrientationById(IDU_ORIENT_COMPASS);
    document.SelectAreaUnitById(IDU_SQ_CENTIMETRES);
    document.SetDecimalChar(',');
    document.SetShowUnit(FALSE);

    CKVUnitSettings small;
    small.m_lengthUnitSet = 1;
    // Installed after the document was built, so only the copy gets the small set: millimetres,
    // inches and the point sizes, three lengths in all.
    ScopedUnitSettings scope(small);
    CUnits text;
    // The opposite of the document's value, so FALSE afterwards proves that the copy leaves this
    // option alone.
    text.SetLeadingZero(FALSE);
    text.CopyForPointSizes(document);
    EXPECT_EQ(text.GetLengthUnitId(), IDU_POINT_SIZES);
    EXPECT_EQ(text.GetLengthUnits().GetSize(), 3);
    EXPECT_EQ(text.GetLengthPrecisionId(), IDP_DECIMALS_1);
    EXPECT_EQ(text.GetAngleUnitId(), IDU_DEG_MIN);
    EXPECT_EQ(text.GetOrientationId(), IDU_ORIENT_COMPASS);
    EXPECT_EQ(text.GetAreaUnitId(), IDU_SQ_CENTIMETRES);
    EXPECT_EQ(text.GetFeedUnits().GetSize(), 0);
    EXPECT_EQ(text.GetDecimalChar(), ',');
    // The document hides units, but this option is not copied.
    EXPECT_TRUE(text.GetShowUnit());
    EXPECT_FALSE(text.GetLeadingZero());
    CString shown;
    text.FormatLength(25.4, shown);
    // 25.4 mm is one inch or 72 points; the single decimal and the comma come from the document.
    EXPECT_EQ(shown, "72,0pt");
    int code = -1;
    // A number without a unit is read in the selected unit: 36 / 72 * 25.4 = 12.7 mm.
    EXPECT_DOUBLE_EQ(text.ParseLength("36", &code), 12.7);
    // Feeds are not supported on such a set, but do not crash.
    text.FormatFeed(1.0, shown);
    EXPECT_EQ(shown, "");
    EXPECT_DOUBLE_EQ(text.ParseFeedText("5", &code), 0);
}

} // namespace
