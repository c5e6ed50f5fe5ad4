#pragma once
// The end-to-end tests ask the running program where it stands instead of pausing for it. When
// the environment variable OSTRELA_TEST_REPORT names a file, the signal SIGUSR1 asks: once the
// program has handled the input that reached it before the question, it writes the drawing's
// report, then the frame's state (its place, the active view's, the screen's work area, the
// current tool, whether a drawing is at work, the prompt, the help message's id and the text
// the help bar shows, the buttons shown pressed, the modal window's title (and a file dialog's
// folder), the active window's, whether the keys reach the active view and the cursor last
// chosen), to that name with ".state" added.
// Without the variable the signal keeps its usual meaning. Called at the start, it takes the
// question; called again once the application object exists, it answers.
void InstallTestStateAnswer();
