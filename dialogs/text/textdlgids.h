#pragma once
// The ids the text dialogs, their templates and their callers agree on: templates, controls,
// help prompts, list texts and messages.
#include "platform/base/wintypes.h"

// Dialog templates.
enum TextDialogTemplate : UINT {
    kTemplateTextEntry = 18000,
    kTemplateTextLinear = 18202,
    kTemplateTextPath = 18203,
    kTemplateTextSpacing = 18204,
    kTemplateCharEffects = 18206,
    kTemplateTextDimension = 18207,
    kTemplateTextSettings = 20251,
    kTemplateOpenFont = 20252,
    kTemplateTextSettingsReduced = 20253,
    kTemplateAddCharacters = 20254,
};

// Help prompts shown while a dialog is up.
enum TextDialogPromptId : int {
    kPromptCharacterSettings = 18079,   // "Enter character settings"
    kPromptEnterText = 18080,           // "Enter text"
    kPromptTextPath = 18081,            // "Enter parameters for text along a path"
    kPromptTextLinear = 18082,          // "Enter parameters for linear text"
    kPromptCharEffects = 18084,         // "Enter character effects"
    kPromptTextSpacing = 18085,         // "Enter spacing parameters"
};

// Messages and texts of the text dialogs. The shared and missing font marks, the colour
// dialogs' titles, "Invalid value" and the point-size unit have their homes elsewhere.
enum TextDialogStringId : UINT {
    kStrMissingOutlineFont = 800,       // "N.B.  The text was originally drawn in a missing Outline font called"
    kStrMissingVectorFont = 801,        // "N.B.  The text was originally drawn in a missing Korvane font called"
    kMsgNoTextEntered = 18029,          // "No text entered"
    kStrHeightCapital = 18096,          // "Actual height of 'M'"
    kStrHeightTypographical = 18097,    // "Typographical size"
    kStrSpacingKerned = 18098,          // "Kerned (+% of <Space>)"
    kStrSpacingProportional = 18099,    // "Proportional (+% of <Space>)"
    kStrSpacingFixed = 18100,           // "Fixed"
    kStrLineSpacingPercent = 18101,     // "% of default"
    kStrLineSpacingActual = 18102,      // "Actual space"
    kStrLineSpacingTypographical = 18103,   // "% of typographical size"
    kStrAlignLeft = 18104,              // "Align left"
    kStrAlignCentred = 18105,           // "Centered"
    kStrAlignRight = 18106,             // "Align right"
    kStrAlignJustified = 18107,         // "Justified"
    kStrScriptNormal = 18108,           // "Normal"
    kStrScriptSubscript = 18109,        // "Subscript"
    kStrScriptSuperscript = 18110,      // "Superscript"
    kStrPreviewLoading = 20041,         // "Loading..."
};

// Text Entry.
enum TextEntryControl : UINT {
    kCtlTextEdit = 18121,
    kCtlTextSettings = 18126,            // "Settings..."
    kCtlTextDrawButton = 18129,
};

// The placement dialogs.
enum TextPlacementControl : UINT {
    kCtlLinearOrientation = 18104,
    kCtlLinearSlope = 18124,
    kCtlLinearX = 18135,
    kCtlLinearY = 18139,
    kCtlLinearAligned = 18229,
    kCtlPathType = 18223,
    kCtlPathPosition = 18224,
    kCtlPathFromPath = 18225,
    kCtlPathAlong = 18226,
    kCtlPathFit = 18227,
    kCtlDimPerpendicular = 18233,
    kCtlDimAlong = 18234,
};

// Character Effects.
enum CharEffectsControl : UINT {
    kCtlEffectsAngle = 18104,
    kCtlEffectsSlant = 18124,
    kCtlEffectsScript = 18134,
    kCtlEffectsShiftX = 18202,
    kCtlEffectsShiftY = 18205,
    kCtlEffectsShiftXLabel = 18207,
    kCtlEffectsShiftYLabel = 18208,
    kCtlEffectsAngleLabel = 18216,
    kCtlEffectsSlantLabel = 18217,
    kCtlEffectsScriptLabel = 18218,
    kCtlEffectsFlipped = 18221,
};
// Text Spacing.
enum TextSpacingControl : UINT {
    kCtlSpacingWidth = 18123,
    kCtlSpacingLineList = 18127,
    kCtlSpacingWord = 18128,
    kCtlSpacingChar = 18131,
    kCtlSpacingCharList = 18132,
    kCtlSpacingLine = 18133,
    kCtlSpacingWidthLabel = 18211,
    kCtlSpacingCharLabel = 18212,
    kCtlSpacingWordLabel = 18213,
    kCtlSpacingLineLabel = 18214,
    kCtlSpacingWidthUnit = 18219,
    kCtlSpacingWordUnit = 18220,
};

// Text Settings.
enum TextSettingsControl : UINT {
    kCtlFontVectorList = 4367,
    kCtlFontKindOutline = 4369,
    kCtlFontKindVector = 4370,
    kCtlFontPreview = 4373,
    kCtlFromLabel = 4391,
    kCtlFromList = 4393,
    kCtlToList = 4394,
    kCtlToLabel = 4395,
    kCtlOverwrite = 4399,
    kCtlShadowCheck = 4416,
    kCtlShadowX = 4417,
    kCtlShadowY = 4418,
    kCtlShadowXSpin = 4419,
    kCtlShadowYSpin = 4420,
    kCtlShadowLineColour = 4424,
    kCtlShadowLineSwatch = 4425,
    kCtlShadowRightUp = 4426,
    kCtlShadowLeftUp = 4427,
    kCtlShadowLeftDown = 4428,
    kCtlRangeGroup = 4433,
    kCtlFillReset = 4440,
    kCtlLineReset = 4441,
    kCtlShadowRightDown = 4444,
    kCtlShadowIcon = 4445,
    kCtlFillIndividually = 4446,
    kCtlFillIndividuallyLabel = 4581,
    kCtlShadowXLabel = 4601,
    kCtlShadowXUnit = 4602,
    kCtlShadowYLabel = 4603,
    kCtlShadowYUnit = 4604,
    kCtlAttributesGroup = 4609,
    kCtlShadowGroup = 4614,
    kCtlMissingFontNote = 4615,
    kCtlTextHeight = 18122,
    kCtlTextAlignment = 18125,
    kCtlTextHeightMode = 18130,
    kCtlSetDefaults = 18165,
    kCtlHeightLabel = 18210,
    kCtlAlignmentLabel = 18215,
    kCtlCharacters = 18230,
    kCtlSpacing = 18231,
    kCtlPosition = 18232,
    kCtlShadowFillColour = 18241,
    kCtlShadowFillSwatch = 18242,
    kCtlApply = 1026,
};

// The icons of the four shadow directions follow this one, in the order of the direction buttons.
inline constexpr UINT kIconShadowDirection = 4101;
// The preview button's own command: lay the sample out again from the text in lParam.
inline constexpr UINT kCmdFontPreviewUpdate = 33605;

// Limits of the typed values.
inline constexpr double kTextHeightLimit = 99999.0;
inline constexpr double kShadowPercentMax = 100.0;
inline constexpr double kShadowPercentFallback = 5.0;
inline constexpr double kSlopeLimit = 85.0;
inline constexpr double kWidthPercentMin = 1.0;
inline constexpr double kWidthPercentMax = 9999900.0;
