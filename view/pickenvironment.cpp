// The program's answers to the pick records: the real screen height and the edition's attach
// defaults, read afresh at every call because the profile is chosen after start-up.
#include "view/pickenvironment.h"

#include "platform/ui/cwnd.h"
#include "shapes/core/locate.h"
#include "shell/commandids.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"

namespace {

CPickEnvironment ProgramPickEnvironment()
{
    CPickEnvironment env;
    if (const int height = GetSystemMetrics(SM_CYSCREEN); height > 0)
        env.screenHeight = height;
    if (const CKVAppBase* app = CKVAppBase::Current()) {
        const CKVProgInfo& profile = app->Profile;
        env.attachCentres = profile.AttachCentres;
        env.attachTargetSize = profile.AttachTargetPercent;
        env.attachAvailable = profile.AttachDlgId != kCmdDoesNothing;
    }
    return env;
}

}  // namespace

void InstallProgramPickEnvironment() { InstallPickEnvironment(&ProgramPickEnvironment); }
