#pragma once
// Prompts, rubber-band kinds and chain types of the line tools. The rubber-band kinds are the
// contract with the snapping engine and the views, which number them in docids.h.
#include "document/core/docids.h"

enum LinePrompt : int {
    kPromptLocateStart = 296,   // "Locate start point"
    kPromptLocateEnd = 297,     // "Locate end point"
    kPromptLocateNext = 345,    // "Locate next point (Double click left, or click right to finish)"
    kPromptLocateLineNearEnd = 316,   // "Locate line near end for angle"
    kPromptLocateLineAsRequired = 307,   // "Locate line, as required."
    kPromptLocatePointOnArc = 308,       // "Locate point on arc or circle"
    kPromptLocatePointOnObject = 309,    // "Locate point on line, arc or circle"
    kPromptLocatePoint = 305,            // "Locate point"
    kPromptLocateContactPoint = 306,     // "Locate contact point on object (approx.)"
    // arc and circle tools
    kPromptLocateFirstContactPoint = 301,    // "Locate contact point on first object (approx.)"
    kPromptLocateSecondContactPoint = 302,   // "Locate contact point on second object (approx.)"
};

enum LineRubberKind : int {
    kRubberStartPoint = 1,      // the start is located freely
    kRubberFixedLength = kRubberKindFixedLength,     // a line of the fixed length turns towards the cursor
    kRubberFixedLine = kRubberKindRepositionGhost,       // a line of fixed length and angle hangs on the cursor
    kRubberLine = kRubberKindGhostEnd,           // the end follows the cursor
    kRubberAlongFreeLine = kRubberKindAlongGhost,  // the end slides along the free line of the given angle
    kRubberChooseByStart = kRubberKindNearestGhostStart,  // the ghost whose start is nearest the cursor is chosen
    kRubberChooseByEnd = kRubberKindNearestGhostEnd,    // the ghost whose end is nearest the cursor is chosen
    kRubberEndOnNearestGuide = kRubberKindEndOnNearestGuide,   // the end slides on the nearer of two construction lines
};

// Constructions of the line tools: two free lines through a line's end, or four lines of a
// given length at the angle to the line and to its reverse.
inline constexpr int kAngledFreeLines = 2;
inline constexpr int kAngledLines = 4;

enum LineChainType : int {
    kChainSeparateLines = 0,
    kChainOpenPolyline = 1,
    kChainClosedPolyline = 2,
    kChainLeader = 4,   // a dimension leader, finished by the leader tool with its text
    kChainTrack = 5,
};

// The line engine leaves a finished leader at this step for the leader tool.
inline constexpr int kLineStepLeaderDone = 6;

enum LineContext : int {
    kLineContextNone = 0,
    kLineContextStart = 1,
    kLineContextEnd = 2,
    kLineContextFixed = 3,
};

enum LineEngineStep : int {
    kLineStepStart = 0,
    kLineStepFirstPoint = 1,
    kLineStepSecondPoint = 2,
    kLineStepContinue = 3,
    kLineStepNextPoint = 4,
    kLineStepNextPointFixed = 5,
};
