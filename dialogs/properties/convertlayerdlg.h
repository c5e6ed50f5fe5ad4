#pragma once
// Conversion Settings: confirms a conversion between drawing objects and board objects with
// its warning, and asks for the layer the results go on (a board layer when the conversion
// makes board objects, a drawing layer otherwise).
#include "dialogs/properties/editshapedlg.h"

class CConvertLayerDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CConvertLayerDlg)
public:
    explicit CConvertLayerDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_warningText;
    CString m_layerLabel;
    int m_warningId = 0;
    int m_toBoard = 0;
};
