/*
 * Fills the program's class tables once and reports which classes can be stored.
 * RegisterShapeKinds runs RegisterAll a single time, which registers the shape descriptors,
 * installs the services around them and then registers the record classes that are not shapes.
 * RegisteredStoredClasses reads back the kind table and adds the same record list, so both sides
 * work from one source.
 */
#include "kinds/registerkinds.h"

#include <mutex>

#include "board/padkind.h"
#include "dialogs/dimensions/dimdialogs.h"
#include "dialogs/properties/adjustdialogs.h"
#include "dialogs/properties/editosbitmapdlg.h"
#include "dialogs/properties/perspdlg.h"
#include "dialogs/properties/propertydialogs.h"
#include "dialogs/text/textdialogs.h"
#include "dimensions/dimkind.h"
#include "document/settings/regmarks.h"
#include "foundation/dpointtype.h"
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
#include "shapes/drawing/drawingkinds.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/curves/curvekinds.h"
#include "shapes/lines/linekind.h"
#include "text/textkinds.h"

namespace {

// Shared by registration and by the stored-class report, so a record class added here reaches
// both. It is built on the first call, not during static initialisation.
const std::vector<const CRuntimeClass*>& StoredRecordClasses()
{
    static const std::vector<const CRuntimeClass*> classes = {
        RUNTIME_CLASS(CLayer),         RUNTIME_CLASS(CLineType),          RUNTIME_CLASS(CDPointType),
        RUNTIME_CLASS(CODevice),       RUNTIME_CLASS(CPlotterPen),        RUNTIME_CLASS(CMillerStep),
        RUNTIME_CLASS(CMillerTool),    RUNTIME_CLASS(CPlotterSetup),      RUNTIME_CLASS(CMillerSingleSetup),
        RUNTIME_CLASS(CMillerMultiSetup), RUNTIME_CLASS(CPCBEngraveSetup), RUNTIME_CLASS(CPCBPlotSetup)};
    return classes;
}

void RegisterAll()
{
    // ---- the shape kinds, one descriptor each
    RegisterKind(SinglePointDescriptor().WithDialogs(kPointPropertiesDialog, kPointAdjustDialog));
    // Kinds registered without WithDialogs get no dialogs assigned here.
    RegisterKind(FreeLineDescriptor());
    RegisterKind(SwatchOutlineDescriptor());
    RegisterKind(LineDescriptor().WithDialogs(kLinePropertiesDialog, kLineAdjustDialog));
    RegisterKind(CurveDescriptor().WithDialogs(kCurvePropertiesDialog, kCurveAdjustDialog));
    // Poly-curves and paths name the same properties dialog, so a change to that dialog affects
    // both kinds.
    RegisterKind(PolyCurveDescriptor().WithDialogs(kPathPropertiesDialog));
    RegisterKind(CircleDescriptor().WithDialogs(kCirclePropertiesDialog, kCircleAdjustDialog));
    RegisterKind(ArcDescriptor().WithDialogs(kArcPropertiesDialog, kArcAdjustDialog));
    RegisterKind(PathDescriptor().WithDialogs(kPathPropertiesDialog));
    RegisterKind(GroupDescriptor().WithDialogs(kGroupPropertiesDialog));
    RegisterKind(DblLineDescriptor().WithDialogs(kDblLinePropertiesDialog));
    RegisterKind(PerspDescriptor().WithDialogs(kPerspPropertiesDialog, kPerspAdjustDialog));
    RegisterKind(TextDescriptor().WithDialogs(kTextPropertiesDialog));
    RegisterKind(CharDescriptor());
    RegisterKind(FontCharDescriptor());
    RegisterKind(PadDescriptor().WithDialogs(kPadPropertiesDialog, kPadAdjustDialog));
    RegisterKind(DimDescriptor().WithDialogs(kDimPropertiesDialog));
    RegisterKind(BitmapDescriptor().WithDialogs(kBitmapPropertiesDialog, kBitmapAdjustDialog));

    // ---- what the kinds install for the shape core and the drawing
    InstallCoreShapeServices();
    InstallPadDefinitions();
    RegisterRegMarksKind();

    // ---- the records of the type-code table that are not shapes
    for (const CRuntimeClass* cls : StoredRecordClasses())
        CRuntimeClass::Register(cls);
}

} // namespace

void RegisterShapeKinds()
{
    static std::once_flag once;
    // A second caller on another thread waits until the first has finished, so none returns with
    // half-filled tables. If RegisterAll throws, the flag stays unset and the next call runs it
    // again from the start.
    std::call_once(once, RegisterAll);
}

// Does not call RegisterShapeKinds itself, so the shape part holds what has been registered by the
// time of the call. The caller gets its own vector.
std::vector<const CRuntimeClass*> RegisteredStoredClasses()
{
    std::vector<const CRuntimeClass*> classes;
    // Kinds marked kTypeCodeNotStored are left out here, though they are registered like the
    // others.
    for (const CKindDescriptor& kind : RegisteredKinds())
        if (kind.typeCode != kTypeCodeNotStored)
            classes.push_back(kind.kind);
    // Record classes carry no descriptor to test, so they are added without a filter.
    for (const CRuntimeClass* cls : StoredRecordClasses())
        classes.push_back(cls);
    return classes;
}
