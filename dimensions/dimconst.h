#pragma once
// Constants of the dimension shape: its kinds, the stored schemas, the defaults of a new
// dimension and the handle codes of its defining points.
#include "platform/base/wintypes.h"

enum DimKind : int {
    kDimParallel = 1,
    kDimVertical = 2,
    kDimHorizontal = 3,
    kDimRadius1 = 4,
    kDimRadius2 = 5,
    kDimDiameter1 = 6,
    kDimDiameter2 = 7,
    kDimAngular = 8,
    kDimLeader = 9,
    // Stored by older releases for leaders; regenerated exactly as a leader.
    kDimLeaderOld = 10,
};

inline bool IsLinearDimKind(int kind) { return kind >= kDimParallel && kind <= kDimHorizontal; }
inline bool IsRadialDimKind(int kind) { return kind >= kDimRadius1 && kind <= kDimDiameter2; }
inline bool IsRadiusDimKind(int kind) { return kind == kDimRadius1 || kind == kDimRadius2; }
inline bool IsDiameterDimKind(int kind) { return kind == kDimDiameter1 || kind == kDimDiameter2; }
inline bool IsLeaderDimKind(int kind) { return kind == kDimLeader || kind == kDimLeaderOld; }
// Type 2 radius and diameter dimensions point at the circle from outside with one arrowhead.
inline bool IsRadialType2(int kind) { return kind == kDimRadius2 || kind == kDimDiameter2; }

// A dimension holds at most this many defining points; the last in use is the position point.
inline constexpr int kDimMaxPoints = 6;
inline constexpr int kDimLinearPoints = 3;
inline constexpr int kDimCirclePoints = 3;
inline constexpr int kDimArcPoints = 4;
inline constexpr int kDimAngularPoints = 6;

// Stored schemas: 1 and 2 carry the legacy scale, 2 adds the direction, the fixed projection
// and the text offset, 4 the colour matching, 5 the two symbols.
inline constexpr WORD kDimSchemaFirst = 1;
inline constexpr WORD kDimSchemaLegacyScaleLast = 2;
inline constexpr WORD kDimSchemaProjection = 2;
inline constexpr WORD kDimSchemaMatchColours = 4;
inline constexpr WORD kDimSchemaSymbols = 5;
inline constexpr WORD kDimSchemaLast = 5;
// Save levels below this one write schema 4, without the symbols.
inline constexpr WORD kDimSaveLevelSymbols = 2;

enum DimArrowType : int {
    kDimArrowFilled = 0,
    kDimArrowOpen = 1,
    kDimArrowDot = 2,
};

inline constexpr double kDimDefaultArrowAngle = 20.0;
inline constexpr double kDimDefaultScale = 1.0;
// The metric defaults of a new dimension, millimetres; the program's edition may give others.
inline constexpr double kDimDefaultArrowLength = 4.0;
inline constexpr double kDimDefaultProjectionGap = 2.0;
inline constexpr double kDimDefaultProjectionLength = 10.0;

// The symbols a new dimension puts before a diameter and a radius; records written before the
// symbols were stored read "D" for the diameter.
inline constexpr const char* kDimDiameterSymbol = "\xC3\x98";   // the diameter sign, UTF-8
inline constexpr const char* kDimOldDiameterSymbol = "D";
inline constexpr const char* kDimRadiusSymbol = "R";

// Handle codes of the defining points, and the handle hit test's answer.
inline constexpr int kDimHandleCentre = 2;
inline constexpr int kDimHandlePoint = 3;
inline constexpr int kDimHandlePosition = 4;
inline constexpr int kDimHandleHit = 10;
inline constexpr int kDimHandleMiss = -1;

// Points closer than this are one point.
inline constexpr double kDimPointTolerance = 1e-6;

// What the node-pick step records for a drag of the position point: the dimension follows its
// measured arc, or keeps its fixed projection.
inline constexpr int kDimDragFollowsArc = 2;
inline constexpr int kDimDragFixedProjection = 4;
