#pragma once
// The one modeless tool option dialog of the program, shared by every open document: the
// dialog (null when none is open) and the settings command it serves. The document whose
// m_dialogOpen is set opened it; the dialog deletes itself once its window is destroyed.
class CKVDialog;

extern CKVDialog* g_pToolSettingsDlg;
extern int g_nToolSettingsCmd;

// Results of showing a tool dialog.
enum ToolDialogResult : int {
    kToolDialogApplied = 1,    // a modal dialog closed with OK, values copied
    kToolDialogNotApplied = 2, // cancelled, shown modeless, or no dialog
};
