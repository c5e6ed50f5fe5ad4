// Align, Match Size and Space Evenly: the handlers forward to their tool family
// (aligntool.cpp); the settings dialogs exchange their choices with the tool variables.
#include "dialogs/tools/aligndlg.h"
#include "document/core/orladoc.h"
#include "document/tools/alignids.h"
#include "document/tools/aligntool.h"

void COrlaDoc::OnAlign() { CAlignTool(*this, AlignKind::kAlign).Run(); }
void COrlaDoc::OnMatchSize() { CAlignTool(*this, AlignKind::kMatchSize).Run(); }
void COrlaDoc::OnSpaceEvenly() { CAlignTool(*this, AlignKind::kSpaceEvenly).Run(); }

void COrlaDoc::ExchangeAlign(int settingsId, CKVDialog& dialog, BOOL apply)
{
    auto& dlg = static_cast<CChoiceDlg&>(dialog);
    CDrawVar& v = m_drawVar;
    int* type = &v.m_alignKind;
    int* location = &v.m_alignLocation;
    if (settingsId == kSettingsMatchSize) {
        type = &v.m_matchKind;
        location = &v.m_matchLocation;
    } else if (settingsId == kSettingsSpaceEvenly) {
        type = &v.m_spaceKind;
        location = &v.m_spaceLocation;
    }
    if (apply) {
        *type = dlg.m_type;
        *location = dlg.m_location;
        return;
    }
    dlg.m_type = *type;
    dlg.m_location = *location ? 1 : 0;
    dlg.Units = &m_drawSet.m_units;
}
