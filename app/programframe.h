#pragma once
// The main frame as the program runs it, joined to the drawing documents: the frame starts and
// ends tools in the active drawing, and the drawing's tools reach the frame through the frame
// link (the event code of the running tool, command routing, prompts, the coordinate display,
// the tool boxes' states, the undo button and the beep).
#include "app/tooldocument.h"
#include "document/core/docids.h"
#include "document/core/doclinks.h"
#include "shell/mainframe.h"
#include "shell/shellstringids.h"

class CProgramFrame : public CMainFrame, public CDocFrameLink {
public:
    CProgramFrame();

    CMainFrameDocument* GetToolDocument() override;

    // Closing first leaves the test report, if one is asked for, while the drawing is open.
    void OnClose() override;
    void SetNoDocument(BOOL noDocument) override;
    void OnInternationalChanged() override;

    int GetToolEvent() const override { return m_toolEvent; }
    void SetToolEvent(int event) override { m_toolEvent = event; }
    int GetCurrentToolId() const override;
    // A running tool's re-entries go straight to the command routing: through the frame's own
    // command hook they would count as the user choosing the tool again.
    // A tool that leaves itself (event 16, the rectangle after each figure) comes back through
    // the hook as a new selection of the same tool.
    void SendCommand(UINT id) override
    {
        if (m_toolEvent == kEventLeaveTool) {
            CommandSource = kEventLeaveTool;
            OnCommand(static_cast<WPARAM>(id), 0);
            return;
        }
        OnCmdMsg(id, nullptr);
    }
    // The help bar follows to the tool the drawing is left with (the selection tool, or none):
    // the ended tool's help would stand beside the selection's handles.
    void EndCurrentTool(int option) override;
    CDrawDisplay* GetFrameSettings() override { return GetFrameRecord(); }
    BOOL OffersCommand(int id) const override;
    void RestoreCurrentFolder() override { RestoreCurrentDirectory(); }
    void SetPrompt(int stringId) override { SetTopAreaPrompt(stringId); }
    void SetPromptText(const CString& text) override { SetTopAreaPromptText(text); }
    void SetHelpMessage(int stringId) override { CMainFrame::SetHelpMessage(stringId); }
    void ClearEntryFields() override;
    void ShowPathState(int pathState, int segKind) override;
    void SetUndoButton(int undo, int redo) override;
    void RefreshToolPalette() override;
    // Only a change of the drawing's call moves the box: a box already as called for is left
    // where it stands.
    void ShowEditModeBox(BOOL show) override { FollowDrawing(kToolBoxEditMode, show); }
    void ShowFontDesignBox(BOOL show) override { FollowDrawing(kToolBoxCharacterDesign, show); }
    void RefreshLayerBoxes() override;
    void ShowCoordinates(const CDPoint& point, const CDPoint& ref, const CDPoint& origin) override;
    // The top area follows the active drawing: its layers, and the attributes of new shapes or,
    // while the selection shows its frame, of the selected shapes.
    void ShowSelectionSummary() override { RefreshTopArea(); }
    void RefreshTopArea();
    // The document's error boxes (a file that is not a drawing, a refused record) go through the
    // frame's own boxes.
    int MessageBoxId(int stringId, UINT type) override { return CMainFrame::MessageBoxId(stringId, kNoPrompt, type, 0); }
    int MessageBoxTitled(int stringId, int titleId, UINT type) override
    {
        return CMainFrame::MessageBoxId(stringId, titleId, type, 0);
    }
    void Beep() override;
    // Kept for the test state: a drawing that waits is still at work between its event polls.
    // Shows the wait cursor while a drawing is at work, and the cursor of before when it is done.
    void SetWaitCursor(BOOL on) override;
    BOOL IsWaiting() const override { return m_waiting; }
    void ShowMissingFonts(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts) override;

    // Between commands the drawing changes too (a drag, another drawing made active).
    void OnIdleUpdateCmdUI() override
    {
        CMainFrame::OnIdleUpdateCmdUI();
        RefreshTopArea();
    }

protected:
    void AfterCommand() override { RefreshTopArea(); }

private:
    void FollowDrawing(int box, BOOL show);

    CDrawingToolDocument m_toolDocument;
    int m_toolEvent = 0;
    BOOL m_waiting = FALSE;
    HCURSOR m_cursorBeforeWait = nullptr;
};
