/*
 * Ties DXF dimension variables and DIMSTYLE groups to slots in a style's text, real and integer
 * arrays. One table, kFields, describes the variables, and two maps built from it on first use
 * find an entry by header name or by group. The typed accessors go through the group map, check
 * the entry's kind and then index the array of that kind. A group that is unknown or of another
 * kind reads as zero and is ignored when set.
 */
#include "formats/dxf/dxfrecords.h"

#include <string>
#include <unordered_map>

namespace {
using K = CDXFDimStyle::Kind;
// Variable, DIMSTYLE group, header group, kind, index; defaults below in the same order.
constexpr std::array<CDXFDimStyle::Field, CDXFDimStyle::kFieldCount> kFields = {{
    {"$DIMSTYLE", 2, 2, K::kText, 0},   {"$DIMPOST", 3, 1, K::kText, 1},   {"$DIMAPOST", 4, 1, K::kText, 2},
    {"$DIMBLK", 5, 2, K::kText, 3},     {"$DIMBLK1", 6, 1, K::kText, 4},   {"$DIMBLK2", 7, 1, K::kText, 5},
    {"$DIMSCALE", 40, 40, K::kReal, 0}, {"$DIMASZ", 41, 40, K::kReal, 1},  {"$DIMEXO", 42, 40, K::kReal, 2},
    {"$DIMDLI", 43, 40, K::kReal, 3},   {"$DIMEXE", 44, 40, K::kReal, 4},  {"$DIMRND", 45, 40, K::kReal, 5},
    {"$DIMDLE", 46, 40, K::kReal, 6},   {"$DIMTP", 47, 40, K::kReal, 7},   {"$DIMTM", 48, 40, K::kReal, 8},
    {"$DIMTXT", 140, 40, K::kReal, 9},  {"$DIMCEN", 141, 40, K::kReal, 10}, {"$DIMTSZ", 142, 40, K::kReal, 11},
    {"$DIMALTF", 143, 40, K::kReal, 12}, {"$DIMLFAC", 144, 40, K::kReal, 13}, {"$DIMTVP", 145, 40, K::kReal, 14},
    {"$DIMTFAC", 146, 40, K::kReal, 15}, {"$DIMGAP", 147, 40, K::kReal, 16},
    {"$DIMASO", -1, 70, K::kInt, 0},    {"$DIMTOL", 71, 70, K::kInt, 1},   {"$DIMLIM", 72, 70, K::kInt, 2},
    {"$DIMTIH", 73, 70, K::kInt, 3},    {"$DIMTOH", 74, 70, K::kInt, 4},   {"$DIMSE1", 75, 70, K::kInt, 5},
    {"$DIMSE2", 76, 70, K::kInt, 6},    {"$DIMTAD", 77, 70, K::kInt, 7},   {"$DIMZIN", 78, 70, K::kInt, 8},
    {"$DIMALT", 170, 70, K::kInt, 9},   {"$DIMALTD", 171, 70, K::kInt, 10}, {"$DIMTOFL", 172, 70, K::kInt, 11},
    {"$DIMSAH", 173, 70, K::kInt, 12},  {"$DIMTIX", 174, 70, K::kInt, 13}, {"$DIMSOXD", 175, 70, K::kInt, 14},
    {"$DIMCLRD", 176, 70, K::kInt, 15}, {"$DIMCLRE", 177, 70, K::kInt, 16}, {"$DIMCLRT", 178, 70, K::kInt, 17},
    {"$DIMSHO", -1, 70, K::kInt, 18},   {"$DIMDEC", 271, 70, K::kInt, 19},
}};
// Ordered by the index in kFields, not by group: group 41 has index 1 and starts at 5.0, group 140
// has index 9 and starts at 3.0. A field added in the middle shifts both tables.
constexpr std::array<double, 17> kRealDefaults = {1.0, 5.0, 2.0, 0.0, 2.0, 0.0, 2.0, 0.0, 0.0,
                                                  3.0, 0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 2.0};
// $DIMDEC -1: not given, the head's linear precision holds.
constexpr std::array<int, 20> kIntDefaults = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 7, 7, 7, 0, -1};
}  // namespace

const std::array<CDXFDimStyle::Field, CDXFDimStyle::kFieldCount>& CDXFDimStyle::Fields() { return kFields; }

// Every header variable is looked up, most of them not dimension variables: by map, made once.
const CDXFDimStyle::Field* CDXFDimStyle::FieldOfVariable(const std::string& name)
{
    // The keys keep their dollar sign. The pointers stay valid because kFields lives as long as
    // the program.
    static const std::unordered_map<std::string, const Field*> byVariable = [] {
        std::unordered_map<std::string, const Field*> m;
        for (const Field& f : kFields)
            m.emplace(f.variable, &f);
        return m;
    }();
    const auto it = byVariable.find(name);
    return it == byVariable.end() ? nullptr : it->second;
}

const CDXFDimStyle::Field* CDXFDimStyle::FieldOfCode(int code)
{
    static const std::unordered_map<int, const Field*> byCode = [] {
        std::unordered_map<int, const Field*> m;
        for (const Field& f : kFields)
            if (f.code >= 0)
                m.emplace(f.code, &f);
        return m;
    }();
    const auto it = byCode.find(code);
    return it == byCode.end() ? nullptr : it->second;
}

// The texts start empty, so a new style has no name yet.
CDXFDimStyle::CDXFDimStyle() : m_reals(kRealDefaults), m_ints(kIntDefaults) {}

// Real(71) gives 0.0, since group 71 holds an integer; a caller cannot tell that from a stored
// zero.
double CDXFDimStyle::Real(int code) const
{
    const Field* f = FieldOfCode(code);
    return f && f->kind == kReal ? m_reals[f->index] : 0.0;
}

// Int(271) gives -1 until a value is set, while a group without a field gives 0.
int CDXFDimStyle::Int(int code) const
{
    const Field* f = FieldOfCode(code);
    return f && f->kind == kInt ? m_ints[f->index] : 0;
}

void CDXFDimStyle::SetReal(int code, double value)
{
    if (const Field* f = FieldOfCode(code); f && f->kind == kReal)
        m_reals[f->index] = value;
}

// Cannot reach the two variables without a group; they are set through m_ints with the index of
// their field.
void CDXFDimStyle::SetInt(int code, int value)
{
    if (const Field* f = FieldOfCode(code); f && f->kind == kInt)
        m_ints[f->index] = value;
}
