/*
 * Runs the Adjust form for one segment or point and returns the result as a new shape, leaving the
 * original untouched. RunAdjust does the shared work: it checks the kind, fills the dialog's
 * working shape, shows the form and duplicates what comes back. The functions per kind supply how
 * the shape is loaded and which dialog member holds it, and the line and point versions rebuild
 * the result afterwards. The exported constants at the end are the way in from outside. The caller
 * owns a returned shape; null means cancelled or failed, and the result code tells which.
 */
#include "dialogs/properties/adjustdialogs.h"

#include <new>

#include "dialogs/properties/editarcdlg.h"
#include "dialogs/properties/editcircledlg.h"
#include "dialogs/properties/editcurvedlg.h"
#include "dialogs/properties/editlinedlg.h"
#include "dialogs/properties/editpointdlg.h"
#include "platform/ui/dialog.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// The dialog edits a working copy of the segment; on OK the copy is the adjusted segment. Only
// the geometry changes: the layer, line and fill are the segment's own.
template <class Dialog, class Kind, class Take, class Working>
CShape* RunAdjust(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code, Take take, Working working)
{
    // Stays in force on Cancel, so a null return with kResultDone means that the user backed out,
    // not that something failed.
    if (code)
        *code = kResultDone;
    const auto* segment = dynamic_cast<const Kind*>(&shape);
    if (!segment) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    Dialog dlg;
    take(dlg, *segment);
    // Cleared before TakeValues, so that the form is handed values without fill settings.
    values.hasFillSettings = FALSE;
    dlg.TakeValues(values);
    dlg.m_maxPrecision = values.maxPrecision;
    if (dlg.DoModal() != IDOK)
        return nullptr;
    // Carried back on OK alone; after Cancel the caller's precision is unchanged.
    values.maxPrecision = dlg.m_maxPrecision;
    CShape& result = working(dlg);
    // Pen, brush and layer come from the original shape, overriding whatever the working copy
    // picked up in the dialog.
    result.SetPenAndBrush(shape.GetPen(), shape.GetBrush());
    result.SetLayer(shape.GetLayer(), nullptr);
    result.Recalc();
    // The working shape is a member of the local dialog and ends with this function, so the caller
    // gets a duplicate on the heap.
    auto* copy = static_cast<CShape*>(result.Duplicate());
    if (!copy && code)
        *code = kResultNoMemory;
    return copy;
}

CShape* AdjustArc(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunAdjust<CAdjustArcDlg, CArc>(
        shape, values, code, [](CAdjustArcDlg& d, const CArc& a) { d.TakeArc(a); },
        [](CAdjustArcDlg& d) -> CShape& { return d.m_arc; });
}

CShape* AdjustCircle(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunAdjust<CAdjustCircleDlg, CCircle>(
        shape, values, code, [](CAdjustCircleDlg& d, const CCircle& c) { d.TakeCircle(c); },
        [](CAdjustCircleDlg& d) -> CShape& { return d.m_circle; });
}

template <class Dialog>
CShape* AdjustCurveOf(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunAdjust<Dialog, CCurve>(
        shape, values, code,
        [](Dialog& d, const CCurve& c) {
            // The whole curve is copied, not just its end points, and recalculated before the form
            // opens on it.
            d.m_curve.CopyFrom(c);
            d.m_curve.Recalc();
        },
        [](Dialog& d) -> CShape& { return d.m_curve; });
}

CShape* AdjustCurve(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    const auto* curve = dynamic_cast<const CCurve*>(&shape);
    // Tested ahead of RunAdjust, whose own check would let through a CCurve that is not a Bezier.
    // The degree then picks the form: cubic has its own, and the other Beziers share the second.
    if (!curve || !curve->IsBezier()) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    return curve->Degree() == kCurveCubic ? AdjustCurveOf<CAdjustBezSegDlg>(shape, values, code)
                                          : AdjustCurveOf<CAdjustQBSegDlg>(shape, values, code);
}

// A line whose two ends were typed onto one another becomes a point in the line's place.
CShape* AdjustLine(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    CShape* adjusted = RunAdjust<CAdjustLineDlg, CLine>(
        shape, values, code, [](CAdjustLineDlg& d, const CLine& l) { d.m_line.SetPoints(l.Start(), l.End()); },
        [](CAdjustLineDlg& d) -> CShape& { return d.m_line; });
    // Both the null of a cancelled form and an ordinary line leave here; only a line with both
    // ends typed as, say, (10, 10) goes on to become a point.
    if (adjusted == nullptr || !adjusted->IsDegenerate())
        return adjusted;
    const auto* line = static_cast<const CLine*>(adjusted);
    CShape* point = nullptr;
    try {
        point = new CSinglePoint(line->Start(), shape.GetPen(), shape.GetBrush(), shape.GetLayer(), 0);
    } catch (const std::bad_alloc&) {
        if (code)
            *code = kResultNoMemory;
    }
    // The start point has been read by now. The collapsed line is deleted even if the point could
    // not be allocated, and the caller then gets null with kResultNoMemory.
    delete adjusted;
    return point;
}

// Only the position moves: the point keeps its line, layer and style.
CShape* AdjustPoint(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    // Not tested here: for a shape that is no CSinglePoint, RunAdjust returns null, and the
    // function leaves before point is used.
    const auto* point = dynamic_cast<const CSinglePoint*>(&shape);
    CShape* adjusted = RunAdjust<CAdjustSinglePointDlg, CSinglePoint>(
        shape, values, code, [](CAdjustSinglePointDlg& d, const CSinglePoint& p) { d.m_point.CopyFrom(p); },
        [](CAdjustSinglePointDlg& d) -> CShape& { return d.m_point; });
    if (adjusted == nullptr)
        return nullptr;
    CShape* result = nullptr;
    try {
        // Takes the position alone from the edited copy; pen, brush, layer and style are read from
        // the original.
        result = new CSinglePoint(static_cast<const CSinglePoint*>(adjusted)->Point(), shape.GetPen(), shape.GetBrush(),
                                  shape.GetLayer(), point->Style());
    } catch (const std::bad_alloc&) {
        if (code)
            *code = kResultNoMemory;
    }
    delete adjusted;
    return result;
}

} // namespace

// A const at namespace scope is local to its source file by default; the extern declarations in
// the included header are what make these five visible to others.
const PropertiesDialogRunner kLineAdjustDialog = &AdjustLine;
const PropertiesDialogRunner kPointAdjustDialog = &AdjustPoint;
const PropertiesDialogRunner kArcAdjustDialog = &AdjustArc;
const PropertiesDialogRunner kCircleAdjustDialog = &AdjustCircle;
const PropertiesDialogRunner kCurveAdjustDialog = &AdjustCurve;
