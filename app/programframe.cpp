#include "app/programframe.h"

#include "app/fontcommands.h"
#include "app/testreport.h"
#include "app/teststate.h"
#include "dialogs/text/missingfontsdlg.h"
#include "document/settings/globalobjects.h"
#include "platform/base/messageservice.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/view.h"
#include "shell/kvappbase.h"
#include "view/orlaview.h"

CProgramFrame::CProgramFrame()
{
    // The values are written in the active drawing's units at each paint, so a drawing that
    // closed never lends its units to the display.
    BottomArea().SetUnitsSource([this] { return CDrawingToolDocument::UnitsOf(GetActiveDocument()); });
    InstallFontCommands(*this);
    InstallTestStateAnswer();
}

CMainFrameDocument* CProgramFrame::GetToolDocument()
{
    CView* view = GetActiveView();
    if (CFrameWnd* child = MDIGetActive())
        view = child->GetActiveView();
    return m_toolDocument.Attach(GetActiveDocument(), view) ? &m_toolDocument : nullptr;
}

void CProgramFrame::OnClose()
{
    WriteTestReport(GetActiveDocument());
    CMainFrame::OnClose();
}

void CProgramFrame::EndCurrentTool(int option)
{
    CMainFrame::EndCurrentTool(option);
    if (const int tool = GetCurrentToolId(); tool != 0)
        SetHelpMessage(tool);
}

void CProgramFrame::SetNoDocument(BOOL noDocument)
{
    if (noDocument) {
        BottomArea().ClearValues();
        // The boxes that follow a drawing's state have no drawing left to follow.
        for (int box : {kToolBoxEditMode, kToolBoxPathSegment, kToolBoxCharacterDesign})
            FollowDrawing(box, FALSE);
    }
    CMainFrame::SetNoDocument(noDocument);
}

void CProgramFrame::FollowDrawing(int box, BOOL show)
{
    if ((Box(box).Visible != 0) == (show != 0))
        return;
    switch (box) {
    case kToolBoxEditMode: CMainFrame::ShowEditModeBox(show); break;
    case kToolBoxPathSegment: CMainFrame::ShowPathSegmentBox(show); break;
    default: CMainFrame::ShowFontDesignBox(show); break;
    }
}

int CProgramFrame::GetCurrentToolId() const
{
    return CDrawingToolDocument::CurrentTool(const_cast<CProgramFrame*>(this)->GetActiveDocument());
}

BOOL CProgramFrame::OffersCommand(int id) const
{
    auto* self = const_cast<CProgramFrame*>(this);
    return self->IsCommandInEdition(id) && self->MapCommandId(id) ? TRUE : FALSE;
}

void CProgramFrame::ClearEntryFields()
{
    // Only a field that holds the keyboard gives it back; a click in the drawing keeps it.
    if (TopArea().ClearEntry())
        SetFocus();
}

void CProgramFrame::ShowPathState(int pathState, int)
{
    // The segment box is there while a path tool offers segment kinds.
    FollowDrawing(kToolBoxPathSegment, pathState != 0 ? TRUE : FALSE);
    CKVTools& segments = Box(kToolBoxPathSegment);
    if (segments.IsWindow())
        segments.UpdateFromFrame(FALSE);
}

void CProgramFrame::SetUndoButton(int undo, int redo)
{
    // The button offers Redo only while the last step is undone and nothing is left to undo.
    SetUndoRedoButton(!undo && redo ? TRUE : FALSE);
}

void CProgramFrame::RefreshToolPalette()
{
    for (int i = 0; i < kToolBoxCount; ++i) {
        CKVTools& box = Box(i);
        if (box.IsWindow())
            box.UpdateButtonStates(FALSE);
    }
}

void CProgramFrame::RefreshLayerBoxes()
{
    for (int i : {kToolBoxPcbLayers, kToolBoxPrintAndCut}) {
        CKVTools& box = Box(i);
        if (box.IsWindow())
            box.UpdateButtonStates(TRUE);
    }
    if (TopArea().IsWindow())
        TopArea().Invalidate();
}

void CProgramFrame::ShowCoordinates(const CDPoint& point, const CDPoint& ref, const CDPoint& origin)
{
    BottomArea().SetPoints(point, ref, origin);
}

void CProgramFrame::Beep() { MessageBeep(MB_OK); }

void CProgramFrame::SetWaitCursor(BOOL on)
{
    if (on == m_waiting)
        return;
    m_waiting = on;
    if (on) {
        m_cursorBeforeWait = SetCursor(LoadStandardCursor(IDC_WAIT));
        return;
    }
    SetCursor(m_cursorBeforeWait);
    // The work may have changed what the pointer stands over: the drawing under it says again.
    CView* view = GetActiveView();
    if (CMDIChildWnd* child = MDIGetActive())
        view = child->GetActiveView();
    if (auto* drawing = dynamic_cast<COrlaView*>(view))
        drawing->RefreshCursor();
}

void CProgramFrame::ShowMissingFonts(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts)
{
    CMissingFontsDlg dlg(outlineFonts, vectorFonts, this);
    dlg.DoModal();
}

void CProgramFrame::OnInternationalChanged()
{
    if (CKVGlobalObjects* objects = GlobalObjects())
        if (CKVAppBase* app = CKVAppBase::Current())
            objects->ApplyProfile(app->Profile);
}
