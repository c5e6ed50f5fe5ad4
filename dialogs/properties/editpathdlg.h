#pragma once
// Single Line Path Properties: a path or a poly-curve shows only its layer, line and fill.
#include "dialogs/properties/editshapedlg.h"

class CEditPathDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditPathDlg)
public:
    explicit CEditPathDlg(CWnd* parent = nullptr);
};
