#pragma once
// String-table ids used by the object model. Each family of ids lives in one header.
#include "platform/base/wintypes.h"

enum FoundationStringId : UINT {
    IDS_CANNOT_CREATE_OBJECT = 20131,   // "Error!  Unable to create new object.  Is hard disk full?"
    IDS_TOO_NEW_VERSION = 20150,        // "It appears that this data is from a later version ..."
    IDS_TOO_MANY_OBJECTS = 20151,       // "Too many objects for this software.  ..."
};
