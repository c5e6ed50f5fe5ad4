#pragma once
// The program's start: builds the application object and the objects of the run, then runs
// the framework with the command line. main() returns what it returns.
#include <functional>
#include <memory>

struct CRuntimeClass;
class CKVMDIFrame;
class CKVProgInfo;

// What the executable plugs into the start-up: the drawing template's document and view
// classes, the main frame and the objects of the run (sheet presets, scales, devices ...),
// which belong to the layers above the shell. Empty members keep the start-up's own.
struct ApplicationParts {
    const CRuntimeClass* documentClass = nullptr;
    const CRuntimeClass* viewClass = nullptr;
    std::function<CKVMDIFrame*()> mainFrameFactory;
    // Builds the objects of the run for the edition; they live until the framework returns.
    std::function<std::shared_ptr<void>(const CKVProgInfo&)> runObjects;
};

int RunApplication(int argc, char** argv, const ApplicationParts& parts = {});
