#include "shell/kvtoolbar.h"

#include <vector>

#include "shell/kvtoolsowner.h"

IMPLEMENT_DYNAMIC(CKVToolBar, CToolBar)

CKVToolBar::CKVToolBar() = default;
CKVToolBar::~CKVToolBar() = default;

BOOL CKVToolBar::LoadForEdition(CKVToolsOwner& frame)
{
    // The buttons are sifted before the bar is built: every change of the bar builds it anew and
    // draws every icon again, which one button at a time costs a good part of the start-up.
    std::vector<UINT> buttons;
    if (!ReadToolBarResource(kToolBarResource, buttons)) return FALSE;
    std::erase_if(buttons, [&frame](UINT id) {
        return id != 0 && (!frame.MapCommandId(static_cast<int>(id)) || !frame.IsCommandInEdition(static_cast<int>(id)));
    });
    return SetButtons(buttons.data(), static_cast<int>(buttons.size()));
}
