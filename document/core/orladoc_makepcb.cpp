// Make PCB's side calculation: isolation paths, holes and the board profile on the side's make
// layer.
#include <new>

#include "fills/fillids.h"

#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "platform/ui/capturedoperation.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/freeline.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

// What the board setup of the current device asks of the calculation.
struct CBoardOutput {
    int kind = kPcbOutputNone;
    BOOL isolate = FALSE;   // the tracks and pads get isolation paths
    double offset = 0.0;    // the tool's radius, by which those paths stand off the copper
    // Borrowed from the device along with engrave, so neither pointer is deleted here. engrave is
    // set only when kind is kPcbOutputMill, and code that reads it has to check the kind first.
    const CODeviceSetup* setup = nullptr;
    const CPCBEngraveSetup* engrave = nullptr;
    int deviceKind = -1;
};

// Without a current device the defaults stand: no output kind, no isolation, and a device kind of
// -1. Otherwise the dynamic type of the board setup decides between milling and plotting, and the
// setup's mode then splits plotting into cutting and pen work.
CBoardOutput CurrentBoardOutput()
{
    CBoardOutput out;
    const CODevice* device = GetDeviceList().GetCurrentDevice();
    if (!device)
        return out;
    out.deviceKind = device->m_nKind;
    out.setup = device->GetBoardSetup();
    if (const auto* engrave = dynamic_cast<const CPCBEngraveSetup*>(out.setup)) {
        out.kind = kPcbOutputMill;
        out.engrave = engrave;
        // The tool chosen for the tracks must also be enabled. A 0.2 wide engraver gives an offset
        // of 0.1. If neither pair of conditions holds, the kind is still milling, so holes and
        // profile can be made, but no isolation paths are.
        if (engrave->m_bEngraver && engrave->m_nSlotDrillForTracks == 0) {
            out.isolate = TRUE;
            out.offset = engrave->m_engraver.m_dDiameter / 2.0;
        } else if (engrave->m_bSlotDrill && engrave->m_nSlotDrillForTracks == 1) {
            out.isolate = TRUE;
            out.offset = engrave->m_slotDrill.m_dDiameter / 2.0;
        }
    } else if (const auto* plot = dynamic_cast<const CPCBPlotSetup*>(out.setup)) {
        if (plot->m_nMode == kBoardModeCutter) {
            out.kind = kPcbOutputCut;
            out.isolate = TRUE;
            out.offset = plot->m_dCutterDiameter / 2.0;
        } else if (plot->m_nMode == kBoardModePen) {
            // The offset stays 0.0 for a pen, which makes MakeIsolationPaths take the copper
            // outline itself instead of a contour around it.
            out.kind = kPcbOutputPenPlot;
            out.isolate = TRUE;
        }
    }
    return out;
}

CShapePen PlainPen(COLORREF colour)
{
    CShapePen pen;
    pen.SetPlainColour(colour);
    return pen;
}

// The one shape the document holds while it is worked on: not drawn, and deleted by any reset
// of the document's operation as well as by the next flush.
void HoldAsPreview(COrlaDoc& doc, CShape* shape)
{
    // The flush comes first because the next line overwrites slot 0, and a shape still held there
    // would be lost without being deleted.
    doc.FlushRedrawShapes();
    doc.ToolState().previews[0] = shape;
    doc.ToolState().previewCount = 1;
    doc.ToolState().previewMode = 0;
}

// The path's replacement (or a copy) goes to the results; the path itself, held meanwhile,
// goes with the flush.
void AddReplacementOf(COrlaDoc& doc, CShape* path, int layer)
{
    // This function takes over the path: after the call it has been flushed, so the caller must
    // not touch or delete it. Only the replacement or the copy lives on, in the undo record's
    // added list.
    path->SetLayer(layer, nullptr);
    path->Recalc();
    HoldAsPreview(doc, path);
    CTransformParams params;
    CShape* result = path->MakeReplacement(layer, &params);
    if (!result)
        result = static_cast<CShape*>(path->Duplicate());
    if (result)
        doc.UndoRecord().added.AddShape(result);
    doc.FlushRedrawShapes();
}

void AppendRectangle(CShapeList* segments, const CDRect& r, const CShapePen& pen, int layer)
{
    const CDPoint corners[4] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    const CShapeBrush none;
    // The modulo closes the loop: side 3 runs from corner 3 back to corner 0. A side that cannot
    // be allocated is left out.
    for (int i = 0; i < 4; ++i) {
        auto* side = new (std::nothrow) CLine(corners[i], corners[(i + 1) % 4], &pen, &none, layer);
        if (side)
            segments->AddShape(side);
    }
}

// The state that one side's calculation hands from step to step. The two list pointers refer to
// lists owned by the caller, which must outlive the run; CountCopperOutsideSheet leaves them null
// because it never reaches the steps that use them.
struct CSideRun {
    int side = 0;
    int layer = kLayerMakeSolderSide;
    int method = 0;
    BOOL fullCopperRemoval = FALSE;
    CBoardOutput output;
    CShapeList* copper = nullptr;
    CShapeList* separate = nullptr;
    // Set through its address by the long calculations and by PollAbort. Once it is nonzero the
    // remaining steps are skipped and MakePcbSide throws the results away.
    int abort = 0;
    int warning = 0;
    BOOL made = FALSE;   // FALSE: nothing could be made, and the user was told why
};

COLORREF PathColour(const CSideRun& run)
{
    return run.output.kind == kPcbOutputMill ? kPcbPathColourMill[run.side] : kPcbPathColourPlot;
}

// The paths are made and built by the kind that isolates board copper.
void MakeIsolationPaths(COrlaDoc& doc, const CKindDescriptor& engine, CSideRun& run)
{
    CShapeListD noPieces(1);
    CShape* outline = engine.makePath(0, nullptr, nullptr, kLayerAny, noPieces);
    if (!outline)
        return;
    outline->SetLayer(run.layer, nullptr);
    // From here on the document holds the outline, so no path through this function deletes it
    // directly; the flushes further down do.
    HoldAsPreview(doc, outline);
    // This has to stay ahead of the first AddReplacementOf, since the results gather in the undo
    // record.
    doc.ClearUndo();
    // Working copies, so that whatever the calculation writes through these pointers leaves the
    // document's own intersection settings as they were.
    CIntersectParams crossing = doc.m_intersect;
    CIntersectParams sense = doc.m_intersect;
    engine.buildBoardOutline(*outline, run.copper, &crossing, &sense, kAbortOnEscape, &run.abort);

    CShape* result = nullptr;
    const CShapeList* built = outline->PathSegments();
    if (!run.abort && built && built->HasShapes()) {
        // With no offset there is no contour to calculate, and a copy of the outline serves as the
        // result. An outline left open still gives a result, but the user is warned at the end.
        if (run.output.offset == 0.0) {
            result = static_cast<CShape*>(outline->Duplicate());
            if (!outline->IsClosed())
                run.warning = 1;
        } else {
            result = engine.contourForBoard(*outline, run.output.offset, &crossing, &sense, run.layer, kAbortOnEscape,
                                            &run.abort, &run.warning, kMakePcbRemoveLoops);
        }
    }
    const COLORREF colour = PathColour(run);
    const CShapePen pen = PlainPen(colour);
    if (result && !run.abort) {
        if (CShapeList* segments = result->PathSegments()) {
            if (run.fullCopperRemoval) {
                // Everything that is not copper goes: the sheet's edge closes the area, and
                // the separately isolated shapes keep a clear border of their own.
                AppendRectangle(segments, doc.m_sheetRect, pen, run.layer);
                for (POSITION pos = run.separate->GetHeadPosition(); pos && !run.abort;) {
                    const CShape* shape = run.separate->GetNextShape(pos);
                    if (!shape)
                        continue;
                    CDRect around = shape->StoredExtent();
                    // With an offset of 0.1 the rectangle is drawn 0.2 outside the shape's extent,
                    // which leaves room for the shape's own isolation path between the two.
                    around.Inflate(2.0 * run.output.offset, 2.0 * run.output.offset);
                    AppendRectangle(segments, around, pen, run.layer);
                    // An Escape here ends only the loop. The unfinished result still goes into the
                    // added list below, and MakePcbSide deletes it there with the rest.
                    PollAbort(kAbortOnEscape, &run.abort);
                }
            }
            // A pen plot is one filled path, so its holes go in as further segments of that path
            // and not as shapes of their own. AddHoles therefore does nothing for this kind.
            if (run.output.kind == kPcbOutputPenPlot)
                run.copper->AddHoleMillPath(segments, run.layer, pen, run.output.setup);
        }
        result->SetPen(pen);
        const BOOL filled = run.fullCopperRemoval || run.output.kind == kPcbOutputPenPlot;
        result->SetBrush(filled ? CShapeBrush(kFillSolid, colour) : CShapeBrush());
        doc.FlushRedrawShapes();
        AddReplacementOf(doc, result, run.layer);
    } else {
        // Reached with a null result, which delete accepts, or with one that an abort has made
        // useless. It was never held as a preview, so it has to be deleted here.
        delete result;
        doc.FlushRedrawShapes();
    }

    // Each separately isolated shape gets an unfilled path of its own, built from the shape's
    // segments without the tool offset being passed on.
    for (POSITION pos = run.separate->GetHeadPosition(); pos && !run.abort;) {
        CShape* shape = run.separate->GetNextShape(pos);
        if (!shape)
            continue;
        // Unlike the outline, this path is not held by the document while it is being built, so
        // every early way out of the loop body deletes it. AddReplacementOf takes it over at the
        // end.
        CShape* own = engine.makePath(0, nullptr, nullptr, kLayerAny, noPieces);
        CShapeList* segments = own ? own->PathSegments() : nullptr;
        if (!segments) {
            delete own;
            continue;
        }
        shape->AppendPathSegments(segments, &doc.m_intersect, 0, 0, 0, kAbortOnEscape, &run.abort);
        if (run.abort) {
            delete own;
            break;
        }
        own->SetPen(pen);
        own->SetBrush(CShapeBrush());
        AddReplacementOf(doc, own, run.layer);
    }
}

// Cutting gets circles only. Milling adds up to three sets, one for each kind of tool enabled:
// circles for the engraver, points for each enabled drill in that drill's colour, and milled paths
// for the slot drill.
void AddHoles(COrlaDoc& doc, const CSideRun& run)
{
    const CBoardOutput& out = run.output;
    CShapeList* results = &doc.UndoRecord().added;
    const CShapePen holePen = PlainPen(kPcbHoleColour[run.side]);
    if (out.kind == kPcbOutputCut) {
        run.copper->AddHoleCircles(results, run.layer, holePen, out.setup);
        return;
    }
    if (out.kind != kPcbOutputMill)
        return;
    if (out.engrave->m_bEngraver)
        run.copper->AddHoleCircles(results, run.layer, holePen, out.setup);
    for (int i = 0; i < kBoardDrillCount; ++i) {
        const CBoardDrill& drill = out.engrave->m_drills[static_cast<size_t>(i)];
        if (drill.m_bEnabled)
            run.copper->AddDrillPoints(results, run.layer, drill.m_dDiameter, PlainPen(kPcbDrillColour[run.side][i]),
                                       out.setup);
    }
    if (out.engrave->m_bSlotDrill)
        run.copper->AddHoleMillPath(results, run.layer, PlainPen(kPcbHoleMillColour[run.side]), out.setup);
}

// Copies the shapes of the profile layer onto the make layer and leaves the originals alone. Each
// copy keeps its pen apart from the colour, which becomes that of the side.
void AddBoardProfile(COrlaDoc& doc, const CSideRun& run)
{
    CShapeList profile(kMakePcbListBlock);
    doc.m_drawing.m_shapes.CollectMembersOnLayer(kLayerBoardProfile, &profile);
    for (POSITION pos = profile.GetHeadPosition(); pos;) {
        const CShape* shape = profile.GetNextShape(pos);
        auto* copy = shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr;
        if (!copy)
            continue;
        copy->SetLayer(run.layer, nullptr);
        CShapePen pen = copy->GetPen();
        pen.m_colour = kPcbProfileColour[run.side];
        copy->SetPenAndFillColour(pen);
        doc.UndoRecord().added.AddShape(copy);
    }
}

// The solder side is seen from below: its results are turned over about a vertical line.
double MirrorLineX(COrlaDoc& doc, const CSideRun& run)
{
    CDRect frame;
    // Single-sided work without full copper removal turns about the middle of the drawing itself,
    // so its extent is brought up to date first. Otherwise the line is the middle of the area, for
    // a miller with that layout source, or of the sheet, which keeps both sides of a board on a
    // common line.
    if ((run.method == kPcbSolderSideOnly || run.method == kPcbComponentSideOnly) && !run.fullCopperRemoval) {
        doc.m_drawing.RecalcExtent();
        frame = doc.m_drawing.m_extent;
    } else if (doc.m_drawSet.m_layoutSource == kMakePcbAreaLayoutSource && run.output.deviceKind == kDeviceMiller) {
        frame = doc.m_areaRect;
    } else {
        frame = doc.m_sheetRect;
    }
    // A frame from 10 to 110 gives a line at x = 60.
    return (frame.left + frame.right) / 2.0;
}

void AddResultsToDrawing(COrlaDoc& doc, const CSideRun& run)
{
    if (!doc.UndoRecord().added.HasShapes())
        return;
    // The drawing takes over these very shapes, so the added list lets go of them without deleting
    // them.
    if (run.side == kPcbSideComponent) {
        doc.m_drawing.AddShapes(doc.UndoRecord().added);
        doc.UndoRecord().added.RemoveAll();
        return;
    }
    CFreeLine axis(1.0, 0.0, -MirrorLineX(doc, run), run.layer);
    CShapeListD mirrored(kMakePcbListBlock);
    CTransformParams params;
    int code = 0;
    mirrored.Mirror(&doc.UndoRecord().added, &axis, 0, run.layer, &params, 3, &code);
    // The mirrored shapes are new ones, so the originals are deleted here. The mirrored list is
    // then only emptied, because its shapes belong to the drawing by that time.
    doc.UndoRecord().added.DeleteAll();
    doc.m_drawing.AddShapes(mirrored);
    mirrored.RemoveAll();
}

// The isolation paths, the holes and the board's profile, into the undo record's added list.
// Making them can take long: Escape stops it, so the user's presses go to the abort polls
// meanwhile, and none is left over for the next operation.
void MakeToolPaths(COrlaDoc& doc, CSideRun& run, const CShapeList& copper, const CShapeList& separate)
{
    CCapturedOperation capture;
    if (run.output.isolate) {
        if (const CKindDescriptor* engine = BoardOutlineKind()) {
            MakeIsolationPaths(doc, *engine, run);
        } else if (copper.HasShapes() || separate.HasShapes()) {
            // Machining the board without isolating its copper would short every track.
            doc.ErrorBox(kStrIsolationUnavailable);
            // Leaving made FALSE tells MakePcbSide that the user has already had a message. With
            // no copper at all, a missing engine is no obstacle and the holes and profile are
            // still made.
            return;
        }
    }
    // A double-sided board gets its holes with the component side only, so they are not made a
    // second time from the solder side.
    if (!run.abort && !(run.method == kPcbDoubleSided && run.side == kPcbSideSolder))
        AddHoles(doc, run);
    // The test of the kind must come first, because engrave is null for the other kinds. A mill
    // with drills alone can make holes but cannot follow a profile.
    const BOOL noCutter = run.output.kind == kPcbOutputMill && !run.output.engrave->m_bEngraver &&
                          !run.output.engrave->m_bSlotDrill;
    if (!run.abort && !noCutter &&
        (run.side == kPcbSideComponent || run.method == kPcbSolderSideOnly || run.method == kPcbLaminated))
        AddBoardProfile(doc, run);
    // Also set after an abort: made tells a refusal from a run, and the abort flag tells whether
    // the run was finished.
    run.made = TRUE;
}

} // namespace

// Collects the side's copper, has the paths made into the undo record's added list, and moves them
// into the drawing only if nothing stopped the work. Returns FALSE when the object limit check
// stops it, when isolation is unavailable, or after Escape.
BOOL COrlaDoc::MakePcbSide(int productionMethod, int side)
{
    CSideRun run;
    run.side = side == kPcbSideComponent ? kPcbSideComponent : kPcbSideSolder;
    // Relies on the make layers being numbered in the same order as the side constants.
    run.layer = kLayerMakeSolderSide + run.side;
    run.method = productionMethod;
    run.fullCopperRemoval = m_drawVar.m_fullCopperRemoval;
    CShapeList copper(kMakePcbListBlock);
    CShapeList separate(kMakePcbListBlock);
    run.copper = &copper;
    run.separate = &separate;
    if (CheckObjectLimit())
        return FALSE;

    EndOperation(FALSE, TRUE, TRUE, TRUE, TRUE);
    ShowHelpMessage(m_toolState.curTool);
    m_toolState.dialogTool = kCmdDoesNothing;
    SetPrompt(run.side == kPcbSideSolder ? kStrMakingSolderSide : kStrMakingComponentSide);
    // The results are not undoable, and an earlier undo record must not be mistaken for them.
    ClearUndo();

    const int copperLayer = run.side == kPcbSideSolder ? kLayerSolderSide : kLayerComponentSide;
    // Shapes on the Both Sides layer are copper for either side, so they join the list of each.
    m_drawing.m_shapes.CollectMembersOnLayer(copperLayer, &copper);
    m_drawing.m_shapes.CollectMembersOnLayer(kLayerBothSides, &copper);
    m_drawing.m_shapes.CollectForBoard(&separate, copperLayer);
    run.output = CurrentBoardOutput();

    CDocFrameLink* frame = Frame();
    if (frame)
        frame->SetWaitCursor(TRUE);
    MakeToolPaths(*this, run, copper, separate);
    if (!run.made) {
        if (frame)
            frame->SetWaitCursor(FALSE);
        return FALSE;
    }


    if (run.abort) {
        SetPrompt(IDS_EMPTY_PROMPT);
        if (frame)
            frame->Beep();
        SetPrompt(kStrAbortedByEsc);
        // The drawing has not been given anything yet, so deleting the partial results leaves it
        // without half-made paths.
        m_undoRecord.added.DeleteAll();
    } else {
        AddResultsToDrawing(*this, run);
        // A warning does not undo the work: the results are already in the drawing.
        if (run.warning)
            ErrorBox(kStrOutlineWarning);
    }
    if (frame)
        frame->SetWaitCursor(FALSE);
    return run.abort ? FALSE : TRUE;
}

int COrlaDoc::MakePCBToolPath(int productionMethod, int side)
{
    m_drawVar.m_pcbMakeOption = productionMethod;
    return MakePcbSide(productionMethod, side) ? 1 : 0;
}

// Counts the shapes whose tool path would cross the sheet's edge, without making any paths. The
// copper is gathered as in MakePcbSide, but separately isolated shapes are not collected.
int COrlaDoc::CountCopperOutsideSheet(int productionMethod, int side)
{
    CSideRun run;
    run.side = side == kPcbSideComponent ? kPcbSideComponent : kPcbSideSolder;
    run.method = productionMethod;
    run.fullCopperRemoval = m_drawVar.m_fullCopperRemoval;
    run.output = CurrentBoardOutput();
    CShapeList copper(kMakePcbListBlock);
    m_drawing.m_shapes.CollectMembersOnLayer(run.side == kPcbSideSolder ? kLayerSolderSide : kLayerComponentSide,
                                             &copper);
    m_drawing.m_shapes.CollectMembersOnLayer(kLayerBothSides, &copper);
    const double axis = run.side == kPcbSideSolder ? MirrorLineX(*this, run) : 0.0;
    const CDRect& sheet = m_sheetRect;
    int outside = 0;
    for (POSITION pos = copper.GetHeadPosition(); pos;) {
        const CShape* shape = copper.GetNextShape(pos);
        if (!shape)
            continue;
        // The sheet clips the tool's path, which runs the isolation's offset outside the
        // copper (a track's copper is its whole stroke): a pad whose ring alone crosses the edge
        // is cut open all the same.
        CDRect r = shape->DisplayExtent();
        if (run.output.isolate)
            r.Inflate(run.output.offset, run.output.offset);
        if (run.side == kPcbSideSolder) {
            // Mirroring swaps the two edges, hence the temporary value. About an axis at 60, an
            // extent from 20 to 50 becomes 70 to 100.
            const double left = 2.0 * axis - r.right;
            r.right = 2.0 * axis - r.left;
            r.left = left;
        }
        // A shape that just touches the edge is still inside, and one that crosses several edges
        // counts once.
        if (r.left < sheet.left || r.right > sheet.right || r.bottom < sheet.bottom || r.top > sheet.top)
            ++outside;
    }
    return outside;
}

void COrlaDoc::ResetWorkLists()
{
    // The work shapes are deleted, while the references are merely dropped. Null entries leave the
    // drawing's list before the extent is calculated anew.
    m_output.workShapes.DeleteAll();
    m_output.workRefs.RemoveAll();
    m_drawing.RemoveNullEntries();
    m_drawing.RecalcExtent();
}
