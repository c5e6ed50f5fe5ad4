#pragma once
// Tolerance values: the tolerances and limits the document's geometric queries work with (how
// close points must be to count as one, how finely curves are followed, how deep and how often
// the curve and path algorithms may go). The caller copies the values in and back after OK.
#include "foundation/intersectparams.h"
#include "shell/kvdialog.h"

enum IntParamsDialogId : UINT {
    kIntParamsTemplate = 259,       // "Tolerance Values"
    kIntParamsPrompt = 33184,       // "Enter values for curve expansion"
    kCtlIntRelative = 654,          // the working tolerance follows the objects' size
    kCtlIntRelativePoints = 655,    // the point and segment tolerances follow the objects' size
    kCtlIntCurveSwitches = 657,
    kCtlIntFinishSwitches = 659,
    kCtlIntMemberSwitches = 730,
};

class CIntParamsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CIntParamsDlg)
public:
    explicit CIntParamsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CIntersectParams Params;
};
