#pragma once
// The application-wide settings that stored objects and lists consult. They belong to the
// application object (the shell's application base holds the record and installs it at
// start-up); code below the shell reads them through AppSettings().
#include "platform/base/wintypes.h"

struct CKVAppSettings {
    WORD m_saveAsVersion = 2;       // 0..3: the schema family that stored objects write
    WORD m_loadFormatLevel = 2;     // 1: object lists in the framework's old form; 2: type-coded
    BOOL m_tooNewMessage = TRUE;    // show 20150 before refusing data of a later release
    int m_loading = 0;              // 1 while a drawing file is being read
    int m_exactExtent = 1;          // curves take their exact box as extent (never changed)
};

// The settings of the running application (a default record when none is installed).
CKVAppSettings& AppSettings();
// Installs the application's record; nullptr goes back to the default record.
void InstallAppSettings(CKVAppSettings* settings);
