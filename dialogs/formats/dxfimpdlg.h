#pragma once
// How a DXF file is read and placed: its units and scale or a fit to the media, centring,
// grouping, and how dimensions are taken. The document fills the values in and takes them back
// on IDOK.
#include "platform/base/cstring.h"
#include "shell/kvdialog.h"

class CDXFImpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDXFImpDlg)
public:
    explicit CDXFImpDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnPositionMode();

    int m_positionMode = -1;   // 0 interpret units and position, 1 fit to media
    int m_units = -1;          // 0 inch, 1 mm
    int m_dimensionMode = -1;  // 0 exploded, 1 nearest
    BOOL m_centre = FALSE;
    BOOL m_group = FALSE;
    CString m_scaleText;
    double m_scale = 100.0;    // per cent

private:
    void EnableUnitControls();
};
