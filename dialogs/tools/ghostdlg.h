#pragma once
// Silhouette Settings: whether Make Silhouette replaces the selected shapes or adds their
// silhouette beside them, and the foreground and background colours it uses.
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

enum GhostDialogId : UINT {
    kTemplateGhost = 4128,
    kCtlGhostReplace = 595,
    kCtlGhostRepeat = 596,
    kCtlGhostForeground = 4527,
    kCtlGhostForegroundSwatch = 4529,
    kCtlGhostBackground = 18238,
    kCtlGhostBackgroundSwatch = 18243,
    kCtlGhostSetDefaults = 852,
};

enum GhostMode : int {
    kGhostReplace = 0,
    kGhostRepeat = 1,
};

inline constexpr COLORREF kGhostDefaultForeground = RGB(255, 255, 255);
inline constexpr COLORREF kGhostDefaultBackground = RGB(0, 0, 0);

class CGhostDlg : public CKVDialog {
    DECLARE_DYNAMIC(CGhostDlg)
public:
    explicit CGhostDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_mode = kGhostReplace;
    COLORREF m_foreground = kGhostDefaultForeground;
    COLORREF m_background = kGhostDefaultBackground;

private:
    void ShowValues();
    void Choose(COLORREF* colour);

    CClrButton m_foregroundSwatch;
    CClrButton m_backgroundSwatch;
};
