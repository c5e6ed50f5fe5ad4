#pragma once
// Command ids of the program's menus, tool bar and tool boxes that the shell's own code
// names. The edition command lists hold many more ids; they are data tables there.
#include "platform/base/wintypes.h"

enum KVCommandId : WORD {
    // The framework's standard commands.
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFilePrintSetup = 57606,
    kCmdFilePrint = 57607,
    kCmdFilePrintDirect = 57608,   // print without the dialog (the command line's /p)
    kCmdEditPaste = 57637,
    kCmdAppAbout = 57664,
    kCmdHelp = 57670,

    // Drawing tools and document commands.
    kCmdDrawText = 33292,
    kCmdToMill = 33282,
    kCmdEmbroider = 33305,
    kCmdRestoreFactoryDefaults = 33357,
    kCmdRestoreMenuCustomisation = 33358,
    kCmdPcbMakeLayers = 33451,
    kCmdMakeSolderSide = 33452,
    kCmdMakeComponentSide = 33453,

    // Frame commands.
    kCmdCustomiseMenu = 60004,
    kCmdAlwaysShown = 60008,        // kept visible in every edition that has fixed commands

    // Placeholders of the menus and tool boxes.
    kCmdInactiveMenuItem = 60001,   // a hidden command shown as a blank
    kCmdEmptyToolCell = 60002,
    kCmdDoesNothing = 60005,        // a command, dialog or bitmap the edition does not have
};
