#pragma once
// Save Selection: whether Save As Component writes the whole drawing or only the objects
// selected. The caller presets the choice and reads it after OK; Cancel abandons the save.
#include "shell/kvdialog.h"

enum SaveSelectionDialogId : UINT {
    kSaveSelectionTemplate = 2108,   // "Save Selection"
    kCtlSaveWholeDrawing = 2230,     // "Whole Drawing"
    kCtlSaveSelectedOnly = 2232,     // "Selected Objects Only"
    kSaveSelectionPrompt = 33446,    // "Save as a component..."
};

class CSaveSelDlg : public CKVDialog {
    DECLARE_DYNAMIC(CSaveSelDlg)
public:
    explicit CSaveSelDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int Choice = -1;   // 0 the whole drawing, 1 the selected objects only
};
