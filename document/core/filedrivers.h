#pragma once
// The drivers of foreign file formats, chosen by the file's extension: what reads a file of
// that extension into the merge drawing, and what asks for the export options and writes one.
// Every import and export by extension goes through this one table.
#include <memory>

#include "foundation/dsize.h"
#include "platform/base/cstring.h"

class CArchive;
class COrlaDoc;
class CPlotterSetup;

struct CFileDriver {
    const char* extension;                               // lower case, without the point
    int (COrlaDoc::*importFile)(CArchive& ar, int abortMode);   // 0 or a message id; null: not read
    BOOL (COrlaDoc::*exportOptions)();                   // FALSE abandons the export; null: none
    int (COrlaDoc::*exportFile)(CArchive& ar);           // 0 or a message id; null: not written
};

// The driver for a path's extension, or null.
const CFileDriver* FindFileDriver(const CString& path);

// The size a picture is given in the drawing until the user chooses another.
inline constexpr double kRasterDefaultWidth = 100.0;
inline constexpr double kRasterDefaultHeight = 100.0;

// How the shapes of a file read by type are placed: its scale in per cent, centred in the view
// or kept where the file put them, and loaded as one group.
struct CImportPlacement {
    double scale = 100.0;
    int centre = 1;
    int group = 1;
};

// Asks how a file read by type is placed, starting from the remembered choice and keeping the
// new one; sets the insertion flags from it. FALSE when the user cancelled. A reading that only
// looks (a preview) asks nothing and takes the remembered choice.
BOOL AskImportPlacement(COrlaDoc& doc, CImportPlacement& placement, int abortMode);

// The remembered choices of the import and export option dialogs, for the rest of the run.
struct CImportSettings {
    double dxfScale = 100.0;
    int dxfUnits = 0;            // 0 inch, 1 mm
    int dxfPositionMode = 0;     // 0 interpret units and position, 1 fit to media
    int dxfCentre = 1;
    int dxfGroup = 1;
    int dxfDimensionMode = 0;    // 0 exploded, 1 nearest match
    int dxfArcMode = 0;          // 0 arcs as ARC entities, 1 as point lists
    std::shared_ptr<CPlotterSetup> hpglPens;   // null: the program's default pens
    double hpglScale = 100.0;
    int hpglIgnoreWidths = 1;
    int hpglCentre = 1;
    int hpglGroup = 1;
    CImportPlacement acorn;                 // Acorn Draw files
    CImportPlacement transfer;              // transfer files
    CImportPlacement boardTransfer{100.0, 0, 0};
    CImportPlacement comms;
    CImportPlacement drawingFile;           // drawings, boards and libraries of the program's own
    double wmfScale = 100.0;     // Windows metafiles
    int wmfCentre = 1;
    int wmfGroup = 1;
    double emfScale = 100.0;     // enhanced metafiles
    int emfCentre = 1;
    int emfGroup = 1;
    int wmfExportKind = 1;       // 0 plain, 1 placeable
    int wmfRetainText = 1;
    int wmfBitmaps = 1;
    int emfRetainText = 1;
    int rasterFitMode = 0;       // width, height, best fit, resolution
    int rasterFixAspect = 1;
    CDSize rasterTarget{kRasterDefaultWidth, kRasterDefaultHeight};   // millimetres
    int rasterDpi = 72;
    CString folder;
    int filterIndex = 0;
    int bitmapFilterIndex = 1;   // the Import Bitmap Image dialog's file type
    int bitmapExportFilterIndex = 1;   // the Export as a Bitmap Image dialog's file type
};
