// The Select Objects tool: the tool every other tool returns to. A click picks the shape under
// the cursor (repeated clicks at one place step down through the shapes lying there), a box
// selects what lies inside it, and the transform frame around the selection sizes, moves,
// rotates, flips and duplicates it by its handles. Each finished drag is one undoable step.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/core/orladoc.h"
#include "document/core/replacelisted.h"
#include "document/core/transformresult.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/transformparams.h"
#include "platform/ui/menu.h"
#include "platform/ui/winapp.h"

namespace {

constexpr int kPromptSelectNothing = 364;     // "Select object(s)"
constexpr int kPromptSelectTransform = 365;   // "Select object(s)/transform/edit"
constexpr int kPromptReposition = 375;        // "Reposition control"
constexpr int kStrNothingToSelect = 1069;     // "Nothing to select!"

constexpr int kRubberSelectBox = 61;
constexpr int kRubberFirstHandle = 62;        // handles 0 to 9 take 62 + handle
constexpr int kRubberMoveCentre = 71;
constexpr int kRubberNodeDrag = 73;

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

} // namespace

double COrlaDoc::EventPixelSize() const
{
    const double px = m_eventDrawParams ? std::fabs(m_eventDrawParams->PixelWorldX()) : 0.0;
    return px > 0.0 ? px : 1.0;
}

void COrlaDoc::PrepareFrames()
{
    const CDrawDisplay& d = *Display();
    CDrawSettings& s = m_selectionState.FrameSettings();
    s.handleSize = d.m_handleSize;
    s.boxOutlineColour = d.m_boxOutlineColour;
    s.handleOutlineColour = d.m_handleOutlineColour;
    s.squareHandleColour = d.m_squareHandleColour;
    s.roundHandleColour = d.m_roundHandleColour;
    s.highlightColour1 = d.m_selObjectsColour;
    s.rotateHandle = d.m_rotateHandle;
    s.flipLRHandle = d.m_flipLRHandle;
    s.flipUDHandle = d.m_flipUDHandle;
    s.duplicateHandle = d.m_duplicateHandle;
    m_selectionState.TransformFrame().m_pSettings = &s;
    m_selectionState.DistortFrame().m_pSettings = &s;
}

namespace {
// Without a view (a re-entered tool, a scripted event) one pixel is one drawing unit.
struct FrameHitContext {
    explicit FrameHitContext(CDrawParams* eventParams)
    {
        unit.m_map.worldToDeviceY = unit.m_map.deviceToWorldY = -1.0;
        ctx = eventParams ? eventParams : &unit;
    }
    CDrawParams unit;
    CDrawParams* ctx = nullptr;
};
} // namespace

int COrlaDoc::HitDistortFrame(const CDPoint& point)
{
    PrepareFrames();
    FrameHitContext hit(m_eventDrawParams);
    return m_selectionState.DistortFrame().HitHandle(point, hit.ctx);
}

void COrlaDoc::ReportTransformResult(int code)
{
    if (const int message = TransformResultMessage(code))
        ErrorBox(message);
}

int COrlaDoc::HitTransformFrame(const CDPoint& point)
{
    PrepareFrames();
    FrameHitContext context(m_eventDrawParams);
    CDrawParams* ctx = context.ctx;
    const int hit = m_selectionState.TransformFrame().HitHandle(point, ctx);
    if (hit == kBoxCentre)
        return kHandleCentre;
    if (hit >= 0)
        return hit;
    return m_selectionState.TransformFrame().FrameHolds(point, ctx) ? kHandleInside : kNoHandle;
}

void COrlaDoc::FitFrameRectToSelection()
{
    CDRect extent;
    m_selection.GetExtent(&extent);
    m_selectionState.TransformFrame().SetFrameRect(extent);
}

void COrlaDoc::OnSelectObjects()
{
    const int event = ToolEvent();
    switch (m_step) {
    case 1:
        if (IsPress(event))
            SelectPress();
        else if (IsRelease(event))
            SelectRelease();
        break;
    case 2:
        if (event == kEventCancel)
            SelectDragCancel();
        else if (event == kEventLeftDown || event == kEventStartStep ||
                 (IsRelease(event) && Display()->m_dragOperation))
            SelectDragRelease();
        break;
    default:
        break;
    }
    // Every finished press or drag arms the tool again, so its prompt and frame show at once.
    if (m_step == 0)
        SelectArm();
}

void COrlaDoc::SelectArm()
{
    EndOperation(FALSE, FALSE, TRUE, TRUE, TRUE);
    CEditState& e = m_editState;
    if (!m_selection.HasShapes()) {
        e.frameShown = 0;
        EndNodeEdit();
    } else if (!e.nodeEdit) {
        if (!e.frameShown) {
            FitFrameRectToSelection();
            ShowTransformFrame(TRUE, 0, TRUE);
        }
    }
    UpdateSelectionSummary();
    SetNoRightMapping(1);
    if (!m_drawing.m_shapes.HasShapes()) {
        FinishWithGhosts(IDS_EMPTY_PROMPT, kRubberNone, kStrNothingToSelect, 0);
        m_step = 0;
        if (CDocFrameLink* f = Frame())
            f->EndCurrentTool(0);
        return;
    }
    m_step = 0;
    NextStep(m_selection.HasShapes() ? kPromptSelectTransform : kPromptSelectNothing, kRubberNone);
    m_step = 1;
    e.leftDragRequest = e.rightDragRequest = 1;
}

void COrlaDoc::SelectPress()
{
    CEditState& e = m_editState;
    CDocFrameLink* f = Frame();
    const int event = ToolEvent();
    m_selectTool.shift = event == kEventRightDown || m_keyShift ? 1 : 0;
    m_selectTool.ctrl = m_keyCtrl || (f && f->IsAlternate()) ? 1 : 0;
    m_selectTool.uniform = 0;
    m_selectTool.notOnNode = 0;
    m_points[0] = m_eventPoint;
    ResetViewsRubberBand();
    e.handleIndex = kNoHandle;
    if (e.nodeEdit) {
        CDPoint at;
        if (m_selection.HitTestHandles(m_rawEventPoint, m_eventDrawParams, &at) >= 0) {
            e.handleIndex = kHandleNode;
            m_points[1] = at;
            // Ctrl adds the node to the node selection or takes it out, without a drag.
            PickNode(at, m_selectTool.ctrl);
            if (m_selectTool.ctrl) {
                e.handleIndex = kNoHandle;
                m_step = 0;
                return;
            }
        }
        else
            m_selectTool.notOnNode = 1;
    } else if (e.frameShown) {
        e.handleIndex = HitTransformFrame(m_rawEventPoint);
        // With Shift alone a press inside the frame selects: Shift-clicks and Shift-boxes
        // toggle the shapes lying there.
        if (e.handleIndex == kHandleInside && m_selectTool.shift && !m_selectTool.ctrl)
            e.handleIndex = kNoHandle;
    }
    const int h = e.handleIndex;
    const CDRect& frameRect = m_selectionState.TransformFrame().FrameRect();
    if (h < 0) {
        // Picking follows the mouse itself: a grid or step lock would turn a click into a box.
        m_points[0] = m_rawEventPoint;
        m_selectTool.pressed = 1;
        e.rubberKind = kRubberSelectBox;
        return;   // the release decides between a click and a box
    }
    if (IsSizingHandle(h)) {
        // An edge drags the corner after it along; the corner opposite that one stays.
        const int dragged = IsCornerHandle(h) ? h : (h + 1) % 8;
        m_points[0] = FramePoint(frameRect, (dragged + 4) % 8);
        m_points[1] = FramePoint(frameRect, dragged);
        m_points[2] = FramePoint(frameRect, h);
        if (IsCornerHandle(h)) {
            const int aspect = Display()->m_aspectButton;
            m_selectTool.uniform = (m_selectTool.shift && aspect == 0) || (!m_selectTool.shift && aspect == 1);
        }
    } else if (h == kHandleInside) {
        if (m_selectTool.shift && m_selectTool.ctrl) {
            RedrawTransformFrame(1);
            m_selectionState.TransformFrame().SetCentreFromRect();
            RedrawTransformFrame(1);
            m_step = 0;
            return;
        }
        // Inside the frame the release decides: a drag moves the selection, a click selects
        // (so that repeated clicks still step through the shapes under the frame).
        m_selectTool.pressed = 1;
        m_selectTool.pressRaw = m_rawEventPoint;
        e.rubberKind = kRubberFirstHandle + kHandleInside;
        SetPrompt(kPromptReposition);
        return;
    } else if (h == kHandleRotate) {
        const CDRect& r = frameRect;
        m_points[1] = CDPoint(r.left, r.bottom);
        m_points[2] = CDPoint(r.right, r.bottom);
        m_points[3] = CDPoint(r.right, r.top);
        m_points[4] = CDPoint(r.left, r.top);
        m_points[5] = CDPoint(r.right, (r.top + r.bottom) / 2.0);
        m_selectTool.startAngle = AngleTo(m_selectionState.TransformFrame().m_centre, m_points[0]);
    } else if (h == kHandleFlipVertical || h == kHandleFlipHorizontal) {
        FlipSelection(h, FALSE);
        m_step = 0;
        return;
    } else if (h == kHandleDuplicate) {
        DuplicateSelection();
        m_step = 0;
        return;
    }
    SetNoRightMapping(0);
    const int handle = e.handleIndex;
    e.rubberKind = handle == kHandleCentre ? kRubberMoveCentre
                   : handle == kHandleNode ? kRubberNodeDrag
                                           : kRubberFirstHandle + handle;
    if (event == kEventRightDown && Display()->m_marqueeRightButton == 1)
        e.rightAction = kRightCancelWithCtrl;
    SetPrompt(kPromptReposition);
    m_step = 2;
}

CShape* COrlaDoc::LocateShape(const CDPoint& point, int cycleIndex, int* found)
{
    const double px = EventPixelSize();
    const CDrawSettings* settings = m_eventDrawParams ? m_eventDrawParams->Settings() : nullptr;
    const double reach = (settings ? settings->pickAperture : kDefaultPickAperture) * px;
    CDRect box(point.x - reach, point.y + reach, point.x + reach, point.y - reach);
    std::vector<CShape*> near;
    m_drawing.CollectNear(box, near);
    std::vector<CShape*> hits;
    for (CShape* s : near)
        if (s && s->IsOnEditableLayer(&m_drawing.m_layers) && s->DistanceTo(point, &m_intersect, 1) <= reach)
            hits.push_back(s);
    // The topmost shape is drawn last.
    std::reverse(hits.begin(), hits.end());
    if (found)
        *found = static_cast<int>(hits.size());
    if (hits.empty())
        return nullptr;
    const int n = static_cast<int>(hits.size());
    return hits[static_cast<size_t>(((cycleIndex % n) + n) % n)];
}

void COrlaDoc::FitTransformFrame()
{
    CEditState& e = m_editState;
    if (!m_selection.HasShapes() || e.nodeEdit) {
        ShowTransformFrame(FALSE, 1, FALSE);
        return;
    }
    if (e.frameShown)
        RedrawTransformFrame(1);
    e.frameShown = 0;
    FitFrameRectToSelection();
    ShowTransformFrame(TRUE, 1, TRUE);
}

void COrlaDoc::SelectRelease()
{
    // The release of the click that ended a drag has no press of its own here.
    if (!m_selectTool.pressed)
        return;
    m_selectTool.pressed = 0;
    CEditState& e = m_editState;
    SetNoRightMapping(0);
    ResetViewsRubberBand();
    e.rubberKind = kRubberNone;
    SetPrompt(IDS_EMPTY_PROMPT);
    const bool inside = e.handleIndex == kHandleInside;
    const CDPoint p0 = inside ? m_selectTool.pressRaw : m_points[0];
    const CDPoint p1 = m_rawEventPoint;
    const double px = EventPixelSize();
    const bool shift = m_selectTool.shift != 0;
    const bool ctrl = m_selectTool.ctrl != 0;
    const bool dragged = std::hypot(p1.x - p0.x, p1.y - p0.y) >= kBoxPixels * px;
    if (inside) {
        if (dragged) {
            SelectDragRelease();
            return;
        }
        e.handleIndex = kNoHandle;
    }
    BeginWait(TRUE, 0, 0);
    if (dragged) {
        CDRect box;
        box.SetFromPoints(p0, p1);
        if (e.nodeEdit) {
            SelectNodesInBox(box, shift || ctrl);
        } else if (!shift) {
            RedrawSelection(&m_selection, 1);
            m_selection.RemoveAll();
            m_drawing.SelectByBox(box, &m_selection, FALSE);
            FitTransformFrame();
        } else if (m_drawing.SelectByBox(box, &m_selection, FALSE)) {
            m_selection.ReorderByList(&m_drawing.m_shapes);
            FitTransformFrame();
        }
        DrawListInViews(&m_selection, 1);
        UpdateSelectionSummary();
    } else if (!m_selectTool.notOnNode) {
        CSelectToolState& c = m_selectTool;
        CDPoint at = p1;
        const bool restart =
            c.cycleCount < 2 || std::hypot(at.x - c.lastClick.x, at.y - c.lastClick.y) >= kCyclePixels * px;
        if (restart)
            c.cycleIndex = 0;
        else
            at = c.lastClick;
        int found = 0;
        CShape* shape = LocateShape(at, c.cycleIndex, &found);
        c.cycleCount = found;
        c.cycleIndex = found > 0 ? (c.cycleIndex + 1) % found : 0;
        c.lastClick = at;
        if (!shift || !shape)
            RedrawSelection(&m_selection, 1);
        if (!shift)
            m_selection.RemoveAll();
        if (shape) {
            if (shift && m_selection.ContainsShape(shape)) {
                RedrawShape(shape, 1);
                m_selection.RemoveIfPresent(shape);
            } else {
                m_selection.AddUnique(shape);
                m_selection.ReorderByList(&m_drawing.m_shapes);
            }
            FitTransformFrame();
            DrawShapeInViews(shape, 1);
        } else if (!shift) {
            ShowTransformFrame(FALSE, 1, FALSE);
        }
        UpdateSelectionSummary();
    } else {
        // In node-edit mode a click off every node ends the edit (Ctrl keeps it; Shift and
        // Ctrl together ask for the selection menu).
        if (ctrl && shift) {
            ShowSelectionMenu();
        } else if (!shift && PickSegment(p1, kSegmentPickPixels * px, ctrl)) {
            // A click on a segment of a shape in edit picks it; Ctrl adds it or takes it out.
        } else if (!ctrl && (!m_editCopies.HasShapes() || shift)) {
            RedrawSelection(&m_selection, 1);
            EndNodeEdit();
            m_selection.RemoveAll();
            e.frameShown = 0;
            UpdateSelectionSummary();
        } else if (m_editCopies.HasShapes()) {
            m_editCopies.DeleteAll();
            m_editPoints.DeleteAll();
            RedrawSelection(&m_selection, 1);
        }
    }
    BeginWait(FALSE, 0, 0);
    m_step = 0;
}

void COrlaDoc::SelectDragRelease()
{
    CEditState& e = m_editState;
    const int h = e.handleIndex;
    // Ctrl held at the press or at the release that ends the drag makes a copy.
    CDocFrameLink* f = Frame();
    const bool copy = m_selectTool.ctrl != 0 || m_keyCtrl != 0 || (f && f->IsAlternate());
    const bool shift = m_selectTool.shift != 0;
    ResetViewsRubberBand();
    e.rubberKind = kRubberNone;
    SetPrompt(IDS_EMPTY_PROMPT);
    ClearGhosts();
    CDPoint p2 = m_eventPoint;
    if (h == kHandleBottom || h == kHandleTop)
        p2.x = m_points[1].x;
    else if (h == kHandleRight || h == kHandleLeft)
        p2.y = m_points[1].y;
    CTransformParams params;
    int code = kResultDone;
    const int mode = copy ? kCombineCopies : kCombineReplace;
    bool ran = false;
    CDPoint centre = m_selectionState.TransformFrame().m_centre;
    if (IsSizingHandle(h)) {
        const CDPoint p0 = m_points[0];
        const CDPoint p1 = m_points[1];
        const double dx = p1.x - p0.x;
        const double dy = p1.y - p0.y;
        double fx = dx != 0.0 ? (p2.x - p0.x) / dx : 0.0;
        double fy = dy != 0.0 ? (p2.y - p0.y) / dy : 0.0;
        if (std::fabs(fx) < kFactorFloor)
            fx = 0.0;
        if (std::fabs(fy) < kFactorFloor)
            fy = 0.0;
        if (m_selectTool.uniform && fx != 0.0 && fy != 0.0 && fx != fy)
            fy = fx;
        if ((fx != 0.0 || fy != 0.0) && !(fx == 1.0 && fy == 1.0)) {
            ClearUndoKeepRedo();
            BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            CSizeVar sizing;
            if (fx == fy)
                sizing.Copy(m_drawVar.m_selSizeOptions);
            else
                sizing.Clear();
            params.m_options[2] = shift ? 0 : 1;
            m_added.AlterSize(&m_selection, p0, fx, fy, &sizing, &m_intersect, CurrentLayer(), &params, mode, &code);
            ran = true;
        }
    } else if (h == kHandleInside) {
        const CDSize v(m_eventPoint.x - m_points[0].x, m_eventPoint.y - m_points[0].y);
        if (v.cx != 0.0 || v.cy != 0.0) {
            ClearUndoKeepRedo();
            BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            m_added.MoveCopy(&m_selection, v, &m_intersect, CurrentLayer(), &params, mode, &code);
            if (!copy)
                centre = CDPoint(centre.x + v.cx, centre.y + v.cy);
            ran = true;
        }
    } else if (h == kHandleRotate) {
        const double degrees =
            AngleDifference(m_selectTool.startAngle, AngleTo(m_selectionState.TransformFrame().m_centre, m_eventPoint)) * 180.0 / kPiForDegrees;
        if (degrees != 0.0) {
            ClearUndoKeepRedo();
            BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            m_added.Rotate(&m_selection, m_selectionState.TransformFrame().m_centre, degrees, &m_intersect, CurrentLayer(), &params, mode, &code);
            ran = true;
        }
    } else if (h == kHandleNode) {
        NodeDragRelease();
    } else if (h == kHandleCentre) {
        RedrawTransformFrame(1);
        m_selectionState.TransformFrame().m_centre = m_eventPoint;
        RedrawTransformFrame(1);
    }
    if (ran) {
        if (copy) {
            if (CheckTransformResult(code, TRUE)) {
                ResetViewsRubberBand();
                CommitNewShapes(TRUE, &centre);
            }
        } else if (CheckTransformResult(code, FALSE)) {
            CommitReplacement(&centre);
        }
        BeginWait(FALSE, 0, 0);
    }
    if (m_selection.HasShapes() && !e.frameShown && !e.nodeEdit)
        FitTransformFrame();
    e.handleIndex = kNoHandle;
    m_step = 0;
}

void COrlaDoc::SelectDragCancel()
{
    CEditState& e = m_editState;
    ResetViewsRubberBand();
    e.rubberKind = kRubberNone;
    SetPrompt(IDS_EMPTY_PROMPT);
    ClearGhosts();
    if (e.handleIndex == kHandleNode)
        RedrawSelection(&m_selection, 1);
    if (e.frameShown)
        RedrawTransformFrame(1);
    e.handleIndex = kNoHandle;
    m_step = 0;
}

void COrlaDoc::DuplicateSelection()
{
    if (!m_selection.HasShapes())
        return;
    CEditState& e = m_editState;
    ClearUndoKeepRedo();
    CTransformParams params;
    int code = kResultDone;
    const CDSize offset(m_drawVar.m_dupOffsetX, m_drawVar.m_dupOffsetY);
    m_added.MoveCopy(&m_selection, offset, &m_intersect, CurrentLayer(), &params, kCombineCopies, &code);
    if (CheckTransformResult(code, TRUE)) {
        CDPoint centre = m_selectionState.TransformFrame().m_centre;
        if (e.frameShown)
            centre = CDPoint(centre.x + offset.cx, centre.y + offset.cy);
        CommitNewShapes(TRUE, &centre);
    }
    m_step = 0;
}

void COrlaDoc::FlipSelection(int axis, BOOL copy)
{
    if (!m_selection.HasShapes())
        return;
    ClearUndo();
    CFreeLine line(m_selectionState.TransformFrame().m_centre, axis == kHandleFlipVertical ? kVerticalAxisAngle : 0.0, CurrentLayer());
    CTransformParams params;
    int code = kResultDone;
    const CDPoint centre = m_selectionState.TransformFrame().m_centre;
    m_added.Mirror(&m_selection, &line, &m_intersect, CurrentLayer(), &params,
                   copy ? kCombineCopies : kCombineReplace, &code);
    if (copy) {
        if (CheckTransformResult(code, TRUE))
            CommitNewShapes(TRUE, &centre);
    } else if (CheckTransformResult(code, FALSE)) {
        CommitReplacement(&centre);
    }
    m_step = 0;
}

// The tool-box buttons act on the selection, then the tool takes the next press.
void COrlaDoc::OnDuplicate()
{
    DuplicateSelection();
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

void COrlaDoc::OnFlipHorizontal()
{
    FlipSelection(kHandleFlipHorizontal, FALSE);
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

void COrlaDoc::OnFlipVertical()
{
    FlipSelection(kHandleFlipVertical, FALSE);
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

// The selection's popup menu, at the place of the right click. The edition's missing commands
// are left out, as in the main menu.
void COrlaDoc::ShowSelectionMenu()
{
    constexpr UINT kSelectionMenu = 4129;
    constexpr int kPromptChoosePopup = 18507;   // "Choose from the popup menu, or click off"
    BeginWait(FALSE, 0, 0);
    const int previousPrompt = m_curPrompt;
    SetPromptAndHelp(kPromptChoosePopup, kPromptChoosePopup);
    CMenu menu;
    if (menu.LoadMenu(kSelectionMenu)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            CDocFrameLink* f = Frame();
            for (int i = static_cast<int>(popup->GetMenuItemCount()) - 1; i >= 0; --i) {
                const UINT id = popup->GetMenuItemID(i);
                if (id != 0 && id != 0xFFFFFFFFu && f && !f->OffersCommand(static_cast<int>(id)))
                    popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
            }
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, m_menuX, m_menuY, AfxGetMainWnd());
        }
    }
    if (m_curPrompt == kPromptChoosePopup)
        SetPrompt(previousPrompt);
    ShowHelpMessage(0);
}

void COrlaDoc::OnSelectionMenuRequest()
{
    if (m_curTool == kCmdSelectObjects && m_step <= 1 && m_rightDown && m_selection.HasShapes())
        ShowSelectionMenu();
}
