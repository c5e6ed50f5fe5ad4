#pragma once
// The MDI client area of the frame: the area around the document windows, where the help
// bar says "Outside drawing area".
#include "platform/base/wintypes.h"

class CKVMDIFrame;

class CKVMDIClient {
public:
    void Attach(CKVMDIFrame* frame) { m_frame = frame; }
    CKVMDIFrame* Frame() const { return m_frame; }
    // The pointer moved over the client area.
    void OnMouseMove();
    static constexpr int kHoverPrompt = 20033;

private:
    CKVMDIFrame* m_frame = nullptr;
};
