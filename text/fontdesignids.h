#pragma once
// Messages of font design and font management.
#include "platform/base/wintypes.h"

enum FontDesignMessageId : UINT {
    IDS_FONT_GRID_NOT_SHOWING = 1147,   // "Korvane fonts can only be created when a Font Grid is showing"
    IDS_FONT_GRID_CHANGE_WARNING = 1148,
    IDS_UNSHARED_FONT_EXISTS = 1141,    // "An unshared font of this name already exists.  Please choose another name."
    IDS_SHARED_FONT_EXISTS = 1142,      // "A shared font of this name already exists.  Please choose another name."
    IDS_CANNOT_SHARE_FONT = 1143,
    IDS_CANNOT_UNSHARE_FONT = 1144,
    IDS_UNSHARED_TWIN_EXISTS = 1145,
    IDS_SHARED_TWIN_EXISTS = 1146,
    IDS_FONT_NOT_RENAMED = 1150,        // "File could not be renamed"
    IDS_DELETE_FONT_CAPTION = 754,
    IDS_FONT_REQUEST_REFUSED = 756,
    IDS_CREATING_FONT = 757,            // "Creating Korvane Font.  Please wait..."
    IDS_OVERWRITE_QUESTION = 18037,     // "Overwrite?"
    IDS_DELETE_FONT_QUESTION = 20257,   // "Are you sure you wish to delete the font"
};
