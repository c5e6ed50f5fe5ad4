#include "shell/appmain.h"

#include "shell/globalobjects.h"
#include "shell/orlaapp.h"

int RunApplication(int argc, char** argv, const ApplicationParts& parts)
{
    // The application first, then the objects of the run; they go in the reverse order.
    COrlaApp app;
    if (parts.documentClass)
        app.DocumentClass = parts.documentClass;
    if (parts.viewClass)
        app.ViewClass = parts.viewClass;
    if (parts.mainFrameFactory)
        app.MainFrameFactory = parts.mainFrameFactory;
    CKVGlobalObjects objects;
    objects.ApplyProfile(app.Profile);
    app.SetCommandLine(argc, argv);
    return AfxWinMain(argc, argv);
}
