#pragma once
// How pictures store their pixels when a drawing is written: raw 24-bit pixels (0), a BMP file
// (1) or a JPEG file (any other value). The application sets it from the user's choice before
// each save; the picture records read it.
int BitmapStorageSetting();
void SetBitmapStorageSetting(int storage);
