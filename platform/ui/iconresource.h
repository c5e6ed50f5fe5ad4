#pragma once
// The program's icon pictures: resources "icons/<id>.svg" (drawn at any size) or
// "icons/<id>.png", turned into bitmaps with per-pixel alpha for the bars and tool boxes.
#include <vector>

#include "platform/base/wintypes.h"

class CBitmap;
class QImage;

// Renders icon id at width x height into bitmap (premultiplied alpha, transparent where the
// picture leaves the ground). With a tint other than CLR_INVALID the picture's dark lines take
// that colour at their own coverage and light fills drop out: the silhouette a disabled
// button embosses. FALSE when the resources hold no such icon or it cannot be read.
BOOL LoadIconBitmap(CBitmap& bitmap, UINT id, int width, int height, COLORREF tint = 0xFFFFFFFF);
// The same for several tints of one picture from a single rendering: bitmaps[i] takes tints[i].
// Reading and drawing the picture is what costs.
BOOL LoadIconBitmaps(CBitmap* const* bitmaps, const COLORREF* tints, int count, UINT id, int width, int height);
// The silhouette of a picture loaded before (without a tint), as LoadIconBitmap makes it with
// the tint, from the picture's pixels instead of a new rendering. FALSE when it holds none.
BOOL TintIconBitmap(const CBitmap& picture, CBitmap& out, COLORREF tint);
// The plain picture (no tint) as LoadIconBitmap draws it, into an image; safe on any thread.
BOOL RenderIconImage(UINT id, int width, int height, QImage& out);
// Starts drawing, on a worker thread, the plain pictures of ids at width x height not asked for
// before: windows being built ask for their pictures here, and their first paint finds them
// drawn. A picture is drawn once a run and comes out the same as one drawn where it is needed.
void PrepareIconImages(const std::vector<UINT>& ids, int width, int height);
// The plain picture as RenderIconImage draws it: the prepared one when it was asked for (waiting
// for it if need be), else drawn here.
BOOL IconImage(UINT id, int width, int height, QImage& out);
// Whether the resources hold icon id in either form.
BOOL HasIconResource(UINT id);
// Pictures named as bitmap resources are ("icons/<name>.svg" or .png), for the controls that
// load a bitmap by its name: the same drawing as LoadIconBitmap without a tint.
BOOL LoadNamedIconBitmap(CBitmap& bitmap, const char* name, int width, int height);
BOOL HasNamedIconResource(const char* name);
