#pragma once
// The main frame's font commands: Manage Fonts, and Open Font, which opens a new drawing to
// design the chosen font in.
class CProgramFrame;

enum FontFrameCommandId : unsigned {
    kCmdManageFonts = 33590,
    kCmdOpenFont = 33592,
};

void InstallFontCommands(CProgramFrame& frame);
