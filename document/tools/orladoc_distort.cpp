// Distort and Mould: the selected shapes are mapped from their extent rectangle onto another
// outline, a quadrilateral the user drags into shape or a closed boundary found in the drawing.
// Each finished distortion or mould is one undoable step.
#include <cmath>

#include "dialogs/tools/toolids.h"
#include "document/core/doclinks.h"
#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/distortids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/threedtools.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawing.h"
#include "shapes/core/transformparams.h"

namespace {

enum DistortStep : int {
    kDistortStart = 0,
    kDistortWaitCorner = 1,
    kDistortMoveCorner = 2,
};

enum MouldStep : int {
    kMouldStart = 0,
    kMouldLocateBoundary = 1,
};

// m_points of Distort: the frame's corners from 0, then the extent's starting corners.
constexpr size_t kStartBottomLeft = 4;
constexpr size_t kStartTopRight = 5;

// How a list transform combines its results: one in place of each source, or copies beside them.
constexpr int kCombineReplace = 1;
constexpr int kCombineCopies = 3;

constexpr double kCornerTolerance = 1e-6;

void EndTool(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->EndCurrentTool(0);
}

void Finish(COrlaDoc& doc)
{
    doc.m_step = kFinishedStep;
    EndTool(doc);
}

bool Near(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kCornerTolerance && std::fabs(a.y - b.y) <= kCornerTolerance;
}

// The frame dragged back to where it started leaves nothing to do.
bool CornersUnmoved(const COrlaDoc& doc)
{
    const auto& p = doc.m_points;
    const CDPoint& bl = p[kStartBottomLeft];
    const CDPoint& tr = p[kStartTopRight];
    return Near(p[0], bl) && Near(p[2], tr) && p[1].x == tr.x && p[1].y == bl.y && p[3].x == bl.x && p[3].y == tr.y;
}

// The Repeat form: copy i is the selection distorted i times, each drawn as it is made; the
// copies join the drawing on top and the source shapes stay selected.
int AddDistortedCopies(COrlaDoc& doc, const CDRect& source, const CDPoint* corners)
{
    for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;)
        doc.m_selBefore.AddShape(doc.m_selection.GetNextShape(pos));
    CTransformParams params(TRUE);
    CShapeList previous;
    int code = kResultDone;
    const CShapeList* from = &doc.m_selection;
    for (int i = 1; i <= doc.m_drawVar.m_distortCount; ++i) {
        params.ClearShapeMap();
        CShapeList working;
        working.Distort(from, &source, corners, &doc.m_intersect, doc.CurrentLayer(), &params, kCombineCopies, &code);
        doc.DrawListInViews(&working, 0);
        for (POSITION pos = working.GetHeadPosition(); pos;)
            doc.m_added.AddShape(working.GetNextShape(pos));
        // The lists only borrow the shapes m_added now holds.
        previous.RemoveAll();
        for (POSITION pos = working.GetHeadPosition(); pos;)
            previous.AddShape(working.GetNextShape(pos));
        working.RemoveAll();
        from = &previous;
    }
    previous.RemoveAll();
    return code;
}

} // namespace

void COrlaDoc::OnDistort()
{
    const int event = ToolEvent();
    if (m_step == kDistortStart) {
        CDocToolContext ctx(*this);
        if (CheckObjectLimit() || !CThreeDTools::CheckSelectionFor3D(ctx, kMsgNothingToTransform))
            return;
        EndOperation(0, 1, 1, 1, 1);
        ShowToolDialogIfWanted(TRUE);
        CDRect extent;
        m_selection.GetExtent(&extent);
        if (extent.Width() == 0.0 && extent.Height() == 0.0) {
            if (event != kEventLeaveTool)
                ErrorBox(kMsgCannotDistortPoint);
            Finish(*this);
            return;
        }
        m_distortBox.SetFromRect(extent);
        m_distortBox.Recalc();
        for (size_t i = 0; i < kDistortCornerCount; ++i)
            m_points[i] = m_distortBox.m_corners[i];
        m_points[kStartBottomLeft] = m_points[0];
        m_points[kStartTopRight] = m_points[2];
        // A right press finishes the distortion rather than cancelling the tool.
        SetNoRightMapping(1);
        NextStep(kPromptMoveDistortCorners, kRubberNone);
        PrepareFrames();
        ShowDistortFrame(TRUE);
        return;
    }
    if (event == kEventCancel) {
        // Escape abandons the frame and leaves the selection as it was.
        SetNoRightMapping(0);
        ShowDistortFrame(FALSE);
        Finish(*this);
        return;
    }
    if (m_step == kDistortWaitCorner) {
        if (event == kEventRightDown) {
            FinishDistort();
            return;
        }
        if (event != kEventLeftDown)
            return;
        SetNoRightMapping(0);
        const int corner = HitDistortFrame(m_eventPoint);
        SetHandleIndex(corner);
        if (corner < 0) {
            FinishDistort();
            return;
        }
        NextStepFrom(corner, kPromptRepositionDistortCorner, kRubberKindToolPoint, FALSE);
        m_step = kDistortMoveCorner;
        return;
    }
    if (m_step == kDistortMoveCorner && event == kEventLeftDown) {
        const int corner = m_editState.handleIndex;
        if (corner >= 0 && corner < kDistortCornerCount)
            m_points[static_cast<size_t>(corner)] = m_eventPoint;
        ShowDistortFrame(FALSE);
        m_distortBox.SetCorners(m_points.data());
        ShowDistortFrame(TRUE);
        SetNoRightMapping(1);
        NextStepFrom(corner, kPromptMoveDistortCorners, kRubberNone, FALSE);
        m_step = kDistortWaitCorner;
    }
}

void COrlaDoc::FinishDistort()
{
    SetNoRightMapping(0);
    ShowDistortFrame(FALSE);
    if (CornersUnmoved(*this)) {
        Finish(*this);
        return;
    }
    const CDPoint& bl = m_points[kStartBottomLeft];
    const CDPoint& tr = m_points[kStartTopRight];
    const CDRect source(bl.x, tr.y, tr.x, bl.y);
    const std::array<CDPoint, kDistortCornerCount> corners{m_points[0], m_points[1], m_points[2], m_points[3]};
    ClearGhosts();
    ClearUndo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    if (!m_drawVar.m_distortRepeat) {
        CTransformParams params;
        int code = kResultDone;
        if (m_added.Distort(&m_selection, &source, corners.data(), &m_intersect, CurrentLayer(), &params,
                            kCombineReplace, &code)) {
            ReportTransformResult(code);
            CommitReplacement(nullptr);
        }
    } else {
        ReportTransformResult(AddDistortedCopies(*this, source, corners.data()));
        if (m_added.HasShapes()) {
            m_drawing.AddShapes(m_added);
            MarkModified(TRUE);
            SetUndoAvailable(TRUE);
        }
    }
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    Finish(*this);
}

void COrlaDoc::OnMould()
{
    const int event = ToolEvent();
    if (m_step == kMouldStart) {
        if (CheckObjectLimit())
            return;
        if (!m_selection.HasShapes()) {
            if (event != kEventLeaveTool)
                ErrorBox(kMsgNothingToTransform);
            Finish(*this);
            return;
        }
        EndOperation(0, 1, 1, 1, 1);
        ShowToolDialogIfWanted(TRUE);
        SetPickFlags(1, 0);
        DrawListInViews(&m_selection, 1);
        NextStep(kPromptLocateFillEdge, kRubberStartPoint);
        m_step = kMouldLocateBoundary;
        return;
    }
    if (m_step != kMouldLocateBoundary)
        return;
    if (event == kEventCancel) {
        Finish(*this);
        return;
    }
    if (event != kEventLeftDown)
        return;
    // Every attempt traces into a new path: a failed one may have left part of a walk behind.
    FlushRedrawShapes();
    int message = 0;
    const BOOL found = TraceIntoPreview(&message);
    // The moulded shapes take the places of the selection, never the boundary's.
    m_boundaryInsertAt = nullptr;
    if (!found) {
        ReportTraceFailure(message);
        m_step = kMouldStart;
        SetToolEvent(kEventStartStep);
        OnMould();
        return;
    }
    MouldIntoPreview();
    Finish(*this);
}

void COrlaDoc::MouldIntoPreview()
{
    auto* boundary = dynamic_cast<CPath*>(m_previewCount > 0 ? m_previews[0] : nullptr);
    if (!boundary)
        return;
    CShape* mould = boundary;
    {
        CTransformParams rebuild;
        if (CShape* rebuilt = boundary->MakeReplacement(CurrentLayer(), &rebuild)) {
            delete boundary;
            m_previews[0] = rebuilt;
            mould = rebuilt;
        }
    }
    ClearGhosts();
    ClearUndo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    DrawShapeInViews(mould, 1);
    CTransformParams params;
    int code = kResultDone;
    // Mould keeps whatever it made and tells nothing of the shapes' result codes.
    if (!m_drawVar.m_mouldRepeat) {
        if (m_added.Mould(&m_selection, nullptr, mould, &m_intersect, CurrentLayer(), &params, kCombineReplace,
                          &code))
            CommitReplacement(nullptr);
    } else {
        for (POSITION pos = m_selection.GetHeadPosition(); pos;)
            m_selBefore.AddShape(m_selection.GetNextShape(pos));
        m_added.Mould(&m_selection, nullptr, mould, &m_intersect, CurrentLayer(), &params, kCombineCopies, &code);
        if (m_added.HasShapes()) {
            DrawListInViews(&m_added, 0);
            m_drawing.AddShapes(m_added);
            MarkModified(TRUE);
            SetUndoAvailable(TRUE);
        }
    }
    if (!CanUndo())
        ClearUndo();
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
}
