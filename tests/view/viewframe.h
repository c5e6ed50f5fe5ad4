#pragma once
// Opens a new drawing in a main frame of its own, for tests of the view; the tests need none of
// the frame's headers.
class CWnd;
class COrlaView;

struct ViewFrame {
    CWnd* frame = nullptr;
    COrlaView* view = nullptr;
};
ViewFrame OpenDrawingView(int width, int height);
void CloseDrawingView(ViewFrame& opened);
void SendFrameCommand(ViewFrame& opened, unsigned id);
