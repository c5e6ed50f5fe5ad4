#pragma once
// What a press of the Select Objects tool took hold of. The frame's sizing and action handles
// keep the frame's own numbers; the inside of the frame, a node in node editing and the centre
// marker have numbers of the tool's own, since each starts a drag of its own kind.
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
