#include "document/settings/regmarks.h"
#include "document/core/orladoc.h"

void COrlaDoc::UpdateRegMarks()
{
    // A program without the marks' kind gives the drawing none to set.
    if (auto* marks = dynamic_cast<CRegMarks*>(m_drawing.m_regMarks.get()))
        marks->Set(m_sheetRect, m_drawSet.m_sheet, m_scale);
}

BOOL COrlaDoc::ShowsRegMarks() const { return m_drawSet.m_sheet.m_useRegMarks != 0; }
