// Which commands the document offers at this moment, its own command table, and the attribute
// sets of the board editions.
#include <algorithm>

#include "document/core/orladoc.h"
#include "platform/ui/view.h"

namespace {
bool InRange(int id, int first, int last) { return id >= first && id <= last; }
}

void COrlaDoc::InstallCommands()
{
    OnCommandId(kCmdSelectATool, [this] { OnSelectATool(); });
    OnCommandId(kCmdEditUndo, [this] { OnEditUndo(); });
    OnCommandId(kCmdEditRedo, [this] { OnEditRedo(); });
    for (int id : std::initializer_list<int>{kCmdGridLock, kCmdCmLock, kCmdGridLockKey})
        OnCommandId(static_cast<UINT>(id), [this] { OnGridLock(); });
    for (int id : std::initializer_list<int>{kCmdStepLock, kCmdMmLock, kCmdStepLockKey})
        OnCommandId(static_cast<UINT>(id), [this] { OnStepLock(); });
    for (int id : std::initializer_list<int>{kCmdEditUndo, kCmdEditRedo, kCmdProperties, kCmdPathBezier, kCmdPathLine, kCmdPathArc,
                   kCmdPathNewSub, kCmdPathLineClose, kCmdPathBezierClose, kCmdPathArcClose, kCmdLockFill})
        OnUpdateId(static_cast<UINT>(id), [this, id](CCmdUI* ui) { UpdateEnable(id, ui); });
    InstallFileCommands();
}

int COrlaDoc::GetCommandState(int id) const
{
    switch (id) {
    case kCmdEditUndo:
        return CanUndo() ? kCommandAvailable : kCommandUnavailable;
    case kCmdEditRedo:
        return CanRedo() ? kCommandAvailable : kCommandUnavailable;
    case kCmdLockFill:
        return m_drawVar.m_lockFill ? kCommandChecked : kCommandAvailable;
    default:
        return IsCommandEnabled(id) ? kCommandAvailable : kCommandUnavailable;
    }
}

BOOL COrlaDoc::IsCommandEnabled(int id) const
{
    const bool nodeEdit = m_editState.nodeEdit != 0;
    switch (id) {
    case kCmdProperties:
    case kCmdStartEdit:
    case 33432:
    case 33434:
    case 33435:
    case 33437:
    case 33779:
    case 33780:
    case 33785:
    case 33786:
    case 33787:
        return !nodeEdit;
    case kCmdPathBezier:
    case kCmdPathLine:
    case kCmdPathArc:
        return m_pathState == 1 || m_pathState == 3;
    case kCmdPathNewSub:
    case kCmdPathLineClose:
    case kCmdPathBezierClose:
    case kCmdPathArcClose:
        return m_pathState == 2 || m_pathState == 3;
    case kCmdCharFrames1:
    case kCmdCharFrames2:
    case kCmdCharFrames3:
        return !m_editState.designFramesShown;
    case kCmdEndCellWidth:
        return m_editState.designFramesShown != 0;
    default:
        if (id == kCmdNodeEdit || InRange(id, kCmdNodeEditFirst, kCmdNodeEditLast))
            return nodeEdit;
        return TRUE;
    }
}

void COrlaDoc::UpdateEnable(int id, CCmdUI* cmdUI) const
{
    if (!cmdUI)
        return;
    if (CDocFrameLink* f = Frame(); f && !f->OffersCommand(id))
        return;
    // Path segment commands are checked for the segment being built.
    static constexpr std::pair<int, int> kSegmentChecks[] = {
        {kCmdPathBezier, 2}, {kCmdPathLine, 0}, {kCmdPathArc, 4},
        {kCmdPathLineClose, 1}, {kCmdPathBezierClose, 3}, {kCmdPathArcClose, 5}};
    for (const auto& [cmd, seg] : kSegmentChecks)
        if (cmd == id)
            cmdUI->SetCheck(m_pathState && m_segKind == seg ? 1 : 0);
    if (id == kCmdLockFill)
        cmdUI->SetCheck(m_drawVar.m_lockFill ? 1 : 0);
    // A command that neither the document nor its views can run yet stays greyed whatever its
    // state would be.
    const UINT command = static_cast<UINT>(id);
    const auto& views = GetViews();
    const bool runs = HasCommandHandler(command) ||
                      std::any_of(views.begin(), views.end(), [command](const CView* v) { return v->HasCommandHandler(command); });
    cmdUI->Enable(GetCommandState(id) != kCommandUnavailable && runs);
}

void COrlaDoc::SetAttribMode(int mode)
{
    m_attribMode = mode;
    CShapePen pen;
    CShapeBrush brush;
    switch (mode) {
    case 1:
        m_drawing.m_layers.m_currentId = m_drawVar.m_padLayer;
        break;
    case 2:
    case 3:
    case 5:
        m_drawing.m_layers.m_currentId = m_drawVar.m_boardLayer;
        break;
    default:
        m_drawing.m_layers.m_currentId = m_drawVar.m_drawingLayer;
        m_drawVar.m_pen.CopyFrom(m_drawVar.m_drawingPen);
        m_drawVar.m_brush.CopyFrom(m_drawVar.m_drawingBrush);
        break;
    }
    ShowAttributes();
}

void COrlaDoc::RememberModeLayer()
{
    const int layer = CurrentLayer();
    switch (m_attribMode) {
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
    m_topAreaMode = mode;
    ShowAttributes();
}
