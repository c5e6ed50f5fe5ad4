#pragma once
// A document driven as the view and the main frame drive it: the frame keeps the event code,
// routes commands straight to the document, and counts the tool endings and beeps.
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/documenttools.h"
#include "shapes/lines/line.h"

class ToolFrame : public CDocFrameLink {
public:
    explicit ToolFrame(COrlaDoc& doc) : m_doc(doc) {}
    int GetToolEvent() const override { return m_event; }
    void SetToolEvent(int event) override { m_event = event; }
    int GetCurrentToolId() const override { return m_doc.ToolState().curTool; }
    void SendCommand(UINT id) override { m_doc.OnCmdMsg(id, nullptr); }
    void EndCurrentTool(int) override
    {
        ++m_endTool;
        m_doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
    }
    CDrawDisplay* GetFrameSettings() override { return &m_display; }
    void SetPrompt(int id) override
    {
        m_prompt = id;
        m_prompts.push_back(id);
    }
    void Beep() override { ++m_beeps; }
    void ShowEditModeBox(BOOL show) override { m_editModeBox = show != 0; }
    void ShowFontDesignBox(BOOL show) override { m_fontDesignBox = show != 0; }
    int MessageBoxId(int id, UINT) override
    {
        m_messages.push_back(id);
        return m_answer;
    }

    COrlaDoc& m_doc;
    CDrawDisplay m_display;
    int m_event = kEventNone;
    int m_endTool = 0;
    int m_beeps = 0;
    int m_prompt = 0;
    std::vector<int> m_prompts;   // every prompt shown, in order
    bool m_editModeBox = false;
    bool m_fontDesignBox = false;
    std::vector<int> m_messages;
    int m_answer = IDOK;   // what every question is answered
};

// The start-up's part: documents built afterwards run the drawing tools.
struct DocumentToolsInstalled {
    DocumentToolsInstalled() { InstallDocumentTools(); }
};

class ToolDocTest : public ::testing::Test {
protected:
    ToolDocTest()
    {
        doc.SetFrameLink(&frame);
        doc.m_drawSet.m_stepLock = 0;
        doc.m_drawSet.m_gridLock = 0;
        doc.m_drawSet.m_radialLock = 0;
        doc.m_drawSet.m_attach.m_attachOn = 0;
        // Modal dialogs that never pop up by themselves: the tools run without a dialog.
        frame.m_display.m_modalDialogs = 1;
        frame.m_display.m_autoPopUp = 0;
    }
    ~ToolDocTest() override { doc.DeleteContents(); }

    // As the main frame selects a tool: the document records it, then the tool runs its start.
    void Select(int tool, int settingsId)
    {
        doc.SelectTool(tool, settingsId, 0);
        frame.m_event = kEventNone;
        frame.SendCommand(static_cast<UINT>(tool));
    }
    void Event(double x, double y, int code) { doc.OnMouseEvent(CDPoint(x, y), m_view, nullptr, code); }
    void Click(double x, double y) { Event(x, y, kEventLeftDown); }

    // The drawing's shapes of one kind, in drawing order.
    template <class T>
    std::vector<T*> ShapesOf() const
    {
        std::vector<T*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* shape = dynamic_cast<T*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(shape);
        return out;
    }
    std::vector<CLine*> Lines() { return ShapesOf<CLine>(); }
    // Every shape in order; undo leaves empty slots where the shapes it took out stood.
    std::vector<CShape*> Shapes() const { return ShapesOf<CShape>(); }

    CDRect m_view{-1000.0, 1000.0, 1000.0, -1000.0};
    DocumentToolsInstalled m_tools;
    COrlaDoc doc;
    ToolFrame frame{doc};
};
