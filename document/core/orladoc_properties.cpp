// Properties of the selected shape: the shape's own dialog on a copy of it, and the result put
// in its place in the drawing order as one undoable step.
#include "document/core/orladoc.h"
#include "shapes/core/layerprofile.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shape.h"
#include "shell/shellstringids.h"   // arrange and group commands

namespace {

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

// What a shape's dialog is handed: the drawing's layers, line types and units, and the settings
// the dialogs remember between runs.
CPropertyDialogValues COrlaDoc::PropertyDialogValues()
{
    CPropertyDialogValues values;
    values.layers = &m_drawing.m_layers;
    values.lineTypes = &m_drawing.m_lineTypes;
    values.units = &m_drawSet.m_units;
    values.origin = m_drawSet.m_origin;
    values.layerScheme = LayerProfile().layerScheme;
    values.makeLayersAsDrawing = LayerProfile().makeLayersAsDrawing;
    values.maxPrecision = m_propertiesMaxPrecision;
    values.lineWidth = m_drawVar.m_thickWidth;
    values.hasFillSettings = TRUE;
    values.brushes = {m_drawVar.m_solidBrush, m_drawVar.m_hatchBrush, m_drawVar.m_gradBrush,
                      m_drawVar.m_textureBrush, m_drawVar.m_patternBrush};
    values.fillValue = m_drawVar.m_fillDlgWidth;
    values.padDefinitions = &m_drawing.m_padDefinitions;
    return values;
}

void COrlaDoc::KeepPropertyDialogValues(const CPropertyDialogValues& values)
{
    m_propertiesMaxPrecision = values.maxPrecision;
    m_drawVar.m_thickWidth = values.lineWidth;
    if (values.hasFillSettings) {
        m_drawVar.m_solidBrush.CopyFrom(values.brushes[0]);
        m_drawVar.m_hatchBrush.CopyFrom(values.brushes[1]);
        m_drawVar.m_gradBrush.CopyFrom(values.brushes[2]);
        m_drawVar.m_textureBrush.CopyFrom(values.brushes[3]);
        m_drawVar.m_patternBrush.CopyFrom(values.brushes[4]);
        m_drawVar.m_fillDlgWidth = values.fillValue;
    }
}

void COrlaDoc::OnProperties()
{
    if (m_selection.GetCount() != 1)
        return;
    POSITION pos = m_selection.GetHeadPosition();
    CShape* shape = m_selection.GetNextShape(pos);
    if (!shape)
        return;
    // >>> arrange and group commands: the edition filter >>>
    if (!CanShowProperties(shape)) {
        if (CDocFrameLink* f = Frame())
            f->MessageBoxId(IDS_OTHER_PROGRAM_PROPERTIES, MB_OK);
        return;
    }
    // <<< end of the edition filter <<<

    CPropertyDialogValues values = PropertyDialogValues();
    ShapeResult code = kResultDone;
    CShape* result = shape->EditWithDialog(&values, &code);
    KeepPropertyDialogValues(values);
    if (const int message = MessageForResult(code))
        ErrorBox(message);
    if (!result)
        return;

    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ClearUndo();
    RedrawShape(shape, 1);
    m_selBefore.AddShape(shape);
    m_removed.AddShape(shape);
    CShapeList replacement;
    replacement.AddShape(result);
    m_drawing.ReplaceShapeByList(shape, &replacement);
    replacement.RemoveAll();
    m_added.AddShape(result);
    m_selection.RemoveAll();
    m_selection.AddShape(result);
    RedrawShape(result, 1);
    SetUndoAvailable(FALSE);
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
}
