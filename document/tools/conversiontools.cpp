/*
 * Runs the selection conversions and Make Component as undoable edits of the drawing. A table
 * gives each conversion its selection test, its messages and whether it targets board objects;
 * Convert reads its row and, where the row has a warning, gets the layer from a dialog before it
 * touches the drawing. Both commands go through the document's undo record: the selection is
 * recorded first, then the shape list fills the removed and added lists. Undo is offered only when
 * the edit reports success. The two edits use different success values, so each result must be
 * compared with its own constant.
 */
#include "document/tools/conversiontools.h"

#include "dialogs/properties/convertlayerdlg.h"
#include "dialogs/properties/editgroupdlg.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/tools/tooldialogrun.h"
#include "foundation/promptids.h"
#include "shapes/compound/groupconst.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"

namespace {
// The answers of the selection's enable tests.
constexpr int kTestEmpty = 1;
constexpr int kTestNoneApplies = 2;
// The answers of the drawing's edits.
constexpr int kConversionDone = 1;
// Grouping reports success as 0 while a conversion reports it as 1, so the two constants can't
// stand in for each other.
constexpr int kGroupDone = 0;

struct ConversionRow {
    ConversionType type;
    int command;                              // also the dialog's help prompt
    // Called on the document's selection. 1 and 2 stop the conversion with a message, and any
    // other answer lets it go on.
    int (CShapeList::*test)() const;          // whether the selection holds something to convert
    int noneMessage;
    int warning;                              // 0: no layer is asked for
    bool toBoard;
};

// The rows must stay in the order of ConversionType, because RowOf uses the enum value as the
// index and never compares the type field.
constexpr ConversionRow kConversions[] = {
    {ConversionType::kToTrackArea, cmdstate::kDrawingConvert1, &CShapeList::CanConvertToPath, kStrNoFilledForTrackArea,
     kStrWarnToTrackArea, true},
    {ConversionType::kBoardToDrawing, cmdstate::kDrawingConvert2, &CShapeList::CanConvertToPad, kStrNoPadsOrTracks,
     kStrWarnPadsToDrawing, false},
    {ConversionType::kTrackAreaToDrawing, cmdstate::kDrawingConvert3, &CShapeList::CanConvertFromBoard, kStrNoTrackAreas,
     kStrWarnAreasToDrawing, false},
    {ConversionType::kToTracks, cmdstate::kDrawingConvert4, &CShapeList::CanConvertToTrack, kStrNoUnfilledForTracks,
     kStrWarnToTracks, true},
    {ConversionType::kToSingleLine, cmdstate::kPathConvert1, &CShapeList::CanConvertToSingleLine, kStrNoDoubleLines, 0, false},
    {ConversionType::kToDoubleLine, cmdstate::kPathConvert2, &CShapeList::CanConvertToDoubleLine, kStrNoneForDoubleLine, 0,
     false},
};

// kToTracks has the value 3 and so picks the fourth row, the one with kDrawingConvert4. A new enum
// value needs its row at the same position.
const ConversionRow& RowOf(ConversionType type) { return kConversions[static_cast<int>(type)]; }

// Appends to selBefore without emptying it, so both callers clear the undo first. It must also run
// before the edit, which is handed the same selection.
void RecordSelectionBefore(COrlaDoc& doc)
{
    for (POSITION pos = doc.Selection().GetHeadPosition(); pos;)
        doc.UndoRecord().selBefore.AddShape(doc.Selection().GetNextShape(pos));
}
}  // namespace

void CConversionTools::EndTool()
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

bool CConversionTools::ChooseLayer(ConversionType type, int* layerId)
{
    COrlaDoc& d = m_doc;
    const ConversionRow& row = RowOf(type);
    CDrawVar& v = d.m_drawVar;
    // Conversions to board objects offer the standard board layers even where the drawing
    // has none yet; they join the drawing once the layer is chosen.
    CLayerListD offered;
    // The dialog works on a copy, so board layers added for the offer don't reach the drawing when
    // the user cancels.
    int failed = 0;
    offered.Copy(&d.m_drawing.m_layers, TRUE, &failed);
    if (row.toBoard)
        offered.EnsureBoardLayers(TRUE);
    CConvertLayerDlg dlg;
    dlg.HelpPromptId = row.command;
    dlg.m_warningId = row.warning;
    dlg.m_toBoard = row.toBoard ? 1 : 0;
    dlg.m_layers = &offered;
    dlg.m_lineTypes = &d.m_drawing.m_lineTypes;
    dlg.Units = &d.m_drawSet.m_units;
    dlg.m_layerShown = 1;
    dlg.m_lineShown = dlg.m_fillShown = 0;
    // The remembered layer when the list offers it, else the solder side or the current layer.
    const int kind = row.toBoard ? kLayerRequestTrack : kLayerRequestDrawing;
    // Board and drawing conversions remember their layers separately, so choosing one for tracks
    // doesn't change the default for drawing objects.
    const int remembered = row.toBoard ? v.m_boardLayer : v.m_drawingLayer;
    const CLayer* layer = offered.FindById(remembered);
    dlg.m_layerId = layer && layer->IsKindCompatible(kind) ? remembered
                                                           : (row.toBoard ? static_cast<int>(kLayerSolderSide) : d.CurrentLayer());
    // On cancel neither layerId, the remembered layer nor the drawing's layer list has been
    // changed.
    if (RunToolDialogModal(dlg) != IDOK)
        return false;
    *layerId = dlg.m_layerId;
    if (row.toBoard) {
        v.m_boardLayer = dlg.m_layerId;
        d.m_drawing.m_layers.EnsureBoardLayers(TRUE);
    } else {
        v.m_drawingLayer = dlg.m_layerId;
    }
    return true;
}

void CConversionTools::Convert(ConversionType type)
{
    COrlaDoc& d = m_doc;
    const ConversionRow& row = RowOf(type);
    // The row's test is a pointer to a member function, hence the call through .* on the
    // selection.
    switch ((d.Selection().*row.test)()) {
    case kTestEmpty:
        d.ErrorBox(kStrNothingSelected);
        EndTool();
        return;
    case kTestNoneApplies:
        d.ErrorBox(row.noneMessage);
        EndTool();
        return;
    default:
        break;
    }
    int layerId = kLayerAny;
    // The two path conversions have warning 0, so the dialog is skipped and layerId stays
    // kLayerAny.
    if (row.warning && !ChooseLayer(type, &layerId)) {
        EndTool();
        return;
    }
    CDocFrameLink* f = d.Frame();
    if (f)
        f->ClearEntryFields();
    // The order matters: the old undo is cleared, the selection is recorded, and only then does
    // the conversion fill removed and added.
    d.ClearUndo();
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    RecordSelectionBefore(d);
    const int result = d.m_drawing.m_shapes.ConvertSelection(static_cast<int>(type), &d.Selection(), &d.UndoRecord().removed,
                                                             &d.UndoRecord().added, &d.m_drawSet, &d.m_drawing.m_layers, layerId);
    // added now holds the results, and the loop finishes them before the document is told that the
    // list was edited.
    for (POSITION pos = d.UndoRecord().added.GetHeadPosition(); pos;) {
        CShape* s = d.UndoRecord().added.GetNextShape(pos);
        if (!s)
            continue;
        if (type == ConversionType::kToTrackArea)
            s->SetLayer(layerId, &d.m_drawing.m_layers);
        // A shape drawn without a line width becomes a track of the current track width.
        if (type == ConversionType::kToTracks && s->IsTrackPath() && !(s->GetPen().m_width > 0.0)) {
            CShapePen pen = s->GetPen();
            pen.m_width = d.m_drawVar.m_trackWidth;
            s->SetPenRecalc(pen);
        }
    }
    d.AfterDrawingListEdit();
    if (result == kConversionDone) {
        d.SetUndoAvailable(TRUE);
    } else {
        // The drawing could not take every result: it is left as it was.
        d.ClearUndo();
        // The wait is ended before the message box opens, so the user doesn't answer it under the
        // calculating prompt.
        d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
        if (f) {
            f->Beep();
            f->MessageBoxTitled(kStrConversionIncomplete, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        }
    }
    d.RedrawSelection(&d.UndoRecord().selBefore, 1);
    d.RedrawSelection(&d.UndoRecord().added, 1);
    if (row.warning && f)
        f->RefreshLayerBoxes();
    d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    d.MarkModified(TRUE);
    EndTool();
}

// Groups the selection into one component described by the dialog. The test comes before the
// dialog, so nobody fills it in for a selection that can't be used.
void CConversionTools::OnMakeComponent()
{
    COrlaDoc& d = m_doc;
    CDocFrameLink* f = d.Frame();
    if (f && !f->OffersCommand(cmdstate::kMakeComponent))
        return;
    switch (d.m_drawing.m_shapes.CanMakeComponent(&d.Selection())) {
    case kTestEmpty:
        d.ErrorBox(kStrNothingSelected);
        EndTool();
        return;
    case kTestNoneApplies:
        d.ErrorBox(kStrAlreadyAComponent);
        return;
    default:
        break;
    }
    CCompDlg dlg;
    if (RunToolDialogModal(dlg) != IDOK)
        return;
    d.BeginWait(TRUE, kPromptMakingComponent, 0);
    d.ClearUndoKeepRedo();
    // The selection is put into the order of the drawing's list before it is recorded and grouped,
    // so both steps see the shapes in that order and not in the order they were picked.
    d.Selection().ReorderByList(&d.m_drawing.m_shapes);
    RecordSelectionBefore(d);
    const int result = d.m_drawing.m_shapes.GroupSelection(&d.Selection(), &d.UndoRecord().removed, &d.UndoRecord().added, kGroupComponent,
                                                           &dlg.m_component, TRUE, 0, FALSE, 0);
    d.AfterDrawingListEdit();
    if (result != kGroupDone) {
        // The shapes are back in their places; no step is left to undo.
        d.ClearUndo();
        d.BeginWait(FALSE, kPromptMakingComponent, 0);
        d.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    // Undo becomes available only here, after the grouping is known to have succeeded.
    d.SetUndoAvailable(TRUE);
    d.RedrawSelection(&d.UndoRecord().added, 1);
    d.LeaveTool();
    d.CheckObjectLimit();
    d.MarkModified(TRUE);
    d.BeginWait(FALSE, kPromptMakingComponent, 0);
}
