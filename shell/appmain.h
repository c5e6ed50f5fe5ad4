#pragma once
// The program's start: builds the application object and the objects of the run, then runs
// the framework with the command line. main() returns what it returns.
#include <functional>

struct CRuntimeClass;
class CKVMDIFrame;

// What the executable plugs into the start-up: the drawing template's document and view
// classes and the main frame. Empty members keep the start-up's own.
struct ApplicationParts {
    const CRuntimeClass* documentClass = nullptr;
    const CRuntimeClass* viewClass = nullptr;
    std::function<CKVMDIFrame*()> mainFrameFactory;
};

int RunApplication(int argc, char** argv, const ApplicationParts& parts = {});
