#pragma once
// The program's start: builds the application object and the objects of the run, then runs
// the framework with the command line. main() returns what it returns.
int RunApplication(int argc, char** argv);
