#pragma once
// One machining step of a mill and one milling tool, each edited on a copy and checked against
// the device. IDOK means the copy is valid and may be taken over.
#include "output/millertool.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CODevice;

// Whether a step or tool may use that tool number on the device: its own range, or one of the
// board-making tools.
BOOL IsToolNumberAllowed(const CODevice& device, int number);

class CMillerStepDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMillerStepDlg)
public:
    CMillerStepDlg(const CODevice& device, const CMillerStep& step, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnColour();

    CMillerStep m_step;
    BOOL m_bMetric = TRUE;

private:
    const CODevice& m_device;
    CClrButton m_swatch;
    BOOL m_bMinimumCoolant = FALSE;
};

class CMillerToolDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMillerToolDlg)
public:
    CMillerToolDlg(const CODevice& device, const CMillerTool& tool, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CMillerTool m_tool;
    BOOL m_bMetric = TRUE;

private:
    const CODevice& m_device;
    int m_nToolOffsetMode = 0;
};
