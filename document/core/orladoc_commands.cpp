// Which commands the document offers at this moment, its own command table, and the attribute
// sets of the board editions.
#include <algorithm>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "platform/ui/view.h"
#include "shell/unitsdlg.h"

// Fills the document's command table and switches pen, brush and current layer between attribute
// sets. InstallCommands binds command ids to handlers, several ids sharing one handler for the
// locks and the units, and leaves the remaining groups to the other Install methods. SetAttribMode
// loads the set of a mode out of m_drawVar, and RememberModeLayer writes the layer in use back
// into the slot of the current mode, so the two must agree on which mode owns which slot.
void COrlaDoc::InstallCommands()
{
    OnCommandId(kCmdSelectATool, [this] { OnSelectATool(); });
    OnCommandId(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnCommandId(ID_EDIT_REDO, [this] { OnEditRedo(); });
    for (int id : std::initializer_list<int>{kCmdGridLock, kCmdCmLock, kCmdGridLockKey})
        OnCommandId(static_cast<UINT>(id), [this] { OnGridLock(); });
    for (int id : std::initializer_list<int>{kCmdStepLock, kCmdMmLock, kCmdStepLockKey})
        OnCommandId(static_cast<UINT>(id), [this] { OnStepLock(); });
    OnCommandId(kCmdSetupBoardColours, [this] { OnSetupBoardColours(); });
    OnCommandId(kCmdAttach, [this] { ToggleAttach(); });
    for (int id : std::initializer_list<int>{static_cast<int>(kUnitsCommand), kCmdSetupUnitsShort})
        OnCommandId(static_cast<UINT>(id), [this] { OnSetupUnits(); });
    OnCommandId(kCmdProperties, [this] { OnProperties(); });
    InstallLayerCommands();
    InstallOriginCommands();
    InstallViewSwitchCommands();
    OnCommandId(cmdstate::kDefinePads, [this] { OnDefinePads(); });
    InstallUpdateHandlers();
    InstallFileCommands();
    // arrange and group commands
}

void COrlaDoc::SetAttribMode(int mode)
{
    m_toolState.attribMode = mode;
    // The board sets draw in the colour of their layer: pads and the like filled, tracks as a
    // pen of the track width.
    auto layerColour = [this] {
        const CLayer* layer = m_drawing.m_layers.FindCurrent();
        // With no current layer the colour falls back to 0, which is black.
        return layer ? layer->m_colour : COLORREF(0);
    };
    switch (mode) {
    case 1:
    case 3:
    case 5:
        // m_currentId is set before layerColour runs, because the colour is looked up at the
        // moment of the call; the other way round would give the colour of the previous set's
        // layer.
        m_drawing.m_layers.m_currentId = mode == 1 ? m_drawVar.m_padLayer : m_drawVar.m_boardLayer;
        m_drawVar.m_pen.SetPlainColour(layerColour());
        m_drawVar.m_brush.SetSolidColour(layerColour());
        break;
    case 2:
        m_drawing.m_layers.m_currentId = m_drawVar.m_boardLayer;
        m_drawVar.m_pen.SetPlainColour(layerColour());
        m_drawVar.m_pen.m_width = m_drawVar.m_trackWidth;
        m_drawVar.m_brush.SetNone();
        break;
    default:
        m_drawing.m_layers.m_currentId = m_drawVar.m_drawingLayer;
        m_drawVar.m_pen.CopyFrom(m_drawVar.m_drawingPen);
        m_drawVar.m_brush.CopyFrom(m_drawVar.m_drawingBrush);
        break;
    }
    ShowAttributes();
}

// Files the layer under the mode still held in m_toolState, so it has to run before SetAttribMode
// stores a new one. Modes 2, 3 and 5 share one slot: a layer picked in mode 2 is also the one mode
// 3 starts with.
void COrlaDoc::RememberModeLayer()
{
    const int layer = CurrentLayer();
    switch (m_toolState.attribMode) {
    case 1:
        m_drawVar.m_padLayer = layer;
        break;
    case 2:
    case 3:
    case 5:
        m_drawVar.m_boardLayer = layer;
        break;
    default:
        m_drawVar.m_drawingLayer = layer;
        // Only the drawing set keeps its pen and brush, since the board sets rebuild theirs from
        // the layer colour.
        m_drawVar.m_drawingPen.CopyFrom(m_drawVar.m_pen);
        m_drawVar.m_drawingBrush.CopyFrom(m_drawVar.m_brush);
        break;
    }
}

void COrlaDoc::ShowAttributes()
{
    if (CDocFrameLink* f = Frame())
        f->ShowSelectionSummary();
}

void COrlaDoc::SetTopAreaMode(int mode)
{
    m_toolState.topAreaMode = mode;
    ShowAttributes();
}
