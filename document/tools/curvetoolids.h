#pragma once
// The numbers of the Bezier curve tools: their prompts, their rubber bands and the grey pen of
// the working curve.
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"

namespace curvetools {

enum CurveToolPromptId : int {
    kPromptStartPoint = kPromptLocateStart,
    kPromptNextOrFinish = kPromptLocateNext,
    kPromptNextPoint = 347,       // "Locate next point"
    kPromptStartTangent = 348,    // "Locate any point on start tangent"
    kPromptEndTangent = 349,      // "Locate any point on end tangent"
    kPromptCalculating = IDS_PROMPT_CALCULATING,
};

// Rubber-band kinds besides the line tools' point and line: the smooth piece through the cursor,
// the first piece leaving along the start tangent, the end tangent aimed at.
inline constexpr int kRubberPointOnly = kRubberStartPoint;
inline constexpr int kRubberSmooth = 38;
inline constexpr int kRubberStartTangent = 39;
inline constexpr int kRubberEndTangent = 40;

inline constexpr COLORREF kGreyCursorColour = 0x808080;

// The path engine: its types, the rubber band of the next segment, and the segment kinds of the
// Path Segment commands (the odd ones close the path when it is finished).
inline constexpr int kPathLinearTrackArea = 1;
inline constexpr int kPathCompound = 5;
inline constexpr int kPathBezierDoubleLine = 8;          // free ends
inline constexpr int kPathTangentBezierDoubleLine = 9;   // end tangents
inline constexpr int kPathClosedBezierDoubleLine = 10;
inline constexpr int kPathCompoundTrack = 12;
inline constexpr int kPathCompoundTrackArea = 13;
inline constexpr int kRubberPathSegment = kRubberKindPathSegment;
// The Bezier double line paths, which no menu offers.
inline constexpr int kToolBezierDoubleLineClosed = 33363;
inline constexpr int kToolBezierDoubleLine = 33364;
inline constexpr int kToolTangentBezierDoubleLine = 33366;
enum SegmentKind : int {
    kSegLine = kPathSegLineOpen,
    kSegLineClose = kPathSegLineClose,
    kSegBezier = 2,
    kSegBezierClose = 3,
    kSegArc = 4,
    kSegArcClose = 5,
    kSegNewSubPath = 6,
};

}  // namespace curvetools
