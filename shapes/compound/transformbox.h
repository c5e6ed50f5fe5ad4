#pragma once
// The transform frame shown round the selection: a rectangle with eight sizing handles, the
// centre of rotation and up to four action handles (rotate, flip left/right, flip up/down,
// duplicate). It is a shape so that it draws through the normal drawing context, but the
// document owns the only one and it never enters a drawing. What a handle does when dragged is
// the select tool's business; the frame only shows its handles and says which one is hit.
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "shapes/core/shape.h"

struct CDrawSettings;

// The handles, as the frame numbers them. There is no handle 10: that number is the select
// tool's node drag.
enum TransformBoxHandle : int {
    kBoxBottomLeft = 0,
    kBoxBottom = 1,
    kBoxBottomRight = 2,
    kBoxRight = 3,
    kBoxTopRight = 4,
    kBoxTop = 5,
    kBoxTopLeft = 6,
    kBoxLeft = 7,
    kBoxCentre = 8,
    kBoxRotate = 9,
    kBoxFlipLeftRight = 11,
    kBoxFlipUpDown = 12,
    kBoxDuplicate = 13,
    kBoxHandleLimit = 14,
};
inline constexpr int kTransformBoxSchema = 1;

class CTransformBox : public CExtentShape {
    DECLARE_SERIAL(CTransformBox)
public:
    CTransformBox();

    // The frame rectangle is the stored extent; the owner sets it from the selection.
    void SetFrameRect(const CDRect& rect);
    const CDRect& FrameRect() const { return m_storedExtent; }
    void SetCentreFromRect();
    // The handle under a point in drawing units, or -1.
    int HitHandle(const CDPoint& point, CDrawParams* ctx) const;
    // Whether the frame rectangle holds a point in drawing units, tested in device pixels as a
    // handle is (left and top inclusive): a press on the frame's top or left side is inside.
    bool FrameHolds(const CDPoint& point, CDrawParams* ctx) const;
    // A handle's device rectangle (left, top inclusive; right, bottom exclusive).
    RECT HandleRect(int handle, CDrawParams* ctx) const;
    int Draw(CDrawParams* ctx) override;

    CDPoint m_centre;
    const CDrawSettings* m_pSettings = nullptr;   // not owned
    int m_showCentre = 1;

private:
    bool HandleShown(int handle, const CDrawSettings& settings) const;
};
