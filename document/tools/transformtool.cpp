/*
 * Drives a transform command as a small state machine whose state, the step number and the picked
 * points, lives in the document, not in the tool. Step 0 checks the selection and prompts, step 1
 * takes the first point, and step 2 takes the second for the kinds that need one. The last point
 * leads through CarryOut to one of the two forms, and both get their shapes from TransformCopy,
 * which calls TransformShape for one source at a time. Failures travel back as result codes beside
 * null results, and the forms decide whether to commit, ask the user or drop the undo step.
 */
#include "document/tools/transformtool.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dialogs/tools/toolids.h"
#include "dialogs/tools/transformdlg.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "document/tools/lineids.h"
#include "document/tools/transformids.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "platform/base/exceptions.h"
#include "shapes/core/drawing.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

// The list transforms run one source shape at a time and keep what each one made, so that a
// shape that fails is known and keeps its place.
constexpr int kCombineResultsOnly = 3;
// A shear this close to a right angle (degrees) has no finite result.
constexpr double kRightAngleTolerance = 1e-6;

bool ContainsCode(const std::vector<int>& codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The shear angle of copy i, folded into (-90, 90]: how far it is from a right angle.
bool ReachesRightAngle(double degrees)
{
    // The sign is dropped and whole half turns are removed, because a shear repeats every 180
    // degrees. Thus -90 and 270 both fold to 90 and are caught, while 180 folds to 0 and passes.
    const double folded = std::fmod(std::fabs(degrees), 180.0);
    return std::fabs(folded - 90.0) < kRightAngleTolerance;
}

CKVXForm MatrixPower(const CKVXForm& m, int power)
{
    // Power 1 returns the matrix itself without multiplying, which is what Replace and the first
    // copy use. Power 3 runs the loop twice, giving m times m, then times m again.
    CKVXForm result = m;
    for (int i = 1; i < power; ++i)
        CKVXForm::Multiply(result, result, m);
    return result;
}

} // namespace

bool IsWithinCoordinateLimits(const CShape& shape)
{
    const CDRect e = shape.DisplayExtent();
    // The finite test is needed beside the limit test: a NaN compares false with everything, so
    // the magnitude check alone would let it through.
    for (double v : {e.left, e.top, e.right, e.bottom})
        if (!std::isfinite(v) || std::fabs(v) > kMaxFloatValue)
            return false;
    return true;
}

CTransformTool::CTransformTool(COrlaDoc& doc, TransformKind kind) : m_doc(doc), m_kind(kind) {}

bool CTransformTool::TakesTwoPoints() const
{
    // Size and Rotate work about a single centre, and Matrix reads no point at all. Run uses this
    // answer to choose between asking for a second point and transforming at once.
    return m_kind == TransformKind::kMove || m_kind == TransformKind::kMirror || m_kind == TransformKind::kStretch ||
           m_kind == TransformKind::kShear;
}

int CTransformTool::FirstPrompt() const
{
    switch (m_kind) {
    case TransformKind::kMove: return kPromptLocateReferencePoint;
    case TransformKind::kMirror: return kPromptMirrorAxisFirst;
    case TransformKind::kRotate: return kPromptLocateRotationCentre;
    case TransformKind::kShear: return kPromptShearAxisFirst;
    // Size and Stretch both end up here, since each keeps its first point fixed.
    default: return kPromptInvariantPoint;
    }
}

int CTransformTool::SecondPrompt() const
{
    switch (m_kind) {
    case TransformKind::kMove: return kPromptLocateNewReferencePoint;
    case TransformKind::kMirror: return kPromptMirrorAxisSecond;
    case TransformKind::kStretch: return kPromptStretchDirection;
    // Only kinds accepted by TakesTwoPoints reach this method from Run, so the default stands for
    // Shear.
    default: return kPromptShearAxisSecond;
    }
}

bool CTransformTool::IsRepeat() const
{
    const CDrawVar& v = m_doc.m_drawVar;
    switch (m_kind) {
    case TransformKind::kMove: return v.m_moveRepeat != 0;
    case TransformKind::kMirror: return v.m_mirrorRepeat != 0;
    case TransformKind::kRotate: return v.m_rotateRepeat != 0;
    case TransformKind::kSize: return v.m_sizeRepeat != 0;
    case TransformKind::kStretch: return v.m_stretchRepeat != 0;
    case TransformKind::kShear: return v.m_shearRepeat != 0;
    case TransformKind::kMatrix: return v.m_matrixRepeat != 0;
    }
    // Every kind returns inside the switch; this covers only a value outside the enumeration.
    return false;
}

// A stored count beyond the dialogs' limit (from an old or foreign file) makes no more copies
// than the dialogs allow.
long long CTransformTool::RepeatCount() const
{
    const CDrawVar& v = m_doc.m_drawVar;
    int count = 1;
    switch (m_kind) {
    case TransformKind::kMove: count = v.m_moveCount; break;
    case TransformKind::kMirror: count = 1; break;   // one mirrored copy
    case TransformKind::kRotate: count = v.m_rotateCount; break;
    case TransformKind::kSize: count = v.m_sizeCount; break;
    case TransformKind::kStretch: count = v.m_stretchCount; break;
    case TransformKind::kShear: count = v.m_shearCount; break;
    case TransformKind::kMatrix: count = v.m_matrixCount; break;
    }
    // Only the upper end is limited here. A stored zero or negative count passes through
    // unchanged, and RepeatForm turns it away.
    return std::min(count, kMaxTransformRepeats);
}

void CTransformTool::Finish()
{
    m_doc.m_step = kFinishedStep;
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

// The tool stays current: it asks for its first point again, on the new selection.
void CTransformTool::Rearm()
{
    // Step 0 must be set before Run is called, because Run goes to Start on that step without
    // looking at the event. The nested call therefore ends in Start and cannot carry out the
    // transform a second time.
    m_doc.m_step = 0;
    m_doc.SetToolEvent(kEventStartStep);
    Run();
}

void CTransformTool::Start()
{
    COrlaDoc& d = m_doc;
    if (d.CheckObjectLimit())
        return;
    // Rearm comes through here as well, so the selection is tested again after each transform and
    // the tool ends if nothing is left selected.
    if (!d.m_selection.HasShapes()) {
        if (d.ToolEvent() != kEventLeaveTool)
            d.ErrorBox(kMsgNothingToTransform);
        Finish();
        return;
    }
    d.EndOperation(0, 1, 1, 1, 1);
    d.ShowToolDialogIfWanted(TRUE);
    d.NextStep(FirstPrompt(), kRubberStartPoint);
}

void CTransformTool::Run()
{
    COrlaDoc& d = m_doc;
    if (d.m_step == 0) {
        Start();
        return;
    }
    const int event = d.ToolEvent();
    if (event == kEventCancel) {
        // Cancelling with one point already taken only discards that point; cancelling before any
        // point ends the tool.
        if (d.m_step == 2)
            Rearm();
        else
            Finish();
        return;
    }
    if (event != kEventLeftDown)
        return;
    if (d.m_step == 1) {
        d.m_points[0] = d.m_eventPoint;
        if (TakesTwoPoints()) {
            d.NextStepFrom(0, SecondPrompt(), kRubberLine, FALSE);
            return;
        }
    } else if (d.m_step == 2) {
        // Two equal points define no axis or direction, and for Move no distance. The step stays
        // at 2 with the first point kept, so the user can simply click elsewhere.
        if (d.m_eventPoint.Equals(d.m_points[0])) {
            if (CDocFrameLink* f = d.Frame())
                f->Beep();
            return;
        }
        d.m_points[1] = d.m_eventPoint;
    } else {
        return;
    }
    // One-point kinds arrive here straight from step 1, the others from step 2. The transform has
    // to run before Rearm, which starts over on whatever selection it leaves.
    CarryOut();
    Rearm();
}

void CTransformTool::RunOnce()
{
    COrlaDoc& d = m_doc;
    if (d.CheckObjectLimit())
        return;
    if (!d.m_selection.HasShapes()) {
        if (d.ToolEvent() != kEventLeaveTool)
            d.ErrorBox(kMsgNothingToTransform);
        Finish();
        return;
    }
    d.EndOperation(0, 1, 1, 1, 1);
    // Unlike Run, this does not rearm: whether the dialog is applied or dismissed, the tool
    // finishes.
    if (d.ShowToolSettingsDialog() == kToolDialogApplied)
        CarryOut();
    Finish();
}

void CTransformTool::CarryOut()
{
    COrlaDoc& d = m_doc;
    d.ClearGhosts();
    d.ClearUndoKeepRedo();
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    if (IsRepeat())
        RepeatForm(RepeatCount());
    else
        ReplaceForm();
    // Both forms report their failures and return normally, so their early exits also reach this
    // line and the wait state is closed.
    d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
}

CShape* CTransformTool::TransformShape(CShape* source, int i, CTransformParams& params, int* code) const
{
    COrlaDoc& d = m_doc;
    const CDrawVar& v = d.m_drawVar;
    const CDPoint p0 = d.m_points[0];
    const CDPoint p1 = d.m_points[1];
    const int layer = d.CurrentLayer();
    CIntersectParams* tol = &d.m_intersect;
    CShapeList one;
    // The list only borrows the source, which still belongs to the document.
    one.AddShape(source);
    CShapeList out;
    *code = kResultDone;
    const double n = static_cast<double>(i);
    switch (m_kind) {
    case TransformKind::kMove:
        // The displacement grows with the copy index. From (10, 10) to (15, 12), copy 3 moves by
        // (15, 6).
        out.MoveCopy(&one, CDSize(n * (p1.x - p0.x), n * (p1.y - p0.y)), tol, layer, &params, kCombineResultsOnly,
                     code);
        break;
    case TransformKind::kMirror: {
        CFreeLine axis(layer);
        if (axis.SetTwoPoints(p0, p1))
            out.Mirror(&one, &axis, tol, layer, &params, kCombineResultsOnly, code);
        else
            *code = kResultCannotApply;
        break;
    }
    case TransformKind::kRotate:
        // Angles add up from copy to copy: with 30 degrees, copy 4 is turned by 120 about the
        // first point.
        out.Rotate(&one, p0, n * v.m_rotateAngle, tol, layer, &params, kCombineResultsOnly, code);
        break;
    case TransformKind::kSize: {
        // Scaling compounds instead of adding: a factor of 2 gives 2, 4 and 8 for copies 1 to 3.
        const double fx = std::pow(v.m_sizeX, n);
        const double fy = std::pow(v.m_sizeY, n);
        // Line widths and the like follow uniform sizing only.
        CSizeVar sizing;
        if (v.m_sizeX == v.m_sizeY)
            sizing.Copy(v.m_sizeOptions);
        else
            sizing.Clear();
        params.m_sizeVar.Copy(sizing);
        // A high power can overflow to infinity or shrink to exactly zero. Either would destroy
        // the geometry, so the copy is refused before the list transform sees it.
        if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0)
            *code = kResultCannotApply;
        else
            out.AlterSize(&one, p0, fx, fy, &sizing, tol, layer, &params, kCombineResultsOnly, code);
        break;
    }
    case TransformKind::kStretch: {
        // The exponent is a whole number, so a negative factor still has a real power: -2 gives 4
        // for copy 2 and -8 for copy 3.
        const double factor = std::pow(v.m_stretchFactor, n);
        CFreeLine direction(layer);
        CFreeLine base(layer);
        if (!std::isfinite(factor) || factor == 0.0 || !direction.SetTwoPoints(p0, p1)) {
            *code = kResultCannotApply;
            break;
        }
        // Points move away from the line through the first point across the direction.
        direction.MakePerpendicularThrough(p0, base);
        base.Recalculate();
        out.Stretch(&one, &base, factor, tol, layer, &params, kCombineResultsOnly, code);
        break;
    }
    case TransformKind::kShear: {
        const double angle = n * v.m_shearAngle;
        // The multiplied angle is tested, not the stored one. With 30 degrees, copies 1 and 2
        // pass, copy 3 reaches 90 and is refused, and copy 4 at 120 passes again.
        if (ReachesRightAngle(angle)) {
            *code = kResultCannotApply;
            break;
        }
        CLine axis(layer);
        axis.SetEndPointsRecalc(p0, p1);
        out.Shear(&one, &axis, angle, tol, layer, &params, kCombineResultsOnly, code);
        break;
    }
    case TransformKind::kMatrix: {
        const CKVXForm m = MatrixPower(v.m_matrix, i);
        out.MatrixTransform(&one, &m, tol, layer, &params, kCombineResultsOnly, code);
        break;
    }
    }
    // Lets go of the source without deleting it.
    one.RemoveAll();
    CShape* result = out.HasShapes() ? out.GetFirstShape() : nullptr;
    // A list transform makes one shape of one; anything more is not taken.
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CShape* s = out.GetNextShape(pos);
        if (s != result)
            delete s;
    }
    // The surviving shape now belongs to this method alone, which is why the range check below
    // deletes it itself when it refuses it.
    out.RemoveAll();
    if (result && !IsWithinCoordinateLimits(*result)) {
        delete result;
        result = nullptr;
        *code = kResultCannotApply;
    }
    // Guarantees that a null result always comes with a code, so callers can't miss a shape that
    // silently produced nothing.
    if (!result && *code == kResultDone)
        *code = kResultNotSupported;
    return result;
}

void CTransformTool::TransformCopy(const CShapeList& source, int i, bool, CTransformParams& params,
                                   std::vector<CShape*>& results, std::vector<int>& codes) const
{
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        CShape* s = source.GetNextShape(pos);
        if (!s)
            continue;
        int code = kResultDone;
        CShape* made = nullptr;
        // An allocation failure is turned into a code so that shapes already collected in results
        // are not lost by unwinding; the caller finds the code and deletes them.
        try {
            made = TransformShape(s, i, params, &code);
        } catch (const std::bad_alloc&) {
            code = kResultNoMemory;
        } catch (const CMemoryException&) {
            code = kResultNoMemory;
        }
        // A null is stored too, keeping results in step with the non-null sources. The codes are
        // not aligned that way: if the second of three shapes fails, results is {a, null, c} while
        // codes has a single entry.
        results.push_back(made);
        if (code != kResultDone)
            codes.push_back(code);
    }
}

// Replace: each result goes in its source shape's place; a shape that gave none stays as it was.
void CTransformTool::ReplaceForm()
{
    COrlaDoc& d = m_doc;
    CTransformParams params(TRUE);
    params.m_lockFill = d.m_drawVar.m_lockFill;
    std::vector<CShape*> results;
    std::vector<int> codes;
    TransformCopy(d.m_selection, 1, true, params, results, codes);
    // Tested before anything enters m_added, so results is still the sole holder of the new
    // shapes. Deleting its null entries is harmless.
    if (ContainsCode(codes, kResultNoMemory)) {
        for (CShape* s : results)
            delete s;
        d.ClearUndo();
        d.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    // Nulls are appended as well, because a result is matched to its source by its place in the
    // list.
    for (CShape* s : results)
        d.m_added.AddTail(s);
    if (!codes.empty() && !d.CheckTransformResults(codes, FALSE))
        return;
    if (!d.m_added.HasShapes()) {
        d.m_added.RemoveAll();
        d.ClearUndo();
        return;
    }
    d.ReplaceSelection(nullptr, FALSE, FALSE, nullptr, FALSE);
}

// Repeat: copy i is made from the source shapes with the i-th power of the transform. Each
// copy is drawn as it is made; the copies join the drawing together, on top, as one step.
void CTransformTool::RepeatForm(long long count)
{
    COrlaDoc& d = m_doc;
    if (count < 1) {
        d.ClearUndo();
        return;
    }
    // Records the selection as it stood before the copies are made.
    for (POSITION pos = d.m_selection.GetHeadPosition(); pos;)
        d.m_selBefore.AddShape(d.m_selection.GetNextShape(pos));
    CTransformParams params(TRUE);
    params.m_lockFill = d.m_drawVar.m_lockFill;
    std::vector<int> accepted;
    for (long long i = 1; i <= count; ++i) {
        // Entries made for one copy must not carry over into the next, which starts again from the
        // same sources.
        params.ClearShapeMap();
        std::vector<CShape*> results;
        std::vector<int> codes;
        // Each copy is computed from the selection, not from the copy before it, so a shape that
        // fails in copy 2 can still succeed in copy 3.
        TransformCopy(d.m_selection, static_cast<int>(i), false, params, results, codes);
        if (ContainsCode(codes, kResultNoMemory)) {
            // Nothing half made stays: the copies drawn so far go with one message.
            for (CShape* s : results)
                delete s;
            // The redraw needs the shapes, so it has to come before they are deleted.
            d.RedrawSelection(&d.m_added, 1);
            d.m_added.DeleteAll();
            d.ClearUndo();
            d.ErrorBox(IDS_NEW_OBJECT_FAILED);
            return;
        }
        CShapeList working;
        for (CShape* s : results)
            if (s) {
                // Both lists hold the same pointers: working serves only to draw this copy, and
                // m_added keeps the shapes. That is why working is emptied with RemoveAll on every
                // path and never deletes.
                working.AddShape(s);
                d.m_added.AddShape(s);
            }
        // The user is asked once for each cause; Continue covers later copies with the same.
        const bool newCause = std::any_of(codes.begin(), codes.end(),
                                          [&](int c) { return !ContainsCode(accepted, c); });
        if (newCause) {
            if (!d.CheckTransformResults(codes, TRUE)) {
                working.RemoveAll();
                return;
            }
            // Recorded only after the user agrees. Repeated entries do no harm, as the list is
            // only searched for membership.
            accepted.insert(accepted.end(), codes.begin(), codes.end());
        }
        d.DrawListInViews(&working, 0);
        working.RemoveAll();
    }
    if (!d.m_added.HasShapes()) {
        d.ClearUndo();
        return;
    }
    // The drawing is first touched here, after the whole loop, so every earlier return leaves its
    // shape list unchanged.
    d.m_drawing.AddShapes(d.m_added);
    d.MarkModified(TRUE);
    d.SetUndoAvailable(TRUE);
}
