#pragma once
// The resolution a picture's files say, apart from the picture itself: only pictures that are
// written out (an exported drawing) carry one.
class CKVImage;

// The picture files written from the picture say this many dots per inch (PNG, JPEG, BMP and
// TIFF carry it; GIF has no place for it). Nothing happens to an empty picture or a resolution
// that is not a positive number.
void SetPictureResolution(CKVImage& image, double dotsPerInch);
