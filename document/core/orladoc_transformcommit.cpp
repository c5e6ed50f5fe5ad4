// What every transform command shares at its end: the check of the result codes, with the
// transformation error dialog, and the commit of the Replace form.
#include <algorithm>
#include <unordered_map>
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

BOOL COrlaDoc::CheckTransformResult(int code, BOOL redraw) { return CheckTransformResults({code}, redraw); }

BOOL COrlaDoc::CheckTransformResults(const std::vector<int>& codes, BOOL redraw)
{
    const bool failed = std::any_of(codes.begin(), codes.end(), [](int c) { return c != kResultDone; });
    int answer = IDOK;
    if (std::find(codes.begin(), codes.end(), static_cast<int>(kResultAborted)) != codes.end()) {
        // The user stopped it: nothing to ask.
        ReportTransformResult(kResultAborted);
        answer = IDCANCEL;
    } else if (failed) {
        CTransformFailureDlg dlg;
        dlg.SetCauses(codes);
        answer = RunFailureDialog(dlg);
    }
    if (answer == IDOK && m_added.HasShapes())
        return TRUE;
    if (answer != IDOK && redraw)
        RedrawSelection(&m_added, 1);
    m_added.DeleteAll();
    ClearUndo();
    return FALSE;
}

void COrlaDoc::CommitReplacement(const CDPoint* centre) { ReplaceSelection(centre, FALSE, FALSE, nullptr, FALSE); }

void COrlaDoc::ReplaceSelection(const CDPoint* centre, BOOL layerChanged, BOOL sameExtents, const CShape* padChange,
                                BOOL noRedraw)
{
    CEditState& e = m_editState;
    m_frameShownBefore = e.frameShown;
    m_frameCentreBefore = m_selectionState.TransformFrame().m_centre;
    // Pair each source shape with its entry of m_added, in order.
    std::vector<CShape*> results;
    for (POSITION pos = m_added.GetHeadPosition(); pos;)
        results.push_back(static_cast<CShape*>(m_added.GetNext(pos)));
    std::vector<CShape*> sources;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        if (CShape* s = m_selection.GetNextShape(pos))
            sources.push_back(s);
    CShapeList newSelection;
    bool anyLeft = false;
    // Every replaced shape is put in place in one walk of the drawing, however large the
    // selection.
    std::unordered_map<const CShape*, CShape*> replacements;
    CShapeList replaced;
    for (size_t i = 0; i < sources.size(); ++i) {
        CShape* old = sources[i];
        CShape* replacement = i < results.size() ? results[i] : nullptr;
        m_selBefore.AddShape(old);
        if (!replacement) {
            // A shape that gave no result stays where it is, unchanged and selected.
            newSelection.AddShape(old);
            continue;
        }
        m_removed.AddShape(old);
        replaced.AddShape(old);
        replacements.emplace(old, replacement);
        if (layerChanged && !replacement->IsOnEditableLayer(&m_drawing.m_layers)) {
            anyLeft = true;
            continue;
        }
        newSelection.AddShape(replacement);
    }
    CShapeList one;
    ReplaceListedShapes(m_drawing, replaced, [&](CShape* old) -> const CShapeList* {
        one.RemoveAll();
        one.AddShape(replacements[old]);
        return &one;
    });
    one.RemoveAll();
    replaced.RemoveAll();
    // Results beyond the sources have no place to take: they are not kept.
    for (size_t i = sources.size(); i < results.size(); ++i)
        delete results[i];
    m_added.RemoveAll();
    for (size_t i = 0; i < std::min(sources.size(), results.size()); ++i)
        if (results[i])
            m_added.AddShape(results[i]);

    const bool redraw = !noRedraw && !(sameExtents && !anyLeft && padChange == nullptr);
    if (redraw) {
        RedrawTransformFrame(1);
        RedrawSelection(&m_removed, 1);
    }
    m_selection.RemoveAll();
    for (POSITION pos = newSelection.GetHeadPosition(); pos;)
        m_selection.AddShape(newSelection.GetNextShape(pos));
    newSelection.RemoveAll();
    if (redraw) {
        if (!e.nodeEdit && m_selection.HasShapes()) {
            FitFrameRectToSelection();
            if (centre)
                m_selectionState.TransformFrame().m_centre = *centre;
            else
                m_selectionState.TransformFrame().SetCentreFromRect();
            e.frameShown = 1;
            RedrawTransformFrame(1);
        }
        RedrawSelection(&m_selection, 1);
    }
    SetUndoAvailable(FALSE);
    MarkModified(TRUE);
}
