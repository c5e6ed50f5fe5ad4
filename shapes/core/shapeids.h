#pragma once
// String-table ids of the messages raised by the shape model core.
#include "platform/base/wintypes.h"

enum ShapeStringId : UINT {
    IDS_NOT_POSSIBLE = 18000,              // "Not possible"
    IDS_THREE_POINTS_IN_LINE = 18001,      // "The three locating points lie in a straight line. ..."
    IDS_MISSES_LOCATED = 18003,            // "Misses located objects"
    IDS_TANGENT_BETWEEN_POINTS = 18004,    // "Tangent between single points can not be defined"
    IDS_TANGENT_TO_POINT = 18005,          // "Tangent to a single point can not be defined"
    IDS_NORMAL_TO_POINT = 18006,           // "Normal to a single point can not be defined"
    IDS_TANGENT_TO_LINE = 18007,           // "Tangent to a line can not be defined"
    IDS_NORMAL_BETWEEN_POINTS = 18008,     // "Normal between single points can not be defined"
    IDS_SINGLE_POINT_NOT_ALLOWED = 18011,  // "Single point not allowed"
    IDS_NORMAL_UNDEFINED = 18016,          // "Normal to this object is not defined"
    IDS_TANGENT_UNDEFINED = 18017,         // "Tangent to this object is not defined"
    // The reports of a shape operation's result code.
    IDS_TRANSFORM_UNDEFINED = 18112,       // "This transformation has not been defined for an object.  Contact Korvane."
    IDS_COORDINATES_OVER_LIMITS = 18113,   // "Some coordinates have gone over the limits of the system"
    IDS_USER_ABORTED = 18114,              // "Transformation incomplete.  User aborted."
    IDS_LOCATION_FAILED = 18115,           // "Location routine failed"
    IDS_NEW_OBJECT_FAILED = 18116,         // "Failed to create a new object.  Is memory low?"
    IDS_LAYER_WORD = 18133,                // "Layer"
    IDS_USER_SUFFIX = 18476,               // "User"
    IDS_DESC_SOLDER_SIDE = 18480,
    IDS_DESC_COMPONENT_SIDE = 18481,
    IDS_DESC_BOTH_SIDES = 18482,
    IDS_DESC_BOARD_PROFILE = 18483,
    IDS_DESC_SILK_SCREEN = 18484,
    IDS_DESC_PICTURE = 18485,
    IDS_DESC_SCHEMATIC = 18486,
    IDS_DESC_DRAWING = 18487,
    IDS_DESC_GRAPHICS = 18489,
    IDS_DESC_CUT_LINES = 18490,
    IDS_DESC_MAKE_SOLDER_SIDE = 18496,
    IDS_DESC_MAKE_COMPONENT_SIDE = 18497,
    IDS_NEW_OBJECT_MEMORY_LOW = 20255,     // "Failed to create a new object.  Memory low."
};

// Names of the drawing's default pad sizes; the board's pads name their sizes by these too.
enum PadNameId : UINT {
    IDS_PAD_SMALL = 18416,
    IDS_PAD_MEDIUM = 18417,
    IDS_PAD_LARGE = 18418,
    IDS_PAD_EXTRA_SMALL = 18422,
    IDS_PAD_EXTRA_LARGE = 18423,
};
