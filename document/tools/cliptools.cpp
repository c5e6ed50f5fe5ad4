// The clip commands, the clip path commands and the delete and select by region commands.
#include "document/tools/cliptools.h"

#include <cstdint>
#include <memory>
#include <new>

#include "dialogs/tools/clipdlg.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/settings/settingsenv.h"
#include "document/tools/clipids.h"
#include "document/tools/lineids.h"
#include "document/tools/settingsexchange.h"
#include "foundation/intersectparams.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/shape.h"
#include "shapes/core/transformparams.h"

using namespace cliptools;

namespace {

// A command that takes several clicks is called again for each event and knows its first call by
// kStepStart. That is why the step is set back before EndTool: the next run has to begin by asking
// its question.
enum ClipStep : int {
    kStepStart = 0,
    kStepLocate = 1,
};

// The answers of the list's clip-path test of a selection.
constexpr int kSelectionEmpty = 1;
constexpr int kNoClipPathSelected = 2;
constexpr int kOnlyClipPathsSelected = 3;

// The split answer of a path that cannot be made a clip path.
constexpr int kSplitUnsuitable = 2;
// The display settings' clipping method that masks.
constexpr int kClippingMask = 1;

// The message of a delete that found nothing, by the region and the enclosure.
int NothingFoundMessage(int dialogMode, bool crossing)
{
    // The message names both the region and the test that was used: a lasso with crossing false
    // gives kStrNoneEnclosedByLasso, with crossing true kStrNoneInLasso. Anything that is neither
    // box nor lasso counts as a clip path.
    switch (dialogMode) {
    case kDialogBox: return crossing ? kStrNoneInBox : kStrNoneEnclosedByBox;
    case kDialogLasso: return crossing ? kStrNoneInLasso : kStrNoneEnclosedByLasso;
    default: return crossing ? kStrNoneInClipPath : kStrNoneEnclosedByClipPath;
    }
}

// A masked object showing the shape through a copy of the region.
CShape* MaskedCopy(const CShape& shape, const CPath& region, bool keepOutside)
{
    auto group = std::make_unique<CGroup>();
    auto* member = static_cast<CShape*>(shape.Duplicate());
    if (!member)
        return nullptr;
    // The group owns the member only once AddMember has taken it; on a refusal the copy still
    // belongs to this function and is deleted here.
    if (!group->AddMember(member)) {
        delete member;
        return nullptr;
    }
    // The group gets a copy of its own, because the same region masks each shape of the run and
    // stays with the caller.
    group->SetMask(new CPath(region));
    group->SetMaskSense(keepOutside ? kClipKeepOutside : 0);
    group->Recalc();
    return group.release();
}

// The stored record of a shape.
std::vector<std::uint8_t> RecordOf(CShape& shape)
{
    CMemFile file;
    {
        // The archive buffers what it writes, so it is closed, and its scope left, before the
        // bytes are read from the memory file.
        CArchive ar(&file, CArchive::store);
        int abortFlag = 0;
        shape.SerializeEx(ar, kAbortNever, &abortFlag);
        ar.Close();
    }
    return file.Data();
}

// Whether the clip left the shape as it was: its one piece stores as the shape does.
bool KeptWhole(CShape& shape, CShapeList& pieces)
{
    // No piece means the shape was clipped away entirely, and two or more mean it was cut apart,
    // so only a single piece is worth comparing. The comparison is byte for byte: a piece that
    // differs in any stored value counts as a change.
    if (pieces.CountShapes() != 1)
        return false;
    return RecordOf(shape) == RecordOf(*static_cast<CShape*>(pieces.GetHead()));
}

// Drops the shapes the clip left as they were, with their pieces; the rest change.
void DropUnchanged(std::vector<CShape*>& shapes, ClipResults& results)
{
    // Both vectors are packed in step. With shapes A, B, C and B unchanged, A stays at 0, C moves
    // to 1 and its list replaces B's, which is deleted with its pieces; kept ends at 2. Before the
    // first drop an entry is moved onto itself, which a unique_ptr survives.
    size_t kept = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (KeptWhole(*shapes[i], *results[i]))
            continue;
        shapes[kept] = shapes[i];
        results[kept] = std::move(results[i]);
        ++kept;
    }
    // Both are cut to the same length, since ClipAndCommit pairs shapes[i] with results[i]. The
    // tail holds only leftover pointers and lists that were moved from or dropped.
    shapes.resize(kept);
    results.resize(kept);
}

} // namespace

// Collects the shape's outline as path segments under the shape's own pen and layer, then puts
// them through the split, which can refuse them. The shape itself stays as it is, and the caller
// owns the path returned.
CPath* NewClipPathOf(const CShape& shape)
{
    auto path = std::make_unique<CPath>(&shape.GetPen(), nullptr, shape.GetLayer(), kPathClip);
    int abortFlag = 0;
    CIntersectParams ip;
    const_cast<CShape&>(shape).AppendPathSegments(&path->Segments(), &ip, 1, 0, 0, kAbortNever, &abortFlag);
    path->Recalc();
    if (path->IsEmpty())
        return nullptr;
    // An outline that crosses itself is regrouped into the loops of its even-odd area.
    if (path->SplitAtIntersections(kAbortNever, &abortFlag) == kSplitUnsuitable || !path->IsClosed())
        return nullptr;
    // The split may have regrouped the segments since the first Recalc, so the path's derived
    // values are worked out again before it is handed over.
    path->Recalc();
    return path.release();
}

// ---- the clip ----------------------------------------------------------------------------------

bool CClipTools::ClipShapes(const std::vector<CShape*>& shapes, CShape* region, bool keepOutside, bool mask,
                            CIntersectParams& params, ClipResults& results, bool lockFill)
{
    // Each shape's list is added before the shape is clipped, so results[i] always belongs to
    // shapes[i], even when the clip leaves nothing. Cutting accepts any shape as the region, but a
    // mask must be a CPath, so a mask with another kind of region fails before any work is done.
    results.clear();
    const auto* regionPath = dynamic_cast<const CPath*>(region);
    if (!region || (mask && !regionPath))
        return false;
    try {
        for (CShape* shape : shapes) {
            results.push_back(std::make_unique<CShapeListD>());
            CShapeListD& out = *results.back();
            if (mask) {
                CShape* masked = MaskedCopy(*shape, *regionPath, keepOutside);
                if (!masked)
                    throw std::bad_alloc();
                out.AddShape(masked);
                continue;
            }
            // The parameters are made afresh for each shape, so an abort flag set by one clip
            // cannot carry over to the next.
            CTransformParams tparams;
            tparams.m_lockFill = lockFill ? 1 : 0;
            shape->ClipPieces(region, keepOutside ? kClipKeepOutside : 0, &out, &params, &tparams);
            // An abort reported by flag is turned into an exception, so it takes the same way out
            // as a failed allocation: the results of the shapes already done are dropped too.
            if (tparams.m_abortFlag)
                throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        results.clear();   // each list deletes the pieces it holds
        return false;
    } catch (const CException&) {
        results.clear();
        return false;
    }
    return true;
}

// Runs the settings dialog where one is due, gathers the shapes the region touches and passes
// those that need cutting to ClipAndCommit. Each way out ends the tool and, through the
// unique_ptr, deletes a region the user drew.
void CClipTools::ClipToShape(CToolContext& ctx, CShape* region, int dialogMode, bool drawnRegion)
{
    // The region the user drew is this command's; a located clip path stays in the drawing.
    std::unique_ptr<CShape> drawn(drawnRegion ? region : nullptr);
    // This is a reference, not a copy: the values the dialog stores through ExchangeClip are the
    // ones read from it further down.
    const CDrawVar& v = ctx.Variables();
    const bool settings = OffersClipSettings();
    if (settings && (dialogMode == kDialogLasso || ctx.DialogsPopUp()) && !ctx.RunDialog(kSettingsClip)) {
        ctx.SetStep(kStepStart);
        ctx.EndTool();
        return;
    }
    // Without the settings the side is the main frame's clip flag, which nothing here sets: the
    // outside is clipped away.
    const bool keepOutside = settings && v.m_clipInside != 0;
    const bool mask = v.m_clipMask != 0;
    ctx.BeginWait(mask ? kPromptMakingMask : kPromptClipCalculating);
    CShapeList found;
    // Crossing shapes are collected as well as enclosed ones, as those are the ones to be cut.
    // Shapes that are not collected stay untouched, even when the outside is clipped away.
    ctx.CollectInRegion(region, true, found);
    std::vector<CShape*> shapes;
    for (POSITION pos = found.GetHeadPosition(); pos;) {
        CShape* s = found.GetNextShape(pos);
        // Clip paths are never clipped; a shape already wholly on the kept side stays as it is.
        if (s->IsClipPath() || (!keepOutside && s->LiesInside(region, &ctx.Intersections(), FALSE)))
            continue;
        shapes.push_back(s);
    }
    // This empties only the list. The shapes still belong to the drawing and are used through the
    // vector just below.
    found.RemoveAll();
    ClipAndCommit(ctx, shapes, region, keepOutside, mask);
    ctx.SetStep(kStepStart);
    ctx.EndTool();
}

// All pieces are made before the undo step begins, so a failed clip leaves the drawing as it was.
// The vector comes by value because DropUnchanged shortens it. The caller has already called
// BeginWait, and each way out from here must end the wait.
void CClipTools::ClipAndCommit(CToolContext& ctx, std::vector<CShape*> shapes, CShape* region, bool keepOutside,
                               bool mask)
{
    ClipResults results;
    const bool lockFill = ctx.Variables().m_lockFill != 0;
    if (!ClipShapes(shapes, region, keepOutside, mask, ctx.Intersections(), results, lockFill)) {
        ctx.EndWait();
        ctx.ErrorBox(kStrClipFailed);
        return;
    }
    DropUnchanged(shapes, results);
    // This also catches a call with no shapes at all: ClipShapes then succeeds with no results,
    // and the user is told there was nothing to clip.
    if (shapes.empty()) {
        // Nothing was cut: the drawing stays as it was, with no step to undo.
        ctx.EndWait();
        ctx.InformationBox(kStrNothingToClip, MB_ICONINFORMATION);
        return;
    }
    // All replacements lie between one BeginUndoStep and one CommitInPlace, so a single undo
    // brings back every shape that was clipped.
    ctx.BeginUndoStep();
    for (size_t i = 0; i < shapes.size(); ++i)
        ctx.ReplaceInPlace(shapes[i], *results[i]);
    ctx.CommitInPlace();
    ctx.EndWait();
}

bool CClipTools::OffersClipSettings() { return EditionProfile().ClipOptions != 0; }

CShape* CClipTools::TakeRegion(CToolContext& ctx, int regionKind) { return ctx.DrawRegion(regionKind); }

// Called for each event while the region is being drawn. TakeRegion gives null until there is a
// finished region, so the clip runs only in the call that receives it, and ClipToShape then owns
// the shape.
void CClipTools::OnClipToRegion(CToolContext& ctx, int regionKind)
{
    if (CShape* region = TakeRegion(ctx, regionKind))
        ClipToShape(ctx, region, regionKind == kRegionLasso || regionKind == kRegionArea ? kDialogClipPath : kDialogBox,
                    true);
}

// ---- clip paths the user locates ------------------------------------------------------------------

CShape* CClipTools::LocateClipPath(CToolContext& ctx)
{
    // The first call only asks the question. Later calls return null for a cancel, for events
    // other than a left click and for a miss, so a caller acts only on a non-null path, which
    // still belongs to the drawing.
    if (ctx.Step() == kStepStart) {
        ctx.NextStep(kPromptLocateClipPath, kRubberStartPoint);
        return nullptr;
    }
    if (ctx.Event() == kEventCancel) {
        ctx.SetStep(kStepStart);
        ctx.EndTool();
        return nullptr;
    }
    if (ctx.Event() != kEventLeftDown)
        return nullptr;
    CShape* shape = ctx.LocateAtPoint();
    if (!shape || !shape->IsClipPath()) {
        // A miss, or a shape that is no clip path: asked again.
        ctx.Beep();
        // Going back to the start before NextStep leaves the tool in the same state as after the
        // first question, however often the user misses.
        ctx.SetStep(kStepStart);
        ctx.NextStep(kPromptLocateClipPath, kRubberStartPoint);
        return nullptr;
    }
    return shape;
}

void CClipTools::OnClipToClipPath(CToolContext& ctx)
{
    // Only the first call ends the operation before it. Later events belong to this command, whose
    // own locating must go on undisturbed.
    if (ctx.Step() == kStepStart)
        ctx.EndOperation(true);
    if (CShape* path = LocateClipPath(ctx))
        ClipToShape(ctx, path, kDialogClipPath, false);
}

void CClipTools::OnClipSelectionToClipPaths(CToolContext& ctx)
{
    CShapeList& sel = ctx.Selection();
    if (ctx.Step() == kStepStart) {
        ctx.EndOperation(false);
        // An empty selection or one of clip paths alone is refused, and one without a clip path
        // leads to the question for one. Any other answer means a mixed selection, which goes
        // straight on to the dialog and the clip.
        const int state = ctx.DrawingShapes().ClipPathSelectionState(&sel);
        if (state == kSelectionEmpty || state == kOnlyClipPathsSelected) {
            ctx.ErrorBox(state == kOnlyClipPathsSelected ? kStrNeedClipPathAndOther : kStrNothingSelectedClip);
            ctx.EndTool();
            return;
        }
        if (state == kNoClipPathSelected) {
            ctx.NextStep(kPromptLocateClipPath, kRubberStartPoint);
            return;
        }
    } else {
        CShape* path = LocateClipPath(ctx);
        if (!path)
            return;
        // The located path joins the selection so that the loop below finds it like any other clip
        // path. The test keeps it from being listed twice and absorbed into the region twice.
        if (!sel.ContainsShape(path))
            sel.AddShape(path);
    }
    const bool settings = OffersClipSettings();
    if (settings && !ctx.RunDialog(kSettingsClip)) {
        ctx.SetStep(kStepStart);
        ctx.EndTool();
        return;
    }
    // One region of every selected clip path; the other selected shapes are clipped by it.
    ctx.PutInDrawingOrder(sel);
    // With clip paths P1 and P2 and shapes A and B selected, the region becomes a copy of P1 that
    // absorbs a copy of P2, and shapes holds A and B. Working on copies leaves P1 and P2 unchanged
    // in the drawing, and as they never enter shapes they are not clipped themselves.
    std::unique_ptr<CPath> region;
    std::vector<CShape*> shapes;
    for (POSITION pos = sel.GetHeadPosition(); pos;) {
        CShape* s = sel.GetNextShape(pos);
        if (!s)
            continue;
        if (!s->IsClipPath()) {
            shapes.push_back(s);
        } else if (!region) {
            region = std::make_unique<CPath>(*static_cast<CPath*>(s));
        } else if (!region->Absorb(new CPath(*static_cast<CPath*>(s)))) {
            ctx.ErrorBox(kStrClipFailed);
            ctx.SetStep(kStepStart);
            ctx.EndTool();
            return;
        }
    }
    const CDrawVar& v = ctx.Variables();
    // The stored side counts here whether or not the dialog was offered, unlike in ClipToShape.
    const bool keepOutside = v.m_clipInside != 0;
    // Without the settings the kind is the display settings' clipping method.
    const CDrawDisplay* display = ctx.DisplaySettings();
    const bool mask = settings ? v.m_clipMask != 0 : display && display->m_clippingMethod == kClippingMask;
    // The region cannot be null here: the selection either held a clip path from the start or was
    // given the located one. Recalc follows the last Absorb, so the clip sees the extent of all
    // the paths together.
    region->Recalc();
    ctx.BeginWait(mask ? kPromptMakingMask : kPromptClipCalculating);
    ClipAndCommit(ctx, shapes, region.get(), keepOutside, mask);
    ctx.SetStep(kStepStart);
    ctx.EndTool();
}

// ---- delete and select in a region -----------------------------------------------------------------

void CClipTools::DeleteInRegion(CToolContext& ctx, CShape* region, int mode, int dialogMode)
{
    // A region located as a clip path is part of the drawing and must not be deleted here; a drawn
    // box or lasso belongs to this call and goes at each return.
    std::unique_ptr<CShape> drawn(dialogMode == kDialogClipPath ? nullptr : region);
    bool crossing = mode == kEnclosedOrCrossing;
    if (mode == kEnclosureAsSet) {
        // The dialog runs before the setting is read, so a changed choice takes effect at once.
        // Cancelling it gives up the whole delete. A lasso brings up the dialog even when
        // DialogsPopUp is false.
        if ((dialogMode == kDialogLasso || ctx.DialogsPopUp()) && !ctx.RunDialog(kSettingsDeleteEnclosure)) {
            ctx.SetStep(kStepStart);
            ctx.EndTool();
            return;
        }
        crossing = ctx.Variables().m_deleteEnclosure != 0;
    }
    ctx.BeginWait(kPromptClipCalculating);
    CShapeList found;
    ctx.CollectInRegion(region, crossing, found);
    // This is tested before BeginUndoStep, so a delete that finds nothing adds no step to undo.
    if (!found.HasShapes()) {
        ctx.EndWait();
        ctx.SetPrompt(kPromptClipEmpty);
        ctx.ErrorBox(NothingFoundMessage(dialogMode, crossing));
    } else {
        ctx.BeginUndoStep();
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            CShape* s = found.GetNextShape(pos);
            // A two-sided shape with a side on a hidden layer leaves that side behind.
            CShapeList rest;
            if (CShape* hidden = ctx.HiddenPartOf(s))
                rest.AddShape(hidden);
            // Deleting is replacing by what is left over: for an ordinary shape rest is empty and
            // nothing takes its place.
            ctx.ReplaceInPlace(s, rest);
        }
        found.RemoveAll();
        ctx.CommitInPlace();
        ctx.EndWait();
    }
    ctx.SetStep(kStepStart);
    ctx.EndTool();
}

// Adds what it finds to the present selection, which is not cleared first. The drawing's shapes do
// not change, so there is no undo step, and finding nothing brings no message.
void CClipTools::SelectInRegion(CToolContext& ctx, CShape* region, int mode, int dialogMode)
{
    std::unique_ptr<CShape> drawn(dialogMode == kDialogClipPath ? nullptr : region);
    bool crossing = mode == kEnclosedOrCrossing;
    if (mode == kEnclosureAsSet) {
        // A cancelled dialog keeps the stored choice.
        if (dialogMode == kDialogLasso || ctx.DialogsPopUp())
            ctx.RunDialog(kSettingsSelectEnclosure);
        crossing = ctx.Variables().m_selectEnclosure != 0;
    }
    ctx.BeginWait(kPromptClipCalculating);
    CShapeList found;
    ctx.CollectInRegion(region, crossing, found);
    CShapeList& sel = ctx.Selection();
    // Shapes already selected are skipped, so each stands in the selection once and a later
    // command does not handle it twice.
    for (POSITION pos = found.GetHeadPosition(); pos;)
        if (CShape* s = found.GetNextShape(pos); !sel.ContainsShape(s))
            sel.AddShape(s);
    found.RemoveAll();
    ctx.EndWait();
    ctx.RedrawAll();
    ctx.SetStep(kStepStart);
    ctx.EndTool();
}

void CClipTools::OnDeleteByBox(CToolContext& ctx, int mode)
{
    if (CShape* region = TakeRegion(ctx, kRegionDeleteBox))
        DeleteInRegion(ctx, region, mode, kDialogBox);
}

void CClipTools::OnDeleteByLasso(CToolContext& ctx, int mode)
{
    if (CShape* region = TakeRegion(ctx, kRegionLasso))
        DeleteInRegion(ctx, region, mode, kDialogLasso);
}

void CClipTools::OnSelectByLasso(CToolContext& ctx, int mode)
{
    if (CShape* region = TakeRegion(ctx, kRegionLasso))
        SelectInRegion(ctx, region, mode, kDialogLasso);
}

void CClipTools::OnDeleteByClipPath(CToolContext& ctx, int mode)
{
    if (ctx.Step() == kStepStart)
        ctx.EndOperation(true);
    // kDialogClipPath does more than choose the message: it tells DeleteInRegion that the path
    // belongs to the drawing and must not be deleted as a drawn region would be.
    if (CShape* path = LocateClipPath(ctx))
        DeleteInRegion(ctx, path, mode, kDialogClipPath);
}

void CClipTools::OnSelectByClipPath(CToolContext& ctx, int mode)
{
    if (ctx.Step() == kStepStart)
        ctx.EndOperation(true);
    if (CShape* path = LocateClipPath(ctx))
        SelectInRegion(ctx, path, mode, kDialogClipPath);
}

// ---- making clip paths ---------------------------------------------------------------------------

void CClipTools::OnDrawClipRectangle(CToolContext& ctx)
{
    if (CShape* region = TakeRegion(ctx, kRegionClipBox)) {
        // Unlike the clip and delete commands, this one keeps the region it drew: the shape is
        // handed to the drawing, so nothing here deletes it.
        ctx.AddShape(region);
        ctx.SetStep(kStepStart);
        ctx.EndTool();
    }
}

void CClipTools::OnCreateClipPaths(CToolContext& ctx)
{
    ctx.EndOperation(false);
    CShapeList& sel = ctx.Selection();
    // An empty selection leaves this true as well, which is why the test below also asks HasShapes
    // and picks its message by it.
    bool allClipPaths = true;
    for (POSITION pos = sel.GetHeadPosition(); pos;)
        if (CShape* s = sel.GetNextShape(pos); s && !s->IsClipPath())
            allClipPaths = false;
    if (!sel.HasShapes() || allClipPaths) {
        ctx.ErrorBox(sel.HasShapes() ? kStrAlreadyClipPath : kStrNothingSelected);
        if (sel.HasShapes()) {
            // The redraw needs the shapes still listed, so it comes before the selection is
            // emptied.
            ctx.RedrawShapes(sel);
            sel.RemoveAll();
        }
        ctx.EndTool();
        return;
    }
    if (!ctx.RunDialog(kSettingsClipPathSelection)) {
        ctx.EndTool();
        return;
    }
    ctx.BeginWait(kPromptMakingClipPath);
    ctx.PutInDrawingOrder(sel);
    bool madeAll = true;
    if (ctx.Variables().m_clipRetain == 0) {
        // Each suitable shape becomes a clip path in its place; the others stay as they are.
        std::vector<std::pair<CShape*, CPath*>> made;
        for (POSITION pos = sel.GetHeadPosition(); pos;) {
            CShape* s = sel.GetNextShape(pos);
            if (!s || s->IsClipPath())
                continue;
            // An open shape is not tried at all, and a closed one can still fail in NewClipPathOf.
            // Either way it stays as it is and madeAll turns false, which changes the closing
            // message. Shapes that are clip paths already are skipped above and do not count as
            // failures.
            CPath* path = s->IsClosed() ? NewClipPathOf(*s) : nullptr;
            if (path)
                made.emplace_back(s, path);
            else
                madeAll = false;
        }
        // The paths are all made before the undo step begins, so an unsuitable selection leaves
        // the drawing and its undo steps alone.
        if (made.empty()) {
            ctx.EndWait();
            ctx.ErrorBox(kStrClipPathsUnsuitable);
            ctx.EndTool();
            return;
        }
        ctx.BeginUndoStep();
        for (auto& [shape, path] : made) {
            CShapeList one;
            one.AddShape(path);
            ctx.ReplaceInPlace(shape, one);
        }
        ctx.CommitInPlace();
        for (auto& entry : made)
            sel.AddShape(entry.second);
    } else {
        // One clip path of the outlines of every selected shape, beside them.
        auto path = std::make_unique<CPath>(&static_cast<CShape*>(sel.GetHead())->GetPen(), nullptr, ctx.CurrentLayer(), kPathClip);
        int abortFlag = 0;
        // Clip paths in the selection are not skipped here: if closed, their outlines join the new
        // path too. With a circle, an open line and a closed clip path selected, the path takes
        // the circle and the clip path, and the line sets madeAll to false.
        for (POSITION pos = sel.GetHeadPosition(); pos;)
            if (CShape* s = sel.GetNextShape(pos); s && s->IsClosed())
                s->AppendPathSegments(&path->Segments(), &ctx.Intersections(), 1, 0, 0, kAbortNever, &abortFlag);
            else
                madeAll = false;
        path->Recalc();
        if (path->IsEmpty() || path->SplitAtIntersections(kAbortNever, &abortFlag) == kSplitUnsuitable) {
            ctx.EndWait();
            ctx.ErrorBox(kStrClipPathsUnsuitable);
            ctx.EndTool();
            return;
        }
        path->Recalc();
        ctx.RedrawShapes(sel);
        sel.RemoveAll();
        // The path is selected before it is released to the drawing, because path.get() would give
        // null afterwards.
        sel.AddShape(path.get());
        ctx.AddShape(path.release());
    }
    ctx.EndWait();
    if (!madeAll) {
        ctx.Beep();
        ctx.InformationBox(kStrClipPathsChanged, MB_ICONEXCLAMATION);
    } else {
        ctx.SetPrompt(kStrClipPathMade);
        ctx.InformationBox(kStrClipPathMade, 0);
    }
    ctx.EndTool();
}

// ---- the settings dialogs ------------------------------------------------------------------------

void CClipTools::ExchangeClip(CToolContext& ctx, CClipDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // One list of pairs serves both directions, with apply choosing between them, so loading and
    // storing always cover the same fields. A new clip setting needs its pair here.
    ExchangeFields(apply, [&](const auto& x) {
        x(v.m_clipMask, dlg.m_mask);
        x(v.m_clipInside, dlg.m_inside);
        x(v.m_lockFill, dlg.m_lockFill);
    });
}

void CClipTools::ExchangeClipPathSel(CToolContext& ctx, CClipPathSelDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (apply)
        v.m_clipRetain = dlg.m_retain;
    else
        dlg.m_retain = v.m_clipRetain;
}

void CClipTools::ExchangeEnclosure(CToolContext& ctx, int settingsId, CEnclosureDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // The reference picks the variable once for both directions. Any id other than
    // kSettingsSelectEnclosure reads and writes the delete setting.
    int& crossing = settingsId == kSettingsSelectEnclosure ? v.m_selectEnclosure : v.m_deleteEnclosure;
    if (apply)
        crossing = dlg.m_crossing;
    else
        dlg.m_crossing = crossing;
}

void CClipTools::ExchangeDeletePart(CToolContext& ctx, CDelPtDlg& dlg, bool apply)
{
    // The dialog's first button takes single lines: its index is one less the flag.
    CDrawVar& v = ctx.Variables();
    // Taking the value from 1 undoes itself, so the same formula serves both ways: m_whole 0
    // stores m_delPartSingle 1, and that 1 loads as 0 again.
    if (apply)
        v.m_delPartSingle = 1 - dlg.m_whole;
    else
        dlg.m_whole = 1 - v.m_delPartSingle;
}
