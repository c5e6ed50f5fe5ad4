#include "document/tools/componentfiletools.h"

#include "dialogs/setup/saveseldlg.h"
#include "document/core/toolcontext.h"
#include "document/tools/insertids.h"
#include "shapes/core/shapelist.h"

void CComponentFileTools::OnSaveAsComponent(CToolContext& ctx)
{
    bool selectedOnly = false;
    // With a selection the user says whether it alone is the component.
    if (ctx.Selection().HasShapes()) {
        CSaveSelDlg dlg;
        dlg.Choice = 1;
        if (ctx.RunModal(dlg) != IDOK)
            return;
        selectedOnly = dlg.Choice == 1;
    }
    // A component file is found by Load Component's own filter and extension.
    ctx.SaveComponentFile(kStrSaveComponentTitle, kStrLoadComponentExtension, kStrLoadComponentFilter, selectedOnly);
}
