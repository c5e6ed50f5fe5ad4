#pragma once
// The one modeless tool option dialog of the program, shared by every open document: the
// dialog (null when none is open), the settings command it serves and the tool dialogs that
// opened it. The dialog deletes itself once its window is destroyed; a document takes it off
// the screen whenever its contents or its operation end.
class CKVDialog;

// Results of showing a tool dialog.
enum ToolDialogResult : int {
    kToolDialogApplied = 1,    // a modal dialog closed with OK, values copied
    kToolDialogNotApplied = 2, // cancelled, shown modeless, or no dialog
};

class COpenToolDialog {
public:
    static CKVDialog* Dialog();
    static int SettingsId();
    // True while the dialog on screen is the one the owner opened.
    static bool OpenedBy(const void* owner);
    // The dialog, created modeless, goes on screen for the settings command.
    static void Open(CKVDialog* dialog, int settingsId, const void* owner);
    // The dialog leaves the screen; nothing when none is open.
    static void Close();
};
