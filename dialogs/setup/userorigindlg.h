#pragma once
// Coordinate Origin: the user's origin as a point measured from the bottom left corner of the
// media, or a request to locate a new one with the mouse at once.
#include "dialogs/setup/setupoptionids.h"
#include "shell/kvdialog.h"

class CUserOriginDlg : public CKVDialog {
    DECLARE_DYNAMIC(CUserOriginDlg)
public:
    explicit CUserOriginDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    double X = 0.0;   // mm
    double Y = 0.0;
    // Set when the dialog closed through "Locate new origin now"; the point is then not read.
    int LocateNow = 0;
};
