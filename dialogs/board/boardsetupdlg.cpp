#include "dialogs/board/boardsetupdlg.h"

#include "platform/ui/dialog.h"

int RunBoardSetupDialog(CODevice& /*device*/, BOOL /*boardMode*/, BOOL& boardSetupChanged, CWnd* /*parent*/)
{
    boardSetupChanged = FALSE;
    return IDCANCEL;
}
