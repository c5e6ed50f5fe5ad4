#pragma once
// Commands, prompts and rubber-band kinds of the dimension tools.
#include "document/core/docids.h"
#include "document/tools/lineids.h"    // the leader's prompt
#include "document/tools/roundids.h"   // the located points and lines

enum DimToolCommand : int {
    kToolDimParallel = 32913,
    kToolDimHorizontal = 32914,
    kToolDimVertical = 32915,
    kToolDimRadius1 = 32916,
    kToolDimDiameter1 = 32917,
    kToolDimAngular = 32918,
    kToolDimRadius2 = 33227,
    kToolDimDiameter2 = 33228,
    kToolDimLeader = 33229,
};

// Besides the points and lines of the round tools' prompts and the line engine's next point:
enum DimToolPrompt : int {
    kPromptDimLine = 339,          // "Locate dimension line"
};

enum DimToolRubberKind : int {
    kRubberDimFirst = 1,           // the first point or pick is located freely
    kRubberDimToSecond = 3,        // a line from the first point to the cursor
    // The dimension ghost's position point follows the cursor (the snapping's constraint step).
    kRubberDimLine = 74,
    kRubberDimLineInArc = 75,        // turned into the measured arc's span first
    kRubberDimLineFixed = 76,        // with projection lines of fixed length
    kRubberDimLineFixedInArc = 77,
};

// Steps of the placing tools: the start, then what each click takes.
enum DimToolStep : int {
    kDimStepStart = 0,
    kDimStepFirst = 1,
    kDimStepSecond = 2,
    kDimStepThird = 3,
};
