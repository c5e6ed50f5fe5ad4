#include "dialogs/properties/propertydialogs.h"

#include <memory>
#include <new>
#include <type_traits>

#include "dialogs/properties/editarcdlg.h"      // arc and circle properties
#include "dialogs/properties/editcircledlg.h"   // arc and circle properties
#include "dialogs/properties/editlinedlg.h"
#include "dialogs/properties/perspdlg.h"   // 3D effects
#include "platform/ui/dialog.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// The result of an OK: a point where the working copy collapsed, else a copy of it. A
// Properties result carries the layer, line and fill chosen in the dialog.
CShape* ResultOf(const CShape& working, const CEditShapeDlg& dlg, ShapeResult* code)
{
    try {
        if (working.IsDegenerate()) {
            CSinglePoint point;
            if (working.ToSinglePoint(&point)) {
                auto* result = new CSinglePoint(point.Point(), dlg.m_pen, dlg.m_brush, dlg.m_layerId, point.Style());
                return result;
            }
        }
        if (auto* copy = static_cast<CShape*>(working.Duplicate()))
            return copy;
    } catch (const std::bad_alloc&) {
    }
    if (code)
        *code = kResultNoMemory;
    return nullptr;
}

CShape* RunLineProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    const auto* line = dynamic_cast<const CLine*>(&shape);
    if (!line) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    CEditLineDlg dlg;
    dlg.m_line.SetPoints(line->Start(), line->End());
    dlg.m_line.SetLayer(line->GetLayer(), nullptr);
    dlg.m_line.SetPenAndBrushRecalc(line->GetPen(), line->GetBrush());
    // The line hands over no remembered fill settings: its fill dialog starts from empty ones.
    values.hasFillSettings = FALSE;
    dlg.TakeValues(values);
    dlg.m_maxPrecision = values.maxPrecision;
    if (dlg.DoModal() != IDOK)
        return nullptr;
    values.maxPrecision = dlg.m_maxPrecision;
    dlg.GiveValues(values);
    return ResultOf(dlg.m_line, dlg, code);
}

// >>> arc and circle properties >>>
// Runs a round kind's dialog on a copy of the shape; the dialog's class says which kind.
template <class Dialog, class Kind>
CShape* RunRoundProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    const auto* round = dynamic_cast<const Kind*>(&shape);
    if (!round) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    Dialog dlg;
    if constexpr (std::is_same_v<Kind, CArc>)
        dlg.TakeArc(*round);
    else
        dlg.TakeCircle(*round);
    values.hasFillSettings = FALSE;
    dlg.TakeValues(values);
    dlg.m_maxPrecision = values.maxPrecision;
    if (dlg.DoModal() != IDOK)
        return nullptr;
    values.maxPrecision = dlg.m_maxPrecision;
    dlg.GiveValues(values);
    if constexpr (std::is_same_v<Kind, CArc>)
        return ResultOf(dlg.m_arc, dlg, code);
    else
        return ResultOf(dlg.m_circle, dlg, code);
}
// <<< end of the arc and circle properties <<<

}  // namespace

void RegisterPropertyDialogs()
{
    RegisterPropertiesDialog(RUNTIME_CLASS(CLine), RunLineProperties);
    // >>> arc and circle properties >>>
    RegisterPropertiesDialog(RUNTIME_CLASS(CArc), RunRoundProperties<CEditArcDlg, CArc>);
    RegisterPropertiesDialog(RUNTIME_CLASS(CCircle), RunRoundProperties<CEditCircleDlg, CCircle>);
    // <<< end of the arc and circle properties <<<
    // >>> 3D effects >>>
    RegisterPerspPropertyDialogs();
    // <<< end of the 3D effects <<<
}
