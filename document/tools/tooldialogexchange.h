#pragma once
// The document's side of the tool option dialogs: the dialog of a settings command, unfilled
// (null for a command without one here), and the exchange that fills it from the tool
// variables (apply false) or reads it back into them (apply true). An id without a dialog of
// its own copies nothing.
#include <memory>

class CKVDialog;
class COrlaDoc;

std::unique_ptr<CKVDialog> MakeToolDialog(COrlaDoc& doc, int settingsId);
void ExchangeToolDialog(COrlaDoc& doc, int settingsId, CKVDialog& dlg, bool apply);
