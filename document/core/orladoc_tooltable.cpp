// The drawing tools' command table: each tool command re-enters its handler.
#include "document/core/orladoc.h"

void COrlaDoc::InstallToolCommands()
{
    // >>> line tools: one OnCommandId line per tool command >>>
    // <<< end of the line tools <<<
}
