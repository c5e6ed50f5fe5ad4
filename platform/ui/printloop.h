#pragma once
// The framework's printing loop over a view's print hooks: prepare (with the print dialog),
// begin, one OnPrint per page of the chosen range, end. Pages go to the chosen printer, or to
// a PDF file when the print names one or no printer is installed.
#include "platform/ui/printinfo.h"

class CView;

// FALSE when the view or the user cancelled or the printer could not be started. A print to a
// file that could not be written whole leaves no file (one that was there stays) and throws
// CFileException naming the file.
BOOL RunPrintLoop(CView* view, CPrintInfo* info);
// The same pages shown in the preview window, which prints them on request; FALSE when the view
// refused to prepare them. A print to a file from the preview fails as RunPrintLoop's does,
// thrown once the preview has closed.
BOOL RunPrintPreview(CView* view, CPrintInfo* info);
BOOL IsAnyPrinterInstalled();
// The system's default printer as it is now; empty when there is none.
CString DefaultPrinterName();
// Whether the system offers a printer of this name.
BOOL IsPrinterAvailable(const CString& name);
// The driver of the named printer as the spooler describes it (its make and model); empty when
// there is no such printer or the spooler does not say.
CString PrinterMakeAndModel(const CString& name);

// A printer's paper as its driver reports it, in millimetres.
struct CPrinterPage {
    CString name;
    BOOL portrait = TRUE;
    double pageWidth = 0.0, pageHeight = 0.0;             // the physical paper
    double printableWidth = 0.0, printableHeight = 0.0;
    double offsetX = 0.0, offsetY = 0.0;                  // the printable area from the left and top
    BOOL offsetsKnown = FALSE;
};
// The named printer, or the default one for an empty name; FALSE when there is none.
BOOL QueryPrinterPage(const CString& name, CPrinterPage& page);
// The paper chosen in Print Setup, which the PDF writer takes when no printer is installed.
BOOL QueryPrintSetupPage(CPrinterPage& page);
// Chooses that paper, upright and without margins, as Print Setup would (millimetres).
void SetPrintSetupPage(double width, double height);
