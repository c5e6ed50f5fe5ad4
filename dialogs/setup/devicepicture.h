#pragma once
// The picture the Layout dialog shows of the device a sheet is laid out for: a line drawing of
// the kind of machine with its material on it, upright or turned as the sheet goes out.
#include "platform/base/wintypes.h"

class CDC;

enum class DevicePictureKind {
    Plotter,         // a pen on a gantry over a flat bed
    RollCutter,      // a knife over media fed from a roll
    Engraver,        // a spindle on a gantry over a bed
    Mill,            // a spindle in a closed machine over its table
    DesktopCutter,   // a small cutter taking a strip of media
};

struct DevicePicture {
    const char* name;   // the picture's resource name ("PLOTU", "CAMM2RU" ...)
    DevicePictureKind kind;
    bool turned;        // the material lies turned on the machine
};

// The picture of a device of the layout style with the Rotated box as it stands.
DevicePicture DevicePictureOf(int layoutStyle, BOOL rotated);

// Draws the picture filling box, on a white ground.
void DrawDevicePicture(CDC& dc, const RECT& box, const DevicePicture& picture);

// Draws the rotary attachment filling box, on a white ground: a cylinder on its rollers with the
// band round it that the sheet becomes.
void DrawRotaryPicture(CDC& dc, const RECT& box);
