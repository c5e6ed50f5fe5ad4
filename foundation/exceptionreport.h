#pragma once
// Turns an exception caught around a file save, load, import or export into the message the
// user sees. Stateless: build one on the stack and call it.
#include "platform/base/exceptions.h"

// A save whose folder is not there, or whose name the file system cannot take: the open's
// "cannot find this file" would send the user looking for a file they meant to make.
inline constexpr UINT IDS_PROMPT_SAVE_INVALID_PATH = 62520;   // "%1\nCannot save the file there: ..."
// A file this user may not read: nobody else holds it, so the framework's "opened by someone
// else" would mislead.
inline constexpr UINT IDS_PROMPT_READ_NOT_PERMITTED = 62530;   // "%1\nCannot read this file: ..."
// A folder that may not be written, for a new file or a writable one: the save writes the new
// file beside the old one first, and so needs the folder.
inline constexpr UINT IDS_PROMPT_SAVE_FOLDER_READ_ONLY = 62531;   // "%1\nCannot save the file: its folder ..."
// A save that waited too long for another copy of the program to finish its save in the same
// folder: nothing is wrong with the file or the folder, and the next try works.
inline constexpr UINT IDS_PROMPT_SAVE_FOLDER_BUSY = 62538;   // "%1\nCannot save the file now: another ..."

class CExceptionReport {
public:
    CExceptionReport() = default;

    // defaultPromptId: 61697 for loads, 61698 for saves, 61696 for a bad path, 20148 for
    // imports, 20256 for removals, 20248 when nothing better exists. With show FALSE nothing is
    // shown, but a file exception without a file name still receives the path.
    void ReportSaveLoadException(const char* pathName, CException& e, BOOL saving, UINT defaultPromptId,
                                 BOOL show) const;
    // The same, shown, for the framework's document steps and the settings files, which hold the
    // exception as const or have none (a null exception shows the default prompt with the path).
    void ReportSaveLoadException(const char* pathName, const CException* e, BOOL saving, UINT defaultPromptId) const;
};
