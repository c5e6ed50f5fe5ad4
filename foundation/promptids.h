#pragma once
// String-table ids of the prompts and message captions that every subsystem shows: the same
// string under one name, whichever subsystem asks for it.
#include "platform/base/wintypes.h"

enum CommonPromptId : UINT {
    IDS_PROMPT_CALCULATING = 465,          // "Calculating.  Please wait..."
    IDS_CLOSE = 480,                       // "Close"
    IDS_PROMPT_PRINT_OPTIONS = 661,        // "Choose print options"
    IDS_PROMPT_READING_PAGE_SETUP = 544,   // "Reading the current printer's page setup.  Please wait..."
    IDS_PROMPT_INFORMATION = 729,          // "Information Message"
    IDS_PROMPT_CANNOT_PROCEED = 733,       // "Cannot proceed"
    IDS_PROMPT_QUESTION = 734,             // "Question"
    IDS_EMPTY_PROMPT = 20032,              // a single space
    IDS_SELECT_A_TOOL = 20066,             // "SELECT A TOOL"
    IDS_SELECT_FILE = 20099,               // "Select file"
    IDS_SELECT_FILE_PATH = 20101,          // "Select file pathname"
    IDS_INVALID_VALUE = 20160,             // "Invalid value"
};
