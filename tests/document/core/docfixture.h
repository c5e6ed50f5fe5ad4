#pragma once
// A document with a frame of the test's own: the frame keeps the event code, routes commands
// straight to the document and records what the document asked of it.
#include <vector>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"

class CTestFrame : public CDocFrameLink {
public:
    explicit CTestFrame(COrlaDoc& doc) : m_doc(doc) {}
    int GetToolEvent() const override { return m_event; }
    void SetToolEvent(int event) override { m_event = event; }
    BOOL IsAlternate() const override { return m_ctrl; }
    int GetCurrentToolId() const override { return m_shownTool ? m_shownTool : m_doc.ToolState().curTool; }
    void SendCommand(UINT id) override
    {
        m_sent.push_back({static_cast<int>(id), m_event});
        m_doc.OnCmdMsg(id, nullptr);
    }
    void EndCurrentTool(int) override { ++m_endTool; }
    CDrawDisplay* GetFrameSettings() override { return &m_display; }
    void Beep() override { ++m_beeps; }
    BOOL OffersCommand(int) const override { return m_offersSave; }
    void RestoreCurrentFolder() override { ++m_folderRestores; }

    struct Sent {
        int id;
        int event;
    };
    COrlaDoc& m_doc;
    CDrawDisplay m_display;
    int m_event = kEventNone;
    BOOL m_ctrl = FALSE;
    int m_shownTool = 0;   // 0: the frame shows the document's tool
    int m_endTool = 0;
    int m_beeps = 0;
    BOOL m_offersSave = TRUE;   // FALSE: menu customisation hid every command
    int m_folderRestores = 0;
    std::vector<Sent> m_sent;
};
