#include "document/tools/transformtools.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dialogs/fills/matrixdlg.h"
#include "dialogs/tools/toolids.h"
#include "dialogs/tools/transformdlg.h"
#include "document/core/docids.h"
#include "document/core/escapablecalculation.h"
#include "document/core/makepcbconst.h"
#include "document/core/toolcontext.h"
#include "document/core/transformresult.h"
#include "document/settings/drawvar.h"
#include "document/tools/boundaryids.h"
#include "document/tools/distortids.h"
#include "document/tools/lineids.h"
#include "document/tools/threedtools.h"
#include "document/tools/transformids.h"
#include "document/tools/settingsexchange.h"
#include "document/tools/toolsteps.h"
#include "foundation/drect.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "foundation/promptids.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/path.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

// The list transforms run one source shape at a time and keep what each one made, so that a
// shape that fails is known and keeps its place.
constexpr int kCombineResultsOnly = 3;
// How Distort and Mould combine their results: one in place of each source, or copies beside them.
constexpr int kCombineReplace = 1;
constexpr int kCombineCopies = 3;
// A shear this close to a right angle (degrees) has no finite result.
constexpr double kRightAngleTolerance = 1e-6;
constexpr double kCornerTolerance = 1e-6;

enum TransformStep : int {
    kTransformStart = 0,
    kTransformFirstPoint = 1,
    kTransformSecondPoint = 2,
};

enum DistortStep : int {
    kDistortStart = 0,
    kDistortWaitCorner = 1,
    kDistortMoveCorner = 2,
};

enum MouldStep : int {
    kMouldStart = 0,
    kMouldLocateBoundary = 1,
};

bool ContainsCode(const std::vector<int>& codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The shear angle of copy i, folded into (-90, 90]: how far it is from a right angle.
bool ReachesRightAngle(double degrees)
{
    const double folded = std::fmod(std::fabs(degrees), 180.0);
    return std::fabs(folded - 90.0) < kRightAngleTolerance;
}

CKVXForm MatrixPower(const CKVXForm& m, int power)
{
    CKVXForm result = m;
    for (int i = 1; i < power; ++i)
        CKVXForm::Multiply(result, result, m);
    return result;
}

bool TakesTwoPoints(TransformKind kind)
{
    return kind == TransformKind::kMove || kind == TransformKind::kMirror || kind == TransformKind::kStretch ||
           kind == TransformKind::kShear;
}

int FirstPrompt(TransformKind kind)
{
    switch (kind) {
    case TransformKind::kMove: return kPromptLocateReferencePoint;
    case TransformKind::kMirror: return kPromptMirrorAxisFirst;
    case TransformKind::kRotate: return kPromptLocateRotationCentre;
    case TransformKind::kShear: return kPromptShearAxisFirst;
    default: return kPromptInvariantPoint;
    }
}

int SecondPrompt(TransformKind kind)
{
    switch (kind) {
    case TransformKind::kMove: return kPromptLocateNewReferencePoint;
    case TransformKind::kMirror: return kPromptMirrorAxisSecond;
    case TransformKind::kStretch: return kPromptStretchDirection;
    default: return kPromptShearAxisSecond;
    }
}

bool IsRepeat(const CDrawVar& v, TransformKind kind)
{
    switch (kind) {
    case TransformKind::kMove: return v.m_moveRepeat != 0;
    case TransformKind::kMirror: return v.m_mirrorRepeat != 0;
    case TransformKind::kRotate: return v.m_rotateRepeat != 0;
    case TransformKind::kSize: return v.m_sizeRepeat != 0;
    case TransformKind::kStretch: return v.m_stretchRepeat != 0;
    case TransformKind::kShear: return v.m_shearRepeat != 0;
    case TransformKind::kMatrix: return v.m_matrixRepeat != 0;
    }
    return false;
}

// A stored count beyond the dialogs' limit (from an old or foreign file) makes no more copies
// than the dialogs allow.
long long RepeatCount(const CDrawVar& v, TransformKind kind)
{
    int count = 1;
    switch (kind) {
    case TransformKind::kMove: count = v.m_moveCount; break;
    case TransformKind::kMirror: count = 1; break;   // one mirrored copy
    case TransformKind::kRotate: count = v.m_rotateCount; break;
    case TransformKind::kSize: count = v.m_sizeCount; break;
    case TransformKind::kStretch: count = v.m_stretchCount; break;
    case TransformKind::kShear: count = v.m_shearCount; break;
    case TransformKind::kMatrix: count = v.m_matrixCount; break;
    }
    return std::min(count, kMaxTransformRepeats);
}

// Without a selection a command has nothing to work on: told (unless the tool is being left)
// and ended.
bool RefuseEmptySelection(CToolContext& ctx)
{
    if (ctx.Selection().HasShapes())
        return false;
    if (ctx.Event() != kEventLeaveTool)
        ctx.ErrorBox(kMsgNothingToTransform);
    FinishTool(ctx);
    return true;
}

void ReportResult(CToolContext& ctx, int code)
{
    if (const int message = TransformResultMessage(code))
        ctx.ErrorBox(message);
}

bool Near(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kCornerTolerance && std::fabs(a.y - b.y) <= kCornerTolerance;
}

// The mode and the repeats, both ways; a dialog without a repeats edit leaves them alone.
void ExchangeMode(CTransformDlg& dlg, int& repeat, int* count, bool apply)
{
    if (apply) {
        repeat = dlg.m_mode == CTransformDlg::kRepeat ? 1 : 0;
        if (count)
            *count = dlg.m_repeats;
        return;
    }
    dlg.m_mode = repeat ? CTransformDlg::kRepeat : CTransformDlg::kReplace;
    if (count)
        dlg.m_repeats = *count;
}

} // namespace

// ---- the transforms that take their points with the mouse -------------------------------------

void CTransformTools::Start(CToolContext& ctx, TransformKind kind)
{
    if (ctx.DrawingIsFull() || RefuseEmptySelection(ctx))
        return;
    ctx.EndOperation(false);
    ctx.OfferSettingsDialog(true);
    ctx.NextStep(FirstPrompt(kind), kRubberStartPoint);
}

void CTransformTools::OnTransform(CToolContext& ctx, TransformKind kind)
{
    if (ctx.Step() == kTransformStart) {
        Start(ctx, kind);
        return;
    }
    const int event = ctx.Event();
    if (event == kEventCancel) {
        // A cancel after the first point asks for it again; before it, the tool ends.
        if (ctx.Step() == kTransformSecondPoint)
            ctx.RestartTool();
        else
            FinishTool(ctx);
        return;
    }
    if (event != kEventLeftDown)
        return;
    if (ctx.Step() == kTransformFirstPoint) {
        m_first = ctx.Point();
        ctx.SetToolPoint(0, m_first);
        if (TakesTwoPoints(kind)) {
            ctx.NextStepFrom(m_first, SecondPrompt(kind), kRubberLine);
            return;
        }
    } else if (ctx.Step() == kTransformSecondPoint) {
        if (ctx.Point().Equals(m_first)) {
            ctx.Beep();
            return;
        }
        m_second = ctx.Point();
        ctx.SetToolPoint(1, m_second);
    } else {
        return;
    }
    CarryOut(ctx, kind);
    // The tool stays current: it asks for its first point again, on the new selection.
    ctx.RestartTool();
}

void CTransformTools::OnMatrixTransformation(CToolContext& ctx)
{
    if (ctx.DrawingIsFull() || RefuseEmptySelection(ctx))
        return;
    ctx.EndOperation(false);
    if (ctx.RunSettingsDialog())
        CarryOut(ctx, TransformKind::kMatrix);
    FinishTool(ctx);
}

void CTransformTools::CarryOut(CToolContext& ctx, TransformKind kind)
{
    ctx.ClearGhosts();
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    if (IsRepeat(ctx.Variables(), kind))
        RepeatForm(ctx, kind, RepeatCount(ctx.Variables(), kind));
    else
        ReplaceForm(ctx, kind);
    ctx.EndWait();
}

CShape* CTransformTools::TransformShape(CToolContext& ctx, TransformKind kind, CShape* source, int i,
                                        CTransformParams& params, int* code) const
{
    const CDrawVar& v = ctx.Variables();
    const CDPoint p0 = m_first;
    const CDPoint p1 = m_second;
    // The axes are drawn on the current layer; the results keep their sources' layers.
    const int axisLayer = ctx.CurrentLayer();
    const int layer = kLayerAny;
    CIntersectParams* tol = &ctx.Intersections();
    CShapeList one;
    one.AddShape(source);
    CShapeList out;
    *code = kResultDone;
    const double n = static_cast<double>(i);
    switch (kind) {
    case TransformKind::kMove:
        out.MoveCopy(&one, CDSize(n * (p1.x - p0.x), n * (p1.y - p0.y)), tol, layer, &params, kCombineResultsOnly,
                     code);
        break;
    case TransformKind::kMirror: {
        CFreeLine axis(axisLayer);
        if (axis.SetTwoPoints(p0, p1))
            out.Mirror(&one, &axis, tol, layer, &params, kCombineResultsOnly, code);
        else
            *code = kResultCannotApply;
        break;
    }
    case TransformKind::kRotate:
        out.Rotate(&one, p0, n * v.m_rotateAngle, tol, layer, &params, kCombineResultsOnly, code);
        break;
    case TransformKind::kSize: {
        const double fx = std::pow(v.m_sizeX, n);
        const double fy = std::pow(v.m_sizeY, n);
        // Line widths and the like follow uniform sizing only.
        CSizeVar sizing;
        if (v.m_sizeX == v.m_sizeY)
            sizing.Copy(v.m_sizeOptions);
        else
            sizing.Clear();
        params.m_sizeVar.Copy(sizing);
        if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0)
            *code = kResultCannotApply;
        else
            out.AlterSize(&one, p0, fx, fy, &sizing, tol, layer, &params, kCombineResultsOnly, code);
        break;
    }
    case TransformKind::kStretch: {
        const double factor = std::pow(v.m_stretchFactor, n);
        CFreeLine direction(axisLayer);
        CFreeLine base(axisLayer);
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
        if (ReachesRightAngle(angle)) {
            *code = kResultCannotApply;
            break;
        }
        CLine axis(axisLayer);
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
    one.RemoveAll();
    CShape* result = out.HasShapes() ? out.GetFirstShape() : nullptr;
    // A list transform makes one shape of one; anything more is not taken.
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CShape* s = out.GetNextShape(pos);
        if (s != result)
            delete s;
    }
    out.RemoveAll();
    if (!result && *code == kResultDone)
        *code = kResultNotSupported;
    return result;
}

void CTransformTools::TransformCopy(CToolContext& ctx, TransformKind kind, const CShapeList& source, int i,
                                    CTransformParams& params, std::vector<CShape*>& results,
                                    std::vector<int>& codes) const
{
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        CShape* s = source.GetNextShape(pos);
        if (!s)
            continue;
        int code = kResultDone;
        CShape* made = nullptr;
        try {
            made = TransformShape(ctx, kind, s, i, params, &code);
        } catch (const std::bad_alloc&) {
            code = kResultNoMemory;
        } catch (const CMemoryException&) {
            code = kResultNoMemory;
        }
        results.push_back(made);
        if (code != kResultDone)
            codes.push_back(code);
    }
}

// Replace: each result goes in its source shape's place; a shape that gave none stays as it was.
void CTransformTools::ReplaceForm(CToolContext& ctx, TransformKind kind)
{
    CTransformParams params(TRUE);
    params.m_lockFill = ctx.Variables().m_lockFill;
    std::vector<CShape*> results;
    std::vector<int> codes;
    TransformCopy(ctx, kind, ctx.Selection(), 1, params, results, codes);
    if (ContainsCode(codes, kResultNoMemory)) {
        for (CShape* s : results)
            delete s;
        ctx.DropUndoStep();
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    CShapeList& added = ctx.NewShapes();
    for (CShape* s : results)
        added.AddTail(s);
    if (!codes.empty() && !ctx.AcceptNewShapeCodes(codes, false))
        return;
    if (!added.HasShapes()) {
        added.RemoveAll();
        ctx.DropUndoStep();
        return;
    }
    ctx.CommitReplacement();
}

// Repeat: copy i is made from the source shapes with the i-th power of the transform. Each
// copy is drawn as it is made; the copies join the drawing together, on top, as one step.
void CTransformTools::RepeatForm(CToolContext& ctx, TransformKind kind, long long count)
{
    if (count < 1) {
        ctx.DropUndoStep();
        return;
    }
    // Every copy counts against the object limit before the first is made.
    if (!ctx.HasRoomFor(count * ctx.Selection().GetCount())) {
        ctx.DropUndoStep();
        return;
    }
    CEscapableCalculation escapable(ctx);
    CTransformParams params(TRUE);
    params.m_lockFill = ctx.Variables().m_lockFill;
    CShapeList& added = ctx.NewShapes();
    std::vector<int> accepted;
    for (long long i = 1; i <= count; ++i) {
        if (i > 1 && ctx.EscapePressed()) {
            // Stopped between copies: the copies drawn so far go, as after an abort.
            ctx.RedrawShapes(added);
            added.DeleteAll();
            ctx.DropUndoStep();
            ReportResult(ctx, kResultAborted);
            return;
        }
        params.ClearShapeMap();
        std::vector<CShape*> results;
        std::vector<int> codes;
        TransformCopy(ctx, kind, ctx.Selection(), static_cast<int>(i), params, results, codes);
        if (ContainsCode(codes, kResultNoMemory)) {
            // Nothing half made stays: the copies drawn so far go with one message.
            for (CShape* s : results)
                delete s;
            ctx.RedrawShapes(added);
            added.DeleteAll();
            ctx.DropUndoStep();
            ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
            return;
        }
        CShapeList working;
        for (CShape* s : results)
            if (s) {
                working.AddShape(s);
                added.AddShape(s);
            }
        // The user is asked once for each cause; Continue covers later copies with the same.
        const bool newCause =
            std::any_of(codes.begin(), codes.end(), [&](int c) { return !ContainsCode(accepted, c); });
        if (newCause) {
            if (!ctx.AcceptNewShapeCodes(codes, true)) {
                working.RemoveAll();
                return;
            }
            accepted.insert(accepted.end(), codes.begin(), codes.end());
        }
        ctx.DrawShapes(working);
        working.RemoveAll();
    }
    if (!added.HasShapes()) {
        ctx.DropUndoStep();
        return;
    }
    ctx.CommitNewShapes();
}

// ---- Distort ----------------------------------------------------------------------------------

void CTransformTools::OnDistort(CToolContext& ctx)
{
    const int event = ctx.Event();
    if (ctx.Step() == kDistortStart) {
        if (ctx.DrawingIsFull() || !CThreeDTools::CheckSelectionFor3D(ctx, kMsgNothingToTransform))
            return;
        ctx.EndOperation(false);
        ctx.OfferSettingsDialog(true);
        CDRect extent;
        ctx.Selection().GetExtent(&extent);
        if (extent.Width() == 0.0 && extent.Height() == 0.0) {
            if (event != kEventLeaveTool)
                ctx.ErrorBox(kMsgCannotDistortPoint);
            FinishTool(ctx);
            return;
        }
        m_corners = {CDPoint(extent.left, extent.bottom), CDPoint(extent.right, extent.bottom),
                     CDPoint(extent.right, extent.top), CDPoint(extent.left, extent.top)};
        m_startBottomLeft = m_corners[0];
        m_startTopRight = m_corners[2];
        m_corner = -1;
        for (size_t i = 0; i < m_corners.size(); ++i)
            ctx.SetToolPoint(static_cast<int>(i), m_corners[i]);
        // A right press finishes the distortion rather than cancelling the tool.
        ctx.TakeRightPress(true);
        ctx.NextStep(kPromptMoveDistortCorners, kRubberNone);
        ctx.ShowDistortFrame(m_corners.data());
        return;
    }
    if (event == kEventCancel) {
        // Escape abandons the frame and leaves the selection as it was.
        ctx.TakeRightPress(false);
        ctx.ShowDistortFrame(nullptr);
        FinishTool(ctx);
        return;
    }
    if (ctx.Step() == kDistortWaitCorner) {
        if (event == kEventRightDown) {
            FinishDistort(ctx);
            return;
        }
        if (event != kEventLeftDown)
            return;
        ctx.TakeRightPress(false);
        m_corner = ctx.DistortCornerAtPoint();
        ctx.SetDraggedHandle(m_corner);
        if (m_corner < 0) {
            FinishDistort(ctx);
            return;
        }
        ctx.NextStepFrom(m_corners[static_cast<size_t>(m_corner)], kPromptRepositionDistortCorner,
                         kRubberKindToolPoint);
        ctx.SetStep(kDistortMoveCorner);
        return;
    }
    if (ctx.Step() == kDistortMoveCorner && event == kEventLeftDown) {
        if (m_corner >= 0 && m_corner < static_cast<int>(m_corners.size())) {
            m_corners[static_cast<size_t>(m_corner)] = ctx.Point();
            ctx.SetToolPoint(m_corner, ctx.Point());
        }
        ctx.ShowDistortFrame(m_corners.data());
        ctx.TakeRightPress(true);
        if (m_corner >= 0 && m_corner < static_cast<int>(m_corners.size()))
            ctx.NextStepFrom(m_corners[static_cast<size_t>(m_corner)], kPromptMoveDistortCorners, kRubberNone);
        else
            ctx.NextStep(kPromptMoveDistortCorners, kRubberNone);
        ctx.SetStep(kDistortWaitCorner);
    }
}

// The frame dragged back to where it started leaves nothing to do.
bool CTransformTools::CornersUnmoved() const
{
    const CDPoint& bl = m_startBottomLeft;
    const CDPoint& tr = m_startTopRight;
    return Near(m_corners[0], bl) && Near(m_corners[2], tr) && m_corners[1].x == tr.x && m_corners[1].y == bl.y &&
           m_corners[3].x == bl.x && m_corners[3].y == tr.y;
}

// The Repeat form: copy i is the selection distorted i times, each drawn as it is made; the
// copies join the drawing on top and the source shapes stay selected.
int CTransformTools::AddDistortedCopies(CToolContext& ctx, const CDRect& source)
{
    CTransformParams params(TRUE);
    CShapeList previous;
    CShapeList& added = ctx.NewShapes();
    int code = kResultDone;
    const CShapeList* from = &ctx.Selection();
    for (int i = 1; i <= ctx.Variables().m_distortCount; ++i) {
        params.ClearShapeMap();
        CShapeList working;
        working.Distort(from, &source, m_corners.data(), &ctx.Intersections(), kLayerAny, &params,
                        kCombineCopies, &code);
        ctx.DrawShapes(working);
        for (POSITION pos = working.GetHeadPosition(); pos;)
            added.AddShape(working.GetNextShape(pos));
        // The lists only borrow the shapes the new shapes' list holds now.
        previous.RemoveAll();
        for (POSITION pos = working.GetHeadPosition(); pos;)
            previous.AddShape(working.GetNextShape(pos));
        working.RemoveAll();
        from = &previous;
    }
    previous.RemoveAll();
    return code;
}

// Ends a distortion: the frame goes, and the selection is mapped onto the frame's corners
// unless they were left where they started.
void CTransformTools::FinishDistort(CToolContext& ctx)
{
    ctx.TakeRightPress(false);
    ctx.ShowDistortFrame(nullptr);
    if (CornersUnmoved()) {
        FinishTool(ctx);
        return;
    }
    const CDRect source(m_startBottomLeft.x, m_startTopRight.y, m_startTopRight.x, m_startBottomLeft.y);
    ctx.ClearGhosts();
    ctx.DropUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    if (!ctx.Variables().m_distortRepeat) {
        CTransformParams params;
        int code = kResultDone;
        if (ctx.NewShapes().Distort(&ctx.Selection(), &source, m_corners.data(), &ctx.Intersections(),
                                    kLayerAny, &params, kCombineReplace, &code)) {
            ReportResult(ctx, code);
            ctx.CommitReplacement();
        }
    } else {
        ReportResult(ctx, AddDistortedCopies(ctx, source));
        if (ctx.NewShapes().HasShapes())
            ctx.CommitNewShapes();
    }
    ctx.EndWait();
    FinishTool(ctx);
}

// ---- Mould ------------------------------------------------------------------------------------

void CTransformTools::OnMould(CToolContext& ctx)
{
    if (ctx.Step() == kMouldStart) {
        if (ctx.DrawingIsFull() || RefuseEmptySelection(ctx))
            return;
        ctx.EndOperation(false);
        ctx.OfferSettingsDialog(true);
        ctx.SetPicking(true);
        ctx.DrawShapes(ctx.Selection());
        ctx.NextStep(kPromptLocateFillEdge, kRubberStartPoint);
        ctx.SetStep(kMouldLocateBoundary);
        return;
    }
    if (ctx.Step() != kMouldLocateBoundary)
        return;
    if (!ClickedOrEnded(ctx))
        return;
    // Every attempt traces into a new path: a failed one may have left part of a walk behind.
    ctx.ForgetPicks();
    int message = 0;
    const bool traced = ctx.TraceBoundaryIntoPreview(message);
    // The shapes made from the boundary take the places of the selection, never the boundary's.
    ctx.ForgetTracedBoundary();
    if (!traced) {
        ctx.Beep();
        if (message == kStrAbortedByEsc)
            ctx.SetPrompt(kStrAbortedByEsc);
        else if (message != 0)
            ctx.ErrorBox(message);
        ctx.RestartTool();
        return;
    }
    MouldIntoPreview(ctx);
    FinishTool(ctx);
}

void CTransformTools::MouldIntoPreview(CToolContext& ctx)
{
    auto* boundary = dynamic_cast<CPath*>(ctx.Preview(0));
    if (!boundary)
        return;
    CShape* mould = boundary;
    {
        CTransformParams rebuild;
        if (CShape* rebuilt = boundary->MakeReplacement(ctx.CurrentLayer(), &rebuild)) {
            delete boundary;
            ctx.SetPreview(0, rebuilt);
            mould = rebuilt;
        }
    }
    ctx.ClearGhosts();
    ctx.DropUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.DrawWorkingShape(mould);
    CTransformParams params;
    int code = kResultDone;
    CShapeList& added = ctx.NewShapes();
    // Mould keeps whatever it made and tells nothing of the shapes' result codes.
    if (!ctx.Variables().m_mouldRepeat) {
        if (added.Mould(&ctx.Selection(), nullptr, mould, &ctx.Intersections(), kLayerAny, &params,
                        kCombineReplace, &code))
            ctx.CommitReplacement();
    } else {
        added.Mould(&ctx.Selection(), nullptr, mould, &ctx.Intersections(), kLayerAny, &params,
                    kCombineCopies, &code);
        if (added.HasShapes()) {
            ctx.DrawShapes(added);
            ctx.CommitNewShapes();
        }
    }
    if (!ctx.CanUndo())
        ctx.DropUndoStep();
    ctx.EndWait();
}

// ---- the settings dialogs ---------------------------------------------------------------------

void CTransformTools::ExchangeTransform(CToolContext& ctx, int settingsId, CKVDialog& dialog, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (!apply)
        dialog.Units = &ctx.Units();
    if (settingsId == kSettingsMatrix) {
        auto& dlg = static_cast<CMatrixTransformationDlg&>(dialog);
        ExchangeFields(apply, [&](const auto& x) {
            x(v.m_matrix, dlg.m_matrix);
            x(v.m_matrixCount, dlg.m_repeats);
        });
        if (apply)
            v.m_matrixRepeat = dlg.m_mode;
        else
            dlg.m_mode = v.m_matrixRepeat ? 1 : 0;
        return;
    }
    auto& dlg = static_cast<CTransformDlg&>(dialog);
    switch (settingsId) {
    case kSettingsMove: ExchangeMode(dlg, v.m_moveRepeat, &v.m_moveCount, apply); break;
    case kSettingsMirror: ExchangeMode(dlg, v.m_mirrorRepeat, nullptr, apply); break;
    case kSettingsDistort: ExchangeMode(dlg, v.m_distortRepeat, &v.m_distortCount, apply); break;
    case kSettingsMould: ExchangeMode(dlg, v.m_mouldRepeat, nullptr, apply); break;
    case kSettingsRotate: {
        auto& r = static_cast<CRotateDlg&>(dlg);
        ExchangeMode(dlg, v.m_rotateRepeat, &v.m_rotateCount, apply);
        ExchangeFields(apply, [&](const auto& x) { x(v.m_rotateAngle, r.m_angle); });
        break;
    }
    case kSettingsStretch: {
        auto& s = static_cast<CStretchDlg&>(dlg);
        ExchangeMode(dlg, v.m_stretchRepeat, &v.m_stretchCount, apply);
        ExchangeFields(apply, [&](const auto& x) { x(v.m_stretchFactor, s.m_factor); });
        break;
    }
    case kSettingsShear: {
        auto& s = static_cast<CShearDlg&>(dlg);
        ExchangeMode(dlg, v.m_shearRepeat, &v.m_shearCount, apply);
        ExchangeFields(apply, [&](const auto& x) { x(v.m_shearAngle, s.m_angle); });
        break;
    }
    case kSettingsSize: {
        auto& s = static_cast<CSizeDlg&>(dlg);
        ExchangeMode(dlg, v.m_sizeRepeat, &v.m_sizeCount, apply);
        ExchangeFields(apply, [&](const auto& x) {
            x(v.m_sizeX, s.m_x);
            x(v.m_sizeY, s.m_y);
            x(v.m_sizeOptions.m_options[0], s.m_sizeLineWidths);
            x(v.m_sizeOptions.m_options[1], s.m_sizeDblLines);
            x(v.m_sizeOptions.m_options[2], s.m_sizeDimensions);
        });
        break;
    }
    default: break;
    }
}
