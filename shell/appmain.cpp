#include "shell/appmain.h"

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
    const std::shared_ptr<void> objects = parts.runObjects ? parts.runObjects(app.Profile) : nullptr;
    app.SetCommandLine(argc, argv);
    return AfxWinMain(argc, argv);
}
