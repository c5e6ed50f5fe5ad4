/*
 * Holds one program-wide function pointer, where each install replaces the last.
 */
#include "document/core/toolcommandtable.h"

namespace {
ToolCommandTable g_toolCommandTable = nullptr;
}

void InstallToolCommandTable(ToolCommandTable table) { g_toolCommandTable = table; }
// Null until a table is installed.
ToolCommandTable InstalledToolCommandTable() { return g_toolCommandTable; }
