#pragma once
// Change Drawing Attributes To: the line and fill that the change-attributes command gives every
// selected drawing shape at once. The layer is not offered: the shapes keep theirs.
#include "dialogs/properties/editshapedlg.h"

class CDrawingAttributesDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CDrawingAttributesDlg)
public:
    explicit CDrawingAttributesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
};
