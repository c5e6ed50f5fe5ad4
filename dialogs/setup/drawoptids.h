#pragma once
// Templates and controls of the Drawing Area and Border Styles dialogs.
#include <cstddef>

#include "platform/base/wintypes.h"

enum DrawingAreaDialogId : UINT {
    kDrawAreaTemplate = 174,          // "Drawing Area"
    kDrawAreaBoardTemplate = 20300,   // the board edition's: the sheet is the board area
    kDrawAreaPrompt = 33042,
    kCtlAreaBorderStyle = 144,        // "Board area border style..."
    kCtlGuideBorderStyle = 147,       // "Design guide border style..."
    kCtlHideGuide = 675,
    kCtlOriginSize = 699,
    kCtlOriginColour = 380,
    kCtlDrawAreaDefaults = 373,
    kCtlAreaBorderSample = 152,
    kCtlGuideBorderSample = 155,
    kCtlDrawAreaPreview = 156,
    kCtlBackdropChoose = 141,         // "Backdrop..."
    kCtlBackdropSample = 4253,
    kBorderStylesTemplate = 175,      // "Border Styles"
};

// The colour buttons and their swatches: sheet area, its border, design guide, its border,
// origin, font design frame, inner border and border.
inline constexpr std::size_t kDrawAreaColourCount = 8;
inline constexpr UINT kDrawAreaColourButtons[kDrawAreaColourCount] = {142, 143, 145, 146, 380, 149, 159, 148};
inline constexpr UINT kDrawAreaColourSwatches[kDrawAreaColourCount] = {150, 151, 153, 154, 381, 158, 160, 157};

// The border styles offered, as kind and width, with their radios.
struct CBorderStyle {
    int kind = 0;        // 0 none, 1 a solid band, 2 an outline with a shadow band
    double width = 0.0;  // pixels
};
inline constexpr std::size_t kBorderStyleCount = 6;
inline constexpr CBorderStyle kBorderStyles[kBorderStyleCount] = {{0, 0}, {1, 1}, {1, 3}, {2, 2}, {2, 4}, {2, 6}};
inline constexpr UINT kBorderStyleRadios[kBorderStyleCount] = {162, 164, 166, 168, 170, 172};
inline constexpr UINT kBorderStyleSamples[kBorderStyleCount] = {161, 165, 163, 167, 169, 171};
