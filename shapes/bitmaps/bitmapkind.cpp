#include "shapes/bitmaps/bitmapkind.h"

#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/shapekinds.h"

// A picture has no edges of its own to intersect: it joins no pair of the intersection table.
void RegisterBitmapKind() { RegisterShapeKind(RUNTIME_CLASS(COSBitmap)); }
