#pragma once
// Runs a tool dialog modally through the main frame, which holds its tool boxes meanwhile; a
// program without a main frame runs it on its own. The dialog's result.
class CDialog;
int RunToolDialogModal(CDialog& dialog);

// The settings dialog of the id, filled from the document's tool variables, run modally; on OK
// its values go back. True when applied, and when the id has no dialog here.
class COrlaDoc;
bool RunSettingsDialogOf(COrlaDoc& doc, int settingsId);
