// Which commands the document offers at this moment and how their menu items look.
#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "platform/base/stringtable.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/view.h"
#include "document/settings/drawdisplay.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shape.h"
#include "text/text.h"

using namespace cmdstate;

namespace {

// Checked implies available: UpdateEnable greys a command only when its state is kUnavailable.
constexpr int kAvailable = kCommandAvailable;
constexpr int kChecked = kCommandChecked;
constexpr int kUnavailable = kCommandUnavailable;

// Answers of the list tests: something applies, nothing selected, nothing applies.
constexpr int kTestApplies = 0;
// The answer between these two, nothing selected, needs no name here, because any answer other
// than kTestApplies makes the command unavailable.
constexpr int kTestNotApplicable = 2;

int AvailableIf(bool condition) { return condition ? kAvailable : kUnavailable; }
// A switch that is off is still available, so this never gives kUnavailable. Callers have to rule
// that case out first.
int CheckedIf(bool condition) { return condition ? kChecked : kAvailable; }

template <class Range>
bool Contains(const Range& range, int id)
{
    return std::find(std::begin(range), std::end(range), id) != std::end(range);
}

// Walks up the runtime class chain and compares names, so classes derived from CText count as text
// too. A null shape has no chain to walk and gives false.
bool IsText(const CShape* shape)
{
    for (const CRuntimeClass* c = shape ? shape->GetRuntimeClass() : nullptr; c; c = c->m_pBaseClass)
        if (std::string_view(c->m_lpszClassName) == "CText")
            return true;
    return false;
}

// The path segment commands, each with the segment kind that shows it checked.
struct SegmentCommand {
    int id;
    int segKind;
};
// The kinds come in pairs, with the closing form one above the open one: lines are 0 and 1, Bezier
// curves 2 and 3, arcs 4 and 5. Kind 6 begins a new subpath.
constexpr SegmentCommand kSegmentCommands[] = {{kCmdPathBezier, 2},      {kCmdPathLine, 0},
                                               {kCmdPathArc, 4},         {kCmdPathLineClose, 1},
                                               {kCmdPathBezierClose, 3}, {kCmdPathArcClose, 5},
                                               {kCmdPathNewSub, 6}};

// The node-edit commands and the operation flag each follows.
struct NodeCommand {
    int id;
    // Used as the index into m_nodeAvailable, where the flags of the current node selection are
    // looked up.
    AvailableCommand flag;
};
constexpr NodeCommand kNodeCommands[] = {
    {kCmdNodeEdit, kAvailAdjust},  {33246, kAvailSmoothNode}, {33247, kAvailDeleteNode}, {33248, kAvailJoinNodes},
    {33249, kAvailAddNode},        {33250, kAvailToLine},     {33251, kAvailToCurve},    {33252, kAvailToArc},
    {33253, kAvailDeleteSegment},  {33254, kAvailFlip}};

// The commands the document's update handlers serve.
constexpr int kHandledSingles[] = {
    33025, 33026, 33027, 33208, 33210, 33218, 33241, 33242, 33262, 33267, 33268, 33269, 33271, 33272, 33273,
    33332, 33334, 33335, 33339, 33341, 33342, 33343, 33351, 33352, 33354, 33358, 33407, 33415, 33432, 33434,
    33435, 33437, 33438, 33450, 33469, 33479, 33480, 33482, 33484, 33564, 33565, 33581, 33586, 33593, 33594,
    33595, 33599, 33600, 33601, 33609, 33611, 33616, 33630, 33635, 33641, 33694, 33779, 33780, 33785, 33786,
    33787, 33821, 33822, 33823, 33830, 33832, 33835, 33837, 33860, 33861, 33863, 57603, 57604, 57634, 57635,
    57637, 57643, 57644};
// Both ends belong to the range, so 33234 to 33239 stands for six commands.
constexpr std::pair<int, int> kHandledRanges[] = {{33234, 33239}, {33244, 33258}, {33814, 33817}, {33887, 33893}};

// The commands whose state walks the selection (or the drawing with it).
constexpr int kSelectionWalkCommands[] = {
    kChangeDrawingKey, kChangeDrawing, kChangeDimensioningKey, kChangeDimensioning, kModeChangeLine,
    kModeChangeFill, kModeChangeDimensioning, kModeChangeDrawing, kChangePadsKey, kChangePads, kModeChangePads,
    kChangeTracksKey, kChangeTracks, kModeChangeTracks, kChangeTextKey, kChangeText, kModeChangeText,
    kDrawingConvert1, kDrawingConvert2, kDrawingConvert3, kDrawingConvert4, kPathConvert1, kPathConvert2,
    kGroup, kUngroup, kMakePath, kMakeComponent, kUnmask, kExplode, kExplodeKey, kBringToFront, kPutToBack,
    kBringForwardOne, kPutBackOne, kReverseOrder, kSwitchDirection, kRemoveTextDistortion, kRemoveTextFromPath,
    kRemoveCharShifts, kCmdLockFill};

// The switches of the View menu: their items and tool-box buttons show whether they are on.
constexpr int kToggleCommands[] = {kViewGrid,  kCmdGridLock,   kCmdCmLock, kCmdStepLock,       kCmdMmLock,
                                   kCmdRadialLock, kCmdAttach, kViewOrigin, kViewComponentOnTop, kViewSolderOnTop,
                                   kViewXRay,  kCmdPcbMakeLayers};

}  // namespace

// Looks only at which formats are on the clipboard and fetches no data. A clipboard that cannot be
// opened, for example because another program holds it at that moment, counts as having nothing to
// paste.
bool COrlaDoc::ClipboardOffersPaste() const
{
    // Pasting goes into a view, so a document without one has nowhere to put it.
    CView* owner = GetViews().empty() ? nullptr : GetViews().front();
    if (!owner || !OpenClipboard(owner))
        return false;
    bool found = IsClipboardFormatAvailable(CF_ENHMETAFILE) || IsClipboardFormatAvailable(CF_BITMAP) ||
                 IsClipboardFormatAvailable(CF_DIB);
    // Registering a name that is already known returns its existing number, so repeating this at
    // each update adds no new formats.
    for (const char* name : kPasteFormats)
        found = found || IsClipboardFormatAvailable(RegisterClipboardFormat(name));
    // The clipboard has to be closed on the way out, because no other program can open it while it
    // is held here.
    CloseClipboard();
    return found;
}

// Passes the question on to the tool box. The answer is used only when CommandState reports that
// it dealt with the id; in every other case, as without a tool context, the command counts as not
// applicable. The result is a list test answer and not a command state, so it has to go through
// listTest.
int COrlaDoc::ArrangeTestState(int id) const
{
    // The arrange family keeps its answers; without the tools nothing can be arranged.
    auto& self = const_cast<COrlaDoc&>(*this);
    int state = kTestNotApplicable;
    if (self.m_toolContext && self.m_toolBox.CommandState(*self.m_toolContext, id, state))
        return state;
    return kTestNotApplicable;
}

int COrlaDoc::GetCommandState(int id) const
{
    // A state that needs more memory than there is (a walk of a very large selection, just
    // after an import took nearly all of it) shows the command unavailable until the next
    // update asks again; the shortage must not reach the controls that asked.
    try {
        return KeptCommandState(id);
    } catch (const std::bad_alloc&) {
        // The kept states are given up as well, so that the next question builds them afresh
        // instead of relying on what was reached before memory ran out.
        m_keptStates.valid = false;
        return kCommandUnavailable;
    }
}

// Keeps the answers of the costly commands between updates and works out the rest each time. The
// kept list holds for one combination of selection count, shape list count and m_stateSerial.
// Asking for kGroup twice in a row walks the shapes once; after another shape is selected the
// count differs and the walk is made again. A command added to the walk list must depend only on
// things whose change shows in one of these three values, or its item would go on showing an old
// state.
int COrlaDoc::KeptCommandState(int id) const
{
    if (!Contains(kSelectionWalkCommands, id) && !Contains(kBitmapCommands, id))
        return CommandStateNow(id);
    CKeptStates& kept = m_keptStates;
    const unsigned selection = Selection().ChangeCount();
    const unsigned shapes = m_drawing.m_shapes.ChangeCount();
    // A change in any one of the three values drops all kept answers together, since nothing
    // records which answer depended on which value.
    if (!kept.valid || kept.selection != selection || kept.shapes != shapes || kept.serial != m_stateSerial) {
        kept.states.clear();
        kept.selection = selection;
        kept.shapes = shapes;
        kept.serial = m_stateSerial;
        kept.valid = true;
    }
    for (const auto& [command, state] : kept.states)
        if (command == id)
            return state;
    // The state is kept only after it has been worked out, so a walk that throws leaves no entry
    // for this command.
    const int state = CommandStateNow(id);
    kept.states.emplace_back(id, state);
    return state;
}

// The command tables are tried first and return on a match; the switch takes what is left, and an
// id known to neither is available. The result depends on the document alone: whether the frame
// offers the command and whether something can run it is tested in UpdateEnable.
int COrlaDoc::CommandStateNow(int id) const
{
    const bool node = m_editState.nodeEdit != 0;
    const int count = static_cast<int>(Selection().GetCount());
    // Stricter than count > 0: the selection must also be shown with its frame.
    const bool framed = m_editState.frameShown && count > 0;
    const bool optionA = m_attribCommandsEverywhere != 0;
    const bool fontDrawing = m_fontDesign.IsShown();
    const bool widthControls = m_editState.designFramesShown != 0;
    const bool hasShapes = m_drawing.m_shapes.GetCount() > 0;
    // The summary of a framed selection; outside a frame it reports nothing.
    auto summary = [&](BOOL (CShapeList::*test)() const) { return framed && (Selection().*test)(); };
    // One text among the selected shapes is enough; the others need not be texts.
    auto textSelected = [&] {
        for (POSITION pos = Selection().GetHeadPosition(); pos;)
            if (IsText(Selection().GetNextShape(pos)))
                return true;
        return false;
    };
    // Turns a list test answer into a command state. Node editing overrules the answer, so none of
    // the commands that pass through here is offered meanwhile.
    auto listTest = [&](int answer) { return node ? kUnavailable : AvailableIf(answer == kTestApplies); };

    for (const SegmentCommand& c : kSegmentCommands) {
        if (c.id != id)
            continue;
        bool offered = false;
        // State 0 offers none of these commands. State 1 offers the three open segments, state 2
        // the closing ones and the new subpath, state 3 all of them, and state 4 only the line and
        // Bezier closings.
        switch (id) {
        case kCmdPathBezier:
        case kCmdPathLine:
        case kCmdPathArc: offered = m_toolState.pathState == 1 || m_toolState.pathState == 3; break;
        case kCmdPathLineClose:
        case kCmdPathBezierClose: offered = m_toolState.pathState >= 2 && m_toolState.pathState <= 4; break;
        case kCmdPathArcClose: offered = m_toolState.pathState == 2 || m_toolState.pathState == 3; break;
        default: offered = !(m_toolState.pathState == 0 || m_toolState.pathState == 1 || m_toolState.pathState == 4); break;
        }
        // The check follows the current segment kind, but only for a command that is offered;
        // otherwise the answer is kUnavailable even when the kind matches.
        return offered ? CheckedIf(m_toolState.segKind == c.segKind) : kUnavailable;
    }
    // The flag alone does not suffice: outside node editing these commands are unavailable
    // whatever m_nodeAvailable still holds.
    for (const NodeCommand& c : kNodeCommands)
        if (c.id == id)
            return AvailableIf(node && m_nodeAvailable[c.flag]);
    // Offered when the selection reports any fill pattern information, except during node editing.
    if (Contains(kBitmapCommands, id))
        return node ? kUnavailable : AvailableIf(Selection().GetFillPatternInfo() != 0);
    for (const auto& [command, layer] : kLayerVisibilityCommands) {
        if (command != id)
            continue;
        // The print and cut layers cannot be hidden while current when the edition protects it.
        const bool printOrCut = layer == kLayerGraphics || layer == kLayerCutLines;
        // This comes before the visibility test, so a protected layer's item is greyed and not
        // shown as checked.
        if (printOrCut && LayerProfile().protectCurrentLayer && m_drawing.m_layers.m_currentId == layer)
            return kUnavailable;
        // The item is checked while its layer is visible and stays available when it is hidden, so
        // that the layer can be shown again.
        return CheckedIf(m_drawing.m_layers.IsVisible(layer));
    }

    switch (id) {
    case ID_EDIT_UNDO: return AvailableIf(CanUndo());
    case ID_EDIT_REDO: return AvailableIf(CanRedo());
    case ID_FILE_SAVE: return AvailableIf(IsModified());
    case ID_FILE_SAVE_AS: return kAvailable;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case kCmdDeleteSelection:
    case kMakeSilhouette:
    case kCopyAsBitmap:
    case kChangeLayerKey:
    case kChangeLayer:
    case kChangeAdvanced:
    case kChangeAdvancedKey:
    case kModeChangeAdvanced: return AvailableIf(!node && count > 0);
    case ID_EDIT_PASTE:
    // The clipboard can change without any change in the drawing, so these two commands are not
    // among the kept ones and ask again each time.
    case kPasteHere: return AvailableIf(ClipboardOffersPaste());
    case kChangeDrawingKey:
    case kChangeDrawing:
    case kChangeDimensioningKey:
    case kChangeDimensioning:
    case kModeChangeLine:
    case kModeChangeFill:
    case kModeChangeDimensioning:
    // The summary adds the frame to the conditions: shapes selected without it leave these
    // commands unavailable.
    case kModeChangeDrawing: return AvailableIf(!node && summary(&CShapeList::IsDrawingObject));
    case kChangePadsKey:
    case kChangePads:
    case kModeChangePads: return AvailableIf(!node && summary(&CShapeList::IsPadShape));
    case kChangeTracksKey:
    case kChangeTracks:
    case kModeChangeTracks: return AvailableIf(!node && summary(&CShapeList::IsTrackPath));
    case kChangeTextKey:
    case kChangeText:
    // Unlike the summaries, this test looks for a single text, so a framed text together with a
    // rectangle is enough.
    case kModeChangeText: return AvailableIf(!node && framed && textSelected());
    // Filled drawing objects to track areas, pads and tracks to drawing, track areas to drawing.
    case kDrawingConvert1: return listTest(Selection().CanConvertToPath());
    case kDrawingConvert2: return listTest(Selection().CanConvertToPad());
    case kDrawingConvert3: return listTest(Selection().CanConvertFromBoard());
    case kDrawingConvert4: return listTest(Selection().CanConvertToTrack());
    case kPathConvert1: return listTest(Selection().CanConvertToSingleLine());
    case kPathConvert2: return listTest(Selection().CanConvertToDoubleLine());
    // Grouping and the making of paths and components are asked of the drawing's own list, with
    // the selection passed in, while most conversions are asked of the selection itself.
    case kGroup: return listTest(m_drawing.m_shapes.CanGroup(&Selection()));
    case kUngroup: return listTest(Selection().CanUngroup());
    case kMakePath: return listTest(m_drawing.m_shapes.CanMakePath(&Selection(), FALSE));
    case kMakeComponent: return listTest(m_drawing.m_shapes.CanMakeComponent(&Selection()));
    case kUnmask: return listTest(Selection().CanUnmask());
    case kExplode:
    case kExplodeKey: return listTest(Selection().CanExplodeSelection());
    // Arranging is offered only when it would change the drawing's order.
    case kBringToFront:
    case kPutToBack:
    case kBringForwardOne:
    case kPutBackOne: return listTest(ArrangeTestState(id));
    case kReverseOrder: return listTest(m_drawing.m_shapes.SelectionCountState(&Selection()));
    // Needs exactly one selected shape. When m_propertiesTextOnly is set, that shape must also be
    // a text that is not a copper character. IsText is asked first and gives false for null, so
    // the shape is not used further in that case.
    case kCmdProperties: {
        if (node || count != 1)
            return kUnavailable;
        POSITION pos = Selection().GetHeadPosition();
        const CShape* only = Selection().GetNextShape(pos);
        return AvailableIf(!m_propertiesTextOnly || (IsText(only) && !only->IsCopperCharacter()));
    }
    case kSwitchDirection: return AvailableIf(!node && count > 0 && Selection().IsNotDegenerate());
    case kRemoveTextDistortion:
    case kRemoveTextFromPath:
    case kRemoveCharShifts: {
        if (node || count == 0)
            return kUnavailable;
        for (POSITION pos = Selection().GetHeadPosition(); pos;) {
            // The cast gives null for shapes that are not texts, and these are passed over. Each
            // command looks for its own property, and the first text that has it settles the
            // answer: a rectangle selected with an enveloped text offers kRemoveTextDistortion but
            // not, on that account, kRemoveTextFromPath.
            const auto* text = dynamic_cast<const CText*>(Selection().GetNextShape(pos));
            if (!text)
                continue;
            if ((id == kRemoveTextDistortion && text->IsEnveloped())
                || (id == kRemoveTextFromPath && text->m_kind == kTextOnPath)
                || (id == kRemoveCharShifts && text->HasCharacterShifts()))
                return kAvailable;
        }
        return kUnavailable;
    }
    case kCmdStartEdit: return AvailableIf(!node && count > 0 && m_editState.frameShown);
    case kFlipVertical:
    case kFlipHorizontal:
    // These ask only for the frame; neither node editing nor the number of shapes is looked at.
    case kDuplicateSelection: return AvailableIf(m_editState.frameShown != 0);
    case kCmdNodeEditLast: return AvailableIf(node);
    case kCmdZoomSelectionBox:
    case kCmdZoomSelectionMenu: return AvailableIf(count > 0);
    case kCmdLockFill:
        // Without a filled shape in the selection the command is still offered while the top area
        // is in a mode other than 0. Once offered, its check shows m_lockFill and does not depend
        // on the selection.
        if (!(summary(&CShapeList::IsFilled) || m_selectionState.FilledCount() > 0) && m_toolState.topAreaMode == 0)
            return kUnavailable;
        return CheckedIf(m_drawVar.m_lockFill != 0);
    case kLineColour:
    case kLineStyle:
    case kFillStyle: return AvailableIf(optionA || m_toolState.attribMode == kAttribOwnSet);
    case kFillColour:
        if (!(optionA || m_toolState.attribMode == kAttribOwnSet))
            return kUnavailable;
        // With a framed selection any fill will do. For new shapes the current brush has to be
        // empty or solid, so a hatch brush without a frame makes the command unavailable.
        return AvailableIf(framed || m_drawVar.m_brush.IsEmpty() || m_drawVar.m_brush.IsSolid());
    case kApplyAttributes: {
        // Apply is offered once the attribute commands have changed something to take again.
        auto& self = const_cast<COrlaDoc&>(*this);
        // Starts as unavailable, so that without a tool context the command is not offered. The
        // tool box's answer counts only while the selection is framed.
        int state = kUnavailable;
        if (self.m_toolContext)
            self.m_toolBox.CommandState(*self.m_toolContext, id, state);
        return framed ? state : kUnavailable;
    }
    case kModeChangeLayer: return AvailableIf(framed);
    case kEditLayers:
    case kCurrentLayer: return AvailableIf(optionA || m_toolState.attribMode != kAttribDrawing);
    case kTrackWidth: return AvailableIf(m_toolState.attribMode == kAttribTracks);
    case kPadSize: return AvailableIf(m_toolState.attribMode == kAttribPads);
    case kSaveAsFont:
        if (!hasShapes)
            return kUnavailable;
        return AvailableIf(fontDrawing);
    case kCmdFontGridEdit: return AvailableIf(fontDrawing);
    case kAddCharacters:
    case kCmdFontGridEditMode: return AvailableIf(fontDrawing && !widthControls);
    case kCmdCharFrames1:
    case kCmdCharFrames2:
    // These need the font grid tool to be the current one, besides a font drawing in which the
    // design frames are not shown.
    case kCmdCharFrames3: return AvailableIf(fontDrawing && !widthControls && m_toolState.curTool == kCmdFontGridEdit);
    case kCmdEndCellWidth: return AvailableIf(fontDrawing && widthControls);
    case kSelectAll: return AvailableIf(hasShapes);
    case kCmdRestoreMenuCustomisation: {
        const CDocFrameLink* f = Frame();
        // Offered just when the frame holds back kCmdCustomiseMenu. Without a frame there is no
        // menu to restore and the command is unavailable.
        return AvailableIf(f && !f->OffersCommand(kCmdCustomiseMenu));
    }
    case kViewGrid: return CheckedIf(m_drawSet.m_gridVisible != 0);
    case kCmdGridLock:
    // Two commands share this switch, so both items always show the same state. The same goes for
    // the step lock pair below.
    case kCmdCmLock: return CheckedIf(m_drawSet.m_gridLock != 0);
    case kCmdStepLock:
    case kCmdMmLock: return CheckedIf(m_drawSet.m_stepLock != 0);
    case kCmdRadialLock: return CheckedIf(m_drawSet.m_radialLock != 0);
    case kCmdAttach: return CheckedIf(m_drawSet.m_attach.m_attachOn != 0);
    case kViewOrigin: return CheckedIf(m_drawSet.m_originVisible != 0);
    // Values 1 and 2 of m_foregroundSide exclude each other, so at most one of these two items is
    // checked; any other value leaves both unchecked.
    case kViewSolderOnTop: return CheckedIf(m_drawVar.m_foregroundSide == 1);
    case kViewComponentOnTop: return CheckedIf(m_drawVar.m_foregroundSide == 2);
    // A document without display settings shows the switch as off.
    case kViewXRay: return CheckedIf(Display() && Display()->m_xRayMode != 0);
    case kCmdPcbMakeLayers: return CheckedIf(LayerProfile().makeLayersAsDrawing != FALSE);
    default: return kAvailable;
    }
}

// A coarser test than GetCommandState: it looks at node editing, the path state and the design
// frames, but not at the selection. With nothing selected and no node editing, kCmdProperties is
// enabled here while GetCommandState calls it unavailable, so neither can replace the other.
BOOL COrlaDoc::IsCommandEnabled(int id) const
{
    const bool node = m_editState.nodeEdit != 0;
    switch (id) {
    case kCmdProperties:
    case kCmdStartEdit:
    case kModeChangePads:
    case kModeChangeDrawing:
    case kModeChangeTracks:
    case kModeChangeLayer:
    case kModeChangeLine:
    case kModeChangeFill:
    case kModeChangeAdvanced:
    case kModeChangeText:
    case kModeChangeDimensioning: return !node;
    case kCmdPathBezier:
    case kCmdPathLine:
    case kCmdPathArc: return m_toolState.pathState == 1 || m_toolState.pathState == 3;
    case kCmdPathNewSub:
    case kCmdPathLineClose:
    case kCmdPathBezierClose:
    case kCmdPathArcClose: return m_toolState.pathState == 2 || m_toolState.pathState == 3;
    case kCmdCharFrames1:
    case kCmdCharFrames2:
    case kCmdCharFrames3: return !m_editState.designFramesShown;
    case kCmdEndCellWidth: return m_editState.designFramesShown != 0;
    default:
        // The node commands turn the rule round: they are enabled only during node editing, and
        // both ends of the id range are included.
        if (id == kCmdNodeEdit || (id >= kCmdNodeEditFirst && id <= kCmdNodeEditLast))
            return node;
        return TRUE;
    }
}

// Looks through the same three tables that InstallUpdateHandlers walks, so a command added to one
// of them is installed and recognised alike.
bool COrlaDoc::IsHandledUpdateCommand(int id)
{
    return Contains(kHandledSingles, id) || Contains(kToggleCommands, id) ||
           std::any_of(std::begin(kHandledRanges), std::end(kHandledRanges),
                       [id](const auto& r) { return id >= r.first && id <= r.second; });
}

void COrlaDoc::InstallUpdateHandlers()
{
    auto install = [this](int id) {
        // The id is captured by value, because the handler runs long after the loop variable is
        // gone. The document is captured as a pointer, so the handlers are good only while it
        // lives.
        OnUpdateId(static_cast<UINT>(id), [this, id](CCmdUI* ui) { UpdateCommand(id, ui); });
    };
    for (int id : kHandledSingles)
        install(id);
    for (int id : kToggleCommands)
        install(id);
    for (const auto& [first, last] : kHandledRanges)
        for (int id = first; id <= last; ++id)
            install(id);
}

// Sets the wording and the check mark first and leaves enabling to UpdateEnable at the end. A
// command found in none of the cases before that has only its enabled state updated.
void COrlaDoc::UpdateCommand(int id, CCmdUI* cmdUI) const
{
    if (!cmdUI)
        return;
    if (id == kCmdProperties)
        cmdUI->SetText(LoadStringOrMissing(m_propertiesTextOnly ? kStrAlterText : kStrProperty));
    // The check appears whenever a path is in progress, that is, with a pathState other than 0,
    // and the kind matches. It does not ask whether the command is offered, so a greyed item can
    // still show the current kind. The new subpath command gets no check.
    for (const SegmentCommand& c : kSegmentCommands)
        if (c.id == id && id != kCmdPathNewSub)
            cmdUI->SetCheck(m_toolState.pathState && m_toolState.segKind == c.segKind ? 1 : 0);
    if (id == kCmdLockFill)
        cmdUI->SetCheck(m_drawVar.m_lockFill ? 1 : 0);
    if (id == kCmdFontGridEditMode)
        cmdUI->SetCheck(m_toolState.curTool == kCmdFontGridEdit ? 1 : 0);
    // The check is derived from the command state, so that the menu item and whatever else asks
    // GetCommandState agree on whether the switch is on.
    if (Contains(kToggleCommands, id))
        cmdUI->SetCheck(GetCommandState(id) == kCommandChecked ? 1 : 0);
    UpdateEnable(id, cmdUI);
}

void COrlaDoc::UpdateEnable(int id, CCmdUI* cmdUI) const
{
    if (!cmdUI)
        return;
    // For a command that the frame does not offer, the item is left exactly as it is and not
    // greyed here. Without a frame the test is skipped and the state below decides.
    if (CDocFrameLink* f = Frame(); f && !f->OffersCommand(id))
        return;
    // A command that neither the document nor its views can run yet stays greyed whatever its
    // state would be.
    const UINT command = static_cast<UINT>(id);
    const auto& views = GetViews();
    // A handler in the document or in any one of its views is enough.
    const bool runs = HasCommandHandler(command) ||
                      std::any_of(views.begin(), views.end(), [command](const CView* v) { return v->HasCommandHandler(command); });
    // Both conditions have to hold. A checked command counts as available, because only
    // kCommandUnavailable greys the item.
    cmdUI->Enable(GetCommandState(id) != kCommandUnavailable && runs);
}
