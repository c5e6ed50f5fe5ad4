#pragma once
// The pause between the two sides of a double-sided board: the user turns the board over and
// answers Continue (IDOK) or Abort (IDCANCEL).
#include "dialogs/board/boarddlgids.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CPCBOverDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPCBOverDlg)
public:
    explicit CPCBOverDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    CKVTransBitmapButton m_picture;
};
