#pragma once
// The preview pane of the open dialog: a raster picture or the shapes read, scaled into the
// pane, or a swatch of a fill file's brush; empty while nothing was read.
#include "platform/ui/controls.h"

namespace Gdiplus {
class Bitmap;
}
class CShapeBrush;
class CShapeList;

class CFilePreviewPane : public CButton {
    DECLARE_DYNAMIC(CFilePreviewPane)
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // What the pane shows; none of it is owned.
    int PreviewShown = 1;
    int Loading = 0;
    int AppSetting = 0;
    const Gdiplus::Bitmap* Image = nullptr;
    const CShapeBrush* Brush = nullptr;     // fill files
    const CShapeList* Shapes = nullptr;     // drawings and import files
};

// The largest rectangle of the picture's proportions centred in the box.
RECT FitPictureInto(const RECT& box, int pictureWidth, int pictureHeight);
