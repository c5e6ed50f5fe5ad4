#pragma once
// The print and device-output values a drawing keeps beside the ones its file stores (the print
// scale lives in the tool variables, copies, fit and the page range in the output options).
// They belong to the document, so every view of one drawing prints and outputs alike.
#include "foundation/dpoint.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// Print unit factors: device units per millimetre of the two printer mapping modes.
inline constexpr int kPrintUnitsLoMetric = 10;
inline constexpr int kPrintUnitsHiMetric = 100;

// Crop marks take this much (mm) from every side of a printed page or an output tile; the
// tile options count tiles with it and the job steps over the drawing by the same amount.
inline constexpr int kCropMarkMargin = 8;

// Board print kinds.
enum BoardPrintKind : int {
    kBoardPrintGraphic = 0,
    kBoardPrintSolderMask = 1,
    kBoardPrintComponentMask = 2,
};

// Document display modes, which choose the walks of a print.
enum PrintDisplayMode : int {
    kPrintFillsThenOutlines = 0,
    kPrintEachShapeWhole = 1,
    kPrintOutlinesOnly = 2,
};

struct CDocPrintValues {
    BOOL centre = FALSE;
    int boardKind = kBoardPrintGraphic;
    BOOL selectionOnly = FALSE;
    int unitFactor = kPrintUnitsLoMetric;
    BOOL tiling = FALSE;
    double overlap = 0.0;
    // The tile layout the last tiled print was set up with.
    int tilesPerColumn = 1;
    int tileRows = 1;
    int tileColumns = 1;
    BOOL laserOffsetOption = FALSE;
    double laserOffset = 0.0;
    // The printer preset's page, in millimetres.
    double pageWidth = 210.0;
    double pageHeight = 297.0;
    double marginLeft = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double marginBottom = 0.0;
    double pageOffsetX = 0.0;
    double pageOffsetY = 0.0;
    BOOL laserDriver = FALSE;
    // The application's printer offsets, in page millimetres.
    double printerOffsetX = 0.0;
    double printerOffsetY = 0.0;
    // Where the last print put the drawing: the mapping's origin and the page scale.
    CDPoint printOrigin;
    double printScale = 1.0;
};

// What a device output reads beyond the device record itself.
struct CDeviceOutputValues {
    int repeatCount = 1;
    // 0 fills then outlines, 1 each shape whole (outlines only with display mode 2), 2 outlines.
    int outputStyle = 0;
    int displayMode = kPrintFillsThenOutlines;
    BOOL tileMarks = FALSE;
    BOOL tileMarkCorners = TRUE;
    BOOL tileMarkOutline = FALSE;
    double tileMarkLength = 10.0;
    // 1: the drawing's coordinate origin is the machine's origin.
    int originOption = 0;
    BOOL tile = FALSE;
    BOOL fit = FALSE;
    double tileOverlap = 0.0;
    BOOL rotated = FALSE;
    BOOL useOperationPanel = FALSE;
    BOOL pageFeed = FALSE;
    double pageFeedGap = 0.0;
    BOOL preFeed = FALSE;
    // Route 0 and 2 devices normally write through the printer; set, they never do.
    BOOL withoutPrinterDC = FALSE;
    CString extraText;
    // The five output fill settings.
    int solidFill = 1;
    double fillAngle = 0.0;
    BOOL alternate = FALSE;
    BOOL optimiseOrder = FALSE;
    BOOL noToolLift = FALSE;
};
