#pragma once
// Bitmap Properties: the colour properties of a placed picture with their preview, its
// bounding box (width, height, left and bottom edges) and the linear part of its transform.
// A typed matrix or size keeps the lower left corner of the box where it was unless a new one
// is typed. Leaving a matrix, width or height field applies it at once (Update takes the
// focus out of the field); a typed left or bottom edge takes effect at OK.
#include <array>

#include "dialogs/properties/bitmappreviewdlg.h"
#include "shapes/core/propertydialogs.h"

enum EditBitmapControl : UINT {
    kCtlBmpWidth = 18513,
    kCtlBmpHeight = 18514,
    kCtlBmpM11 = 18515,
    kCtlBmpM12 = 18516,
    kCtlBmpM21 = 18517,
    kCtlBmpM22 = 18518,
    kCtlBmpLeft = 18522,
    kCtlBmpBottom = 18523,
    kCtlBmpBoxUpdate = 2329,
    kCtlBmpMatrixUpdate = 2330,
};

class CEditOSBitmapDlg : public CBitmapPreviewDlg {
    DECLARE_DYNAMIC(CEditOSBitmapDlg)
public:
    explicit CEditOSBitmapDlg(UINT templateId = kTemplateBitmapProperties, CWnd* parent = nullptr);

    // The picture's box in the drawing at its full size: left, bottom, right, top.
    CDRect FullExtent() const;

    enum Group : int { kMatrix = 0, kWidth, kHeight, kLeft, kBottom, kGroupCount };
    std::array<int, kGroupCount> m_changed{};

protected:
    void ShowGeometry() override;
    BOOL ApplyValues(BOOL messages) override;

private:
    BOOL ApplyGeometry(BOOL messages);
    void OnGeometryLeft(UINT id);
    BOOL RefuseIf(BOOL messages, int messageId, UINT controlId);
};

// The Properties and Adjust forms of a picture, for its kind's descriptor.
extern const PropertiesDialogRunner kBitmapPropertiesDialog;
extern const PropertiesDialogRunner kBitmapAdjustDialog;
