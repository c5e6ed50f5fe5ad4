#pragma once
// The report of an invalid typed number: the limits the field accepts, written in the
// drawing's units.
#include "shell/kvdialog.h"

enum KVInvNoDlgId : UINT {
    kInvNoTemplate = 20105,
    kInvNoLowerLabel = 4320,
    kInvNoUpperLabel = 4321,
    kInvNoLowerText = 20108,
    kInvNoUpperText = 20109,
    kInvNoPrompt = 20096,   // "Invalid number entered!  Click OK to continue."
};

class CInvNoDlg : public CKVDialog {
    DECLARE_DYNAMIC(CInvNoDlg)
public:
    explicit CInvNoDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The text of one limit by ValueKind; empty for the kinds that format nothing. A length
    // limit the field's digits would round to the wrong side of itself gets more digits.
    CString FormatLimit(double value, BOOL lower = TRUE) const;

    CString LowerText;
    CString UpperText;
    int ValueKind = kInvalidPlain;
    double Lower = 0.0;
    double Upper = 0.0;
    int IntLower = 0;
    int IntUpper = 0;
    int Precision = 1;
    int HideUpper = 0;
    int HideLower = 0;
};
