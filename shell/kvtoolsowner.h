#pragma once
// What a tool box asks of the frame that owns it. The main frame answers from its command
// lists, its document and its bars; tests answer with a small fake. The names are the
// frame's own operations, so the main frame implements this by forwarding to them.
#include "platform/base/wintypes.h"

class CWnd;

// Where a tool-box command came from, as the frame reads it when the command arrives.
enum KVToolSelectionSource : int {
    kSourceNone = 0,
    kSourceLeftClick = 12,
    kSourceOptionRequest = 13,
    kSourceRightClick = 14,
    kSourceFlyOut = 15,
};

class CKVToolsOwner {
public:
    virtual ~CKVToolsOwner() = default;

    // The window that receives the boxes' WM_COMMAND and owns their popup windows.
    virtual CWnd* GetToolsOwnerWindow() = 0;

    // TRUE when the command, after the frame's mapping of old ids, is not hidden.
    virtual BOOL MapCommandId(int id) = 0;
    virtual BOOL IsCommandInEdition(int id) = 0;
    // 0 up, 1 down (on, current), 2 disabled.
    virtual int GetCommandState(int id) = 0;
    virtual BOOL IsCommandAllowed(int id) = 0;
    virtual BOOL IsCommandAvailable(int id) = 0;
    // TRUE (after a beep) when no document window is open: presses are then ignored.
    virtual BOOL BeepIfNoDocument() = 0;
    virtual void ShowHelpMessage(int stringId) = 0;
    virtual void ShowHoverPrompt(int stringId) = 0;
    virtual void SetTopAreaPrompt(int stringId) = 0;
    virtual void SuspendAccelerators() = 0;
    virtual void RestoreAccelerators() = 0;
    // 0 Remove, 1 Blank, 2 Dim: how hidden commands show.
    virtual int GetInactiveItemMode() = 0;
    // The frame's selection-source field, read when the command arrives.
    virtual void SetSelectionSource(int source) = 0;
};
