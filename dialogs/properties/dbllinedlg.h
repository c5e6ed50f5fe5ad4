#pragma once
// Double Line Path Properties: the width of the band, where it lies beside the drawn path, its
// corners and the two end caps. The double line tool shows it as its settings dialog (attributes
// only); a double line's Properties shows it with the layer, line and fill groups.
#include "dialogs/properties/editshapedlg.h"
#include "shapes/compound/dblline.h"

class CDblLineDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CDblLineDlg)
public:
    explicit CDblLineDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The working double line: its settings are what the controls edit.
    CDblLine m_dblLine;
    CString m_widthText;
    CString m_startWidthText;
    CString m_startHeightText;
    CString m_endWidthText;
    CString m_endHeightText;
    int m_startCapIndex = -1;
    int m_endCapIndex = -1;
    int m_placementIndex = 0;
    int m_cornerIndex = 0;

private:
    void OnCapChanged();
    // Which size fields each cap kind uses: round and square a width, triangle also a height.
    void ShowCapSizes();
    void ShowControl(UINT id, BOOL shown);
};
