#pragma once
// The framework's own command and prompt ids. They sit below the windowing layer because the
// program's documents and reports name them too, and an id has one definition.
#include "platform/base/wintypes.h"

// The framework's command ids.
enum : UINT {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    AFX_IDW_TOOLBAR = 0xE800,
    AFX_IDW_PANE_FIRST = 0xE900,
    // The Window menu's list of document windows: the first nine, in the order they opened.
    AFX_IDM_FIRST_MDICHILD = 0xFF00,
    AFX_MDI_LISTED_WINDOWS = 9,
};

// The framework's prompts used by data exchange and document handling.
enum : UINT {
    AFX_IDP_INVALID_FILENAME = 61696,
    AFX_IDP_FAILED_TO_OPEN_DOC = 61697,
    AFX_IDP_FAILED_TO_SAVE_DOC = 61698,
    AFX_IDP_ASK_TO_SAVE = 61699,
    AFX_IDP_PARSE_INT = 61712,
    AFX_IDP_PARSE_REAL = 61713,
    AFX_IDP_PARSE_INT_RANGE = 61714,
    AFX_IDP_PARSE_REAL_RANGE = 61715,
};
