#pragma once
// Turns a cloud of points inside a shape (the midpoints of the spans of the centre-line
// construction) into polylines: chains of near neighbours whose joining segments stay inside,
// a move (node type 0) at the start of each chain and draws (node type 1) after it; then the
// ends of chains are extended to nearby points and chains that turn back are closed.
#include "foundation/dpointtypelist.h"

class CShape;

// Node types of the chained list.
inline constexpr int kChainMove = 0;
inline constexpr int kChainDraw = 1;

// Changes the list in place. joinDistance is the farthest two points are joined over; segments
// that cross the shape's outline are never used. With a non-zero abort mode and the flag set on
// entry nothing happens; the flag is polled after every candidate and ends the work.
void ChainPoints(CDPointTypeListD& list, CShape* shape, double joinDistance, int abortMode, int* abortFlag);
