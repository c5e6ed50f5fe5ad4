#pragma once
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"

// The commands, settings commands and prompts of the point and construction-point tools.
enum ConstructionPointCommandId : int {
    kToolConstructionPoint = 32945,
    kToolPointsAlong = 32947,
    kToolPointsDividing = 32948,
    kToolPointsAround = 32950,
    kToolPointAtIntersection = 33206,
    kToolSinglePoint = 33261,
    kToolSinglePointMenu = 33882,
};

enum ConstructionPointSettingsId : int {
    kSettingsPointsAlong = 33277,
    kSettingsPointsDividing = 33278,
    kSettingsPointsAround = 33279,
};

// The prompts "Locate point" and "Locate object" are the line and round tools' own, "Locate
// arc or circle" the radial dimensions'.
enum ConstructionPointPromptId : int {
    kPromptLocateIntersection = 374,    // "Locate intersection"
};

// The style of a point: a single point, or a construction point.
inline constexpr int kPointStyleSingle = 0;
inline constexpr int kPointStyleConstruction = 1;
