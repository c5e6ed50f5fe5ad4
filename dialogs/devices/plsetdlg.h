#pragma once
// The machine-language parameters of one device: units per millimetre, the first and last
// command of a job, the coordinate range and the arc and fast-Z switches. It edits its own copy
// of the set-up; the caller copies it back after IDOK. A catalogue model's set-up is only shown.
#include "output/plotterlanguagesetup.h"
#include "shell/kvdialog.h"

class CPLSetDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPLSetDlg)
public:
    explicit CPLSetDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void SetReadOnly();

    CPlotterLanguageSetup m_setup;
    // 1 for a user device; anything else shows the set-up read-only.
    int m_nEditable = 1;
};
