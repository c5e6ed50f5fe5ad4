// Sends a file as one raw spooler job: rawprint_tool PRINTER DOCUMENT-NAME FILE.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/lasterror.h"
#include "platform/io/rawprinter.h"

int main(int argc, char** argv)
{
    // The exit status tells the failures apart: 2 for wrong arguments, 1 for a job that failed.
    if (argc != 4) {
        std::fprintf(stderr, "usage: rawprint_tool PRINTER DOCUMENT-NAME FILE\n");
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    CRawPrinter printer;
    DWORD written = 0;
    // The chain stops at the first step that fails, which keeps the order of document, page and
    // data. A write that takes fewer bytes than offered counts as a failure too, though the call
    // itself succeeded.
    if (!printer.OpenPrinter(argv[1]) || !printer.StartDocPrinter(argv[2], "RAW") || !printer.StartPagePrinter() ||
        !printer.WritePrinter(data.data(), static_cast<DWORD>(data.size()), &written) || written != data.size() ||
        !printer.EndPagePrinter() || !printer.EndDocPrinter()) {
        std::fprintf(stderr, "raw job failed: %s\n", SystemErrorText(GetLastError()).c_str());
        return 1;
    }
    printer.ClosePrinter();
    return 0;
}
