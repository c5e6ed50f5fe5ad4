/*
 * Rebuilds the list of standard sheets for the running edition. SetStandard empties the list,
 * takes the default sheet's name from the profile, then copies the ISO table and, if the profile
 * asks for it, the American one into new CShPreset objects that the list owns.
 */
#include "document/settings/shpresetlist.h"

#include <array>
#include <memory>
#include <new>

#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "shell/kvproginfo.h"

IMPLEMENT_SERIAL(CShPresetListD, CKVObListD, 1)

namespace {

struct StandardSheet {
    const char* name;
    double width;
    double height;
    // Sizes are in millimetres whatever this says: "ANSI A" has 0 here and a width of 11 x 25.4 =
    // 279.4.
    int metric;
};

constexpr std::array<StandardSheet, 6> kIsoSheets = {{
    {"ISO A5 (210mm x 148mm)", 210.0, 148.0, 1},
    {"ISO A4 (297mm x 210mm)", 297.0, 210.0, 1},
    {"ISO A3 (420mm x 297mm)", 420.0, 297.0, 1},
    {"ISO A2 (594mm x 420mm)", 594.0, 420.0, 1},
    {"ISO A1 (841mm x 594mm)", 841.0, 594.0, 1},
    {"ISO A0 (1189mm x 841mm)", 1189.0, 841.0, 1},
}};

// "ANSI D" is the one sheet narrower than it is high; the list keeps it so.
constexpr std::array<StandardSheet, 7> kAnsiSheets = {{
    {"ANSI A (Letter, 11in x 8.5in)", 279.4, 215.9, 0},
    {"ANSI B (Tabloid, 17in x 11in)", 431.8, 279.4, 0},
    {"ANSI C (22in x 17in)", 558.8, 431.8, 0},
    {"ANSI D (34in x 22in)", 558.8, 863.6, 0},
    {"ANSI E (44in x 34in)", 1117.6, 863.6, 0},
    {"Junior Legal (8in x 5in)", 203.2, 127.0, 0},
    {"Legal (14in x 8.5in)", 355.6, 215.9, 0},
}};

// The profile's paper-size choice that brings the American sheets.
constexpr int kPaperSizesAnsi = 1;

}  // namespace

CShPresetListD::CShPresetListD() : CKVObListD(kSettingsListBlockSize) {}

BOOL CShPresetListD::SetStandard()
{
    DeleteAll();
    const CKVProgInfo& profile = EditionProfile();
    m_defaultName = profile.PresetA4 ? kDefaultSheetA4 : kDefaultSheetA3;
    auto append = [this](const StandardSheet& s) -> bool {
        // The pointer owns the sheet until the list has accepted it, so a failed AddTailSafe
        // deletes it on return.
        std::unique_ptr<CShPreset> sheet(new (std::nothrow) CShPreset);
        if (!sheet)
            return false;
        sheet->m_kind = kSheetStandard;
        sheet->m_name = s.name;
        sheet->m_width = sheet->m_guideWidth = s.width;
        sheet->m_height = sheet->m_guideHeight = s.height;
        sheet->m_guideX = sheet->m_guideY = 0.0;
        // The constructor filled the sheet from the edition's profile, so each of those values has
        // to be overwritten.
        sheet->m_presetFlag = sheet->m_rotated = sheet->m_deviceOption = 0;
        sheet->m_metric = s.metric;
        // This must follow the guide values, which it copies into the marks.
        sheet->ResetRegMarks();
        sheet->ResetRotary();
        if (!AddTailSafe(sheet.get()))
            return false;
        sheet.release();
        return true;
    };
    for (const StandardSheet& s : kIsoSheets)
        if (!append(s))
            return FALSE;
    if (profile.PaperSizes == kPaperSizesAnsi)
        for (const StandardSheet& s : kAnsiSheets)
            if (!append(s))
                return FALSE;
    return TRUE;
}
