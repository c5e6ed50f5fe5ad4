#pragma once
// Opens a new drawing in a main frame of its own, for tests of the view. Kept apart from the
// document's headers, whose command-state names the frame's headers use for something else.
class CWnd;
class COrlaView;

struct ViewFrame {
    CWnd* frame = nullptr;
    COrlaView* view = nullptr;
};
ViewFrame OpenDrawingView(int width, int height);
void CloseDrawingView(ViewFrame& opened);
void SendFrameCommand(ViewFrame& opened, unsigned id);
