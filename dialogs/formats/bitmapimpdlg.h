#pragma once
// Bitmap Image Size and Colour: shows the size in pixels of a picture being imported and sets
// the size it takes in the drawing, by width, by height, by best fit into a rectangle or by
// resolution, with or without a fixed aspect ratio. The caller loads m_bitmap and fills in the
// remembered choices; after OK m_bitmap has its new size and the choices are read back.
#include <functional>

#include "foundation/dsize.h"
#include "platform/base/cstring.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shell/kvdialog.h"

enum BitmapImportDialogId : UINT {
    kTemplateBitmapImport = 2116,          // all four sizing choices
    kTemplateBitmapImportReduced = 20311,  // width or height only
    kCtlBmpImpDpi = 2301,
    kCtlBmpImpWidth = 2320,
    kCtlBmpImpHeight = 2325,
    kCtlBmpImpSpecifyWidth = 2321,
    kCtlBmpImpSpecifyHeight = 2324,
    kCtlBmpImpBestFit = 2323,
    kCtlBmpImpSpecifyDpi = 2322,
    kCtlBmpImpFixAspect = 2327,
    kCtlBmpImpSetDefaults = 2329,
    kCtlBmpImpWidthLabel = 18211,
    kCtlBmpImpHeightLabel = 18210,
    kCtlBmpImpPixelSize = 18511,
    kCtlBmpImpColourProperties = 4084,
};

// The sizing choices, in the order of COSBitmap::SetPixelSize's fit modes.
enum BitmapImportFitMode : int {
    kBitmapFitWidth = 0,
    kBitmapFitHeight = 1,
    kBitmapFitBest = 2,
    kBitmapFitDpi = 3,
};

inline constexpr int kBitmapImportDefaultDpi = 72;
// Lower resolutions than this give pixels too coarse to be of use.
inline constexpr int kBitmapImportMinDpiExclusive = 12;

class CBitmapImpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBitmapImpDlg)
public:
    explicit CBitmapImpDlg(UINT templateId = kTemplateBitmapImport, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    COSBitmap m_bitmap;
    int m_fixAspect = 0;
    int m_fitMode = kBitmapFitWidth;
    CDSize m_target;                 // millimetres
    int m_dpi = kBitmapImportDefaultDpi;
    CDSize m_defaultSize;            // what Set Defaults puts in the width and height
    // Colour Properties...: the caller's colour dialog, run on the picture (changed on OK).
    std::function<void(COSBitmap& picture, CWnd* parent)> ColourProperties;

private:
    bool Reduced() const { return m_nIDTemplate == kTemplateBitmapImportReduced; }
    void FormatSize(double mm, CString& text) const;
    bool ParseSize(const CString& text, double* mm) const;
    void FillTexts();
    int CheckedFitMode() const;
    void ApplyControlRules();
    void RewriteTexts();
    void Show(UINT id, bool show, bool enable);
    void Refuse(UINT control);
    void OnColourProperties();

    CString m_widthText, m_heightText, m_dpiText;
};
