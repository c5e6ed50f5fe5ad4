#pragma once
// Black and White Silhouette Settings: pixels lighter than a luminance threshold turn light,
// the others dark, optionally inverted and with the light background transparent, shown on a
// preview of the picture. The caller puts a copy of the picture in m_bitmap and takes it back
// after OK, in its black and white mode with the chosen settings.
#include <memory>

#include "shapes/bitmaps/osbitmap.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

enum BitmapBWDialogId : UINT {
    kTemplateBitmapBW = 4052,
    kCtlBwPreview = 18371,
    kCtlBwSlider = 18585,
    kCtlBwThreshold = 18590,
    kCtlBwInverted = 18605,
    kCtlBwTransparent = 18572,
    kCtlBwSetDefaults = 852,
};

inline constexpr int kBwThresholdMax = 240;
inline constexpr long long kBwPreviewPixelLimit = 114304;

// A button face that shows a picture, fitted into the face with its proportions kept, over an
// optional backdrop colour.
class CPreviewBitmapButton : public CKVButton {
public:
    void SetBitmap(COSBitmap* bitmap) { m_bitmap = bitmap; }
    COSBitmap* Bitmap() const { return m_bitmap; }
    void SetBackdrop(COLORREF colour);
    // The picture's frame drawn over it.
    void SetFrame(BOOL frame) { m_frame = frame; }
    // The drawing point under a point of the face as last drawn; FALSE before the first drawing.
    BOOL FaceToDrawing(CPoint point, CDPoint* out) const;

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    COSBitmap* m_bitmap = nullptr;
    // Without a backdrop of its own the face is left as it is, and a transparent picture's key
    // colour shows white.
    COLORREF m_backdrop = RGB(255, 255, 255);
    BOOL m_hasBackdrop = FALSE;
    BOOL m_frame = FALSE;
    // The face's scale (pixels per millimetre) and the drawing point at the face's origin.
    double m_scale = 0.0;
    CDPoint m_faceOrigin;
};

class CBitmapBWDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBitmapBWDlg)
public:
    explicit CBitmapBWDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    COSBitmap m_bitmap;
    int m_previewReduced = 0;

private:
    void Redraw();
    bool ReadThreshold(int* value) const;

    std::unique_ptr<COSBitmap> m_fullBitmap;
    CPreviewBitmapButton m_preview;
};
