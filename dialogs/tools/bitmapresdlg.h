#pragma once
// Pixel Reduction: a new, smaller pixel size for a picture, as a percentage of its current
// size or as a custom width and height. The smaller side keeps at least eight pixels, and a
// picture is never enlarged. The caller sets m_bitmap and reads m_newWidth and m_newHeight
// after OK.
#include "shell/kvdialog.h"

class COSBitmap;

enum BitmapResDialogId : UINT {
    kTemplateBitmapRes = 4049,
    kCtlResCurWidth = 4077,
    kCtlResCurHeight = 4076,
    kCtlResNewWidth = 4074,
    kCtlResNewHeight = 4081,
    kCtlResPercent = 2334,
    kCtlResSpin = 4079,
    kCtlResReduceTo = 4078,
    kCtlResCustom = 4080,
    kCtlResKeepAspect = 4082,
};

// The fewest pixels a reduced side keeps, and the percentage that still gives them.
inline constexpr int kMinReducedPixels = 8;
inline constexpr int kMaxReducePercent = 99;

class CBitmapResDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBitmapResDlg)
public:
    explicit CBitmapResDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The size for a percentage of the current one (halves rounded up).
    static int Scaled(int percent, int size);

    COSBitmap* m_bitmap = nullptr;
    int m_curWidth = 0;
    int m_curHeight = 0;
    int m_newWidth = 0;
    int m_newHeight = 0;
    int m_minPercent = 10;
    int m_custom = 0;
    int m_keepAspect = 1;

private:
    void ShowNewSize(int percent);
    void UpdateEnabling();
    void EnableControl(UINT id, BOOL enable);
    void OnChoice();
    void OnSpin();
    void OnPercentLeft();
    void OnNewWidthLeft();
    void OnNewHeightLeft();
    int SpinPos() const;
};
