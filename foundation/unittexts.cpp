/*
 * Turns a numeric string id into its text, asking the resource string table first and the
 * program's own tables second. Long names, precisions and part symbols are found by their exact
 * id, accepted unit names by their distance from the base id of their list. Counting up from a
 * base therefore yields the names one by one and then kUnitNamesEnd. LoadUnitString also reports
 * whether the id is known, while UnitString gives just the text.
 */
#include "foundation/unittexts.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "foundation/unitids.h"
#include "platform/base/stringtable.h"

namespace {

// The degree sign, one character of the code page in which the texts are held.
constexpr const char* kDegreeSign = "\xC2\xB0";

struct UnitText {
    int id;
    const char* text;
};

// A names base followed by its accepted names; the ids run on consecutively from the base and
// the entry after the last name is the end marker.
struct NameList {
    int base;
    // An initializer_list only points to its elements. Here they live as long as kNameLists,
    // because they belong to its own initialiser; a list filled from a function's temporaries
    // would dangle.
    std::initializer_list<const char*> names;
};

constexpr UnitText kLongNames[] = {
    {IDP_DECIMALS_0, "1"},
    {IDP_DECIMALS_1, "0.1"},
    {IDP_DECIMALS_2, "0.01"},
    {IDP_DECIMALS_3, "0.001"},
    {IDP_DECIMALS_4, "0.0001"},
    {IDP_DECIMALS_5, "0.00001"},
    {IDP_DECIMALS_6, "0.000001"},
    {IDP_DECIMALS_7, "0.0000001"},
    {IDP_HALVES, "1/2"},
    {IDP_QUARTERS, "1/4"},
    {IDP_EIGHTHS, "1/8"},
    {IDP_SIXTEENTHS, "1/16"},
    {IDP_THIRTYSECONDS, "1/32"},
    {IDP_SIXTYFOURTHS, "1/64"},
    {IDP_128THS, "1/128"},
    {IDU_MILLIMETRES, "Millimetres"},
    {IDU_CENTIMETRES, "Centimetres"},
    {IDU_METRES, "Metres"},
    {IDU_KILOMETRES, "Kilometres"},
    {IDU_INCHES, "Inches"},
    {IDU_FEET, "Feet"},
    {IDU_FEET_INCHES, "Feet & Inches"},
    {IDU_YARDS, "Yards"},
    {IDU_YARDS_FEET_INCHES, "Yards, Feet & Inches"},
    {IDU_MILES, "Miles"},
    {IDU_POINT_SIZES, "Point sizes"},
    {IDU_DEGREES, "Degrees"},
    {IDU_MINUTES, "Minutes"},
    {IDU_SECONDS, "Seconds"},
    {IDU_DEG_MIN, "Deg-Min"},
    {IDU_DEG_MIN_SEC, "Deg-Min-Sec"},
    {IDU_RADIANS, "Radians"},
    {IDU_BEARING, "Bearing"},
    {IDU_ORIENT_ANTICLOCKWISE, "Anti-clockwise"},
    {IDU_ORIENT_COMPASS, "Compass, clockwise"},
    {IDU_SQ_MILLIMETRES, "Square Millimetres"},
    {IDU_SQ_CENTIMETRES, "Square Centimetres"},
    {IDU_SQ_METRES, "Square Metres"},
    {IDU_SQ_KILOMETRES, "Square Kilometres"},
    {IDU_HECTARES, "Hectares"},
    {IDU_SQ_INCHES, "Square Inches"},
    {IDU_SQ_FEET, "Square Feet"},
    {IDU_SQ_YARDS, "Square Yards"},
    {IDU_SQ_MILES, "Square Miles"},
    {IDU_ACRES, "Acres"},
    {IDU_MM_PER_SECOND, "Millimetres per second"},
    {IDU_MM_PER_MINUTE, "Millimetres per minute"},
    {IDU_INCHES_PER_SECOND, "Inches per second"},
    {IDU_INCHES_PER_MINUTE, "Inches per minute"},
    {IDS_SYM_FTIN_FEET, "'"},
    {IDS_SYM_FTIN_INCHES, "\""},
    {IDS_SYM_YDFTIN_YARDS, "yd"},
    {IDS_SYM_YDFTIN_FEET, "ft"},
    {IDS_SYM_YDFTIN_INCHES, "in"},
    {IDS_SYM_DEGMIN_DEGREES, kDegreeSign},
    {IDS_SYM_DEGMIN_MINUTES, "'"},
    {IDS_SYM_DMS_DEGREES, kDegreeSign},
    {IDS_SYM_DMS_MINUTES, "'"},
    {IDS_SYM_DMS_SECONDS, "\""},
    {IDS_SYM_BEARING_DEGREES, kDegreeSign},
    {IDS_SYM_BEARING_MINUTES, "'"},
    {IDS_SYM_BEARING_SECONDS, "\""},
};

// The position of a name fixes its id, so inserting one in the middle renumbers those after it.
// Each list takes up one id more than it has names: the seven names of IDN_MILLIMETRES use offsets
// 0 to 6 and the end marker offset 7, so the next base must lie beyond that. Some names, such as
// "mms" or the single quote, stand in more than one list and are told apart only by the family of
// units being searched.
const NameList kNameLists[] = {
    {IDN_MILLIMETRES, {"mm", "mms", "millimetre", "millimetres", "millimeter", "millimeters", "mil"}},
    {IDN_CENTIMETRES, {"cm", "cms", "centimetre", "centimetres", "centimeter", "centimeters", "cent"}},
    {IDN_METRES, {"m", "ms", "metre", "metres", "meter", "meters"}},
    {IDN_KILOMETRES, {"Km", "Kms", "kilometre", "kilometres", "kilometer", "kilometers", "kilo"}},
    {IDN_INCHES, {"in", "\"", "ins", "inch", "inchs", "inches"}},
    {IDN_FEET, {"ft", "'", "fts", "foot", "feet"}},
    {IDN_YARDS, {"yd", "yds", "yard", "yards"}},
    {IDN_MILES, {"ml", "mls", "mile", "miles"}},
    {IDN_POINT_SIZES, {"pt", "pts", "point", "points"}},
    {IDN_DEGREES, {kDegreeSign, "deg", "degs", "degree", "degrees"}},
    {IDN_MINUTES, {"'", "min", "mins", "minute", "minutes"}},
    {IDN_SECONDS, {"\"", "sec", "secs", "second", "seconds"}},
    {IDN_RADIANS, {"rad", "rads", "radian", "radians"}},
    {IDN_MM_PER_SECOND, {"mm/s", "mm/sec", "mms", "mmsec", "mmps", "mmpsec"}},
    {IDN_MM_PER_MINUTE, {"mm/m", "mm/min", "mmm", "mmmin", "mmpm", "mmpmin"}},
    {IDN_INCHES_PER_SECOND, {"in/s", "in/sec", "ins", "insec", "inps", "inpsec"}},
    {IDN_INCHES_PER_MINUTE, {"in/m", "in/min", "inm", "inmin", "inpm", "inpmin"}},
    {IDN_SQ_MILLIMETRES, {"sqmm", "sqmms", "square millimetre", "square millimetres", "square millimeter",
                          "square millimeters", "sqmillimetre", "sqmillimetres", "sqmillimeter", "sqmillimeters"}},
    {IDN_SQ_CENTIMETRES, {"sqcm", "sqcms", "square centimetre", "square centimetres", "square centimeter",
                          "square centimeters", "sqcentimetre", "sqcentimetres", "sqcentimeter", "sqcentimeters"}},
    {IDN_SQ_METRES, {"sqm", "sqms", "square metre", "square metres", "square meter", "square meters", "sqmetre",
                     "sqmetres", "sqmeter", "sqmeters"}},
    {IDN_SQ_KILOMETRES, {"sqkm", "sqkms", "square kilometre", "square kilometres", "square kilometer",
                         "square kilometers", "sqkilometre", "sqkilometres", "sqkilometer", "sqkilometers"}},
    {IDN_HECTARES, {"Hectare", "Hectares", "Hect", "Hects"}},
    {IDN_SQ_INCHES, {"sqin", "sqins", "square inch", "square inches", "sqinch", "sqinches"}},
    {IDN_SQ_FEET, {"sqft", "sqfts", "square foot", "square feet", "sqfoot", "sqfeet"}},
    {IDN_SQ_YARDS, {"sqyd", "sqyds", "square yard", "square yards", "sqyard", "sqyards"}},
    {IDN_SQ_MILES, {"sqml", "sqmls", "square mile", "square miles", "sqmile", "sqmiles"}},
    {IDN_ACRES, {"Acre", "Acres"}},
};

const char* OwnText(int id)
{
    // This table is searched first, so an id that also fell within a name list would give its long
    // name.
    for (const UnitText& t : kLongNames)
        if (t.id == id)
            return t.text;
    for (const NameList& list : kNameLists) {
        // The offset is negative for an id below the base and larger than count for one beyond the
        // marker; both move on to the next list. For the four names of IDN_MILES, offsets 0 to 3
        // give names and 4 gives the marker.
        const int offset = id - list.base;
        const int count = static_cast<int>(list.names.size());
        if (offset >= 0 && offset < count)
            return *(list.names.begin() + offset);
        if (offset == count)
            return kUnitNamesEnd;
    }
    return nullptr;
}

} // namespace

BOOL LoadUnitString(int id, CString& text)
{
    // The test for a positive id keeps a negative one from turning into a large unsigned number.
    // Each id is looked up separately, so a string table holding only some names of a list gives a
    // mix of its entries and the built-in ones, and it can replace the end marker too.
    if (id > 0 && LoadResourceString(static_cast<UINT>(id), text))
        return TRUE;
    if (const char* own = OwnText(id)) {
        text = own;
        return TRUE;
    }
    // Clears whatever the caller's text held before, so that an old value is not mistaken for the
    // answer.
    text.Empty();
    return FALSE;
}

CString UnitString(int id)
{
    // The result is ignored on purpose of the return type: an unknown id and a known id with an
    // empty text look the same to the caller.
    CString text;
    LoadUnitString(id, text);
    return text;
}
