#pragma once
// Print Options and CNC Adjustment Offset: the shift of the printed or output image and, when
// printing, how lines of no width come out. One class for both templates; the fine-line
// controls exist only in the print template.
#include "dialogs/setup/setupoptionids.h"
#include "shell/kvdialog.h"

class CPrintOffsetDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPrintOffsetDlg)
public:
    explicit CPrintOffsetDlg(UINT templateId = kPrintOffsetTemplate, int helpPrompt = kPrintOffsetPrompt,
                             CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    double OffsetX = 0.0;      // mm
    double OffsetY = 0.0;
    int FineLineMode = 0;      // 0 output as a fine line, 1 replace with the thick line width
    double ThickWidth = 0.3;   // mm

private:
    BOOL HasFineLines() const;
    BOOL m_metric = TRUE;
};
