/*
 * Changes bitmaps in three ways: switches that act on the whole selection, dialogs and tracing
 * that act on one picture, and a silhouette group built from the selected shapes. The one-picture
 * tools run in steps: step 0 prompts, step 1 takes the click, and the work is done on a new shape.
 * That shape, or a copy of the group holding it, then replaces the located one as an undo step. A
 * null result on the way means cancelled, unchanged or failed, and the located shape stays in the
 * drawing.
 */
#include "document/tools/bitmaptools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "dialogs/properties/bitmappreviewdlg.h"
#include "dialogs/properties/bitmapreducecoloursdlg.h"
#include "dialogs/tools/bitmapbwdlg.h"
#include "dialogs/tools/bitmapresdlg.h"
#include "dialogs/setup/ghostdlg.h"
#include "dialogs/tools/vectorisebitmapdlg.h"
#include "document/core/docids.h"
#include "document/core/escapablecalculation.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/tools/bitmapcmdids.h"
#include "document/tools/toolsteps.h"
#include "foundation/stringids.h"
#include "platform/base/stringtable.h"
#include "shapes/bitmaps/bitmaptracer.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"
#include "shapes/core/transformparams.h"
#include "shapes/core/shapelist.h"

using namespace bitmapcmd;

namespace {

// The pixel limit without display settings.
constexpr long long kDefaultVectorisePixels = 163374;

// Copies of the selection are changed first; only when a picture among them changed do they
// replace the selection, so a command that finds nothing to change keeps the last undo step.
template <typename Op>
void ChangeSelectedBitmaps(CToolContext& ctx, Op op)
{
    ctx.BeginWait(kPromptChangingBitmaps);
    CShapeList copies;
    int failed = 0;
    copies.CreateCopiesFrom(&ctx.Selection(), FALSE, FALSE, &failed);
    // The operation runs only on a complete set of copies; its result says whether a picture
    // changed and so whether an undo step is begun at all.
    if (!failed && op(copies)) {
        ctx.BeginUndoStep();
        CShapeList& added = ctx.NewShapes();
        // The list is emptied first so that the commit sees the changed copies and nothing left
        // from before.
        added.RemoveAll();
        for (POSITION pos = copies.GetHeadPosition(); pos;)
            added.AddShape(copies.GetNextShape(pos));
        // The shapes now belong to the context's list, so the local list lets go of them without
        // deleting.
        copies.RemoveAll();
        ctx.CommitReplacement();
    } else {
        // Copying failed or nothing changed: the copies, possibly an incomplete set, are still
        // owned here and must be deleted one by one, since emptying the list does not do it.
        for (POSITION pos = copies.GetHeadPosition(); pos;)
            delete copies.GetNextShape(pos);
        copies.RemoveAll();
    }
    ctx.EndWait();
}

}  // namespace

void CBitmapTools::SetTransparency(CToolContext& ctx, bool on)
{
    // The list call's result is what decides between committing the copies and discarding them.
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetTransparency(on) != FALSE; });
}

void CBitmapTools::SetHideWhite(CToolContext& ctx, bool on)
{
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetHideWhite(on) != FALSE; });
}

void CBitmapTools::SetColourMode(CToolContext& ctx, int mode)
{
    ChangeSelectedBitmaps(ctx, [mode](CShapeList& list) { return list.SetColourMode(mode) != FALSE; });
}

void CBitmapTools::SetInverted(CToolContext& ctx, bool on)
{
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetInverted(on) != FALSE; });
}

namespace {

// The tracer's progress in the prompt, and Escape as the tool context sees it.
class CToolTraceProgress final : public CTraceProgress {
public:
    explicit CToolTraceProgress(CToolContext& ctx) : m_ctx(ctx) {}
    void ShowPrompt(int promptId) override { m_ctx.SetPrompt(promptId); }
    void ShowColourPrompt(int stageId, int colourNumber) override
    {
        CString number;
        number.Format("%d", colourNumber);
        // For colour number 3 the prompt reads as the stage text, then "3", then ".  ", then the
        // please-wait text.
        m_ctx.SetPromptText(LoadStringOrMissing(static_cast<UINT>(stageId)) + number + kPromptJoin
                            + LoadStringOrMissing(static_cast<UINT>(traceprompt::kPleaseWait)));
    }
    // The tracer asks this while it works; the abort flag passed to it separately is what the
    // caller reads afterwards.
    bool AbortRequested() override { return m_ctx.EscapePressed(); }

private:
    static constexpr const char* kPromptJoin = ".  ";
    CToolContext& m_ctx;
};

// The one picture a shape is or holds, else null.
COSBitmap* SinglePictureOf(const CShape& shape)
{
    // Exactly one picture is required: a group holding two gives null, because nothing here could
    // tell which one is meant. The result is writable, as vectorising stores its settings in it.
    int found = 0;
    COSBitmap* picture = const_cast<CShape&>(shape).GetBitmapShape(&found);
    return found == 1 ? picture : nullptr;
}

// A width of 640 and a height of 480 give "(640 x 480)".
CString SizeText(long long width, long long height)
{
    CString text;
    text.Format("(%lld x %lld)", width, height);
    return text;
}

// Back to the step that locates a picture.
// The bitmap tools locate pictures, standing alone or held in groups.
void PictureModes(CLocate& locate) { locate.SetBitmapModes(FALSE); }
bool IsPicture(const CShape& shape) { return dynamic_cast<const COSBitmap*>(&shape) != nullptr; }

void LocateAgain(CToolContext& ctx, int prompt)
{
    // The step goes back to 0 before NextStep, so that the tool lands in step 1 again, waiting for
    // a click, as it does after its first prompt.
    ctx.EndOperation(false);
    ctx.SetStep(0);
    ctx.NextStep(prompt, kRubberNone);
}

}  // namespace

// Unlike the dialog tools this one ignores an existing selection and does not finish after a
// picture; it returns to locating until the user ends it.
void CBitmapTools::OnVectoriseBitmap(CToolContext& ctx)
{
    switch (ctx.Step()) {
    case 0:
        ctx.EndOperation(false);
        ctx.NextStep(kPromptLocateVectorise, kRubberNone);
        return;
    case 1: {
        if (!ClickedOrEnded(ctx))
            return;
        // The outlines take the picture's place; a group holding it is replaced by a copy
        // holding them instead.
        CShape* located = ctx.PickPiece(PictureModes, IsPicture) ? ctx.PickedHolder(0) : nullptr;
        // A missed click, or a group with several pictures, skips the work and simply prompts
        // again.
        if (COSBitmap* picture = located ? SinglePictureOf(*located) : nullptr)
            VectorisePicture(ctx, *located, *picture);
        // Ready for the next picture.
        LocateAgain(ctx, kPromptLocateVectorise);
        return;
    }
    default:
        return;
    }
}

// Works through a chain of stages, each of which can stop it: copying, colour sorting, the colour
// dialog, the settings dialog, tracing and building the replacement. The undo step is begun after
// the last of them, so stopping early leaves the shapes as they were.
void CBitmapTools::VectorisePicture(CToolContext& ctx, CShape& located, COSBitmap& picked)
{
    COSBitmap* picture = &picked;
    const CDrawDisplay* display = ctx.DisplaySettings();
    // The display setting counts only when positive; with no settings, or a limit of 0, the
    // default applies.
    const long long standard = display && display->m_bitmapPixelLimit2 > 0 ? display->m_bitmapPixelLimit2
                                                                           : kDefaultVectorisePixels;
    // Colour Management first: the colours the outlines are traced in are the user's choice.
    CBitmapReduceColoursDlg colours;
    colours.Units = &ctx.Units();
    colours.m_vectoriseMode = 1;
    CTransformParams params, sourceParams;
    // Two working copies are needed: the source is shrunk and sorted by colour, while the other
    // carries the dialog's choices, which are read back after OK.
    if (!colours.m_bitmap.CopyFromRecalc(*picture, &params) || !colours.m_source.CopyFromRecalc(*picture, &sourceParams)) {
        ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        return;
    }
    int sortAborted = 0;
    {
        // The block limits the escapable state to the sorting, so that it has ended before the
        // dialog opens.
        CEscapableCalculation escapable(ctx);
        ctx.BeginWait(kPromptSortingColours);
        colours.m_source.LimitPixelCount(standard);
        colours.m_source.BuildColourLists(kAbortOnEscape, &sortAborted);
        ctx.EndWait();
    }
    if (sortAborted)
        return;
    // The limit is held as a long long here but the dialog takes an int, so it is capped at
    // INT_MAX before the cast.
    colours.m_previewLimitOwn = static_cast<int>(std::min<long long>(standard, INT_MAX));
    if (ctx.RunModal(colours) != IDOK)
        return;
    // The choices stay with the picture for its next vectorising.
    picture->CopyVectoriseSettings(colours.m_bitmap);

    const SIZE size = picture->GetImageSize();
    CVectoriseBitmapDlg dlg;
    dlg.Units = &ctx.Units();
    dlg.m_settings = picture->m_vectSettings;
    dlg.m_resolution = picture->m_vecResolution;
    long long sw = 0, sh = 0;
    // The dialog shows two sizes side by side: the picture reduced to the pixel limit, and its
    // full size.
    COSBitmap::LimitedPixelSize(size.cx, size.cy, standard, &sw, &sh);
    dlg.m_standardSizeText = SizeText(sw, sh);
    dlg.m_highSizeText = SizeText(size.cx, size.cy);
    if (ctx.RunModal(dlg) != IDOK)
        return;
    // The picture remembers its settings, and they become the drawing's current ones.
    picture->m_vectSettings = dlg.m_settings;
    // Stored before tracing starts, so the choices are kept for the next attempt even when tracing
    // is aborted or fails.
    picture->m_vecResolution = dlg.m_resolution;
    ctx.Variables().m_vectorise = dlg.m_settings;

    CToolTraceProgress progress(ctx);
    int message = 0, abortFlag = 0, promptId = 0;
    CKVXForm placement;
    const SIZE traceSize = COSBitmap::TraceSizeAt(size.cx, size.cy, standard, dlg.m_resolution);
    // The cast comes before the multiplication: 50000 x 50000 is 2,500,000,000, which does not fit
    // a signed 32-bit LONG.
    const long long limit = static_cast<long long>(traceSize.cx) * traceSize.cy;
    std::unique_ptr<CShape> traced;
    {
        CEscapableCalculation escapable(ctx);
        ctx.BeginWait(kPromptVectorisingStage0);
        // The picture is first brought to the trace size with the chosen colours. Both stages
        // share abortFlag, so one check after the block covers an Escape in either.
        std::unique_ptr<COSBitmap> prepared =
            colours.PreparedForVectorising(*picture, traceSize, kAbortOnEscape, &abortFlag);
        if (prepared)
            traced.reset(prepared->Vectorise(dlg.m_settings, limit, FALSE, &message, kAbortOnEscape, &abortFlag,
                                             &promptId, &placement, &progress));
        else if (!abortFlag)
            message = IDS_CANNOT_CREATE_OBJECT;
        ctx.EndWait();
    }
    // Checked before the message, so that Escape gives the aborting prompt and not an error box.
    if (abortFlag) {
        ctx.SetPrompt(traceprompt::kAborting);
        return;
    }
    if (message != 0) {
        ctx.ErrorBox(message);
        return;
    }
    // The tracer may return no shape and no message; the picture then stays as it is.
    if (!traced)
        return;
    // For a picture standing alone the outlines are the replacement. For a group it is a duplicate
    // of the group in which the outlines stand where the picture was.
    CShape* replacement = &located == picture ? traced.get() : located.DuplicateUnlessSelf(picture, traced.get());
    if (!replacement) {
        ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        return;
    }
    // Given up only now that a replacement exists; on the error path above, traced still owns the
    // outlines and frees them.
    traced.release();
    ctx.BeginUndoStep();
    CShapeList pieces;
    pieces.AddShape(replacement);
    ctx.ReplaceInPlace(&located, pieces);
    ctx.CommitInPlace();
}

namespace {

std::unique_ptr<COSBitmap> DuplicateOf(const COSBitmap& picture)
{
    return std::unique_ptr<COSBitmap>(dynamic_cast<COSBitmap*>(picture.Duplicate()));
}

// Shows a picture dialog; after OK its working picture, copied while the wait prompt shows.
template <class Dialog>
std::unique_ptr<COSBitmap> RunAndTakeResult(CToolContext& ctx, Dialog& dlg, int waitPrompt)
{
    // Null means cancelled or failed. A failure has already been reported here, so callers just
    // pass the null on.
    if (ctx.RunModal(dlg) != IDOK)
        return nullptr;
    ctx.BeginWait(waitPrompt);
    // The dialog is a local of the caller and its working picture goes with it, so the result must
    // be a copy. This needs a dialog that holds its picture by value, which is why pixel reduction
    // does not use this helper.
    auto made = DuplicateOf(dlg.m_bitmap);
    ctx.EndWait();
    if (!made)
        ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
    return made;
}

std::unique_ptr<COSBitmap> MakeSilhouetteOf(CToolContext& ctx, COSBitmap& picture)
{
    CBitmapBWDlg dlg;
    dlg.Units = &ctx.Units();
    CTransformParams params;
    int error = 0;
    if (!dlg.m_bitmap.CopyFrom(picture, &params, &error)) {
        // The specific error is preferred; the general message stands in when the copy failed
        // without giving one.
        ctx.ErrorBox(error ? error : static_cast<int>(IDS_CANNOT_CREATE_OBJECT));
        return nullptr;
    }
    return RunAndTakeResult(ctx, dlg, kPromptChangingBitmaps);
}

std::unique_ptr<COSBitmap> ChangeColourProperties(CToolContext& ctx, COSBitmap& picture)
{
    // The dialog edits its own copy, so cancelling leaves the drawing's picture untouched.
    CBitmapPreviewDlg dlg(kTemplateBitmapColourProps);
    dlg.Units = &ctx.Units();
    CTransformParams params;
    if (!dlg.m_bitmap.CopyFromRecalc(picture, &params))
        return nullptr;
    return RunAndTakeResult(ctx, dlg, kPromptUpdatingBitmap);
}

std::unique_ptr<COSBitmap> ReducePixels(CToolContext& ctx, COSBitmap& picture)
{
    CBitmapResDlg dlg;
    // This dialog gets the drawing's own picture and hands back just a new width and height; the
    // resampled picture is made afterwards.
    dlg.m_bitmap = &picture;
    if (ctx.RunModal(dlg) != IDOK)
        return nullptr;
    const SIZE size = picture.GetImageSize();
    // OK with the size unchanged, say 800 x 600 for an 800 x 600 picture, counts as no change, so
    // no undo step is made.
    if (dlg.m_newWidth == size.cx && dlg.m_newHeight == size.cy)
        return nullptr;
    ctx.BeginWait(kPromptReducingSize);
    int error = 0;
    std::unique_ptr<COSBitmap> made(picture.CreateResampled(dlg.m_newWidth, dlg.m_newHeight, &error));
    ctx.EndWait();
    if (!made)
        ctx.ErrorBox(error ? error : static_cast<int>(IDS_CANNOT_CREATE_OBJECT));
    return made;
}

std::unique_ptr<COSBitmap> ReduceColours(CToolContext& ctx, COSBitmap& picture)
{
    const CDrawDisplay* display = ctx.DisplaySettings();
    const int limit = display && display->m_bitmapPixelLimit2 > 0 ? display->m_bitmapPixelLimit2
                                                                   : kColourManagementPixelLimit;
    CBitmapReduceColoursDlg dlg;
    dlg.Units = &ctx.Units();
    CTransformParams params, sourceParams;
    if (!dlg.m_bitmap.CopyFromRecalc(picture, &params) || !dlg.m_source.CopyFromRecalc(picture, &sourceParams)) {
        ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        return nullptr;
    }
    // The colours are sorted on a working copy small enough to regroup at once; Escape stops.
    int aborted = 0;
    {
        CEscapableCalculation escapable(ctx);
        ctx.BeginWait(kPromptSortingColours);
        // Only the source copy is reduced to the limit; the result is taken from the other copy,
        // m_bitmap.
        dlg.m_source.LimitPixelCount(limit);
        dlg.m_source.BuildColourLists(kAbortOnEscape, &aborted);
        ctx.EndWait();
    }
    // Escape during sorting cancels the whole change before the dialog is shown, without a
    // message.
    if (aborted)
        return nullptr;
    dlg.m_previewLimitOwn = limit;
    return RunAndTakeResult(ctx, dlg, kPromptUpdatingBitmap);
}

}  // namespace

// The shared frame of the dialog tools. The change function shows its dialog and returns a new
// picture, or null to leave the drawing alone; reporting its errors is its own task.
void CBitmapTools::RunPictureDialogTool(CToolContext& ctx, int locatePrompt, PictureChange change)
{
    switch (ctx.Step()) {
    case 0: {
        // One selected picture, or one group holding one, is worked on without a click.
        CShapeList& selection = ctx.Selection();
        CShape* only = selection.GetCount() == 1 ? dynamic_cast<CShape*>(selection.GetHead()) : nullptr;
        COSBitmap* picture = only ? SinglePictureOf(*only) : nullptr;
        ctx.EndOperation(false);
        if (picture) {
            ChangePicture(ctx, *only, *picture, change);
            // The tool finishes whether the change was made or cancelled; with a usable selection
            // it never reaches step 1.
            FinishTool(ctx);
            return;
        }
        ctx.NextStep(locatePrompt, kRubberNone);
        return;
    }
    case 1: {
        if (!ClickedOrEnded(ctx))
            return;
        // The shape of the drawing picked: the picture itself, or a group holding it alone.
        CShape* located = ctx.PickPiece(PictureModes, IsPicture) ? ctx.PickedHolder(0) : nullptr;
        COSBitmap* picture = located ? SinglePictureOf(*located) : nullptr;
        // A group holding more than one picture also counts as a miss.
        if (!picture) {
            // Missed: ask again.
            LocateAgain(ctx, locatePrompt);
            return;
        }
        ChangePicture(ctx, *located, *picture, change);
        ctx.EndOperation(false);
        FinishTool(ctx);
        return;
    }
    default:
        return;
    }
}

// Takes the located shape as well as the picture, because the replacement happens at the level of
// the drawing: when the two differ, the whole group is exchanged.
void CBitmapTools::ChangePicture(CToolContext& ctx, CShape& located, COSBitmap& picture, PictureChange change)
{
    std::unique_ptr<COSBitmap> made = change(ctx, picture);
    if (!made)
        return;
    // A group holding the picture is replaced by a copy holding the changed one.
    CShape* replacement = &located == &picture ? made.get() : located.DuplicateUnlessSelf(&picture, made.get());
    if (!replacement) {
        ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        return;
    }
    // From here the replacement carries the picture; had building it failed, made would still own
    // the picture and free it.
    made.release();
    ctx.BeginUndoStep();
    CShapeList pieces;
    pieces.AddShape(replacement);
    ctx.ReplaceInPlace(&located, pieces);
    ctx.CommitInPlace();
}

void CBitmapTools::OnSilhouette(CToolContext& ctx)
{
    RunPictureDialogTool(ctx, kPromptLocateSilhouette, &MakeSilhouetteOf);
}

void CBitmapTools::OnColourProperties(CToolContext& ctx)
{
    RunPictureDialogTool(ctx, kPromptLocateColourProperties, &ChangeColourProperties);
}

void CBitmapTools::OnReducePixels(CToolContext& ctx)
{
    RunPictureDialogTool(ctx, kPromptLocateReducePixels, &ReducePixels);
}

void CBitmapTools::OnReduceColours(CToolContext& ctx)
{
    RunPictureDialogTool(ctx, kPromptLocateReduceColours, &ReduceColours);
}

namespace {

// The result of the list's selection edits when it made its shape.
constexpr int kSilhouetteMade = 0;

// Repeat keeps the selected shapes where they are: the group is made over a scratch list in
// drawing order that stands in for the drawing, so that the drawing itself is not touched.
CShape* SilhouetteGroupOver(CToolContext& ctx, COLORREF foreground, COLORREF background, CTransformParams& params)
{
    // Two lists of the same shapes are needed: one plays the drawing, which the call edits, the
    // other plays the selection.
    CShapeList order;
    CShapeList picked;
    for (POSITION pos = ctx.Selection().GetHeadPosition(); pos;)
        order.AddShape(ctx.Selection().GetNextShape(pos));
    // Sorted before it is copied to the second list, so both hold the shapes in the same order.
    ctx.PutInDrawingOrder(order);
    for (POSITION pos = order.GetHeadPosition(); pos;)
        picked.AddShape(order.GetNextShape(pos));
    CShapeList taken;
    CShapeList made;
    const int result =
        order.MakeSilhouetteGroup(&picked, &taken, &made, foreground, background, ctx.CurrentLayer(), 0, &params);
    // The scratch lists merely borrowed the selected shapes, which stay in the drawing, so they
    // are emptied without deleting anything.
    order.RemoveAll();
    picked.RemoveAll();
    taken.RemoveAll();
    CShape* group = made.RemoveFirstShape();
    // A group left over from a failed call belongs to nobody else and is deleted here; deleting
    // null does nothing.
    if (result != kSilhouetteMade) {
        delete group;
        return nullptr;
    }
    return group;
}

}  // namespace

void CBitmapTools::OnMakeSilhouette(CToolContext& ctx)
{
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes()) {
        ctx.EndTool();
        return;
    }
    // The choices are the drawing's: its file keeps them for the next use.
    CDrawVar& kept = ctx.Variables();
    CGhostDlg dlg;
    dlg.Values.mode = kept.m_silhOption;
    dlg.Values.colours[kGhostForegroundColour] = kept.m_silhColour;
    // The drawing keeps the background colour as an int. The casts lose nothing for a colour:
    // 0x00FFFFFF is stored as 16777215 and comes back the same.
    dlg.Values.colours[kGhostBackgroundColour] = static_cast<COLORREF>(kept.m_silhValue);
    if (ctx.RunModal(dlg) != IDOK) {
        ctx.EndTool();
        return;
    }
    const CGhostValues chosen = dlg.Values;
    // Reached only after OK, so cancelling keeps the earlier choices; a later failure to make the
    // group does not undo them.
    kept.m_silhOption = chosen.mode;
    kept.m_silhColour = chosen.colours[kGhostForegroundColour];
    kept.m_silhValue = static_cast<int>(chosen.colours[kGhostBackgroundColour]);
    const COLORREF foreground = chosen.colours[kGhostForegroundColour];
    const COLORREF background = chosen.colours[kGhostBackgroundColour];
    ctx.BeginWait(kPromptMakingSilhouette);
    CTransformParams params;
    if (chosen.mode == kGhostModeRepeat) {
        // The selected shapes stay; the group joins the drawing on top.
        CShape* group = SilhouetteGroupOver(ctx, foreground, background, params);
        ctx.EndWait();
        if (!group) {
            ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        } else {
            // Begun only once the group exists, since the scratch lists left the drawing untouched
            // and a failure has nothing to take back.
            ctx.BeginUndoStep();
            ctx.NewShapes().AddShape(group);
            // The commit depends on the new shape being accepted.
            if (ctx.AcceptNewShapes(kResultDone, false))
                ctx.CommitNewShapes();
        }
    } else {
        // The group takes the place of the last selected shape and becomes the selection.
        ctx.BeginUndoStep();
        // Here the call edits the drawing's own list, so the undo step must already be open, and
        // the selection is put in order and remembered before its shapes are taken out.
        ctx.PutInDrawingOrder(selection);
        ctx.RememberSelection();
        const int result = ctx.DrawingShapes().MakeSilhouetteGroup(&selection, &ctx.RemovedShapes(), &ctx.NewShapes(),
                                                                   foreground, background, ctx.CurrentLayer(), 0,
                                                                   &params);
        // Called on success and failure alike, before the result is looked at.
        ctx.ListEdited();
        ctx.EndWait();
        if (result != kSilhouetteMade) {
            // The step was opened before the outcome was known, so a failure has to drop it again.
            ctx.DropUndoStep();
            ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
        } else {
            ctx.MarkUndoable();
            // Both sets are redrawn: the places the removed shapes leave and the place the group
            // takes.
            ctx.RedrawShapes(ctx.RemovedShapes());
            ctx.RedrawShapes(ctx.NewShapes());
        }
    }
    ctx.EndTool();
}
