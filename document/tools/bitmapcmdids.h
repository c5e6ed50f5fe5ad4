#pragma once
// Command and prompt ids of the bitmap commands.
#include "platform/base/wintypes.h"

namespace bitmapcmd {
inline constexpr UINT kEnableTransparency = 33482;
inline constexpr UINT kDisableTransparency = 33484;
inline constexpr UINT kHideWhitePixels = 33860;
inline constexpr UINT kShowWhitePixels = 33861;
inline constexpr UINT kFullColour = 33479;
inline constexpr UINT kMonochrome = 33469;
inline constexpr UINT kGreyScale = 33480;
inline constexpr UINT kInverted = 33609;
inline constexpr UINT kNotInverted = 33611;
inline constexpr int kPromptChangingBitmaps = 696;   // "Changing bitmap settings.  Please wait..."
inline constexpr UINT kVectoriseBitmap = 33470;
inline constexpr UINT kSilhouette = 33490;
inline constexpr int kPromptLocateSilhouette = 393;   // "Locate the bitmap to set to as a silhouette"
inline constexpr int kPromptLocateVectorise = 383;   // "Locate the bitmap for vectorisation"
inline constexpr int kPromptVectorisingStage0 = 20888;   // "Vectorising stage 0.  Please wait..."
inline constexpr UINT kColourProperties = 33494;
inline constexpr UINT kReducePixels = 33471;
inline constexpr UINT kReduceColours = 33468;
inline constexpr int kPromptLocateColourProperties = 392;   // "Locate the bitmap whose colour properties ..."
inline constexpr int kPromptLocateReducePixels = 389;       // "Locate the bitmap for pixel reduction"
inline constexpr int kPromptLocateReduceColours = 390;      // "Locate the bitmap for colour reduction"
inline constexpr int kPromptSortingColours = 699;   // "Sorting colours.  Please wait  (or press [Esc] to abort)..."
inline constexpr int kPromptUpdatingBitmap = 702;   // "Updating bitmap.  Please wait..."
inline constexpr int kPromptReducingSize = 693;     // "Reducing the size of the bitmap"
inline constexpr UINT kMakeSilhouette = 33616;
inline constexpr int kPromptMakingSilhouette = 780;   // "Making silhouette.  Please wait..."
}  // namespace bitmapcmd
