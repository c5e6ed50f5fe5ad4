#pragma once
// Templates, controls and prompts of the setup dialogs.
#include "platform/base/wintypes.h"

enum SetupDialogId : UINT {
    kSetupSaveTemplate = 366,        // "Save Setup Options"
    kPassWordTemplate = 367,         // "Password Protected Option"
    kSetAsDefaultTemplate = 2093,    // "Set As Default"
    kSetupIncludeMenuItem = 1116,    // check box: keep the command's own menu item
    kPassWordEdit = 1117,            // "Enter Password:"
};

enum SetupDialogPrompt : UINT {
    kPromptPassWord = 459,           // "This is a password protected option.  Enter password."
    kPromptSaveSetup = 33190,        // "Save the current setup"
    kPromptSetAsDefault = 33198,     // "Set the current setup as the default one"
};
