/*
 * Fills a profile's edition fields from constant tables, one column per edition. SelectEdition
 * first brings the number into range, then copies that edition's column of each row table, and
 * after it lays the inch and ANSI exceptions over the copied values. The default lengths take a
 * second route: the edition names a length set, the units pick its metric or inch column, and that
 * column is copied. NewDrawingUnits and PaperSizes steer this and must hold the wanted choices
 * before the call. Because whole rows are copied each time, nothing from an earlier selection
 * survives in these fields.
 */
#include "shell/kvproginfo.h"

#include <array>

// The edition values, one row per field with the values of editions 0 to 9. The selection
// assigns whole rows, then the inch or ANSI forms where the international choices ask for
// them; the editions that extend another (0 of 1, 8 and 9 of 7) simply carry that
// edition's values in their own columns.

namespace {

// Binds one field of type T to its ten values. The member pointer must match the field's type
// exactly, so a double field in an int table does not compile; this is why each type has its own
// table.
template <class T>
struct EditionRow {
    T CKVProgInfo::*field;
    // Indexed by edition number. A row with fewer than ten values still compiles, and the editions
    // at its end then get zero.
    std::array<T, kEditionCount> values;
};

// Text rows hold plain literals and become CString only when assigned, so the table itself needs
// no construction at run time.
struct StringRow {
    CString CKVProgInfo::*field;
    std::array<const char*, kEditionCount> values;
};

struct StringOverride {
    CString CKVProgInfo::*field;
    int edition;
    const char* value;
};

// An exception for one edition: the field, the edition and the value that replaces the one from
// the row. A field appears once for each edition concerned.
template <class T>
struct EditionOverride {
    T CKVProgInfo::*field;
    int edition;
    T value;
};

// Reading across a row gives the value for each edition: DocKind is 1 for edition 0, 3 for edition
// 3 and 2 for editions 7 to 9. The Edition row holds its own column numbers, so the stored number
// is that of the column really used. Rows that are zero throughout, such as MachineFamily02 or
// CommandSwitchNods, are still needed: the ini options can set these two to 1, and copying the
// zero clears them at the next selection. A value meant for all board editions has to be entered
// in columns 7, 8 and 9, since no code passes it on.
const EditionRow<int> kIntRows[] = {
    {&CKVProgInfo::Edition, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {&CKVProgInfo::ClipboardFormatIndex, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {&CKVProgInfo::DocExtensionId, {20902, 20902, 20902, 20904, 20902, 20902, 20902, 20903, 20903, 20903}},
    {&CKVProgInfo::DocFilterId, {20901, 20901, 20901, 20901, 20901, 20901, 20901, 20901, 20901, 20901}},
    {&CKVProgInfo::DocKind, {1, 1, 1, 3, 1, 1, 1, 2, 2, 2}},
    {&CKVProgInfo::SetupExtensionId, {20201, 20201, 20197, 20199, 20213, 20215, 20221, 20236, 20236, 20236}},
    {&CKVProgInfo::SetupFilterId, {20200, 20200, 20196, 20198, 20212, 20214, 20220, 20235, 20235, 20235}},
    {&CKVProgInfo::DefaultSetupWrongMsgId, {20203, 20203, 20205, 20207, 20211, 20217, 20223, 20238, 20238, 20238}},
    {&CKVProgInfo::SetupWrongMsgId, {20202, 20202, 20204, 20206, 20210, 20216, 20222, 20237, 20237, 20237}},
    {&CKVProgInfo::SaveDefaultConfirmKind, {2, 2, 1, 1, 1, 1, 1, 2, 2, 2}},
    {&CKVProgInfo::FactoryResetWarningId, {20218, 20218, 20219, 20219, 20219, 20219, 20219, 20218, 20218, 20218}},
    {&CKVProgInfo::ExportFilterIndex, {10, 10, 10, 10, 10, 7, 10, 10, 10, 10}},
    {&CKVProgInfo::ExportExtensionId, {252, 252, 252, 252, 252, 273, 252, 252, 252, 252}},
    {&CKVProgInfo::ExportFilterId, {251, 251, 251, 251, 251, 272, 251, 251, 251, 251}},
    {&CKVProgInfo::ImportFilterIndex, {2, 2, 1, 2, 2, 2, 2, 2, 2, 2}},
    {&CKVProgInfo::ImportFilterId, {254, 254, 329, 254, 254, 254, 254, 254, 254, 254}},
    {&CKVProgInfo::AboutMenuTextId, {518, 518, 514, 515, 512, 516, 519, 520, 521, 522}},
    {&CKVProgInfo::ExportOldFormIndex1, {5, 5, 5, 5, 5, 5, 5, 6, 6, 6}},
    {&CKVProgInfo::ExportOldFormIndex2, {6, 6, 6, 6, 6, 6, 6, 7, 7, 7}},
    {&CKVProgInfo::ExportOldFormIndex3, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {&CKVProgInfo::ExportOldFormIndex4, {-1, -1, -1, -1, -1, -1, -1, 5, 5, 5}},
    {&CKVProgInfo::ExportOldFormIndex5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {&CKVProgInfo::ExportOldFormIndex6, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {&CKVProgInfo::AidsBitmapA3, {2237, 2237, 2237, 2350, 2237, 2237, 2237, 2237, 2237, 2237}},
    {&CKVProgInfo::AidsBitmapA4, {2238, 2238, 2238, 2348, 2238, 2238, 2238, 2238, 2238, 2238}},
    {&CKVProgInfo::AidsBitmapB3, {2241, 2241, 2241, 2351, 2241, 2241, 2241, 2241, 2241, 2241}},
    {&CKVProgInfo::AidsBitmapB4, {2242, 2242, 2242, 2349, 2242, 2242, 2242, 2242, 2242, 2242}},
    {&CKVProgInfo::ArcDlgId, {18260, 18260, 18291, 18292, 18291, 18292, 18291, 18291, 18291, 18291}},
    {&CKVProgInfo::CircleDlgId, {18259, 18259, 18259, 18293, 18259, 18293, 18259, 18259, 18259, 18259}},
    {&CKVProgInfo::TextDlgId, {20251, 20251, 20253, 20253, 20251, 20251, 20253, 20251, 20251, 20251}},
    {&CKVProgInfo::DimensionDlgId, {18153, 18153, kNoCommand, kNoCommand, kNoCommand, kNoCommand, kNoCommand, 18153, 18153, 18153}},
    {&CKVProgInfo::PolygonDlgId, {18265, 18265, 18265, 18294, 18265, 18265, 18294, 18265, 18265, 18265}},
    {&CKVProgInfo::GridDlgId, {18256, 18256, 18290, 18394, 18290, 18290, 18290, 18410, 18410, 18410}},
    {&CKVProgInfo::StepDlgId, {18256, 18256, 18290, 18394, 18290, 18290, 18290, 18410, 18410, 18410}},
    {&CKVProgInfo::AttachDlgId, {18257, 18257, 18257, kNoCommand, 18257, kNoCommand, kNoCommand, 18257, 18257, 18257}},
    {&CKVProgInfo::RadialLockDlgId, {18258, 18258, 18258, kNoCommand, 18258, kNoCommand, kNoCommand, 18258, 18258, 18258}},
    {&CKVProgInfo::UnitsDlgId, {4165, 20106, 20106, kNoCommand, 20220, 20220, 20220, 4165, 4165, 4165}},
    {&CKVProgInfo::LayoutDlgId, {20307, 20307, 18328, 20307, 20309, kNoCommand, 18328, 20308, 20308, 20308}},
    {&CKVProgInfo::OutputDlgId, {20296, 20296, kNoCommand, 20281, 20282, kNoCommand, 20281, 20296, 20296, 20296}},
    {&CKVProgInfo::RedrawDlgId, {319, 319, kNoCommand, kNoCommand, kNoCommand, kNoCommand, kNoCommand, 20314, 20314, 20314}},
    {&CKVProgInfo::SelectionDlgId, {281, 281, kNoCommand, kNoCommand, kNoCommand, kNoCommand, kNoCommand, 281, 281, 281}},
    {&CKVProgInfo::SizeDlgId, {257, 257, 2095, 2095, 2095, 2095, 2095, 257, 257, 257}},
    {&CKVProgInfo::ToolboxSetupDlgId, {4166, 173, 173, 173, 173, 173, 173, 4166, 4166, 4166}},
    {&CKVProgInfo::BitmapSizeDlgId, {2116, 2116, 2116, 20311, 2116, 2116, 2116, 2116, 2116, 2116}},
    {&CKVProgInfo::CustomisationDlgId, {20284, 20284, 20315, 20284, 20284, 20284, 20284, 20284, 20284, 20284}},
    {&CKVProgInfo::FillDlgId, {20262, 20262, 20306, 20306, 20306, 20306, 20262, 20306, 20306, 20306}},
    {&CKVProgInfo::MachineFamily01, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily02, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily03, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily04, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily05, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily06, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily07, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily08, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily09, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily13, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily14, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily15, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::MachineFamily16, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily17, {1, 1, 0, 1, 1, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily18, {1, 1, 0, 1, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily19, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily20, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily21, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily22, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily23, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::MachineFamily24, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::CommandSwitchNods, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::CatalogueSwitchUods, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::DeviceArchiveSwitch, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::FillSwitchA, {1, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::FillSwitchB, {1, 1, 0, 1, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::SolidFillKind, {1, 1, 2, 2, 2, 2, 1, 1, 1, 1}},
    {&CKVProgInfo::GraduatedFillKind, {1, 1, 0, 3, 2, 2, 1, 3, 3, 3}},
    {&CKVProgInfo::HatchFillKind, {1, 1, 1, 2, 2, 2, 2, 1, 1, 1}},
    {&CKVProgInfo::TextureFillKind, {1, 1, 0, 3, 0, 2, 1, 0, 0, 0}},
    {&CKVProgInfo::PatternFillKind, {1, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::FillSwitchC, {0, 0, 1, 1, 1, 1, 0, 1, 1, 1}},
    {&CKVProgInfo::TextOptionsSwitch, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::OutputSwitch, {1, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
    {&CKVProgInfo::ToolDefaultA, {1, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::DeletePartOptions, {1, 1, 0, 0, 1, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::TextOnlyProperties, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::NoBoardProperties, {0, 0, 1, 0, 1, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoBitmapProperties, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoClipProperties, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoDimensionProperties, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoPerspectiveProperties, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoDoubleLineProperties, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::AttachConstructionPoint, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::ClipOptions, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::GroupSwitch, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::DrawingRecordSwitch, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::LayerScheme, {1, 1, 0, 1, 0, 0, 0, 2, 2, 2}},
    {&CKVProgInfo::OutputPassMode, {0, 0, 0, 0, 0, 0, 0, 2, 2, 2}},
    {&CKVProgInfo::ProtectCurrentLayer, {0, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::DocumentSwitchA, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::AttachPads, {1, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::ShapeListSwitch, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::AppSettingInit, {0, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::BoundaryFillDlgKind, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::CopyExtraFormat, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::PasteMetafile, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::DrawVarSwitch, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::TextDlgDefault, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::LineDialogOptions, {137, 137, 13, 9, 9, 9, 9, 9, 9, 9}},
    {&CKVProgInfo::FrameDefaultA, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::FrameDefaultB, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::FrameDefaultC, {0, 0, 1, 1, 0, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::FrameDefaultD, {1, 1, 1, 3, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::FrameDefaultE, {1, 1, 1, 3, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::KeepDrawingScale, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::KeepGridOrigin, {1, 1, 0, 0, 1, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::AllowAttach, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {&CKVProgInfo::AllowRadialLock, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {&CKVProgInfo::RadialLockOn, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::RadialLockLinesOnly, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::ShowGridOrigin, {1, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
    {&CKVProgInfo::AttachTargetPercent, {2, 2, 2, 3, 2, 2, 2, 2, 2, 2}},
    {&CKVProgInfo::AttachCentres, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::SecondaryGridOn, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::GridStyle, {0, 0, 0, 0, 0, 0, 0, 2, 2, 2}},
    {&CKVProgInfo::ClipMethod, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::BoundaryFillRoutine, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::ForceGridStepLock, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::NoDesignGuide, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::HideDesignGuide, {0, 0, 1, 0, 0, 0, 1, 1, 1, 1}},
    {&CKVProgInfo::MetafileArcs, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::MetafileWidePathsFilled, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::CursorColourMode, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::ChangeButtonArrangement, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::NoContextAttributes, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::GreyOutChangeButtons, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::InfoCurrentLayer, {1, 1, 0, 1, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoLineStyle, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {&CKVProgInfo::InfoFillStyle, {1, 1, 0, 1, 1, 1, 1, 1, 1, 0}},
    {&CKVProgInfo::InfoLockFill, {1, 1, 0, 0, 1, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::InfoTrackWidth, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoPadSize, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoChangeLayer, {1, 1, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoChangeLine, {1, 1, 0, 1, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::InfoChangeFill, {1, 1, 0, 1, 0, 0, 1, 0, 0, 0}},
    {&CKVProgInfo::InfoChangeDrawing, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoChangeTracks, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoChangePads, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::InfoChangeText, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::InfoChangeDimensioning, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::InfoAdvancedChange, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::EntryAbsolute, {1, 1, 1, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::EntryRelative, {1, 1, 1, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::EntryPolar, {1, 1, 0, 0, 0, 0, 0, 1, 1, 0}},
    {&CKVProgInfo::TopAreaTextHeight, {14, 14, 14, 16, 14, 14, 14, 14, 14, 14}},
    {&CKVProgInfo::CoordinateTextHeight, {14, 14, 14, 16, 14, 14, 14, 14, 14, 14}},
    {&CKVProgInfo::CoordDisplayAbsolute, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::CoordDisplayRelative, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::CoordDisplayDistance, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::CoordDisplayAngle, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
    {&CKVProgInfo::BottomAreaTextHeight, {14, 14, 14, 16, 14, 14, 14, 14, 14, 14}},
    {&CKVProgInfo::HelpBarTextHeight, {14, 14, 14, 16, 14, 14, 14, 14, 14, 14}},
    {&CKVProgInfo::ToolboxFixedIcons, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::ToolboxKeepIconFlag, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::ToolboxPickMode, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::ToolboxSizeStyle, {0, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
    {&CKVProgInfo::ToolboxColumns, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {&CKVProgInfo::ToolboxHelp, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::ToolboxToolCursors, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {&CKVProgInfo::SheetKind, {0, 0, 1, 0, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::SheetPortrait, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::SheetFlagB, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::DocumentDeviceSwitch, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
    {&CKVProgInfo::BuildPresetList, {1, 1, 0, 1, 1, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::PresetA4, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::SheetFlagC, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::BoardSettings, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::LengthUnitSet, {0, 0, 1, 2, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::DefaultLengthUnit, {30032, 30032, 30032, 30033, 30032, 30032, 30032, 30036, 30036, 30036}},
    {&CKVProgInfo::DefaultLengthPrecision, {30002, 30002, 30002, 30001, 30002, 30000, 30002, 30003, 30003, 30003}},
    {&CKVProgInfo::AngleUnitSet, {0, 0, 2, 1, 1, 1, 1, 0, 0, 0}},
    {&CKVProgInfo::DefaultAngleUnit, {30048, 30048, 30048, 30048, 30048, 30048, 30048, 30048, 30048, 30048}},
    {&CKVProgInfo::DefaultOrientation, {30064, 30064, 30064, 30064, 30064, 30064, 30064, 30064, 30064, 30064}},
    {&CKVProgInfo::DefaultAnglePrecision, {30002, 30002, 30002, 30000, 30002, 30000, 30002, 30002, 30002, 30002}},
    {&CKVProgInfo::DefaultFeedUnit, {31568, 31568, 31568, 31568, 31568, 31568, 31568, 31568, 31568, 31568}},
    {&CKVProgInfo::DefaultFeedPrecision, {30001, 30001, 30001, 30001, 30001, 30001, 30001, 30001, 30001, 30001}},
    {&CKVProgInfo::DefaultAreaUnit, {30080, 30080, 30080, 30080, 30080, 30080, 30080, 30085, 30085, 30085}},
    {&CKVProgInfo::DefaultAreaPrecision, {30002, 30002, 30002, 30001, 30002, 30000, 30002, 30003, 30003, 30003}},
    {&CKVProgInfo::DefaultNumberPrecision, {30002, 30002, 30002, 30001, 30002, 30000, 30002, 30003, 30003, 30003}},
    {&CKVProgInfo::BoardSwitchA, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::BoardSwitchB, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {&CKVProgInfo::SetupSaveSwitch, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::DeviceResetSwitch, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
};

// Sheet and media sizes here are the forms used without ANSI paper, in millimetres. The media lies
// inside the sheet at its offset: for edition 4, 25 + 160 = 185 of 210 in width and 27 + 265 = 292
// of 297 in height. Keep offset plus media within the sheet when changing a size.
const EditionRow<double> kDoubleRows[] = {
    {&CKVProgInfo::ZoomMarginFactor, {1.1, 1.1, 1.13, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}},
    {&CKVProgInfo::RadialLockStep, {45.0, 45.0, 90.0, 45.0, 45.0, 45.0, 45.0, 45.0, 45.0, 45.0}},
    {&CKVProgInfo::SheetWidth, {420.0, 420.0, 125.0, 297.0, 210.0, 100.0, 240.0, 420.0, 420.0, 420.0}},
    {&CKVProgInfo::SheetHeight, {297.0, 297.0, 75.0, 210.0, 297.0, 100.0, 150.0, 297.0, 297.0, 297.0}},
    {&CKVProgInfo::MediaWidth, {420.0, 420.0, 125.0, 297.0, 160.0, 80.0, 240.0, 420.0, 420.0, 420.0}},
    {&CKVProgInfo::MediaHeight, {297.0, 297.0, 75.0, 210.0, 265.0, 80.0, 150.0, 297.0, 297.0, 297.0}},
    {&CKVProgInfo::MediaOffsetX, {0.0, 0.0, 0.0, 0.0, 25.0, 10.0, 0.0, 0.0, 0.0, 0.0}},
    {&CKVProgInfo::MediaOffsetY, {0.0, 0.0, 0.0, 0.0, 27.0, 10.0, 0.0, 0.0, 0.0, 0.0}},
};

// Title also serves ExpandPathKeyword as the name of the edition's data folder, so a changed title
// leads to another folder. SetupSignature is shared by editions 0 and 1 and by 7 to 9, which also
// share their setup extension and filter ids. A sheet name that states a size has to agree with
// the SheetWidth and SheetHeight rows, such as 420 by 297 for A3.
const StringRow kStringRows[] = {
    {&CKVProgInfo::Title, {"Sarvela", "Plenara", "Tornela", "Minsela", "Vinara", "Embrosa", "Qen", "Tracora", "Tracora Design", "Tracora Make"}},
    {&CKVProgInfo::SetupSignature, {"orlacfg", "orlacfg", "osboxmillbcf", "osminspds", "osvinavns", "osembrems", "osqencutterqcs", "oscfb", "oscfb", "oscfb"}},
    {&CKVProgInfo::SheetName, {"ISO A3 (420mm x 297mm)", "ISO A3 (420mm x 297mm)", "Boxford Miller (link)", "ISO A4 (297mm x 210mm)", "Roland Stika, STX-7", "Embrosa 500 (link)", "Qen Cutter", "ISO A3 (420mm x 297mm)", "ISO A3 (420mm x 297mm)", "ISO A3 (420mm x 297mm)"}},
};

// One row only, kept apart because the field is a char. Each column holds the same point, so a
// selection puts back a decimal point that was changed elsewhere.
const EditionRow<char> kCharRows[] = {
    {&CKVProgInfo::DecimalPoint, {'.', '.', '.', '.', '.', '.', '.', '.', '.', '.'}},
};

// COLORREF values are 0x00BBGGRR; 0xC0C0C0 is a light grey, its three parts being equal. The board
// editions take 0 here, together with CursorColourMode 1 in the integer table.
const EditionRow<COLORREF> kColourRows[] = {
    {&CKVProgInfo::GridColour, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&CKVProgInfo::CursorColour, {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0, 0, 0}},
};

// Taken with inch units of new drawings.
const EditionOverride<int> kInchOverrides[] = {
    {&CKVProgInfo::AidsBitmapA3, 3, 2237},
    {&CKVProgInfo::AidsBitmapA4, 3, 2238},
    {&CKVProgInfo::AidsBitmapB3, 3, 2241},
    {&CKVProgInfo::AidsBitmapB4, 3, 2242},
    {&CKVProgInfo::DefaultLengthUnit, 0, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 1, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 2, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 3, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 4, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 5, 30036},
    {&CKVProgInfo::DefaultLengthUnit, 6, 30036},
    {&CKVProgInfo::DefaultLengthPrecision, 0, 30003},
    {&CKVProgInfo::DefaultLengthPrecision, 1, 30003},
    {&CKVProgInfo::DefaultLengthPrecision, 2, 30003},
    {&CKVProgInfo::DefaultLengthPrecision, 3, 30002},
    {&CKVProgInfo::DefaultLengthPrecision, 4, 30003},
    {&CKVProgInfo::DefaultLengthPrecision, 5, 30001},
    {&CKVProgInfo::DefaultLengthPrecision, 6, 30003},
    {&CKVProgInfo::DefaultAreaUnit, 0, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 1, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 2, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 3, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 4, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 5, 30085},
    {&CKVProgInfo::DefaultAreaUnit, 6, 30085},
    {&CKVProgInfo::DefaultAreaPrecision, 0, 30003},
    {&CKVProgInfo::DefaultAreaPrecision, 1, 30003},
    {&CKVProgInfo::DefaultAreaPrecision, 2, 30003},
    {&CKVProgInfo::DefaultAreaPrecision, 3, 30002},
    {&CKVProgInfo::DefaultAreaPrecision, 4, 30003},
    {&CKVProgInfo::DefaultAreaPrecision, 5, 30003},
    {&CKVProgInfo::DefaultAreaPrecision, 6, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 0, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 1, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 2, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 3, 30002},
    {&CKVProgInfo::DefaultNumberPrecision, 4, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 5, 30003},
    {&CKVProgInfo::DefaultNumberPrecision, 6, 30003},
};

// Taken with ANSI paper sizes: the default sheet.
const EditionOverride<int> kAnsiIntOverrides[] = {
    {&CKVProgInfo::BuildPresetList, 2, 1},
    {&CKVProgInfo::PresetA4, 3, 0},
    {&CKVProgInfo::SheetFlagC, 0, 0},
    {&CKVProgInfo::SheetFlagC, 1, 0},
    {&CKVProgInfo::SheetFlagC, 2, 0},
    {&CKVProgInfo::SheetFlagC, 3, 0},
};

// Inch sizes written in millimetres: 17 in x 25.4 = 431.8, 11 in = 279.4, 8.5 in = 215.9, and for
// edition 2, 5 in = 127.0 and 3 in = 76.2. Each media size equals its sheet size, which fits the
// zero media offsets that the rows give these editions. Editions 4, 5 and 6 have no entry and keep
// their sheet with ANSI paper too.
const EditionOverride<double> kAnsiDoubleOverrides[] = {
    {&CKVProgInfo::SheetWidth, 0, 431.8},
    {&CKVProgInfo::SheetWidth, 1, 431.8},
    {&CKVProgInfo::SheetWidth, 2, 127.0},
    {&CKVProgInfo::SheetWidth, 3, 279.4},
    {&CKVProgInfo::SheetWidth, 7, 431.8},
    {&CKVProgInfo::SheetWidth, 8, 431.8},
    {&CKVProgInfo::SheetWidth, 9, 431.8},
    {&CKVProgInfo::SheetHeight, 0, 279.4},
    {&CKVProgInfo::SheetHeight, 1, 279.4},
    {&CKVProgInfo::SheetHeight, 2, 76.2},
    {&CKVProgInfo::SheetHeight, 3, 215.9},
    {&CKVProgInfo::SheetHeight, 7, 279.4},
    {&CKVProgInfo::SheetHeight, 8, 279.4},
    {&CKVProgInfo::SheetHeight, 9, 279.4},
    {&CKVProgInfo::MediaWidth, 0, 431.8},
    {&CKVProgInfo::MediaWidth, 1, 431.8},
    {&CKVProgInfo::MediaWidth, 2, 127.0},
    {&CKVProgInfo::MediaWidth, 3, 279.4},
    {&CKVProgInfo::MediaWidth, 7, 431.8},
    {&CKVProgInfo::MediaWidth, 8, 431.8},
    {&CKVProgInfo::MediaWidth, 9, 431.8},
    {&CKVProgInfo::MediaHeight, 0, 279.4},
    {&CKVProgInfo::MediaHeight, 1, 279.4},
    {&CKVProgInfo::MediaHeight, 2, 76.2},
    {&CKVProgInfo::MediaHeight, 3, 215.9},
    {&CKVProgInfo::MediaHeight, 7, 279.4},
    {&CKVProgInfo::MediaHeight, 8, 279.4},
    {&CKVProgInfo::MediaHeight, 9, 279.4},
};

// These names go with the sizes above, 17 by 11 inches being 431.8 by 279.4. Edition 2 changes its
// size but has no entry here, so its name stays as the row gave it.
const StringOverride kAnsiStringOverrides[] = {
    {&CKVProgInfo::SheetName, 0, "ANSI B (Tabloid, 17in x 11in)"},
    {&CKVProgInfo::SheetName, 1, "ANSI B (Tabloid, 17in x 11in)"},
    {&CKVProgInfo::SheetName, 3, "ANSI A (Letter, 11in x 8.5in)"},
    {&CKVProgInfo::SheetName, 7, "ANSI B (Tabloid, 17in x 11in)"},
    {&CKVProgInfo::SheetName, 8, "ANSI B (Tabloid, 17in x 11in)"},
    {&CKVProgInfo::SheetName, 9, "ANSI B (Tabloid, 17in x 11in)"},
};

// Default lengths come in sets shared by several editions, each in a metric and an inch
// form; the board editions have one set whatever the units.
enum LengthColumn : int {
    // The order is that of the values in the length rows, so a new set needs a column in each row
    // as well. kLengthColumns has to stay last, because its value, 7, is the number of columns.
    kSetAMetric, kSetAInch, kSetBMetric, kSetBInch, kSetCMetric, kSetCInch, kBoardSet, kLengthColumns
};

struct LengthSet {
    LengthColumn metric;
    LengthColumn inch;
};

// Indexed by edition number, so the order of the lines matters; the trailing numbers only label
// them. Sets A, B and C differ in just three rows: in the metric forms LengthDefault05 and
// LengthDefault08 are 50.0 in A but 10.0 in B and C, and LengthDefault09 is 10.0 in B but 20.0 in
// A and C. kBoardSet in the metric place is also what UsesInchLengths looks for.
constexpr std::array<LengthSet, kEditionCount> kLengthSetOfEdition = {{
    {kSetAMetric, kSetAInch},   // 0
    {kSetAMetric, kSetAInch},   // 1
    {kSetBMetric, kSetBInch},   // 2
    {kSetAMetric, kSetAInch},   // 3
    {kSetCMetric, kSetCInch},   // 4
    {kSetBMetric, kSetBInch},   // 5
    {kSetBMetric, kSetBInch},   // 6
    {kBoardSet, kBoardSet},     // 7
    {kBoardSet, kBoardSet},     // 8
    {kBoardSet, kBoardSet},     // 9
}};

// Like EditionRow, but its values are chosen by length column and not by edition, so that editions
// with the same set share one number.
template <class T>
struct LengthRow {
    T CKVProgInfo::*field;
    std::array<T, kLengthColumns> values;
};

const LengthRow<double> kLengthRows[] = {
    {&CKVProgInfo::LengthDefault01, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 12.7}},
    {&CKVProgInfo::LengthDefault02, {-10.0, -12.7, -10.0, -12.7, -10.0, -12.7, -12.7}},
    {&CKVProgInfo::LengthDefault03, {30.0, 25.4, 30.0, 25.4, 30.0, 25.4, 12.7}},
    {&CKVProgInfo::LengthDefault04, {30.0, 25.4, 30.0, 25.4, 30.0, 25.4, 12.7}},
    {&CKVProgInfo::LengthDefault05, {50.0, 50.8, 10.0, 12.7, 10.0, 12.7, 5.08}},
    {&CKVProgInfo::LengthDefault06, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 2.54}},
    {&CKVProgInfo::LengthDefault07, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 5.08}},
    {&CKVProgInfo::LengthDefault08, {50.0, 50.8, 10.0, 12.7, 10.0, 12.7, 5.08}},
    {&CKVProgInfo::LengthDefault09, {20.0, 25.4, 10.0, 12.7, 20.0, 25.4, 5.08}},
    {&CKVProgInfo::LengthDefault10, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 25.4}},
    {&CKVProgInfo::LengthDefault11, {1.0, 1.27, 1.0, 1.27, 1.0, 1.27, 2.54}},
    {&CKVProgInfo::LengthDefault12, {4.0, 3.81, 4.0, 3.81, 4.0, 3.81, 3.81}},
    {&CKVProgInfo::LengthDefault13, {2.0, 2.54, 2.0, 2.54, 2.0, 2.54, 2.54}},
    {&CKVProgInfo::LengthDefault14, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 12.7}},
    {&CKVProgInfo::LengthDefault15, {4.0, 3.81, 4.0, 3.81, 4.0, 3.81, 3.81}},
    {&CKVProgInfo::LengthDefault16, {5.0, 5.08, 5.0, 5.08, 5.0, 5.08, 5.08}},
    {&CKVProgInfo::LengthDefault17, {2.0, 2.54, 2.0, 2.54, 2.0, 2.54, 2.54}},
    {&CKVProgInfo::LengthDefault18, {100.0, 7.62, 100.0, 7.62, 100.0, 7.62, 7.62}},
    {&CKVProgInfo::LengthDefault19, {50.0, 50.8, 50.0, 50.8, 50.0, 50.8, 50.8}},
    {&CKVProgInfo::LengthDefault20, {5.0, 5.08, 5.0, 5.08, 5.0, 5.08, 5.08}},
    {&CKVProgInfo::LengthDefault21, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 12.7}},
    {&CKVProgInfo::LengthDefault22, {150.0, 127.0, 150.0, 127.0, 150.0, 127.0, 127.0}},
    {&CKVProgInfo::LengthDefault23, {100.0, 76.2, 100.0, 76.2, 100.0, 76.2, 76.2}},
    {&CKVProgInfo::LengthDefault24, {0.3, 0.254, 0.3, 0.254, 0.3, 0.254, 0.254}},
    {&CKVProgInfo::LengthDefault25, {1.0, 1.27, 1.0, 1.27, 1.0, 1.27, 1.27}},
    {&CKVProgInfo::LengthDefault26, {3.0, 2.54, 3.0, 2.54, 3.0, 2.54, 2.54}},
    {&CKVProgInfo::LengthDefault27, {100.0, 127.0, 100.0, 127.0, 100.0, 127.0, 127.0}},
    {&CKVProgInfo::LengthDefault28, {70.0, 88.9, 70.0, 88.9, 70.0, 88.9, 88.9}},
    {&CKVProgInfo::LengthDefault29, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 12.7}},
    {&CKVProgInfo::LengthDefault30, {100.0, 127.0, 100.0, 127.0, 100.0, 127.0, 127.0}},
    {&CKVProgInfo::LengthDefault31, {20.0, 25.4, 20.0, 25.4, 20.0, 25.4, 25.4}},
    {&CKVProgInfo::LengthDefault32, {10.0, 12.7, 10.0, 12.7, 10.0, 12.7, 12.7}},
};

// Metric forms take 30032 and 30002, inch forms and the board set 30036 and 30003. These two
// fields are separate from DefaultLengthUnit and DefaultLengthPrecision and can differ from them:
// edition 3 with millimetres has 30033 and 30001 there but 30032 and 30002 here.
const LengthRow<int> kLengthUnitRows[] = {
    {&CKVProgInfo::LengthDefaultUnit, {30032, 30036, 30032, 30036, 30032, 30036, 30036}},
    {&CKVProgInfo::LengthDefaultPrecision, {30002, 30003, 30002, 30003, 30002, 30003, 30003}},
};

// Copies one column of a row table into the profile. It serves each row type because it needs only
// a field and its values; for StringRow the assignment turns the literal into a CString. The
// edition is not checked here, and indexing a std::array past its end is undefined, so the caller
// has to bring it into 0 to 9 first.
template <class Rows>
void AssignRows(CKVProgInfo& info, const Rows& rows, int edition)
{
    for (const auto& row : rows)
        info.*row.field = row.values[static_cast<std::size_t>(edition)];
}

// Goes through the whole list and writes the entries for this edition; with none, the fields keep
// their row values. Were a field listed twice for one edition, the later entry would win.
template <class Overrides>
void AssignOverrides(CKVProgInfo& info, const Overrides& overrides, int edition)
{
    for (const auto& o : overrides) {
        if (o.edition == edition)
            info.*o.field = o.value;
    }
}

} // namespace

// Answers from the current NewDrawingUnits and the length table, not from the lengths themselves:
// after the units change, the two agree again only once an edition has been selected. With units
// 0, edition 7 gives TRUE and edition 3 gives FALSE; with units 1 the answer is TRUE for every
// edition.
BOOL CKVProgInfo::UsesInchLengths() const
{
    if (NewDrawingUnits == 1)
        return TRUE;
    // Edition is a public field and can be given any number, so the range is tested before it is
    // used as an index; a number outside it gives FALSE. Testing the metric column is enough,
    // since only editions 7 to 9 have kBoardSet there.
    return Edition >= 0 && Edition < kEditionCount && kLengthSetOfEdition[static_cast<std::size_t>(Edition)].metric == kBoardSet
               ? TRUE
               : FALSE;
}

// Fills the fields in layers: row values, then the exceptions for inch units and ANSI paper, then
// the length set. It neither reads the ini options nor calls LanguageChanged; Reselect does both
// after it. Calling it alone therefore drops flags that the ini file or a found partner program
// had switched on.
void CKVProgInfo::SelectEdition(int edition)
{
    // Needed before the first table access, which has no check of its own. A request for -1 or 10
    // selects edition 1, and the Edition row then stores 1, not the number asked for.
    if (edition < 0 || edition >= kEditionCount)
        edition = kEditionPlenara;
    // Only the value 1 means inches; 0 and other numbers mean millimetres. Units and paper are
    // independent, so inch units with ISO paper are possible: edition 0 then has length unit 30036
    // and a sheet 420 mm wide.
    const bool inch = NewDrawingUnits == 1;
    const bool ansi = PaperSizes == 1;

    // Rows come before exceptions, or they would overwrite them. Copying them all each time also
    // undoes earlier exceptions: when edition 0 goes from ANSI back to ISO, its SheetWidth returns
    // from 431.8 to 420.0.
    AssignRows(*this, kIntRows, edition);
    AssignRows(*this, kDoubleRows, edition);
    AssignRows(*this, kCharRows, edition);
    AssignRows(*this, kColourRows, edition);
    AssignRows(*this, kStringRows, edition);
    // This list has entries for editions 0 to 6 only. Editions 7 to 9 already carry the same unit
    // ids in their rows, such as 30036 for lengths, and stay as they are.
    if (inch)
        AssignOverrides(*this, kInchOverrides, edition);
    // The three lists work together and have to be kept in step: for edition 1 they change
    // SheetFlagC from 1 to 0, the sheet and media to 431.8 by 279.4, and the sheet name to match.
    if (ansi) {
        AssignOverrides(*this, kAnsiIntOverrides, edition);
        AssignOverrides(*this, kAnsiDoubleOverrides, edition);
        AssignOverrides(*this, kAnsiStringOverrides, edition);
    }

    const LengthSet set = kLengthSetOfEdition[static_cast<std::size_t>(edition)];
    // For edition 5 the set is B: inches take kSetBInch, where LengthDefault05 is 12.7, and
    // millimetres take kSetBMetric, where it is 10.0. For edition 7 both choices give kBoardSet
    // and 5.08.
    const LengthColumn column = inch ? set.inch : set.metric;
    for (const auto& row : kLengthRows)
        this->*row.field = row.values[column];
    for (const auto& row : kLengthUnitRows)
        this->*row.field = row.values[column];

    // Set by rule and not by a table row. With the number limited to 9 above, the test holds for
    // editions 7 to 9, whose unit and length values are the same for either choice of units.
    HideUnitsChoice = (edition >= kEditionTracora) ? 1 : 0;
    ShowPaperChoice = 1;
}
