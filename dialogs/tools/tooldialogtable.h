#pragma once
// Which option dialog belongs to which settings command: its template (0 when the edition
// chooses it), the prompt it shows while the mouse is over it, and whether it always runs
// modally because its command needs the answer before it goes on.
#include <optional>

struct ToolDialogEntry {
    int settingsId;
    unsigned templateId;   // 0: taken from the edition profile
    int promptId;
    bool alwaysModal;
};

// The entry of a settings command; none for a command without a dialog of this family.
std::optional<ToolDialogEntry> FindToolDialog(int settingsId);
bool IsAlwaysModalToolDialog(int settingsId);
