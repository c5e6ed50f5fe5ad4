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
}  // namespace bitmapcmd
