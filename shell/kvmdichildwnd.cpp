/*
 * Ties a document window to the main frame: activation maximises or tiles it by the frame's
 * settings, and activation and destruction both make the frame check its no-document state. Two
 * static mappings turn hit tests and menu selections into prompt ids, which the frame shows.
 * Without a frame of the program's type the window behaves as its base.
 */
#include "shell/kvmdichildwnd.h"

#include "shell/frameprompts.h"
#include "shell/kvmdiframe.h"

IMPLEMENT_DYNCREATE(CKVMDIChildWnd, CMDIChildWnd)

CKVMDIFrame* CKVMDIChildWnd::GetKVFrame() const
{
    return dynamic_cast<CKVMDIFrame*>(GetMDIFrame());
}

void CKVMDIChildWnd::ActivateFrame(int cmdShow)
{
    CKVMDIFrame* frame = GetKVFrame();
    // Only the default -1 leaves the show state to the frame's settings; an explicit value is
    // passed on as given.
    if (frame == nullptr || cmdShow != -1) {
        CMDIChildWnd::ActivateFrame(cmdShow);
        if (frame)
            frame->UpdateNoDocument();
        return;
    }
    BOOL maximised = FALSE;
    CMDIChildWnd* active = frame->MDIGetActive(&maximised);
    const bool otherActive = active != nullptr && active != this;
    // A first window opens maximised; a later one instead brings a maximised neighbour back to
    // normal size.
    if (frame->MaximiseFirstChild) {
        if (!otherActive)
            cmdShow = SW_SHOWMAXIMIZED;
        else if (maximised)
            active->MDIRestore();
    }
    if (frame->TileChildren && otherActive) {
        // The new window takes its place in the tiling rather than covering the others.
        MoveWindow(0, 0, 0, 0, FALSE);
        CMDIChildWnd::ActivateFrame(cmdShow);
        frame->MDITile();
    } else {
        CMDIChildWnd::ActivateFrame(cmdShow);
    }
    frame->UpdateNoDocument();
}

BOOL CKVMDIChildWnd::DestroyWindow()
{
    // The frame and the window state are fetched beforehand because after the base call only
    // locals may be used.
    CKVMDIFrame* frame = GetKVFrame();
    const bool wasWindow = IsWindow();
    // The base deletes this object.
    const BOOL result = CMDIChildWnd::DestroyWindow();
    if (frame && wasWindow)
        frame->OnDocumentWindowDestroyed();
    return result;
}

int CKVMDIChildWnd::NonClientPrompt(int hitTest)
{
    switch (hitTest) {
    case kHitCaption:
        return kPromptChildCaption;
    case kHitSystemMenu:
        return kPromptChildSystemMenu;
    case kHitMinimiseBox:
        return kPromptChildMinimiseBox;
    case kHitMaximiseBox:
        return kPromptChildMaximiseBox;
    case kHitClose:
        return kPromptChildCloseBox;
    default:
        if ((hitTest >= kHitLeft && hitTest <= kHitBottomRight) || hitTest == kHitBorder)
            return kPromptChildSizingBorder;
        return IDS_EMPTY_PROMPT;
    }
}

int CKVMDIChildWnd::MenuSelectPrompt(UINT itemId, UINT flags)
{
    if (flags == kMenuSelectClosed)
        return IDS_EMPTY_PROMPT;
    if (flags & kMenuSelectPopup)
        return kPromptChildSystemMenu;
    if ((flags & kMenuSelectSeparator) || itemId == 0)
        return IDS_EMPTY_PROMPT;
    // The command's id doubles as the id of its prompt string.
    return static_cast<int>(itemId);
}

void CKVMDIChildWnd::OnNcMouseMove(UINT hitTest, POINT)
{
    if (CKVMDIFrame* frame = GetKVFrame())
        frame->ShowHoverPrompt(NonClientPrompt(static_cast<int>(hitTest)));
}

void CKVMDIChildWnd::OnMenuSelect(UINT itemId, UINT flags, const CMenu*)
{
    if (CKVMDIFrame* frame = GetKVFrame())
        frame->ShowHoverPrompt(MenuSelectPrompt(itemId, flags));
}
