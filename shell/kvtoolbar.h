#pragma once
// The main frame's icon tool bar: the framework's bar without the buttons of commands that the
// edition or the user's menu customisation leaves out.
#include "platform/ui/controlbar.h"

class CKVToolsOwner;

class CKVToolBar : public CToolBar {
    DECLARE_DYNAMIC(CKVToolBar)
public:
    static constexpr UINT kToolBarResource = 2;
    static constexpr UINT kHelpToolBarResource = 4;

    CKVToolBar();
    ~CKVToolBar() override;

    // Loads tool bar 2 and deletes every button whose command the frame does not offer;
    // separators stay, even when they end up side by side.
    BOOL LoadForEdition(CKVToolsOwner& frame);
};
