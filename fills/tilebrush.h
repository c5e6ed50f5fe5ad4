#pragma once
// The texture brush that the texture and pattern fills paint with: one picture of iw x ih
// pixels per tile, the tiles starting at the shape's reference point plus the tile offset.
#include "fills/tilefillvar.h"

namespace Gdiplus {
class Image;
}

// Makes the brush and hands it to the context; FALSE when none could be made.
BOOL MakeTileTextureBrush(CDrawParams* ctx, const CTileFillVar& fill, const CDPoint& reference,
                          const CTileFrame& frame, Gdiplus::Image* picture);
