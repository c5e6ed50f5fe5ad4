#pragma once
// The operator's prompts of an output job as the program shows them: the tile, pen,
// pressure and tool change dialogs, and the Save dialog of a machining file.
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
