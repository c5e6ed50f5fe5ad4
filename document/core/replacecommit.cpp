#include "document/core/replacecommit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dialogs/tools/transformfailuredlg.h"
#include "document/core/orladoc.h"
#include "document/core/replacelisted.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

namespace {

int RunFailureDialog(CTransformFailureDlg& dlg)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        return frame->RunModal(dlg);
    return static_cast<int>(dlg.DoModal());
}

} // namespace

bool CReplaceCommit::Accept(int code, bool redraw) { return Accept(std::vector<int>{code}, redraw); }

bool CReplaceCommit::Accept(const std::vector<int>& codes, bool redraw)
{
    COrlaDoc& doc = m_doc;
    const bool failed = std::any_of(codes.begin(), codes.end(), [](int c) { return c != kResultDone; });
    int answer = IDOK;
    if (std::find(codes.begin(), codes.end(), static_cast<int>(kResultAborted)) != codes.end()) {
        // The user stopped it: nothing to ask.
        doc.ReportTransformResult(kResultAborted);
        answer = IDCANCEL;
    } else if (failed) {
        CTransformFailureDlg dlg;
        dlg.SetCauses(codes);
        answer = RunFailureDialog(dlg);
    }
    if (doc.UndoRecord().undoFlags[0]) {
        // No step was opened: the list is the last step's, whose shapes stand in the drawing and
        // stay there, undoable as before; the operation itself made nothing.
        return false;
    }
    if (answer == IDOK && doc.UndoRecord().added.HasShapes())
        return true;
    if (answer != IDOK && redraw)
        doc.RedrawSelection(&doc.UndoRecord().added, 1);
    doc.UndoRecord().added.DeleteAll();
    doc.ClearUndo();
    return false;
}

void CReplaceCommit::Commit(const CDPoint* centre) { Replace(centre, false, false, nullptr, false); }

void CReplaceCommit::Replace(const CDPoint* centre, bool layerChanged, bool sameExtents, const CShape* padChange,
                             bool noRedraw)
{
    COrlaDoc& doc = m_doc;
    // The drops are this Replace's alone, whatever becomes of it.
    const std::unordered_set<const CShape*> dropped = std::move(m_dropped);
    m_dropped.clear();
    if (doc.RefuseStepPastCoordinateRange())
        return;
    CEditState& e = doc.EditState();
    CTransformBox& frame = doc.SelectionState().TransformFrame();
    doc.UndoRecord().frameShownBefore = e.frameShown;
    doc.UndoRecord().frameCentreBefore = frame.m_centre;
    // Pair each source shape with its entry of the new shapes, in order.
    std::vector<CShape*> results;
    for (POSITION pos = doc.UndoRecord().added.GetHeadPosition(); pos;)
        results.push_back(static_cast<CShape*>(doc.UndoRecord().added.GetNext(pos)));
    std::vector<CShape*> sources;
    for (POSITION pos = doc.Selection().GetHeadPosition(); pos;)
        if (CShape* s = doc.Selection().GetNextShape(pos))
            sources.push_back(s);
    bool anyLeft = false;
    // Every replaced shape is put in place in one walk of the drawing, however large the
    // selection.
    std::unordered_map<const CShape*, CShape*> replacements;
    CShapeList replaced;
    for (size_t i = 0; i < sources.size(); ++i) {
        CShape* old = sources[i];
        doc.UndoRecord().selBefore.AddShape(old);
        CShape* replacement = i < results.size() ? results[i] : nullptr;
        if (dropped.count(old)) {
            delete replacement;
            results[i] = replacement = nullptr;
            replaced.AddShape(old);
            replacements.emplace(old, nullptr);
        } else if (replacement) {
            replaced.AddShape(old);
            replacements.emplace(old, replacement);
        }
    }
    // Undo fills the empty slots in the order of the removed list and finds the results in the
    // order of the added list, so both follow the drawing's order, not the selection's: a
    // selection made from the top down would otherwise put each shape back in another's slot.
    doc.UndoRecord().added.RemoveAll();
    std::unordered_set<const CShape*> placed;
    CShapeList one;
    ReplaceListedShapes(doc.m_drawing, replaced, [&](CShape* old) -> const CShapeList* {
        CShape* replacement = replacements[old];
        placed.insert(old);
        doc.UndoRecord().removed.AddShape(old);
        if (!replacement) {
            anyLeft = true;
            return nullptr;
        }
        doc.UndoRecord().added.AddShape(replacement);
        one.RemoveAll();
        one.AddShape(replacement);
        return &one;
    });
    one.RemoveAll();
    replaced.RemoveAll();
    // The new selection keeps the selection's order.
    CShapeList newSelection;
    for (size_t i = 0; i < sources.size(); ++i) {
        CShape* old = sources[i];
        const auto found = replacements.find(old);
        if (found == replacements.end()) {
            // A shape that gave no result stays where it is, unchanged and selected.
            newSelection.AddShape(old);
        } else if (!found->second) {
            // Dropped: it leaves the drawing and the selection.
        } else if (!placed.count(old)) {
            // A source the drawing does not hold has no place for its result.
            delete found->second;
        } else if (layerChanged && !found->second->IsOnEditableLayer(&doc.m_drawing.m_layers)) {
            anyLeft = true;
        } else {
            newSelection.AddShape(found->second);
        }
    }
    // Results beyond the sources have no place to take: they are not kept.
    for (size_t i = sources.size(); i < results.size(); ++i)
        delete results[i];

    const bool redraw = !noRedraw && !(sameExtents && !anyLeft && padChange == nullptr);
    if (redraw) {
        doc.RedrawTransformFrame(1);
        doc.RedrawSelection(&doc.UndoRecord().removed, 1);
    }
    doc.Selection().RemoveAll();
    for (POSITION pos = newSelection.GetHeadPosition(); pos;)
        doc.Selection().AddShape(newSelection.GetNextShape(pos));
    newSelection.RemoveAll();
    if (redraw) {
        if (!e.nodeEdit && doc.Selection().HasShapes()) {
            doc.FitFrameRectToSelection();
            if (centre)
                frame.m_centre = *centre;
            else
                frame.SetCentreFromRect();
            e.frameShown = 1;
            doc.RedrawTransformFrame(1);
        }
        doc.RedrawSelection(&doc.Selection(), 1);
    }
    doc.SetUndoAvailable(FALSE);
    doc.MarkModified(TRUE);
}
