#include "shell/appmain.h"

#include "shell/globalobjects.h"
#include "shell/orlaapp.h"

int RunApplication(int argc, char** argv, const CRuntimeClass* documentClass, const CRuntimeClass* viewClass)
{
    // The application first, then the objects of the run; they go in the reverse order.
    COrlaApp app;
    if (documentClass)
        app.DocumentClass = documentClass;
    if (viewClass)
        app.ViewClass = viewClass;
    CKVGlobalObjects objects;
    objects.ApplyProfile(app.Profile);
    app.SetCommandLine(argc, argv);
    return AfxWinMain(argc, argv);
}
