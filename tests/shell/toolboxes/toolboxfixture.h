#pragma once
// A frame that owns tool boxes the way the main frame does, with every answer scripted: the
// commands it hides, leaves out, disables or reports down, and a record of what the boxes
// send it.
#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/frame.h"
#include "shell/kvtoolsowner.h"

class FakeFrame : public CFrameWnd, public CKVToolsOwner {
public:
    struct Sent {
        int command;
        int source;
        bool operator==(const Sent&) const = default;
    };

    CWnd* GetToolsOwnerWindow() override { return this; }
    BOOL MapCommandId(int id) override { return hidden.count(id) ? FALSE : TRUE; }
    BOOL IsCommandInEdition(int id) override { return notInEdition.count(id) ? FALSE : TRUE; }
    int GetCommandState(int id) override
    {
        if (disabled.count(id)) return 2;
        return down.count(id) ? 1 : 0;
    }
    BOOL IsCommandAllowed(int) override { return TRUE; }
    BOOL IsCommandAvailable(int id) override { return MapCommandId(id) && IsCommandInEdition(id); }
    BOOL BeepIfNoDocument() override { return noDocument ? TRUE : FALSE; }
    void ShowHelpMessage(int id) override { helpMessages.push_back(id); }
    void ShowHoverPrompt(int id) override { hoverPrompts.push_back(id); }
    void SetTopAreaPrompt(int id) override { topPrompts.push_back(id); }
    void SuspendAccelerators() override { acceleratorsOff = true; }
    void RestoreAccelerators() override { acceleratorsOff = false; }
    int GetInactiveItemMode() override { return inactiveMode; }
    void SetSelectionSource(int s) override { source = s; }

    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        sent.push_back({static_cast<int>(LOWORD(static_cast<DWORD>(wParam))), source});
        source = 0;
        return TRUE;
    }

    std::set<int> hidden, notInEdition, disabled, down;
    bool noDocument = false;
    int inactiveMode = 0;
    int source = 0;
    bool acceleratorsOff = false;
    std::vector<int> helpMessages, hoverPrompts, topPrompts;
    std::vector<Sent> sent;
};

inline void ProcessFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits for a state; the limit is generous, as a loaded machine may be slow and a pass is quick.
inline void ProcessUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
}
