/*
 * Builds an application object and a visible main frame, hands the low 16 bits of each command's
 * wParam to the caller's sink, and destroys the window when the stage goes.
 */
#include "uistage.h"

#include <gtest/gtest.h>

#include "platform/ui/winapp.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

namespace {

constexpr UINT kFrameResource = 2;

class TestApp : public CWinApp, public CKVAppBase {
public:
    TestApp() : CWinApp("Ostrela") {}
};

class RoutingFrame : public CKVMDIFrame {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override { return sink(static_cast<UINT>(wParam & 0xFFFF)); }
    std::function<int(unsigned)> sink;
};

} // namespace

struct UiStage::Impl {
    TestApp app;
    RoutingFrame* frame = nullptr;
};

UiStage::UiStage(std::function<int(unsigned)> commandSink) : m_impl(std::make_unique<Impl>())
{
    m_impl->frame = new RoutingFrame;
    // Set before LoadFrame, since a command arriving while the sink is empty would throw
    // std::bad_function_call.
    m_impl->frame->sink = std::move(commandSink);
    // The frame deletes itself with its window, so Impl keeps a plain pointer.
    m_impl->frame->SetAutoDelete(true);
    EXPECT_TRUE(m_impl->frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    m_impl->frame->MoveWindow(40, 30, 600, 450);
    m_impl->app.m_pMainWnd = m_impl->frame;
}

UiStage::~UiStage()
{
    m_impl->frame->DestroyWindow();
    m_impl->app.m_pMainWnd = nullptr;
}
