#pragma once
// Painting shared by the tool boxes and their fly-outs: the system colours they draw with,
// raised and sunken button cells, and icons in their normal and embossed (disabled) forms.
#include "platform/base/wintypes.h"

class CBitmap;
class CDC;

// The colours of the desktop scheme the boxes paint in.
namespace kv_tool_colours {
inline constexpr COLORREF kWindowFrame = RGB(0, 0, 0);
inline constexpr COLORREF kActiveCaption = RGB(0, 84, 227);
inline constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kButtonShadow = RGB(172, 168, 153);
inline constexpr COLORREF kButtonFace = RGB(236, 233, 216);
inline constexpr COLORREF kGrayText = RGB(172, 168, 153);
inline constexpr COLORREF kEmbossLight = RGB(255, 255, 255);
inline constexpr COLORREF kEmbossShadow = RGB(128, 128, 128);
inline constexpr int kDownDarkening = 32;
}

// The face of a pressed button: the button face darkened by 32 in each channel.
COLORREF DownFaceColour();

void DrawRaisedCell(CDC* dc, int x, int y, int w, int h);
void DrawSunkenCell(CDC* dc, int x, int y, int w, int h);
// Draws an icon bitmap (with alpha) at x, y in its own size.
void DrawIconBitmap(CDC* dc, int x, int y, CBitmap& bitmap);
// The disabled look: the light silhouette one pixel down and right, the shadow in place.
void DrawEmbossedIcon(CDC* dc, int x, int y, CBitmap& light, CBitmap& shadow);
