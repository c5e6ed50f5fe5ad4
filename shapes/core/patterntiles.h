#pragma once
// Tiled fills (patterns and tiled gradients) realised as shapes: copies of one tile laid out in
// rows and columns over the shape and clipped by its outline. No shape keeps them: the outputs
// that carry a pattern as shapes (the paper, plots, vector files) lay them for the one draw,
// and Explode hands them out as the fill's own shapes.

// Bound on the tiles of one fill: a tile tiny against the shape must not fill memory or hold an
// output for minutes; such a fill is painted as a fill, and Explode leaves it as one.
inline constexpr double kMaxFillTiles = 20000.0;
// BuildPatternTiles answers this when the fill cannot be laid out as shapes.
inline constexpr int kTilesNotLaidOut = -1;
