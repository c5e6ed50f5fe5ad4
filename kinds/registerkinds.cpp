#include "kinds/registerkinds.h"

#include <mutex>

#include "board/padkind.h"
#include "foundation/dpointtype.h"
#include "kinds/programcompoundkinds.h"
#include "output/millersetups.h"
#include "output/millertool.h"
#include "output/odevice.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plotterpen.h"
#include "output/plottersetup.h"
#include "shapes/arcs/roundkinds.h"
#include "shapes/bitmaps/bitmapkind.h"
#include "shapes/compound/compoundshapekinds.h"
#include "shapes/core/corekinds.h"
#include "shapes/curves/curvekinds.h"
#include "shapes/core/layer.h"
#include "shapes/core/linetype.h"
#include "shapes/lines/linekind.h"
#include "text/textkinds.h"

namespace {

// The records of the type-code table that are not shapes: drawing files and setup files name
// them by code, so they must be creatable even where no code of the program names them.
void RegisterStoredRecords()
{
    for (const CRuntimeClass* cls :
         {RUNTIME_CLASS(CLayer), RUNTIME_CLASS(CLineType), RUNTIME_CLASS(CDPointType), RUNTIME_CLASS(CODevice),
          RUNTIME_CLASS(CPlotterPen), RUNTIME_CLASS(CMillerStep), RUNTIME_CLASS(CMillerTool),
          RUNTIME_CLASS(CPlotterSetup), RUNTIME_CLASS(CMillerSingleSetup), RUNTIME_CLASS(CMillerMultiSetup),
          RUNTIME_CLASS(CPCBEngraveSetup), RUNTIME_CLASS(CPCBPlotSetup)})
        CRuntimeClass::Register(cls);
}

void RegisterAll()
{
    RegisterCoreKinds();
    RegisterLineKind();
    RegisterCurveKinds();
    RegisterRoundKinds();
    RegisterCompoundShapeKinds();
    RegisterTextKinds();
    RegisterPadKind();
    RegisterBitmapKind();
    RegisterStoredRecords();
    // A test that brought its own compound kinds keeps them.
    if (InstalledCompoundKinds() == nullptr)
        InstallCompoundKinds(&ProgramCompoundKinds());
}

} // namespace

void RegisterShapeKinds()
{
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}
