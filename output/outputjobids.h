#pragma once
// Message, prompt and command ids of output jobs, their channels, change prompts and partner
// hand-offs, and the machine languages whose files and partners are treated apart.
#include "foundation/promptids.h"
#include "output/outputids.h"
#include "output/plotterlanguagecodes.h"
#include "platform/base/frameworkids.h"
#include "platform/base/wintypes.h"

enum OutputJobStringId : UINT {
    IDS_OUTPUT_TO_FILE_TITLE = 259,            // "Output To File"
    IDS_PROMPT_CALLING_EMBROIDER = 510,
    IDS_NO_DRAWING_TO_EMBROIDER = 1063,
    IDS_MACHINING_FILE_RORADE = 18042,
    IDS_MACHINING_FILE_DAZEDO = 18043,
    IDS_MACHINING_FILE_DENFORD = 18044,
    IDS_MACHINING_FILE_OWN_CONTROL = 18045,
    IDS_DENFORD_NOT_FOUND = 18035,
    IDS_PACER_START_FAILED = 18039,
    IDS_EMCO_START_FAILED = 18040,
    IDS_PROMPT_OUTPUTTING = 20105,
    // 20144 "Output aborted!  General error." is the writer's IDS_OUTPUT_GENERAL_ERROR.
    IDS_OUTPUT_NO_DISK_SPACE = 20146,
    IDS_OUTPUT_NO_MEMORY = 20147,
    IDS_GETCOMMSTATE_FAILED = 20159,
    IDS_SETCOMMSTATE_FAILED = 20163,
    IDS_START_FAILED_MEMORY = 20195,           // "WinExec failed.  Memory low."
    IDS_SPOOLED_JOB_NAME = 20886,              // "Ostrela Output"
    // A port that cannot be opened names itself and its device file.
    IDS_PORT_UNKNOWN = 62480,
    IDS_PORT_DEVICE_MISSING = 62481,
    IDS_PORT_BUSY = 62482,
    IDS_PORT_CANNOT_OPEN = 62483,
    // Stands for the file in the closing message of a job that wrote several.
    IDS_MACHINING_FILES_LIST = 62472,
};

enum OutputJobCommandId : int {
    ID_FILE_CNC_OUTPUT = 33156,
    ID_FILE_MAKE_PCB = 33441,
};

// Spooler error codes the writer's status takes.
inline constexpr int kSpoolGeneralError = -1;
inline constexpr int kSpoolOutOfDisk = -4;
inline constexpr int kSpoolOutOfMemory = -5;

// Sub-routes of a direct port and of a data-link device.
inline constexpr int kSubRouteSerialXonXoff = 2;
inline constexpr int kSubRouteMillerSoftware = 3;
inline constexpr int kSubRouteEmbroidery = 4;

// The serial line every direct port runs at.
inline constexpr DWORD kPortBaudRate = 9600;
inline constexpr DWORD kPortTimeOutMs = 10;
inline constexpr BYTE kSevenDataBits = 7;
inline constexpr BYTE kEightDataBits = 8;
inline constexpr WORD kXonLimit = 2048;
inline constexpr WORD kXoffLimit = 512;
inline constexpr char kXonChar = 0x11;
inline constexpr char kXoffChar = 0x13;

// Archive buffers of the file and clipboard channels.
inline constexpr int kFileArchiveBuffer = 32767;
inline constexpr int kClipboardArchiveBuffer = 4096;

// A RoradeDIZ control pad shows eight characters of a file name.
inline constexpr int kRoradeNameLength = 8;
