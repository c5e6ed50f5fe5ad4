// Tile or fit before a print or output larger than the paper: how many tiles a drawing needs,
// how a range of tiles is kept inside them, and what the dialog stores after OK and Cancel.
#include <vector>

#include "dialogs/setup/printerpageopt.h"
#include "document/core/docprintvalues.h"
#include "document/tools/docsetupcontext.h"
#include "document/tools/setupcommands.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "toolfixture.h"

namespace {

// Checks splitting a print or device output over tiles, from the bare arithmetic up to the
// dialogs. CountTiles and CorrectTileRange are tested alone with tables of cases. The fixture then
// sets up a document, and a modal hook lets a script work the controls in place of a user. What
// the script does reaches the document's output options and print values only through OK, so these
// are read after the dialog returns. The device tests skip the document and fill a CPrinterPageOpt
// directly.
constexpr UINT kInvalidNumberDialog = 20105;

TEST(TileCount, ColumnsAndRowsOverTheUsableTile)
{
    struct Case {
        // The margin comes off both sides of a tile, so a tile of 200 with a margin of 10 covers
        // 180. A drawing of 361 x 181 then needs 3 columns and 2 rows.
        double width, height, tileWidth, tileHeight, margin;
        bool rotated;
        int columns, rows;
    };
    // In the last row 15 - 2 * 8 is negative. The expected answer is a grid of 0 x 0, so a caller
    // must be ready for no tiles at all.
    const Case cases[] = {
        {400, 100, 200, 100, 0, false, 2, 1},     // exactly twice the tile
        {400.5, 100, 200, 100, 0, false, 3, 1},   // a little more takes another column
        {360, 180, 200, 200, 10, false, 2, 1},    // crop marks leave 180 of 200
        {361, 181, 200, 200, 10, false, 3, 2},
        {300, 100, 100, 300, 0, true, 1, 1},      // turned, the tile's height runs across
        {300, 100, 100, 300, 0, false, 3, 1},
        {100, 100, 15, 15, 8, false, 0, 0},       // no room inside the crop marks
    };
    for (const Case& c : cases) {
        const CTileGrid grid = CountTiles(c.width, c.height, c.tileWidth, c.tileHeight, c.margin, c.rotated);
        EXPECT_EQ(grid.columns, c.columns) << c.width << " x " << c.height;
        EXPECT_EQ(grid.rows, c.rows) << c.width << " x " << c.height;
    }
}

TEST(TileCount, RangeIsBroughtInsideTheTiles)
{
    struct Case {
        int from, to, count, wantFrom, wantTo;
    };
    // Tiles count from 1. An end before the start is raised to it, so 5..3 becomes 5..5, and 9..12
    // of 6 tiles shrinks to the last one. An end of 0 with a start past the tiles gives the whole
    // range, 1..6.
    const Case cases[] = {
        {2, 4, 6, 2, 4}, {0, 99, 6, 1, 6}, {5, 3, 6, 5, 5}, {9, 12, 6, 6, 6}, {9, 0, 6, 1, 6},
    };
    for (const Case& c : cases) {
        int from = c.from, to = c.to;
        CorrectTileRange(from, to, c.count);
        EXPECT_EQ(from, c.wantFrom) << c.from << ".." << c.to;
        EXPECT_EQ(to, c.wantTo) << c.from << ".." << c.to;
    }
}

class PrintTileTest : public ToolDocTest {
protected:
    PrintTileTest()
    {
        InstallUnitSettings(&unitSettings);
        // A sheet of 400 x 150 mm over paper of 200 x 150, all of it printable.
        doc.m_scale = 1.0;
        // With scale 1 and 100 percent the sheet keeps its size on paper: 400 / 200 gives 2
        // columns and 150 / 150 gives 1 row, the 2 pages the captions show.
        doc.m_sheetRect = CDRect(0, 150, 400, 0);
        doc.m_drawVar.m_printPercent = 100.0;
        CDocPrintValues& paper = doc.Output().printValues;
        paper.pageWidth = 200;
        paper.pageHeight = 150;
        paper.marginLeft = paper.marginRight = paper.marginTop = paper.marginBottom = 0;
        doc.Output().options.m_printFit = 1;
        doc.Output().options.m_printRange = 0;
        doc.Output().options.m_printFirstTile = 1;
        doc.Output().options.m_printLastTile = 1;
    }
    // The installed pointer refers to a member of this fixture. The destructor body runs before
    // members are destroyed, so the pointer is withdrawn while the settings still exist.
    ~PrintTileTest() override { InstallUnitSettings(nullptr); }

    int Run(BOOL printBoard, const std::function<int(CDialog&, CDialogDriver&)>& script)
    {
        // The hook must be in place before RunTileOptions opens the dialog, and it stays until
        // this method returns. The script's return value is the answer the dialog gives.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return script(d, drive);
        });
        CDocSetupContext ctx(doc);
        return doc.Tools().Get<CSetupCommands>().RunTileOptions(ctx, FALSE, FALSE, printBoard);
    }

    CKVUnitSettings unitSettings;
    CScriptedAnswerer answers;
};

TEST_F(PrintTileTest, TilingWithCropMarksCountsPagesAndKeepsTheRangeInside)
{
    const int result = Run(FALSE, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kPrintTileTemplate);
        // Stored as fitted: the tile controls wait for Tile.
        EXPECT_TRUE(drive.IsChecked(kCtlTileFit));
        EXPECT_FALSE(drive.IsEnabled(kCtlTileFrom));
        drive.Click(kCtlTileTile);
        EXPECT_EQ(drive.Text(kCtlTileTile), "Tile (2 pages)");
        // 8 mm off every side: 184 x 134 of each page.
        drive.Click(kCtlTileCropMarks);
        // 400 / 184 takes 3 columns and 150 / 134 takes 2 rows. The end of the range follows the
        // new count.
        EXPECT_EQ(drive.Text(kCtlTileTile), "Tile (6 pages)");
        EXPECT_EQ(drive.Text(kCtlTileTo), "6");
        // Typing a tile number switches the choice to a range by itself, and the number is
        // corrected at once, not on OK.
        drive.SetText(kCtlTileFrom, "0");
        EXPECT_TRUE(drive.IsChecked(kCtlTileRangeSome));
        EXPECT_EQ(drive.Text(kCtlTileFrom), "1");
        drive.SetText(kCtlTileTo, "99");
        EXPECT_EQ(drive.Text(kCtlTileTo), "6");
        // The start is typed first, so the later end of 3 lies before it and is raised to 5. That
        // leaves the single tile stored below.
        drive.SetText(kCtlTileFrom, "5");
        drive.SetText(kCtlTileTo, "3");
        EXPECT_EQ(drive.Text(kCtlTileTo), "5");
        // The picture is taken before OK, while the dialog still shows the corrected range.
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_printtiles_191.png"));
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    const CDocOutputOptions& o = doc.Output().options;
    EXPECT_EQ(o.m_printFit, 0);
    EXPECT_EQ(o.m_printCropMarks, 1);
    EXPECT_EQ(o.m_printRange, 1);
    EXPECT_EQ(o.m_printFirstTile, 5);
    EXPECT_EQ(o.m_printLastTile, 5);
    EXPECT_EQ(doc.Output().printValues.tileColumns, 3);
    EXPECT_EQ(doc.Output().printValues.tileRows, 2);
    // The print leaves room for the marks on every page.
    EXPECT_EQ(doc.Output().printValues.overlap, 8.0);
}

TEST_F(PrintTileTest, FitStoresOnlyTheFitAndCancelNothing)
{
    struct Case {
        const char* name;
        int answer;
        int fitAfter;
    };
    const Case cases[] = {{"fit", IDOK, 1}, {"cancel", IDCANCEL, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference, so the checks after Run read what the dialog stored in the document. Each
        // case begins tiled, without crop marks, on tile 2 alone.
        CDocOutputOptions& o = doc.Output().options;
        o.m_printFit = 0;
        o.m_printCropMarks = 0;
        o.m_printRange = 1;
        o.m_printFirstTile = 2;
        o.m_printLastTile = 2;
        const int result = Run(TRUE, [&](CDialog& d, CDialogDriver& drive) {
            EXPECT_EQ(d.GetTemplateId(), kBoardPrintTileTemplate);
            EXPECT_EQ(drive.Text(kCtlTileTile), "Tile (2 pages)");
            // The marks are ticked before Fit, because Fit disables the box. After OK the stored
            // crop marks must still be 0, which shows that a tick made on the way to Fit is
            // dropped.
            drive.Click(kCtlTileCropMarks);
            drive.Click(kCtlTileFit);
            EXPECT_FALSE(drive.IsEnabled(kCtlTileCropMarks));
            if (c.answer == IDOK)
                drive.PressOK();
            else
                drive.PressCancel();
            return c.answer;
        });
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(o.m_printFit, c.fitAfter);
        EXPECT_EQ(o.m_printCropMarks, 0);
        EXPECT_EQ(o.m_printRange, 1);
        EXPECT_EQ(o.m_printFirstTile, 2);
    }
}

// A border goes round tiles: the box is offered with Tile and greyed for Fit, which outputs none;
// a device that makes no border never offers it.
TEST_F(PrintTileTest, BorderIsOfferedOnlyForTilesTheDeviceCanBorder)
{
    for (const int available : {1, 0}) {
        SCOPED_TRACE(available ? "device with a border" : "device without one");
        CPrinterPageOpt dlg(kTileOptionsTemplate, kTileOptionsPrompt);
        CUnits units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        dlg.Units = &units;
        dlg.DeviceMode = 1;
        dlg.BorderAvailable = available;
        // The border is asked for even where the device has none. After OK it must read 0 there,
        // and 1 where the device can make it.
        dlg.Border = 1;
        // Here 1 means tile, while 1 in the document's m_printFit means fit.
        dlg.FitOrTile = 1;
        dlg.DrawingWidth = 400;
        dlg.DrawingHeight = 100;
        dlg.TileWidth = dlg.TileHeight = 100;
        dlg.SheetWidth = dlg.SheetHeight = 300;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.IsEnabled(kCtlTileBorder), available == 1);
            drive.Click(kCtlTileFit);
            EXPECT_FALSE(drive.IsEnabled(kCtlTileBorder));
            // Going back to Tile must bring back both the enabled box and its tick, so passing
            // through Fit does not lose the choice.
            drive.Click(kCtlTileTile);
            EXPECT_EQ(drive.IsEnabled(kCtlTileBorder), available == 1);
            EXPECT_EQ(drive.IsChecked(kCtlTileBorder), available == 1);
            drive.PressOK();
            return static_cast<int>(IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.Border, available);
    }
}

// Device output edits the tile size, within the device's sheet.
TEST_F(PrintTileTest, DeviceTileSizeIsRefusedAboveTheSheet)
{
    struct Case {
        const char* name;
        const char* width;   // mm
        // Templates of the further dialogs expected while the tile dialog is open; empty when the
        // size is accepted.
        std::vector<UINT> shown;
        bool ended;
        double stored;
    };
    // The sheet is 300 wide, so 301 is just over the limit. A refused width leaves the 100 set
    // before the dialog opened.
    const Case cases[] = {
        {"inside the sheet", "150", {}, true, 150},
        {"above the sheet", "301", {kInvalidNumberDialog}, false, 100},
        {"zero", "0", {kInvalidNumberDialog}, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrinterPageOpt dlg(kTileOptionsTemplate, kTileOptionsPrompt);
        CUnits units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        dlg.Units = &units;
        dlg.DeviceMode = 1;
        dlg.FitOrTile = 1;
        dlg.DrawingWidth = 400;
        dlg.DrawingHeight = 100;
        dlg.TileWidth = 100;
        dlg.TileHeight = 100;
        dlg.SheetWidth = 300;
        dlg.SheetHeight = 200;
        std::vector<UINT> shown;
        CModalDialogHook hook([&](CDialog& d) {
            // The hook also receives the message raised over the tile dialog. It is recorded and
            // answered here, since the script below would look for tile controls in it.
            if (&d != &dlg) {
                shown.push_back(d.GetTemplateId());
                return static_cast<int>(IDOK);
            }
            CDialogDriver drive(d);
            // 400 x 100 over tiles of 100 x 100 makes 4. The caption counts tiles for a device and
            // pages for a print.
            EXPECT_EQ(drive.Text(kCtlTileTile), "Tile (4 tiles)");
            drive.SetText(kCtlTileSizeX, c.width);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded(), c.ended);
            // After a refusal the dialog is still open, so the script answers Cancel to let
            // DoModal return.
            return c.ended ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(dlg.TileWidth, c.stored, 1e-3);
    }
}

}  // namespace
