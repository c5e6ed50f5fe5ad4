#pragma once
// The path's kinds and the words of its record.
#include "platform/base/wintypes.h"

// What a path is: the kind decides how it draws, converts and takes part in board making.
enum PathKind : int {
    kPathDrawing = 0,
    kPathTrack = 1,
    kPathTrackArea = 2,
    kPathClip = 3,
};

// The class record's schema and the path's own record schemas: 2 is what the oldest save level
// writes (no kind word), 4 every later one; 1 and 3 are only read.
inline constexpr UINT kPathClassSchema = 1;
inline constexpr WORD kPathSchemaOldest = 1;
inline constexpr WORD kPathSchemaLevel0 = 2;
inline constexpr WORD kPathSchemaKindAndBytes = 3;
inline constexpr WORD kPathSchemaCurrent = 4;
// The two bytes the schemas before 4 carry ahead of the segment list, written as 1 and 1.
inline constexpr BYTE kPathOldByteValue = 1;

// The segment list grows a hundred nodes at a time: paths of traced outlines hold thousands.
inline constexpr int kPathSegmentBlock = 100;
// The fill geometry of a transformed copy.
inline constexpr int kPathFillGeometryBlock = 16;

// Points closer than this in both coordinates are one point.
inline constexpr double kPathPointTolerance = 1e-6;
// A closed path this short has no length to walk along.
inline constexpr double kPathShortestWalk = 1e-6;
// Below this a pen has no width; copper drawn with such a pen (a track area's outline, a track)
// counts as this wide.
inline constexpr double kPathNoPenWidth = 1e-6;
inline constexpr double kPathHairlineCopperWidth = 0.3;
// Merging passes when the parameters give no limit of their own.
inline constexpr int kPathMergePassLimit = 5;

inline constexpr double kPathPi = 3.1415926535;
inline constexpr double kPathTwoPi = 6.283185307;
// A joint whose turn lies outside [kPathTurnMin, kPathTurnMax] reverses on itself.
inline constexpr double kPathTurnMin = 1e-6;
inline constexpr double kPathTurnMax = 6.283184307;

// Answers of CPath::CutAtSelfCrossings.
inline constexpr int kCutNothing = 0;
inline constexpr int kCutDone = 1;
inline constexpr int kCutFailed = 2;
