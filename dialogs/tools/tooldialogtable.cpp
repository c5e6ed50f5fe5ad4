/*
 * Answers from one constant table which dialog a settings command opens. FindToolDialog searches
 * it by settings id and returns a copy of the row, and IsAlwaysModalToolDialog builds on that
 * lookup to report the modal flag.
 */
#include "dialogs/tools/tooldialogtable.h"

#include <algorithm>
#include <array>

namespace {

// Marks rows whose template the caller has to choose; it is not a usable template id.
constexpr unsigned kByEdition = 0;

// The columns are settings id, template, prompt and modal flag. The prompt often equals the
// settings id but need not: 33219 has template 270 and prompt 33218. Several commands may share a
// template, and the flag still belongs to the command: 33175 and 33176 both use 255, but just the
// second is modal. The array size follows from the rows, so a new one needs no count changed.
constexpr std::array kToolDialogs = {
    ToolDialogEntry{33117, 202, 33117, false},   // Line Settings
    ToolDialogEntry{33142, 212, 33142, false},   // Line at Angle to Another Settings
    ToolDialogEntry{33140, 203, 33140, false},   // Line Divider Settings
    ToolDialogEntry{33104, kByEdition, 33104, false},
    ToolDialogEntry{33101, kByEdition, 33101, false},
    ToolDialogEntry{33182, kByEdition, 435, false},
    ToolDialogEntry{33751, 20298, 33751, false},
    ToolDialogEntry{33279, 293, 33279, false},
    ToolDialogEntry{33277, 291, 33277, false},
    ToolDialogEntry{33278, 292, 33278, false},
    ToolDialogEntry{33139, 204, 33139, false},
    ToolDialogEntry{33313, 345, 33313, false},
    ToolDialogEntry{33240, 275, 33240, false},
    ToolDialogEntry{33219, 270, 33218, false},
    ToolDialogEntry{33527, 20237, 718, false},
    ToolDialogEntry{33514, 20235, 710, false},
    ToolDialogEntry{33556, 20238, 728, false},
    ToolDialogEntry{33557, 20238, 727, false},
    ToolDialogEntry{33215, 267, 441, false},
    ToolDialogEntry{33217, 267, 441, false},
    ToolDialogEntry{33222, 267, 441, false},
    ToolDialogEntry{33223, 267, 441, false},
    ToolDialogEntry{33457, 20233, 441, false},
    ToolDialogEntry{33330, 18397, 33330, false},
    ToolDialogEntry{33161, 234, 419, false},
    ToolDialogEntry{33162, 235, 420, false},
    ToolDialogEntry{33163, 236, 421, false},
    ToolDialogEntry{33181, kByEdition, 426, false},
    ToolDialogEntry{33169, 249, 427, false},
    ToolDialogEntry{33170, 250, 428, false},
    ToolDialogEntry{33172, 252, 430, false},
    ToolDialogEntry{33264, 288, 447, false},
    ToolDialogEntry{33173, 253, 431, true},
    ToolDialogEntry{33174, 254, 432, false},
    ToolDialogEntry{33175, 255, 433, false},
    ToolDialogEntry{33177, 255, 433, false},
    ToolDialogEntry{33178, 255, 433, false},
    ToolDialogEntry{33176, 255, 433, true},
    ToolDialogEntry{33171, 251, 429, false},
    ToolDialogEntry{33179, 256, 434, false},
    ToolDialogEntry{33670, 4131, 33670, true},
    ToolDialogEntry{33674, 20292, 33674, true},
    ToolDialogEntry{33672, 20291, 33672, true},
    ToolDialogEntry{33464, 2117, 382, true},
    // Dialogs of other families that the document also runs only modally.
    ToolDialogEntry{33226, 18153, 33226, true},   // dimensions
    ToolDialogEntry{33856, 20310, 33856, true},   // outline
    ToolDialogEntry{33034, kByEdition, 33034, true},   // text along a path
    ToolDialogEntry{33143, kByEdition, 33143, true},   // text by box
    ToolDialogEntry{33166, kByEdition, 33166, true},   // text
    ToolDialogEntry{33168, kByEdition, 33168, true},   // enveloped text
    ToolDialogEntry{33879, kByEdition, 33879, true},   // board text
};

} // namespace

std::optional<ToolDialogEntry> FindToolDialog(int settingsId)
{
    // The rows are not sorted by id, so the search is linear. The first match wins, which means a
    // second row with the same settings id would never be found.
    const auto it = std::find_if(kToolDialogs.begin(), kToolDialogs.end(),
                                 [settingsId](const ToolDialogEntry& e) { return e.settingsId == settingsId; });
    if (it == kToolDialogs.end())
        return std::nullopt;
    return *it;
}

bool IsAlwaysModalToolDialog(int settingsId)
{
    const auto entry = FindToolDialog(settingsId);
    // An id without a row gives false, the same answer as a row that is not modal, so callers that
    // must tell them apart need FindToolDialog.
    return entry.has_value() && entry->alwaysModal;
}
