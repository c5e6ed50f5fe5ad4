#pragma once
// Shorthands for writing the tool tables: one line per group header and per tool.
#include <span>

#include "shell/tooltables.h"

// A group: its cursor, its picture (small and large alike: the pictures scale) and default.
#define KV_GROUP(cursor, bitmap, defaultCommand) kToolGroupHeader, (cursor), (bitmap), (bitmap), (defaultCommand)
// A tool of a bitmap box.
#define KV_TOOL(command, option, kind, bitmap) (command), (option), (kind), (bitmap), (bitmap)
// A text button: a group of its own holding one tool whose large word is the caption.
#define KV_TEXT_BUTTON(command, caption)                                                        \
    kToolGroupHeader, kCursorTextButton, kBitmapTextFaceSmallUp, kBitmapTextFaceLargeUp, (command), \
    (command), kToolNoOption, 0, kBitmapTextFaceSmallUp, (caption)
// A one-tool group of a bitmap box whose pictures are the tool's own.
#define KV_SINGLE(cursor, command, option, kind, small, large)                               \
    kToolGroupHeader, (cursor), (small), (large), (command), (command), (option), (kind), (small), (large)

#define KV_BITMAP_HEADER                                                                     \
    kBitmapBlankButton, kCursorBlankButton, kBitmapFaceSmallUp, kBitmapFaceSmallDown, kBitmapFaceLargeUp, \
    kBitmapFaceLargeDown
#define KV_TEXT_HEADER                                                                       \
    kBitmapBlankButton, kCursorBlankButton, kBitmapTextFaceSmallUp, kBitmapTextFaceSmallDown, \
    kBitmapTextFaceLargeUp, kBitmapTextFaceLargeDown

std::span<const ToolWord> DrawEditToolTableData();
std::span<const ToolWord> DrawingAidsToolTableData();
std::span<const ToolWord> EditModeToolTableData();
std::span<const ToolWord> PathSegmentToolTableData();
std::span<const ToolWord> PcbLayersToolTableData();
std::span<const ToolWord> CharacterDesignToolTableData();
std::span<const ToolWord> PrintAndCutToolTableData();
