#pragma once
// The program's start-up after its command-line tools: the kinds, dialogs and tools installed,
// then the application run with the program's own frame, drawing document and drawing view.
// main() runs it, and so does the start-up benchmark, which must time the very same steps.
int RunProgram(int argc, char** argv);
// The kinds, the text and dimension environments of the edition, the frame records and the
// drawing tools, as RunProgram installs them before the application runs.
void InstallProgramParts();
