#include "document/core/opentooldialog.h"

#include "shell/kvdialog.h"

namespace {

struct COpenDialog {
    CKVDialog* dialog = nullptr;
    int settingsId = 0;
    const void* owner = nullptr;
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

void COpenToolDialog::Open(CKVDialog* dialog, int settingsId, const void* owner)
{
    Slot() = {dialog, settingsId, owner};
}

void COpenToolDialog::Close()
{
    COpenDialog& slot = Slot();
    slot.owner = nullptr;
    if (CKVDialog* dlg = slot.dialog) {
        slot.dialog = nullptr;
        if (dlg->IsWindow())
            dlg->DestroyWindow();
    }
}
