// The contour tools draw parallel outlines at a fixed spacing: inside or outside the region
// around a clicked point, around the selected objects, beside one located object or around a
// text; the outline tool draws the clicked region's own outline. Each contour is made from the
// one before it, and all of them go into the drawing as one undoable step.
#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

#include "dialogs/tools/contourdlg.h"
#include "document/core/arrangeids.h"
#include "document/core/makepcbconst.h"
#include "dialogs/fills/outlinesettingsdlg.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "foundation/promptids.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/path.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "text/text.h"

namespace {

// Turns a source outline into a row of parallel contours. OnContour picks the source by contour
// type, from the selection or from a click that ContourAtClick resolves, and the source is placed
// in m_previews[0] as a path. MakeContours then takes that path over, makes each contour from the
// full result of the one before, collects them in m_added and adds them to the drawing together.
// The settings come from m_drawVar, which the dialogs fill through the exchange methods, so a
// dialog has to be applied before SettingsFor is called.
enum ContourStep : int {
    kContourStepStart = 0,
    kContourStepLocate = 1,
    kContourStepEnd = 10,
};

// The side values of the contour engine: decided from the path, and carried on from the
// contour before.
constexpr int kSideFromPath = -1;
// MakeContours switches to this value after its first contour, whatever side it was called with.
constexpr int kSideFromPrevious = -2;

// A side of zero or more is the user's own choice of inside or outside; the negative values leave
// it to the contour engine.
struct ContourSettings {
    double spacing = 0.0;
    int count = 1;
    int pathType = 0;
    int side = kSideFromPath;
    int compensate = 0;
    int manual = 0;
};

// Gathers the settings of one contour type into a common form, so that MakeContours needs no case
// for each type. The braces fill the members by position, so the order in the struct matters.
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
    case kContourSingle:
        // A single object has neither a side nor a manual setting: the side follows from the
        // click.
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
        // A spacing of 0.0 makes MakeContours use the source itself, and a count of 1 makes it do
        // so once.
        s = {0.0, 1, 0, kSideFromPath, 0, 0};
        break;
    }
    // A count read from a damaged file must not keep the tool contouring for ever.
    s.count = std::clamp(s.count, 0, kContourMaxHighest);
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

// The picture contour has a second id that is not returned here; OnContour deals with it.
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
    // Both values are reduced to true or false before the comparison, so that two different
    // nonzero values count as equal.
    if ((picture.m_transparent != 0) == (excludeTransparent != 0))
        return &picture;
    // The picture in the drawing keeps its own transparency, as only the copy is changed. The
    // caller's keep owns the copy and has to outlive every use of the returned pointer.
    keep.reset(dynamic_cast<COSBitmap*>(picture.Duplicate()));
    if (!keep)
        return nullptr;
    keep->SetTransparency(excludeTransparent ? TRUE : FALSE);
    return keep.get();
}

// The one picture of the selection, or null.
COSBitmap* SelectedPicture(CShapeList& selection)
{
    // With two or more shapes selected the result is null even if one is a picture, and the tool
    // then asks for a click.
    if (selection.CountShapes() != 1)
        return nullptr;
    return dynamic_cast<COSBitmap*>(selection.GetFirstShape());
}

} // namespace

// Chooses the set of stored values by settings id, then copies them in the direction that apply
// gives. A null pointer marks a setting that the contour type does not have.
void COrlaDoc::ExchangeContour(int settingsId, CContourDlg& dlg, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    // The closed contour is the starting choice, so its id needs no case below and an unknown id
    // falls back to it.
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
    // One copying routine for both directions keeps loading and saving in step. For a null pointer
    // neither side is touched: a single contour, for example, leaves dlg.m_side and dlg.m_manual
    // as the dialog set them.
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
    if (!apply) {
        // The dialog shows just the choices that have a stored value behind them.
        dlg.m_sideShown = side != nullptr;
        dlg.m_manualShown = manual != nullptr;
        dlg.Units = &m_drawSet.m_units;
    }
}

void COrlaDoc::ExchangeOutline(COutlineSettingsDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_outlinePen.CopyFrom(dlg.Pen);
        m_drawVar.m_outlineWidth = dlg.DefaultLineWidth;
        return;
    }
    dlg.Pen.CopyFrom(m_drawVar.m_outlinePen);
    dlg.DefaultLineWidth = m_drawVar.m_outlineWidth;
    dlg.LineTypes = &m_drawing.m_lineTypes;
    dlg.Units = &m_drawSet.m_units;
}

// Returns TRUE once the user has accepted, and only then are the settings changed; after a cancel
// the caller has to drop the contour.
BOOL COrlaDoc::RunContourDialog(int settingsId)
{
    // A dialog handler, if set, replaces the whole dialog. No exchange is made here in that case,
    // so storing the settings is left to the handler.
    if (m_contourDialog)
        return m_contourDialog(*this, settingsId);
    CContourDlg dlg(settingsId == kSettingsContourBitmap ? kTemplateBitmapContour : kTemplateContour, nullptr);
    ExchangeContour(settingsId, dlg, FALSE);
    CKVMDIFrame* frame = KVMainFrame();
    const BOOL ok = (frame ? frame->RunModal(dlg) : dlg.DoModal()) == IDOK;
    if (ok)
        ExchangeContour(settingsId, dlg, TRUE);
    return ok;
}

// Handles both the start of the tool and its clicks. A suitable selection is contoured at once in
// the start step; otherwise a prompt is shown and the method returns, to be called again with the
// click. The loop lets a finished contour lead straight into the next prompt.
void COrlaDoc::OnContour(int type)
{
    // The picture contour runs from the Draw and the Bitmaps menus under two ids.
    const int tool = type == kContourBitmap && m_curTool == kToolContourBitmapMenu ? kToolContourBitmapMenu
                                                                                    : ToolIdOf(type);
    if (m_curTool != tool && !SelectTool(tool, SettingsIdOf(type), 0))
        return;
    CDocFrameLink* f = Frame();
    int event = ToolEvent();
    for (;;) {
        if (m_step == kContourStepStart) {
            if (CheckObjectLimit()) {
                m_step = kContourStepEnd;
            } else if (type == kContourSelection) {
                if (m_selection.IsEmpty()) {
                    ErrorBox(kStrNothingSelected);
                    m_step = kContourStepEnd;
                } else {
                    // The selected shapes must survive this call, since BuildFromShapes reads
                    // m_selection below.
                    EndOperation(0, 1, 1, 1, 1);
                    if (!RunContourDialog(kSettingsContourSelection)) {
                        m_step = kContourStepEnd;
                    } else {
                        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
                        auto* source = new (std::nothrow) CPath(CurrentLayer(), kPathDrawing);
                        int abortFlag = 0;
                        if (source) {
                            source->BuildFromShapes(&m_selection, TRUE, &m_intersect, kAbortOnEscape, &abortFlag);
                            m_previews[0] = source;
                            m_previewCount = 1;
                            m_previewMode = 0;
                        }
                        if (abortFlag) {
                            BeginWait(FALSE, 0, 0);
                            SetPrompt(kStrAbortedByEsc);
                        } else {
                            const ContourSettings s = SettingsFor(m_drawVar, type);
                            // MakeContours reads its source from m_previews[0], so the slot has to
                            // be filled before this call.
                            MakeContours(type, s.side, TRUE, TRUE, FALSE);
                        }
                        m_step = kContourStepEnd;
                    }
                }
            } else if (type == kContourText && m_selection.CountShapes() == 1 &&
                       dynamic_cast<CText*>(m_selection.GetFirstShape())) {
                // One selected text is contoured at once, without a click.
                CShape* text = m_selection.GetFirstShape();
                if (RunContourDialog(kSettingsContourText)) {
                    EndOperation(1, 1, 1, 1, 1);
                    ContourShapeOutline(text, type);
                    // The start step runs again and tests m_selection anew. If the same text were
                    // still selected, its dialog would open a second time.
                    m_step = kContourStepStart;
                } else {
                    m_step = kContourStepEnd;
                }
            } else if (COSBitmap* picture = type == kContourBitmap ? SelectedPicture(m_selection) : nullptr) {
                // One selected picture is contoured at once, after its settings.
                if (RunContourDialog(kSettingsContourBitmap)) {
                    EndOperation(1, 1, 1, 1, 1);
                    // Declared outside the if, so that a working copy lasts until the contours are
                    // made.
                    std::unique_ptr<COSBitmap> working;
                    if (CShape* source = PictureOutlineSource(*picture, m_drawVar.m_contBmpExcludeBg, working))
                        ContourShapeOutline(source, type);
                    m_step = kContourStepStart;
                } else {
                    m_step = kContourStepEnd;
                }
            } else {
                EndOperation(1, 1, 1, 1, 1);
                if (type != kContourBitmap)
                    ShowToolDialogIfWanted(1);
                SetPickFlags(1, 0);
                int prompt = kPromptLocateContourEdge;
                if (type == kContourOutline)
                    prompt = kPromptLocateOutlineEdge;
                else if (type == kContourSingle)
                    prompt = kPromptLocateObject;
                else if (type == kContourText)
                    prompt = kPromptLocateText;
                else if (type == kContourBitmap)
                    prompt = kPromptLocateBitmap;
                NextStep(prompt, kRubberStartPoint);
                return;
            }
        } else if (m_step == kContourStepLocate) {
            if (event == kEventCancel) {
                m_step = kContourStepEnd;
            } else if (event != kEventLeftDown) {
                return;
            } else {
                SetPickFlags(0, 0);
                ContourAtClick(type);
                // A failed trace leaves the start step set, so the outline tool lets the user
                // click again; after a successful one it ends.
                if (type == kContourOutline && m_step != kContourStepStart)
                    m_step = kContourStepEnd;
            }
        } else {
            return;
        }
        if (m_step == kContourStepEnd) {
            m_step = kContourStepStart;
            if (f)
                f->EndCurrentTool(0);
            return;
        }
        // The click must not be handled twice when the loop goes round.
        event = kEventStartStep;
    }
}

// Finds the source under the click, prepares it as a preview path and passes it to MakeContours.
// Each way out sets m_step: the outline ends its tool after success, while the other types go back
// to the start step and wait for another click.
void COrlaDoc::ContourAtClick(int type)
{
    CDocFrameLink* f = Frame();
    if (type == kContourClosed || type == kContourOutline) {
        BeginWait(TRUE, kPromptFindingBoundary, 0);
        auto* source = new (std::nothrow) CPath(&m_noPen, &m_noBrush, CurrentLayer(), kPathDrawing);
        m_previews[0] = source;
        m_previewCount = source ? 1 : 0;
        m_previewMode = 1;
        // A failed allocation gets its message here, because the trace is then skipped.
        int message = source ? 0 : kStrNoContinuousPath;
        if (!source || !TraceBoundary(source, m_eventPoint, &message, TRUE, TRUE, TRUE, nullptr)) {
            BeginWait(FALSE, 0, 0);
            ReportTraceFailure(message);
            m_step = kContourStepStart;
            return;
        }
        MakeContours(type, kSideFromPath, TRUE, TRUE, FALSE);
        // The outline is made once; the closed contour waits for the next region.
        m_step = type == kContourOutline ? kContourStepEnd : kContourStepStart;
        return;
    }
    if (type == kContourBitmap) {
        // The picture clicked is contoured round the outline of what it shows.
        if (PickObject(m_eventPoint, [](const CShape& s) { return dynamic_cast<const COSBitmap*>(&s) != nullptr; })) {
            // The cast relies on the test given to PickObject, which accepts nothing but pictures;
            // the picked shape is the last entry of the redraw list.
            auto* picture = static_cast<COSBitmap*>(m_redrawShapes[static_cast<size_t>(m_redrawCount - 1)]);
            std::unique_ptr<COSBitmap> working;
            if (CShape* source = PictureOutlineSource(*picture, m_drawVar.m_contBmpExcludeBg, working))
                ContourShapeOutline(source, type);
        }
        m_step = kContourStepStart;
        return;
    }
    CShape* shape = LocateShape(m_eventPoint, 0, nullptr);
    CDPoint on;
    if (!shape || !NearestOn(shape, m_eventPoint, &on) || on.Distance(m_eventPoint) < kGeomTolerance) {
        // Nothing to contour, or the click lies on the object and tells no side.
        if (f)
            f->Beep();
        m_step = kContourStepStart;
        return;
    }
    if (type == kContourText) {
        // Any other kind of object gives a beep and leaves the tool waiting for a text.
        if (dynamic_cast<CText*>(shape))
            ContourShapeOutline(shape, type);
        else if (f)
            f->Beep();
        m_step = kContourStepStart;
        return;
    }
    // Single: the contour goes on the side of the click, which the engine takes as the right-hand
    // side of the object's direction.
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    const double towardsClick = on.AngleTo(m_eventPoint);
    double angle = 0.0, curvature = 0.0, param = 0.0;
    // The curvature query below takes a curve parameter, so the one nearest to the foot point is
    // found first. For shapes of other classes it stays 0.0.
    if (auto* curve = dynamic_cast<CCurve*>(shape)) {
        CIntersectParams local(m_intersect);
        // The scaling is done on a copy, which leaves the document's own intersection parameters
        // as they were.
        local.ScaleToRect(curve->StoredExtent(), FALSE);
        double best = DBL_MAX;
        CDPoint foot;
        curve->NearestOnChordsWithParameter(on, &foot, &best, &param, &local);
    }
    if (!shape->CurvatureAt(on, param, towardsClick, 0, &angle, &curvature, FALSE)) {
        BeginWait(FALSE, 0, 0);
        if (f)
            f->Beep();
        m_step = kContourStepStart;
        return;
    }
    // The object in the drawing is not touched: a copy is reversed and taken into the path.
    std::unique_ptr<CShape> copy(shape->CreateCopy(TRUE));
    auto* source = new (std::nothrow) CPath(CurrentLayer(), kPathDrawing);
    if (!copy || !source) {
        // One of the two may have been allocated without the other. The copy frees itself, the raw
        // pointer has to be deleted by hand.
        delete source;
        BeginWait(FALSE, 0, 0);
        m_step = kContourStepStart;
        return;
    }
    // An angle above half a turn puts the click on the other side. At 4.7 (more than 3.14) the
    // copy is reversed so that the click falls on the engine's side; at 1.5 it keeps its
    // direction.
    const BOOL reversed = angle > kPi;
    if (reversed)
        copy->ReverseDirection(0);
    copy->Recalc();
    // The path owns the copy only if it accepted it. Otherwise the copy is freed on return, and
    // MakeContours reports the error if the path has no segments.
    if (source->AddFlattened(copy.get()))
        copy.release();
    source->Recalc();
    m_previews[0] = source;
    m_previewCount = 1;
    m_previewMode = 0;
    // Passing reversed on lets MakeContours turn the finished contours back to the direction of
    // the original object.
    MakeContours(type, kSideFromPath, FALSE, FALSE, reversed);
    m_step = kContourStepStart;
}

// Builds a path from one shape and contours it. The shape is only lent: it may be an object of the
// drawing or a temporary copy held by the caller.
void COrlaDoc::ContourShapeOutline(CShape* shape, int type)
{
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    auto* source = new (std::nothrow) CPath(CurrentLayer(), kPathDrawing);
    if (!source) {
        BeginWait(FALSE, 0, 0);
        return;
    }
    CShapeList one;
    one.AddShape(shape);
    int abortFlag = 0;
    source->BuildFromShapes(&one, TRUE, &m_intersect, kAbortOnEscape, &abortFlag);
    // Takes the borrowed shape off the list before the list goes out of scope.
    one.RemoveAll();
    m_previews[0] = source;
    m_previewCount = 1;
    m_previewMode = 0;
    if (abortFlag) {
        BeginWait(FALSE, 0, 0);
        SetPrompt(kStrAbortedByEsc);
        // After Escape the half-built source is deleted, and no contour is made from it.
        DeleteGhostsAndPreviewsForTool();
        return;
    }
    MakeContours(type, SettingsFor(m_drawVar, type).side, TRUE, TRUE, FALSE);
}

// Expects the source path in m_previews[0] with the wait state on, and turns the wait state off on
// each way out. On return the preview slot no longer holds the source. The side applies to the
// first contour; reverseBack turns each contour round before it is stored.
void COrlaDoc::MakeContours(int type, int side, BOOL region, BOOL closedSource, BOOL reverseBack)
{
    CDocFrameLink* f = Frame();
    auto* traced = dynamic_cast<CPath*>(m_previewCount > 0 ? m_previews[0] : nullptr);
    if (!traced || traced->Segments().IsEmpty()) {
        BeginWait(FALSE, 0, 0);
        ErrorBox(kStrNoBoundaryToContour);
        DeleteGhostsAndPreviewsForTool();
        return;
    }
    // The preview goes: the contours are made from a source the tool owns.
    std::unique_ptr<CShape> source(traced);
    m_previews[0] = nullptr;
    m_previewCount = 0;
    m_previewMode = 0;

    const ContourSettings s = SettingsFor(m_drawVar, type);
    CIntersectParams crossing(m_intersect), sense(m_intersect);
    int expectedSense = 0;
    // A chosen side fixes the expected sense: side 0 gives 1, any other gives 0. For a closed
    // contour the sense is taken from the path, with a negative answer raised to 0, and for the
    // remaining types it stays 0.
    if (side >= 0)
        expectedSense = side == 0 ? 1 : 0;
    else if (type == kContourClosed)
        expectedSense = std::max(0, traced->GetSweepSense(&m_intersect));

    ClearUndo();
    // Records the selection as it was before this step, next to the new shapes gathered in
    // m_added.
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        m_selBefore.AddShape(m_selection.GetNextShape(pos));
    CTransformParams params;
    const CShapePen& pen = type == kContourOutline ? m_drawVar.m_outlinePen : m_drawVar.m_pen;
    int abortFlag = 0;
    // A count of 0 skips the loop, so m_added gains nothing. The test of source stops the row when
    // no copy could be made for the next round.
    for (int i = 0; i < s.count && source && !abortFlag; ++i) {
        SetPrompt(IDS_PROMPT_CALCULATING);
        std::unique_ptr<CShape> result;
        if (s.spacing == 0.0) {
            source->Recalc();
            // This leaves source empty for the moment; it is filled again below before the loop
            // tests it.
            result = std::move(source);
        } else if (auto* path = dynamic_cast<CPath*>(source.get())) {
            // The setting is called manual but the argument has the opposite sense, hence the
            // negation.
            result.reset(path->Contour(s.spacing, s.pathType, side, expectedSense, region, closedSource, &crossing,
                                       &sense, CurrentLayer(), kAbortOnEscape, &abortFlag, TRUE, !s.manual,
                                       s.compensate));
        }
        // A contour that cannot be made ends the row with a beep, for instance the fourth of five.
        // The three before it are kept, also after Escape, because they are already in m_added.
        if (!result || abortFlag) {
            if (f && !abortFlag)
                f->Beep();
            break;
        }
        result->SetPenAndBrush(pen, m_noBrush);
        result->Recalc();
        CShape* added = result.get();
        // The simpler shape goes into the drawing, but the next round needs a CPath to contour, so
        // the full result is kept as its source.
        if (CShape* simpler = result->MakeReplacement(CurrentLayer(), &params)) {
            added = simpler;
            source = std::move(result);   // the full result is the next source
        } else {
            // With no simpler shape, the result itself goes into the drawing. The copy has to be
            // taken before ownership is given up, as source and drawing must not share one object.
            source.reset(static_cast<CShape*>(result->Duplicate()));
            result.release();
        }
        // Only the stored shape is reversed. The source keeps the working direction, or the next
        // contour would fall on the other side.
        if (reverseBack)
            added->ReverseDirection(0);
        SetPrompt(kPromptDrawingWait);
        added->SetLayer(CurrentLayer(), &m_drawing.m_layers);
        m_added.AddShape(added);
        FlushRedrawList();
        DrawShapeInViews(added, 1);
        closedSource = TRUE;
        side = kSideFromPrevious;
    }
    if (abortFlag)
        SetPrompt(kStrAbortedByEsc);
    // All contours enter the drawing in one call, which makes them a single undo step. If none was
    // made, the drawing is not marked as modified.
    if (!m_added.IsEmpty()) {
        m_drawing.AddShapes(m_added);
        MarkModified(TRUE);
        SetUndoAvailable(TRUE);
    }
    BeginWait(FALSE, 0, 0);
}

// Deletes the preview shapes themselves. A shape that has passed to the drawing must be taken out
// of m_previews first, or it would be deleted while the drawing still holds it.
void COrlaDoc::DeleteGhostsAndPreviewsForTool()
{
    for (int i = m_previewCount - 1; i >= 0; --i) {
        delete m_previews[static_cast<size_t>(i)];
        m_previews[static_cast<size_t>(i)] = nullptr;
    }
    m_previewCount = 0;
    m_previewMode = 0;
}

void COrlaDoc::InstallBoundaryToolCommands()
{
    // The handlers keep a pointer to this document, so they must not be run after it is gone.
    OnCommandId(kToolContourClosed, [this] { OnContour(kContourClosed); });
    OnCommandId(kToolContourClosedMenu, [this] { OnContour(kContourClosed); });
    OnCommandId(kToolContourSelection, [this] { OnContour(kContourSelection); });
    OnCommandId(kToolContourSingle, [this] { OnContour(kContourSingle); });
    OnCommandId(kToolContourText, [this] { OnContour(kContourText); });
    OnCommandId(kToolContourBitmap, [this] { OnContour(kContourBitmap); });
    // Both picture ids call the same code; OnContour looks at m_curTool to keep the menu id if
    // that one is active.
    OnCommandId(kToolContourBitmapMenu, [this] { OnContour(kContourBitmap); });
    OnCommandId(kToolOutline, [this] { OnContour(kContourOutline); });
}
