#pragma once
// Dimension Settings is the Properties dialog of dimensions; and what the running program gives
// a new dimension. The start-up installs the environment once, beside the text environment.
#include "dimensions/dim.h"
#include "shapes/core/propertydialogs.h"

extern const PropertiesDialogRunner kDimPropertiesDialog;

// The edition profile's arrowhead length, projection gap and projection line length.
CDimEnvironment ProgramDimEnvironment();
void InstallProgramDimEnvironment();
