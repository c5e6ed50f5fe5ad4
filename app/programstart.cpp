#include "app/programstart.h"

#include <csignal>
#include <memory>

#include "app/drawingclasses.h"
#include "app/programframe.h"
#include "app/teststate.h"
#include "dialogs/dimensions/dimdialogs.h"
#include "dialogs/text/textdialogs.h"
#include "document/settings/drawingframerecords.h"
#include "document/settings/globalobjects.h"
#include "document/tools/documenttools.h"
#include "kinds/registerkinds.h"
#include "shell/appmain.h"

void InstallProgramParts()
{
    InstallTestStateAnswer();
    RegisterShapeKinds();
    InstallProgramTextEnvironment();
    InstallProgramDimEnvironment();
    InstallDrawingFrameRecords();
    InstallDocumentTools();
}

int RunProgram(int argc, char** argv)
{
    // Under a file-size limit a write past it would end the program with the signal, the
    // temporary of a save left behind; ignored, the write fails and the save says so as it does
    // for a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    InstallProgramParts();
    ApplicationParts parts;
    parts.documentClass = DrawingDocumentClass();
    parts.viewClass = DrawingViewClass();
    parts.mainFrameFactory = [] { return new CProgramFrame; };
    parts.runObjects = [](const CKVProgInfo& profile) {
        auto objects = std::make_shared<CKVGlobalObjects>();
        objects->ApplyProfile(profile);
        return std::shared_ptr<void>(objects);
    };
    return RunApplication(argc, argv, parts);
}
