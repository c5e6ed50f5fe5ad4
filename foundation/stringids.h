#pragma once
// String-table ids used by the object model and the geometry. Each family of ids lives in one
// header.
#include "platform/base/frameworkids.h"
#include "platform/base/wintypes.h"

enum FoundationStringId : UINT {
    IDS_ITERATION_TOO_DEEP = 18025,      // "Iteration level too deep.  Approximation has been taken."
    IDS_POINT_OUT_OF_RANGE = 18015,      // "Point required lies outside the coordinate range"
    IDS_CANNOT_CREATE_OBJECT = 20131,    // "Error!  Unable to create new object.  Is hard disk full?"
    IDS_FAILED_TO_LOAD_FILE = 20148,     // "Failed to load file %1"
    IDS_TOO_NEW_VERSION = 20150,         // "It appears that this data is from a later version ..."
    IDS_TOO_MANY_OBJECTS = 20151,        // "Too many objects for this software.  ..."
    IDS_MEMORY_EXCEPTION = 20247,        // "Error!  A memory exception has occured.  Is hard disk full?"
    IDS_EXCEPTION_OCCURRED = 20248,      // "Error!  An exception has occured."
    IDS_FILE_NOT_DELETED = 20256,        // "File could not be deleted"
    // Shared by every dialog that takes a length or an angle.
    IDS_INVALID_POSITIVE_LENGTH = 20169, // "Invalid length value entered.  A value greater than 0 is required."
    IDS_INVALID_POSITIVE_ANGLE = 20170,  // "Invalid angle value entered.  A value greater than 0 is required."
    IDS_INVALID_ANGLE = 20162,           // "Invalid angle"
    // The captions of the line and fill colour dialogs.
    IDS_LINE_COLOUR_TITLE = 18131,       // "Line Colour"
    IDS_FILL_COLOUR_TITLE = 18132,       // "Fill Colour"
    // Grid styles of the drawing settings, in style order, shown by the grid dialog.
    IDS_GRID_STYLE_DOTS = 384,           // "Dots"
    IDS_GRID_STYLE_SMALL_CROSSES = 385,  // "Small crosses"
    IDS_GRID_STYLE_MEDIUM_CROSSES = 386, // "Medium crosses"
    IDS_GRID_STYLE_LARGE_CROSSES = 387,  // "Large crosses"
    IDS_GRID_STYLE_LINES = 388,          // "Lines"
    // The grid dialog refuses axes closer than this (the settings keep to it).
    IDS_GRID_ANGLE_TOO_SMALL = 1039,     // "Angle between grid lines must be at least 5 degrees."
};

// The framework's document prompts, used as default prompts of the save and load reporter.
enum FrameworkPromptId : UINT {
    IDS_PROMPT_INVALID_FORMAT = 61728,       // "Unexpected file format."
    IDS_PROMPT_INVALID_PATH = 61729,         // "%1\nCannot find this file. ..."
    IDS_PROMPT_DISK_FULL = 61730,            // "Destination disk drive is full."
    IDS_PROMPT_ACCESS_READ = 61731,          // "Unable to read from %1, it is opened by someone else."
    IDS_PROMPT_ACCESS_WRITE = 61732,         // "Unable to write to %1, it is read-only or opened by someone else."
};
