/*
 * Maps the 16-bit type codes kept in archives to class names, and the names to runtime classes.
 * The codes index one table directly, so a class can be found by code without this code including
 * its header. Table position is the stored value: moving or removing an entry would make existing
 * data name another class.
 */
#include "foundation/typecodes.h"

#include <array>

namespace {

// Index = type code. The order is the order of the kind-of tests.
constexpr std::array<const char*, kTypeCodeLast + 1> kClassNames = {
    nullptr,              // 0: null member
    "CLayer",             // 1
    "CLineType",          // 2
    "CDPointType",        // 3
    "CSinglePoint",       // 4
    "CLine",              // 5
    "CCircle",            // 6
    "CArc",               // 7
    "CCurve",             // 8
    "CPolyCurve",         // 9
    "CPath",              // 10
    "CChar",              // 11
    "CText",              // 12
    "CDim",               // 13
    "CGroup",             // 14
    "CPersp",             // 15
    "CODevice",           // 16
    "CPlotterPen",        // 17
    "CMillerStep",        // 18
    "CMillerTool",        // 19
    "CPlotterSetup",      // 20
    "CMillerSingleSetup", // 21
    "CMillerMultiSetup",  // 22
    "CDblLine",           // 23
    "CPad",               // 24
    "CPCBEngraveSetup",   // 25
    "CPCBPlotSetup",      // 26
    "COSBitmap",          // 27
    "CKVFontChar",        // 28
};

} // namespace

// Covers code 0 through its null table entry, and codes past the last one, such as 0xFFFF, through
// the range test.
const char* TypeCodeClassName(WORD code)
{
    return code <= kTypeCodeLast ? kClassNames[code] : nullptr;
}

// Looks the class up by name at run time, so a valid code still gives nullptr when its class is
// not registered in the program.
const CRuntimeClass* TypeCodeClass(WORD code)
{
    const char* name = TypeCodeClassName(code);
    return name ? CRuntimeClass::FromName(name) : nullptr;
}
