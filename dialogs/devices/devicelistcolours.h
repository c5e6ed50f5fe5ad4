#pragma once
// The system colours the owner-drawn lists of the device set-up dialogs paint with.
#include "platform/base/wintypes.h"

inline constexpr COLORREF kListWindowColour = RGB(255, 255, 255);
inline constexpr COLORREF kListWindowTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kListHighlightColour = RGB(0, 120, 215);
inline constexpr COLORREF kListHighlightTextColour = RGB(255, 255, 255);
inline constexpr COLORREF kListGrayTextColour = RGB(109, 109, 109);
inline constexpr COLORREF kListFocusColour = RGB(0, 0, 0);
inline constexpr COLORREF kListSwatchOutline = RGB(0, 0, 0);
