#pragma once
// Raw jobs to the print spooler: the bytes reach the printer unchanged. The calls follow the
// spooler's own sequence (open, start document, start page, write, end page, end document,
// close); each answers FALSE and leaves the last error when it fails.
#include <memory>
#include <vector>

#include "platform/base/cstring.h"

class CRawPrinter {
public:
    CRawPrinter();
    ~CRawPrinter();  // withdraws an unfinished job and closes
    CRawPrinter(const CRawPrinter&) = delete;
    CRawPrinter& operator=(const CRawPrinter&) = delete;

    // The printer must be one the spooler knows; names are never built into paths or commands.
    BOOL OpenPrinter(const CString& printerName);
    // Starts a job; only the data type "RAW" is accepted.
    BOOL StartDocPrinter(const CString& documentName, const CString& dataType);
    BOOL StartPagePrinter();
    // Sends the bytes; written tells how many the spooler took.
    BOOL WritePrinter(const void* data, DWORD count, DWORD* written);
    BOOL EndPagePrinter();
    // Ends the document; one that received no bytes is dropped, never spooled empty.
    BOOL EndDocPrinter();
    // Withdraws the document: a job already handed to the spooler is cancelled before it was
    // complete, so the printer receives nothing of it.
    BOOL AbortPrinter();
    BOOL ClosePrinter();

    // The printers the spooler offers.
    static std::vector<CString> PrinterNames();

private:
    BOOL StartSpoolerJob();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
