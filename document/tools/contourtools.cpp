// The contour tools: each contour is made from the one before it by the contour engine of the
// path, and the contours go into the drawing together.
#include "document/tools/contourtools.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

#include "dialogs/fills/outlinesettingsdlg.h"
#include "dialogs/tools/contourdlg.h"
#include "document/core/arrangeids.h"
#include "document/core/docids.h"
#include "document/core/escapablecalculation.h"
#include "document/core/makepcbconst.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytracer.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "foundation/promptids.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/locate.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/drawing/layer.h"
#include "text/text.h"

namespace {

// The end step is a signal inside OnContour rather than a wait for input: the loop sees it, resets
// the step to start and ends the tool.
enum ContourStep : int {
    kContourStepStart = 0,
    kContourStepLocate = 1,
    kContourStepEnd = 10,
};

// The side values of the contour engine: decided from the path, and carried on from the
// contour before.
constexpr int kSideFromPath = -1;
// MakeContours switches to this value after its first contour, so that later contours stay on the
// side the first one took.
constexpr int kSideFromPrevious = -2;

// One type's settings in a common form, so that MakeContours need not know which tool variables
// they came from.
struct ContourSettings {
    double spacing = 0.0;
    int count = 1;
    int pathType = 0;
    int side = kSideFromPath;
    int compensate = 0;
    int manual = 0;
};

// Copies the variables of the type as they are at the call, so it has to be called after the
// settings dialog has been applied. Types without a side of their own get kSideFromPath.
ContourSettings SettingsFor(const CDrawVar& v, int type)
{
    ContourSettings s;
    switch (type) {
    case kContourClosed:
        s = {v.m_contClosedSpacing, v.m_contClosedMax, v.m_contClosedPath, kSideFromPath, v.m_contClosedCompensate,
             v.m_contClosedManual};
        break;
    case kContourSelection:
        s = {v.m_contSelSpacing, v.m_contSelMax, v.m_contSelPath, v.m_contSelOutside, v.m_contSelCompensate,
             v.m_contSelManual};
        break;
    // A single object has no manual setting; the 0 here reaches the engine inverted, as TRUE. The
    // side comes from the click, which ContourAtClick expresses through the direction of the
    // source.
    case kContourSingle:
        s = {v.m_contSingleSpacing, v.m_contSingleMax, v.m_contSinglePath, kSideFromPath, v.m_contSingleCompensate, 0};
        break;
    case kContourText:
        s = {v.m_contTextSpacing, v.m_contTextMax, v.m_contTextPath, v.m_contTextOutside, v.m_contTextCompensate,
             v.m_contTextManual};
        break;
    case kContourBitmap:   // measured from the outline itself: no compensation
        s = {v.m_contBmpSpacing, v.m_contBmpMax, v.m_contBmpPath, v.m_contBmpOutside, 0, v.m_contBmpManual};
        break;
    default:   // the outline: the traced boundary itself
        // Spacing 0 with a count of 1 makes MakeContours add the traced path itself, once, without
        // calling the contour engine.
        s = {0.0, 1, 0, kSideFromPath, 0, 0};
        break;
    }
    // A count read from a damaged file must not keep the tool contouring for ever.
    s.count = std::clamp(s.count, 0, kContourMaxHighest);
    // After the clamp a negative count has become 0, and the loop in MakeContours then makes
    // nothing.
    return s;
}

int SettingsIdOf(int type)
{
    switch (type) {
    case kContourClosed: return kSettingsContourClosed;
    case kContourSelection: return kSettingsContourSelection;
    case kContourSingle: return kSettingsContourSingle;
    case kContourText: return kSettingsContourText;
    case kContourBitmap: return kSettingsContourBitmap;
    default: return kSettingsOutline;
    }
}

int ToolIdOf(int type)
{
    switch (type) {
    case kContourClosed: return kToolContourClosed;
    case kContourSelection: return kToolContourSelection;
    case kContourSingle: return kToolContourSingle;
    case kContourText: return kToolContourText;
    case kContourBitmap: return kToolContourBitmap;
    default: return kToolOutline;
    }
}

// The picture whose outline is contoured: the picture itself when its transparency is the one
// the tool asks for, else a working copy with that transparency (held by keep).
CShape* PictureOutlineSource(COSBitmap& picture, int excludeTransparent, std::unique_ptr<COSBitmap>& keep)
{
    // Both values are ints used as flags, so they are compared as zero or non-zero: 1 and 2 count
    // as equal.
    if ((picture.m_transparent != 0) == (excludeTransparent != 0))
        return &picture;
    keep.reset(dynamic_cast<COSBitmap*>(picture.Duplicate()));
    if (!keep)
        return nullptr;
    keep->SetTransparency(excludeTransparent ? TRUE : FALSE);
    // The returned pointer belongs to keep, so the caller must hold keep until the contours are
    // made. The picture in the drawing is not changed.
    return keep.get();
}

// The one picture of the selection, or null.
COSBitmap* SelectedPicture(CShapeList& selection)
{
    // Two or more selected shapes give null even if one is a picture, and OnContour then asks for
    // a click instead.
    if (selection.CountShapes() != 1)
        return nullptr;
    return dynamic_cast<COSBitmap*>(selection.GetFirstShape());
}

} // namespace

// Moves the settings in one direction: with apply set from the dialog to the tool variables,
// otherwise from the variables to the dialog. The pointers start at the closed contour's
// variables, and the switch redirects them for the other types. A null pointer marks a setting the
// type does not have.
void CContourTools::ExchangeContour(CToolContext& ctx, int settingsId, CContourDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    double* spacing = &v.m_contClosedSpacing;
    int* max = &v.m_contClosedMax;
    int* path = &v.m_contClosedPath;
    int* side = nullptr;
    int* compensate = &v.m_contClosedCompensate;
    int* manual = &v.m_contClosedManual;
    int* exclude = nullptr;
    switch (settingsId) {
    case kSettingsContourSingle:
        spacing = &v.m_contSingleSpacing, max = &v.m_contSingleMax, path = &v.m_contSinglePath;
        compensate = &v.m_contSingleCompensate, manual = nullptr;
        break;
    case kSettingsContourText:
        spacing = &v.m_contTextSpacing, max = &v.m_contTextMax, path = &v.m_contTextPath;
        side = &v.m_contTextOutside, compensate = &v.m_contTextCompensate, manual = &v.m_contTextManual;
        break;
    case kSettingsContourSelection:
        spacing = &v.m_contSelSpacing, max = &v.m_contSelMax, path = &v.m_contSelPath;
        side = &v.m_contSelOutside, compensate = &v.m_contSelCompensate, manual = &v.m_contSelManual;
        break;
    case kSettingsContourBitmap:
        spacing = &v.m_contBmpSpacing, max = &v.m_contBmpMax, path = &v.m_contBmpPath;
        side = &v.m_contBmpOutside, compensate = nullptr, manual = &v.m_contBmpManual;
        exclude = &v.m_contBmpExcludeBg;
        break;
    default: break;
    }
    // Generic because spacing is a double and the rest are ints. For a null pointer neither side
    // is written, so the dialog field keeps the value it had.
    auto swap = [apply](auto* stored, auto& field) {
        if (!stored)
            return;
        if (apply)
            *stored = field;
        else
            field = *stored;
    };
    swap(spacing, dlg.m_spacing);
    swap(max, dlg.m_max);
    swap(path, dlg.m_pathType);
    swap(side, dlg.m_side);
    swap(compensate, dlg.m_compensate);
    swap(manual, dlg.m_manual);
    swap(exclude, dlg.m_exclude);
    // Needed only while the dialog is being filled: the side and manual controls follow from which
    // pointers are set.
    if (!apply) {
        dlg.m_sideShown = side != nullptr;
        dlg.m_manualShown = manual != nullptr;
        dlg.Units = &ctx.Units();
    }
}

// Applying writes back the pen and the width alone; the line types and units are given to the
// dialog for display and are not read back.
void CContourTools::ExchangeOutline(CToolContext& ctx, COutlineSettingsDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (apply) {
        v.m_outlinePen.CopyFrom(dlg.Pen);
        v.m_outlineWidth = dlg.DefaultLineWidth;
        return;
    }
    CPropertyDialogValues drawing;
    ctx.DialogValues(drawing);
    dlg.Pen.CopyFrom(v.m_outlinePen);
    dlg.DefaultLineWidth = v.m_outlineWidth;
    dlg.LineTypes = drawing.lineTypes;
    dlg.Units = &ctx.Units();
}

bool CContourTools::RunDialog(CToolContext& ctx, int settingsId)
{
    return m_dialog ? m_dialog(ctx, settingsId) : ctx.RunDialog(settingsId);
}

void CContourTools::OnContour(CToolContext& ctx, int type)
{
    // The picture contour runs from the Draw and the Bitmaps menus under two ids.
    const int tool = type == kContourBitmap && ctx.CurrentTool() == kToolContourBitmapMenu ? kToolContourBitmapMenu
                                                                                           : ToolIdOf(type);
    // The tool is selected only when it is not already the current one, so later events of the
    // same run go straight to the step they belong to.
    if (ctx.CurrentTool() != tool && !ctx.SelectOwnTool(tool, SettingsIdOf(type)))
        return;
    // Read once. After the first pass the loop replaces it with a start event, so one click cannot
    // be handled a second time.
    int event = ctx.Event();
    // Each pass handles one step. The loop goes round again when a step finishes without needing
    // input, for example from a contoured click back to the start step, and returns when the tool
    // must wait for the user or has ended.
    for (;;) {
        if (ctx.Step() == kContourStepStart) {
            CShapeList& selection = ctx.Selection();
            if (ctx.DrawingIsFull()) {
                ctx.SetStep(kContourStepEnd);
            } else if (type == kContourSelection) {
                if (selection.IsEmpty()) {
                    ctx.ErrorBox(kStrNothingSelected);
                    ctx.SetStep(kContourStepEnd);
                } else {
                    ctx.EndOperation(false);
                    if (!RunDialog(ctx, kSettingsContourSelection)) {
                        ctx.SetStep(kContourStepEnd);
                    } else {
                        // Lives until the end of this branch, so it covers both building the
                        // source path and making the contours.
                        CEscapableCalculation escapable(ctx);
                        ctx.BeginWait(IDS_PROMPT_CALCULATING);
                        std::unique_ptr<CPath> source(new (std::nothrow) CPath(ctx.CurrentLayer(), kPathDrawing));
                        int abortFlag = 0;
                        if (source)
                            source->BuildFromShapes(&selection, TRUE, &ctx.Intersections(), kAbortOnEscape,
                                                    &abortFlag);
                        // MakeContours ends the wait on its own exits; on this path it is not
                        // called, so the wait is ended here.
                        if (abortFlag) {
                            ctx.EndWait();
                            ctx.SetPrompt(kStrAbortedByEsc);
                        } else {
                            const ContourSettings s = SettingsFor(ctx.Variables(), type);
                            // A source that could not be allocated is passed on as null;
                            // MakeContours then ends the wait and reports that there is no
                            // boundary.
                            MakeContours(ctx, std::move(source), type, s.side, true, true, false);
                        }
                        // The selection is contoured once per run: success, abort and failure all
                        // end the tool.
                        ctx.SetStep(kContourStepEnd);
                    }
                }
            } else if (type == kContourText && selection.CountShapes() == 1 &&
                       dynamic_cast<CText*>(selection.GetFirstShape())) {
                // One selected text is contoured at once, without a click.
                CShape* text = selection.GetFirstShape();
                if (RunDialog(ctx, kSettingsContourText)) {
                    ctx.EndOperation(true);
                    ContourShapeOutline(ctx, text, type);
                    // The loop now passes through the start step again; unless a single text is
                    // selected at that point, it goes on to ask for a click.
                    ctx.SetStep(kContourStepStart);
                } else {
                    ctx.SetStep(kContourStepEnd);
                }
            } else if (COSBitmap* picture = type == kContourBitmap ? SelectedPicture(selection) : nullptr) {
                // One selected picture is contoured at once, after its settings.
                if (RunDialog(ctx, kSettingsContourBitmap)) {
                    ctx.EndOperation(true);
                    // Declared outside the condition so that a working copy outlives the
                    // contouring that reads it.
                    std::unique_ptr<COSBitmap> working;
                    // The exclude setting is read after the dialog has run, because the dialog may
                    // just have changed it.
                    if (CShape* source = PictureOutlineSource(*picture, ctx.Variables().m_contBmpExcludeBg, working))
                        ContourShapeOutline(ctx, source, type);
                    ctx.SetStep(kContourStepStart);
                } else {
                    ctx.SetStep(kContourStepEnd);
                }
            } else {
                ctx.EndOperation(true);
                // The picture contour has its dialog only in the branch above, for a selected
                // picture; here it goes straight to the prompt.
                if (type != kContourBitmap)
                    ctx.OfferSettingsDialog(true);
                ctx.SetPicking(true);
                int prompt = kPromptLocateContourEdge;
                if (type == kContourOutline)
                    prompt = kPromptLocateOutlineEdge;
                else if (type == kContourSingle)
                    prompt = kPromptLocateObject;
                else if (type == kContourText)
                    prompt = kPromptLocateText;
                else if (type == kContourBitmap)
                    prompt = kPromptLocateBitmap;
                ctx.NextStep(prompt, kRubberStartPoint);
                return;
            }
        } else if (ctx.Step() == kContourStepLocate) {
            if (event == kEventCancel) {
                ctx.SetStep(kContourStepEnd);
            } else if (event != kEventLeftDown) {
                // Other events, such as a mouse move, leave the step as it is and the tool keeps
                // waiting.
                return;
            } else {
                ctx.SetPicking(false);
                ContourAtClick(ctx, type);
                // A failed trace has set the start step, so the outline tool asks for another
                // point; after a successful one it ends.
                if (type == kContourOutline && ctx.Step() != kContourStepStart)
                    ctx.SetStep(kContourStepEnd);
            }
        } else {
            return;
        }
        if (ctx.Step() == kContourStepEnd) {
            // Reset before the tool ends, so that the end step is not left behind for the next
            // run.
            ctx.SetStep(kContourStepStart);
            ctx.EndTool();
            return;
        }
        event = kEventStartStep;
    }
}

// Handles one click and leaves the step at start, or at end after a successful outline, which is
// what the loop in OnContour relies on. Where a wait has been begun, an early exit ends it itself;
// otherwise MakeContours does.
void CContourTools::ContourAtClick(CToolContext& ctx, int type)
{
    CEscapableCalculation escapable(ctx);
    if (type == kContourClosed || type == kContourOutline) {
        ctx.BeginWait(kPromptFindingBoundary);
        // The region is traced afresh into preview 0.
        ctx.ClearPreviews();
        int message = 0;
        if (!ctx.TraceBoundaryIntoPreview(message, CToolContext::TraceWalk::kContour)) {
            // The wait ends before the failure is reported, so that the message does not appear
            // during it.
            ctx.EndWait();
            CBoundaryTracer::ReportFailure(ctx, message);
            ctx.SetStep(kContourStepStart);
            return;
        }
        // The traced path leaves the previews: the contours are made from it.
        std::unique_ptr<CShape> source(ctx.Preview(0));
        // The path now belongs to source. The slot is emptied before the previews are cleared, or
        // the path would have two owners.
        ctx.SetPreview(0, nullptr);
        ctx.ClearPreviews();
        MakeContours(ctx, std::move(source), type, kSideFromPath, true, true, false);
        // The outline is made once; the closed contour waits for the next region.
        ctx.SetStep(type == kContourOutline ? kContourStepEnd : kContourStepStart);
        return;
    }
    if (type == kContourBitmap) {
        // The picture clicked is contoured round the outline of what it shows.
        const auto pictures = [](CLocate& locate) { locate.SetBitmapModes(TRUE); };
        if (CShape* picked =
                ctx.PickPiece(pictures, [](const CShape& s) { return dynamic_cast<const COSBitmap*>(&s) != nullptr; })) {
            // The static cast holds because the filter given to PickPiece accepts nothing but
            // pictures.
            auto* picture = static_cast<COSBitmap*>(picked);
            std::unique_ptr<COSBitmap> working;
            if (CShape* source = PictureOutlineSource(*picture, ctx.Variables().m_contBmpExcludeBg, working))
                ContourShapeOutline(ctx, source, type);
        }
        ctx.SetStep(kContourStepStart);
        return;
    }
    const CDPoint click = ctx.Point();
    CShape* shape = ctx.LocateAtPoint();
    CDPoint on;
    double nearest = DBL_MAX;
    // The nearest point is also the foot from which the side is measured below. If it coincides
    // with the click there is no direction from one to the other, and the same test turns away
    // such a click on a text.
    if (!shape || !shape->NearestPoint(click, &on, &nearest, &ctx.Intersections()) ||
        on.Distance(click) < kGeomTolerance) {
        // Nothing to contour, or the click lies on the object and tells no side.
        ctx.Beep();
        ctx.SetStep(kContourStepStart);
        return;
    }
    if (type == kContourText) {
        if (dynamic_cast<CText*>(shape))
            ContourShapeOutline(ctx, shape, type);
        else
            ctx.Beep();
        ctx.SetStep(kContourStepStart);
        return;
    }
    // Single: the contour goes on the side of the click, which the engine takes as the right-hand
    // side of the object's direction.
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // The direction from the object to the click, against which CurvatureAt measures the angle
    // that decides the side.
    const double towardsClick = on.AngleTo(click);
    double angle = 0.0, curvature = 0.0, param = 0.0;
    if (auto* curve = dynamic_cast<CCurve*>(shape)) {
        // A private copy is scaled to the curve's extent, so the context's shared parameters stay
        // unchanged. For shapes other than curves param stays 0.
        CIntersectParams local(ctx.Intersections());
        local.ScaleToRect(curve->StoredExtent(), FALSE);
        double best = DBL_MAX;
        CDPoint foot;
        curve->NearestOnChordsWithParameter(on, &foot, &best, &param, &local);
    }
    if (!shape->CurvatureAt(on, param, towardsClick, 0, &angle, &curvature, FALSE)) {
        ctx.EndWait();
        ctx.Beep();
        ctx.SetStep(kContourStepStart);
        return;
    }
    // The work is done on a copy, because it may be reversed and is taken apart into the path
    // while the object itself stays in the drawing.
    std::unique_ptr<CShape> copy(shape->CreateCopy(TRUE));
    std::unique_ptr<CPath> source(new (std::nothrow) CPath(ctx.CurrentLayer(), kPathDrawing));
    if (!copy || !source) {
        ctx.EndWait();
        ctx.SetStep(kContourStepStart);
        return;
    }
    // An angle of 4.0 is above pi, so the copy is turned round to bring the click to its right; an
    // angle of 2.0 leaves it as drawn. The flag goes on to MakeContours, which turns the finished
    // contours back.
    const bool reversed = angle > kPi;
    if (reversed)
        copy->ReverseDirection(0);
    copy->Recalc();
    // When AddFlattened succeeds the path has taken the copy over and the pointer lets go of it;
    // otherwise the copy is deleted here on return.
    if (source->AddFlattened(copy.get()))
        copy.release();
    source->Recalc();
    MakeContours(ctx, std::move(source), type, kSideFromPath, false, false, reversed);
    ctx.SetStep(kContourStepStart);
}

// Builds the source path from a list holding just this shape. The shape is borrowed: it may belong
// to the drawing or to the caller's working copy.
void CContourTools::ContourShapeOutline(CToolContext& ctx, CShape* shape, int type)
{
    CEscapableCalculation escapable(ctx);
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    std::unique_ptr<CPath> source(new (std::nothrow) CPath(ctx.CurrentLayer(), kPathDrawing));
    if (!source) {
        ctx.EndWait();
        return;
    }
    CShapeList one;
    one.AddShape(shape);
    int abortFlag = 0;
    source->BuildFromShapes(&one, TRUE, &ctx.Intersections(), kAbortOnEscape, &abortFlag);
    // Emptied before the abort test, so that on both ways out the list is gone without taking the
    // shape with it.
    one.RemoveAll();
    if (abortFlag) {
        ctx.EndWait();
        ctx.SetPrompt(kStrAbortedByEsc);
        return;
    }
    MakeContours(ctx, std::move(source), type, SettingsFor(ctx.Variables(), type).side, true, true, false);
}

// Takes over the source and expects the caller to have begun the wait, which it ends on both ways
// out. The first contour uses the given side; after each one the source is replaced by that
// contour, so with spacing 2 and count 3 the third lies about 6 from the original.
void CContourTools::MakeContours(CToolContext& ctx, std::unique_ptr<CShape> source, int type, int side, bool region,
                                 bool closedSource, bool reverseBack)
{
    auto* traced = dynamic_cast<CPath*>(source.get());
    // Covers a null source, a shape that is not a path and a path without segments, before the
    // undo step is dropped.
    if (!traced || traced->Segments().IsEmpty()) {
        ctx.EndWait();
        ctx.ErrorBox(kStrNoBoundaryToContour);
        return;
    }
    CDrawVar& v = ctx.Variables();
    const ContourSettings s = SettingsFor(v, type);
    CIntersectParams crossing(ctx.Intersections()), sense(ctx.Intersections());
    int expectedSense = 0;
    // An explicit side sets the sense directly: side 0 gives 1, other sides give 0. With the side
    // left to the path, the closed contour asks the traced path and a negative answer becomes 0;
    // the remaining types keep 0.
    if (side >= 0)
        expectedSense = side == 0 ? 1 : 0;
    else if (type == kContourClosed)
        expectedSense = std::max(0, traced->GetSweepSense(&ctx.Intersections()));

    // The contours make the next undo step: the last one can no longer be undone, and nothing
    // is left to redo even when no contour comes of it.
    ctx.DropUndoStep();
    CShapeList& made = ctx.NewShapes();
    CTransformParams params;
    const CShapePen& pen = type == kContourOutline ? v.m_outlinePen : v.m_pen;
    const CShapeBrush noFill;
    BOOL fromClosed = closedSource ? TRUE : FALSE;
    int abortFlag = 0;
    for (int i = 0; i < s.count && source && !abortFlag; ++i) {
        ctx.SetPrompt(IDS_PROMPT_CALCULATING);
        std::unique_ptr<CShape> result;
        // The source itself becomes the contour and source is null for a moment; the duplicate
        // made below fills it again.
        if (s.spacing == 0.0) {
            source->Recalc();
            result = std::move(source);
        } else if (auto* path = dynamic_cast<CPath*>(source.get())) {
            result.reset(path->Contour(s.spacing, s.pathType, side, expectedSense, region ? TRUE : FALSE, fromClosed,
                                       &crossing, &sense, ctx.CurrentLayer(), kAbortOnEscape, &abortFlag, TRUE,
                                       !s.manual, s.compensate));
        }
        // No result means the engine found no further contour, or the source was not a path. The
        // contours made so far are kept; the beep is left out when the user aborted, since a
        // prompt says so afterwards.
        if (!result || abortFlag) {
            if (!abortFlag)
                ctx.Beep();
            break;
        }
        result->SetPenAndBrush(pen, noFill);
        result->Recalc();
        CShape* added = result.get();
        // A simpler shape may stand in for the path in the drawing, but the next contour needs a
        // path to start from, so the full result is kept as the source.
        if (CShape* simpler = result->MakeReplacement(ctx.CurrentLayer(), &params)) {
            added = simpler;
            source = std::move(result);   // the full result is the next source
        } else {
            // Without a replacement the result itself goes into the drawing and a duplicate serves
            // as the next source. The duplicate is made before result lets go; if it is null, the
            // loop condition ends the run.
            source.reset(static_cast<CShape*>(result->Duplicate()));
            result.release();
        }
        // Done after the next source has been set aside, so only the drawn contour is turned back
        // and the source keeps the direction that puts the click on its right.
        if (reverseBack)
            added->ReverseDirection(0);
        ctx.SetPrompt(kPromptDrawingWait);
        added->SetLayer(ctx.CurrentLayer(), &ctx.Layers());
        // The list takes the raw pointer; from here on no smart pointer in this function owns the
        // shape.
        made.AddShape(added);
        ctx.ForgetPicks();
        ctx.DrawWorkingShape(added);
        // From the second contour on the source is treated as closed, even when the first was made
        // from an open object.
        fromClosed = TRUE;
        side = kSideFromPrevious;
    }
    if (abortFlag)
        ctx.SetPrompt(kStrAbortedByEsc);
    // Runs after an abort too, so the contours finished before Escape still go into the drawing as
    // one step.
    if (made.HasShapes())
        ctx.CommitNewShapes();
    ctx.EndWait();
}
