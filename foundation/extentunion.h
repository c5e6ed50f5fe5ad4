#pragma once
// The extent of several things built one extent at a time: the first is taken as it is, later
// ones are united with it. A rectangle's own union counts an empty rectangle as the point
// (0, 0), so a first extent united with the empty start would wrongly reach the origin.
#include "foundation/drect.h"

// any tells whether extent holds an earlier extent yet; it is set.
template <class Flag>
void AddToExtent(CDRect& extent, Flag& any, const CDRect& next)
{
    if (any)
        extent.UnionWith(next);
    else
        extent = next;
    any = true;
}
