#pragma once
// What a document remembers of its file and of the files it read and wrote: the name and size
// last loaded or saved, the document type and extension, the folders and file types the import
// and export dialogs offer next, the settings of the foreign formats, and the fonts the drawing
// named that this system lacks.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/core/filedrivers.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "shapes/core/kvfiletype.h"

// The run's import and export choices; null when the program's objects are not there.
std::shared_ptr<CImportSettings> RunImportSettings();

struct CDocFileState {
    CString lastFileName;
    int fileSizeLow = 0;
    int fileSizeHigh = 0;
    int typeIndex = 1;
    CString extension;
    // The export dialog's folder and file type, kept for the next export.
    CString exportFolder;
    int exportFilterIndex = 0;
    // The next save writes the drawing in the partial form an older export type asked for.
    int partialSave = 0;
    // The import and export choices: the run's, shared by every drawing, while the program's
    // objects exist; a document standing alone keeps its own.
    CImportSettings ownImportSettings;
    std::shared_ptr<CImportSettings> runImportSettings = RunImportSettings();   // kept while the document is
    CImportSettings& importSettings = runImportSettings ? *runImportSettings : ownImportSettings;
    // What an export may write for each shape it writes; only tests make it smaller.
    std::uint64_t exportBytesPerShape = CKVFileType::kMaxExportBytesPerShape;
    // A smaller memory budget for the shapes of an HP-GL plot than the reader's own; 0 keeps the
    // reader's. Only tests set it, to reach the budget without a plot of gigabytes.
    std::uint64_t hpglShapeBytes = 0;
    // Found when the drawing was read; with any, the frame warns through Missing Fonts.
    std::vector<CString> missingOutlineFonts;
    std::vector<CString> missingVectorFonts;
};
