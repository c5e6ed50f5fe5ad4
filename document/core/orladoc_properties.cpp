// Properties of the selected shape: the shape's own dialog on a copy of it, and the result put
// in its place in the drawing order as one undoable step.
#include <string_view>

#include "document/core/orladoc.h"
#include "document/core/propertyvalues.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shape.h"
#include "shell/shellstringids.h"   // arrange and group commands

namespace {

// Zero means there is nothing to show, which covers success and any code not listed.
int MessageForResult(ShapeResult code)
{
    switch (static_cast<int>(code)) {
    case kResultNoMemory: return IDS_NEW_OBJECT_FAILED;
    case kResultCannotApply: return IDS_COORDINATES_OVER_LIMITS;
    case kResultNotSupported: return IDS_TRANSFORM_UNDEFINED;
    case kResultAborted: return IDS_USER_ABORTED;
    case kResultLocateFailed: return IDS_LOCATION_FAILED;
    default: return 0;
    }
}

}  // namespace

CPropertyDialogValues PropertyValuesOf(const COrlaDoc& doc)
{
    // The dialogs may change the drawing's layers and line types, never the document itself.
    auto& d = const_cast<COrlaDoc&>(doc);
    CPropertyDialogValues values;
    // Layers, line types, units and pad definitions are handed over as pointers into the document,
    // so it must outlive the values, and a change made through them is in the document at once,
    // whatever the dialog returns.
    values.layers = &d.m_drawing.m_layers;
    values.lineTypes = &d.m_drawing.m_lineTypes;
    values.units = &d.m_drawSet.m_units;
    values.origin = doc.m_drawSet.m_origin;
    values.layerScheme = LayerProfile().layerScheme;
    values.makeLayersAsDrawing = LayerProfile().makeLayersAsDrawing;
    values.maxPrecision = doc.m_propertiesMaxPrecision;
    values.lineWidth = doc.m_drawVar.m_thickWidth;
    values.hasFillSettings = TRUE;
    // The order is a contract with TakeBackPropertyValues, which reads these back by index 0 to 4.
    values.brushes = {doc.m_drawVar.m_solidBrush, doc.m_drawVar.m_hatchBrush, doc.m_drawVar.m_gradBrush,
                      doc.m_drawVar.m_textureBrush, doc.m_drawVar.m_patternBrush};
    values.fillValue = doc.m_drawVar.m_fillDlgWidth;
    values.padDefinitions = &doc.m_drawing.m_padDefinitions;
    return values;
}

// Only the precision, line width and fill settings come back; the origin and the layer options are
// passed one way.
void TakeBackPropertyValues(COrlaDoc& doc, const CPropertyDialogValues& values)
{
    doc.m_propertiesMaxPrecision = values.maxPrecision;
    doc.m_drawVar.m_thickWidth = values.lineWidth;
    if (values.hasFillSettings) {
        doc.m_drawVar.m_solidBrush.CopyFrom(values.brushes[0]);
        doc.m_drawVar.m_hatchBrush.CopyFrom(values.brushes[1]);
        doc.m_drawVar.m_gradBrush.CopyFrom(values.brushes[2]);
        doc.m_drawVar.m_textureBrush.CopyFrom(values.brushes[3]);
        doc.m_drawVar.m_patternBrush.CopyFrom(values.brushes[4]);
        doc.m_drawVar.m_fillDlgWidth = values.fillValue;
    }
}

// The dialog yields a separate shape and the selected one stays untouched, so a null result leaves
// before the undo record or the drawing order is changed. Otherwise the old shape moves to the
// undo record and the new one takes its place in the drawing and the selection.
void COrlaDoc::OnProperties()
{
    if (Selection().GetCount() != 1)
        return;
    POSITION pos = Selection().GetHeadPosition();
    CShape* shape = Selection().GetNextShape(pos);
    if (!shape)
        return;
    // arrange and group commands: the edition filter
    if (!CanShowProperties(shape)) {
        if (CDocFrameLink* f = Frame())
            f->MessageBoxId(IDS_OTHER_PROGRAM_PROPERTIES, MB_OK);
        return;
    }

    CPropertyDialogValues values = PropertyValuesOf(*this);
    ShapeResult code = kResultDone;
    CShape* result = shape->EditWithDialog(&values, &code);
    // Done before the result is looked at, so settings changed in the dialog are taken over even
    // when no new shape comes back.
    TakeBackPropertyValues(*this, values);
    // A message does not stop the replacement by itself; only a missing result does.
    if (const int message = MessageForResult(code))
        ErrorBox(message);
    if (!result)
        return;

    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    // Must come before the record is filled below, or it would discard the shapes this step needs
    // for undoing.
    ClearUndo();
    // The frame round the selection is the old shape's until it is fitted to the new one.
    const bool frameShown = m_editState.frameShown != 0;
    if (frameShown)
        RedrawTransformFrame(1);
    // The old shape's area is redrawn while it is still in the drawing, the new one's after the
    // exchange.
    RedrawShape(shape, 1);
    m_undoRecord.selBefore.AddShape(shape);
    // The record keeps the old shape for undo, so it must not be deleted here.
    m_undoRecord.removed.AddShape(shape);
    CShapeList replacement;
    replacement.AddShape(result);
    m_drawing.ReplaceShapeByList(shape, &replacement);
    // The new shape is in the drawing now; the temporary list lets go of it before going out of
    // scope.
    replacement.RemoveAll();
    m_undoRecord.added.AddShape(result);
    // The selection has to hold the new shape before the frame is fitted, since the fit is taken
    // from the selection.
    Selection().RemoveAll();
    Selection().AddShape(result);
    if (frameShown) {
        FitFrameRectToSelection();
        m_selectionState.TransformFrame().SetCentreFromRect();
        RedrawTransformFrame(1);
    }
    RedrawShape(result, 1);
    SetUndoAvailable(FALSE);
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
}

// ---- the edition's filter ---------------------------------------------------------------------

namespace {

// Walks from the shape's runtime class up through its bases, so a derived class answers to its
// base's name as well. A null shape matches nothing.
bool IsOfClass(const CShape* shape, std::string_view name)
{
    for (const CRuntimeClass* c = shape ? shape->GetRuntimeClass() : nullptr; c; c = c->m_pBaseClass)
        if (name == c->m_lpszClassName)
            return true;
    return false;
}

// Gives -1 for a shape that is not a path, so callers test for a path with pathKind >= 0.
int PathKindOf(CShape* shape)
{
    const CPath* path = AsPath(shape);
    return path ? path->GetKind() : -1;
}

BOOL HoldsBitmap(const CShape* shape)
{
    int count = 0;
    return shape && const_cast<CShape*>(shape)->GetBitmapShape(&count) != nullptr && count > 0;
}

}  // namespace

// The refusals are independent and one match is enough; with none switched on, every shape but
// null is allowed.
BOOL COrlaDoc::CanShowProperties(const CShape* shape) const
{
    if (!shape)
        return FALSE;
    auto* s = const_cast<CShape*>(shape);
    const int pathKind = PathKindOf(s);
    const auto& refuse = m_propertiesRefusals;
    // Text passing this test must still get past the refusals below.
    if (m_propertiesTextOnly && !IsOfClass(shape, "CText"))
        return FALSE;
    // Takes in a path of whatever kind that holds a bitmap, while the next refusal looks for
    // bitmaps only in paths of kind kPathDrawing.
    if (refuse[0] && (IsOfClass(shape, "COSBitmap") || (pathKind >= 0 && HoldsBitmap(shape))))
        return FALSE;
    if (refuse[1] && (pathKind == kPathClip || (pathKind == kPathDrawing && HoldsBitmap(shape)) || shape->CanUnmask()))
        return FALSE;
    if (refuse[2] && (IsOfClass(shape, "CPad") || pathKind == kPathTrack || pathKind == kPathTrackArea))
        return FALSE;
    if (refuse[3] && IsOfClass(shape, "CDim"))
        return FALSE;
    if (refuse[4] && IsOfClass(shape, "CPersp"))
        return FALSE;
    if (refuse[5] && IsOfClass(shape, "CDblLine"))
        return FALSE;
    return TRUE;
}
