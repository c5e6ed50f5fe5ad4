#pragma once
// What the running program gives the text shapes and takes from the text dialogs: the text
// environment read live from the edition profile and the application, and the Properties
// dialog of a text. The start-up calls both once.
#include "shapes/core/propertydialogs.h"
#include "text/textenvironment.h"

// The environment of the running program: the application's default heights, the edition's
// text settings dialog and shadow switch, and the vector font folders.
CTextEnvironment ProgramTextEnvironment();
void InstallProgramTextEnvironment();
// A text's Properties: Text Entry on a copy of the text; the start-up hands it to the text kind.
extern const PropertiesDialogRunner kTextPropertiesDialog;
