#pragma once
// The drawing file's fixed values: signature, versions by save level, the file types of the
// archive dispatcher, the string ids of the file messages and the print and output options
// that travel at the end of every full drawing file.
#include <array>

#include "document/settings/settingsids.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/frameworkids.h"
#include "platform/base/wintypes.h"
#include "shapes/core/kvfiletype.h"

// The signature, in the framework's string form: one length byte, then the characters.
inline constexpr const char* kDrawingSignature = "orlaosd";
inline constexpr int kDrawingSignatureLength = 7;

// Versions of the drawing file.
inline constexpr SHORT kDrawingVersionOptions = 3;     // print and output options, page-feed gap
inline constexpr SHORT kDrawingVersionBorder = 4;      // output border; device record for device sheets
inline constexpr SHORT kDrawingVersionPartial = 5;     // partial flag; device record always
inline constexpr SHORT kDrawingVersionPreFeed = 6;     // pre-feed flag
inline constexpr SHORT kDrawingVersionNewest = 6;
inline constexpr SHORT kDrawingVersionFirstOptions = kDrawingVersionOptions;
// Save levels 0, 1 and 2 write these versions.
inline constexpr std::array<SHORT, 3> kDrawingVersionBySaveLevel = {4, 5, 6};
// Every edition saves at this level unless an export asks for an older form.
inline constexpr WORD kEditionSaveLevel = 2;
// Files older than this read their object lists in the framework's old form.
inline constexpr SHORT kDrawingVersionTypedLists = 2;

// The zoom ring's stored form starts with this word.
inline constexpr WORD kZoomRingMarker = 1;

// Old device names: the single and multi forms of one miller became one device.
inline constexpr const char* kDeviceSuffixSingle = " (single)";
inline constexpr const char* kDeviceSuffixMulti = " (multi)";
// Devices renamed since older files were written: old name, new name.
inline constexpr std::array<std::array<const char*, 2>, 2> kRenamedDevices = {{
    {"Velquor MDX-40", "Roland MDX-40"},
    {"Velquor MDX-40A", "Roland MDX-40A"},
}};

// Types of the archive dispatcher.
enum DocFileType : int {
    kFileTypeSetup = 5,
    kFileTypeSetupSettings = 7,
    kFileTypeExport = 8,
    kFileTypeImport = 9,
    kFileTypeMerge = 10,
    kFileTypeVectorFont = 17,
};

// Archive buffers of the file openers.
inline constexpr int kImportArchiveBuffer = 4096;
inline constexpr int kExportArchiveBuffer = 32767;

// Bitmap storage modes chosen by the display setting "load option".
enum LoadOptionKind : int {
    kLoadOptionFromDrawing = 0,   // the drawing's own compression choice
    kLoadOptionCompressed = 1,
    kLoadOptionPlain = 2,
};
inline constexpr int kSaveOptionCompressed = 2;

inline constexpr int kCmdExportFile = 32770;
inline constexpr int kCmdImportFile = 32769;

enum DocFileStringId : int {
    kStrExportFileTitle = 249,
    kStrExportExtensionBoard = 252,
    kStrExportFilterBoard = 251,
    kStrNotADrawing = 1068,
    kStrCaptionNote = 731,
    kStrImportWarning = 20103,
    kStrImportCancelled = -1,   // an option dialog was cancelled: nothing to show
    kStrImportInvalidData = IDS_IMPORT_INVALID_DATA,
    kStrExtensionUnknown = 20149,
    kStrGroupCodeUnknown = IDS_GROUP_CODE_UNKNOWN,
    kStrInvalidValue = IDS_INVALID_IMPORT_VALUE,
    kStrFileEmpty = 20178,
    kStrPreparingLoad = 707,
    kStrDocFilterBoard = 20901,
    kStrDocExtensionDrawing = 20902,
    kStrDocExtensionBoard = 20903,
    kStrSaveAsTitle = 61441,
    kStrSaveCopyAsTitle = 61444,
    kStrFileChangedOnDisk = 62521,
};

// Characters that end the proposed name of an unnamed drawing.
inline constexpr const char* kTitleCutCharacters = " #%;/\\";

// Print options (1 to 6) and output options (7 to 14) with the two later additions.
struct CDocOutputOptions {
    int m_printFit = 0;
    int m_printCropMarks = 0;
    int m_printRange = 0;
    int m_printFirstTile = 1;
    int m_printLastTile = 1;
    int m_printCopies = 1;
    int m_outputFit = 0;
    int m_outputCropMarks = 0;
    int m_outputBorder = 0;
    int m_outputRange = 0;
    int m_outputFirstTile = 1;
    int m_outputLastTile = 1;
    int m_outputCopies = 1;
    int m_pageFeed = 0;
    double m_pageFeedGap = 0.0;
    int m_preFeed = 0;

    bool operator==(const CDocOutputOptions&) const = default;
};

// What the file operations read of the running application and its edition profile. A missing
// application (a tool or test without one) answers with the board edition's values.
class CString;
namespace docfile {
int DocFilterId();
int DocExtensionId();
int SetupExtensionId();
int ExportExtensionId();
int ExportFilterId();
int ExportFilterIndex();
// The six export filter entries that select older forms, -1 for none.
std::array<int, 6> ExportOldFormIndexes();
// The milling edition keeps its own colours when a drawing is merged in.
bool MergesCustomColours();
void SetBitmapStorage(int mode);
CString LoadText(int id);
} // namespace docfile

class CArchive;
class CDrawSet;
// Reads the records that a full drawing file of the version holds between its header and its
// drawing record (settings, output device, tool variables, zoom ring) into temporaries; the
// settings go to `settings` when one is given.
void ReadDrawingSettingsRecords(CArchive& ar, SHORT version, CDrawSet* settings, int abortMode, int* aborted);
