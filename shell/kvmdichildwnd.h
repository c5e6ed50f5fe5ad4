#pragma once
// The document window frame of the program's template: the first one opens maximised, later
// ones tile with the others, and the main frame's no-document state follows them.
#include "platform/ui/frame.h"

class CKVMDIFrame;
struct CKVNonClientPoint;

class CKVMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CKVMDIChildWnd)
public:
    CKVMDIChildWnd() = default;
    ~CKVMDIChildWnd() override = default;

    void ActivateFrame(int cmdShow = -1) override;
    BOOL DestroyWindow() override;

    // Prompts of the document window's own parts.
    static int NonClientPrompt(int hitTest);
    static int MenuSelectPrompt(UINT itemId, UINT flags);
    void OnNcMouseMove(UINT hitTest, POINT screenPoint) override;
    void OnMenuSelect(UINT itemId, UINT flags, const CMenu* popup) override;

    CKVMDIFrame* GetKVFrame() const;
};
