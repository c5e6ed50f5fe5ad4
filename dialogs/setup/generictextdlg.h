#pragma once
// Generic / Text Only Printer Driver: the notice shown before output that is printed as text
// while the chosen printer does not use the text-only driver. OK leads to Print Setup.
#include "shell/kvdialog.h"

enum GenericTextDialogId : UINT {
    kGenericTextTemplate = 317,   // "Generic / Text Only Printer Driver"
    kGenericTextPrompt = 452,     // "Read printer driver information"
};

class CGenericText : public CKVDialog {
    DECLARE_DYNAMIC(CGenericText)
public:
    explicit CGenericText(CWnd* parent = nullptr);
};
