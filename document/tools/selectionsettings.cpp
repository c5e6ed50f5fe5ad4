/*
 * Copies the duplicate offset and sizing options between tool variables and dialog, in the
 * direction apply gives.
 */
#include "document/tools/selectionsettings.h"

#include "dialogs/tools/selsetdlg.h"
#include "document/settings/drawvar.h"

void ExchangeSelectionSettings(CDrawVar& variables, double scale, CUnits* units, CSelSetDlg& dlg, bool apply)
{
    if (apply) {
        variables.m_dupOffsetX = dlg.OffsetX;
        variables.m_dupOffsetY = dlg.OffsetY;
        for (int i = 0; i < kSelectionSizeOptions; ++i)
            variables.m_selSizeOptions.m_options[i] = dlg.SizeOptions[i];
        return;
    }
    dlg.Units = units;
    dlg.OffsetX = variables.m_dupOffsetX;
    dlg.OffsetY = variables.m_dupOffsetY;
    for (int i = 0; i < kSelectionSizeOptions; ++i)
        dlg.SizeOptions[i] = variables.m_selSizeOptions.m_options[i];
    // Set Default's values come from a freshly reset CDrawVar, so the drawing's own offset stays
    // untouched.
    CDrawVar defaults;
    defaults.SetDefaults(1);
    // At scale 50 a default of 0.5 becomes 25.
    dlg.DefaultOffsetX = defaults.m_dupOffsetX * scale;
    dlg.DefaultOffsetY = defaults.m_dupOffsetY * scale;
}
