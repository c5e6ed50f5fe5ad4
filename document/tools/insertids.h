#pragma once
// Commands, prompts and messages of bringing shapes into the drawing.
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/settings/settingsids.h"
#include "platform/base/frameworkids.h"
#include "platform/base/wintypes.h"
#include "shell/openfileids.h"

enum InsertCommandId : UINT {
    kCmdPaste = ID_EDIT_PASTE,
    kCmdPasteHere = cmdstate::kPasteHere,
    kCmdFileAdd = 33280,
    kCmdLoadComponent = 33447,
    kCmdImportBitmap = 33606,
    kCmdExportBitmap = 33612,
    kCmdSaveAsComponent = 33446,     // "Save as a component..."
};

enum InsertStringId : int {
    kStrAddFileTitle = 256,          // "Add File"
    kStrAddFileFilter = IDS_OPEN_FILTER,
    kStrAddFileExtension = IDS_OPEN_DEFAULT_EXTENSION,
    kStrLoadComponentTitle = 276,    // "Load Component"
    kStrSaveComponentTitle = 277,    // "Save Component"
    kStrLoadComponentFilter = 278,
    kStrLoadComponentExtension = 279,   // "osl"
    kStrImportBitmapTitle = 774,     // "Import Bitmap Image"
    kStrImportBitmapExtension = 775,
    kStrImportBitmapFilter = 776,    // every picture type
    kStrExportBitmapTitle = 777,     // "Export as a Bitmap Image"
    kStrExportBitmapFilter = 779,    // the picture types that can be written
    kPromptInsertDrawing = kPromptDrawingWait,
    kPromptInsertLoading = IDS_LOADING_WAIT,
    kPromptPastingWait = 20129,      // "Transferring from clipboard.  Please wait..."
    kMsgClipboardBusy = 20181,       // "Error!  Cannot access the clipboard. ..."
    kMsgNothingToPaste = 20231,      // "There are no suitable objects on the clipboard!"
};

// Where inserted shapes go.
enum InsertPlace : int {
    kPlaceViewCentre = 0,
    kPlaceKeepCoordinates = 1,
    kPlaceAtRightClick = 2,
};

// The Group on Pasting choices of the display settings.
enum PasteGrouping : int {
    kGroupIfForeign = 0,
    kGroupAlways = 1,
    kGroupNever = 2,
};
