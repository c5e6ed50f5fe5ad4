#pragma once
// The drawing tools and their option dialogs live above the document object (document/tools),
// so a new document enters the tools' commands into its command table through the one hook the
// tools install at start-up. Without it a document runs no drawing tool.
class COrlaDoc;

using ToolCommandTable = void (*)(COrlaDoc& doc);

void InstallToolCommandTable(ToolCommandTable table);
ToolCommandTable InstalledToolCommandTable();
