#pragma once
// A report of the active drawing for the program's end-to-end tests. When the environment
// variable OSTRELA_TEST_REPORT names a file, closing the main window first writes there how
// many shapes the drawing holds and, for each line, its two end points; every other shape gives
// its class name. Without the variable nothing is written.
#include <cstdio>

class CDocument;

void WriteTestReport(CDocument* document);
// The same report written to an open file.
void WriteTestReport(CDocument* document, std::FILE* out);
