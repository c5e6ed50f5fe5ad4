// The one modeless tool option dialog: the document closes it whenever its contents or its
// tool end, while the tools above the document (document/tools) open it.
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "shell/kvdialog.h"

CKVDialog* g_pToolSettingsDlg = nullptr;
int g_nToolSettingsCmd = 0;

void COrlaDoc::CloseToolDialog()
{
    if (CKVDialog* dlg = g_pToolSettingsDlg) {
        g_pToolSettingsDlg = nullptr;
        if (dlg->IsWindow())
            dlg->DestroyWindow();
    }
    m_dialogOpen = 0;
}
