#pragma once
// The "Line Style Settings" dialog: the line type of a pen, the pitch of its dash pattern and
// its width, fine (the thinnest line the device draws) or thick (a width in drawing units). The
// pen's colour passes through unchanged.
#include "dialogs/fills/fillsdlgids.h"
#include "dialogs/fills/linestylecontrols.h"
#include "shell/kvdialog.h"

class CLineTypeList;

class CLineStyleDlg : public CKVDialog {
    DECLARE_DYNAMIC(CLineStyleDlg)
public:
    explicit CLineStyleDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString PitchText;
    CString WidthText;
    int LineTypeIndex = -1;
    int Thick = -1;
    COLORREF KeptColour = 0;
    CLineTypeList* LineTypes = nullptr;
    CShapePen Pen;
    // The last thick width: shown while the pen is fine.
    double DefaultWidth = kLineStyleDefaultWidth;
    int Mode = kLineStyleGeneral;
    CLineStyleComboBox List;

private:
    void OnLineTypeChanged();
    void OnSetDefaults();
    void OnWidthKind();
    void EnableEdits();
    void FormatLength(double mm, CString& text) const;
    bool ParsePositiveLength(const CString& text, double& mm) const;
    BOOL Refuse(UINT controlId);
};
