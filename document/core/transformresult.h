#pragma once
// The message that tells a transform's result code (kResult..., shapes/core/shapeconst.h); 0
// for the codes that tell nothing.
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"

inline int TransformResultMessage(int code)
{
    switch (code) {
    case kResultNoMemory: return IDS_NEW_OBJECT_FAILED;
    case kResultCannotApply: return IDS_COORDINATES_OVER_LIMITS;
    case kResultNotSupported: return IDS_TRANSFORM_UNDEFINED;
    case kResultAborted: return IDS_USER_ABORTED;
    case kResultLocateFailed: return IDS_LOCATION_FAILED;
    default: return 0;
    }
}
