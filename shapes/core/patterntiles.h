#pragma once
// Tiled fills (patterns and tiled gradients) realised as shapes: copies of one tile laid out in
// rows and columns over the shape and clipped by its outline. Explode hands these out as the
// fill's own shapes.

// Bound on the tiles of one fill: a tile tiny against the shape must not fill memory; such a
// fill is left as a fill.
inline constexpr double kMaxFillTiles = 20000.0;
// BuildPatternTiles answers this when the fill cannot be laid out as shapes.
inline constexpr int kTilesNotLaidOut = -1;
