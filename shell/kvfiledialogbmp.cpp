/*
 * Adds a check box to the file dialog through an extra template and keeps its state in
 * UseBitmapCompression, which a caller can set before the run and read after it.
 */
#include "shell/kvfiledialogbmp.h"

IMPLEMENT_DYNAMIC(CKVFileDialogBmp, CFileDialog)

CKVFileDialogBmp::CKVFileDialogBmp(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                                   const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags | OFN_ENABLETEMPLATE | OFN_EXPLORER, filter, parent)
{
    m_ofn.nTemplateId = kFileDialogBmpTemplate;
}

BOOL CKVFileDialogBmp::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    CheckDlgButton(kFileDialogBmpCompression, UseBitmapCompression ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL CKVFileDialogBmp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const DWORD command = static_cast<DWORD>(wParam);
    if (LOWORD(command) == kFileDialogBmpCompression && HIWORD(command) == BN_CLICKED) {
        // Copied at each click, so the choice stays readable in the member without asking the
        // control.
        UseBitmapCompression = IsDlgButtonChecked(kFileDialogBmpCompression) ? 1 : 0;
        return TRUE;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}
