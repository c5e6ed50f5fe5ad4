// Printing through the framework's loop and device output into the machine-language writer.
#include "platform/base/exceptions.h"
#include "view/orlaview.h"

BOOL COrlaView::OnPreparePrinting(CPrintInfo* info)
{
    return info != nullptr;
}

void COrlaView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void COrlaView::OnPrint(CDC*, CPrintInfo*) {}

void COrlaView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL COrlaView::SetPrintMapping(CPrintInfo*)
{
    return TRUE;
}

BOOL COrlaView::SetDeviceMapping(BOOL, BOOL)
{
    m_nOutputTile = 1;
    return TRUE;
}

void COrlaView::PrintDrawing()
{
    m_bSilhouettePrint = FALSE;
    m_bBoardPrint = FALSE;
    PrintWithOptions();
}

void COrlaView::PrintWithOptions() {}

void COrlaView::DrawTileMarks(CPlotterLanguage*, const CDRect&, double) {}

BOOL COrlaView::HandleOutputAbort(const CException& exception)
{
    return dynamic_cast<const CUserException*>(&exception) != nullptr;
}
