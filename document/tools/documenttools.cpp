#include "document/tools/documenttools.h"

#include "document/core/toolcommandtable.h"
#include "document/tools/toolcommands.h"

void InstallDocumentTools()
{
    InstallToolCommandTable(&InstallToolCommands);
}
