#pragma once
// A packed device-independent bitmap from the clipboard (its header, colour table and bits)
// made into a bitmap shape.
#include <cstddef>
#include <vector>

#include "platform/base/wintypes.h"

class COSBitmap;

// The packed bitmap framed as a bitmap file: FALSE when its header or colour table do not fit
// the data.
BOOL DibToBitmapFile(const std::vector<BYTE>& dib, std::vector<BYTE>& file);
// A new bitmap shape of the packed bitmap, each pixel 25.4/72 mm, on the layer; null when the
// data cannot be read.
COSBitmap* DibToBitmap(const std::vector<BYTE>& dib, int layerId);
