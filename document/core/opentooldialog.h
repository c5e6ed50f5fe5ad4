#pragma once
// The one modeless tool option dialog of the program, shared by every open document: the
// dialog (null when none is open), the settings command it serves and the tool dialogs that
// opened it. The dialog deletes itself once its window is destroyed; a document takes it off
// the screen whenever its contents or its operation end, and the dialog follows the document in
// front.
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
    // The dialog, created modeless, goes on screen for the settings command of the document's
    // tools.
    static void Open(CKVDialog* dialog, int settingsId, const void* owner, const void* document);
    // The dialog leaves the screen; nothing when none is open.
    static void Close();
    // Another document comes to the front: a dialog of a different document leaves the screen,
    // remembered to come back with its own document. Answers the settings command of the dialog
    // this document had taken away so, 0 when none.
    static int HandOver(const void* document);
    // The document closes: a dialog it had taken away is not brought back.
    static void Forget(const void* document);
};
