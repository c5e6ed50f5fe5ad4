#include "shell/kvtoolbar.h"

#include "shell/kvtoolsowner.h"

IMPLEMENT_DYNAMIC(CKVToolBar, CToolBar)

CKVToolBar::CKVToolBar() = default;
CKVToolBar::~CKVToolBar() = default;

BOOL CKVToolBar::LoadForEdition(CKVToolsOwner& frame)
{
    if (!LoadToolBar(kToolBarResource)) return FALSE;
    for (int i = 0; i < GetCount();) {
        const UINT id = GetItemID(i);
        if (id != 0 && (!frame.MapCommandId(static_cast<int>(id)) || !frame.IsCommandInEdition(static_cast<int>(id)))) {
            DeleteButton(i);
            continue;
        }
        ++i;
    }
    return TRUE;
}
