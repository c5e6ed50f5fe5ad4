#pragma once
// Constants of the shape model: predefined layer ids, result codes of the shape-producing
// operations, intersection kinds the base relies on, and the limits of shape lists.
#include "platform/base/wintypes.h"

// Layer ids. 32512..32640 is the predefined band; user ids are 1..32511 and 32641..32767.
enum LayerId : int {
    kLayerNone = 0,
    kLayerAny = -1,                 // callers: any layer, or keep the layer
    kLayerSolderSide = 32512,
    kLayerComponentSide = 32513,
    kLayerBothSides = 32514,
    kLayerBoardProfile = 32515,
    kLayerSilkScreen = 32516,
    kLayerPicture = 32517,
    kLayerSchematic = 32518,
    kLayerDrawing = 32519,
    kLayerMakeSolderSide = 32536,
    kLayerMakeComponentSide = 32537,
    kLayerGraphics = 32560,
    kLayerCutLines = 32561,
};
inline constexpr int kPredefinedLayerFirst = 32512;
inline constexpr int kPredefinedLayerLast = 32640;
inline constexpr int kUserLayerAfterBand = 32641;
inline constexpr int kLayerIdMax = 32767;
// A new shape lies on this layer until it is given one.
inline constexpr int kDefaultShapeLayer = 1;

// Result codes written by every shape-producing operation.
enum ShapeResult : int {
    kResultDone = 0,
    kResultNoMemory = 1,
    kResultCannotApply = 2,
    kResultNotSupported = 3,
    kResultAborted = 5,
    kResultLocateFailed = 6,
};

// Schema of the common part of every stored shape.
inline constexpr WORD kShapeCommonSchema = 1;

// Intersection kinds the base operations rely on.
enum IntersectKind : int {
    kIntersectAlong = 3,        // a piece runs along the other shape
    kIntersectEndPoint = 6,
    kIntersectLeavesInside = 15,
};
// The hit code the nearest-point operations set when the point lies on the shape.
inline constexpr int kHitOnShape = 7;

// Undefined direction of the angle queries.
inline constexpr double kNoAngle = -1.0;
// The base's answer for a length that is not defined.
inline constexpr double kNoLength = -1.0;

// Shape lists: the bounded adders stop at this many entries.
inline constexpr int kMaxShapeListCount = 0x7FFFFFFE;

// Which of the two picks of a corner tool a holder stands for: the first, the second, or both
// at once when both picks lie on it.
enum CornerPart : int { kCornerFirst = 0, kCornerSecond = 1, kCornerBoth = 2 };
