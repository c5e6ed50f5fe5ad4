// The Arc and Circle Settings and the tool variables: the values and choices go into the
// dialog as it opens and come back when it is applied.
#include "dialogs/tools/arcdlg.h"
#include "dialogs/tools/circledlg.h"
#include "document/core/orladoc.h"

void COrlaDoc::ExchangeArc(CArcDlg& dlg, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    if (apply) {
        v.m_arcRadius = dlg.m_radius;
        v.m_arcStart = dlg.m_start;
        v.m_arcIncluded = dlg.m_included;
        if (dlg.m_direction >= 0)
            v.m_arcClockwise = dlg.m_direction;
        if (dlg.m_arcType >= 0)
            v.m_arcMinor = 1 - dlg.m_arcType;
        if (dlg.m_outlineKind >= 0)
            v.m_arcOutlineKind = dlg.m_outlineKind;
        if (dlg.m_filledKind >= 0)
            v.m_arcFilledKind = dlg.m_filledKind + 1;
        // A filled arc is drawn as the fill type asks, an unfilled one as the outline type.
        v.UpdateArcKind();
        return;
    }
    dlg.m_radius = v.m_arcRadius;
    dlg.m_start = v.m_arcStart;
    dlg.m_included = v.m_arcIncluded;
    dlg.m_direction = v.m_arcClockwise;
    dlg.m_arcType = 1 - v.m_arcMinor;
    dlg.m_outlineKind = v.m_arcOutlineKind;
    dlg.m_filledKind = v.m_arcFilledKind - 1;
    dlg.Units = &m_drawSet.m_units;
    dlg.SetState(&m_arcDlgState);
}

void COrlaDoc::ExchangeCircle(CCircleDlg& dlg, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    if (apply) {
        v.m_circleRadius = dlg.m_radius;
        v.m_circleStart = dlg.m_start;
        if (dlg.m_direction >= 0)
            v.m_circleClockwise = dlg.m_direction;
        return;
    }
    dlg.m_radius = v.m_circleRadius;
    dlg.m_start = v.m_circleStart;
    dlg.m_direction = v.m_circleClockwise;
    dlg.Units = &m_drawSet.m_units;
    dlg.SetState(&m_circleDlgState);
}
