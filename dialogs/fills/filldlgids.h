/*
 * Names the resource numbers and limits that the fill dialogs work with: templates, prompts and
 * texts, file kinds and dialog controls. The numbers have to equal those in the dialog and string
 * resources, because a lookup such as GetDlgItem(kCtlBfLocateOrigin) finds a control by its number
 * alone. A control number has to be unique only within one dialog: 18120 is the fill sample in
 * both control enums here. The enums are unscoped, so all enumerators share one scope, and
 * prefixes such as Grad, Tex, Pat and Bf keep them apart.
 */
#pragma once
// Templates, controls and texts of the "Fill Settings" and "Boundary Fill Settings" dialogs.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

// The wide layout (pages side by side) and the compact one (pages stacked): same controls.
inline constexpr UINT kTemplateFillWide = 20262;
inline constexpr UINT kTemplateFillCompact = 20306;
inline constexpr UINT kTemplateFillMatrix = 20239;
// Boundary fill settings: every control; without "Locate hatch origin"; without the line too.
inline constexpr UINT kTemplateBoundaryFill = 18262;
// CFlSelDlg looks the "Locate hatch origin" box up both when it opens and on OK, and skips it when
// the lookup gives no button. With this template LocateHatchOrigin therefore keeps the value the
// caller set.
inline constexpr UINT kTemplateBoundaryFillNoOrigin = 18295;
inline constexpr UINT kTemplateBoundaryFillNoLine = 18395;

// Members set from an IDS_ name follow the shared string table when an id changes there; the
// literal numbers have to be kept in step with the resources by hand.
enum FillDlgStringId : int {
    kPromptFillStyle = 33027,            // "Set fill style"
    kPromptBoundaryFill = 33154,         // "Set the fill routine parameters"
    kStrFillInvalidValue = IDS_INVALID_VALUE,
    kStrFillInvalidAngle = IDS_INVALID_ANGLE,
    kStrFillSaveTitle = 18440,           // "Save Fill"
    kStrFillLoadTitle = 18441,           // "Load Fill"
    // Held without a dot, while the filter text that follows spells out the whole pattern *.fil.
    kStrFillExtension = 18442,           // "fil"
    // Filter texts are pairs of shown name and pattern, parted by single bars and closed by two.
    // Here "Fill Files (*.fil)" is what the user reads and *.fil is what selects the files;
    // dropping the closing bars would break the list.
    kStrFillFilter = 18443,              // "Fill Files (*.fil)|*.fil||"
    kStrTextureLoadTitle = 18444,        // "Load Texture"
    kStrTextureFilter = 18445,
    kStrPatternLoadTitle = 18446,        // "Load Pattern"
    kStrPatternFilter = 18447,
    // Lies far from the neighbouring 184xx numbers, so the texts cannot be walked as one range.
    kStrTextureExtension = 778,          // "bmp"
    kStrPatternExtension = 18448,        // "osd"
    kStrFillColourCaption = IDS_FILL_COLOUR_TITLE,
    kStrLineColourCaption = IDS_LINE_COLOUR_TITLE,
};

// Which file the shared load and save code handles.
enum FillFileKind : int {
    // The values skip 13, so they serve as labels to compare with and not as indexes into a table.
    kFillFileFill = 12,
    kFillFileTexture = 14,
    kFillFilePattern = 15,
};

enum FillDlgControl : UINT {
    // Kind choice, sample and frame buttons.
    kCtlKindNone = 18185, kCtlKindSolid = 18191, kCtlKindHatch = 18197,
    // The six kind ids are neither consecutive nor in kind order (18185, 18191, 18197, 4118, 4260,
    // 4120), so a kind cannot be worked out from an id by subtraction, nor the group handled as a
    // range.
    kCtlKindGraduated = 4118, kCtlKindTexture = 4260, kCtlKindPattern = 4120,
    kCtlFillSample = 18120,
    kCtlTransformedLabel = 4349, kCtlDetails = 4351,
    kCtlSampleWidthLabel = 4318, kCtlSampleWidth = 4319,
    kCtlLoadFill = 4242, kCtlSaveFill = 4241,
    kCtlFillSetDefaults = 852,
    kCtlMatchCurrent = 4451, kCtlMatchText = 4449, kCtlMatchBoundary = 4450,
    kCtlFillApply = 4134,
    // Solid page.
    kCtlSolidFrame = 4246, kCtlSolidColour = 4124, kCtlSolidSwatch = 4125, kCtlCncFrame = 4123,
    kCtlSolidAngleLabel = 4122, kCtlSolidAngle = 18241, kCtlSolidAlternate = 18240,
    kCtlSolidNoLift = 18242, kCtlSolidOptimise = 4126,
    // Hatch page.
    kCtlHatchFrame = 4245, kCtlHatchColour = 18237, kCtlHatchSwatch = 18239,
    kCtlHatchLineStyle = 4128, kCtlHatchPen = 4127,
    kCtlHatchSpacingLabel = 4129, kCtlHatchSpacing = 18307,
    kCtlHatchCross = 18309, kCtlHatchAlternate = 18312, kCtlHatchOptimise = 18408,
    kCtlHatchRotationFrame = 4323, kCtlHatchAngleLabel = 4130, kCtlHatchAngle = 18308, kCtlHatchDial = 18128,
    kCtlHatchOriginFrame = 4131, kCtlHatchOriginXLabel = 4132, kCtlHatchOriginX = 18310,
    kCtlHatchOriginYLabel = 4133, kCtlHatchOriginY = 18311,
    // Graduated page.
    kCtlGradFrame = 4247,
    kCtlGradLinear = 4175, kCtlGradShape = 4176, kCtlGradRadial = 4185,
    kCtlGradWithContour = 4347,
    kCtlGradContour = 4199, kCtlGradCircle = 4200, kCtlGradEllipse = 4201, kCtlGradSquare = 4202,
    kCtlGradRectangle = 4203, kCtlGradPolygon = 4204, kCtlGradStar = 4205,
    kCtlGradVerticesLabel = 4207, kCtlGradVertices = 4206, kCtlGradVerticesSpin = 4211,
    kCtlGradAuto = 4208, kCtlGradFixed = 4209, kCtlGradRowsCols = 4322, kCtlGradRepeats = 4340,
    kCtlGradXSizeRadio = 4327, kCtlGradYSizeRadio = 4328, kCtlGradXSize = 4271, kCtlGradYSize = 4331,
    kCtlGradColumnsRadio = 4320, kCtlGradRowsRadio = 4321, kCtlGradColumns = 4324, kCtlGradRows = 4326,
    kCtlGradRepeatCount = 4341,
    // The standard layout has the number 4221, between the flips 4220 and 4222, so the order of
    // the names is not the order of the ids.
    kCtlGradStandard = 4221, kCtlGradFlipX = 4219, kCtlGradFlipY = 4220, kCtlGradFlipXY = 4222,
    kCtlGradAlternate = 4223,
    kCtlGradUseBlends = 4214, kCtlGradBlendFrame = 4238,
    kCtlGradBell = 4181, kCtlGradTriangular = 4182, kCtlGradCustom = 4183,
    // A value with a slider takes three ids: label, field and slider. They have to be enabled,
    // hidden and updated together, and their numbers are not adjacent (4194, 4193, 4227).
    kCtlGradFocusLabel = 4194, kCtlGradFocus = 4193, kCtlGradFocusSlider = 4227,
    kCtlGradScaleLabel = 4195, kCtlGradScale = 4192, kCtlGradScaleSlider = 4231,
    kCtlGradBlendPosLabel = 4167, kCtlGradBlendPos = 4168,
    kCtlGradFactorLabel = 4169, kCtlGradFactor = 4170, kCtlGradFactorSlider = 4232,
    kCtlGradAddBlend = 4171, kCtlGradRemoveBlend = 4172,
    kCtlGradMarkers = 18124, kCtlGradColourBar = 18125, kCtlGradStops = 18126,
    kCtlGradColourFrame = 2171,
    kCtlGradStopPosLabel = 4165, kCtlGradStopPos = 4166,
    kCtlGradStopColour = 4137, kCtlGradStopSwatch = 4138,
    kCtlGradCentreColour = 4139, kCtlGradCentreSwatch = 4140,
    kCtlGradGamma = 4180,
    kCtlGradAddColour = 4163, kCtlGradRemoveColour = 4164,
    kCtlGradBackFrame = 4258, kCtlGradTransparent = 4259, kCtlGradBackColour = 18238, kCtlGradBackSwatch = 18243,
    kCtlGradCentreFrame = 4240,
    kCtlGradOffsetXLabel = 4196, kCtlGradOffsetX = 4188, kCtlGradOffsetXSlider = 4234,
    kCtlGradOffsetYLabel = 4198, kCtlGradOffsetY = 4197, kCtlGradOffsetYSlider = 4235,
    kCtlGradFocusXLabel = 4216, kCtlGradFocusX = 4215, kCtlGradFocusXSlider = 4236,
    kCtlGradFocusYLabel = 4212, kCtlGradFocusY = 4217, kCtlGradFocusYSlider = 4237,
    kCtlGradRotationFrame = 4239,
    kCtlGradIndividualLabel = 4148, kCtlGradIndividual = 4147, kCtlGradIndividualDial = 18122,
    kCtlGradGlobalLabel = 4149, kCtlGradGlobal = 4150, kCtlGradGlobalDial = 18123,
    kCtlGradPositionFrame = 4332, kCtlGradShiftXLabel = 4333, kCtlGradShiftX = 4334,
    kCtlGradShiftYLabel = 4335, kCtlGradShiftY = 4336,
    // Texture page.
    kCtlTexFrame = 4248, kCtlTexLoad = 4262,
    kCtlTexAuto = 4301, kCtlTexFixed = 4302, kCtlTexRowsCols = 4303, kCtlTexRepeats = 4344,
    kCtlTexKeep = 4270,
    // Unlike the graduated page, this page and the pattern page have both a radio button and a
    // label for each size and count. Code that switches such a field has to deal with the label
    // too.
    kCtlTexXSizeRadio = 4304, kCtlTexYSizeRadio = 4305, kCtlTexXSizeLabel = 4306, kCtlTexYSizeLabel = 4307,
    kCtlTexXSize = 4269, kCtlTexYSize = 4280,
    kCtlTexColumnsRadio = 4308, kCtlTexRowsRadio = 4309, kCtlTexColumnsLabel = 4310, kCtlTexRowsLabel = 4311,
    kCtlTexColumns = 4277, kCtlTexRows = 4312, kCtlTexRepeatCount = 4345,
    // 4227 is missing from this run because it is the graduated page's focus slider. A range call
    // from 4225 to 4229 would touch that control as well, so the four ids have to be named one by
    // one.
    kCtlTexStandard = 4225, kCtlTexFlipX = 4226, kCtlTexFlipY = 4228, kCtlTexFlipXY = 4229,
    kCtlTexRotationFrame = 4273,
    kCtlTexGlobalLabel = 4151, kCtlTexGlobal = 4152, kCtlTexGlobalDial = 18127,
    kCtlTexIndividualLabel = 4157, kCtlTexIndividual = 4158, kCtlTexIndividualDial = 18131,
    kCtlTexPositionFrame = 4313, kCtlTexShiftXLabel = 4314, kCtlTexShiftX = 4315,
    kCtlTexShiftYLabel = 4316, kCtlTexShiftY = 4317,
    kCtlTexBackFrame = 4261, kCtlTexTransparent = 4263, kCtlTexBackColour = 18244, kCtlTexBackSwatch = 18245,
    // Pattern page.
    kCtlPatFrame = 4249, kCtlPatLoad = 4264,
    kCtlPatAuto = 4283, kCtlPatFixed = 4293, kCtlPatRowsCols = 4284, kCtlPatRepeats = 4342,
    kCtlPatKeep = 4267,
    kCtlPatXSizeRadio = 4289, kCtlPatYSizeRadio = 4290, kCtlPatXSizeLabel = 4285, kCtlPatYSizeLabel = 4286,
    kCtlPatXSize = 4251, kCtlPatYSize = 4278,
    // The numbering runs opposite to the texture page: rows come before columns here (4291, 4292),
    // while there columns come first (4308, 4309). A fixed offset between the two pages would swap
    // the pair.
    kCtlPatColumnsRadio = 4292, kCtlPatRowsRadio = 4291, kCtlPatColumnsLabel = 4288, kCtlPatRowsLabel = 4287,
    kCtlPatColumns = 4274, kCtlPatRows = 4275, kCtlPatRepeatCount = 4343,
    // 4251 is the pattern's X size field, so these four are no closed range either.
    kCtlPatStandard = 4250, kCtlPatFlipX = 4252, kCtlPatFlipY = 4253, kCtlPatFlipXY = 4254,
    kCtlPatTessFrame = 4294,
    // The offset and the two gaps each have a second field, the Pct one with its slider, so a
    // change to one form has to be matched in the other set of controls.
    kCtlPatOffsetLabel = 4279, kCtlPatOffset = 4281, kCtlPatGapXLabel = 4282, kCtlPatGapX = 4276,
    kCtlPatGapYLabel = 4295, kCtlPatGapY = 2334,
    kCtlPatOffsetPctLabel = 4173, kCtlPatOffsetPct = 4174, kCtlPatOffsetPctSlider = 4233,
    kCtlPatGapXPctLabel = 4230, kCtlPatGapXPct = 4243, kCtlPatGapXPctSlider = 4255,
    kCtlPatGapYPctLabel = 4256, kCtlPatGapYPct = 4257, kCtlPatGapYPctSlider = 4268,
    kCtlPatBackFrame = 4265, kCtlPatTransparent = 4266, kCtlPatBackColour = 18246, kCtlPatBackSwatch = 18247,
    kCtlPatRotationFrame = 4244,
    kCtlPatIndividualLabel = 4153, kCtlPatIndividual = 4154, kCtlPatIndividualDial = 18129,
    kCtlPatGlobalLabel = 4155, kCtlPatGlobal = 4156, kCtlPatGlobalDial = 18130,
    kCtlPatPositionFrame = 4297, kCtlPatShiftXLabel = 4298, kCtlPatShiftX = 4299,
    kCtlPatShiftYLabel = 4300, kCtlPatShiftY = 4296,
};

// Boundary fill settings.
enum BoundaryFillControl : UINT {
    // CFlSelDlg binds the line, line colour, fill and fill colour ids to its handlers in its
    // constructor, and attaches the swatches and samples in OnInitDialog.
    kCtlBfLine = 18101, kCtlBfLineColour = 18235, kCtlBfFill = 18119, kCtlBfFillColour = 18236,
    // 18237 and 18238 are also the hatch colour and graduated background colour buttons of the
    // other enum. That does no harm as long as each id is looked up in its own dialog.
    kCtlBfLocateOrigin = 18315, kCtlBfLineSwatch = 18237, kCtlBfFillSwatch = 18238,
    kCtlBfFillSample = 18120, kCtlBfLineSample = 18117,
};

// Limits of the dialog's fields.
inline constexpr int kFillVerticesMin = 3;
// Lower than the field's own limit of 250, so the two limits are not interchangeable: 180 passes
// the one and not the other.
inline constexpr int kFillVerticesSpinMax = 100;
inline constexpr int kFillVerticesMax = 250;
inline constexpr double kHatchSampleWidthFactor = 100.0;
inline constexpr double kTileSampleWidthFactor = 20.0;
// Boundary fill settings that take "No Fill" away from the fill dialog.
inline constexpr int kBoundaryFillStyleFilledOnly1 = 1;
// CFlSelDlg::OnFill compares its FillStyleSetting with both values and clears NoFillShown in the
// fill dialog on either match; any other setting leaves the dialog's default.
inline constexpr int kBoundaryFillStyleFilledOnly2 = 2;
