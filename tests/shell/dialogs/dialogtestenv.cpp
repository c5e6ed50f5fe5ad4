/*
 * Sets up and takes down the stage around each dialog test: the application exists before the
 * frame, and the frame is destroyed before the application goes.
 */
#include "dialogtestenv.h"

namespace {
// The frame's placement on the screen: inside the smallest screen the tests meet.
constexpr RECT kFrameRect{40, 30, 640, 480};
constexpr UINT kFrameResource = 2;
}

void DialogTest::SetUp()
{
    app = std::make_unique<TestApp>();
    frame = new RecordingFrame;
    frame->SetAutoDelete(true);
    // A failure returns from SetUp here; the test body is then skipped, but TearDown still runs.
    ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame->MoveWindow(kFrameRect);
    app->m_pMainWnd = frame;
}

void DialogTest::TearDown()
{
    if (frame != nullptr)
        frame->DestroyWindow();
    app->m_pMainWnd = nullptr;
    app.reset();
}

std::filesystem::path DialogTest::PicturePath(const char* name)
{
    return std::filesystem::path(OSTRELA_TEST_OUTPUT) / name;
}
