#include "document/tools/documenttools.h"

#include "document/core/orladoc_file.h"
#include "document/core/toolcommandtable.h"
#include "document/tools/toolcommands.h"
#include "shell/picturefiledialog.h"

void InstallDocumentTools()
{
    InstallToolCommandTable(&InstallToolCommands);
    // The open dialog's preview reads drawing files past the records only the document knows.
    InstallDrawingSettingsSkipper([](CArchive& ar, WORD version, int abortMode, int* aborted) {
        ReadDrawingSettingsRecords(ar, static_cast<SHORT>(version), nullptr, abortMode, aborted);
    });
}
