#pragma once
// Readers of stored drawings and fonts refuse a number that is not finite: a NaN or an infinity
// would poison every extent, frame and layout computed from it, so the file is refused as
// malformed before the value is used.
#include <cmath>
#include <initializer_list>

#include "platform/base/exceptions.h"

inline void RequireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            AfxThrowArchiveException(CArchiveException::badIndex);
}
