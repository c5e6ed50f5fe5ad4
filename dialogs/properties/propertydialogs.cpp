#include "dialogs/properties/propertydialogs.h"

#include <memory>
#include <new>
#include <type_traits>

#include "dialogs/properties/dialogrunner.h"
#include "dialogs/properties/editarcdlg.h"      // arc and circle properties
#include "dialogs/properties/editcircledlg.h"   // arc and circle properties
#include "dialogs/properties/editlinedlg.h"
#include "dialogs/properties/editcurvedlg.h"    // Bezier segment properties
#include "dialogs/properties/dbllinedlg.h"     // double lines
#include "dialogs/properties/padpropsdlg.h"    // pad and track properties
#include "dialogs/properties/padpropsids.h"    // pad and track properties
#include "dialogs/properties/trackpropsdlg.h"  // pad and track properties
#include "dialogs/properties/editgroupdlg.h"   // point, path, group and mask properties
#include "dialogs/properties/editpathdlg.h"    // point, path, group and mask properties
#include "dialogs/properties/editpointdlg.h"   // point, path, group and mask properties
#include "dialogs/properties/propertyids.h"    // point, path, group and mask properties
#include "shapes/compound/group.h"             // point, path, group and mask properties
#include "shapes/compound/path.h"              // point, path, group and mask properties
#include "shapes/curves/polycurve.h"           // point, path, group and mask properties
#include "dialogs/properties/perspdlg.h"   // 3D effects
#include "platform/ui/dialog.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

using namespace propertyrun;

// The result of an OK: a point where the working copy collapsed, else a copy of it. A
// Properties result carries the layer, line and fill chosen in the dialog.
CShape* ResultOf(const CShape& working, const CEditShapeDlg& dlg, ShapeResult* code)
{
    try {
        if (working.IsDegenerate()) {
            CSinglePoint point;
            if (working.ToSinglePoint(&point))
                return new CSinglePoint(point.Point(), dlg.m_pen, dlg.m_brush, dlg.m_layerId, point.Style());
        }
    } catch (const std::bad_alloc&) {
        return Made(nullptr, code);
    }
    return CopyOf(working, code);
}

// The simple kinds hand over no remembered fill settings: their fill dialogs start from empty
// ones. They keep the precision chosen in them.
constexpr unsigned kSimpleKindTrade = kFreshFill | kPrecisionBoth | kGiveBack;

CShape* RunLineProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* line = EditedAs<CLine>(shape, code);
    if (!line)
        return nullptr;
    CEditLineDlg dlg;
    dlg.m_line.SetPoints(line->Start(), line->End());
    dlg.m_line.SetLayer(line->GetLayer(), nullptr);
    dlg.m_line.SetPenAndBrushRecalc(line->GetPen(), line->GetBrush());
    if (!RunModal(dlg, values, kSimpleKindTrade))
        return nullptr;
    return ResultOf(dlg.m_line, dlg, code);
}

// Arc and circle properties
// Runs a round kind's dialog on a copy of the shape; the dialog's class says which kind.
template <class Dialog, class Kind>
CShape* RunRoundProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* round = EditedAs<Kind>(shape, code);
    if (!round)
        return nullptr;
    Dialog dlg;
    if constexpr (std::is_same_v<Kind, CArc>)
        dlg.TakeArc(*round);
    else
        dlg.TakeCircle(*round);
    if (!RunModal(dlg, values, kSimpleKindTrade))
        return nullptr;
    if constexpr (std::is_same_v<Kind, CArc>)
        return ResultOf(dlg.m_arc, dlg, code);
    else
        return ResultOf(dlg.m_circle, dlg, code);
}

// Curve and path tools: Bezier segment properties
// The cubic or the quadratic dialog, by the curve's degree. The remembered precision is handed
// in but never taken back: only the check box in an open dialog changes it.
template <class Dialog>
CShape* RunCurveDialog(const CCurve& curve, CPropertyDialogValues& values, ShapeResult* code)
{
    Dialog dlg;
    dlg.m_curve.CopyFrom(curve);
    dlg.m_curve.Recalc();
    if (!RunModal(dlg, values, kPrecisionIn | kGiveBack))
        return nullptr;
    return ResultOf(dlg.m_curve, dlg, code);
}

CShape* RunCurveProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* curve = EditedAs<CCurve>(shape, code);
    if (!curve || !curve->IsBezier())
        return NotSupported(code);
    return curve->Degree() == kCurveCubic ? RunCurveDialog<CEditBezSegDlg>(*curve, values, code)
                                          : RunCurveDialog<CEditQBSegDlg>(*curve, values, code);
}

// Double lines
// The dialog edits the settings of a copy; OK gives a new double line that takes them, whose
// band the document's recalculation builds.
CShape* RunDblLineProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* line = EditedAs<CDblLine>(shape, code);
    if (!line)
        return nullptr;
    CDblLineDlg dlg;
    dlg.m_dblLine.CopySettings(*line, FALSE);
    if (!RunModal(dlg, values, kGiveBack))
        return nullptr;
    auto* copy = static_cast<CDblLine*>(Made(line->CreateCopy(FALSE), code));
    if (!copy)
        return nullptr;
    copy->CopySettings(dlg.m_dblLine, FALSE);
    copy->Recalc();
    return copy;
}

// Pad and track properties
CShape* RunPadProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* pad = EditedAs<CPad>(shape, code);
    if (!pad)
        return nullptr;
    CEditPadDlg dlg(kTemplatePadProps, values.padDefinitions);
    dlg.m_pad.CopyFrom(*pad);
    if (!RunModal(dlg, values, kSimpleKindTrade))
        return nullptr;
    return CopyOf(dlg.m_pad, code);
}

// Adjust a pad from node editing: the same values without layer, line or fill; the
// remembered precision goes in and comes back on OK.
CShape* RunPadAdjust(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* pad = EditedAs<CPad>(shape, code);
    if (!pad)
        return nullptr;
    CEditPadDlg dlg(kTemplateAdjustPad, values.padDefinitions);
    dlg.m_pad.CopyFrom(*pad);
    if (!RunModal(dlg, values, kPrecisionBoth))
        return nullptr;
    return CopyOf(dlg.m_pad, code);
}

// A track: its width and layer.
CShape* RunTrackProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    CEditTrackDlg dlg(kTemplateTrackProps, 0);
    dlg.m_width = shape.GetPen().m_width;
    dlg.TakeAttributes(shape);
    if (!RunModal(dlg, values, kFreshFill))
        return nullptr;
    CShape* result = CopyOf(shape, code);
    if (!result)
        return nullptr;
    if (dlg.m_layerShown)
        result->SetLayer(dlg.m_layerId, values.layers);
    CShapePen pen = result->GetPen();
    pen.m_width = dlg.m_width;
    result->SetPenRecalc(pen);
    return result;
}

// Point, path, group and mask properties
// A point's result is a new point at the dialog's position with its pen, brush and layer, in the
// old point's style.
CShape* RunPointProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* point = EditedAs<CSinglePoint>(shape, code);
    if (!point)
        return nullptr;
    CEditSinglePointDlg dlg;
    dlg.m_point.CopyFrom(*point);
    if (!RunModal(dlg, values, kSimpleKindTrade))
        return nullptr;
    try {
        return new CSinglePoint(dlg.m_point.Point(), dlg.m_pen, dlg.m_brush, dlg.m_layerId, point->Style());
    } catch (const std::bad_alloc&) {
        return Made(nullptr, code);
    }
}

// Track areas and clip paths change only their layer: their templates show no line or fill.
CShape* RunLayerOnlyProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code,
                               UINT templateId, int layerKind)
{
    CEditShapeDlg dlg(templateId, templateId == kTemplateTrackArea ? kPromptEditTrackArea : kPromptEditClipPath,
                      nullptr);
    dlg.TakeAttributes(shape);
    dlg.m_layerKind = layerKind;
    if (!RunModal(dlg, values, kFreshFill))
        return nullptr;
    CShape* copy = CopyOf(shape, code);
    if (!copy)
        return nullptr;
    copy->SetLayer(dlg.m_layerId, values.layers);
    copy->Recalc();
    return copy;
}

// Paths and poly-curves: layer, line and fill. The copy leaves the old fill behind, so that the
// dialog's fill is the only one it carries.
CShape* RunPathProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (const auto* path = dynamic_cast<const CPath*>(&shape)) {
        switch (path->GetKind()) {
        case kPathTrackArea:
            return RunLayerOnlyProperties(shape, values, code, kTemplateTrackArea, kLayerRequestTrack);
        case kPathClip:
            return RunLayerOnlyProperties(shape, values, code, kTemplateClipPath, kLayerRequestDrawing);
        case kPathTrack:
            return RunTrackProperties(shape, values, code);
        default:
            break;
        }
    } else if (!EditedAs<CPolyCurve>(shape, code)) {
        return nullptr;
    }
    CEditPathDlg dlg;
    dlg.TakeAttributes(shape);
    if (!RunModal(dlg, values, kGiveBack))
        return nullptr;
    CShape* copy = Made(shape.CreateCopy(TRUE), code);
    if (!copy)
        return nullptr;
    dlg.ApplyAttributes(*copy);
    return copy;
}

// A plain group only says what it is and changes nothing; a masked group changes the side of
// its mask that hides; a board component changes its name.
CShape* RunComponentProperties(const CGroup& group, ShapeResult* code)
{
    CCompDlg dlg;
    dlg.m_component.CopyFrom(group.GetComponent());
    if (dlg.DoModal() != IDOK)
        return nullptr;
    auto* copy = static_cast<CGroup*>(CopyOf(group, code));
    if (copy && copy->GetComponent())
        copy->GetComponent()->CopyFrom(&dlg.m_component);
    return copy;
}

CShape* RunGroupProperties(const CShape& shape, CPropertyDialogValues&, ShapeResult* code)
{
    const auto* group = EditedAs<CGroup>(shape, code);
    if (!group)
        return nullptr;
    if (group->IsComponent())
        return RunComponentProperties(*group, code);
    if (!group->IsMasked()) {
        CGroupDlg dlg;
        dlg.DoModal();
        return nullptr;
    }
    CMaskedObjectDlg dlg;
    dlg.m_maskSide = group->GetMaskSense();
    if (dlg.DoModal() != IDOK)
        return nullptr;
    auto* copy = static_cast<CGroup*>(CopyOf(*group, code));
    if (!copy)
        return nullptr;
    copy->SetMaskSense(dlg.m_maskSide);
    copy->Recalc();
    return copy;
}

}  // namespace

// The Properties forms the start-up registration hands to each kind's descriptor.
const PropertiesDialogRunner kLinePropertiesDialog = &RunLineProperties;
const PropertiesDialogRunner kArcPropertiesDialog = &RunRoundProperties<CEditArcDlg, CArc>;
const PropertiesDialogRunner kCirclePropertiesDialog = &RunRoundProperties<CEditCircleDlg, CCircle>;
const PropertiesDialogRunner kPointPropertiesDialog = &RunPointProperties;
const PropertiesDialogRunner kPathPropertiesDialog = &RunPathProperties;
const PropertiesDialogRunner kGroupPropertiesDialog = &RunGroupProperties;
const PropertiesDialogRunner kCurvePropertiesDialog = &RunCurveProperties;
const PropertiesDialogRunner kDblLinePropertiesDialog = &RunDblLineProperties;
const PropertiesDialogRunner kPadPropertiesDialog = &RunPadProperties;
const PropertiesDialogRunner kPadAdjustDialog = &RunPadAdjust;
