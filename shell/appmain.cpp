#include "shell/appmain.h"

#include "shell/globalobjects.h"
#include "shell/orlaapp.h"

int RunApplication(int argc, char** argv)
{
    // The application first, then the objects of the run; they go in the reverse order.
    COrlaApp app;
    CKVGlobalObjects objects;
    objects.ApplyProfile(app.Profile);
    app.SetCommandLine(argc, argv);
    return AfxWinMain(argc, argv);
}
