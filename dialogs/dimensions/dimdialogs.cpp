#include "dialogs/dimensions/dimdialogs.h"

#include <memory>
#include <new>

#include "dialogs/dimensions/dimdlg.h"
#include "dimensions/dim.h"
#include "shapes/core/propertydialogs.h"
#include "shell/kvappbase.h"

namespace {

// A dimension's Properties: the settings dialog on the dimension's values; on OK a copy with
// the dialog's values, layer and pen, rebuilt. The source is never changed.
CShape* RunDimProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    const auto* dim = dynamic_cast<const CDim*>(&shape);
    if (!dim) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    CDimDlg dlg;
    dlg.TakeValues(values);
    dlg.TakeDimension(*dim, CDimSettings());
    if (dlg.DoModal() != IDOK)
        return nullptr;
    dlg.GiveValues(values);
    std::unique_ptr<CDim> copy(dlg.MakeEditedCopy(*dim));
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    dlg.ApplyAttributes(*copy);
    copy->Recalc();
    return copy.release();
}

} // namespace

const PropertiesDialogRunner kDimPropertiesDialog = &RunDimProperties;

CDimEnvironment ProgramDimEnvironment()
{
    CDimEnvironment env;
    const CKVAppBase* app = CKVAppBase::Current();
    if (!app)
        return env;
    // A profile that gives no value keeps the metric default.
    const CKVProgInfo& profile = app->Profile;
    if (profile.LengthDefault12 > 0.0)
        env.arrowLength = profile.LengthDefault12;
    if (profile.LengthDefault13 > 0.0)
        env.projectionGap = profile.LengthDefault13;
    if (profile.LengthDefault14 > 0.0)
        env.projectionLength = profile.LengthDefault14;
    return env;
}

void InstallProgramDimEnvironment() { InstallDimEnvironment(&ProgramDimEnvironment); }
