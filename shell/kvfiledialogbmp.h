#pragma once
// The save dialog of pictures, with the bitmap compression choice under the file list.
#include "platform/ui/commondialogs.h"

enum KVFileDialogBmpControl : UINT {
    kFileDialogBmpTemplate = 20234,
    kFileDialogBmpCompression = 4089,
};

class CKVFileDialogBmp : public CFileDialog {
    DECLARE_DYNAMIC(CKVFileDialogBmp)
public:
    CKVFileDialogBmp(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                     DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                     CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int UseBitmapCompression = 0;
};
