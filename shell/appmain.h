#pragma once
// The program's start: builds the application object and the objects of the run, then runs
// the framework with the command line. main() returns what it returns.
struct CRuntimeClass;

// The drawing template binds these document and view classes; nullptr keeps the start-up ones.
int RunApplication(int argc, char** argv, const CRuntimeClass* documentClass = nullptr,
                   const CRuntimeClass* viewClass = nullptr);
