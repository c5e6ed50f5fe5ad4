#pragma once
// A new drawing opened in a main frame of its own, under the test's application object, for
// the tests of the view and of what it draws and sends.
#include <gtest/gtest.h>

#include "document/core/doclinks.h"
#include "document/settings/drawdisplay.h"

class CWnd;
class COrlaDoc;
class COrlaView;

struct ViewFrame {
    CWnd* frame = nullptr;
    COrlaView* view = nullptr;
};
ViewFrame OpenDrawingView(int width, int height);
void CloseDrawingView(ViewFrame& opened);
void SendFrameCommand(ViewFrame& opened, unsigned id);

// The document's side of a main frame that runs no tool: display settings of its own, every
// command and prompt dropped unless a test records them.
class NoToolFrameLink : public CDocFrameLink {
public:
    int GetToolEvent() const override { return 0; }
    void SetToolEvent(int) override {}
    int GetCurrentToolId() const override { return 0; }
    void SendCommand(UINT) override {}
    void EndCurrentTool(int) override {}
    CDrawDisplay* GetFrameSettings() override { return &display; }

    CDrawDisplay display;
};

// Each test gets the frame, its view sized to a fixed client area and the view's document.
// A fixture prepares the drawing in SetUpDrawing, which runs only once both exist.
class DrawingViewTest : public ::testing::Test {
protected:
    DrawingViewTest(int width, int height) : m_width(width), m_height(height) {}
    void SetUp() override;
    void TearDown() override;
    virtual void SetUpDrawing() {}
    virtual void TearDownDrawing() {}

    ViewFrame opened;
    COrlaView* view = nullptr;
    COrlaDoc* doc = nullptr;

private:
    int m_width;
    int m_height;
};
