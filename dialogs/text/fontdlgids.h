/*
 * Numbers that tie the font dialogs' code to their templates, controls and help prompts; a value
 * here must match the resource it names.
 */
#pragma once
// Templates, controls and help prompts of the font management and font design dialogs.
#include "platform/base/wintypes.h"

enum FontDialogTemplate : UINT {
    kTemplateSaveFont = 4104,
    kTemplateManageFonts = 4105,
    kTemplateRenameFont = 4106,
    kTemplateFontShare = 4107,
    kTemplateFontFrames = 4108,
    kTemplateCharacterCells = 4110,
    kTemplateMissingFonts = 4125,
};

// Control numbers need to be unique only within one dialog. 4251 serves as kCtlFontName,
// kCtlBaseLine and kCtlLeftAbs, each looked up in a different template, so two of these must not
// meet in one dialog.
enum FontDialogControl : UINT {
    kCtlFontName = 4251,          // Save As Font's name, Rename's new name, the left space (abs)
    kCtlShareFont = 4385,
    kCtlFontList = 4383,
    kCtlFontSample = 4373,
    kCtlRenameFont = 4382,
    kCtlDeleteFont = 4015,
    kCtlShareButton = 4386,
    kCtlShared = 4387,
    kCtlNotShared = 4388,
    kCtlFirstCode = 4400,
    kCtlLastCode = 4401,
    kCtlFrameWidth = 4423,
    kCtlCellOffset = 4422,
    kCtlBaseLine = 4251,
    kCtlTopLine = 4403,
    // The mode buttons are not numbered in a row, so code walks them through a table instead of
    // counting up from the first.
    kCtlModeCentre = 4404,
    kCtlModeAbsolute = 4406,
    kCtlLeftAbsOn = 4407,
    kCtlLeftAbs = 4251,
    kCtlRightAbsOn = 4408,
    kCtlRightAbs = 4409,
    kCtlModePercent = 4411,
    kCtlLeftPercentOn = 4412,
    kCtlRightPercentOn = 4413,
    kCtlLeftPercent = 4414,
    kCtlLeftPercentSpin = 4415,
    kCtlRightPercent = 4416,
    kCtlRightPercentSpin = 4417,
    kCtlModeDynamic = 4448,
    kCtlMissingOutlineFonts = 4521,
    kCtlMissingVectorFonts = 4522,
};

enum FontDialogPrompt : int {
    kPromptSaveFont = 750,
    kPromptManageFonts = 751,
    kPromptRenameFont = 753,
    kPromptFontFrames = 33594,
    kPromptCharacterCells = 33599,
    kPromptMissingFonts = 18505,
};
