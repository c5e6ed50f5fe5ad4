// The document's side of the region services: a region drawn with the document's own drawing
// tools and handed back as a clip path, the shapes found in it, and edits that put new shapes
// in the places of old ones as one undoable step.
#include <new>
#include <vector>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/clipids.h"
#include "document/tools/cliptools.h"
#include "document/tools/curvetools.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/roundtools.h"
#include "document/tools/shapetools.h"
#include "document/tools/shapetoolids.h"
#include "document/tools/tooldialogrun.h"
#include "document/tools/tooldialogs.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/shapelist.h"

using namespace cliptools;


// Lets the user draw a region with the ordinary drawing tools, finds the shapes in it and replaces
// shapes by their pieces as one undoable step. DrawRegion passes control to the tool for the
// region kind and returns null until that tool has reached its last step; then it turns the tool's
// preview into a clip path the caller owns. CollectInRegion picks shapes by that path,
// ReplaceInPlace swaps each and fills the undo record, and CommitInPlace closes the step after the
// last swap. The remaining methods serve prompts, messages and dialogs.
CShape* CDocToolContext::DrawRegion(int regionKind)
{
    COrlaDoc& d = m_doc;
    d.SetTopAreaMode(1);
    d.ToolState().buildPath = regionKind == kRegionClipBox || regionKind == kRegionDeleteBox ? 0 : 1;
    // The step at which the circle, ellipse, polygon and star tools are done; the box and path
    // cases set their own, as those tools end on a different step.
    int finished = kRegionFinishedStep;
    switch (regionKind) {
    case kRegionClipBox:
        d.Tools().Get<CShapeTools>().RunRectangleTool(*this, kRectangleClip, kPromptClipBoxFirst, kPromptClipBoxSecond);
        finished = kRectangleDone;
        break;
    case kRegionDeleteBox:
        d.Tools().Get<CShapeTools>().RunRectangleTool(*this, kRectangleClip, kPromptDeleteBoxFirst, kPromptDeleteBoxSecond);
        finished = kRectangleDone;
        break;
    case kRegionCircle: d.Tools().Get<CRoundTools>().OnDrawCircleCentrePoint(*this); break;
    case kRegionEllipse: d.Tools().Get<CShapeTools>().DrawEllipseInBox(*this); break;
    case kRegionPolygon: d.Tools().Get<CShapeTools>().DrawPolygonByCentre(*this, 1); break;
    case kRegionStar: d.Tools().Get<CShapeTools>().DrawStar(*this, 1); break;
    case kRegionLasso:
        d.Tools().Get<CCurveTools>().OnDrawPath(*this, kPathTypeLasso, kPathClip);
        finished = kPathHandedBackStep;
        break;
    case kRegionArea:
        d.Tools().Get<CCurveTools>().OnDrawPath(*this, kPathTypeArea, kPathClip);
        finished = kPathHandedBackStep;
        break;
    default: return nullptr;
    }
    // The step alone is not enough: a tool may finish without leaving a shape.
    if (d.ToolState().step != finished || d.ToolState().previewCount < 1 || !d.ToolState().previews[0])
        return nullptr;
    CShape* shape = d.ToolState().previews[0];
    // The shape is taken out of the previews before the state is reset, so that only this method
    // holds it when it is deleted below.
    d.ToolState().previews[0] = nullptr;
    d.ToolState().previewCount = 0;
    d.ToolState().previewMode = 0;
    d.ToolState().buildPath = 0;
    d.ToolState().step = 0;
    // The outline as a closed clip path; one that crosses itself keeps its even-odd area.
    CShape* region = NewClipPathOf(*shape);
    // The clip path is a new shape, so the drawn outline is no longer needed, whether or not the
    // conversion worked.
    delete shape;
    if (!region)
        d.ErrorBox(kStrRegionCrossesItself);
    return region;
}

void CDocToolContext::CollectInRegion(CShape* region, bool crossing, CShapeList& out)
{
    if (!region)
        return;
    CDRect box = region->DisplayExtent();
    std::vector<CShape*> near;
    // A coarse search by the region's box comes first, so the costly exact tests run on few
    // shapes.
    m_doc.m_drawing.CollectNear(box, near);
    CIntersectParams& ip = m_doc.m_intersect;
    const CLayerList* layers = &m_doc.m_drawing.m_layers;
    for (CShape* s : near) {
        // Shapes on hidden or locked layers are never found.
        if (!s || s == region || !s->IsOnVisibleLayer(layers) || !s->IsOnEditableLayer(layers))
            continue;
        // A shape half in the region is found when crossing is true, but not when it is false, as
        // it then has to lie wholly inside.
        if (crossing ? s->Overlaps(region, &ip, FALSE) : s->LiesInside(region, &ip, FALSE))
            out.AddShape(s);
    }
}

CShape* CDocToolContext::LocateAtPoint() { return m_doc.LocateShape(m_doc.ToolState().eventPoint, 0, nullptr); }

void CDocToolContext::PutInDrawingOrder(CShapeList& shapes) { shapes.ReorderByList(&m_doc.m_drawing.m_shapes); }

// Swaps a shape for its pieces at the same place in the drawing. Cutting S into P1 and P2 records
// S as removed and P1 and P2 as added; with no pieces S simply goes. A selected shape leaves the
// selection and is noted in selBefore, so undo can select it again.
void CDocToolContext::ReplaceInPlace(CShape* shape, CShapeList& pieces)
{
    if (m_doc.Selection().ContainsShape(shape)) {
        m_doc.UndoRecord().selBefore.AddShape(shape);
        m_doc.Selection().RemoveListed(&m_doc.UndoRecord().selBefore);
    }
    m_doc.UndoRecord().removed.AddShape(shape);
    m_doc.m_drawing.ReplaceShapeByList(shape, pieces.HasShapes() ? &pieces : nullptr);
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        m_doc.UndoRecord().added.AddShape(pieces.GetNextShape(pos));
    // The drawing holds the pieces now, so the caller's list is emptied without deleting them.
    pieces.RemoveAll();
}

void CDocToolContext::CommitInPlace()
{
    // A refused step ends here, before the document is marked as modified.
    if (m_doc.RefuseStepPastCoordinateRange())
        return;
    // The removed shapes are redrawn too, since the area they covered may reach beyond the new
    // pieces.
    m_doc.RedrawSelection(&m_doc.UndoRecord().removed, 1);
    m_doc.RedrawSelection(&m_doc.UndoRecord().added, 1);
    m_doc.SetUndoAvailable(FALSE);
    m_doc.MarkModified(TRUE);
}

CShape* CDocToolContext::HiddenPartOf(CShape* shape)
{
    return shape ? shape->DuplicateHiddenPart(&m_doc.m_drawing.m_layers) : nullptr;
}

// Without a frame there is no window to show the message, and it is dropped.
void CDocToolContext::InformationBox(int messageId, UINT icon)
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->MessageBoxTitled(messageId, IDS_PROMPT_INFORMATION, MB_OK | icon);
}

bool CDocToolContext::DialogsPopUp() const
{
    const CDrawDisplay* d = m_doc.Display();
    // Either setting is enough; with no display settings the answer is false.
    return d && (d->m_modalDialogs || d->m_autoPopUp);
}

bool CDocToolContext::RunDialog(int settingsId) { return CToolDialogs::RunDialog(*this, settingsId); }

void CDocToolContext::SetPromptText(const CString& text)
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->SetPromptText(text);
}

bool CDocToolContext::EscapePressed()
{
    int pressed = 0;
    PollAbort(kAbortOnEscape, &pressed);
    return pressed != 0;
}

void CDocToolContext::HoldViewPaints(bool hold)
{
    if (hold)
        m_doc.HoldViewPaints();
    else
        m_doc.ReleaseViewPaints();
}

int CDocToolContext::RunModal(CDialog& dialog) { return RunToolDialogModal(dialog); }
const CDrawDisplay* CDocToolContext::DisplaySettings() const { return m_doc.Display(); }
