#pragma once
// What the main frame asks of the active document: starting and ending tools, the states of
// commands and the drawing settings. The document implements it; the frame reaches the
// active document through it and falls back to the framework's command routing without one.
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CDrawSet;

class CMainFrameDocument {
public:
    virtual ~CMainFrameDocument() = default;

    // Starts the tool of a command with its option command and tool kind; 0 when the command
    // already is the current tool (nothing to do), else the command still goes through the
    // routing.
    virtual int BeginTool(int command, int optionCommand, int toolKind) = 0;
    // Ends the current tool and shows the prompt.
    virtual void EndTool(int promptId) = 0;
    // Ends the current tool without a prompt.
    virtual void ResetTool() {}
    // 0 up, 1 down (on, current), 2 disabled.
    virtual int GetCommandState(int id) { return 0; }
    virtual BOOL IsCommandAllowed(int id) { return TRUE; }
    virtual CDrawSet* GetDrawSet() { return nullptr; }
    virtual BOOL HasShapeOnVisibleLayer() { return FALSE; }
    virtual BOOL IsFontDesignMode() { return FALSE; }
    // The program's own fonts the drawing names that were not found when it was read; the font
    // lists mark them.
    virtual std::vector<CString> MissingVectorFonts() { return {}; }
    // Re-checks the current tool after the commands present changed.
    virtual void RecheckCurrentTool() {}
    // The tool dialog kept on screen follows the frame: placed at the bottom-right of the
    // frame's usable area again (place), or back at its place relative to the moved frame.
    virtual void FollowFrame(BOOL place) {}
    // The tool boxes that follow the drawing's state show or hide as it now calls for them.
    virtual void RefreshPalettes() {}
    // Applies the coordinates typed into the top area's two fields with the entry type (0 Abs,
    // 1 Rel, 2 Pol): 0 nothing to take them, 1 or 2 that field needs correcting, 3 a point
    // was entered.
    virtual int EnterTypedPoint(const CString& first, const CString& second, int entryType) { return 0; }
    // A layer chosen in the top area's layer list (control, layer id); layerName: what the
    // list is to show afterwards.
    virtual void ChooseTopAreaItem(int controlId, int itemData, CString& layerName) {}
};
