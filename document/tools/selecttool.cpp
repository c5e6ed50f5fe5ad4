#include "document/tools/selecttool.h"

#include <cmath>

#include "document/core/docids.h"
#include "document/core/selecthandles.h"
#include "document/core/toolcontext.h"
#include "document/core/transformresult.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "foundation/drect.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {

constexpr int kPromptSelectNothing = 364;     // "Select object(s)"
constexpr int kPromptSelectTransform = 365;   // "Select object(s)/transform/edit"
constexpr int kPromptReposition = 375;        // "Reposition control"
constexpr int kStrNothingToSelect = 1069;     // "Nothing to select!"

constexpr int kRubberSelectBox = 61;
constexpr int kRubberFirstHandle = 62;        // handles 0 to 8 take 62 + handle
constexpr int kRubberMoveCentre = 71;
constexpr int kRubberRotate = 72;
constexpr int kRubberNodeDrag = kRubberKindNodeDrag;

// A drag shorter than this many pixels is a click; a click this close to the last one
// steps on through the shapes under it.
constexpr double kBoxPixels = 3.0;
constexpr double kCyclePixels = 2.0;
// How near a click must come to a segment in node editing to pick it.
constexpr double kSegmentPickPixels = 4.0;
constexpr double kFactorFloor = 1e-6;
constexpr double kPiForDegrees = 3.1415926535;
constexpr double kVerticalAxisAngle = 1.57079632675;

// Combiner modes of the list transforms: one result per source shape, or copies only.
constexpr int kCombineReplace = 1;
constexpr int kCombineCopies = 3;

bool IsSizingHandle(int h) { return h >= kHandleBottomLeft && h <= kHandleLeft; }
bool IsCornerHandle(int h) { return IsSizingHandle(h) && h % 2 == 0; }

// The corner or edge middle of the frame that a sizing handle stands for.
CDPoint FramePoint(const CDRect& r, int handle)
{
    const double midX = (r.left + r.right) / 2.0;
    const double midY = (r.top + r.bottom) / 2.0;
    switch (handle) {
    case kHandleBottomLeft: return CDPoint(r.left, r.bottom);
    case kHandleBottom: return CDPoint(midX, r.bottom);
    case kHandleBottomRight: return CDPoint(r.right, r.bottom);
    case kHandleRight: return CDPoint(r.right, midY);
    case kHandleTopRight: return CDPoint(r.right, r.top);
    case kHandleTop: return CDPoint(midX, r.top);
    case kHandleTopLeft: return CDPoint(r.left, r.top);
    default: return CDPoint(r.left, midY);
    }
}
bool IsPress(int event) { return event == kEventLeftDown || event == kEventRightDown; }
bool IsRelease(int event) { return event == kEventLeftUp || event == kEventRightUp; }

double AngleTo(const CDPoint& from, const CDPoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The signed turn from a to b, in (-pi, pi].
double AngleDifference(double a, double b)
{
    double d = b - a;
    while (d > kPiForDegrees)
        d -= 2.0 * kPiForDegrees;
    while (d <= -kPiForDegrees)
        d += 2.0 * kPiForDegrees;
    return d;
}

// The display options the tool follows; the program's defaults without a main frame.
const CDrawDisplay& DisplayOf(const CToolContext& ctx)
{
    static const CDrawDisplay defaults;
    const CDrawDisplay* d = ctx.DisplaySettings();
    return d ? *d : defaults;
}

} // namespace

void CSelectTool::OnSelectObjects(CToolContext& ctx)
{
    // A right press left waiting for its release, whose menu never came, is forgotten by the
    // next event.
    m_menuPending = false;
    const int event = ctx.Event();
    switch (ctx.Step()) {
    case 1:
        if (IsPress(event))
            Press(ctx);
        else if (IsRelease(event))
            Release(ctx);
        break;
    case 2:
        if (event == kEventCancel)
            DragCancel(ctx);
        else if (event == kEventLeftDown || event == kEventStartStep ||
                 (IsRelease(event) && DisplayOf(ctx).m_dragOperation))
            DragRelease(ctx);
        break;
    default:
        break;
    }
    // Every finished press or drag arms the tool again, so its prompt and frame show at once;
    // a right click waits at rest for its release, which opens the popup menu.
    if (ctx.Step() == 0 && !m_menuPending)
        Arm(ctx);
}

void CSelectTool::Arm(CToolContext& ctx)
{
    ctx.EndOperationInPlace();
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes()) {
        ctx.ForgetFrame();
        ctx.EndNodeEdit();
    } else if (!ctx.EditsNodes()) {
        if (!ctx.FrameShown())
            ctx.ShowFrameRoundSelection(false);
    }
    ctx.UpdateSelectionSummary();
    ctx.RefreshToolPalette();
    ctx.TakeRightPress(true);
    if (!ctx.DrawingHasShapes()) {
        ctx.OfferGhosts(IDS_EMPTY_PROMPT, kRubberNone, kStrNothingToSelect);
        ctx.SetStep(0);
        ctx.EndTool();
        return;
    }
    ctx.SetStep(0);
    ctx.NextStep(selection.HasShapes() ? kPromptSelectTransform : kPromptSelectNothing, kRubberNone);
    ctx.SetStep(1);
    // Only the left button's release comes back to the tool: a right release without a drag
    // is the view's, which opens the popup menu.
    ctx.AskForLeftDrag();
}

void CSelectTool::Press(CToolContext& ctx)
{
    const int event = ctx.Event();
    const CDPoint raw = ctx.RawPoint();
    m_shift = event == kEventRightDown || ctx.ShiftHeld();
    m_ctrl = ctx.CtrlHeld();
    m_uniform = false;
    m_notOnNode = false;
    ctx.SetToolPoint(0, ctx.Point());
    ctx.ResetRubberBand();
    int h = kNoHandle;
    ctx.SetFrameHandle(h);
    if (ctx.EditsNodes()) {
        CDPoint at;
        if (ctx.NodeAt(raw, at)) {
            h = kHandleNode;
            ctx.SetFrameHandle(h);
            ctx.SetToolPoint(1, at);
            // Ctrl adds the node to the node selection or takes it out, without a drag.
            ctx.PickNode(at, m_ctrl);
            if (m_ctrl) {
                ctx.SetFrameHandle(kNoHandle);
                ctx.SetStep(0);
                return;
            }
        } else {
            m_notOnNode = true;
        }
    } else if (ctx.FrameShown()) {
        h = ctx.FrameHandleAt(raw);
        // With Shift alone a press inside the frame selects: Shift-clicks and Shift-boxes
        // toggle the shapes lying there.
        if (h == kHandleInside && m_shift && !m_ctrl)
            h = kNoHandle;
        ctx.SetFrameHandle(h);
    }
    const CDRect frameRect = ctx.FrameRect();
    if (event == kEventRightDown && !ctx.EditsNodes() && (h < 0 || h == kHandleInside)) {
        // A right click off the frame's handles asks for the popup menu at its release; the
        // handles keep their right-button drags.
        ctx.SetFrameHandle(kNoHandle);
        ctx.SetStep(0);
        m_menuPending = true;
        return;
    }
    if (h < 0) {
        // Picking follows the mouse itself: a grid or step lock would turn a click into a box.
        ctx.SetToolPoint(0, raw);
        m_pressed = true;
        ctx.SetRubberKind(kRubberSelectBox);
        return;   // the release decides between a click and a box
    }
    if (IsSizingHandle(h)) {
        // An edge drags the corner after it along; the corner opposite that one stays.
        const int dragged = IsCornerHandle(h) ? h : (h + 1) % 8;
        ctx.SetToolPoint(0, FramePoint(frameRect, (dragged + 4) % 8));
        ctx.SetToolPoint(1, FramePoint(frameRect, dragged));
        ctx.SetToolPoint(2, FramePoint(frameRect, h));
        if (IsCornerHandle(h)) {
            const int aspect = DisplayOf(ctx).m_aspectButton;
            m_uniform = (m_shift && aspect == 0) || (!m_shift && aspect == 1);
        }
    } else if (h == kHandleInside) {
        if (m_shift && m_ctrl) {
            ctx.MoveFrameCentre(nullptr);
            ctx.SetStep(0);
            return;
        }
        // Inside the frame the release decides: a drag moves the selection, a click selects
        // (so that repeated clicks still step through the shapes under the frame).
        m_pressed = true;
        m_pressRaw = raw;
        ctx.SetRubberKind(kRubberFirstHandle + kHandleInside);
        ctx.SetPrompt(kPromptReposition);
        return;
    } else if (h == kHandleRotate) {
        const CDRect& r = frameRect;
        ctx.SetToolPoint(1, CDPoint(r.left, r.bottom));
        ctx.SetToolPoint(2, CDPoint(r.right, r.bottom));
        ctx.SetToolPoint(3, CDPoint(r.right, r.top));
        ctx.SetToolPoint(4, CDPoint(r.left, r.top));
        ctx.SetToolPoint(5, CDPoint(r.right, (r.top + r.bottom) / 2.0));
        m_startAngle = AngleTo(ctx.FrameCentre(), ctx.ToolPoint(0));
    } else if (h == kHandleFlipVertical || h == kHandleFlipHorizontal) {
        Flip(ctx, h, false);
        ctx.SetStep(0);
        return;
    } else if (h == kHandleDuplicate) {
        Duplicate(ctx);
        ctx.SetStep(0);
        return;
    }
    ctx.TakeRightPress(false);
    ctx.HidePaletteForDrag();
    ctx.SetRubberKind(h == kHandleCentre ? kRubberMoveCentre
                      : h == kHandleNode   ? kRubberNodeDrag
                      : h == kHandleRotate ? kRubberRotate
                                           : kRubberFirstHandle + h);
    if (event == kEventRightDown && DisplayOf(ctx).m_marqueeRightButton == 1)
        ctx.SetRightPressAction(kRightCancelWithCtrl);
    ctx.SetPrompt(kPromptReposition);
    ctx.SetStep(2);
}

void CSelectTool::FitFrame(CToolContext& ctx)
{
    if (!ctx.Selection().HasShapes() || ctx.EditsNodes()) {
        ctx.HideFrame();
        return;
    }
    if (ctx.FrameShown())
        ctx.RedrawFrame();
    ctx.ForgetFrame();
    ctx.ShowFrameRoundSelection(true);
}

void CSelectTool::Release(CToolContext& ctx)
{
    // The release of the click that ended a drag has no press of its own here.
    if (!m_pressed)
        return;
    m_pressed = false;
    ctx.TakeRightPress(false);
    const bool inside = ctx.FrameHandle() == kHandleInside;
    const CDPoint p0 = inside ? m_pressRaw : ctx.ToolPoint(0);
    const CDPoint p1 = ctx.RawPoint();
    const double px = ctx.PixelSize();
    const bool dragged = std::hypot(p1.x - p0.x, p1.y - p0.y) >= kBoxPixels * px;
    if (inside && dragged) {
        // A move ends as every other handle's drag does: at this release when drags end on
        // release (the release point then snapped as the outline's was), otherwise at the next
        // click, the outline following the pointer until then.
        if (DisplayOf(ctx).m_dragOperation)
            DragRelease(ctx);
        else
            ctx.SetStep(2);
        return;
    }
    ctx.ResetRubberBand();
    ctx.SetRubberKind(kRubberNone);
    ctx.SetPrompt(IDS_EMPTY_PROMPT);
    if (inside)
        ctx.SetFrameHandle(kNoHandle);
    CShapeList& selection = ctx.Selection();
    ctx.BeginWait(0);
    if (dragged) {
        CDRect box;
        box.SetFromPoints(p0, p1);
        if (ctx.EditsNodes()) {
            ctx.SelectNodesInBox(box, m_shift || m_ctrl);
        } else if (!m_shift) {
            ctx.RedrawShapes(selection);
            selection.RemoveAll();
            ctx.SelectInBox(box, selection);
            FitFrame(ctx);
        } else if (ctx.SelectInBox(box, selection)) {
            ctx.PutInDrawingOrder(selection);
            FitFrame(ctx);
        }
        ctx.DrawHighlighted(selection);
        ctx.UpdateSelectionSummary();
    } else if (!m_notOnNode) {
        ClickSelect(ctx, p1, m_shift);
    } else if (m_ctrl && m_shift) {
        // In node-edit mode a click off every node ends the edit (Ctrl keeps it; Shift and
        // Ctrl together ask for the selection menu).
        ctx.ShowSelectionMenu();
    } else if (!m_shift && ctx.PickSegment(p1, kSegmentPickPixels * px, m_ctrl)) {
        // A click on a segment of a shape in edit picks it; Ctrl adds it or takes it out.
    } else if (!m_ctrl && (!ctx.HoldsEditCopies() || m_shift)) {
        ctx.RedrawShapes(selection);
        ctx.EndNodeEdit();
        selection.RemoveAll();
        ctx.ForgetFrame();
        ctx.UpdateSelectionSummary();
    } else if (ctx.HoldsEditCopies()) {
        ctx.DropEditCopies();
        ctx.RedrawShapes(selection);
    }
    ctx.EndWait();
    ctx.SetStep(0);
}

// A click: the shape under the point alone becomes the selection, or (shift) joins it or leaves
// it. Clicks at one place take the shapes lying there in turn, from the topmost down.
void CSelectTool::ClickSelect(CToolContext& ctx, const CDPoint& point, bool shift)
{
    CShapeList& selection = ctx.Selection();
    CDPoint at = point;
    const bool restart = m_cycleCount < 2 ||
                         std::hypot(at.x - m_lastClick.x, at.y - m_lastClick.y) >= kCyclePixels * ctx.PixelSize();
    if (restart)
        m_cycleIndex = 0;
    else
        at = m_lastClick;
    int found = 0;
    CShape* shape = ctx.ShapeUnder(at, m_cycleIndex, found);
    m_cycleCount = found;
    m_cycleIndex = found > 0 ? (m_cycleIndex + 1) % found : 0;
    m_lastClick = at;
    if (!shift || !shape)
        ctx.RedrawShapes(selection);
    if (!shift)
        selection.RemoveAll();
    if (shape) {
        if (shift && selection.ContainsShape(shape)) {
            ctx.RedrawShapeNow(shape);
            selection.RemoveIfPresent(shape);
        } else {
            selection.AddUnique(shape);
            ctx.PutInDrawingOrder(selection);
        }
        FitFrame(ctx);
        ctx.DrawWorkingShape(shape);
    } else if (!shift) {
        ctx.HideFrame();
    }
    ctx.UpdateSelectionSummary();
}

void CSelectTool::DragRelease(CToolContext& ctx)
{
    const int h = ctx.FrameHandle();
    // Ctrl held at the press or at the release that ends the drag makes a copy.
    const bool copy = m_ctrl || ctx.CtrlHeld();
    ctx.ResetRubberBand();
    ctx.SetRubberKind(kRubberNone);
    ctx.SetPrompt(IDS_EMPTY_PROMPT);
    ctx.ClearGhosts();
    const CDPoint& point = ctx.Point();
    CDPoint p2 = point;
    if (h == kHandleBottom || h == kHandleTop)
        p2.x = ctx.ToolPoint(1).x;
    else if (h == kHandleRight || h == kHandleLeft)
        p2.y = ctx.ToolPoint(1).y;
    CShapeList& selection = ctx.Selection();
    CShapeList& added = ctx.NewShapes();
    CTransformParams params;
    params.m_lockFill = ctx.Variables().m_lockFill;
    int code = kResultDone;
    const int mode = copy ? kCombineCopies : kCombineReplace;
    bool ran = false;
    const CDPoint frameCentre = ctx.FrameCentre();
    CDPoint centre = frameCentre;
    if (IsSizingHandle(h)) {
        const CDPoint p0 = ctx.ToolPoint(0);
        const CDPoint p1 = ctx.ToolPoint(1);
        const double dx = p1.x - p0.x;
        const double dy = p1.y - p0.y;
        double fx = dx != 0.0 ? (p2.x - p0.x) / dx : 0.0;
        double fy = dy != 0.0 ? (p2.y - p0.y) / dy : 0.0;
        if (std::fabs(fx) < kFactorFloor)
            fx = 0.0;
        if (std::fabs(fy) < kFactorFloor)
            fy = 0.0;
        if (m_uniform && fx != 0.0 && fy != 0.0 && fx != fy)
            fy = fx;
        if ((fx != 0.0 || fy != 0.0) && !(fx == 1.0 && fy == 1.0)) {
            ctx.BeginUndoStep();
            ctx.BeginWait(IDS_PROMPT_CALCULATING);
            CSizeVar sizing;
            if (fx == fy)
                sizing.Copy(ctx.Variables().m_selSizeOptions);
            else
                sizing.Clear();
            params.m_options[2] = m_shift ? 0 : 1;
            added.AlterSize(&selection, p0, fx, fy, &sizing, &ctx.Intersections(), kLayerAny, &params, mode,
                            &code);
            ran = true;
        }
    } else if (h == kHandleInside) {
        const CDSize v(point.x - ctx.ToolPoint(0).x, point.y - ctx.ToolPoint(0).y);
        if (v.cx != 0.0 || v.cy != 0.0) {
            ctx.BeginUndoStep();
            ctx.BeginWait(IDS_PROMPT_CALCULATING);
            added.MoveCopy(&selection, v, &ctx.Intersections(), kLayerAny, &params, mode, &code);
            if (!copy)
                centre = CDPoint(centre.x + v.cx, centre.y + v.cy);
            ran = true;
        }
    } else if (h == kHandleRotate) {
        const double degrees = AngleDifference(m_startAngle, AngleTo(frameCentre, point)) * 180.0 / kPiForDegrees;
        if (degrees != 0.0) {
            ctx.BeginUndoStep();
            ctx.BeginWait(IDS_PROMPT_CALCULATING);
            added.Rotate(&selection, frameCentre, degrees, &ctx.Intersections(), kLayerAny, &params, mode,
                         &code);
            ran = true;
        }
    } else if (h == kHandleNode) {
        ctx.EndNodeDrag();
    } else if (h == kHandleCentre) {
        const CDPoint to = point;
        ctx.MoveFrameCentre(&to);
    }
    if (ran) {
        if (copy) {
            if (ctx.AcceptNewShapes(code, true)) {
                ctx.ResetRubberBand();
                ctx.CommitCopiesAt(centre);
            }
        } else if (ctx.AcceptNewShapes(code, false)) {
            ctx.CommitReplacementAt(centre);
        }
        ctx.EndWait();
    }
    if (selection.HasShapes() && !ctx.FrameShown() && !ctx.EditsNodes())
        FitFrame(ctx);
    ctx.SetFrameHandle(kNoHandle);
    ctx.SetStep(0);
}

void CSelectTool::DragCancel(CToolContext& ctx)
{
    ctx.ResetRubberBand();
    ctx.SetRubberKind(kRubberNone);
    ctx.SetPrompt(IDS_EMPTY_PROMPT);
    ctx.ClearGhosts();
    if (ctx.FrameHandle() == kHandleNode)
        ctx.RedrawShapes(ctx.Selection());
    if (ctx.FrameShown())
        ctx.RedrawFrame();
    ctx.SetFrameHandle(kNoHandle);
    ctx.SetStep(0);
}

void CSelectTool::Duplicate(CToolContext& ctx)
{
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes())
        return;
    ctx.BeginUndoStep();
    CTransformParams params;
    params.m_lockFill = ctx.Variables().m_lockFill;
    int code = kResultDone;
    const CDSize offset(ctx.Variables().m_dupOffsetX, ctx.Variables().m_dupOffsetY);
    ctx.NewShapes().MoveCopy(&selection, offset, &ctx.Intersections(), kLayerAny, &params, kCombineCopies,
                             &code);
    if (ctx.AcceptNewShapes(code, true)) {
        CDPoint centre = ctx.FrameCentre();
        if (ctx.FrameShown())
            centre = CDPoint(centre.x + offset.cx, centre.y + offset.cy);
        ctx.CommitCopiesAt(centre);
    }
    ctx.SetStep(0);
}

void CSelectTool::Flip(CToolContext& ctx, int axis, bool copy)
{
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes())
        return;
    ctx.DropUndoStep();
    const CDPoint centre = ctx.FrameCentre();
    CFreeLine line(centre, axis == kHandleFlipVertical ? kVerticalAxisAngle : 0.0, ctx.CurrentLayer());
    CTransformParams params;
    params.m_lockFill = ctx.Variables().m_lockFill;
    int code = kResultDone;
    // The flipped shapes stay on their layers; a flipped copy is a new shape and goes on the
    // current layer.
    ctx.NewShapes().Mirror(&selection, &line, &ctx.Intersections(), copy ? ctx.CurrentLayer() : kLayerAny, &params,
                           copy ? kCombineCopies : kCombineReplace, &code);
    if (copy) {
        if (ctx.AcceptNewShapes(code, true))
            ctx.CommitCopiesAt(centre);
    } else if (ctx.AcceptNewShapes(code, false)) {
        ctx.CommitReplacementAt(centre);
    }
    ctx.SetStep(0);
}

void CSelectTool::OnDuplicate(CToolContext& ctx)
{
    Duplicate(ctx);
    ctx.SetEvent(kEventNone);
    OnSelectObjects(ctx);
}

void CSelectTool::OnFlipHorizontal(CToolContext& ctx)
{
    Flip(ctx, kHandleFlipHorizontal, false);
    ctx.SetEvent(kEventNone);
    OnSelectObjects(ctx);
}

void CSelectTool::OnFlipVertical(CToolContext& ctx)
{
    Flip(ctx, kHandleFlipVertical, false);
    ctx.SetEvent(kEventNone);
    OnSelectObjects(ctx);
}

void CSelectTool::OnSelectionMenuRequest(CToolContext& ctx)
{
    if (ctx.CurrentTool() != kCmdSelectObjects || ctx.Step() != 0 || !ctx.RightButtonDown())
        return;
    m_menuPending = false;
    ctx.ShowSelectionMenu();
    // The chosen command may have re-entered the tool already; else it takes the next press now.
    if (ctx.CurrentTool() == kCmdSelectObjects && ctx.Step() == 0)
        Arm(ctx);
}
