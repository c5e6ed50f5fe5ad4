#pragma once
// Transformation Error Message: shown when a transform command meets shapes it cannot
// transform. The reason line names every cause met; Continue (IDOK) goes on with the shapes
// that could be transformed, Abort (IDCANCEL) leaves the drawing as it was.
#include <vector>

#include "platform/ui/dialog.h"

enum TransformFailureIds : UINT {
    kTemplateTransformFailure = 287,
    kCtlTransformFailureReason = 836,
};

class CTransformFailureDlg : public CDialog {
    DECLARE_DYNAMIC(CTransformFailureDlg)
public:
    explicit CTransformFailureDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // The reason line of the result codes, each cause once, in the order given.
    void SetCauses(const std::vector<int>& codes);
    // The message of one result code of a shape transform; 0 for a code without one.
    static int MessageOfResult(int code);

    CString m_reason;
};
