#pragma once
// Values of the picture shape: colour modes, defaults, record layout and message ids.
#include "platform/base/wintypes.h"

enum BitmapColourMode : int {
    kBitmapFullColour = 0,
    kBitmapBlackWhite = 1,
    kBitmapGreyscale = 2,
};

// Which picture a pixel cache was read from.
enum BitmapCacheKind : int {
    kCacheNone = -1,
    kCacheImage = 0,
    kCacheFull = 1,
    kCacheBlackWhite = 2,
    kCacheGrey = 3,
};

inline constexpr COLORREF kBitmapWhite = 0xFFFFFF;
inline constexpr COLORREF kBitmapBlack = 0x000000;
inline constexpr int kDefaultKeyTolerance = 32;
inline constexpr int kDefaultBwThreshold = 120;
// The luminance scale of the colour modes ends here (hue, luminance, saturation in 0..240).
inline constexpr int kLuminanceMax = 240;
inline constexpr int kChannelMax = 255;
inline constexpr int kColourGroups = 16;

// The picture's own record versions: 5 is written, 1 to 5 are read.
inline constexpr WORD kBitmapRecordVersion = 5;
inline constexpr WORD kBitmapRecordOldest = 1;
inline constexpr WORD kBitmapRecordFirstColourMode = 3;
inline constexpr WORD kBitmapRecordFirstStorageWord = 4;
// How the pixels of a record are stored (the application's bitmap-storage setting).
inline constexpr int kStorageRaw = 0;
inline constexpr int kStorageBmp = 1;
inline constexpr int kStorageJpeg = 2;
// The storage word written for a non-zero setting whose low 16 bits are 0: the reader must see
// an encoded block behind it.
inline constexpr WORD kStorageWordEncoded = kStorageBmp;

// The locate mode under which pictures are picked.
inline constexpr int kLocateModeBitmaps = 17;

// Rotation in the transforms: degrees times this pi over 180.
inline constexpr double kBitmapPi = 3.1415926535;
// Matrix terms below this count as zero (rotation, shear and scale tests).
inline constexpr double kMatrixTermEpsilon = 1e-6;

// Message ids.
inline constexpr UINT IDS_BITMAP_LOAD_FAILED = 20242;   // "Failed to load bitmap.  The file is of an unexpected format."
inline constexpr UINT IDS_BITMAP_COPY_FAILED = 20253;   // "The Windows call CopyImage failed.  Is memory low?"
