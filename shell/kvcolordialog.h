#pragma once
// The program's colour dialog: the common colour dialog with the program's caption and its
// help prompt shown in the main frame while it is up.
#include "platform/ui/commondialogs.h"

// "Set colour required"
inline constexpr int kColourDialogPrompt = 20098;

class CKVColorDialog : public CColorDialog {
    DECLARE_DYNAMIC(CKVColorDialog)
public:
    explicit CKVColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // The prompts go up before the dialog shows and come down however it closes (OK, Cancel
    // or the close box).
    int DoModal() override;
    void OnMouseMove(UINT flags, CPoint point) override;

    int HelpPromptId = kColourDialogPrompt;
    CString Title;   // the caption when not empty
    int SavedTopPrompt = 0;
};
