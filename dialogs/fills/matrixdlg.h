#pragma once
// Matrix Transformation Settings: an affine matrix typed as the grid of (x y 1) x M = (X Y 1),
// with Replace or Repeat for the transform command; the fill dialog uses it with its own template
// to give a fill its matrix, with the check box that applies it.
#include "foundation/kvxform.h"
#include "platform/ui/bitmapbutton.h"
#include "shell/kvdialog.h"

enum MatrixDialogIds : UINT {
    kTemplateMatrix = 2117,
    kPromptMatrix = 382,
    kCtlMatrixM11 = 18515,
    kCtlMatrixM12 = 18516,
    kCtlMatrixM21 = 18517,
    kCtlMatrixM22 = 18518,
    kCtlMatrixDx = 546,
    kCtlMatrixDy = 547,
    kCtlMatrixReplace = 595,
    kCtlMatrixRepeat = 596,
    kCtlMatrixRepeats = 544,
    kCtlMatrixApplyToFill = 4350,
    kPicMatrixEquationX = 4095,
    kPicMatrixEquationY = 4096,
};

inline constexpr const char* kBitmapMatrixEquationX = "MATRIXEQUATION1";
inline constexpr const char* kBitmapMatrixEquationY = "MATRIXEQUATION2";

inline constexpr int kMatrixRepeatsMax = 10000;

class CMatrixTransformationDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMatrixTransformationDlg)
public:
    explicit CMatrixTransformationDlg(UINT templateId = kTemplateMatrix, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CKVXForm m_matrix;
    int m_mode = 0;   // 0 replace, 1 repeat
    int m_repeats = 1;
    int m_applyToFill = 0;

private:
    void ShowValues();
    void Refuse(UINT controlId);
    void EnableRepeats(BOOL enable);
    void OnModeChosen(int mode);
    CString m_texts[6];
    CString m_repeatsText;
    // The pictures of what the matrix makes of X and of Y.
    CBitmapButton m_equationX;
    CBitmapButton m_equationY;
};
