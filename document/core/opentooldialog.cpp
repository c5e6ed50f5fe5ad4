/*
 * Keeps the program's one tool dialog in a static slot, plus a list of documents whose dialog was
 * put away. HandOver moves the slot's document to that list, and the returned command lets the
 * caller reopen the dialog later. Documents are compared by address only, so Forget must run
 * before an address can be reused.
 */
#include "document/core/opentooldialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shell/kvdialog.h"

namespace {

struct COpenDialog {
    CKVDialog* dialog = nullptr;
    int settingsId = 0;
    const void* owner = nullptr;
    const void* document = nullptr;
    // The documents whose dialog left the screen when another came to the front, with the
    // settings command that brings it back.
    std::vector<std::pair<const void*, int>> waiting;
};

COpenDialog& Slot()
{
    static COpenDialog slot;
    return slot;
}

} // namespace

CKVDialog* COpenToolDialog::Dialog() { return Slot().dialog; }
int COpenToolDialog::SettingsId() { return Slot().settingsId; }
bool COpenToolDialog::OpenedBy(const void* owner) { return Slot().dialog != nullptr && Slot().owner == owner; }

void COpenToolDialog::Open(CKVDialog* dialog, int settingsId, const void* owner, const void* document)
{
    COpenDialog& slot = Slot();
    Forget(document);
    slot.dialog = dialog;
    slot.settingsId = settingsId;
    slot.owner = owner;
    slot.document = document;
}

void COpenToolDialog::Close()
{
    COpenDialog& slot = Slot();
    slot.owner = nullptr;
    slot.document = nullptr;
    if (CKVDialog* dlg = slot.dialog) {
        // Cleared before the window goes, since destroying it deletes the dialog and a nested
        // Close must find none.
        slot.dialog = nullptr;
        if (dlg->IsWindow())
            dlg->DestroyWindow();
    }
}

// With A's dialog open for command 5, HandOver(B) stores (A, 5) and returns 0; HandOver(A) then
// returns 5 once.
int COpenToolDialog::HandOver(const void* document)
{
    COpenDialog& slot = Slot();
    if (slot.dialog != nullptr && slot.document == document)
        return 0;
    if (slot.dialog != nullptr) {
        // Keeps one entry per document.
        Forget(slot.document);
        slot.waiting.emplace_back(slot.document, slot.settingsId);
        // Runs after the entry is stored, because Close nulls slot.document.
        Close();
    }
    const auto found = std::find_if(slot.waiting.begin(), slot.waiting.end(),
                                    [document](const auto& entry) { return entry.first == document; });
    if (found == slot.waiting.end())
        return 0;
    // Copied first, as erase invalidates the iterator.
    const int settingsId = found->second;
    slot.waiting.erase(found);
    return settingsId;
}

void COpenToolDialog::Forget(const void* document)
{
    std::erase_if(Slot().waiting, [document](const auto& entry) { return entry.first == document; });
}
