#pragma once
// Runs a tool dialog modally through the main frame, which holds its tool boxes meanwhile; a
// program without a main frame runs it on its own. The dialog's result.
class CDialog;
int RunToolDialogModal(CDialog& dialog);

