#pragma once
// One pen of a plotter set-up: colour, diameter, speed and, where the device sets the pressure,
// force. It edits its own copy of the pen; the caller takes it after IDOK.
#include "output/plotterpen.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CODevice;

class CPenDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPenDlg)
public:
    // The template with the force row for a device of programmable pressure, else the one without.
    CPenDlg(const CODevice& device, const CPlotterPen& pen, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnColour();

    CPlotterPen m_pen;
    BOOL m_bMetric = TRUE;

private:
    const CODevice& m_device;
    CClrButton m_swatch;
};
