#pragma once
// Helpers that the kinds' overrides share and that are not operations of a shape.
#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"

class CAttach;
class CIntersectParams;
class CLine;

// Offers a point of the given attach kind to the attach search: a point in the search's
// exclusion list is refused; otherwise it is taken when nearer the cursor than the best so far.
// TRUE when taken.
BOOL OfferAttachPoint(CAttach* attach, const CDPoint& point, int kind, CIntersectParams* ctx);

// Deletes the line at the index of a construction's output array and closes the gap; the count
// and the index go down by one, so that a loop over the array continues at the next line.
void RemoveLineAt(CLine** lines, int* index, int* count);
