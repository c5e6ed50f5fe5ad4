#include "document/tools/documenttools.h"

#include "document/core/orladoc.h"
#include "document/core/toolcommandtable.h"

void InstallDocumentTools()
{
    InstallToolCommandTable([](COrlaDoc& doc) { doc.InstallToolCommands(); });
}
