/*
 * Works out how many tiles a drawing needs and lets the user choose between fitting and tiling,
 * and which tiles to send. Almost every change of a control ends in UpdateTiles, which reads the
 * controls, recounts the grid, corrects the range and enables what applies. The public fields
 * follow the controls while the dialog is open, so a caller may rely on them only after OK.
 * m_filling marks texts written by the code, and m_sizeEdited marks a tile size typed but not yet
 * read.
 */
#include "dialogs/setup/printerpageopt.h"

#include <algorithm>
#include <cmath>

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CPrinterPageOpt, CKVDialog)

namespace {

// More tiles than this across or up is no job anyone sends; the count stays an int.
constexpr double kMaxTilesAcross = 10000.0;

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}

// Rounds up, so a length of 250 over tiles of 100 gives 3. A length of zero, below zero or NaN
// still takes one tile. The cap is applied before the cast, which keeps the value within an int.
int TilesOver(double length, double tile)
{
    if (!(length > 0.0))
        return 1;
    return static_cast<int>(std::min(std::ceil(length / tile), kMaxTilesAcross));
}

}  // namespace

// The margin comes off both sides of a tile. For a 500 x 300 drawing on 210 x 297 tiles with a
// margin of 5, the usable tile is 200 x 287, giving 3 columns and 2 rows; rotated, 287 runs across
// and 200 up, giving 2 and 2.
CTileGrid CountTiles(double drawingWidth, double drawingHeight, double tileWidth, double tileHeight,
                     double cropMargin, bool rotated)
{
    const double usableWidth = tileWidth - 2.0 * cropMargin;
    const double usableHeight = tileHeight - 2.0 * cropMargin;
    if (!(usableWidth > 0.0) || !(usableHeight > 0.0))
        return {};
    // Turned a quarter, the tile's height runs along the drawing's width.
    const double across = rotated ? usableHeight : usableWidth;
    const double up = rotated ? usableWidth : usableHeight;
    return {TilesOver(drawingWidth, across), TilesOver(drawingHeight, up)};
}

// With a count of 6, 0..9 becomes 1..6, 5..3 becomes 5..5 and 8..9 becomes 6..6. When from lies
// above the count and to below 1, the whole range is taken. A count of 0 ends as the empty range
// 1..0.
void CorrectTileRange(int& from, int& to, int count)
{
    if (from >= 1 && from <= count && to >= from && to <= count)
        return;
    if (from < 1)
        from = 1;
    if (to > count)
        to = count;
    if (to < from) {
        if (from <= count)
            to = from;
        else if (to < 1) {
            from = 1;
            to = count;
        } else
            from = to;
    }
}

CPrinterPageOpt::CPrinterPageOpt(UINT templateId, int helpPrompt, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = helpPrompt;
}

void CPrinterPageOpt::Enable(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on);
}

BOOL CPrinterPageOpt::OnInitDialog()
{
    const CUnits& u = UnitsOr(Units);
    // Only device output follows the user's unit; when printing, m_metric keeps its initial TRUE.
    if (DeviceMode)
        m_metric = u.IsMetricLength();
    // An option that is not available is cleared in the field too, because UpdateTiles takes the
    // crop margin off the tile whenever CropMarks is set.
    if (!CropMarksAvailable)
        CropMarks = 0;
    if (!BorderAvailable)
        Border = 0;
    const BOOL result = CKVDialog::OnInitDialog();
    // Setting an edit's text sends EN_CHANGE, which OnCommand would otherwise take for typing and
    // answer by switching to a range.
    m_filling = true;
    CString text;
    u.FormatMmOrInch(TileWidth, m_metric, text);
    SetDlgItemText(kCtlTileSizeX, text.c_str());
    u.FormatMmOrInch(TileHeight, m_metric, text);
    SetDlgItemText(kCtlTileSizeY, text.c_str());
    CheckRadioButton(kCtlTileFit, kCtlTileTile, FitOrTile == 1 ? kCtlTileTile : kCtlTileFit);
    CheckDlgButton(kCtlTileCropMarks, CropMarks ? 1 : 0);
    CheckDlgButton(kCtlTileBorder, Border ? 1 : 0);
    CheckRadioButton(kCtlTileRangeAll, kCtlTileRangeSome, Range ? kCtlTileRangeSome : kCtlTileRangeAll);
    if (!CropMarksAvailable)
        if (CWnd* crop = GetDlgItem(kCtlTileCropMarks))
            crop->ShowWindow(SW_HIDE);
    if (!BorderAvailable)
        Enable(kCtlTileBorder, false);
    m_filling = false;
    ShowRange();
    UpdateTiles();
    return result;
}

void CPrinterPageOpt::ShowRange()
{
    // The earlier state is put back instead of false, so a caller that is already filling stays
    // so.
    const bool filling = m_filling;
    m_filling = true;
    CString text;
    UnitsOr(Units).FormatInt(From, text);
    SetDlgItemText(kCtlTileFrom, text.c_str());
    UnitsOr(Units).FormatInt(To, text);
    SetDlgItemText(kCtlTileTo, text.c_str());
    m_filling = filling;
}

// The templates do not all carry the same controls. A choice whose control is missing keeps the
// value the caller gave it.
void CPrinterPageOpt::ReadChoices()
{
    if (GetDlgItem(kCtlTileTile))
        FitOrTile = IsDlgButtonChecked(kCtlTileTile) ? 1 : 0;
    if (CropMarksAvailable && GetDlgItem(kCtlTileCropMarks))
        CropMarks = IsDlgButtonChecked(kCtlTileCropMarks) ? 1 : 0;
    if (BorderAvailable && GetDlgItem(kCtlTileBorder))
        Border = IsDlgButtonChecked(kCtlTileBorder) ? 1 : 0;
    if (GetDlgItem(kCtlTileRangeSome))
        Range = IsDlgButtonChecked(kCtlTileRangeSome) ? 1 : 0;
}

// With report set, a size that is unreadable, not positive or larger than the sheet brings a
// message and FALSE, and size is left alone. Without it the call returns TRUE, an unusable text is
// replaced by the sheet size, and a size above the sheet is accepted until OK checks it.
BOOL CPrinterPageOpt::ReadTileSize(UINT id, double& size, double sheet, bool report)
{
    CWnd* edit = GetDlgItem(id);
    if (!edit)
        return TRUE;
    int error = 0;
    const double mm = UnitsOr(Units).ParseMmOrInchIfChanged(GetDlgItemText(id), size, m_metric, &error);
    const bool good = error == 0 && std::isfinite(mm) && mm > 0.0;
    if (report) {
        if (!good || mm > sheet) {
            ReportInvalidNumber(0.0, sheet, 0, 0, kInvalidMmOrInch, edit, m_metric);
            return FALSE;
        }
        size = mm;
        return TRUE;
    }
    // A size typed that cannot be used gives way to the device's sheet.
    size = good ? mm : sheet;
    if (!good) {
        CString text;
        UnitsOr(Units).FormatMmOrInch(size, m_metric, text);
        SetDlgItemText(id, text.c_str());
    }
    return TRUE;
}

void CPrinterPageOpt::UpdateTiles()
{
    ReadChoices();
    if (DeviceMode && m_sizeEdited) {
        ReadTileSize(kCtlTileSizeX, TileWidth, SheetWidth, false);
        ReadTileSize(kCtlTileSizeY, TileHeight, SheetHeight, false);
    }
    const bool tile = FitOrTile == 1;
    if (tile) {
        const CTileGrid grid = CountTiles(DrawingWidth, DrawingHeight, TileWidth, TileHeight,
                                          CropMarks ? CropMarkMargin : 0, Rotated != 0);
        Columns = grid.columns;
        Rows = grid.rows;
        Count = grid.Count();
        CString title = LoadStringOrMissing(DeviceMode ? kStrTileCountTiles : kStrTileCountPages);
        CString count;
        UnitsOr(Units).FormatInt(Count, count);
        title.Replace("%1", count.c_str());
        SetDlgItemText(kCtlTileTile, title.c_str());
        SetDlgItemText(kCtlTileCount, title.c_str());

        // A number that cannot be parsed leaves the last good From or To in force.
        int error = 0;
        const int from = UnitsOr(Units).ParseInt(GetDlgItemText(kCtlTileFrom), &error);
        if (error == 0)
            From = from;
        error = 0;
        const int to = UnitsOr(Units).ParseInt(GetDlgItemText(kCtlTileTo), &error);
        if (error == 0)
            To = to;
        const int oldFrom = From, oldTo = To;
        if (Range)
            CorrectTileRange(From, To, Count);
        else {
            From = 1;
            To = Count;
        }
        // The edits are rewritten only when a number was corrected, since new text would move the
        // caret while the user types. With 6 tiles, typing 2 to 9 is shown as 2 to 6.
        if (From != oldFrom || To != oldTo)
            ShowRange();
    }
    for (UINT id : {kCtlTileCropMarks, kCtlTileRangeAll, kCtlTileRangeSome, kCtlTileFrom, kCtlTileTo})
        Enable(id, tile);
    // A border goes round tiles only: fitted, the drawing goes out without one, so the box
    // cannot promise it.
    Enable(kCtlTileBorder, tile && BorderAvailable);
    // Cleared last, because ReadTileSize may rewrite a bad size, and the EN_CHANGE from that sets
    // the flag again.
    m_sizeEdited = 0;
}

BOOL CPrinterPageOpt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    switch (id) {
    case kCtlTileFit:
    case kCtlTileTile:
    case kCtlTileCropMarks:
    case kCtlTileRangeAll:
        UpdateTiles();
        return TRUE;
    case kCtlTileRangeSome:
        UpdateTiles();
        // The first number is selected whole, so typing replaces it.
        if (auto* from = dynamic_cast<CEdit*>(GetDlgItem(kCtlTileFrom))) {
            GotoDlgCtrl(from);
            from->SetSel(0, -1);
        }
        return TRUE;
    case kCtlTileFrom:
    case kCtlTileTo:
        // The radio has to change before UpdateTiles runs: ReadChoices takes Range from it, and
        // with all tiles still chosen the typed number would be reset to 1 or Count.
        if (code == EN_CHANGE && !m_filling) {
            // Typing a tile number asks for a range.
            CheckRadioButton(kCtlTileRangeAll, kCtlTileRangeSome, kCtlTileRangeSome);
            UpdateTiles();
        }
        return TRUE;
    case kCtlTileSizeX:
    case kCtlTileSizeY:
        // A size is only marked here and read when the edit loses the focus, so a half-typed size
        // is not replaced by the sheet size.
        if (code == EN_CHANGE && !m_filling)
            m_sizeEdited = 1;
        if (code == EN_KILLFOCUS && m_sizeEdited)
            UpdateTiles();
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CPrinterPageOpt::OnOK()
{
    ReadChoices();
    if (DeviceMode) {
        // Copies are checked first, so a refused height does not leave a new width behind.
        double width = TileWidth, height = TileHeight;
        if (!ReadTileSize(kCtlTileSizeX, width, SheetWidth, true) ||
            !ReadTileSize(kCtlTileSizeY, height, SheetHeight, true))
            return;
        TileWidth = width;
        TileHeight = height;
    }
    // The sizes have just been read and checked, so UpdateTiles need not read them again.
    m_sizeEdited = 0;
    UpdateTiles();
    // A tile that leaves no room inside its crop marks prints nothing.
    if (FitOrTile == 1 && Count < 1) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* crop = GetDlgItem(DeviceMode ? kCtlTileSizeX : kCtlTileCropMarks))
            GotoDlgCtrl(crop);
        return;
    }
    CKVDialog::OnOK();
}

void CPrinterPageOpt::OnCancel()
{
    // Keeps a size edit that loses the focus during closing from starting another UpdateTiles.
    m_sizeEdited = 0;
    CKVDialog::OnCancel();
}
