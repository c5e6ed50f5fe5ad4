#pragma once
// The transform frame around the selection: its rectangle, its centre of rotation and the
// handles a drag starts from. The frame lives in drawing units; the handles keep a size in
// pixels, so the view's pixel size is needed to place and hit them.
#include <array>
#include <optional>

#include "foundation/dpoint.h"
#include "foundation/drect.h"

// The handles of the frame. The corners and edge middles size, the inside moves, the rotation
// handle turns about the centre, the buttons flip and duplicate at once.
enum TransformHandle : int {
    kHandleBottomLeft = 0,
    kHandleBottom = 1,
    kHandleBottomRight = 2,
    kHandleRight = 3,
    kHandleTopRight = 4,
    kHandleTop = 5,
    kHandleTopLeft = 6,
    kHandleLeft = 7,
    kHandleInside = 8,
    kHandleRotate = 9,
    kHandleNode = 10,
    kHandleFlipVertical = 11,     // mirror about the vertical axis through the centre
    kHandleFlipHorizontal = 12,   // mirror about the horizontal axis through the centre
    kHandleDuplicate = 13,
    kHandleCentre = 14,
};
inline constexpr int kTransformHandleCount = 14;

// Which of the extra handles the display settings show.
struct CTransformBoxOptions {
    int handleSize = 7;          // pixels
    bool insideFirst = false;    // the frame's mode flag: the inside wins over the handles
    bool rotate = true;
    bool flipVertical = true;
    bool flipHorizontal = true;
    bool duplicate = true;
};

class CTransformBox {
public:
    CTransformBox(const CDRect& frame, const CDPoint& centre, double unitsPerPixel, const CTransformBoxOptions& options);

    // The normalised frame (left < right, bottom < top).
    const CDRect& Frame() const { return m_frame; }
    const CDPoint& Centre() const { return m_centre; }
    // Where a handle sits; none for the inside, the node and the centre, or a hidden handle.
    std::optional<CDPoint> HandlePoint(int handle) const;
    // The fixed corner or edge a sizing handle works about.
    CDPoint Anchor(int handle) const;
    // Half the side of a handle's square in drawing units.
    double HandleHalf() const;
    // The handle under the point, in the frame's test order; -1 when none.
    int HitHandle(const CDPoint& point) const;

private:
    bool Shown(int handle) const;
    bool HitsSquare(int handle, const CDPoint& point) const;

    CDRect m_frame;
    CDPoint m_centre;
    double m_unitsPerPixel;
    CTransformBoxOptions m_options;
};
