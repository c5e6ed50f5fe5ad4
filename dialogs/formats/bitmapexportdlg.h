#pragma once
// Export Bitmap and Copy As Bitmap: how the drawing is turned into a picture, by resolution,
// background colour and the part rendered (the whole drawing, the selected objects or the
// drawing media). The caller fills the values in, renders after OK and reads them back.
#include "platform/base/cstring.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

enum BitmapExportDialogId : UINT {
    kTemplateBitmapExport = 4126,   // "Export Bitmap"
    kTemplateCopyAsBitmap = 20286,  // "Copy As Bitmap"
    kCtlBmpExpDpi = 4523,
    kCtlBmpExpWhole = 4524,
    kCtlBmpExpSelected = 4525,
    kCtlBmpExpMedia = 4526,
    kCtlBmpExpBackground = 18238,
    kCtlBmpExpSwatch = 18243,
};

// The parts of the drawing that can be rendered.
enum BitmapExportExtent : int {
    kBitmapExtentWhole = 0,
    kBitmapExtentSelected = 1,
    kBitmapExtentMedia = 2,
};

inline constexpr int kBitmapExportMinDpi = 1;
inline constexpr int kBitmapExportMaxDpi = 1024;

class CBitmapExportDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBitmapExportDlg)
public:
    explicit CBitmapExportDlg(UINT templateId = kTemplateBitmapExport, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_hasSelection = 0;
    int m_dpi = 96;
    COLORREF m_background = RGB(255, 255, 255);
    int m_extents = kBitmapExtentWhole;

private:
    void OnBackground();

    CClrButton m_swatch;
};
