// PCB/User-defined Pads...: the user's own pad sizes, edited on a working copy of the drawing's
// pad definitions so that Cancel leaves the drawing as it was.
#include "dialogs/properties/padsizesdlg.h"
#include "document/core/orladoc.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/core/shapelist.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

void COrlaDoc::OnDefinePads()
{
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
    CShapeListD working(kDrawingListBlock);
    int failed = 0;
    working.Copy(&m_drawing.m_padDefinitions, TRUE, &failed);
    if (failed)
        return;
    CPadSizesDlg dlg;
    dlg.m_pDefinitions = &working;
    dlg.Units = &m_drawSet.m_units;
    CKVMDIFrame* frame = KVMainFrame();
    if ((frame ? frame->RunModal(dlg) : dlg.DoModal()) != IDOK)
        return;
    // Pads and tool pads of an edited size take its new values before the list is replaced.
    CPadDefinitions definitions(working);
    m_drawing.m_shapes.ApplyPadDefinitions(&definitions);
    m_drawVar.ApplyPadDefinitions(&definitions);
    m_drawing.m_padDefinitions.Copy(&working, TRUE, &failed);
    m_drawing.InvalidateIndex();
    m_drawing.RecalcExtent();
    // The definitions are saved with the drawing.
    MarkModified(TRUE);
    RedrawAllViews();
}
