/*
 * Sets up, compares, saves and loads the record of one sheet. SetPlainSheet and Init write size
 * and guide first and then reset the mark and rotary values, since the marks take their spacing
 * from the guide. SerializeEx hands the archive to Store or Load, which walk the fields in one
 * order that must stay the same in both. Load begins with the edition's defaults, fills in what an
 * older version lacks, checks the numbers and settles font design sheets last.
 */
#include "document/settings/shpreset.h"

#include <array>
#include <utility>

#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "shell/kvproginfo.h"
#include "text/kvfont.h"

IMPLEMENT_SERIAL(CShPreset, CKVObject, 1)

namespace {

struct NamePair {
    const char* shortName;
    const char* longName;
};

// ShortName searches these pairs in both directions: Store writes the left name and Load turns it
// back into the right one. The left names are therefore part of the archive format. A sheet
// without a pair, such as "Legal (14in x 8.5in)", is stored under its full name.
constexpr std::array<NamePair, 11> kStandardNames = {{
    {"ISO A5", "ISO A5 (210mm x 148mm)"},
    {"ISO A4", "ISO A4 (297mm x 210mm)"},
    {"ISO A3", "ISO A3 (420mm x 297mm)"},
    {"ISO A2", "ISO A2 (594mm x 420mm)"},
    {"ISO A1", "ISO A1 (841mm x 594mm)"},
    {"ISO A0", "ISO A0 (1189mm x 841mm)"},
    {"ANSI A", "ANSI A (Letter, 11in x 8.5in)"},
    {"ANSI B", "ANSI B (Tabloid, 17in x 11in)"},
    {"ANSI C", "ANSI C (22in x 17in)"},
    {"ANSI D", "ANSI D (34in x 22in)"},
    {"ANSI E", "ANSI E (44in x 34in)"},
}};

// Device names of early releases and their current names; only the first match applies.
constexpr std::array<std::pair<const char*, const char*>, 4> kOldDeviceNames = {{
    {"Conect mill CMC M-10", "Conect mill CNC M-10"},
    {"Conect mill CMC M-20", "Conect mill CNC M-20"},
    {"Roland Modela (single)", "Roland Modela MDX-3 (single)"},
    {"Roland Modela (multi)", "Roland Modela MDX-3 (multi)"},
}};
constexpr const char* kFirstPlotterName = "Generic HPGL plotter";

}  // namespace

CShPreset::CShPreset()
{
    Init(1);
}

void CShPreset::SetPlainSheet(int kind, const CString& name, double width, double height, int metric)
{
    m_presetFlag = 0;
    m_kind = kind;
    m_name = name;
    // The guide starts as the whole sheet at offset 0, 0. It must be set before ResetRegMarks: a
    // sheet of 300 x 200 then gets marks 300 and 200 apart.
    m_width = m_guideWidth = width;
    m_height = m_guideHeight = height;
    m_guideX = m_guideY = 0.0;
    m_rotated = 0;
    m_deviceOption = 0;
    m_metric = metric;
    ResetRegMarks();
    ResetRotary();
}

void CShPreset::Init(int fromApp)
{
    if (!fromApp) {
        SetPlainSheet(kSheetStandard, kSheetIsoA3Short, kSheetIsoA3Width, kSheetIsoA3Height, 1);
        return;
    }
    const CKVProgInfo& profile = EditionProfile();
    m_presetFlag = 0;
    m_kind = profile.SheetKind;
    m_name = profile.SheetName;
    m_width = profile.SheetWidth;
    m_height = profile.SheetHeight;
    // The profile may give a guide that differs from the sheet, which SetPlainSheet cannot
    // express, so the fields are set singly here.
    m_guideWidth = profile.MediaWidth;
    m_guideHeight = profile.MediaHeight;
    m_guideX = profile.MediaOffsetX;
    m_guideY = profile.MediaOffsetY;
    m_rotated = profile.SheetPortrait;
    m_deviceOption = profile.SheetFlagB;
    m_metric = profile.SheetFlagC;
    ResetRegMarks();
    ResetRotary();
}

void CShPreset::InitBoardDefault()
{
    SetPlainSheet(kSheetUser, CString(), kBoardSheetWidth, kBoardSheetHeight, 0);
}

void CShPreset::InitDeviceDefault()
{
    SetPlainSheet(kSheetDevice, kDeviceSheetName, kSheetIsoA3Width, kSheetIsoA3Height, 1);
}

void CShPreset::ResetRegMarks()
{
    m_useRegMarks = 0;
    m_regMarkStyle = kRegMarksCraftRobo;
    // Spacing and offset are copied, not linked: a later change of the guide leaves the marks
    // where they are until this runs again.
    m_regApartX = m_guideWidth;
    m_regApartY = m_guideHeight;
    m_regOffsetX = m_guideX;
    m_regOffsetY = m_guideY;
    m_regSize = kRegMarkSize;
    m_regLineWidth = kRegMarkLineWidth;
}

void CShPreset::ResetRotary()
{
    m_useRotary = 0;
    m_rotaryDiameter = kRotaryDiameter;
    m_rotaryStart = kRotaryStart;
    m_rotaryWidth = kRotaryWidth;
    m_rotaryCirc = kRotaryCirc;
    m_rotaryAngle = kRotaryAngle;
}

void CShPreset::SetCustom()
{
    // Name, size, guide and marks are kept; the kind, the rotation and the device option are all
    // that change.
    m_kind = kSheetUser;
    m_rotated = 0;
    m_deviceOption = 0;
}

void CShPreset::SetForFontDesign(const CFontFrameLayout& frames)
{
    // Each frame has the margin on both sides. A frame 100 wide with margin 5 makes a cell of 110,
    // and 4 columns make a sheet 440 wide.
    const double cellW = frames.m_frameWidth + 2.0 * frames.m_margin;
    const double cellH = frames.m_frameHeight + 2.0 * frames.m_margin;
    SetPlainSheet(kSheetFontDesign, m_name, frames.m_columns * cellW, frames.m_rows * cellH, 1);
}

void CShPreset::CheckFontDesign()
{
    if (m_kind == kSheetFontDesign && !EditionProfile().DrawingRecordSwitch)
        m_kind = kSheetUser;
}

void CShPreset::Copy(const CShPreset& other)
{
    // Assigning through the base struct copies every plain value and leaves the CKVObject part
    // alone. A field added to the struct is copied without a change here, but Equals, Store and
    // Load name their fields and need it added by hand.
    static_cast<CShPresetValues&>(*this) = other;
}

BOOL CShPreset::Equals(const CShPreset& other) const
{
    // Numbers are compared exactly, with no tolerance, and names as they stand, so the short and
    // long forms of one name count as different. m_deviceOption is not compared either.
    if (m_kind != other.m_kind || m_name != other.m_name || m_width != other.m_width ||
        m_height != other.m_height || m_guideWidth != other.m_guideWidth ||
        m_guideHeight != other.m_guideHeight || m_guideX != other.m_guideX || m_guideY != other.m_guideY ||
        m_useRegMarks != other.m_useRegMarks || m_useRotary != other.m_useRotary)
        return FALSE;
    // Both flags are already known to be equal, so testing one is enough. Two sheets with marks
    // off are equal even if their m_regSize is 5 and 10.
    if (m_useRegMarks &&
        (m_regMarkStyle != other.m_regMarkStyle || m_regApartX != other.m_regApartX ||
         m_regApartY != other.m_regApartY || m_regOffsetX != other.m_regOffsetX ||
         m_regOffsetY != other.m_regOffsetY || m_regSize != other.m_regSize ||
         m_regLineWidth != other.m_regLineWidth))
        return FALSE;
    if (m_useRotary &&
        (m_rotaryDiameter != other.m_rotaryDiameter || m_rotaryStart != other.m_rotaryStart ||
         m_rotaryWidth != other.m_rotaryWidth || m_rotaryCirc != other.m_rotaryCirc ||
         m_rotaryAngle != other.m_rotaryAngle))
        return FALSE;
    return TRUE;
}

CString CShPreset::ShortName(BOOL toShort, const CString& name)
{
    for (const NamePair& pair : kStandardNames) {
        if (toShort && name == pair.longName)
            return CString(pair.shortName);
        if (!toShort && name == pair.shortName)
            return CString(pair.longName);
    }
    // A name already in the wanted form matches no pair and also ends here, so converting twice
    // does no harm.
    return name;
}

void CShPreset::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
    PollAbort(abortMode, abortFlag);
}

void CShPreset::Store(CArchive& ar)
{
    // The save level picks the version, and the version decides which fields are written. Rotation
    // and preset flag are written at every level while Load expects them from
    // kShPresetVersionFlags on, so the table must hold no version below that.
    const WORD version = kShPresetVersionByLevel[CurrentSaveLevel()];
    ar << version << static_cast<WORD>(m_kind) << ShortName(TRUE, m_name);
    ar << m_width << m_height << m_guideWidth << m_guideHeight << m_guideX << m_guideY;
    ar << static_cast<BYTE>(m_rotated);
    if (version >= kShPresetVersionDeviceOption)
        ar << static_cast<BYTE>(m_deviceOption);
    ar << static_cast<BYTE>(m_presetFlag);
    if (version >= kShPresetVersionMetric)
        ar << static_cast<WORD>(m_metric);
    if (version >= kShPresetVersionMarks) {
        ar << static_cast<BYTE>(m_useRegMarks) << static_cast<WORD>(m_regMarkStyle);
        ar << m_regApartX << m_regApartY << m_regOffsetX << m_regOffsetY << m_regSize << m_regLineWidth;
        ar << static_cast<BYTE>(m_useRotary);
        // The angle goes before m_rotaryCirc, unlike the order of declaration; Load reads them in
        // this same order.
        ar << m_rotaryDiameter << m_rotaryStart << m_rotaryWidth << m_rotaryAngle << m_rotaryCirc;
    }
}

void CShPreset::Load(CArchive& ar)
{
    // Fields that an old archive lacks, such as the rotation, keep the values set here.
    Init(1);
    const WORD version = ReadSchema(ar, kShPresetVersionFirst, kShPresetVersionNewest, this);
    WORD kind = 0;
    CString name;
    ar >> kind >> name;
    m_kind = SignedWord(kind);
    CheckStoredIndex(m_kind, kSheetStandard, kSheetFontDesign);
    m_name = ShortName(FALSE, name);
    if (version <= kShPresetVersionLastOldNames) {
        for (const auto& [oldName, newName] : kOldDeviceNames) {
            if (m_name == oldName) {
                m_name = newName;
                break;
            }
        }
    }
    if (version == kShPresetVersionFirst && m_name == kFirstPlotterName)
        m_name = kDeviceSheetName;

    ar >> m_width >> m_height >> m_guideWidth >> m_guideHeight >> m_guideX >> m_guideY;
    // The six numbers above must be read even where a standard sheet then replaces its guide, and
    // two more follow them in this version. Leaving any unread would shift everything read after
    // them.
    if (version == kShPresetVersionFirst) {
        if (m_kind == kSheetStandard) {
            m_guideWidth = m_width;
            m_guideHeight = m_height;
            m_guideX = m_guideY = 0.0;
        }
        double unused = 0.0;
        ar >> unused >> unused;
    }
    BYTE b = 0;
    if (version >= kShPresetVersionFlags) {
        ar >> b;
        m_rotated = b;
    }
    if (version >= kShPresetVersionDeviceOption) {
        ar >> b;
        m_deviceOption = b;
    }
    // The device option lies between the two flags in the archive, so these cannot be read under
    // one condition.
    if (version >= kShPresetVersionFlags) {
        ar >> b;
        m_presetFlag = b;
    }
    // Older archives mean 1 here, whatever unit Init took from the profile.
    m_metric = 1;
    if (version >= kShPresetVersionMetric) {
        WORD w = 0;
        ar >> w;
        m_metric = SignedWord(w);
    }
    if (version < kShPresetVersionMarks) {
        // Init derived the marks from the profile's guide, so they are derived again from the
        // guide just read.
        ResetRegMarks();
        ResetRotary();
    } else {
        WORD style = 0;
        ar >> b >> style;
        m_useRegMarks = b;
        m_regMarkStyle = SignedWord(style);
        ar >> m_regApartX >> m_regApartY >> m_regOffsetX >> m_regOffsetY >> m_regSize >> m_regLineWidth;
        ar >> b;
        m_useRotary = b;
        ar >> m_rotaryDiameter >> m_rotaryStart >> m_rotaryWidth >> m_rotaryAngle >> m_rotaryCirc;
    }
    // The sheet is drawn, fitted and tiled from these: beyond the coordinate range they overflow.
    RequireWithinRange({m_width, m_height, m_guideWidth, m_guideHeight, m_guideX, m_guideY, m_regApartX, m_regApartY,
                        m_regOffsetX, m_regOffsetY, m_regSize, m_regLineWidth, m_rotaryDiameter, m_rotaryStart,
                        m_rotaryWidth, m_rotaryAngle, m_rotaryCirc});
    CheckFontDesign();
}

CFontFrameLayout FrameLayoutOf(const CKVFont& font)
{
    // The values fill the struct by position. Swapping two fields of one type in CFontFrameLayout
    // would still compile and mix them up here.
    return {font.m_framesPerRow, font.m_rows, font.m_frameWidth, font.m_frameHeight, font.m_margin};
}
