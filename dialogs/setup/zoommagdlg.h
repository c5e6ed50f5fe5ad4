#pragma once
// Zoom Magnification: the factor by which the view zooms about the centre of what it shows,
// in by a factor above 1 and out by one below 1.
#include "shell/kvdialog.h"

enum ZoomMagDialogId : UINT {
    kZoomMagTemplate = 265,
    kZoomMagPrompt = 33013,   // "Zoom by a magnification factor"
    kCtlZoomMagFactor = 544,
};

inline constexpr double kZoomMagMinimum = 0.01;
inline constexpr double kZoomMagMaximum = 100.0;

class CZoomMagDlg : public CKVDialog {
    DECLARE_DYNAMIC(CZoomMagDlg)
public:
    // units: how the factor is written and read; none gives the plain form.
    CZoomMagDlg(double factor, CUnits* units, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // A factor that does not read, or lies outside its limits, is reported and the dialog
    // stays open.
    void OnOK() override;

    double Factor;
};
