/*
 * Fills and stores the list of named drawing scales. SetStandard builds one heap object for each
 * row of a constant table and hands it to the list, which then owns it. Storing works at two
 * levels, each with its own version word: the list writes its version ahead of its base class's
 * data, and a scale writes its version, name and two lengths.
 */
#include "document/settings/scale.h"

#include <array>
#include <memory>

#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CScale, CKVObject, 1)
IMPLEMENT_SERIAL(CScaleListD, CKVObListD, 1)

namespace {

struct StandardScale {
    const char* name;
    double media;
    double world;
};

// Both lengths of a row are in the same unit, so an inches-to-the-foot name becomes 12 divided by
// its inches: 3/16" gives 12 / 0.1875 = 64, kept as 1 : 64.
constexpr std::array<StandardScale, 28> kStandardScales = {{
    {"1:1", 1, 1},
    {"1:2", 1, 2},
    {"1:5", 1, 5},
    {"1:10", 1, 10},
    {"1:20", 1, 20},
    {"1:50", 1, 50},
    {"1:100", 1, 100},
    {"1:200", 1, 200},
    {"1:500", 1, 500},
    {"1:1000", 1, 1000},
    {"2:1", 2, 1},
    {"5:1", 5, 1},
    {"10:1", 10, 1},
    {"20:1", 20, 1},
    {"50:1", 50, 1},
    {"1/128\" = 1'", 1, 1536},
    {"1/64\" = 1'", 1, 768},
    {"1/32\" = 1'", 1, 384},
    {"1/16\" = 1'", 1, 192},
    {"1/8\" = 1'", 1, 96},
    {"3/16\" = 1'", 1, 64},
    {"1/4\" = 1'", 1, 48},
    {"3/8\" = 1'", 1, 32},
    {"1/2\" = 1'", 1, 24},
    {"3/4\" = 1'", 1, 16},
    {"1\" = 1'", 1, 12},
    {"1-1/2\" = 1'", 1, 8},
    {"3\" = 1'", 1, 4},
}};

}  // namespace

void CScale::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kScaleVersion << m_name << m_num << m_den;
        return;
    }
    ReadSchema(ar, kScaleVersion, this);
    ar >> m_name >> m_num >> m_den;
}

CScaleListD::CScaleListD() : CKVObListD(kSettingsListBlockSize) {}

void CScaleListD::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kScaleListVersion;
    } else {
        ReadSchema(ar, 0, kScaleListVersion, this);
    }
    CKVObListD::SerializeEx(ar, abortMode, abortFlag);
}

void CScaleListD::SetStandard()
{
    DeleteAll();
    for (const StandardScale& s : kStandardScales) {
        // The smart pointer owns the scale until the list has accepted it, so a failed append
        // frees it and leaves a shorter list.
        auto scale = std::make_unique<CScale>(CString(s.name), s.media, s.world);
        if (!AddTailSafe(scale.get()))
            return;
        scale.release();
    }
}
