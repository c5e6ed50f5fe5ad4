#pragma once
// Command ids of the program's menus, tool bar and tool boxes that the shell's own code
// names. The edition command lists hold many more ids; they are data tables there.
#include "platform/base/frameworkids.h"
#include "platform/base/wintypes.h"

enum KVCommandId : WORD {
    // The framework's standard commands are its own (platform/base/frameworkids.h); this one
    // is the program's.
    kCmdFilePrintDirect = 57608,   // print without the dialog (the command line's /p)

    // Drawing tools and document commands.
    kCmdRadialLock = 33018,
    kCmdRedrawViews = 33019,
    kCmdAttach = 33092,
    kCmdSelectObjects = 33160,
    kCmdViewCancel = 33201,
    kCmdResetRelative = 33202,
    kCmdShowDialog = 33203,
    kCmdDeleteSelection = 33208,
    kCmdZoomSelectionBox = 33565,
    kCmdFontGridEdit = 33595,       // select and edit character design frames
    kCmdFontGridEditMode = 33641,
    kCmdZoomSelectionMenu = 33694,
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
