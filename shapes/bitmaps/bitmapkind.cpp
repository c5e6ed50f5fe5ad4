/*
 * Pairs the runtime class of COSBitmap with its type code, built afresh per call.
 */
#include "shapes/bitmaps/bitmapkind.h"

#include "shapes/bitmaps/osbitmap.h"

CKindDescriptor BitmapDescriptor() { return {RUNTIME_CLASS(COSBitmap), kTypeCodeOSBitmap}; }
