// The point and construction-point tools: the handlers forward to their tool family
// (constructionpointtool.cpp); the settings dialogs exchange their values with the tool variables.
#include "dialogs/tools/constructionptdlg.h"
#include "document/core/orladoc.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/constructionpointtool.h"

// Forwards the point menu commands to a CConstructionPointTool built on the spot, so whatever
// lasts between two events has to live in the document. ExchangePoints is separate from that: it
// copies values between m_drawVar and an open settings dialog, into the variables when apply is
// set and into the dialog otherwise.
void COrlaDoc::DrawPoint(int style) { CConstructionPointTool(*this).DrawPoint(style); }
void COrlaDoc::OnDrawSinglePoint() { DrawPoint(kPointStyleSingle); }
void COrlaDoc::OnDrawConstructionPoint() { DrawPoint(kPointStyleConstruction); }
void COrlaDoc::OnPointsAlongObject() { CConstructionPointTool(*this).PointRow(PointRowKind::kAlong); }
void COrlaDoc::OnPointsDividingObject() { CConstructionPointTool(*this).PointRow(PointRowKind::kDividing); }

void COrlaDoc::ExchangePoints(int settingsId, CKVDialog& dialog, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    // Only a load sets the units, and it happens before the switch, so they are set whatever the
    // id.
    if (!apply)
        dialog.Units = &m_drawSet.m_units;
    switch (settingsId) {
    case kSettingsPointsAround: {
        // The cast is unchecked: settingsId must match the real class of the dialog, or the
        // members are read from the wrong type.
        auto& dlg = static_cast<CDPAngDlg&>(dialog);
        if (apply) {
            v.m_ptAngAngle = dlg.m_angle;
            v.m_ptAngCount = dlg.m_count;
        } else {
            dlg.m_angle = v.m_ptAngAngle;
            dlg.m_count = v.m_ptAngCount;
        }
        break;
    }
    case kSettingsPointsAlong: {
        auto& dlg = static_cast<CDPDistDlg&>(dialog);
        if (apply) {
            v.m_ptDistDistance = dlg.m_distance;
            v.m_ptDistCount = dlg.m_count;
            v.m_ptDistPaths = dlg.m_singleLines;
        } else {
            dlg.m_distance = v.m_ptDistDistance;
            dlg.m_count = v.m_ptDistCount;
            dlg.m_singleLines = v.m_ptDistPaths;
        }
        break;
    }
    case kSettingsPointsDividing: {
        auto& dlg = static_cast<CDPDivDlg&>(dialog);
        if (apply) {
            v.m_ptDivCount = dlg.m_divisions;
            v.m_ptDivPaths = dlg.m_singleLines;
        } else {
            dlg.m_divisions = v.m_ptDivCount;
            dlg.m_singleLines = v.m_ptDivPaths;
        }
        break;
    }
    // An unknown id leaves the tool variables as they are.
    default: break;
    }
}
