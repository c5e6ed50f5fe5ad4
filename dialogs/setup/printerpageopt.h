#pragma once
// Tile or fit: asked before a drawing larger than the paper (or a device's working area) is
// printed or output. The drawing is fitted to one page or split into tiles, with crop marks and
// a border where the device allows them, and all tiles or a range of them are sent. For device
// output the dialog also edits the tile size, within the device's sheet. The caller sets the
// values and reads them back after OK.
#include "shell/kvdialog.h"

enum PrinterPageDialogId : UINT {
    kTileOptionsTemplate = 322,        // "Tile Options": device output
    kFitWorkingAreaTemplate = 339,     // "Fit to Working Area": device output fitted, no tiles
    kPrintTileTemplate = 191,          // "Printer Tile/Fit Options": printing
    kBoardPrintTileTemplate = 4168,    // the board print's: the board area is larger than the paper
    kTileOptionsPrompt = 454,          // "Select tile options"
    kPrintTilePrompt = 400,            // "Set printer page options"
    kCtlTileFit = 248,                 // "Fit drawing to one tile"
    kCtlTileTile = 18390,              // "Tile (6 tiles)"
    kCtlTileCropMarks = 249,
    kCtlTileBorder = 1046,
    kCtlTileRangeAll = 250,
    kCtlTileRangeSome = 251,           // "Tiles", or "Pages" when printing
    kCtlTileFrom = 252,
    kCtlTileTo = 253,
    kCtlTileSizeX = 907,               // "Device X:"
    kCtlTileSizeY = 908,               // "Device Y:"
    kCtlTileCount = 1043,
    kStrTileCountTiles = 531,          // "Tile (%1 tiles)"
    kStrTileCountPages = 530,          // "Tile (%1 pages)"
};

// The tiles a drawing needs: columns across, rows up. Nothing (0) when a tile leaves no room.
struct CTileGrid {
    int columns = 0;
    int rows = 0;
    int Count() const { return columns * rows; }
};

// A tile of tileWidth x tileHeight less cropMargin on every side, turned a quarter when
// rotated, over a drawing of drawingWidth x drawingHeight (all mm).
CTileGrid CountTiles(double drawingWidth, double drawingHeight, double tileWidth, double tileHeight,
                     double cropMargin, bool rotated);
// Brings a range of tiles inside 1 to count; from and to are changed in place.
void CorrectTileRange(int& from, int& to, int count);

class CPrinterPageOpt : public CKVDialog {
    DECLARE_DYNAMIC(CPrinterPageOpt)
public:
    CPrinterPageOpt(UINT templateId, int helpPrompt, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void UpdateTiles();

    int FitOrTile = -1;          // 0 fit, 1 tile
    int CropMarks = 0;
    int Border = 0;
    int Range = 0;               // 0 all, 1 from .. to
    int From = 1;
    int To = 1;
    double TileWidth = 100.0;    // mm
    double TileHeight = 100.0;
    double DrawingWidth = 0.0;   // what is sent, mm
    double DrawingHeight = 0.0;
    int CropMarkMargin = 0;      // mm from each side of a tile with crop marks
    int CropMarksAvailable = 1;
    int BorderAvailable = 1;
    int DeviceMode = 0;          // 1 device output, 0 printing
    int Rotated = 0;
    // Device output: the largest tile the device's sheet takes (mm).
    double SheetWidth = 0.0;
    double SheetHeight = 0.0;
    // The computed tile grid.
    int Columns = 0;
    int Rows = 0;
    int Count = 0;

private:
    void ReadChoices();
    void ShowRange();
    BOOL ReadTileSize(UINT id, double& size, double sheet, bool report);
    void Enable(UINT id, bool on);

    BOOL m_metric = TRUE;
    int m_sizeEdited = 0;
    bool m_filling = false;
};
