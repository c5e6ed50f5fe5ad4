#pragma once
// Enters every drawing tool's command into a document's command map: each tool command id goes
// to one entry of a tool family (tooltable.h), run with the document's tool context. The
// start-up installs it as the documents' tool command table (document/core/toolcommandtable.h).
class COrlaDoc;
void InstallToolCommands(COrlaDoc& doc);
