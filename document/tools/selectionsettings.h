#pragma once
// The select tool's settings travel between the tool variables and the Selection Settings
// dialog: the duplicate offset and the sizing options.
class CDrawVar;
class CSelSetDlg;
class CUnits;

// scale: the drawing scale factor, by which Set Default scales the default offset; units: the
// drawing's, in which the offsets are shown and read.
void ExchangeSelectionSettings(CDrawVar& variables, double scale, CUnits* units, CSelSetDlg& dlg, bool apply);
