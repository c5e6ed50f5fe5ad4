#pragma once
// The operator's prompts of an output job as the program shows them: the tile, pen,
// pressure and tool change dialogs, and the Save dialog of a machining file.
#include "output/machinechannel.h"
#include "output/outputjob.h"

class CWnd;

class CDialogOutputPrompts : public COutputPrompts {
public:
    CDialogOutputPrompts(CWnd* parent, const CODevice* device) : m_parent(parent), m_device(device) {}
    OutputAnswer AskTileChange(int tile) override;
    OutputAnswer AskChange(const CChangeRequest& request) override;
    BOOL AskOutputFile(COutputFileRequest& request) override;

private:
    CWnd* m_parent;
    const CODevice* m_device;
};

// The port time-out question in its own dialog, shown directly, not through the frame's modal
// wrapper: it comes from deep inside a write.
class CDialogTimeOutPrompt : public COutputTimeOutPrompt {
public:
    explicit CDialogTimeOutPrompt(CWnd* parent) : m_parent(parent) {}
    BOOL AskRetry(const CString& portName, const CString& deviceName) override;
    BOOL AskRetryLostPort(const CString& portName, const CString& deviceName, UINT messageId, int pass) override;

private:
    CWnd* m_parent;
};
