// The application's word on the printer's driver, kept apart from the document's own ids, which
// the application's headers use for something else.
#include "platform/base/cstring.h"
#include "shell/kvappbase.h"

BOOL PrinterIsLaserDriver(const CString& name)
{
    CKVAppBase* app = CKVAppBase::Current();
    return app && app->IsLaserDriver(name);
}
