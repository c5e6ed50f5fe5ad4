// The text boxes: Edit Mode, the board and print-and-cut layer toggles and the character
// design buttons. Each button is a group of one tool whose caption is a string id.
#include "shell/tooltables_p.h"

namespace {
constexpr ToolWord kEditMode[] = {
    KV_TEXT_HEADER,
    KV_TEXT_BUTTON(33437, 18133),   // "Layer"
    KV_TEXT_BUTTON(33779, 186),     // "Line"
    KV_TEXT_BUTTON(33780, 187),     // "Fill"
    KV_TEXT_BUTTON(33434, 188),     // "Drawing"
    KV_TEXT_BUTTON(33786, 181),     // "Text"
    KV_TEXT_BUTTON(33787, 182),     // "Dimension"
    KV_TEXT_BUTTON(33432, 183),     // "Pads"
    KV_TEXT_BUTTON(33435, 184),     // "Tracks"
    KV_TEXT_BUTTON(33785, 185),     // "Selective"
    KV_TEXT_BUTTON(33242, 507),     // "Property" (509 "Alter Text" in text-only editions)
    KV_TEXT_BUTTON(33246, 496),     // "Smooth"
    KV_TEXT_BUTTON(33247, 497),     // "Del Node"
    KV_TEXT_BUTTON(33248, 498),     // "Join Node"
    KV_TEXT_BUTTON(33249, 499),     // "Add Node"
    KV_TEXT_BUTTON(33250, 500),     // "To Line"
    KV_TEXT_BUTTON(33251, 501),     // "To Curve"
    KV_TEXT_BUTTON(33252, 502),     // "To Arc"
    KV_TEXT_BUTTON(33253, 503),     // "Del Seg"
    KV_TEXT_BUTTON(33254, 504),     // "Flip"
    KV_TEXT_BUTTON(33244, 505),     // "Adjust"
    KV_TEXT_BUTTON(33245, 508),     // "Start Edit"
    KV_TEXT_BUTTON(33255, 506),     // "End Edit"
    kToolTableEnd,
};

constexpr ToolWord kPcbLayers[] = {
    KV_TEXT_HEADER,
    KV_TEXT_BUTTON(33423, 576),   // "Solder"
    KV_TEXT_BUTTON(33424, 577),   // "Comp'ent"
    KV_TEXT_BUTTON(33425, 578),   // "Board"
    KV_TEXT_BUTTON(33426, 579),   // "Silk scr'n"
    KV_TEXT_BUTTON(33429, 581),   // "Drawing"
    KV_TEXT_BUTTON(33428, 584),   // "Schematic"
    KV_TEXT_BUTTON(33427, 580),   // "Picture"
    KV_TEXT_BUTTON(33452, 582),   // "Make solder"
    KV_TEXT_BUTTON(33453, 583),   // "Make comp"
    kToolTableEnd,
};

constexpr ToolWord kCharacterDesign[] = {
    KV_TEXT_HEADER,
    KV_TEXT_BUTTON(33594, 762),   // " Frame"
    KV_TEXT_BUTTON(33599, 759),   // " Cell"
    KV_TEXT_BUTTON(33601, 761),   // " End"
    kToolTableEnd,
};

constexpr ToolWord kPrintAndCut[] = {
    KV_TEXT_HEADER,
    KV_TEXT_BUTTON(33845, 585),   // "Graphics"
    KV_TEXT_BUTTON(33846, 586),   // "Cut lines"
    kToolTableEnd,
};
}

std::span<const ToolWord> EditModeToolTableData() { return kEditMode; }
std::span<const ToolWord> PcbLayersToolTableData() { return kPcbLayers; }
std::span<const ToolWord> CharacterDesignToolTableData() { return kCharacterDesign; }
std::span<const ToolWord> PrintAndCutToolTableData() { return kPrintAndCut; }
