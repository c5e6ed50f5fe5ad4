// The Layout dialog for a board: the board is made on a CNC device, and its area is typed or
// matched to the print area of the printer or the plot area of the device.
#include "dialogs/setup/layoutdlg.h"
#include "output/odevices.h"

namespace {

UINT RadioOf(int area)
{
    switch (area) {
    case kBoardAreaPrinter: return kCtlBoardMatchPrinter;
    case kBoardAreaDevice: return kCtlBoardMatchDevice;
    default: return kCtlBoardArea;
    }
}

}  // namespace

void CLayoutDlg::InitBoard()
{
    m_board = Sheet;
    m_boardArea = BoardAreaMode;
    // A printer's print area needs a printer.
    if (m_boardArea == kBoardAreaPrinter && !PrinterAvailable)
        m_boardArea = kBoardAreaTyped;
    if (m_boardArea != kBoardAreaTyped) {
        m_board.width = kBoardDefaultWidth;
        m_board.height = kBoardDefaultHeight;
    }
    // The board is laid out on the device's sheet; without one, on the current device's own.
    m_working = DeviceSheet;
    m_working.kind = kLayoutDevice;
    if (!Devices || !Devices->FindByName(m_working.name))
        m_working = m_cnc;
    m_working.metric = m_metric;
    if (CWnd* printer = GetDlgItem(kCtlBoardMatchPrinter))
        printer->EnableWindow(PrinterAvailable != 0);
}

void CLayoutDlg::FillBoardArea()
{
    double w = m_board.width, h = m_board.height;
    if (m_boardArea == kBoardAreaPrinter) {
        w = m_printer.guideWidth;
        h = m_printer.guideHeight;
    } else if (m_boardArea == kBoardAreaDevice) {
        w = m_cnc.guideWidth;
        h = m_cnc.guideHeight;
    }
    SetLength(kCtlBoardX, w);
    SetLength(kCtlBoardY, h);
    CheckRadioButton(kCtlBoardArea, kCtlBoardMatchPrinter, RadioOf(m_boardArea));
    const BOOL typed = m_boardArea == kBoardAreaTyped;
    if (CWnd* edit = GetDlgItem(kCtlBoardX))
        edit->EnableWindow(typed);
    if (CWnd* edit = GetDlgItem(kCtlBoardY))
        edit->EnableWindow(typed);
}

BOOL CLayoutDlg::ReadBoardArea(BOOL report)
{
    if (IsDlgButtonChecked(kCtlBoardMatchPrinter)) {
        m_boardArea = kBoardAreaPrinter;
        return TRUE;
    }
    if (IsDlgButtonChecked(kCtlBoardMatchDevice)) {
        m_boardArea = kBoardAreaDevice;
        return TRUE;
    }
    double w = m_board.width, h = m_board.height;
    if (!ReadLength(kCtlBoardX, kLayoutSmallest, kLayoutLargest, report, w) ||
        !ReadLength(kCtlBoardY, kLayoutSmallest, kLayoutLargest, report, h))
        return FALSE;
    m_board.width = w;
    m_board.height = h;
    m_boardArea = kBoardAreaTyped;
    return TRUE;
}

void CLayoutDlg::OnBoardRadio(UINT id)
{
    // A typed area is kept when another choice is made, and shown again when it comes back.
    if (m_boardArea == kBoardAreaTyped) {
        double w = m_board.width, h = m_board.height;
        if (ReadLength(kCtlBoardX, kLayoutSmallest, kLayoutLargest, FALSE, w) &&
            ReadLength(kCtlBoardY, kLayoutSmallest, kLayoutLargest, FALSE, h)) {
            m_board.width = w;
            m_board.height = h;
        }
    }
    if (id == kCtlBoardArea) {
        m_boardArea = kBoardAreaTyped;
        FillBoardArea();
    }
    Read(FALSE, TRUE);
    Fill();
    Show();
}

void CLayoutDlg::StoreBoard()
{
    CLayoutSheet board = m_board;
    if (m_boardArea == kBoardAreaPrinter) {
        board.width = m_printer.guideWidth;
        board.height = m_printer.guideHeight;
    } else if (m_boardArea == kBoardAreaDevice) {
        board.width = m_cnc.guideWidth;
        board.height = m_cnc.guideHeight;
    }
    // The board is all usable, the user's own size, the right way up.
    board.kind = kLayoutUser;
    board.guideWidth = board.width;
    board.guideHeight = board.height;
    board.guideX = board.guideY = 0.0;
    board.metric = m_metric;
    board.rotated = 0;
    board.turnedOrigin = 0;
    Sheet = board;
    BoardAreaMode = m_boardArea;
    DeviceSheet = m_working;
}
