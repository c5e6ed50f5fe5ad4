#pragma once
// The select tool's settings travel between the tool variables and the Selection Settings
// dialog: the duplicate offset and the sizing options.
class CDrawVar;
class CSelSetDlg;

// scale: the drawing scale factor, by which Set Default scales the default offset.
void ExchangeSelectionSettings(CDrawVar& variables, double scale, CSelSetDlg& dlg, bool apply);
