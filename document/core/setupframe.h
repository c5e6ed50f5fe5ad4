#pragma once
// The main frame's and the edition profile's share of the setup commands as the document
// reaches it. Their headers cannot join the document's, so the document asks through these
// functions; each does nothing (or answers as a frame-less program would) when the program
// has no main frame.
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CArchive;

namespace setupframe {

// What the setup commands read of the edition profile.
struct CSetupEdition {
    BOOL hasSetupFiles = FALSE;
    CString extension;            // "cfb" in the board edition
    CString filter;               // the file dialogs' filter
    int setAsDefaultMode = 0;     // a SetAsDefaultMode
    int factoryWarningId = 0;     // 0: no warning before the factory reset
    CString programFolder;
    CString docExtension;         // the edition's default document extension
};
CSetupEdition Edition();
// The edition profile's adjustable values go back to the edition's.
void ResetEditionProfile();

BOOL HasFrame();
// The frame's two setup records; without a frame they refuse, since a setup file without them
// could not be read back.
void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag);
void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag);
// The folders of the default setup and of the Load Setup and Save Setup dialogs; empty without
// a frame.
CString DefaultSetupFolder();
CString LoadSetupFolder();
CString SaveSetupFolder();
// Whether new drawings read the default setup (the frame stops it when the international
// settings change), and whether none has yet been read whole since the start: the first drawing
// reads the whole file, the later ones only its drawing settings.
BOOL NewDocumentsReadDefaultSetup();
BOOL FirstSetupPending();
void ClearFirstSetupPending();
// The command that the next written setup removes from the menus (0 none).
void SetExcludeOnSave(int command);
// After a setup was loaded: repaint the information areas, show the bars the setup asks for
// and rebuild the menus and bars.
void ApplyLoadedSetup();
// The frame's own factory state: custom colours, tool boxes, information areas, command lists.
void RestoreFactoryState();
// Takes the menu-customisation command out of the removed commands when the edition offers
// it, and rebuilds the menus.
void RestoreMenuCustomisationCommand();

} // namespace setupframe
