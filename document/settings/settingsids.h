#pragma once
// String-table ids of the settings records: the messages they show and the names they keep.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"
#include "shell/commandids.h"
#include "shell/shellstringids.h"

enum SettingsStringId : UINT {
    // Data written by a later release (shown by ThrowTooNewVersion).
    IDS_SETTINGS_TOO_NEW = IDS_TOO_NEW_VERSION,             // 20150 "It appears that this data is from a later version ..."
    // Setup files, the factory reset and the settings lock.
    IDS_SETUP_SAVE_TITLE = 237,                            // "Save Setup"
    IDS_SETUP_LOAD_TITLE = 238,                            // "Load Setup"
    IDS_SETUP_DEFAULT_REFUSED = 1062,                      // "Cannot use the name "Default" when saving a setup."
    IDS_RESTORE_MENU_QUESTION = 1099,                      // "This option restores the menu item Setup > Customize > Menu ..."
    IDS_SETUP_DEFAULT_NAME = 18420,                        // "Default"
    IDS_LOADING_WAIT = 20100,                              // "Loading.  Please wait..."
    IDS_SAVING_WAIT = 20102,                               // "Saving.  Please wait..."
    IDS_SET_AS_DEFAULT_QUESTION = 20208,                   // "Saving as default ensures this setup appears next time ..."
};

// Commands of the setup files whose ids the shell's tables do not name.
enum SetupCommandId : UINT {
    kCmdLoadSetup = 33189,       // "/Setup/Load Setup..."
    kCmdSaveSetup = 33190,       // "/Setup/Save Setup..."
    kCmdSetAsDefault = 33198,    // "/Setup/Set As Default..."
};

// How Set As Default asks before it writes (the edition profile's choice).
enum SetAsDefaultMode : int {
    kSetAsDefaultAtOnce = 0,
    kSetAsDefaultQuestion = 1,
    kSetAsDefaultDialog = 2,
};

// The string id of a grid style 0..4.
inline constexpr UINT GridStyleNameId(int style) { return IDS_GRID_STYLE_DOTS + static_cast<UINT>(style); }
