/*
 * Stands in for the document behind a tool: the test sets the event, point and step, calls the
 * tool with this context, and then reads what changed. Queries answer from plain public fields,
 * and requests either change the small model of drawing, selection, ghosts and new shapes or just
 * raise a counter. Shapes are passed on by raw pointer, from ghost, preview or new-shape list into
 * the drawing and from there into the replaced or removed list, so each hand-over has to clear the
 * place it came from. Nothing here calls the tool back; the test delivers every event itself.
 */
#pragma once
// A tool context without a document: it keeps a drawing, a selection and the undo step's
// new shapes of its own and records what a tool asked of it (prompts, messages, beeps,
// endings), so a tool family can be driven event by event on its own.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "document/core/docids.h"
#include "document/core/fontdesignstate.h"
#include "document/core/insertplacement.h"
#include "document/core/replacelisted.h"
#include "document/core/toolbox.h"
#include "document/core/selecthandles.h"
#include "document/core/toolcontext.h"
#include "dialogs/tools/tooldlgstate.h"
#include "document/settings/drawvar.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "foundation/intersectparams.h"
#include "foundation/units.h"
#include "platform/base/messageservice.h"
#include "shell/commandids.h"
#include "shell/kvdialog.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/locate.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"

class FakeToolContext : public CToolContext {
public:
    // The intersection parameters point at the layer list inside this very object, so they hold
    // good just as long as the context stays where it is.
    FakeToolContext() { intersections.m_layers = &drawing.m_layers; }
    ~FakeToolContext() override
    {
        // Ghosts, previews, uncommitted new shapes and a region or boundary not yet handed over
        // are freed here. Picked shapes, holders, candidates, located and attachedShape are
        // borrowed pointers and are left alone.
        ClearGhosts();
        for (CShape*& preview : previews) {
            delete preview;
            preview = nullptr;
        }
        newShapes.DeleteAll();
        delete region;
        delete boundary;
    }
    // A copy would free the same ghosts and previews a second time, and its intersection
    // parameters would still point into the first object's drawing.
    FakeToolContext(const FakeToolContext&) = delete;
    FakeToolContext& operator=(const FakeToolContext&) = delete;

    // A left click at the point as the document hands it to the tool.
    void Press(const CDPoint& at, int code = kEventLeftDown)
    {
        // Sets up the event and nothing more: the step stays, and the test has to call the tool
        // afterwards. Another code turns the same helper into a move, a cancel or a right press.
        event = code;
        point = at;
    }
    // A shape of the drawing that is also selected.
    template <class T>
    T* AddSelected(T* shape)
    {
        drawing.AddShape(shape);
        selection.AddShape(shape);
        return shape;
    }

    int Event() const override { return event; }
    void SetEvent(int e) override { event = e; }
    const CDPoint& Point() const override { return point; }
    int Step() const override { return step; }
    void SetStep(int s) override { step = s; }
    // The checked access throws on an index outside the array, so a tool that uses too many points
    // fails the test instead of writing past the end.
    void SetToolPoint(int index, const CDPoint& p) override { toolPoints.at(static_cast<size_t>(index)) = p; }
    const CDPoint& CursorPoint() const override { return cursor; }

    // The step goes up by exactly one and the prompt is appended, so a test can follow the whole
    // sequence of prompts and not just the latest.
    void NextStep(int prompt, int rubberKind) override
    {
        prompts.push_back(prompt);
        rubber = rubberKind;
        ++step;
    }
    // Besides the rubber band's origin this moves the reference point, which the tool can read
    // back through ReferencePoint(). The fake grants the step in every case, so a refusal is not
    // played through here.
    bool NextStepFrom(const CDPoint& from, int prompt, int rubberKind) override
    {
        rubberFrom = from;
        reference = from;
        NextStep(prompt, rubberKind);
        return true;
    }
    bool NextStepMarked(const CDPoint& from, int prompt, int rubberKind) override
    {
        ++marks;
        return NextStepFrom(from, prompt, rubberKind);
    }
    // Just the chain type is noted. RunLineStep() writes into the same list, so the entries don't
    // tell which of the two was called.
    void RunLineChain(const CShapePen&, int chainType, int) override { chainRuns.push_back(chainType); }
    void SetPrompt(int prompt) override { prompts.push_back(prompt); }
    // The depth goes up here and down in EndWait(). A test that finds it at 0 after an operation
    // knows that each wait was closed, also on the ways out after an error.
    void BeginWait(int promptId) override
    {
        ++waitDepth;
        waitPrompts.push_back(promptId);
    }
    void EndWait() override { --waitDepth; }
    void Beep() override { ++beeps; }
    void ErrorBox(int messageId) override { messages.push_back(messageId); }
    // Every plain message box gets the same reply from answer, whatever buttons it offers. Titled
    // boxes draw on the answers list instead.
    int MessageBox(int messageId, UINT) override
    {
        messages.push_back(messageId);
        return answer;
    }

    bool DrawingIsFull() override { return full; }
    bool HasRoomFor(long long shapes) override
    {
        // The limit itself still fits: with room at 5, a request for 5 passes, and one for 6
        // records the object limit message and is refused. Adding shapes does not lower room; the
        // test sets it.
        if (shapes <= room)
            return true;
        messages.push_back(kStrObjectLimit);
        return false;
    }
    // Counts the poll first and then compares, so Escape is seen at one poll only. With
    // escapeAtPoll at 3, polls 1 and 2 give false, 3 gives true and 4 false again. At 0 the first
    // poll already counts 1 and nothing matches.
    bool EscapePressed() override { return ++escapePolls == escapeAtPoll; }
    // Holds and releases cancel out, so a value other than 0 after an operation means a hold was
    // left open or released twice.
    void HoldViewPaints(bool hold) override { paintHolds += hold ? 1 : -1; }
    void EndOperation(bool clearSelection) override
    {
        ++operationsEnded;
        picked.clear();
        if (clearSelection)
            selection.RemoveAll();
    }
    void EndTool() override { ++toolsEnded; }
    void RestartTool() override
    {
        step = 0;
        ++restarts;
    }
    bool RunSettingsDialog() override
    {
        ++dialogsRun;
        return dialogApplies;
    }
    void OfferSettingsDialog(bool) override { ++dialogsOffered; }
    // Remembers the step for Reapply(), which goes back to it. ForgetReapplyStep() sets it to -1,
    // and Reapply() then changes neither step nor event.
    void ReapplyAtThisStep() override { reapplyStep = step; }

    // Counts slots, including those emptied by TakeGhost(), so a tool walking the ghosts has to
    // expect null. OfferGhosts() counts the shapes themselves.
    int GhostCount() const override { return static_cast<int>(ghosts.size()); }
    CShape* Ghost(int index) const override
    {
        return index >= 0 && index < GhostCount() ? ghosts[static_cast<size_t>(index)] : nullptr;
    }
    // The list ends at the index just set. With three ghosts present, setting index 0 leaves one;
    // on an empty list, setting index 2 gives two null slots and the shape. Pointers overwritten
    // or cut off are not deleted here, so a tool that starts afresh calls ClearGhosts() first.
    void SetGhost(int index, CShape* shape) override
    {
        if (static_cast<size_t>(index) >= ghosts.size())
            ghosts.resize(static_cast<size_t>(index) + 1, nullptr);
        ghosts[static_cast<size_t>(index)] = shape;
        ghosts.resize(static_cast<size_t>(index) + 1);
    }
    void ClearGhosts() override
    {
        for (CShape* ghost : ghosts)
            delete ghost;
        ghosts.clear();
    }
    CShape* TakeGhost(int index) override
    {
        CShape* ghost = Ghost(index);
        // The slot is set to null and not erased, so the other ghosts keep their indices. The
        // shape now belongs to the caller, and ClearGhosts() passes over the empty slot
        // harmlessly.
        if (ghost)
            ghosts[static_cast<size_t>(index)] = nullptr;
        return ghost;
    }
    void AcceptGhost() override
    {
        // Cancelling goes back to the first step but leaves the ghosts in place.
        if (event == kEventCancel) {
            step = 0;
            return;
        }
        // Moves and other events end here, so a tool may pass every event on without checking its
        // kind.
        if (event != kEventLeftDown && event != kEventReapply)
            return;
        // Ghost 0 is the one accepted. Without it there is a beep and the step stays as it was, so
        // the user can try again.
        if (CShape* ghost = TakeGhost(0)) {
            AddShape(ghost);
            step = 0;
        } else {
            ++beeps;
        }
    }
    CShape* Preview(int index) const override { return previews.at(static_cast<size_t>(index)); }
    void SetPreview(int index, CShape* shape) override { previews.at(static_cast<size_t>(index)) = shape; }

    void PointAtCursor() override { point = cursor; }
    void SetReferencePoint(const CDPoint& p) override { reference = p; }
    void SetRubberValue(int index, double value) override { rubberValues.at(static_cast<size_t>(index)) = value; }
    void HighlightGhosts() override { ghostsHighlighted = true; }
    bool GhostChoosable() const override { return choosable; }
    void OfferGhosts(int prompt, int rubberKind, int messageId) override
    {
        // Null slots are left out of the count. Several shapes lead to one more step in which the
        // user chooses, a single one is accepted at once if the event allows it, and none means a
        // beep and a return to step 0. A messageId of 0 asks for the beep alone.
        const int count = static_cast<int>(std::count_if(ghosts.begin(), ghosts.end(), [](CShape* g) { return g; }));
        if (count > 1) {
            NextStep(prompt, rubberKind);
        } else if (count == 1) {
            AcceptGhost();
        } else {
            ++beeps;
            if (messageId != 0)
                messages.push_back(messageId);
            step = 0;
        }
        // The picks have served their purpose once the constructions exist, so they are dropped in
        // all three cases.
        picked.clear();
    }
    CShape* Picked(int index) const override
    {
        return index >= 0 && static_cast<size_t>(index) < picked.size() ? picked[static_cast<size_t>(index)] : nullptr;
    }
    // Clearing pieces destroys the segments that PickPiece() took over, so the lists that may
    // point at them are emptied together with it.
    void ForgetPicks() override
    {
        picked.clear();
        holders.clear();
        pieces.clear();
    }
    double PickTolerance() const override { return pickDistance; }
    CDRect ViewRect() const override { return viewRect; }
    bool DrawsRegion() const override { return drawsRegion; }
    void RefreshDialogInUse(int settingsId) override { dialogRefreshes.push_back(settingsId); }

    void SetGhostValid(bool valid) override { ghostValid = valid; }
    void SetGhostChoosable(bool c) override { choosable = c; }
    void RunLineStep(const CShapePen&, int chainType, int) override { chainRuns.push_back(chainType); }
    CLineDlgState& LineDlgState() override { return lineDlgState; }
    void SetLineContext(int context) override { lineContext = context; }
    void RefreshSettingsDialog() override { ++settingsRefreshes; }
    void RememberDialogState() override {}
    void ForgetReapplyStep() override { reapplyStep = -1; }
    void LeaveTool() override { ++toolsLeft; }

    CShapeList& Selection() override { return selection; }
    // The nearest shape of the drawing within the pick distance that accepts takes; once each.
    CShape* PickShape(const std::function<bool(const CShape&)>& accepts) override
    {
        CShape* found = nullptr;
        // The search starts from the tolerance, so a shape exactly that far away still counts.
        // Because equal distances are accepted, the later shape of the list wins a tie: of two
        // lines both 0.4 away, the second is taken.
        double best = pickDistance;
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* shape = drawing.m_shapes.GetNextShape(pos);
            if (!shape || !accepts(*shape))
                continue;
            const double d = shape->DistanceTo(point, &intersections, 1);
            if (d <= best) {
                best = d;
                found = shape;
            }
        }
        // The repeat is checked after the search, so a nearest shape that was already picked gives
        // a beep and null; the next nearest is not tried in its place.
        if (!found || std::find(picked.begin(), picked.end(), found) != picked.end()) {
            ++beeps;
            return nullptr;
        }
        picked.push_back(found);
        // A shape picked whole is its own holder. Pushing onto both lists together keeps their
        // indices in step for PickedHolder().
        holders.push_back(found);
        return found;
    }
    CShape* PickPiece(const LocatePreset& preset, const PieceTest& accepts) override
    {
        CLocate locate;
        preset(locate);
        // Point, box and tolerance are filled in after the preset has run, so whatever it set for
        // them is overwritten by the values of this pick.
        locate.m_pick = point;
        locate.m_box = CDRect(point.x - pickDistance, point.y + pickDistance, point.x + pickDistance,
                              point.y - pickDistance);
        locate.m_best = pickDistance;
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* shape = drawing.m_shapes.GetNextShape(pos))
                shape->LocateByDistance(&locate);
        CShape* piece = locate.m_shape;
        if (locate.m_whole == piece)
            locate.m_wholeOwned = 0;
        // A piece that fails the test is turned down before the ownership flag is touched, so it
        // remains the locate record's responsibility.
        if (piece && accepts && !accepts(*piece)) {
            ++beeps;
            return nullptr;
        }
        // A segment made for this pick passes to pieces, and the flag is cleared so that it has a
        // single owner. This comes before the check for repeats, so a repeated segment is still
        // freed, by ForgetPicks() or with the context.
        if (piece && locate.m_shapeOwned) {
            locate.m_shapeOwned = 0;
            pieces.emplace_back(piece);
        }
        // The same segment of a curve can come back as a new object at each pick, so comparing
        // pointers is not enough and the geometry is compared too.
        const bool repeated = piece && std::any_of(picked.begin(), picked.end(), [&](const CShape* s) {
                                  return s == piece || s->IsSameAs(piece, 1);
                              });
        if (!piece || repeated) {
            ++beeps;
            return nullptr;
        }
        picked.push_back(piece);
        // For a segment the holder is the whole shape it was found in; a shape without such a
        // whole stands for itself.
        holders.push_back(locate.m_whole ? locate.m_whole : piece);
        return piece;
    }
    CShape* AttachedShape(int* kind) const override
    {
        if (kind)
            *kind = attachedKind;
        return attachedShape;
    }
    // Refuses a repeat silently, where PickShape() and PickPiece() beep.
    bool PickAttached(CShape* shape) override
    {
        if (std::find(picked.begin(), picked.end(), shape) != picked.end())
            return false;
        picked.push_back(shape);
        holders.push_back(shape);
        return true;
    }
    CShape* PickedHolder(int index) const override
    {
        return index >= 0 && static_cast<size_t>(index) < holders.size() ? holders[static_cast<size_t>(index)] : nullptr;
    }
    int CurrentLayer() const override { return drawing.m_layers.m_currentId; }
    CIntersectParams& Intersections() override { return intersections; }
    // The drawing takes the shape: a ghost or preview that held it lets go.
    void AddShape(CShape* shape) override
    {
        // The slots are emptied before anything else can clear them: a pointer left in ghosts or
        // previews would be deleted by ClearGhosts(), ClearPreviews() or the destructor while the
        // drawing still uses it.
        std::replace(ghosts.begin(), ghosts.end(), shape, static_cast<CShape*>(nullptr));
        std::replace(previews.begin(), previews.end(), shape, static_cast<CShape*>(nullptr));
        drawing.AddShape(shape);
        // Each shape added this way counts as a step of its own. Shapes that belong together go
        // through NewShapes() and CommitNewShapes(), which count one step for the lot.
        ++undoSteps;
        // The next step runs from the new shape, as from the end of a line just drawn.
        if (CDPoint ref; shape->GetReferencePoint(&ref))
            reference = ref;
    }
    void DrawShapes(CShapeList& shapes) override { drawnInViews += shapes.CountShapes(); }
    void RedrawShapes(CShapeList& shapes) override { redrawn += shapes.CountShapes(); }
    void RedrawAll() override {}

    // Opened, completed and dropped steps have separate counters, so a test can see a step that
    // was begun and then given up.
    void BeginUndoStep() override { ++undoStepsOpened; }
    CShapeList& NewShapes() override { return newShapes; }
    bool AcceptNewShapes(int resultCode, bool) override
    {
        // Success needs both the done code and at least one shape, and leaves the list untouched
        // for the commit. Otherwise the list is destroyed and the code recorded, so kResultDone
        // can turn up among the refusals when an operation finished without producing anything.
        if (resultCode == kResultDone && newShapes.HasShapes())
            return true;
        newShapes.DeleteAll();
        refusals.push_back(resultCode);
        return false;
    }
    void CommitNewShapes() override
    {
        drawing.AddShapes(newShapes);
        // The drawing holds the shapes now, so the list just lets go of them; DeleteAll() would
        // destroy them under the drawing.
        newShapes.RemoveAll();
        ++undoSteps;
    }
    void CommitReplacement() override
    {
        // Results are matched to the selection by position, the first with the first and so on, so
        // a tool has to build them in selection order. With A, B, C selected, results a, b, c and
        // B dropped, the drawing gets a and c in the places of A and C, B goes without a
        // successor, and a and c are selected.
        POSITION added = newShapes.GetHeadPosition();
        CShapeList kept;
        for (POSITION pos = selection.GetHeadPosition(); pos && added;) {
            CShape* old = selection.GetNextShape(pos);
            CShape* result = newShapes.GetNextShape(added);
            CShapeList one;
            if (std::find(dropped.begin(), dropped.end(), old) != dropped.end()) {
                delete result;
            } else {
                one.AddShape(result);
                kept.AddShape(result);
            }
            // A null list takes the old shape out with nothing in its place, which is how a
            // dropped source disappears.
            drawing.ReplaceShapeByList(old, one.HasShapes() ? &one : nullptr);
            one.RemoveAll();
            replaced.AddShape(old);
        }
        while (added)
            kept.AddShape(newShapes.GetNextShape(added));
        // The marks hold for one commit, so a later operation starts without them.
        dropped.clear();
        selection.RemoveAll();
        for (POSITION pos = kept.GetHeadPosition(); pos;)
            selection.AddShape(kept.GetNextShape(pos));
        kept.RemoveAll();
        newShapes.RemoveAll();
        ++undoSteps;
    }
    // Just notes the source; the effect comes with the next CommitReplacement(), which deletes the
    // matching result. The tool therefore still has to supply a result for this source, or the
    // pairs would shift.
    void DropFromReplacement(const CShape* source) override { dropped.push_back(source); }
    std::vector<const CShape*> dropped;

    void ReplaceSelectionBy(CShape* shape) override
    {
        CShapeList one;
        one.AddShape(shape);
        for (POSITION pos = selection.GetHeadPosition(); pos;) {
            CShape* old = selection.GetNextShape(pos);
            // GetNextShape() has already moved pos on, so a null pos marks the last selected
            // shape. With A, B and C selected, A and B are taken out and the new shape stands
            // where C stood.
            drawing.ReplaceShapeByList(old, pos ? nullptr : &one);
            replaced.AddShape(old);
        }
        one.RemoveAll();
        // The new shape is in the drawing but not selected.
        selection.RemoveAll();
        ++undoSteps;
    }

    // A region is handed over as the test set it in region; every shape of the drawing is
    // in the region (the document's own tests cover the collection).
    CShape* DrawRegion(int) override { return std::exchange(region, nullptr); }
    void CollectInRegion(CShape* r, bool, CShapeList& out) override
    {
        // The region itself is left out in case it is already a shape of the drawing. The flag for
        // how shapes must lie in the region has no effect here.
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = drawing.m_shapes.GetNextShape(pos); s && s != r)
                out.AddShape(s);
    }
    CShape* LocateAtPoint() override { return located; }
    void PutInDrawingOrder(CShapeList& shapes) override { shapes.ReorderByList(&drawing.m_shapes); }
    // Counts no undo step, so a tool can replace several shapes one after another and close them
    // all with a single CommitInPlace(). The pieces list comes back empty because the drawing
    // holds its shapes.
    void ReplaceInPlace(CShape* shape, CShapeList& pieces) override
    {
        drawing.ReplaceShapeByList(shape, &pieces);
        pieces.RemoveAll();
        replaced.AddShape(shape);
    }
    void CommitInPlace() override { ++undoSteps; }
    CShape* HiddenPartOf(CShape*) override { return nullptr; }
    void InformationBox(int messageId, UINT) override { messages.push_back(messageId); }
    bool DialogsPopUp() const override { return popUp; }
    bool RunDialog(int settingsId) override
    {
        dialogIds.push_back(settingsId);
        return dialogApplies;
    }

    CDrawing& MergeDrawing() override { return merge; }
    void LoadMergeFile(int titleId, int, int) override
    {
        fileDialogs.push_back(titleId);
        // The callback plays the file: it fills the merge drawing as a load would. Without one the
        // merge drawing stays as it is.
        if (loadFile)
            loadFile(merge);
    }
    bool LoadPictureFile(int titleId, int, int) override
    {
        fileDialogs.push_back(titleId);
        // The request is recorded first, so fileDialogs shows it even when the hidden layer stops
        // the load.
        if (!layerVisible)
            return false;
        if (loadFile)
            loadFile(merge);
        return true;
    }
    void SavePictureFile(int titleId, int, int) override { fileDialogs.push_back(titleId); }
    void SaveComponentFile(int titleId, int, int, bool) override { fileDialogs.push_back(titleId); }
    CInsertPlacement InsertPlacement() override { return placement; }
    bool MergeInsertedStyles() override
    {
        drawing.MergeLayersAndLineTypes(&merge);
        return false;
    }
    void InsertShapes(CShapeList& shapes, bool) override
    {
        // One step for the whole insertion, however many shapes it brings. The shapes put in
        // become the new selection, and the caller's list is emptied at the end so that it no
        // longer holds them.
        ++undoSteps;
        selection.RemoveAll();
        for (POSITION pos = shapes.GetHeadPosition(); pos;)
            if (CShape* shape = shapes.GetNextShape(pos)) {
                drawing.AddShape(shape);
                selection.AddShape(shape);
            }
        shapes.RemoveAll();
    }
    void CheckMissingFonts() override { ++fontChecks; }
    void FinishInsertion() override
    {
        merge.DeleteContents();
        ++insertionsFinished;
    }

    bool GhostValid() const override { return ghostValid; }
    // Each slot is set to null as its shape is freed, so clearing twice, or clearing and then
    // destroying the context, deletes nothing a second time.
    void ClearPreviews() override
    {
        for (CShape*& preview : previews) {
            delete preview;
            preview = nullptr;
        }
    }
    void PaintPreviews() override { ++previewsPainted; }
    void DrawWorkingShape(CShape*) override { ++drawnInViews; }
    void RedrawShape(CShape*) override { ++redrawn; }
    void ResetRubberBand() override {}
    void OfferRadialLock(bool offered) override { radialLock = offered; }
    int PathState() const override { return pathState; }
    int SegmentKind() const override { return segmentKind; }
    void SetPathState(int state, int kind) override
    {
        pathState = state;
        segmentKind = kind;
    }
    void Reapply() override
    {
        ++reapplies;
        // Moves back to the remembered step and sets the event, but does not run the tool; the
        // test passes the event on. If ReapplyAtThisStep() ran at step 2, the tool finds step 2
        // and kEventReapply.
        if (reapplyStep >= 0) {
            step = reapplyStep;
            event = kEventReapply;
        }
    }

    CDrawVar& Variables() override
    {
        // Stands for an allocation that fails in the middle of an operation.
        if (variablesOutOfMemory)
            throw std::bad_alloc();
        return variables;
    }
    CUnits& Units() override { return units; }
    CLayerList& Layers() override { return drawing.m_layers; }
    int CurrentTool() const override { return tool; }
    void VariablesChanged() override { ++variableChanges; }

    // The transform and distort commands: the frame's corners stand where the test puts them,
    // and the corner under the point is the one within the pick distance.
    void DropUndoStep() override { ++undoStepsDropped; }
    bool CanUndo() const override { return undoSteps > 0; }
    bool AcceptNewShapeCodes(const std::vector<int>& codes, bool) override
    {
        // A single code other than done refuses the whole set, even if the other shapes came out
        // well. All codes are then recorded, the successful ones included.
        const bool failed = std::any_of(codes.begin(), codes.end(), [](int c) { return c != kResultDone; });
        if (!failed && newShapes.HasShapes())
            return true;
        newShapes.DeleteAll();
        refusals.insert(refusals.end(), codes.begin(), codes.end());
        return false;
    }
    void ShowDistortFrame(const CDPoint* corners) override
    {
        // A null pointer hides the frame and leaves the last corners readable for the test.
        // Otherwise corners has to point at four points, as the copy takes that many.
        distortShown = corners != nullptr;
        if (corners)
            std::copy(corners, corners + distortCorners.size(), distortCorners.begin());
    }
    int DistortCornerAtPoint() override
    {
        // Goes by index and not by distance: where two corners coincide, as on a flat frame, the
        // lower index is returned. A hidden frame has no corners to hit and gives -1.
        for (size_t i = 0; distortShown && i < distortCorners.size(); ++i)
            if (distortCorners[i].Distance(point) <= pickDistance)
                return static_cast<int>(i);
        return -1;
    }
    void TakeRightPress(bool take) override { rightPressTaken = take; }
    void SetDraggedHandle(int handle) override { draggedHandle = handle; }

    // What the tool sees.
    CDrawing merge;
    CInsertPlacement placement;
    std::function<void(CDrawing&)> loadFile;   // what a merge load reads
    bool layerVisible = true;                  // whether the current layer can be drawn on
    int event = kEventNone;
    CDPoint point;
    CDPoint cursor;   // where the cursor last was
    int tool = 0;     // the running tool's command id
    int step = 0;
    bool full = false;
    bool dialogApplies = true;
    int answer = IDOK;
    CDrawVar variables;
    bool variablesOutOfMemory = false;
    long long room = kMaxObjects;   // shapes the drawing may still take
    int escapePolls = 0;
    int escapeAtPoll = 0;           // the poll that finds Escape pressed; 0 for none
    int paintHolds = 0;             // the views' paint holds still open
    CUnits units;
    CDrawing drawing;
    CShapeList selection;
    CShapeListD newShapes;
    CIntersectParams intersections;
    // Owned by the context, and slots may be null. Setting a pointer here by hand passes the shape
    // to ClearGhosts().
    std::vector<CShape*> ghosts;
    std::array<CShape*, kMaxPreviews> previews{};
    CShape* region = nullptr;
    // Borrowed: LocateAtPoint() returns it each time without giving it up, unlike region, which
    // can be handed over once.
    CShape* located = nullptr;
    bool popUp = false;
    bool ghostValid = true;   // whether the ghost took the cursor's position
    int pathState = 0;
    int segmentKind = 0;

    double pickDistance = 1.0;
    CDRect viewRect;
    std::vector<CShape*> picked;
    std::vector<CShape*> holders;
    CShape* attachedShape = nullptr;   // what the event's point attached to, perpendicular or tangent
    int attachedKind = 0;
    std::vector<std::unique_ptr<CShape>> pieces;   // segments found inside poly-curves
    bool choosable = true;     // whether the construction can be made at the cursor
    bool drawsRegion = false;  // a region of a clip command is being drawn
    CLineDlgState lineDlgState;

    // What the tool did.
    std::vector<int> chainRuns;
    int marks = 0;
    std::array<CDPoint, kMaxToolPoints> toolPoints{};
    std::vector<int> prompts;
    std::vector<int> messages;
    std::vector<int> refusals;
    std::vector<int> dialogIds;
    // The originals that commits took out of the drawing, kept so that a test can still compare
    // pointers and look at their geometry.
    CShapeListD replaced;
    int rubber = 0;
    int reapplyStep = -1;
    CDPoint rubberFrom;
    CDPoint reference;
    std::array<double, 2> rubberValues{};
    bool ghostsHighlighted = false;
    std::vector<int> dialogRefreshes;
    int settingsRefreshes = 0;   // settings dialogs shown again whole
    int lineContext = 0;
    int toolsLeft = 0;
    int redrawn = 0;
    int waitDepth = 0;
    std::vector<int> waitPrompts;
    int beeps = 0;
    int operationsEnded = 0;
    int toolsEnded = 0;
    int restarts = 0;
    int dialogsRun = 0;
    int dialogsOffered = 0;
    int drawnInViews = 0;
    int undoStepsOpened = 0;
    int undoSteps = 0;
    std::vector<int> fileDialogs;
    int insertionsFinished = 0;
    int fontChecks = 0;   // missing-font warnings asked for
    int previewsPainted = 0;
    bool radialLock = false;
    int reapplies = 0;
    int variableChanges = 0;
    // The transform and distort commands.
    bool distortShown = false;
    std::array<CDPoint, 4> distortCorners{};
    bool rightPressTaken = false;
    int draggedHandle = -1;
    int undoStepsDropped = 0;

    // ---- the line and corner tools ----
    const CDPoint& ReferencePoint() const override { return reference; }
    int RubberKind() const override { return rubber; }
    void EndRubberBand() override { rubber = kRubberNone; }
    bool ShowCurrentLayer() override { return layerVisible; }
    void ChooseGhost(int index) override { chosenGhost = index; }
    int ChosenGhost() const override { return chosenGhost; }
    // Works like AddShape() for the ghosts and the reference point but counts no undo step; the
    // tool marks the step separately.
    void AddInPlace(CShape* shape) override
    {
        std::replace(ghosts.begin(), ghosts.end(), shape, static_cast<CShape*>(nullptr));
        drawing.AddShape(shape);
        if (CDPoint ref; shape->GetReferencePoint(&ref))
            reference = ref;
    }
    int chosenGhost = 0;

    // ---- texts and shapes put in by dialog ------------------------------------------------
    void AddShapeOnLayer(CShape* shape, int layerId) override
    {
        // Adding comes first and counts the undo step; the layer given then overrides whatever
        // layer the shape was made on.
        AddShape(shape);
        shape->SetLayer(layerId, nullptr);
        layersAddedOn.push_back(layerId);
    }
    void UpdateViewsNow() override { ++viewUpdates; }
    void DialogValues(CPropertyDialogValues& values) override
    {
        // The values get pointers into this context, so a dialog must not use them once the
        // context is gone.
        values.layers = &drawing.m_layers;
        values.lineTypes = &drawing.m_lineTypes;
        values.units = &units;
    }
    void ReplaceShape(CShape* shape, CShape* result) override
    {
        CShapeList one;
        one.AddShape(result);
        // The result takes the old shape's place in the drawing and becomes the whole selection,
        // while the old shape moves to replaced. All this is one undo step.
        drawing.ReplaceShapeByList(shape, &one);
        one.RemoveAll();
        replaced.AddShape(shape);
        selection.RemoveAll();
        selection.AddShape(result);
        ++undoSteps;
    }
    bool EditsNodes() const override { return editsNodes; }
    // A dialog of the tool's own is answered by modal (cancelled without one).
    int RunModal(CDialog& dialog) override { return modal ? modal(dialog) : IDCANCEL; }

    // The boundary a trace finds: handed over as preview 0, or the message when there is none.
    void SetPicking(bool p) override { picking = p; }
    bool TraceBoundaryIntoPreview(int& messageId, TraceWalk walk) override
    {
        ++traces;
        lastWalk = walk;
        messageId = 0;
        // A boundary serves for one trace. After it has been handed over, a second trace fails
        // with traceMessage unless the test supplies another.
        if (!boundary) {
            messageId = traceMessage;
            return false;
        }
        // The former preview is freed first, since the boundary takes over its slot.
        delete previews[0];
        previews[0] = std::exchange(boundary, nullptr);
        return true;
    }

    bool Picking() const override { return picking; }
    void AddShapeBeneathTracedBoundary(CShape* shape) override
    {
        // The fake adds the shape like any other and counts the request, so a test learns that the
        // place beneath was asked for but not where the shape would lie.
        AddShape(shape);
        ++addedBeneathBoundary;
    }
    void ForgetTracedBoundary() override { ++boundariesForgotten; }
    int MessageBoxTitled(int messageId, int, UINT) override
    {
        messages.push_back(messageId);
        // Takes the first answer and puts the rest back in one go. With answers holding IDYES and
        // IDNO, the first box gets IDYES, the second IDNO, and any further one IDNO because the
        // list is empty.
        return answers.empty() ? IDNO : std::exchange(answers, std::vector<int>(answers.begin() + 1, answers.end()))[0];
    }
    void RunCommand(int commandId) override { commands.push_back(commandId); }
    bool SelectOwnTool(int toolId, int) override
    {
        // The change of tool takes effect at once and is always granted. SetCurrentTool() by
        // contrast notes the id in toolsSet and leaves tool alone.
        tool = toolId;
        return true;
    }
    void CancelOperation() override { ++operationsCancelled; }

    std::function<int(CDialog&)> modal;
    std::vector<int> answers;   // the buttons pressed in the titled message boxes, in turn
    std::vector<int> commands;
    int addedBeneathBoundary = 0;
    int boundariesForgotten = 0;
    int operationsCancelled = 0;
    CShape* boundary = nullptr;
    int traceMessage = 0;
    TraceWalk lastWalk = TraceWalk::kRegion;
    bool picking = false;
    int traces = 0;
    bool editsNodes = false;
    std::vector<int> layersAddedOn;
    int viewUpdates = 0;

    // The tool option dialogs: the dialog a settings id makes (none without makeDialog), the
    // exchanges as (settings id, apply), and the reapplies as whether the drawing changed.
    CToolBox& Tools() override { return toolBox; }
    int SettingsTool() const override { return settingsTool; }
    std::unique_ptr<CKVDialog> MakeSettingsDialog(int settingsId) override
    {
        return makeDialog ? makeDialog(settingsId) : nullptr;
    }
    // Which dialog was exchanged and in which direction is all that is kept; the dialog's fields
    // are neither filled nor read.
    void ExchangeSettings(int settingsId, CKVDialog&, bool apply) override { exchanges.emplace_back(settingsId, apply); }
    void ReapplySettings(bool changed) override { settingsReapplied.push_back(changed); }
    double RubberValue(int index) const override { return rubberValues.at(static_cast<size_t>(index)); }
    const CDrawDisplay* DisplaySettings() const override { return display; }

    CToolBox toolBox;
    int settingsTool = kCmdDoesNothing;
    std::function<std::unique_ptr<CKVDialog>(int)> makeDialog;
    std::vector<std::pair<int, bool>> exchanges;
    std::vector<bool> settingsReapplied;
    const CDrawDisplay* display = nullptr;
    // ---- edits of the drawing's list in place: arrange, group, delete ----------------------
    bool OffersCommand(int commandId) const override
    {
        // Every command is on offer until a test lists it in refusedCommands.
        return std::find(refusedCommands.begin(), refusedCommands.end(), commandId) == refusedCommands.end();
    }
    CShapeList& DrawingShapes() override { return drawing.m_shapes; }
    CLineTypeList& LineTypes() override { return drawing.m_lineTypes; }
    CShapeList& RemovedShapes() override { return removed; }
    void RememberSelection() override { ++selectionsRemembered; }
    // Tools change the list obtained from DrawingShapes() behind the drawing's back, so the index
    // built over it has to be thrown away before the next search.
    void ListEdited() override { drawing.InvalidateIndex(); }
    void MarkUndoable() override { ++undoSteps; }
    void RemoveKeepingHiddenParts(const CShapeList& shapes) override
    {
        for (POSITION pos = shapes.GetHeadPosition(); pos;)
            if (CShape* s = shapes.GetNextShape(pos)) {
                // As HiddenPartOf() finds nothing in this fake, each shape leaves the drawing
                // whole and passes to removed. No undo step is counted; that takes MarkUndoable().
                drawing.ReplaceShapeByList(s, nullptr);
                removed.AddShape(s);
            }
    }
    void RedrawArea(const CDRect&) override { ++redrawn; }
    bool FrameShown() const override { return frameShown; }
    const CDRect& FrameRect() const override { return frameRect; }
    void HideFrame() override { frameShown = false; }
    void RedrawFrame() override { ++redrawn; }
    void CommitReplacementAtFrame() override { CommitReplacement(); }
    void CollectEditable(CShapeList& out) override { drawing.CollectEditable(&out); }
    bool NothingVisible() const override
    {
        // The first visible shape settles it. An empty drawing, or one with shapes on hidden
        // layers alone, counts as having nothing visible.
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
            if (const CShape* s = drawing.m_shapes.GetNextShape(pos); s && s->IsOnVisibleLayer(&drawing.m_layers))
                return false;
        return true;
    }
    void ClearSelection() override { selection.RemoveAll(); }
    void SelectionChanged() override { ++selectionChanges; }
    void EndOperationKeepingFrame() override { ++operationsEnded; }
    void BackToSelecting() override { ++toolsEnded; }
    void EndNodeEdit() override {}
    void ClearEntryFields() override {}
    void ShowAttributes() override {}
    void RefreshToolPalette() override {}
    void ForgetCursor() override { cursor = CDPoint(); }

    // ---- the point tools ----
    CShape* LocateCandidate(int index, int& found) override
    {
        // The count is set even when the index is out of range, so a caller can learn how many
        // candidates there are and wrap round.
        found = static_cast<int>(candidates.size());
        return index >= 0 && index < found ? candidates[static_cast<size_t>(index)] : nullptr;
    }
    bool FindIntersection(CAttach& attach) override { return drawing.FindAttachIntersection(&attach, &newShapes) != FALSE; }
    std::vector<CShape*> candidates;   // the shapes under the click, topmost first

    // The shapes the step took out of the drawing: they are the test's to delete.
    CShapeListD removed;
    std::vector<int> refusedCommands;
    int selectionsRemembered = 0;
    int selectionChanges = 0;
    bool frameShown = false;
    CDRect frameRect;
    // ---- the select tool ------------------------------------------------------------------
    // The frame stands round the selection's extent; its handle under a point is the one the
    // test puts in handleAt, else the inside when the point lies within it. Shapes under a
    // point are those within the pick distance, the last added topmost.
    const CDPoint& ToolPoint(int index) const override { return toolPoints.at(static_cast<size_t>(index)); }
    const CDPoint& RawPoint() const override { return point; }
    // One pixel equals one drawing unit, so limits that a tool states in pixels can be read
    // straight off the test's coordinates.
    double PixelSize() const override { return 1.0; }
    bool ShiftHeld() const override { return shift; }
    bool CtrlHeld() const override { return ctrl; }
    bool RightButtonDown() const override { return rightDown; }
    bool DrawingHasShapes() const override { return drawing.m_shapes.HasShapes(); }
    CShape* ShapeUnder(const CDPoint& at, int cycleIndex, int& found) override
    {
        std::vector<CShape*> hits;
        // Walking from the tail puts the last added shape first among the hits.
        for (POSITION pos = drawing.m_shapes.GetTailPosition(); pos;)
            if (CShape* s = drawing.m_shapes.GetPrevShape(pos); s && s->DistanceTo(at, &intersections, 1) <= pickDistance)
                hits.push_back(s);
        found = static_cast<int>(hits.size());
        // The index wraps round, so repeated clicks cycle through the stack: with 3 hits, index 4
        // gives hits[1]. The empty case is tested first, which also keeps the remainder from
        // dividing by zero.
        return hits.empty() ? nullptr : hits[static_cast<size_t>(cycleIndex % found)];
    }
    bool SelectInBox(const CDRect& box, CShapeList& list) override
    {
        return drawing.SelectByBox(box, &list, FALSE) != 0;
    }
    void DrawHighlighted(CShapeList& shapes) override { drawnInViews += shapes.CountShapes(); }
    void RedrawShapeNow(CShape*) override { ++redrawn; }
    void UpdateSelectionSummary() override {}
    void EndOperationInPlace() override { ++operationsEnded; }
    void EndOperationKeepingWidthControls() override { ++operationsEnded; }
    // Both requests for drags set the same flag, so a test sees that drags were asked for but not
    // which kind.
    void AskForDrags() override { dragsAsked = true; }
    void AskForLeftDrag() override { dragsAsked = true; }
    void SetRubberKind(int kind) override { rubber = kind; }
    void SetRightPressAction(int action) override { rightAction = action; }
    void HidePaletteForDrag() override { ++paletteHidings; }
    CDPoint FrameCentre() const override { return frameCentre; }
    void ShowFrameRoundSelection(bool) override
    {
        // The rectangle is worked out from the selection at this moment; later changes to the
        // selection leave it behind until this is called again. The centre goes back to the
        // middle, so one moved earlier is lost.
        selection.GetExtent(&frameRect);
        frameCentre = CDPoint((frameRect.left + frameRect.right) / 2, (frameRect.top + frameRect.bottom) / 2);
        frameShown = true;
    }
    void ForgetFrame() override { frameShown = false; }
    void MoveFrameCentre(const CDPoint* centre) override
    {
        // Null puts the centre back in the middle of the frame: for left 0, right 10, top 20 and
        // bottom 0 that is (5, 10).
        frameCentre = centre ? *centre
                             : CDPoint((frameRect.left + frameRect.right) / 2, (frameRect.top + frameRect.bottom) / 2);
    }
    int FrameHandleAt(const CDPoint& at) override
    {
        if (handleAt >= 0)
            return handleAt;
        return frameRect.Contains(at) ? kHandleInside : kNoHandle;
    }
    int FrameHandle() const override { return frameHandle; }
    void SetFrameHandle(int handle) override { frameHandle = handle; }
    void CommitCopiesAt(const CDPoint& centre) override
    {
        selection.RemoveAll();
        // The copies have to be selected before CommitNewShapes(), which empties the list they are
        // read from.
        for (POSITION pos = newShapes.GetHeadPosition(); pos;)
            selection.AddShape(newShapes.GetNextShape(pos));
        CommitNewShapes();
        ShowFrameRoundSelection(true);
        // Set last, because showing the frame has just put the centre back in the middle.
        frameCentre = centre;
    }
    void CommitReplacementAt(const CDPoint& centre) override
    {
        // The replacement leaves the results selected, so the frame shown next goes round them and
        // not round the old shapes.
        CommitReplacement();
        ShowFrameRoundSelection(true);
        frameCentre = centre;
    }
    void ShowSelectionMenu() override { ++selectionMenus; }
    // The node queries of the select tool find nothing here, so a press in a test goes on to the
    // frame and the shapes.
    bool NodeAt(const CDPoint&, CDPoint&) override { return false; }
    void PickNode(const CDPoint&, bool) override {}
    void SelectNodesInBox(const CDRect&, bool) override {}
    bool PickSegment(const CDPoint&, double, bool) override { return false; }
    void EndNodeDrag() override {}
    bool HoldsEditCopies() const override { return false; }
    void DropEditCopies() override {}

    bool shift = false;
    bool ctrl = false;
    bool rightDown = false;
    CDPoint frameCentre;
    int handleAt = -1;   // the frame handle every press takes (-1: the frame's inside or none)
    int frameHandle = -1;
    int rightAction = 0;
    int paletteHidings = 0;
    bool dragsAsked = false;
    int selectionMenus = 0;

    // ---- node editing: the node selection is the test's; a node command's step replaces in
    // the drawing and selection at once ------------------------------------------------------
    CDPointList& SelectedNodes() override { return selectedNodes; }
    CShapeList& PickedSegments() override { return pickedSegments; }
    void PrepareNodeRecord(CControlsParams& rec, int operation) override
    {
        rec.m_selectionType = operation;
        rec.m_dragMode = kDragSelectedNodes;
        // The record points at the fake's own lists, not at copies, so it must not outlive the
        // context, and what a command changes through it shows up directly in the test's node
        // selection.
        rec.m_nodes = &selectedNodes;
        rec.m_shapes = &pickedSegments;
        rec.m_selection = &pickedSegments;
        rec.m_intersect = intersections;
    }
    void OfferNodeCommands(const std::vector<int>& offered) override { nodeCommandsOffered = offered; }
    void SetNodeEditMode(bool on) override { editsNodes = on; }
    void RedrawNodeArea(const CDRect&) override { ++redrawn; }
    void RedrawNodeHandles() override { redrawn += selection.CountShapes(); }
    // Shares its counter with BeginUndoStep(), just as AbandonNodeStep() shares one with
    // DropUndoStep().
    void BeginNodeStep(CShapeList&) override { ++undoStepsOpened; }
    void AbandonNodeStep() override { ++undoStepsDropped; }
    void ReplaceForNodeStep(CShape* old, CShape* result) override
    {
        // Drawing and selection change at once, without waiting for a commit. The undo step is
        // counted later, by CommitNodeStep().
        ReplaceShapeInDrawingAndList(drawing, selection, old, result);
        replaced.AddShape(old);
    }
    void CommitNodeStep(CShapeList& newSegments, CDPointList& newNodes) override
    {
        // The old segments are destroyed before the new ones move over, so newSegments must be a
        // separate list and must not share shapes with the old one. Both lists passed in are empty
        // afterwards.
        pickedSegments.DeleteAll();
        while (CShape* s = newSegments.RemoveFirstShape())
            pickedSegments.AddShape(s);
        selectedNodes.DeleteAll();
        for (POSITION pos = newNodes.GetHeadPosition(); pos;)
            if (const CDPoint* p = newNodes.GetNextPoint(pos))
                selectedNodes.AddUnique(*p);
        newNodes.DeleteAll();
        ++undoSteps;
    }
    CShape* AdjustWithDialog(CShape*, int& code) override
    {
        // Reports success without a result, so a caller has to check the returned shape as well as
        // the code.
        code = kResultDone;
        return nullptr;
    }
    void HideDesignFrames() override {}

    void RememberAttributeSet() override { ++attributeSetsRemembered; }
    void TakeUpAttributeSet() override {}
    void RefreshLayerBoxes() override {}
    void MarkModifiedAndUpdateViews() override {}
    const CShapeList& PadDefinitions() override { return drawing.m_padDefinitions; }
    int RunLayersDialog(CString&) override { return 0; }
    int attributeSetsRemembered = 0;

    CDPointListD selectedNodes;
    CShapeListD pickedSegments;
    std::vector<int> nodeCommandsOffered;

    // ---- font design: the design font is the fake's; a commit moves the removed shapes into
    // removed and the new ones into the drawing ----------------------------------------------
    CFontDesignState& FontDesign() override { return fontDesign; }
    CDrawing& Drawing() override { return drawing; }
    CDrawParams* EventView() const override { return nullptr; }
    void CommitFontShapes() override
    {
        // The tool has to put the outgoing shapes into RemovedShapes() beforehand. They stay in
        // that list after they leave the drawing, so a test can look at them.
        for (POSITION pos = removed.GetHeadPosition(); pos;)
            if (CShape* s = removed.GetNextShape(pos))
                drawing.ReplaceShapeByList(s, nullptr);
        drawing.AddShapes(newShapes);
        newShapes.RemoveAll();
        ++undoSteps;
    }
    void MarkFontUndoable(bool modified) override
    {
        // Counted apart from undoSteps, so a change to the design font alone does not make
        // CanUndo() true.
        ++fontUndoSteps;
        if (modified)
            ++modifications;
    }
    void ZoomViewsToLayout() override { ++layoutZooms; }
    // Just the number of points is kept, from the latest call.
    void KeepPointsForUndo(const CDPointList& points) override { pointsKept = points.GetCount(); }
    bool WidthControlsShown() const override { return widthControls; }
    void ShowWidthControls(bool shown) override { widthControls = shown; }
    void SetCurrentTool(int toolId) override { toolsSet.push_back(toolId); }

    CFontDesignState fontDesign;
    bool widthControls = false;
    int fontUndoSteps = 0;     // steps that undo a change to the design font
    int modifications = 0;     // drawing marked modified by a font step alone
    int pointsKept = 0;        // width markers the undo step kept
    int layoutZooms = 0;       // the sheet laid out on the Font Grid and shown whole
    std::vector<int> toolsSet;
};
