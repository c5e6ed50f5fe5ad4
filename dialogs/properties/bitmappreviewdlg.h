#pragma once
// Bitmap Colour Properties: the colour mode of a picture, its inversion, its transparency with
// the key colour and tolerance, and its black and white threshold and colours, shown on a live
// preview. A colour picker under the preview shows the colour under the pointer and keeps the
// last one clicked, which the "Match Picked Col" buttons copy into the settings.
//
// The caller copies the picture into m_bitmap, runs the dialog and takes m_bitmap back after
// OK. The preview works on a reduced copy of a large picture (its transform kept, so it is
// drawn smaller); the full picture comes back on OK. The picture properties and the colour
// management dialogs build on this one.
#include <array>
#include <memory>

#include "dialogs/properties/editshapedlg.h"
#include "dialogs/tools/bitmapbwdlg.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shell/kvbutton.h"

enum BitmapPreviewDialogId : UINT {
    kTemplateBitmapColourProps = 20294,
    kTemplateBitmapProperties = 20290,
    kCtlBmpActualSize = 18511,
    kCtlBmpPreviewSize = 18512,
    kCtlBmpPreview = 18371,
    kCtlBmpKeyLabel = 4056,
    kCtlBmpKeySwatch = 18570,
    kCtlBmpKeyChoose = 18571,
    kCtlBmpTransparent = 18572,
    kCtlBmpWatchSwatch = 18573,
    kCtlBmpPickedSwatch = 18574,
    kCtlBmpBackdropChoose = 18575,
    kCtlBmpBackdropSwatch = 18576,
    kCtlBmpDarkChoose = 18578,
    kCtlBmpDarkSwatch = 18579,
    kCtlBmpKeyMatch = 18580,
    kCtlBmpBackdropMatch = 18581,
    kCtlBmpDarkMatch = 18582,
    kCtlBmpToleranceSlider = 18584,
    kCtlBmpLuminanceSlider = 18585,
    kCtlBmpToleranceText = 18588,
    kCtlBmpLuminanceText = 18590,
    kCtlBmpPickedHue = 18591,     // then luminance and saturation
    kCtlBmpWatchHue = 18594,
    kCtlBmpPickedRed = 18599,     // then green and blue
    kCtlBmpWatchRed = 18602,
    kCtlBmpInverted = 18605,
    kCtlBmpFullColour = 18606,
    kCtlBmpGreyscale = 18608,
    kCtlBmpMonochrome = 18609,
    kCtlBmpSetDefaults = 852,
    // The labels of the tolerance, luminance and foreground colour rows.
    kCtlBmpToleranceLabel = 62900,
    kCtlBmpLuminanceLabel = 62901,
    kCtlBmpDarkLabel = 62902,
};

inline constexpr int kBitmapPreviewPixelLimit = 114304;
// The face colour of buttons, behind the preview until another backdrop is chosen.
inline constexpr COLORREF kPreviewBackdropColour = RGB(240, 240, 240);

// Hue, luminance and saturation on the 0..240 scale of the system's conversion.
struct CHlsColour {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
};
CHlsColour HlsOf(COLORREF colour);

// The preview face that also reports the colour under the pointer (moving) and under a click
// to its dialog's colour picker.
class CPickerPreviewButton : public CPreviewBitmapButton {
public:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // The colour of the preview's pixel at a point of the face; FALSE off the picture.
    BOOL ColourAt(CPoint point, COLORREF* colour);
};

class CBitmapPreviewDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CBitmapPreviewDlg)
public:
    explicit CBitmapPreviewDlg(UINT templateId = kTemplateBitmapColourProps, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    virtual void SetColourMode(int mode);
    void SetPickedColour1(COLORREF colour) override;
    void SetPickedColour2(COLORREF colour) override;
    // The colour properties put back to their defaults; the picker and backdrop too.
    void OnSetDefaults();

    COSBitmap m_bitmap;
    std::unique_ptr<COSBitmap> m_fullBitmap;
    COLORREF m_backdropColour = 0;
    COLORREF m_pickedColour = kBitmapWhite;
    COLORREF m_watchColour = kBitmapWhite;
    int m_useFullCopy = 1;
    int m_previewLimit = kBitmapPreviewPixelLimit;
    int m_previewReduced = 0;
    double m_previewScaleX = 1.0;
    double m_previewScaleY = 1.0;

protected:
    // What a derived dialog adds: its geometry shown, and its values applied before the
    // colours on OK (FALSE keeps the dialog open).
    virtual void ShowGeometry() {}
    virtual BOOL ApplyValues(BOOL messages);
    // The controls loaded from the picture, and shown or hidden for its colour mode.
    virtual void LoadControls();
    virtual void ShowControlsForMode();
    // Stores the colour controls into the picture; FALSE (reported) when a number is refused.
    virtual BOOL StoreControls();
    void ShowValues();
    void RedrawPreview();
    void ShowSwatches();
    void SetUpSliders();
    // The picture the preview draws.
    COSBitmap& PreviewBitmap() { return m_previewBitmap ? *m_previewBitmap : m_bitmap; }

    COSBitmap* m_previewBitmap = nullptr;
    CPickerPreviewButton m_preview;

private:
    void OnTransparent();
    void OnToleranceSlider();
    void OnLuminanceSlider();
    void OnValueLeft(UINT edit, UINT slider, int upper);
    void ChooseColour(COLORREF* colour);
    void OnKeyChoose();
    void OnDarkChoose();
    void OnBackdropChoose();
    void OnInverted();
    void ShowColourValues(COLORREF colour, UINT rgbFirst, UINT hlsFirst);

    CClrButton m_keySwatch, m_darkSwatch, m_watchSwatch, m_pickedSwatch, m_backdropSwatch;
};
