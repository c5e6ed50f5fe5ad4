#include "document/settings/heldkinds.h"

#include "document/settings/settingsenv.h"
#include "platform/base/carchive.h"

#if OSTRELA_HELD_TOOL_KINDS
void CHeldRecord::SerializeEx(CArchive&, int, int*)
{
    // The owning subsystem gives this record its stored form; until then nothing is written
    // or read in a layout that could differ from it.
    RefuseMalformedRecord();
}
#endif
