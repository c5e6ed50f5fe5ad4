#pragma once
// Templates, controls, help prompts and texts of the device dialogs.
#include "foundation/promptids.h"
#include "output/outputids.h"
#include "platform/base/wintypes.h"

// ---- templates ----
inline constexpr UINT kTemplateRemoveDevice = 186;
inline constexpr UINT kTemplateDeviceList = 220;
inline constexpr UINT kTemplateLanguageSetup = 233;
inline constexpr UINT kTemplateInstallDevice = 261;

// ---- help prompts ----
inline constexpr int kPromptDeviceList = 33155;       // "Add/Remove/Setup CNC devices"
inline constexpr int kPromptLanguageSetup = 418;      // "Enter values for plotter language"
inline constexpr int kPromptInstallDevice = 437;      // "Install plotting device"

// ---- the remove confirmation ----
inline constexpr UINT kCtlRemoveDeviceName = 18500;
inline constexpr UINT kCtlRemoveQuestion = 1110;

// ---- install ----
inline constexpr UINT kCtlDeviceNames = 467;          // also the device list dialog's list

// ---- language set-up ----
inline constexpr UINT kCtlUnitsPerMm = 544;
inline constexpr UINT kCtlFirstCommand = 545;
inline constexpr UINT kCtlLastCommand = 546;
inline constexpr UINT kCtlMinCoord = 547;
inline constexpr UINT kCtlMaxCoord = 548;
inline constexpr UINT kCtlUseArcCommand = 589;
inline constexpr UINT kCtlFastInitialZFeed = 593;

// ---- the device list ----
inline constexpr UINT kCtlDevTools = 535;
inline constexpr UINT kCtlDevTiling = 18390;
inline constexpr UINT kCtlDevProperties = 468;
inline constexpr UINT kCtlDevCreateNew = 470;
inline constexpr UINT kCtlDevRemove = 469;
inline constexpr UINT kCtlDevReinstall = 672;
inline constexpr UINT kCtlDevRouteGroup = 18499;
inline constexpr UINT kCtlDevRouteLabel = 4477;
inline constexpr UINT kCtlDevPrinterName = 18498;
inline constexpr UINT kCtlDevPort = 4463;
inline constexpr UINT kCtlDevChangeDriver = 4457;
inline constexpr UINT kCtlDevPanelDefault = 4452;

// ---- texts ----
enum DeviceDialogText : UINT {
    IDS_DEV_EDIT = 546,                    // "Edit..."
    IDS_DEV_PROPERTIES = 547,              // "Properties..."
    IDS_DEV_REMOVE = 548,                  // "Remove..."
    IDS_DEV_DELETE = 549,                  // "Delete..."
    IDS_DEV_DELETE_CAPTION = 550,          // "Delete User Device"
    IDS_DEV_DELETE_QUESTION = 551,
    IDS_DEV_REMOVE_CAPTION = 552,          // "Remove CNC Device"
    IDS_DEV_REMOVE_QUESTION = 553,
    IDS_DEV_CANNOT_REMOVE_LAST = 1050,     // "Cannot remove.  Must have at least one CNC device!"
    IDS_DEV_NAME_EXISTS_OVERWRITE = 1051,  // "Output device name already exists.  Overwrite?"
    IDS_DEV_CATALOGUE_FAILED = 1061,       // "Can't initialize full CNC device list. ..."
};

// Limits of the language set-up.
inline constexpr double kMinUnitsPerMm = 1;
inline constexpr double kMaxUnitsPerMm = 100000;
