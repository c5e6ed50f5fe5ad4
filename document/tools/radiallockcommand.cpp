/*
 * Copies the drawing's radial lock values into a modal dialog and, on OK, writes them back, holds
 * them to the edition limits and then refreshes the tool palette and the views; any other answer
 * leaves the settings untouched.
 */
#include "document/tools/radiallockcommand.h"

#include "dialogs/tools/radiallockdlg.h"
#include "document/core/orladoc.h"
#include "document/tools/tooldialogrun.h"

void RunRadialLockSettings(COrlaDoc& doc)
{
    CDrawSet& s = doc.m_drawSet;
    CRadialLockDlg dlg;
    dlg.Units = &s.m_units;
    dlg.m_start = s.m_radialStart;
    dlg.m_step = s.m_radialStep;
    dlg.m_on = s.m_radialLock;
    dlg.m_linesOnly = s.m_radialLinesOnly;
    if (RunToolDialogModal(dlg) != IDOK)
        return;
    s.m_radialStart = dlg.m_start;
    s.m_radialStep = dlg.m_step;
    s.m_radialLock = dlg.m_on;
    s.m_radialLinesOnly = dlg.m_linesOnly;
    s.ApplyEditionLimits();
    if (CDocFrameLink* frame = doc.Frame())
        frame->RefreshToolPalette();
    doc.RefreshViews();
}
