/*
 * Maps pad command numbers to the kind and angle of a pad. ToolPadOf searches kPadCommands from
 * the top and takes the first match, so a command belongs in one row only. The kind and angle
 * found there select one of the nine remembered pads, and both commands of a pair carry the same
 * values, so they share one.
 */
#pragma once
// The pad commands: one command per pad kind and orientation, twice (the first and the second
// pad menu), with the kind and angle each places.
#include <array>

#include "board/padconst.h"

// The menu twin is not at a fixed offset (33755 - 33414 is 341 for round, 33770 - 33390 is 380 for
// square), so it can't be computed from the first command.
enum PadToolId : int {
    kToolPadRound = 33414,
    kToolPadRoundMenu = 33755,
    kToolPadSquare = 33390,
    kToolPadSquareMenu = 33770,
    kToolPadSmoothHorizontal = 33408,
    kToolPadSmoothHorizontalMenu = 33763,
    kToolPadSmoothVertical = 33411,
    kToolPadSmoothVerticalMenu = 33766,
    kToolPadSharpHorizontal = 33409,
    kToolPadSharpHorizontalMenu = 33764,
    kToolPadSharpVertical = 33419,
    kToolPadSharpVerticalMenu = 33767,
    kToolPadEllipseHorizontal = 33410,
    kToolPadEllipseHorizontalMenu = 33765,
    kToolPadEllipseVertical = 33420,
    kToolPadEllipseVerticalMenu = 33768,
    kToolPadEdgeLeft = 33399,
    kToolPadEdgeLeftMenu = 33775,
    kToolPadEdgeRight = 33402,
    kToolPadEdgeRightMenu = 33777,
    kToolPadEdgeTop = 33401,
    kToolPadEdgeTopMenu = 33778,
    kToolPadEdgeBottom = 33400,
    kToolPadEdgeBottomMenu = 33776,
};

enum PadToolPrompt : int {
    kPromptLocatePad = 380,   // "Locate the pad"
};

struct CPadCommand {
    int command;
    int kind;
    double angle;
};

// Twelve pads times two commands make 24; a new pair needs a larger size, and a size without its
// rows would leave zeroed entries. The four edge angles all lead to remembered pad 8, while
// kPadRect gives 4 at angle 0 and 5 at 90.
inline constexpr std::array<CPadCommand, 24> kPadCommands = {{
    {kToolPadRound, kPadCircular, 0},          {kToolPadRoundMenu, kPadCircular, 0},
    {kToolPadSquare, kPadSquare, 0},           {kToolPadSquareMenu, kPadSquare, 0},
    {kToolPadSmoothHorizontal, kPadRoundRect, 0}, {kToolPadSmoothHorizontalMenu, kPadRoundRect, 0},
    {kToolPadSmoothVertical, kPadRoundRect, 90},  {kToolPadSmoothVerticalMenu, kPadRoundRect, 90},
    {kToolPadSharpHorizontal, kPadRect, 0},    {kToolPadSharpHorizontalMenu, kPadRect, 0},
    {kToolPadSharpVertical, kPadRect, 90},     {kToolPadSharpVerticalMenu, kPadRect, 90},
    {kToolPadEllipseHorizontal, kPadEllipse, 0}, {kToolPadEllipseHorizontalMenu, kPadEllipse, 0},
    {kToolPadEllipseVertical, kPadEllipse, 90},  {kToolPadEllipseVerticalMenu, kPadEllipse, 90},
    {kToolPadEdgeLeft, kPadEdgeConnector, 0},  {kToolPadEdgeLeftMenu, kPadEdgeConnector, 0},
    {kToolPadEdgeRight, kPadEdgeConnector, 180}, {kToolPadEdgeRightMenu, kPadEdgeConnector, 180},
    {kToolPadEdgeTop, kPadEdgeConnector, 270}, {kToolPadEdgeTopMenu, kPadEdgeConnector, 270},
    {kToolPadEdgeBottom, kPadEdgeConnector, 90}, {kToolPadEdgeBottomMenu, kPadEdgeConnector, 90},
}};
