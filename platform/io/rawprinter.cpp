/*
 * Sends raw data to a CUPS printer through calls that follow the Windows spooler's names and error
 * codes. The order is OpenPrinter, StartDocPrinter, any number of WritePrinter calls, then
 * EndDocPrinter or AbortPrinter. The first non-empty write makes StartSpoolerJob open a connection
 * and create the job; later writes stream into that same document. The shared Impl records how far
 * this has come, and each call checks it before acting.
 */
#include "platform/io/rawprinter.h"

#include <cups/cups.h>

#include "platform/base/lasterror.h"

struct CRawPrinter::Impl {
    CString printer;
    bool open = false;
    // A document is open from StartDocPrinter to EndDocPrinter; its spooler job is made at its
    // first byte, because the spooler refuses a job without data.
    bool documentOpen = false;
    CString documentName;
    // 0 means that no spooler job exists yet for the document.
    int jobId = 0;
    // The job's own connection: withdrawing the job drops it in the middle of the document,
    // which no other job shares.
    http_t* http = nullptr;
};

namespace {

// Records the error and returns FALSE, so that a caller can do both in one return statement.
BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

constexpr int kConnectTimeoutMs = 30000;

// Takes the pointer by reference and clears it, so a second call does nothing.
void CloseConnection(http_t*& http)
{
    if (http)
        httpClose(http);
    http = nullptr;
}

} // namespace

CRawPrinter::CRawPrinter() : m_impl(std::make_unique<Impl>()) {}

CRawPrinter::~CRawPrinter()
{
    // A document nobody ended was abandoned: it must not be printed half.
    if (m_impl->documentOpen)
        AbortPrinter();
    ClosePrinter();
}

std::vector<CString> CRawPrinter::PrinterNames()
{
    std::vector<CString> names;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        // An instance is a further set of saved options for the same printer, so listing it would
        // repeat the name.
        if (!dests[i].instance)
            names.emplace_back(dests[i].name);
    }
    cupsFreeDests(n, dests);
    return names;
}

BOOL CRawPrinter::OpenPrinter(const CString& printerName)
{
    ClosePrinter();
    // The lookup only proves that the printer exists; its result is released at once and the name
    // is kept.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (!dest)
        return Fail(ERROR_INVALID_PRINTER_NAME);
    cupsFreeDests(1, dest);
    m_impl->printer = printerName;
    m_impl->open = true;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Contacts no spooler: the name is stored until StartSpoolerJob needs it. "RAW" in any case is the
// one data type accepted.
BOOL CRawPrinter::StartDocPrinter(const CString& documentName, const CString& dataType)
{
    if (!m_impl->open || m_impl->documentOpen)
        return Fail(ERROR_INVALID_HANDLE);
    if (dataType.CompareNoCase("RAW") != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    m_impl->documentOpen = true;
    m_impl->documentName = documentName;
    return TRUE;
}

// Pages leave no mark in the job; the call only checks that a document is open.
BOOL CRawPrinter::StartPagePrinter()
{
    return m_impl->documentOpen ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

// Connects, creates the job and opens its single document. jobId is set only after all three
// succeed, so after a failure the next write starts again from the connection.
BOOL CRawPrinter::StartSpoolerJob()
{
    m_impl->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                                nullptr);
    if (!m_impl->http)
        return Fail(ERROR_WRITE_FAULT);
    cups_option_t* options = nullptr;
    // Asks the spooler to pass the data on unfiltered.
    int count = cupsAddOption("raw", "true", 0, &options);
    const char* name = m_impl->documentName.c_str();
    const int job = cupsCreateJob(m_impl->http, m_impl->printer.c_str(), name, count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        CloseConnection(m_impl->http);
        return Fail(ERROR_WRITE_FAULT);
    }
    if (cupsStartDocument(m_impl->http, m_impl->printer.c_str(), job, name, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        CloseConnection(m_impl->http);
        // The job already exists but has no document, so it is cancelled, over the default
        // connection because its own is closed.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_impl->printer.c_str(), job, 0);
        return Fail(ERROR_WRITE_FAULT);
    }
    m_impl->jobId = job;
    return TRUE;
}

BOOL CRawPrinter::WritePrinter(const void* data, DWORD count, DWORD* written)
{
    // Cleared first, so that each failure below reports 0 bytes; success reports the full count,
    // never a part.
    if (written)
        *written = 0;
    if (!m_impl->documentOpen)
        return Fail(ERROR_INVALID_HANDLE);
    // Must precede the job's creation, or an empty write would create a job without data.
    if (count == 0)
        return TRUE;
    if (!m_impl->jobId && !StartSpoolerJob())
        return FALSE;
    if (cupsWriteRequestData(m_impl->http, static_cast<const char*>(data), count) != HTTP_STATUS_CONTINUE)
        return Fail(ERROR_WRITE_FAULT);
    if (written)
        *written = count;
    return TRUE;
}

BOOL CRawPrinter::EndPagePrinter()
{
    return m_impl->documentOpen ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL CRawPrinter::EndDocPrinter()
{
    if (!m_impl->documentOpen)
        return Fail(ERROR_INVALID_HANDLE);
    m_impl->documentOpen = false;
    // A document that never received a byte was never handed to the spooler.
    if (!m_impl->jobId)
        return TRUE;
    // Cleared before the outcome is known, so that the next document starts with a fresh job even
    // if this one fails.
    m_impl->jobId = 0;
    // The spooler's verdict on the whole document comes only here; successful writes do not yet
    // mean that it was accepted.
    const ipp_status_t status = cupsFinishDocument(m_impl->http, m_impl->printer.c_str());
    CloseConnection(m_impl->http);
    if (status != IPP_STATUS_OK)
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL CRawPrinter::AbortPrinter()
{
    if (!m_impl->documentOpen)
        return Fail(ERROR_INVALID_HANDLE);
    m_impl->documentOpen = false;
    const int job = m_impl->jobId;
    m_impl->jobId = 0;
    if (!job)
        return TRUE;
    // The unfinished document goes with its connection; the job itself is then cancelled and
    // taken off the spooler's list.
    CloseConnection(m_impl->http);
    // The first try also removes the job's record. If that is refused, a plain cancellation is
    // tried, and either one counts as success.
    if (cupsCancelJob2(CUPS_HTTP_DEFAULT, m_impl->printer.c_str(), job, 1) != IPP_STATUS_OK &&
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_impl->printer.c_str(), job, 0) != IPP_STATUS_OK)
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

// OpenPrinter calls this first, so finding nothing open is an ordinary case: it returns FALSE and
// leaves the last error as it was.
BOOL CRawPrinter::ClosePrinter()
{
    if (!m_impl->open)
        return FALSE;
    m_impl->open = false;
    m_impl->printer.Empty();
    return TRUE;
}
